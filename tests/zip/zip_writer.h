#pragma once
// A small ZIP writer for tests: well-formed archives, and on request the
// damaged and hostile ones that no ordinary packer would write.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

// 2024-05-17 12:30:00 as a ZIP entry stores it: date high, time low.
constexpr uint32_t kEntryStamp = 0x58B163C0u;

struct ZipEntry {
  std::string name;  // the stored bytes, code page 936 or anything else
  Bytes data;        // what the entry holds
  int method = 8;    // 0 stored, 8 deflated, anything else as given
  int level = 9;     // zlib's compression level, with method 8
  bool dataDescriptor = false;  // CRC and sizes behind the data (flag bit 3)
  uint16_t extraFlags = 0;      // e.g. 1: encrypted
  uint32_t stamp = kEntryStamp;
  // Stored values that differ from the true ones.
  std::optional<uint32_t> crc;
  std::optional<uint64_t> uncompressedSize;
  std::optional<Bytes> payload;       // the bytes stored instead of the packed data
  std::optional<size_t> localHeaderOf;  // point the central record at an earlier entry's header
};

struct ZipOptions {
  bool zip64 = false;  // Zip64 extra fields and end records
};

Bytes MakeZip(const std::vector<ZipEntry>& entries, ZipOptions options = {});

// Raw deflate of `data` (no zlib header), as ZIP entries hold it.
Bytes Deflate(const Bytes& data, int level = 9);
uint32_t Crc32(const Bytes& data);
Bytes BytesOf(std::string_view text);
// `size` bytes that deflate to almost nothing, or hardly at all.
Bytes Compressible(size_t size, uint8_t seed = 1);
Bytes Incompressible(size_t size, uint32_t seed = 1);
// `size` random letters a to h: deflated, short matches and literals, so
// that a stream ends at any bit.
Bytes Letters(size_t size, uint32_t seed = 1);
