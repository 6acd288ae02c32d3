// The Windows rules of the simulated file system that the unpacking rests
// on: who may read, write, replace or delete a file that someone holds, why
// an operation was refused, where links lead and what a held folder keeps.
#include <gtest/gtest.h>

#include "runtime/sim/sim_platform.h"

namespace {

class FileRules : public testing::Test {
 protected:
  void SetUp() override {
    files().putFile(kFile, {1, 2, 3});
    files().putFile(kOther, {9});
  }
  SimFileSystem& files() { return sim.files(); }
  static constexpr const char* kFile = "C:\\Data\\a.bin";
  static constexpr const char* kOther = "C:\\Data\\b.bin";
  SimPlatform sim;
};

TEST_F(FileRules, ReadersShareWithReadersOnly) {
  FileError error = FileError::Other;
  auto first = sim.openFileForReading(kFile, &error);
  ASSERT_TRUE(first);
  EXPECT_EQ(error, FileError::None);
  EXPECT_TRUE(sim.openFileForReading(kFile, &error));  // a second reader
  EXPECT_FALSE(sim.createFile(kFile, &error));
  EXPECT_EQ(error, FileError::InUse);
  EXPECT_EQ(sim.replaceFile(kOther, kFile), FileError::InUse);
  EXPECT_FALSE(sim.deleteFile(kFile));

  uint8_t buffer[8] = {};
  ASSERT_TRUE(first->seek(1));
  EXPECT_EQ(first->read(buffer, sizeof buffer), 2u);
  EXPECT_EQ(buffer[0], 2);
  EXPECT_EQ(first->position(), 3u);
  EXPECT_FALSE(first->seek(4));
}

TEST_F(FileRules, AFileBeingWrittenOrHeldElsewhereIsInUse) {
  FileError error = FileError::None;
  auto writer = sim.createFile(kFile, &error);
  ASSERT_TRUE(writer);
  EXPECT_FALSE(sim.openFileForReading(kFile, &error));
  EXPECT_EQ(error, FileError::InUse);
  writer.reset();
  files().holdOpen(kOther, true);
  EXPECT_FALSE(sim.openFileForReading(kOther, &error));
  EXPECT_EQ(sim.replaceFile(kFile, kOther), FileError::InUse);
  EXPECT_FALSE(sim.deleteFile(kOther));
  EXPECT_EQ(files().readFile(kOther), (std::vector<uint8_t>{9}));
}

// A replace clears an earlier read-only copy out of the way, as the Windows
// form does; a delete is refused until the file is made normal.
TEST_F(FileRules, AReadOnlyFileIsReplacedButNotDeleted) {
  files().setReadOnly(kOther, true);
  EXPECT_FALSE(sim.deleteFile(kOther));
  EXPECT_EQ(sim.replaceFile(kFile, kOther), FileError::None);
  EXPECT_EQ(files().readFile(kOther), (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_FALSE(files().isFile(kFile));
}

TEST_F(FileRules, AWriteBeyondTheDiskFallsShortWithDiskFull) {
  files().setCapacity(files().usedBytes() + 2);
  FileError error = FileError::Other;
  auto file = sim.createFile("C:\\Data\\new.bin", &error);
  ASSERT_TRUE(file);
  const uint8_t bytes[5] = {1, 2, 3, 4, 5};
  EXPECT_EQ(file->write(bytes, sizeof bytes), 2u);
  EXPECT_EQ(file->lastError(), FileError::DiskFull);
}

TEST_F(FileRules, RefusalsSayWhy) {
  FileError error = FileError::None;
  EXPECT_FALSE(sim.openFileForReading("C:\\Data\\none.bin", &error));
  EXPECT_EQ(error, FileError::NotFound);
  EXPECT_FALSE(sim.createFile("C:\\Nowhere\\new.bin", &error));
  EXPECT_EQ(error, FileError::NoFolder);
  EXPECT_FALSE(sim.createDirectory("C:\\Nowhere\\Deeper"));
  EXPECT_EQ(sim.lastFolderError(), FileError::NoFolder);
  EXPECT_FALSE(sim.createDirectory("\\\\server\\share"));
  EXPECT_EQ(sim.lastFolderError(), FileError::BadPath);
}

// A link is followed by every path through it, and by opening a file at it;
// what acts on a name (making, deleting, moving over) acts on the link.
TEST_F(FileRules, LinksLeadWherePathsGoButTheirNamesAreTheirOwn) {
  ASSERT_TRUE(files().makeLink("C:\\Link", "C:\\Data"));
  ASSERT_TRUE(files().makeLink("C:\\Data\\c.bin", kOther));
  EXPECT_TRUE(files().isFolder("C:\\Link"));
  EXPECT_TRUE(files().isLink("C:\\Link"));
  EXPECT_FALSE(files().isLink("C:\\Link\\a.bin"));
  EXPECT_EQ(files().readFile("C:\\Link\\c.bin"), (std::vector<uint8_t>{9}));

  FileError error = FileError::None;
  EXPECT_FALSE(sim.createNewFile("C:\\Link\\c.bin", &error));
  EXPECT_EQ(error, FileError::Exists);
  EXPECT_FALSE(sim.createDirectory("C:\\Link"));
  EXPECT_EQ(sim.lastFolderError(), FileError::Exists);
  auto writer = sim.createFile("C:\\Link\\c.bin", &error);
  ASSERT_TRUE(writer);
  const uint8_t seven = 7;
  writer->write(&seven, 1);
  writer.reset();
  EXPECT_EQ(files().readFile(kOther), (std::vector<uint8_t>{7})) << "written through";

  EXPECT_EQ(sim.replaceFile(kFile, "C:\\Link\\c.bin"), FileError::None);
  EXPECT_FALSE(files().isLink("C:\\Data\\c.bin"));
  EXPECT_EQ(files().readFile(kOther), (std::vector<uint8_t>{7})) << "the link replaced, not its file";
  EXPECT_TRUE(files().makeLink("C:\\Data\\d.bin", kOther));
  EXPECT_TRUE(sim.deleteFile("C:\\Data\\d.bin"));
  EXPECT_TRUE(files().isFile(kOther));
}

// Whether a name in a held folder is what it says, judged as Windows judges
// it: by where the path really leads.
TEST_F(FileRules, HeldFoldersJudgeTheNamesInThem) {
  files().makeFolders("C:\\Data\\Sub");
  files().makeLink("C:\\Data\\Away", "C:\\Elsewhere");
  files().makeLink("C:\\Other", "C:\\Data");
  PlaceKind kind = PlaceKind::Failed;
  std::unique_ptr<PlatformFolder> data = sim.holdFolder("C:\\Other", nullptr, &kind);
  ASSERT_TRUE(data) << "a folder held without a parent may be reached through a link";
  EXPECT_EQ(sim.placeInFolder("C:\\Other\\a.bin", *data), PlaceKind::File);
  EXPECT_EQ(sim.placeInFolder("C:\\Data\\Sub", *data), PlaceKind::Folder);
  EXPECT_EQ(sim.placeInFolder("C:\\Data\\none", *data), PlaceKind::Missing);
  EXPECT_EQ(sim.placeInFolder("C:\\Data\\Away", *data), PlaceKind::Link);
  EXPECT_EQ(sim.placeInFolder("C:\\Data\\Sub\\a.bin", *data), PlaceKind::Link)
      << "not a name in that folder";

  EXPECT_FALSE(sim.holdFolder("C:\\Data\\Away", data.get(), &kind));
  EXPECT_EQ(kind, PlaceKind::Link);
  std::unique_ptr<PlatformFolder> sub = sim.holdFolder("C:\\Data\\Sub", data.get(), &kind);
  ASSERT_TRUE(sub);
  EXPECT_EQ(files().renameFolder("C:\\Data\\Sub", "C:\\Data\\Moved"), SimFileSystem::OpenResult::InUse);
  EXPECT_EQ(files().renameFolder("C:\\Data", "C:\\Moved"), SimFileSystem::OpenResult::InUse);
  sub.reset();
  EXPECT_EQ(files().renameFolder("C:\\Data\\Sub", "C:\\Data\\Moved"), SimFileSystem::OpenResult::Ok);
}

}  // namespace
