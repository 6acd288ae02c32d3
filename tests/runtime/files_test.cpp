// Special folders, whole-block file writes and folder creation, on the
// simulated machine's file system. The write and folder tables are shared
// with the Windows test program, which runs them on Windows under Wine.
#include <ostream>

#include "tests/runtime/file_cases.h"
#include "tests/support/case_names.h"
#include "tests/support/runtime_fixture.h"

// A case prints as its description, in failures and in the test list alike.
namespace file_cases {
void PrintTo(const WriteCase& c, std::ostream* out) { *out << c.what; }
void PrintTo(const FolderCase& c, std::ostream* out) { *out << c.what; }
void PrintTo(const OperationCase& c, std::ostream* out) { *out << c.what; }
}  // namespace file_cases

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
  inProgram([&] {
    written = WriteBytesToFile(JoinTexts({GetSpecialFolder(kTempFolder), "\\a.bin"}),
                               kBlock);
  });
  EXPECT_TRUE(written);
  EXPECT_EQ(*sim.files().readFile("C:\\Temp\\a.bin"), (std::vector<uint8_t>{1, 2, 3, 4, 5}));
}

struct UnnamedFolderCase {
  const char* what;
  int folder;
  const char* message;  // of the fatal error; null: the folder is the empty text
};

void PrintTo(const UnnamedFolderCase& c, std::ostream* out) { *out << c.what; }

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

// The temporary names beside an earlier file: the first one taken before
// the write, the second made by another program just after the write found
// it free. The write takes a third, and both files stay as they were; in
// both forms.
TEST_F(Files, FilesUnderTheTemporaryNamesAreLeftAloneEvenOneMadeMeanwhile) {
  sim.files().putFile("C:\\Data\\kept.bin", {7});
  sim.files().putFile("C:\\Data\\~zorvane1.tmp", {9, 9});
  bool kept = false, replaced = false;
  inProgram([&] {
    sim.files().makeFileOnNextWriteOpen("C:\\Data\\~zorvane2.tmp", {8});
    kept = WriteBytesToFile("C:\\Data\\kept.bin", kBlock);
    sim.files().putFile("C:\\Data\\replaced.bin", {7});
    sim.files().setReadOnly("C:\\Data\\replaced.bin", true);
    sim.files().makeFileOnNextWriteOpen("C:\\Data\\~zorvane3.tmp", {6});
    replaced = WriteBytesReplacingFile("C:\\Data\\replaced.bin", kBlock);
  });
  EXPECT_TRUE(kept);
  EXPECT_TRUE(replaced);
  using Bytes = std::optional<std::vector<uint8_t>>;
  EXPECT_EQ(sim.files().readFile("C:\\Data\\~zorvane1.tmp"), (Bytes{{9, 9}}));
  EXPECT_EQ(sim.files().readFile("C:\\Data\\~zorvane2.tmp"), (Bytes{{8}}));
  EXPECT_EQ(sim.files().readFile("C:\\Data\\~zorvane3.tmp"), (Bytes{{6}}));
  for (const char* name : {"C:\\Data\\kept.bin", "C:\\Data\\replaced.bin"})
    EXPECT_EQ(sim.files().readFile(name), (Bytes{{1, 2, 3, 4, 5}})) << name;
  EXPECT_EQ(sim.files().list("C:\\Data").size(), 5u);
}

class UnnamedFolders : public Files, public testing::WithParamInterface<UnnamedFolderCase> {};

// A folder that code page 936 cannot name: any stand-in text would lead the
// handlers to another folder, or to the root of a drive once they join a
// name to it. The temporary folder, which the installation needs, is a fatal
// error naming it; the desktop and the Start Menu, which only links go to,
// come back as the empty text that their link makers skip.
TEST_P(UnnamedFolders, AreTheEmptyTextForLinksAndAFatalErrorOtherwise) {
  const UnnamedFolderCase& c = GetParam();
  sim.setSpecialFolderNotRepresentable(c.folder);
  Text got = "unset";
  sim.at(100, [&] { got = GetSpecialFolder(c.folder); });
  SimRunResult result = run(500);
  if (!c.message) {
    EXPECT_EQ(got, "");
    EXPECT_FALSE(result.exited);
    EXPECT_TRUE(sim.fatalErrors().empty());
    return;
  }
  EXPECT_EQ(got, "unset");  // the call never came back
  EXPECT_TRUE(result.exited);
  EXPECT_EQ(result.exitCode, -1);
  ASSERT_EQ(sim.fatalErrors().size(), 1u);
  EXPECT_EQ(sim.fatalErrors()[0], std::string("运行时出错!\r\n\r\n错误信息：无法使用") + c.message +
                                      "文件夹：它的路径含有代码页936无法表示的字符，且没有可用的短路径\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    Folders, UnnamedFolders,
    testing::Values(UnnamedFolderCase{"Desktop", kDesktopFolder, nullptr},
                    UnnamedFolderCase{"StartMenu", kStartMenuFolder, nullptr},
                    UnnamedFolderCase{"Temporary", kTempFolder, "临时"}),
    [](const testing::TestParamInfo<UnnamedFolderCase>& info) { return info.param.what; });

// --- The tables shared with Windows -----------------------------------------

// The simulated file system, set up and read beside the runtime.
class SimBench : public file_cases::Bench {
 public:
  explicit SimBench(SimFileSystem& files) : files_(files) {}
  Text root() override { return "C:\\Bench"; }
  void putFile(const Text& path, const std::vector<uint8_t>& bytes) override {
    files_.putFile(path, bytes);
  }
  void setReadOnly(const Text& path) override { files_.setReadOnly(path, true); }
  void setHidden(const Text& path) override { files_.setHidden(path, true); }
  void holdOpen(const Text& path, bool sharingAll) override {
    files_.holdOpen(path, true, sharingAll);
    held_.emplace_back(path, sharingAll);
  }
  void releaseHolds() override {
    for (const auto& [path, sharingAll] : held_) files_.holdOpen(path, false, sharingAll);
    held_.clear();
  }
  void makeLink(const Text& path, const Text& target) override { files_.makeLink(path, target); }
  void makeHardLink(const Text& path, const Text& target) override {
    files_.makeHardLink(path, target);
  }
  bool isReadOnly(const Text& path) override { return files_.isReadOnly(path); }
  std::optional<std::vector<uint8_t>> readFile(const Text& path) override {
    return files_.readFile(path);
  }
  bool isFolder(const Text& path) override { return files_.isFolder(path); }
  std::optional<DosDateTime> writtenStamp(const Text& path) override {
    return files_.fileTime(path);
  }

 private:
  SimFileSystem& files_;
  std::vector<std::pair<Text, bool>> held_;
};

class WriteBytes : public Files, public testing::WithParamInterface<file_cases::WriteCase> {};

TEST_P(WriteBytes, WritesTheWholeBlockOrReportsFalseAndChangesNothing) {
  SimBench bench(sim.files());
  file_cases::Failures failures{"the case did not run"};
  inProgram([&] { failures = file_cases::RunWriteCase(bench, GetParam()); });
  EXPECT_EQ(failures, file_cases::Failures{});
}

INSTANTIATE_TEST_SUITE_P(Cases, WriteBytes, testing::ValuesIn(file_cases::kWriteCases),
                         NamedBy<&file_cases::WriteCase::what>());

class CreateFolders : public Files, public testing::WithParamInterface<file_cases::FolderCase> {};

TEST_P(CreateFolders, MakesOneLevelOnly) {
  SimBench bench(sim.files());
  file_cases::Failures failures{"the case did not run"};
  inProgram([&] { failures = file_cases::RunFolderCase(bench, GetParam()); });
  EXPECT_EQ(failures, file_cases::Failures{});
}

INSTANTIATE_TEST_SUITE_P(Cases, CreateFolders, testing::ValuesIn(file_cases::kFolderCases),
                         NamedBy<&file_cases::FolderCase::what>());

class PlatformFileOperations : public Files,
                               public testing::WithParamInterface<file_cases::OperationCase> {};

TEST_P(PlatformFileOperations, AgreeWithWindows) {
  SimBench bench(sim.files());
  EXPECT_EQ(file_cases::RunOperationCase(bench, sim, GetParam()), file_cases::Failures{});
}

INSTANTIATE_TEST_SUITE_P(Cases, PlatformFileOperations,
                         testing::ValuesIn(file_cases::kOperationCases),
                         NamedBy<&file_cases::OperationCase::what>());

}  // namespace
