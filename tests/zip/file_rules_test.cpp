// The Windows rules of the simulated file system that the unpacking rests
// on: who may read, write, replace or delete a file that someone holds, why
// an operation was refused, where links lead, what a held folder keeps and
// what a file made in it may be moved over.
#include <gtest/gtest.h>

#include "runtime/sim/sim_platform.h"

namespace {

using R = SimFileSystem::OpenResult;

class FileRules : public testing::Test {
 protected:
  void SetUp() override {
    files().putFile(kFile, {1, 2, 3});
    files().putFile(kOther, {9});
  }
  SimFileSystem& files() { return sim.files(); }
  // Data\ held, as the unpacking holds its folders.
  std::unique_ptr<PlatformFolder> holdData() {
    PlaceKind kind = PlaceKind::Failed;
    return sim.holdFolder("C:\\Data", nullptr, &kind);
  }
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
  int handle = 0;
  EXPECT_EQ(files().openForWriting(kFile, &handle), R::InUse);
  EXPECT_EQ(files().replace(kOther, kFile), R::InUse);
  EXPECT_EQ(files().deleteFile(kFile), R::InUse);

  uint8_t buffer[8] = {};
  ASSERT_TRUE(first->seek(1));
  EXPECT_EQ(first->read(buffer, sizeof buffer), 2u);
  EXPECT_EQ(buffer[0], 2);
  EXPECT_EQ(first->position(), 3u);
  EXPECT_FALSE(first->seek(4));
}

// Held open for writing, a file is neither read (by a reader that shares no
// writing) nor replaced nor deleted, whatever its holder shares: Windows
// replaces no file that is open.
TEST_F(FileRules, AFileHeldElsewhereIsInUse) {
  FileError error = FileError::None;
  files().holdOpen(kOther, true);
  EXPECT_FALSE(sim.openFileForReading(kOther, &error));
  EXPECT_EQ(error, FileError::InUse);
  EXPECT_EQ(files().replace(kFile, kOther), R::InUse);
  EXPECT_EQ(files().deleteFile(kOther), R::InUse);
  files().holdOpen(kOther, false);
  files().holdOpen(kOther, true, true);
  EXPECT_FALSE(sim.openFileForReading(kOther, &error));
  EXPECT_EQ(files().replace(kFile, kOther), R::InUse);
  EXPECT_EQ(files().deleteFile(kOther), R::InUse);
  EXPECT_EQ(files().readFile(kOther), (std::vector<uint8_t>{9}));
}

// A write that fills the disk falls short without an error, as the system's
// does; only the next one, with no room at all, says the disk is full. A file
// of the platform goes on after the short count and tells why it stopped.
TEST_F(FileRules, AWriteBeyondTheDiskFallsShortThenFailsWithDiskFull) {
  files().setCapacity(files().usedBytes() + 2);
  int handle = 0;
  ASSERT_EQ(files().openForWriting("C:\\Data\\new.bin", &handle), R::Ok);
  const uint8_t bytes[5] = {1, 2, 3, 4, 5};
  R error = R::Exists;
  EXPECT_EQ(files().write(handle, bytes, sizeof bytes, &error), 2u);
  EXPECT_EQ(error, R::Ok);
  EXPECT_EQ(files().write(handle, bytes + 2, 3, &error), 0u);
  EXPECT_EQ(error, R::DiskFull);
  files().close(handle);

  files().setCapacity(files().usedBytes() + 2);
  std::unique_ptr<PlatformFolder> data = holdData();
  ASSERT_TRUE(data);
  FileError why = FileError::Other;
  auto file = sim.createNewFileIn(*data, "C:\\Data\\other.bin", &why);
  ASSERT_TRUE(file);
  EXPECT_EQ(file->write(bytes, sizeof bytes), 2u);
  EXPECT_EQ(file->lastError(), FileError::DiskFull);
}

TEST_F(FileRules, RefusalsSayWhy) {
  FileError error = FileError::None;
  EXPECT_FALSE(sim.openFileForReading("C:\\Data\\none.bin", &error));
  EXPECT_EQ(error, FileError::NotFound);
  int handle = 0;
  EXPECT_EQ(files().openForWriting("C:\\Nowhere\\new.bin", &handle), R::NoFolder);
  EXPECT_FALSE(sim.createDirectory("C:\\Nowhere\\Deeper"));
  EXPECT_EQ(sim.lastFolderError(), FileError::NoFolder);
  EXPECT_FALSE(sim.createDirectory("\\\\server\\share"));
  EXPECT_EQ(sim.lastFolderError(), FileError::BadPath);
}

// A link is followed by every path through it, and by opening a file at it;
// what acts on a name (making, deleting, moving over) acts on the link. A
// hard link is another name of the same file.
TEST_F(FileRules, LinksLeadWherePathsGoButTheirNamesAreTheirOwn) {
  ASSERT_TRUE(files().makeLink("C:\\Link", "C:\\Data"));
  ASSERT_TRUE(files().makeLink("C:\\Data\\c.bin", kOther));
  ASSERT_TRUE(files().makeHardLink("C:\\Data\\h.bin", kOther));
  EXPECT_TRUE(files().isFolder("C:\\Link"));
  EXPECT_TRUE(files().isLink("C:\\Link"));
  EXPECT_FALSE(files().isLink("C:\\Link\\a.bin"));
  EXPECT_EQ(files().readFile("C:\\Link\\c.bin"), (std::vector<uint8_t>{9}));
  EXPECT_TRUE(files().setReadOnly("C:\\Data\\h.bin", true));
  EXPECT_TRUE(files().isReadOnly(kOther)) << "one file under two names";

  int handle = 0;
  EXPECT_EQ(files().openForWriting("C:\\Link\\c.bin", &handle, true), R::Exists);
  EXPECT_FALSE(sim.createDirectory("C:\\Link"));
  EXPECT_EQ(sim.lastFolderError(), FileError::Exists);

  EXPECT_EQ(files().replace(kFile, "C:\\Link\\c.bin"), R::Ok);
  EXPECT_FALSE(files().isLink("C:\\Data\\c.bin"));
  EXPECT_EQ(files().readFile(kOther), (std::vector<uint8_t>{9})) << "the link replaced, not its file";
  EXPECT_TRUE(files().makeLink("C:\\Data\\d.bin", kOther));
  EXPECT_EQ(files().deleteFile("C:\\Data\\d.bin"), R::Ok);
  EXPECT_TRUE(files().isFile(kOther));
}

// Whether a name in a held folder is what it says, judged as Windows judges
// it: by where the path really leads.
TEST_F(FileRules, HeldFoldersJudgeTheNamesInThem) {
  files().makeFolders("C:\\Data\\Sub");
  files().makeLink("C:\\Data\\Away", "C:\\Elsewhere");
  files().makeLink("C:\\Other", "C:\\Data");
  files().makeHardLink("C:\\Data\\h.bin", kOther);
  PlaceKind kind = PlaceKind::Failed;
  std::unique_ptr<PlatformFolder> data = sim.holdFolder("C:\\Other", nullptr, &kind);
  ASSERT_TRUE(data) << "a folder held without a parent may be reached through a link";
  EXPECT_EQ(sim.placeInFolder("C:\\Other\\a.bin", *data), PlaceKind::File);
  EXPECT_EQ(sim.placeInFolder("C:\\Data\\Sub", *data), PlaceKind::Folder);
  EXPECT_EQ(sim.placeInFolder("C:\\Data\\none", *data), PlaceKind::Missing);
  EXPECT_EQ(sim.placeInFolder("C:\\Data\\Away", *data), PlaceKind::Link);
  EXPECT_EQ(sim.placeInFolder("C:\\Data\\h.bin", *data), PlaceKind::Link);
  EXPECT_EQ(sim.placeInFolder("C:\\Data\\Sub\\a.bin", *data), PlaceKind::Link)
      << "not a name in that folder";

  EXPECT_FALSE(sim.holdFolder("C:\\Data\\Away", data.get(), &kind));
  EXPECT_EQ(kind, PlaceKind::Link);
  std::unique_ptr<PlatformFolder> sub = sim.holdFolder("C:\\Data\\Sub", data.get(), &kind);
  ASSERT_TRUE(sub);
  EXPECT_EQ(files().renameFolder("C:\\Data\\Sub", "C:\\Data\\Moved"), R::InUse);
  EXPECT_EQ(files().renameFolder("C:\\Data", "C:\\Moved"), R::InUse);
  sub.reset();
  EXPECT_EQ(files().renameFolder("C:\\Data\\Sub", "C:\\Data\\Moved"), R::Ok);
}

// A held folder cannot be renamed, but while it is empty another user may
// make it a mount point: a file made in it by its path then lands elsewhere,
// which the new file's own place gives away. Once a file is in it, it stays
// a folder.
TEST_F(FileRules, AHeldEmptyFolderCanBecomeAMountPointButNoFileLandsThrough) {
  files().makeFolders("C:\\Data\\Sub");
  files().makeFolders("C:\\Elsewhere");
  PlaceKind kind = PlaceKind::Failed;
  std::unique_ptr<PlatformFolder> sub = sim.holdFolder("C:\\Data\\Sub", nullptr, &kind);
  ASSERT_TRUE(sub);
  ASSERT_TRUE(files().makeMountPoint("C:\\Data\\Sub", "C:\\Elsewhere"));
  FileError error = FileError::None;
  EXPECT_FALSE(sim.createNewFileIn(*sub, "C:\\Data\\Sub\\x.bin", &error));
  EXPECT_EQ(error, FileError::LeadsElsewhere);
  EXPECT_TRUE(files().list("C:\\Elsewhere").empty()) << "removed again at once";

  files().makeFolders("C:\\Data\\Full");
  files().putFile("C:\\Data\\Full\\x.bin", {1});
  EXPECT_FALSE(files().makeMountPoint("C:\\Data\\Full", "C:\\Elsewhere"));
}

// A file made in a held folder moves within it by its name there, whatever
// the path would lead to; what stands at the name is refused unless it is
// a plain file (a marked one only when asked), and a refused move leaves
// both as they were.
TEST_F(FileRules, AFileMadeInAFolderMovesOnlyOverPlainFilesThere) {
  files().makeLink("C:\\Data\\link.bin", "C:\\Elsewhere\\x.bin");
  files().makeHardLink("C:\\Data\\hard.bin", kOther);
  files().makeFolders("C:\\Data\\Sub");
  files().setHidden(kFile, true);
  std::unique_ptr<PlatformFolder> data = holdData();
  ASSERT_TRUE(data);
  FileError error = FileError::Other;
  auto file = sim.createNewFileIn(*data, "C:\\Data\\new.tmp", &error);
  ASSERT_TRUE(file);
  const uint8_t seven = 7;
  file->write(&seven, 1);
  EXPECT_EQ(file->moveOver("C:\\Data\\link.bin", true), FileError::Link);
  EXPECT_EQ(file->moveOver("C:\\Data\\hard.bin", true), FileError::Link);
  EXPECT_EQ(file->moveOver("C:\\Data\\Sub", true), FileError::Denied);
  EXPECT_EQ(file->moveOver(kFile, false), FileError::Denied);
  EXPECT_TRUE(files().isLink("C:\\Data\\link.bin"));
  EXPECT_EQ(files().readFile(kFile), (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(files().readFile("C:\\Data\\new.tmp"), (std::vector<uint8_t>{7}));
  EXPECT_EQ(file->moveOver(kFile, true), FileError::None);
  EXPECT_EQ(files().readFile(kFile), (std::vector<uint8_t>{7}));
  EXPECT_FALSE(files().isHidden(kFile));
  EXPECT_FALSE(files().isFile("C:\\Data\\new.tmp"));
}

}  // namespace
