#include "zip_file_functions.h"

#include <cstring>
#include <memory>

namespace {

struct Stream {
  std::unique_ptr<PlatformReadFile> file;
  bool failed = false;
};

voidpf Open(voidpf opaque, const void* path, int mode) {
  auto& access = *static_cast<ZipFileAccess*>(opaque);
  // The reader never writes; anything else is refused rather than half done.
  if (!path || (mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ) {
    access.openError = FileError::Other;
    return nullptr;
  }
  const char* text = static_cast<const char*>(path);
  FileError error = FileError::None;
  std::unique_ptr<PlatformReadFile> file =
      access.platform.openFileForReading(std::string_view(text, std::strlen(text)), &error);
  if (!file) {
    access.openError = error == FileError::None ? FileError::Other : error;
    return nullptr;
  }
  return new Stream{std::move(file)};
}

uLong Read(voidpf, voidpf stream, void* buffer, uLong size) {
  auto& s = *static_cast<Stream*>(stream);
  const size_t got = s.file->read(static_cast<uint8_t*>(buffer), size);
  if (got < size && s.file->position() < s.file->size()) s.failed = true;
  return static_cast<uLong>(got);
}

uLong Write(voidpf, voidpf, const void*, uLong) { return 0; }

ZPOS64_T Tell(voidpf, voidpf stream) { return static_cast<Stream*>(stream)->file->position(); }

long Seek(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
  auto& s = *static_cast<Stream*>(stream);
  uint64_t base = 0;
  switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET: base = 0; break;
    case ZLIB_FILEFUNC_SEEK_CUR: base = s.file->position(); break;
    case ZLIB_FILEFUNC_SEEK_END: base = s.file->size(); break;
    default: return -1;
  }
  // Offsets come from the archive itself: a sum that wraps is no place in it.
  if (offset > UINT64_MAX - base) return -1;
  return s.file->seek(base + offset) ? 0 : -1;
}

int Close(voidpf, voidpf stream) {
  delete static_cast<Stream*>(stream);
  return 0;
}

int Error(voidpf, voidpf stream) { return static_cast<Stream*>(stream)->failed ? 1 : 0; }

}  // namespace

zlib_filefunc64_def PlatformZipFileFunctions(ZipFileAccess& access) {
  zlib_filefunc64_def functions{};
  functions.zopen64_file = Open;
  functions.zread_file = Read;
  functions.zwrite_file = Write;
  functions.ztell64_file = Tell;
  functions.zseek64_file = Seek;
  functions.zclose_file = Close;
  functions.zerror_file = Error;
  functions.opaque = &access;
  return functions;
}
