// The fuzz target: any bytes as "tmp.zip", unpacked on the simulated machine
// into a product folder with an earlier installation and files around it.
// Ends the process at the first promise broken: a change outside the
// destination, a temporary file left, a failure reported as success.
#include <cstdio>
#include <cstdlib>

#include "unpack_world.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const HostileVerdict verdict = UnpackHostile(Bytes(data, data + size));
  if (verdict.faults.empty()) return 0;
  for (const std::string& fault : verdict.faults) std::fprintf(stderr, "unpacking: %s\n", fault.c_str());
  std::abort();
}
