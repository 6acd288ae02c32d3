// Unpacks archives that other tools made, on the simulated machine, and
// compares every file with what Info-ZIP's unzip made of the same archive
// (other_tools.py makes both and runs this).
//
//   unpack_other_tools LIST
//       LIST: one line per archive, "ARCHIVE<tab>FOLDER", FOLDER holding
//       unzip's result. Prints one line per archive and the table's size;
//       exit code 0 only when every archive came out as unzip's did.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "unpack_world.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kArchive = "C:\\Temp\\tmp.zip";
constexpr const char* kProduct = "D:\\Zorvane\\";

Bytes ReadHostFile(const fs::path& path) {
  Bytes bytes(fs::file_size(path));
  std::ifstream(path, std::ios::binary).read(reinterpret_cast<char*>(bytes.data()),
                                             static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

// The key the simulated file system lists a path in the product folder by.
std::string KeyOf(const std::string& relative) {
  std::string key = "D:\\ZORVANE\\";
  for (char c : relative) key += c == '/' ? '\\' : (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
  return key;
}

// The failures of one archive, in words; empty when it matched.
std::vector<std::string> Check(const fs::path& archive, const fs::path& reference, size_t* entries) {
  std::vector<std::string> failures;
  SimPlatform sim;
  const Bytes bytes = ReadHostFile(archive);
  sim.files().putFile(kArchive, bytes);
  ResetZipLog();
  const UnpackOutcome outcome =
      RunUnpack(sim, PlainZip, kArchive, kProduct, ByteBlock{bytes.data(), bytes.size()});
  *entries = outcome.values.empty() ? 0 : outcome.values.size() - 1;
  if (outcome.result != 1 || outcome.failure != UnpackFailure::None)
    failures.push_back("result " + std::to_string(outcome.result) + ", failure " +
                       std::to_string(static_cast<int>(outcome.failure)) + " after " +
                       std::to_string(outcome.values.size()) + " events");
  std::set<std::string> wanted;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(reference)) {
    const std::string relative = fs::relative(e.path(), reference).generic_string();
    wanted.insert(KeyOf(relative));
    if (e.is_directory()) {
      if (!sim.files().isFolder(kProduct + relative)) failures.push_back("no folder " + relative);
    } else if (sim.files().readFile(kProduct + relative) != ReadHostFile(e.path())) {
      failures.push_back(relative + " differs");
    }
  }
  for (const Text& key : sim.files().list(kProduct))
    if (!wanted.count(key)) failures.push_back("extra " + key);
  return failures;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: unpack_other_tools LIST\n", stderr);
    return 2;
  }
  std::ifstream list(argv[1]);
  size_t archives = 0, entries = 0, failed = 0;
  for (std::string line; std::getline(list, line);) {
    const size_t tab = line.find('\t');
    if (tab == std::string::npos) continue;
    const fs::path archive = line.substr(0, tab), reference = line.substr(tab + 1);
    size_t count = 0;
    const std::vector<std::string> failures = Check(archive, reference, &count);
    ++archives;
    entries += count;
    std::printf("%s %s (%zu entries)", failures.empty() ? "ok  " : "FAIL", archive.filename().c_str(),
                count);
    for (const std::string& failure : failures) std::printf("; %s", failure.c_str());
    std::printf("\n");
    failed += failures.empty() ? 0 : 1;
  }
  std::printf("%zu archives, %zu entries in all, %zu failed\n", archives, entries, failed);
  return archives > 0 && failed == 0 ? 0 : 1;
}
