/*
 * Reads a ZIP archive held in memory a second way, through minizip with file callbacks over a byte
 * vector, as a reference for the unpacking. ReadByReference checks the local header signature,
 * opens minizip over a Memory on its own stack, walks the whole central directory counting entries
 * and hands the first ones asked for to ReadEntry. ReadEntry reads each entry's compressed bytes
 * raw with RawData, keeps stored data as it is or inflates deflated data in one InflateWhole call,
 * and drops any data whose CRC-32 differs from the stated one. The callbacks share only the
 * Memory's position.
 */
#include "reference_reading.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "runtime/zip/zip_entry_names.h"
#include "unzip.h"

namespace {

// minizip's file functions over bytes in memory.
struct Memory {
  const Bytes& bytes;
  uint64_t position = 0;
};

// Hands back the opaque pointer, the Memory, as the stream that every other callback casts back.
voidpf Open(voidpf opaque, const void*, int) { return opaque; }

uLong Read(voidpf, voidpf stream, void* buffer, uLong size) {
  auto& m = *static_cast<Memory*>(stream);
  // Clamped to the bytes left, so a read at the end returns 0 and a read across it returns fewer
  // bytes.
  const uint64_t n = std::min<uint64_t>(size, m.bytes.size() - m.position);
  std::memcpy(buffer, m.bytes.data() + m.position, static_cast<size_t>(n));
  m.position += n;
  return static_cast<uLong>(n);
}

ZPOS64_T Tell(voidpf, voidpf stream) { return static_cast<Memory*>(stream)->position; }

long Seek(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
  auto& m = *static_cast<Memory*>(stream);
  const uint64_t base = origin == ZLIB_FILEFUNC_SEEK_SET   ? 0
                        : origin == ZLIB_FILEFUNC_SEEK_CUR ? m.position
                                                           : m.bytes.size();
  // The offset is checked alone before the sum so that base + offset cannot wrap; any origin other
  // than SET or CUR counts from the end.
  if (offset > m.bytes.size() || base + offset > m.bytes.size()) return -1;
  m.position = base + offset;
  return 0;
}

int Close(voidpf, voidpf) { return 0; }
int Error(voidpf, voidpf) { return 0; }

struct Closer {
  void operator()(void* zip) const { unzClose(zip); }
};

constexpr size_t kPiece = 64 * 1024;

// The current entry's raw data, all compressed_size bytes of it, or nothing.
std::optional<Bytes> RawData(unzFile zip, uint64_t size) {
  Bytes raw;
  std::vector<uint8_t> piece(kPiece);
  for (;;) {
    // The entry is open raw, so these are compressed bytes; below zero is an error and zero is the
    // end.
    const int got = unzReadCurrentFile(zip, piece.data(), static_cast<unsigned>(piece.size()));
    if (got < 0) return std::nullopt;
    if (got == 0) break;
    raw.insert(raw.end(), piece.begin(), piece.begin() + got);
  }
  if (raw.size() != size) return std::nullopt;
  return raw;
}

// All of a raw deflate stream in one call, into room for exactly `size`
// bytes and one more: anything else than the stream's end there is bad.
std::optional<Bytes> InflateWhole(const Bytes& raw, uint64_t size) {
  // deflate grows nothing beyond 1032 times; a larger stated size is a lie.
  const uint64_t room = std::min<uint64_t>(size, raw.size() * 1032 + 64) + 1;
  // Left unfilled: only what zlib writes is touched.
  std::unique_ptr<uint8_t[]> out(new uint8_t[room]);
  z_stream zs{};
  if (inflateInit2(&zs, -MAX_WBITS) != Z_OK) return std::nullopt;
  zs.next_in = const_cast<Bytef*>(raw.data());
  zs.avail_in = static_cast<uInt>(raw.size());
  zs.next_out = out.get();
  zs.avail_out = static_cast<uInt>(room);
  // Example: a stated size of 10 gives room 11, so a stream of 11 bytes or more fails at
  // Z_STREAM_END or at produced != size.
  const int rc = inflate(&zs, Z_FINISH);
  const uint64_t produced = zs.total_out;
  inflateEnd(&zs);
  if (rc != Z_STREAM_END || produced != size) return std::nullopt;
  return Bytes(out.get(), out.get() + produced);
}

ReferenceEntry ReadEntry(unzFile zip) {
  unz_file_info64 info{};
  // The first call learns only the name's length; the second fills a string of that length.
  if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) return {};
  std::string name(info.size_filename, '\0');
  if (unzGetCurrentFileInfo64(zip, &info, name.data(), name.size(), nullptr, 0, nullptr, 0) != UNZ_OK)
    return {};
  if (info.flag & 1) return {};  // encrypted: not taken
  if (NamesFolder(name)) return {true, Bytes{}};
  int method = -1;
  // A raw open keeps minizip from inflating and reports the compression method.
  if (unzOpenCurrentFile2(zip, &method, nullptr, 1) != UNZ_OK) return {};
  std::optional<Bytes> raw = RawData(zip, info.compressed_size);
  unzCloseCurrentFile(zip);
  std::optional<Bytes> data;
  // Method 0 is stored and method 8 is deflate; any other method leaves data empty.
  if (raw && method == 0 && raw->size() == info.uncompressed_size) data = std::move(raw);
  else if (raw && method == 8) data = InflateWhole(*raw, info.uncompressed_size);
  if (data && Crc32(*data) != info.crc) data.reset();
  return {false, std::move(data)};
}

}  // namespace

ReferenceReading ReadByReference(const Bytes& archive, size_t entries) {
  ReferenceReading reading;
  if (archive.size() < 32 || !(archive[0] == 'P' && archive[1] == 'K' && archive[2] == 3 && archive[3] == 4))
    return reading;
  Memory memory{archive};
  zlib_filefunc64_def functions{};
  functions.zopen64_file = Open;
  functions.zread_file = Read;
  functions.ztell64_file = Tell;
  functions.zseek64_file = Seek;
  functions.zclose_file = Close;
  functions.zerror_file = Error;
  functions.opaque = &memory;
  std::unique_ptr<void, Closer> zip(unzOpen2_64("archive", &functions));
  if (!zip) return reading;
  int rc = unzGoToFirstFile(zip.get());
  for (; rc == UNZ_OK; rc = unzGoToNextFile(zip.get())) {
    // Every directory record is counted, but only the first `entries` are read.
    if (reading.count++ < entries) reading.entries.push_back(ReadEntry(zip.get()));
  }
  // A walk that stops on an error rather than at the end of the list is not opened, and neither is
  // an empty directory.
  reading.opened = rc == UNZ_END_OF_LIST_OF_FILE && reading.count > 0;
  return reading;
}
