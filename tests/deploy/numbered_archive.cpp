/*
 * Builds a ZIP of `entries` files named f0.dat, f1.dat and so on, all holding BytesOf("entry").
 */
#include "numbered_archive.h"

#include <string>

#include "tests/zip/zip_writer.h"

std::vector<uint8_t> NumberedArchive(int entries) {
  std::vector<ZipEntry> files;
  for (int i = 0; i < entries; ++i)
    files.push_back({.name = "f" + std::to_string(i) + ".dat", .data = BytesOf("entry")});
  return MakeZip(files);
}
