#pragma once
// A second reading of an archive to hold the unpacking against: minizip's
// reader over the bytes in memory, each entry's raw data inflated by zlib in
// one call into room for all of it, so that no loop of ours is involved.
#include <optional>
#include <string>
#include <vector>

#include "zip_writer.h"

struct ReferenceEntry {
  bool folder = false;         // the name ends in a separator; its data is not read
  std::optional<Bytes> data;   // nothing when the entry cannot be read whole and checked
};

struct ReferenceReading {
  // Read as the ZIP control takes an archive at all: a local header first,
  // a directory walked to its end, at least one entry.
  bool opened = false;
  size_t count = 0;  // entries in the directory
  std::vector<ReferenceEntry> entries;  // the first ones, as many as asked for
};

// Reads the first `entries` entries: stored or deflated, unencrypted, with
// exactly their stated size and CRC-32.
ReferenceReading ReadByReference(const Bytes& archive, size_t entries);
