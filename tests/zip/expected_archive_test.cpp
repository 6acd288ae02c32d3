// The archive is opened once and trusted only as the bytes the caller
// expects: whatever stands under its name instead is refused before anything
// of it is written, and nobody writes, replaces or deletes it while it is
// read.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>

#include "tests/support/case_names.h"
#include "unpack_world.h"

namespace {

constexpr const char* kArchive = "C:\\Temp\\tmp.zip";
constexpr const char* kProduct = "D:\\Zorvane\\";

Bytes Carried() {
  return MakeZip({{.name = "Zorvane.exe", .data = BytesOf("the carried program")},
                  {.name = "readme.txt", .data = BytesOf("read me"), .method = 0}});
}

ByteBlock BlockOf(const Bytes& bytes) { return {bytes.data(), bytes.size()}; }

struct StandIn {
  const char* what;
  std::function<Bytes(Bytes)> made;  // from the carried archive's bytes
};

void PrintTo(const StandIn& c, std::ostream* os) { *os << c.what; }

class StandIns : public testing::TestWithParam<StandIn> {
 protected:
  void SetUp() override { ResetZipLog(); }
  SimPlatform sim;
};

TEST_P(StandIns, AreRefusedAsDamagedBeforeAnythingIsWritten) {
  const Bytes carried = Carried();
  sim.files().putFile(kArchive, GetParam().made(carried));
  const UnpackOutcome outcome = RunUnpack(sim, PlainZip, kArchive, kProduct, BlockOf(carried));
  EXPECT_EQ(outcome.result, 0);
  EXPECT_EQ(outcome.failure, UnpackFailure::ArchiveDamaged);
  EXPECT_TRUE(outcome.values.empty());
  EXPECT_FALSE(sim.files().isFolder(kProduct));
}

// Each but the empty one is a well-formed archive that an unpacking by name
// alone would write.
INSTANTIATE_TEST_SUITE_P(
    Archives, StandIns,
    testing::Values(
        StandIn{"another archive",
                [](Bytes) { return MakeZip({{.name = "Zorvane.exe", .data = BytesOf("planted")}}); }},
        StandIn{"a stored entry altered with its checksum",
                [](Bytes) {
                  return MakeZip({{.name = "Zorvane.exe", .data = BytesOf("the carried program")},
                                  {.name = "readme.txt", .data = BytesOf("READ ME"), .method = 0}});
                }},
        StandIn{"a local header's time altered",
                [](Bytes b) {
                  b.at(10) ^= 1;
                  return b;
                }},
        StandIn{"one byte longer",
                [](Bytes b) {
                  b.push_back(0);
                  return b;
                }},
        StandIn{"one byte shorter",
                [](Bytes b) {
                  b.pop_back();
                  return b;
                }},
        StandIn{"empty", [](Bytes) { return Bytes{}; }}),
    NamedBy<&StandIn::what>());

TEST(ExpectedArchive, TheSameBytesAreUnpacked) {
  SimPlatform sim;
  ResetZipLog();
  const Bytes carried = Carried();
  sim.files().putFile(kArchive, carried);
  const UnpackOutcome outcome = RunUnpack(sim, PlainZip, kArchive, kProduct, BlockOf(carried));
  EXPECT_EQ(outcome.result, 1);
  EXPECT_EQ(outcome.values, (std::vector<int32_t>{0, 50, 100}));
  EXPECT_EQ(sim.files().readFile("D:\\Zorvane\\Zorvane.exe"), BytesOf("the carried program"));
}

TEST(ExpectedArchive, AMissingOneIsStillMissing) {
  SimPlatform sim;
  ResetZipLog();
  const Bytes carried = Carried();
  const UnpackOutcome outcome = RunUnpack(sim, PlainZip, kArchive, kProduct, BlockOf(carried));
  EXPECT_EQ(outcome.result, -1);
  EXPECT_EQ(outcome.failure, UnpackFailure::ArchiveMissing);
}

// Once the file is found to be the expected bytes, the entries are read from
// those bytes: a program that no sharing holds back (a Unix process under
// Wine) rewriting a name deep in the directory meanwhile changes nothing that
// is written.
TEST(ExpectedArchive, ALaterChangeOfTheFileReachesNoEntry) {
  SimPlatform sim;
  ResetZipLog();
  std::vector<ZipEntry> entries = {
      {.name = "a-folder-with-a-rather-long-name/", .data = {}, .method = 0}};
  char name[64];
  for (int i = 0; i < 3000; ++i) {
    std::snprintf(name, sizeof name, "a-folder-with-a-rather-long-name/file-%04d.txt", i);
    entries.push_back({.name = name, .data = BytesOf("x"), .method = 0});
  }
  const Bytes carried = MakeZip(entries);
  sim.files().putFile(kArchive, carried);
  // The last directory record's name, well past what a reader keeps of it.
  const std::string last = "file-2999.txt";
  const auto at = std::search(carried.rbegin(), carried.rend(), last.rbegin(), last.rend());
  ASSERT_NE(at, carried.rend());
  const uint64_t offset = static_cast<uint64_t>(carried.rend() - at) - last.size();
  ZipEvents().during = [&](int index) {
    if (index == 0) {
      EXPECT_TRUE(sim.files().overwrite(kArchive, offset, BytesOf("evil-2999.txt")));
    }
  };
  const UnpackOutcome outcome = RunUnpack(sim, PlainZip, kArchive, kProduct, BlockOf(carried));
  EXPECT_EQ(outcome.result, 1);
  const Text folder = "D:\\Zorvane\\a-folder-with-a-rather-long-name\\";
  EXPECT_TRUE(sim.files().isFile(folder + "file-2999.txt"));
  EXPECT_FALSE(sim.files().isFile(folder + "evil-2999.txt"));
}

// What the unpacking checked is what it reads to the end: the one open file
// shares reading only, through every event.
TEST(ExpectedArchive, NobodyWritesReplacesOrDeletesItWhileItIsRead) {
  SimPlatform sim;
  ResetZipLog();
  const Bytes carried = Carried();
  sim.files().putFile(kArchive, carried);
  sim.files().putFile("C:\\Temp\\planted.zip", BytesOf("planted"));
  int tries = 0;
  ZipEvents().during = [&](int) {
    ++tries;
    using R = SimFileSystem::OpenResult;
    int handle = 0;
    EXPECT_EQ(sim.files().openForWriting(kArchive, &handle), R::InUse);
    EXPECT_EQ(sim.files().replace("C:\\Temp\\planted.zip", kArchive), R::InUse);
    EXPECT_EQ(sim.files().deleteFile(kArchive), R::InUse);
    FileError error = FileError::None;
    uint8_t byte = 0;
    std::unique_ptr<PlatformReadFile> reader = sim.openFileForReading(kArchive, &error);
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->read(&byte, 1), 1u);
  };
  EXPECT_EQ(RunUnpack(sim, PlainZip, kArchive, kProduct, BlockOf(carried)).result, 1);
  EXPECT_EQ(tries, 3);
  EXPECT_EQ(sim.files().readFile(kArchive), carried);
  EXPECT_EQ(sim.files().deleteFile(kArchive), SimFileSystem::OpenResult::Ok)
      << "let go once the call returned";
}

}  // namespace
