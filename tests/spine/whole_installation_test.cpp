// Whole installations on the virtual clock, from the first page to the exit:
// the user's clicks, the folds, the unpacking (the ZIP control scripted to
// unpack the one program), the finish page and the ways out.
#include <algorithm>

#include "tests/support/case_names.h"
#include "tests/support/deploy_fixture.h"
#include "tests/support/zip_control_stub.h"
#include "ui/website.h"

namespace {

constexpr uint64_t kInstall = 1000;            // 立即安装 pressed, released 50 ms later
constexpr uint64_t kNarrow = kInstall + 200;   // 15 ticks down: the progress page
constexpr uint64_t kUnpack = kNarrow + 150;    // 15 ticks up: the unpacking
constexpr uint64_t kFinished = 4000;           // finish page up, its picture faded in
constexpr uint64_t kFinishClick = 4500;        // a finish button pressed, released 50 ms later

constexpr const char* kWebsiteLink = "C:\\Users\\Tester\\Desktop\\\\Zorvane官网.lnk";
constexpr const char* kTempArchiveAsJoined = "C:\\Users\\Tester\\AppData\\Local\\Temp\\\\tmp.zip";

// Each closing transition takes seven frames of 10 ms; a pause ends once more
// than its time has passed, 1 ms over on this clock.
constexpr uint64_t kClosingFrames = 70;
constexpr uint64_t kFinishPath = kClosingFrames + 501 + kClosingFrames + 501 + 501;
constexpr uint64_t kClosePath = kClosingFrames + 301 + kClosingFrames + 101;

class WholeInstallation : public DeployFixture {
 protected:
  void SetUp() override {
    DeployFixture::SetUp();
    ResetZipControlStub();
    unpacksInto(kProgram);
  }

  // The ZIP control writes the one program at `program` and reports 0, then 100.
  void unpacksInto(const Text& program) {
    ScriptUnpack({{{0, program}, {100, program}}, 1, UnpackFailure::None});
  }

  const WindowView& at(uint64_t time) const {
    return *sim.screenAt(time)->window(kInstallerWindowId);
  }
  bool showsPage(uint64_t time, const char* page) const { return at(time).control(page).shown; }
};

TEST_F(WholeInstallation, TheDefaultPathFromInstallNowToTheStartedProgram) {
  clickOn(kInstall, "立即安装");
  // The licence panel, opened before the fold has cut its link off, goes
  // with the fold.
  pressOn(kInstall + 52, "用户使用许可协议");
  sim.release(kInstall + 54);
  sim.setProgramRunTime(300);
  clickOn(kFinishClick, "立即体验");
  SimRunResult result = runInstaller(10000);

  // Folded onto the progress page out of sight, then unfolded.
  EXPECT_TRUE(showsPage(kNarrow - 1, "分组框EX1"));
  EXPECT_TRUE(showsPage(kNarrow - 1, "分组框EX3"));
  EXPECT_EQ(at(kNarrow).rect.height, 300);
  EXPECT_TRUE(showsPage(kNarrow, "分组框EX4"));
  for (const char* gone : {"分组框EX1", "分组框EX2", "分组框EX3"})
    EXPECT_FALSE(showsPage(kNarrow, gone)) << gone;
  EXPECT_EQ(at(kUnpack).rect.height, 450);

  // One unpacking, of tmp.zip into the product folder.
  ASSERT_EQ(UnpackCalls().size(), 1u);
  EXPECT_EQ(UnpackCalls()[0].archive, kTempArchiveAsJoined);
  EXPECT_EQ(UnpackCalls()[0].destination, kProductFolder);
  EXPECT_EQ(UnpackCalls()[0].raised, (std::vector<int32_t>{0, 100}));
  EXPECT_TRUE(sim.messageBoxes().empty());

  // The finish page, its header cut to 230 and its picture faded in.
  const WindowView& finished = at(kFinished);
  EXPECT_EQ(finished.rect, (Rect{660, 315, 600, 450}));
  EXPECT_TRUE(finished.control("分组框EX5").shown);
  EXPECT_FALSE(finished.control("分组框EX4").shown);
  EXPECT_EQ(finished.control("logo").rect.height, 230);
  EXPECT_EQ(finished.control("logo").pictureBytes, FinishHeaderPicture().size);
  EXPECT_EQ(finished.control("完成").opacity, 255);
  EXPECT_EQ(finished.control("百分比").caption, "100%");
  for (const char* timer : {"时钟1", "时钟2", "时钟3", "时钟4"})
    EXPECT_EQ(finished.control(timer).period, 0) << timer;
  EXPECT_TRUE(sim.files().readFile(kUninstaller) == Bytes(UninstallerImage()));
  ASSERT_TRUE(sim.readShellLink(kDesktopLink));
  EXPECT_EQ(sim.readShellLink(kDesktopLink)->target, kProgram);

  // 立即体验: the program with its doubled separator, quoted, not waited for
  // beyond its second of getting ready; then the website link.
  ASSERT_EQ(sim.programStarts().size(), 1u);
  const ProgramStartRecord& start = sim.programStarts()[0];
  EXPECT_EQ(start.time, kFinishClick + 50);
  EXPECT_EQ(start.commandLine, "\"D:\\\\Zorvane\\Zorvane.exe\"");
  EXPECT_EQ(start.currentFolder, "D:\\\\Zorvane");  // its own, not the installer's
  EXPECT_EQ(start.show, ShowMode::Normal);
  EXPECT_FALSE(start.wait);
  EXPECT_EQ(start.readyTimeoutMs, 1000u);
  EXPECT_TRUE(start.started);
  // The link only once the program's wait is over.
  EXPECT_EQ(sim.linkSaved(kWebsiteLink), start.time + 300);
  std::optional<SimShellLink> website = sim.readShellLink(kWebsiteLink);
  ASSERT_TRUE(website);
  EXPECT_EQ(website->target, WebsiteAddress);
  EXPECT_EQ(website->description, "Zorvane官网 " + Text(WebsiteHost));
  EXPECT_EQ(website->arguments, "");
  EXPECT_EQ(website->workingFolder, "");

  // The closing transitions with their pauses, after the program's wait.
  const uint64_t closing = kFinishClick + 50 + 300;
  EXPECT_EQ(sim.frames().back().window, kInstallerWindowId);
  EXPECT_EQ(sim.frames().end()[-7].time, closing);
  EXPECT_TRUE(result.exited);
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.endTime, closing + kFinishPath);
}

TEST_F(WholeInstallation, TheCustomPageWithABrowsedFolderWithBlanksAndNoShortcuts) {
  const Text chosen = "D:\\Program Files\\Zorvane Apps";
  const Text product = chosen + "\\\\Zorvane\\";
  unpacksInto(product + "Zorvane.exe");
  sim.files().makeFolders(chosen);
  pressOn(1000, "自定义安装");
  sim.answerNextFolderDialog({FolderChoice::Outcome::Chosen, chosen}, 200);
  clickOn(1500, "浏览");
  clickOn(1900, "创建桌面快捷");
  clickOn(2000, "立即安装小");
  clickOn(5500, "完成安装");
  SimRunResult result = runInstaller(10000);

  ASSERT_EQ(sim.folderDialogs().size(), 1u);
  EXPECT_EQ(sim.folderDialogs()[0].prompt, "选择安装目录：");
  EXPECT_FALSE(sim.folderDialogs()[0].includeFiles);
  EXPECT_EQ(sim.folderDialogs()[0].owner, kInstallerWindowId);
  EXPECT_EQ(at(1800).control("目录").caption, chosen + "\\");

  ASSERT_EQ(UnpackCalls().size(), 1u);
  EXPECT_EQ(UnpackCalls()[0].destination, product);
  EXPECT_TRUE(sim.files().readFile(product + "Update.dll") == Bytes(UpdateLibraryImage()));
  EXPECT_FALSE(sim.files().isFile(kDesktopLink));
  EXPECT_FALSE(sim.files().isFolder(kProductStartMenu));

  ASSERT_EQ(sim.programStarts().size(), 1u);
  EXPECT_EQ(sim.programStarts()[0].commandLine, "\"" + product + "Zorvane.exe\"");
  EXPECT_TRUE(sim.programStarts()[0].started) << "the program in the folder with blanks";
  EXPECT_TRUE(sim.readShellLink(kWebsiteLink));
  EXPECT_TRUE(result.exited);
  EXPECT_EQ(result.exitCode, 0);
}

TEST_F(WholeInstallation, WithRunAndWebsiteUntickedOnlyTheClosingFollows) {
  clickOn(900, "官网");  // unticked on the first page and left so
  clickOn(kInstall, "立即安装");
  clickOn(kFinishClick - 200, "运行");
  clickOn(kFinishClick, "完成安装");
  SimRunResult result = runInstaller(10000);
  EXPECT_FALSE(at(kFinished).control("官网").ticked);
  EXPECT_TRUE(sim.programStarts().empty());
  EXPECT_FALSE(sim.files().isFile(kWebsiteLink));
  EXPECT_TRUE(result.exited);
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.endTime, kFinishClick + 50 + kFinishPath);
}

TEST_F(WholeInstallation, AMissingProgramIsNotWaitedForAndTheClosingFollows) {
  clickOn(kInstall, "立即安装");
  sim.at(kFinishClick - 10, [] { SimPlatform::Current()->files().remove(kProgram); });
  sim.setProgramRunTime(800);
  clickOn(kFinishClick, "立即体验");
  SimRunResult result = runInstaller(10000);
  ASSERT_EQ(sim.programStarts().size(), 1u);
  EXPECT_FALSE(sim.programStarts()[0].started);
  EXPECT_TRUE(sim.readShellLink(kWebsiteLink));
  EXPECT_EQ(result.endTime, kFinishClick + 50 + kFinishPath);
}

// The website link is optional like the others: a desktop that code page 936
// cannot name by the finish gets none, and the finish goes on after the
// program's start to the closing and exit code 0, with no fatal error.
TEST_F(WholeInstallation, ADesktopThatCannotBeNamedAtTheFinishOnlyLosesTheWebsiteLink) {
  clickOn(kInstall, "立即安装");
  sim.at(kFinishClick - 10,
         [] { SimPlatform::Current()->setSpecialFolderNotRepresentable(kDesktopFolder); });
  clickOn(kFinishClick, "立即体验");
  SimRunResult result = runInstaller(10000);
  EXPECT_TRUE(sim.fatalErrors().empty());
  ASSERT_EQ(sim.programStarts().size(), 1u);
  EXPECT_TRUE(sim.programStarts()[0].started);
  EXPECT_FALSE(sim.files().isFile(kWebsiteLink));
  EXPECT_FALSE(sim.files().isFile("C:\\Zorvane官网.lnk"));  // the current drive's root
  EXPECT_TRUE(result.exited);
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.endTime, kFinishClick + 50 + kFinishPath);
}

// Input queued while the installed program was getting ready reaches the
// window during the closing: it starts nothing twice, asks nothing, and the
// one closing keeps its pace.
struct QueuedInput {
  const char* what;
  const char* control;
  bool click;  // else a press
};

class QueuedBehindTheProgramStart : public WholeInstallation,
                                    public testing::WithParamInterface<QueuedInput> {};

TEST_P(QueuedBehindTheProgramStart, IsIgnored) {
  const QueuedInput& input = GetParam();
  clickOn(kInstall, "立即安装");
  sim.setProgramRunTime(300);
  clickOn(kFinishClick, "立即体验");
  const uint64_t queued = kFinishClick + 100;
  input.click ? clickOn(queued, input.control) : pressOn(queued, input.control);
  sim.answerNextMessageBox(1, 100);  // " 是 ", should a question open
  SimRunResult result = runInstaller(10000);

  EXPECT_EQ(sim.programStarts().size(), 1u);
  EXPECT_TRUE(sim.messageBoxes().empty());
  const auto closingFrames = std::count_if(sim.frames().begin(), sim.frames().end(),
                                           [](const TransitionFrame& f) { return f.time > kFinishClick; });
  EXPECT_EQ(closingFrames, 7) << "one closing of the installer window";
  EXPECT_TRUE(result.exited);
  EXPECT_EQ(result.endTime, kFinishClick + 50 + 300 + kFinishPath);
}

INSTANTIATE_TEST_SUITE_P(Inputs, QueuedBehindTheProgramStart,
                         testing::Values(QueuedInput{"the same button again", "立即体验", true},
                                         QueuedInput{"the other finish button", "完成安装", true},
                                         QueuedInput{"the close mark", "关闭", false}),
                         NamedBy<&QueuedInput::what>());

TEST_F(WholeInstallation, AFailedUnpackingStaysOnTheProgressPageWithTheCloseMarkAsWayOut) {
  ScriptUnpack({{}, -1, UnpackFailure::ArchiveMissing});
  clickOn(kInstall, "立即安装");
  sim.answerNextMessageBox(1, 300);  // the failure's "确定"
  sim.answerNextMessageBox(1, 100);  // " 是 "
  pressOn(3500, "关闭");
  SimRunResult result = runInstaller(10000);

  ASSERT_EQ(sim.messageBoxes().size(), 2u);
  EXPECT_EQ(sim.messageBoxes()[0].opened, kUnpack);
  EXPECT_EQ(sim.messageBoxes()[0].model.captions, std::vector<Text>{"确定"});
  EXPECT_EQ(sim.messageBoxes()[1].model.message, "是否要退出安装程序？");
  const WindowView& stays = at(3499);
  EXPECT_EQ(stays.rect.height, 450);
  EXPECT_TRUE(stays.control("分组框EX4").shown);
  EXPECT_FALSE(stays.control("分组框EX5").shown);
  EXPECT_EQ(stays.control("完成").opacity, 0);
  for (const char* timer : {"时钟1", "时钟2", "时钟3", "时钟4"})
    EXPECT_EQ(stays.control(timer).period, 0) << timer;
  EXPECT_EQ(UnpackCalls().size(), 1u);
  EXPECT_TRUE(result.exited);
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.endTime, 3600 + kClosePath);
}

// --- The overlaps: an installation started while the window still unfolds --

// The fold that the install button asks for takes over the unfolding of the
// custom page from the height reached; the installation goes on to exactly
// one unpacking and the finish page.
TEST_F(WholeInstallation, AnInstallStartedDuringTheGrowFoldsOnceAndUnpacksOnce) {
  pressOn(1000, "自定义安装");
  sim.release(1002);
  // The grow began at 1160; 立即安装小 shows whole again at 440 (1290).
  pressOn(1290, "立即安装小");
  sim.release(1295);
  runInstaller(6000);

  std::vector<int> heights = sim.heightsFrom(1295);
  auto narrow = std::find(heights.begin(), heights.end(), 300);
  ASSERT_NE(narrow, heights.end());
  EXPECT_EQ(heights.front(), 430);
  for (auto it = heights.begin(); it + 1 != narrow; ++it) EXPECT_EQ(it[1], it[0] - 10);
  EXPECT_EQ(narrow[2], 310) << "then straight up";
  const uint64_t atNarrow = 1295 + 10 * static_cast<uint64_t>(narrow - heights.begin() + 1);
  EXPECT_TRUE(showsPage(atNarrow, "分组框EX4"));
  EXPECT_FALSE(showsPage(atNarrow, "分组框EX2"));

  EXPECT_EQ(UnpackCalls().size(), 1u);
  EXPECT_TRUE(showsPage(5500, "分组框EX5"));
  EXPECT_EQ(at(5500).rect.height, 450);
  EXPECT_EQ(at(5500).control("完成").opacity, 255);
}

// The counter stands in for the unpacking's progress; should it reach 100
// while the window still folds (here with a head start), the fold goes on
// onto the progress page and into the unpacking.
TEST_F(WholeInstallation, TheCounterAtOneHundredDuringTheFoldStopsNeitherItNorTheUnpacking) {
  clickOn(kInstall, "立即安装");
  sim.at(kInstall + 51, [] { WriteProperty(进度条EX1, prop::ProgressPosition, 95); });
  runInstaller(6000);

  EXPECT_EQ(at(kInstall + 120).control("时钟3").period, 0) << "the counter reached 100";
  EXPECT_EQ(at(kNarrow).rect.height, 300);
  EXPECT_TRUE(showsPage(kNarrow, "分组框EX4"));
  EXPECT_EQ(at(kUnpack).rect.height, 450);
  EXPECT_EQ(UnpackCalls().size(), 1u);
  EXPECT_TRUE(showsPage(5500, "分组框EX5"));
  EXPECT_EQ(at(5500).control("完成").opacity, 255);
}

// --- The close mark during the installation --------------------------------

struct CloseCase {
  const char* what;
  uint64_t press;   // of the close mark
  uint32_t answer;  // " 是 " or " 否 " this long after it
  bool unpacked;    // the unpacking had begun by the answer
};

class CloseDuringInstall : public WholeInstallation,
                           public testing::WithParamInterface<CloseCase> {};

TEST_P(CloseDuringInstall, YesLeavesAtOnceAndInstallsNothingMore) {
  clickOn(kInstall, "立即安装");
  sim.answerNextMessageBox(1, GetParam().answer);
  pressOn(GetParam().press, "关闭");
  SimRunResult result = runInstaller(10000);
  ASSERT_EQ(sim.messageBoxes().size(), 1u);
  const uint64_t yes = GetParam().press + GetParam().answer;
  EXPECT_EQ(sim.messageBoxes()[0].closed, yes);
  EXPECT_TRUE(result.exited);
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.endTime, yes + kClosePath);
  EXPECT_TRUE(sim.programStarts().empty());
  EXPECT_FALSE(sim.files().isFile(kWebsiteLink));
  // The fold goes on behind the closing window, but begins no unpacking.
  EXPECT_EQ(UnpackCalls().size(), GetParam().unpacked ? 1u : 0u);
  if (!GetParam().unpacked) {
    EXPECT_FALSE(sim.files().isFile(kUninstaller));
    EXPECT_FALSE(sim.files().isFile(kDesktopLink));
  }
}

TEST_P(CloseDuringInstall, NoLetsTheInstallationGoOnToTheFinishPage) {
  clickOn(kInstall, "立即安装");
  sim.answerNextMessageBox(2, GetParam().answer);
  pressOn(GetParam().press, "关闭");
  runInstaller(6000);
  ASSERT_EQ(sim.messageBoxes().size(), 1u);
  EXPECT_EQ(UnpackCalls().size(), 1u);
  EXPECT_TRUE(showsPage(5500, "分组框EX5"));
  EXPECT_EQ(at(5500).rect.height, 450);
  EXPECT_EQ(at(5500).control("完成").opacity, 255);
  EXPECT_TRUE(sim.files().readFile(kUpdateLibrary) == Bytes(UpdateLibraryImage()));
  EXPECT_TRUE(sim.readShellLink(kUninstallLink));
}

// The unfolding that ends while the close question is open begins no
// unpacking behind it: the window waits at full height, still ticking, and
// the tick after " 否 " begins it.
TEST_F(WholeInstallation, TheUnpackingWaitsForTheCloseQuestion) {
  clickOn(kInstall, "立即安装");
  sim.answerNextMessageBox(2, 300);
  pressOn(kUnpack - 50, "关闭");
  const uint64_t no = kUnpack + 250;
  size_t callsBeforeNo = 0;
  sim.at(no - 1, [&] { callsBeforeNo = UnpackCalls().size(); });
  runInstaller(6000);

  EXPECT_EQ(callsBeforeNo, 0u);
  EXPECT_EQ(at(no - 1).rect.height, 450);
  EXPECT_EQ(at(no - 1).control("时钟2").period, 10);
  for (const InstallerSim::HeightWrite& w : sim.heightWrites())
    if (w.time > kUnpack && w.time < no) ADD_FAILURE() << "the window moved at " << w.time;
  EXPECT_EQ(UnpackCalls().size(), 1u);
  EXPECT_EQ(at(no + 20).control("时钟2").period, 0);
  EXPECT_TRUE(showsPage(5500, "分组框EX5"));
}

INSTANTIATE_TEST_SUITE_P(
    Moments, CloseDuringInstall,
    testing::Values(CloseCase{"first page folding away", kInstall + 100, 100, false},
                    CloseCase{"progress page unfolding", kNarrow + 20, 100, false},
                    // The window reaches full height while the question is open.
                    CloseCase{"question open as the unfolding ends", kUnpack - 50, 300, false},
                    CloseCase{"in the unpacking's first pause", kUnpack + 50, 100, true},
                    CloseCase{"in the pause of one second", kUnpack + 1000, 100, true},
                    CloseCase{"during the finish fold", 3100, 100, true},
                    CloseCase{"on the finish page", kFinished, 100, true}),
    NamedBy<&CloseCase::what>());

}  // namespace
