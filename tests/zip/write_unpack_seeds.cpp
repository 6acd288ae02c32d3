// Writes the hostile archives, and a few well-formed ones, into a folder as
// the fuzz target's seed corpus.
#include <cstdio>
#include <fstream>
#include <string>

#include "tests/support/case_name.h"
#include "hostile_archives.h"

// Returns 2 on wrong usage, 1 when a seed cannot be written, and 0 once every seed is written.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: write_unpack_seeds FOLDER\n");
    return 2;
  }
  std::vector<HostileArchive> seeds = HostileArchives();
  // Adds two well-formed archives beside the hostile ones: a stored folder entry with a
  // compressible file and a text, and a zip64 archive whose one entry has a data descriptor.
  seeds.push_back({"well formed", MakeZip({{.name = "bin/", .data = {}, .method = 0},
                                           {.name = "bin/Zorvane.exe", .data = Compressible(3000)},
                                           {.name = "readme.txt", .data = BytesOf("read me")}})});
  seeds.push_back({"well formed zip64", MakeZip({{.name = "a.txt", .data = BytesOf("zip64"),
                                                  .dataDescriptor = true}},
                                                {true})});
  for (const HostileArchive& seed : seeds) {
    const std::string path = std::string(argv[1]) + "/" + CaseName(seed.what) + ".zip";
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(seed.archive.data()),
              static_cast<std::streamsize>(seed.archive.size()));
    // Checked after the write, so a file that could not be opened also ends here, because writing
    // to an unopened stream sets its fail state.
    if (!out) {
      std::fprintf(stderr, "write_unpack_seeds: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  std::printf("write_unpack_seeds: %zu seeds in %s\n", seeds.size(), argv[1]);
  return 0;
}
