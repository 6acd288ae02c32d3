// Runs the fuzz target over the hostile archives, over every truncation and
// a few changes of each byte of a small well-formed archive, and over one
// whose stream ends where a buffer of the unpacking fills.
#include <cstdio>

#include "hostile_archives.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

void Feed(const Bytes& archive) { LLVMFuzzerTestOneInput(archive.data(), archive.size()); }

}  // namespace

int main() {
  size_t runs = 0;
  for (const HostileArchive& hostile : HostileArchives()) {
    Feed(hostile.archive);
    ++runs;
  }
  ZipEntry folder{.name = "bin/", .data = {}, .method = 0};
  ZipEntry program{.name = "bin/Zorvane.exe", .data = Compressible(3000)};
  ZipEntry late{.name = "readme.txt", .data = BytesOf("read me"), .dataDescriptor = true};
  for (bool zip64 : {false, true}) {
    const Bytes small = MakeZip({folder, program, late}, {zip64});
    for (size_t keep = 0; keep < small.size(); ++keep, ++runs) Feed(Bytes(small.begin(), small.begin() + keep));
    for (size_t at = 0; at < small.size(); ++at) {
      for (uint8_t value : {uint8_t{0x00}, uint8_t{0xFF}, static_cast<uint8_t>(small[at] ^ 0x80)}) {
        Bytes changed = small;
        changed[at] = value;
        Feed(changed);
        ++runs;
      }
    }
  }
  // A stream whose output goes on past a full buffer once its input is in,
  // held against the reference reading.
  Feed(MakeZip({{.name = "letters.txt", .data = Letters(256 * 1024 + 1), .level = 1}}));
  ++runs;
  std::printf("unpack_fuzz_smoke: %zu archives, no promise broken\n", runs);
  return 0;
}
