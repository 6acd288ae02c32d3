#include "zip_file_functions.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// minizip reads the directory a few bytes at a time and moves between it
// and the entries' data for every entry: two blocks, one for each place,
// turn that into one read of the file per block instead of one per field.
// The size and the file's own position are kept here, since asking the
// system for them costs as much as a read.
struct Stream {
  static constexpr size_t kBlock = 128 * 1024;
  struct Block {
    std::vector<uint8_t> bytes = std::vector<uint8_t>(kBlock);
    uint64_t start = 0;  // where bytes[0] lies in the file
    size_t length = 0;
    uint64_t lastUse = 0;
    bool holds(uint64_t at) const { return at >= start && at < start + length; }
  };
  PlatformReadFile* file = nullptr;
  uint64_t size = 0;          // the archive is shared for reading only: it stays this long
  uint64_t filePosition = 0;  // where the file's next read starts
  Block blocks[2];
  uint64_t uses = 0;
  uint64_t position = 0;
  bool failed = false;

  // Reads from the file at `position`; 0 at its end or on an error.
  size_t readFile(uint8_t* data, size_t count) {
    if (filePosition != position) {
      if (!file->seek(position)) return 0;
      filePosition = position;
    }
    const size_t got = file->read(data, count);
    filePosition += got;
    return got;
  }

  size_t read(uint8_t* data, size_t count) {
    size_t done = 0;
    while (done < count) {
      Block* block = blocks[0].holds(position) ? &blocks[0]
                     : blocks[1].holds(position) ? &blocks[1] : nullptr;
      if (block) {
        const size_t at = static_cast<size_t>(position - block->start);
        const size_t n = std::min(count - done, block->length - at);
        std::memcpy(data + done, block->bytes.data() + at, n);
        done += n;
        position += n;
        block->lastUse = ++uses;
        continue;
      }
      size_t got = 0;
      if (count - done >= kBlock) {
        got = readFile(data + done, count - done);
        done += got;
        position += got;
      } else {
        block = blocks[0].lastUse <= blocks[1].lastUse ? &blocks[0] : &blocks[1];
        block->start = position;
        got = block->length = readFile(block->bytes.data(), kBlock);
        block->lastUse = ++uses;
      }
      if (got == 0) {
        if (position < size) failed = true;
        break;
      }
    }
    return done;
  }
};

voidpf Open(voidpf opaque, const void*, int mode) {
  auto& access = *static_cast<ZipFileAccess*>(opaque);
  // The reader never writes; anything else is refused rather than half done.
  if ((mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ) return nullptr;
  // The caller has read the file already: its place is anywhere.
  if (!access.file.seek(0)) return nullptr;
  auto* stream = new Stream;
  stream->size = access.file.size();
  stream->file = &access.file;
  access.archive = stream;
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
    case ZLIB_FILEFUNC_SEEK_END: base = s.size; break;
    default: return -1;
  }
  // Offsets come from the archive itself: a sum that wraps is no place in it.
  if (offset > UINT64_MAX - base || base + offset > s.size) return -1;
  s.position = base + offset;
  return 0;
}

int Close(voidpf opaque, voidpf stream) {
  auto& access = *static_cast<ZipFileAccess*>(opaque);
  if (access.archive == stream) access.archive = nullptr;
  delete static_cast<Stream*>(stream);
  return 0;
}

int Error(voidpf, voidpf stream) { return static_cast<Stream*>(stream)->failed ? 1 : 0; }

}  // namespace

size_t ReadArchive(ZipFileAccess& access, uint64_t offset, uint8_t* data, size_t size) {
  auto* stream = static_cast<Stream*>(access.archive);
  if (!stream || offset > stream->size) return 0;
  // minizip seeks before each of its own reads, so the place can be moved.
  stream->position = offset;
  return stream->read(data, size);
}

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
