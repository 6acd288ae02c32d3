/*
 * Builds ZIP archives byte by byte for tests. MakeZip writes each entry's local header, data and
 * optional data descriptor, and records where and how each was placed. From those records it
 * writes the central directory, then, for zip64, the zip64 end record and locator, and last the
 * ordinary end record. A stored CRC, size, payload or header offset that is given explicitly
 * replaces only the fields it names, so the archive contradicts itself just where asked.
 */
#include "zip_writer.h"

#include <zlib.h>

#include <stdexcept>
#include <string_view>

namespace {

// With zip64, the 32-bit size and offset fields hold this value and the true values go into the
// extra field.
constexpr uint32_t kMax32 = 0xFFFFFFFFu;

struct Writer {
  Bytes out;
  // Low byte first, and the casts keep only the low 16 bits. For example, u16(0x1234) appends 0x34
  // and then 0x12.
  void u16(uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
  }
  void u32(uint32_t v) {
    u16(v & 0xFFFF);
    u16(v >> 16);
  }
  void u64(uint64_t v) {
    u32(static_cast<uint32_t>(v));
    u32(static_cast<uint32_t>(v >> 32));
  }
  void bytes(const Bytes& b) { out.insert(out.end(), b.begin(), b.end()); }
  void text(const std::string& s) { out.insert(out.end(), s.begin(), s.end()); }
};

// The extra field's data length is 8 bytes per value, so two values make 16 bytes of data and a
// 20-byte field.
Bytes Zip64Extra(std::initializer_list<uint64_t> values) {
  Writer w;
  w.u16(0x0001);
  w.u16(static_cast<uint32_t>(values.size() * 8));
  for (uint64_t v : values) w.u64(v);
  return w.out;
}

}  // namespace

Bytes BytesOf(std::string_view text) { return Bytes(text.begin(), text.end()); }

uint32_t Crc32(const Bytes& data) {
  return static_cast<uint32_t>(crc32(crc32(0L, Z_NULL, 0), data.data(), static_cast<uInt>(data.size())));
}

Bytes Deflate(const Bytes& data, int level) {
  z_stream zs{};
  // A window-bits value of -15 gives raw deflate with no zlib header or trailer, which is the form
  // ZIP entries store.
  if (deflateInit2(&zs, level, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY) != Z_OK)
    throw std::runtime_error("deflateInit2");
  // Sized so that a single Z_FINISH call can finish the stream; any other outcome throws. The
  // buffer is then trimmed to total_out.
  Bytes out(deflateBound(&zs, static_cast<uLong>(data.size())) + 16);
  zs.next_in = const_cast<Bytef*>(data.data());
  zs.avail_in = static_cast<uInt>(data.size());
  zs.next_out = out.data();
  zs.avail_out = static_cast<uInt>(out.size());
  if (deflate(&zs, Z_FINISH) != Z_STREAM_END) throw std::runtime_error("deflate");
  out.resize(zs.total_out);
  deflateEnd(&zs);
  return out;
}

Bytes Compressible(size_t size, uint8_t seed) {
  Bytes b(size);
  // Runs of 512 equal bytes that repeat every 3584. With seed 1, bytes 0 to 511 are 1, bytes 512
  // to 1023 are 2, and byte 3584 is 1 again.
  for (size_t i = 0; i < size; ++i) b[i] = static_cast<uint8_t>(seed + (i / 512) % 7);
  return b;
}

namespace {

// xorshift32: the same bytes on every machine.
template <typename Byte>
Bytes Random(size_t size, uint32_t seed, Byte byte) {
  Bytes b(size);
  uint32_t x = seed * 2654435761u + 1;
  for (size_t i = 0; i < size; ++i) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    b[i] = byte(x);
  }
  return b;
}

}  // namespace

Bytes Incompressible(size_t size, uint32_t seed) {
  return Random(size, seed, [](uint32_t x) { return static_cast<uint8_t>(x); });
}

Bytes Letters(size_t size, uint32_t seed) {
  // (x >> 8) % 8 falls in 0..7, which gives the letters a to h.
  return Random(size, seed, [](uint32_t x) { return static_cast<uint8_t>('a' + (x >> 8) % 8); });
}

Bytes MakeZip(const std::vector<ZipEntry>& entries, ZipOptions options) {
  struct Placed {
    uint64_t offset;
    uint32_t crc;
    uint64_t packedSize, size;
    uint16_t flags;
  };
  Writer w;
  std::vector<Placed> placed;
  for (const ZipEntry& e : entries) {
    // A payload replaces the stored bytes whatever the method is. Otherwise only method 8 is
    // deflated, and every other method stores the data unchanged.
    const Bytes packed = e.payload ? *e.payload : e.method == 8 ? Deflate(e.data, e.level) : e.data;
    // packedSize is always the real length stored, while the CRC and the uncompressed size fall
    // back to the true values only when no override is given; the data descriptor adds flag bit 3.
    Placed p{w.out.size(), e.crc.value_or(Crc32(e.data)), packed.size(),
             e.uncompressedSize.value_or(e.data.size()),
             static_cast<uint16_t>(e.extraFlags | (e.dataDescriptor ? 8 : 0))};
    placed.push_back(p);
    const bool late = e.dataDescriptor;
    // The local extra lists the size and then the packed size, both zero when they follow in the
    // descriptor.
    const Bytes extra = options.zip64 ? Zip64Extra({late ? 0 : p.size, late ? 0 : p.packedSize}) : Bytes{};
    w.u32(0x04034B50);
    w.u16(options.zip64 ? 45 : 20);
    w.u16(p.flags);
    w.u16(static_cast<uint32_t>(e.method));
    w.u16(e.stamp & 0xFFFF);  // time, then date
    w.u16(e.stamp >> 16);
    // With a descriptor, the local CRC and sizes are zero and the real values come after the data.
    w.u32(late ? 0 : p.crc);
    w.u32(options.zip64 ? kMax32 : late ? 0 : static_cast<uint32_t>(p.packedSize));
    w.u32(options.zip64 ? kMax32 : late ? 0 : static_cast<uint32_t>(p.size));
    w.u16(static_cast<uint32_t>(e.name.size()));
    w.u16(static_cast<uint32_t>(extra.size()));
    w.text(e.name);
    w.bytes(extra);
    w.bytes(packed);
    if (late) {
      w.u32(0x08074B50);
      w.u32(p.crc);
      if (options.zip64) {
        w.u64(p.packedSize);
        w.u64(p.size);
      } else {
        w.u32(static_cast<uint32_t>(p.packedSize));
        w.u32(static_cast<uint32_t>(p.size));
      }
    }
  }

  const uint64_t directory = w.out.size();
  for (size_t i = 0; i < entries.size(); ++i) {
    const ZipEntry& e = entries[i];
    const Placed& p = placed[i];
    // at() throws std::out_of_range for an index past the entries; any entry may be named,
    // including the same or a later one.
    const uint64_t offset = e.localHeaderOf ? placed.at(*e.localHeaderOf).offset : p.offset;
    // The central extra lists the size, the packed size and the offset, always all three.
    const Bytes extra = options.zip64 ? Zip64Extra({p.size, p.packedSize, offset}) : Bytes{};
    w.u32(0x02014B50);
    w.u16(options.zip64 ? 45 : 20);  // made by MS-DOS
    w.u16(options.zip64 ? 45 : 20);
    w.u16(p.flags);
    w.u16(static_cast<uint32_t>(e.method));
    w.u16(e.stamp & 0xFFFF);
    w.u16(e.stamp >> 16);
    w.u32(p.crc);
    w.u32(options.zip64 ? kMax32 : static_cast<uint32_t>(p.packedSize));
    w.u32(options.zip64 ? kMax32 : static_cast<uint32_t>(p.size));
    w.u16(static_cast<uint32_t>(e.name.size()));
    w.u16(static_cast<uint32_t>(extra.size()));
    w.u16(0);  // comment
    w.u16(0);  // disk
    w.u16(0);  // internal attributes
    w.u32(0x20);
    w.u32(options.zip64 ? kMax32 : static_cast<uint32_t>(offset));
    w.text(e.name);
    w.bytes(extra);
  }
  const uint64_t directorySize = w.out.size() - directory;

  if (options.zip64) {
    const uint64_t record = w.out.size();
    w.u32(0x06064B50);
    // 44 counts the record's bytes after its signature and this size field.
    w.u64(44);
    w.u16(45);
    w.u16(45);
    w.u32(0);
    w.u32(0);
    w.u64(entries.size());
    w.u64(entries.size());
    w.u64(directorySize);
    w.u64(directory);
    w.u32(0x07064B50);
    w.u32(0);
    w.u64(record);
    w.u32(1);
  }
  w.u32(0x06054B50);
  w.u16(0);
  w.u16(0);
  // Without zip64 the counts, size and offset are cut to 16 or 32 bits. With zip64 they are
  // markers, and readers take the values from the zip64 record.
  w.u16(options.zip64 ? 0xFFFF : static_cast<uint32_t>(entries.size()));
  w.u16(options.zip64 ? 0xFFFF : static_cast<uint32_t>(entries.size()));
  w.u32(options.zip64 ? kMax32 : static_cast<uint32_t>(directorySize));
  w.u32(options.zip64 ? kMax32 : static_cast<uint32_t>(directory));
  w.u16(0);
  return w.out;
}
