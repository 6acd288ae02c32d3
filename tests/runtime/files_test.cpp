// Special folders, whole-block file writes and folder creation, on the
// simulated machine's file system.
#include "tests/support/case_names.h"
#include "tests/support/runtime_fixture.h"

namespace {

class Files : public RuntimeFixture {
 protected:
  // Runs `body` inside the program, once its window is up.
  void inProgram(std::function<void()> body) {
    sim.at(100, std::move(body));
    run(500);
  }
  static constexpr uint8_t kBytes[] = {1, 2, 3, 4, 5};
  static constexpr ByteBlock kBlock{kBytes, sizeof kBytes};
};

TEST_F(Files, SpecialFoldersEndWithOneSeparator) {
  sim.setSpecialFolder(kDesktopFolder, Text("C:\\Users\\Tester\\Desktop"));
  sim.setSpecialFolder(kTempFolder, Text("C:\\Temp\\"));
  sim.setSpecialFolder(kStartMenuFolder, std::nullopt);
  Text desktop, temp, startMenu = "unset";
  inProgram([&] {
    desktop = GetSpecialFolder(kDesktopFolder);
    temp = GetSpecialFolder(kTempFolder);
    startMenu = GetSpecialFolder(kStartMenuFolder);
  });
  EXPECT_EQ(desktop, "C:\\Users\\Tester\\Desktop\\");
  EXPECT_EQ(temp, "C:\\Temp\\");
  EXPECT_EQ(startMenu, "");  // the system gave none
}

TEST_F(Files, AJoinedPathWithADoubledSeparatorWorks) {
  sim.files().makeFolders("C:\\Temp");
  sim.setSpecialFolder(kTempFolder, Text("C:\\Temp\\"));
  bool written = false;
  inProgram([&] { written = WriteBytesToFile(JoinTexts({GetSpecialFolder(kTempFolder), "\\a.bin"}), kBlock); });
  EXPECT_TRUE(written);
  EXPECT_EQ(*sim.files().readFile("C:\\Temp\\a.bin"), (std::vector<uint8_t>{1, 2, 3, 4, 5}));
}

struct WriteCase {
  const char* what;
  const char* path;
  bool empty;  // write a block of no bytes
  bool result;
  bool fileAfter;
};

class WriteBytes : public Files, public testing::WithParamInterface<WriteCase> {};

TEST_P(WriteBytes, WritesTheWholeBlockOrReportsFalse) {
  const WriteCase& c = GetParam();
  sim.files().putFile("C:\\Data\\old.bin", std::vector<uint8_t>(100, 7));
  sim.files().putFile("C:\\Data\\locked.bin", {9});
  sim.files().holdOpen("C:\\Data\\locked.bin", true);
  sim.files().putFile("C:\\Data\\readonly.bin", {9});
  sim.files().setReadOnly("C:\\Data\\readonly.bin", true);
  bool result = !c.result;
  inProgram([&] { result = WriteBytesToFile(c.path, c.empty ? ByteBlock{} : kBlock); });
  EXPECT_EQ(result, c.result) << c.what;
  EXPECT_EQ(sim.files().isFile(c.path), c.fileAfter) << c.what;
  if (c.result && !std::string_view(c.path).empty()) {
    EXPECT_EQ(sim.files().readFile(c.path)->size(), c.empty ? 0u : sizeof kBytes) << c.what;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WriteBytes,
    testing::Values(WriteCase{"a new file", "C:\\Data\\new.bin", false, true, true},
                    WriteCase{"replaces a longer file whole", "C:\\Data\\old.bin", false, true, true},
                    WriteCase{"no bytes empties the file", "C:\\Data\\old.bin", true, true, true},
                    WriteCase{"an empty path", "", false, false, false},
                    WriteCase{"a missing folder is not made", "C:\\Nowhere\\new.bin", false, false, false},
                    WriteCase{"a file held open by another program", "C:\\Data\\locked.bin", false, false, true},
                    WriteCase{"a read-only file", "C:\\Data\\readonly.bin", false, false, true}),
    NamedBy<&WriteCase::what>());

TEST_F(Files, AWriteThatFailsLeavesTheEarlierFileWholeAndNothingBesideIt) {
  const std::vector<uint8_t> earlier(100, 7);
  sim.files().putFile("C:\\Data\\old.bin", earlier);
  sim.files().putFile("C:\\Data\\locked.bin", earlier);
  sim.files().holdOpen("C:\\Data\\locked.bin", true);
  sim.files().putFile("C:\\Data\\readonly.bin", earlier);
  sim.files().setReadOnly("C:\\Data\\readonly.bin", true);
  sim.files().setCapacity(sim.files().usedBytes() + 3);  // less than the block
  FileError full = FileError::None, inUse = FileError::None, denied = FileError::None,
            noFolder = FileError::None;
  inProgram([&] {
    WriteBytesToFile("C:\\Data\\old.bin", kBlock, &full);
    sim.files().setCapacity(UINT64_MAX);
    WriteBytesToFile("C:\\Data\\locked.bin", kBlock, &inUse);
    WriteBytesToFile("C:\\Data\\readonly.bin", kBlock, &denied);
    WriteBytesToFile("C:\\Nowhere\\new.bin", kBlock, &noFolder);
  });
  EXPECT_EQ(full, FileError::DiskFull);
  EXPECT_EQ(inUse, FileError::InUse);
  EXPECT_EQ(denied, FileError::Denied);
  EXPECT_EQ(noFolder, FileError::NoFolder);
  EXPECT_EQ(*sim.files().readFile("C:\\Data\\old.bin"), earlier);
  EXPECT_EQ(*sim.files().readFile("C:\\Data\\locked.bin"), earlier);
  EXPECT_EQ(*sim.files().readFile("C:\\Data\\readonly.bin"), earlier);
  EXPECT_EQ(sim.files().list("C:\\Data").size(), 3u);
}

TEST_F(Files, AFileThatHappensToHaveTheTemporaryNameIsLeftAlone) {
  sim.files().putFile("C:\\Data\\new.bin.~1", {9, 9});
  bool written = false;
  inProgram([&] { written = WriteBytesToFile("C:\\Data\\new.bin", kBlock); });
  EXPECT_TRUE(written);
  EXPECT_EQ(*sim.files().readFile("C:\\Data\\new.bin.~1"), (std::vector<uint8_t>{9, 9}));
  EXPECT_EQ(sim.files().readFile("C:\\Data\\new.bin")->size(), sizeof kBytes);
  EXPECT_EQ(sim.files().list("C:\\Data").size(), 2u);
}

TEST_F(Files, AMissingFolderGetsNeitherFolderNorFile) {
  inProgram([&] { WriteBytesToFile("C:\\Nowhere\\new.bin", kBlock); });
  EXPECT_FALSE(sim.files().isFolder("C:\\Nowhere"));
}

TEST_F(Files, CreateFolderMakesOneLevelOnly) {
  sim.files().makeFolders("C:\\Data");
  bool fresh = false, again = true, noParent = true, trailing = false;
  inProgram([&] {
    fresh = CreateFolder("C:\\Data\\Zorvane");
    again = CreateFolder("C:\\Data\\Zorvane");
    noParent = CreateFolder("C:\\Missing\\Zorvane");
    trailing = CreateFolder("C:\\Data\\Other\\");
  });
  EXPECT_TRUE(fresh);
  EXPECT_FALSE(again);
  EXPECT_FALSE(noParent);
  EXPECT_FALSE(sim.files().isFolder("C:\\Missing"));
  EXPECT_TRUE(trailing);
  EXPECT_TRUE(sim.files().isFolder("C:\\Data\\Other"));
}

}  // namespace
