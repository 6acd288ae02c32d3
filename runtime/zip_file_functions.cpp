#include "zip_file_functions.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// minizip reads the directory a few bytes at a time; a buffer turns that
// into one read of the file per block instead of one per field.
struct Stream {
  static constexpr size_t kBlock = 16 * 1024;
  std::unique_ptr<PlatformReadFile> file;
  std::vector<uint8_t> block = std::vector<uint8_t>(kBlock);
  uint64_t blockStart = 0;  // where block[0] lies in the file
  size_t blockLength = 0;
  uint64_t position = 0;
  bool failed = false;

  // Reads from the file at `position`; 0 at its end or on an error.
  size_t readFile(uint8_t* data, size_t size) {
    if (file->position() != position && !file->seek(position)) return 0;
    return file->read(data, size);
  }

  size_t read(uint8_t* data, size_t size) {
    size_t done = 0;
    while (done < size) {
      if (position >= blockStart && position < blockStart + blockLength) {
        const size_t at = static_cast<size_t>(position - blockStart);
        const size_t n = std::min(size - done, blockLength - at);
        std::memcpy(data + done, block.data() + at, n);
        done += n;
        position += n;
        continue;
      }
      size_t got = 0;
      if (size - done >= kBlock) {
        got = readFile(data + done, size - done);
        done += got;
        position += got;
      } else {
        got = blockLength = readFile(block.data(), kBlock);
        blockStart = position;
      }
      if (got == 0) {
        if (position < file->size()) failed = true;
        break;
      }
    }
    return done;
  }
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
  auto* stream = new Stream;
  stream->file = std::move(file);
  return stream;
}

uLong Read(voidpf, voidpf stream, void* buffer, uLong size) {
  return static_cast<uLong>(static_cast<Stream*>(stream)->read(static_cast<uint8_t*>(buffer), size));
}

uLong Write(voidpf, voidpf, const void*, uLong) { return 0; }

ZPOS64_T Tell(voidpf, voidpf stream) { return static_cast<Stream*>(stream)->position; }

long Seek(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
  auto& s = *static_cast<Stream*>(stream);
  uint64_t base = 0;
  switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET: base = 0; break;
    case ZLIB_FILEFUNC_SEEK_CUR: base = s.position; break;
    case ZLIB_FILEFUNC_SEEK_END: base = s.file->size(); break;
    default: return -1;
  }
  // Offsets come from the archive itself: a sum that wraps is no place in it.
  if (offset > UINT64_MAX - base || base + offset > s.file->size()) return -1;
  s.position = base + offset;
  return 0;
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
