// The installer from its start to the first page, on the simulated machine.
#include <algorithm>

#include "tests/support/case_names.h"
#include "tests/support/installer_fixture.h"

namespace {

// 660 = (1920 - 600) / 2 and 315 = (1080 - 450) / 2.
constexpr Rect kCentred{660, 315, 600, 450};  // on a 1920 x 1080 screen

class InstallerStart : public InstallerFixture {};

TEST_F(InstallerStart, OpensCentredWithItsOpeningTransitionAndNeverShowsTheStartWindow) {
  SimRunResult result = runInstaller(2000);
  EXPECT_FALSE(result.exited);

  // The start window may exist, but no snapshot at any time may show it on screen.
  for (const ScreenShot& shot : sim.screenHistory()) {
    if (const WindowView* start = shot.window(kStartWindowId)) {
      EXPECT_FALSE(start->shown) << "start window on screen at " << shot.time;
    }
  }

  std::vector<int> alphas;
  for (const TransitionFrame& f : sim.frames()) {
    EXPECT_EQ(f.window, kInstallerWindowId);
    alphas.push_back(f.alpha);
  }
  // A 450-high window gives peak 255 and step 42, following the transition rule for show.
  EXPECT_EQ(alphas, (std::vector<int>{42, 42, 84, 126, 168, 210, 252, 255}));
  // Each frame grows out of the centre: inset by (255 - alpha) on every side.
  const TransitionFrame& first = sim.frames().front();
  // The first alpha is 42, so the inset is 255 - 42 = 213 on each side, and the size shrinks by
  // twice that.
  EXPECT_EQ(first.rect, (Rect{660 + 213, 315 + 213, 600 - 426, 450 - 426}));
  EXPECT_EQ(sim.frames().back().rect, kCentred);
  // Frames come 10 ms apart.
  EXPECT_EQ(sim.frames()[7].time - sim.frames()[0].time, 70u);

  const WindowView& window = installerView();
  EXPECT_TRUE(window.shown);
  EXPECT_EQ(window.rect, kCentred);
  // The loader left the start window disabled under the modal window.
  EXPECT_FALSE(sim.screen().window(kStartWindowId)->enabled);
}

TEST_F(InstallerStart, ShowsEveryControlInItsTemplateState) {
  runInstaller(2000);
  const WindowView& w = installerView();

  // The order of controls in the view must match exactly, as must their count.
  const std::vector<std::string> names{
      "官网", "运行", "完成安装", "立即体验", "标签EX2", "时钟4", "完成", "分组框EX5",
      "百分比", "时钟3", "进度条EX1", "正在", "分组框EX4", "时钟2", "时钟1", "分组框EX2",
      "浏览", "目录", "返回", "安装位置", "创建桌面快捷", "立即安装小", "ZIP压缩1",
      "协议标题", "协议关闭", "协议编辑框", "分组框EX3", "自定义安装", "用户使用许可协议",
      "已阅读同意", "立即安装", "分组框EX1", "关闭", "logo", "窗口ex"};
  ASSERT_EQ(w.controls.size(), names.size());
  for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(w.controls[i].name, names[i]);

  struct Expected {
    const char* name;
    bool shown;
    const char* caption;
    Rect rect;  // within the window
  };
  // Rects are relative to the window; none of these controls may start disabled.
  const Expected table[] = {
      {"官网", true, " 创建本站快捷方式", {240, 304, 128, 26}},
      {"运行", false, " 运行Zorvane软件", {248, 274, 112, 26}},
      {"完成安装", false, "完成安装", {328, 342, 188, 60}},
      {"标签EX2", true, "Zorvane - 安装程序", {8, 0, 176, 26}},
      {"完成", true, "", {99, 84, 400, 100}},
      {"分组框EX5", false, "", {0, 230, 600, 222}},
      {"百分比", false, "100%", {465, 336, 96, 24}},
      {"正在", false, "正在写出文件...", {40, 326, 408, 48}},
      {"分组框EX4", false, "", {0, 300, 600, 152}},
      {"分组框EX2", false, "", {0, 300, 600, 152}},
      {"目录", false, "D:\\", {40, 340, 424, 32}},
      {"安装位置", false, "安装位置：", {31, 310, 80, 26}},
      {"立即安装小", false, "立即安装", {384, 396, 80, 36}},
      {"协议标题", false, "Kestrune软件-用户使用协议", {131, 49, 328, 24}},
      {"协议关闭", false, "×", {498, 53, 24, 16}},
      {"分组框EX3", false, "", {75, 48, 448, 336}},
      {"自定义安装", true, "自定义安装 >", {488, 414, 96, 26}},
      {"用户使用许可协议", true, "用户使用许可协议", {120, 414, 104, 26}},
      {"已阅读同意", true, "已阅读并同意", {32, 414, 120, 26}},
      {"立即安装", true, "立即安装", {171, 332, 250, 53}},
      {"分组框EX1", true, "", {0, 300, 600, 152}},
      {"关闭", true, "×", {568, 3, 34, 26}},
      {"logo", true, "", {0, 0, 600, 300}},
  };
  for (const Expected& e : table) {
    const ControlView& c = w.control(e.name);
    EXPECT_EQ(c.shown, e.shown) << e.name;
    EXPECT_EQ(c.caption, e.caption) << e.name;
    EXPECT_EQ(c.rect, e.rect) << e.name;
    EXPECT_FALSE(c.disabled) << e.name;
  }
  // These four boxes start ticked.
  for (const char* box : {"官网", "运行", "创建桌面快捷", "已阅读同意"})
    EXPECT_TRUE(w.control(box).ticked) << box;
  // Every timer starts stopped, with period 0.
  for (const char* timer : {"时钟1", "时钟2", "时钟3", "时钟4"})
    EXPECT_EQ(w.control(timer).period, 0) << timer;
  EXPECT_EQ(w.control("完成").opacity, 0);
  EXPECT_EQ(w.control("logo").opacity, 255);
  // The pictures' byte sizes must equal those of the embedded pictures.
  EXPECT_EQ(w.control("logo").pictureBytes, HeaderPicture().size);
  EXPECT_EQ(w.control("完成").pictureBytes, FinishPicture().size);
  EXPECT_EQ(w.control("进度条EX1").position, 0);
  const ByteBlock licence = LicenceAgreementText();
  EXPECT_EQ(w.control("协议编辑框").caption,
            std::string(reinterpret_cast<const char*>(licence.data), licence.size));
}

// Frame 0 is drawn before the window is shown; every later frame finds it shown.
TEST_F(InstallerStart, TheOpeningPutsTheWindowOnScreenRightAfterItsFirstFrame) {
  runInstaller(2000);
  ASSERT_GE(sim.frames().size(), 2u);
  EXPECT_FALSE(sim.frames()[0].windowShown);
  for (size_t i = 1; i < sim.frames().size(); ++i)
    EXPECT_TRUE(sim.frames()[i].windowShown) << "frame " << i;
}

// Exactly one thread starts, later than the last opening frame, and it writes the payload byte for
// byte to kTempArchive.
TEST_F(InstallerStart, WritesTheCarriedArchiveToTheTemporaryFolderAfterTheOpening) {
  runInstaller(2000);
  // The worker starts once the last frame of the opening is over.
  ASSERT_EQ(sim.threadStarts().size(), 1u);
  ASSERT_FALSE(sim.frames().empty());
  EXPECT_GT(sim.threadStarts()[0], sim.frames().back().time);
  auto written = sim.files().readFile(kTempArchive);
  ASSERT_TRUE(written.has_value());
  EXPECT_EQ(*written, Bytes(PayloadArchive()));
  ASSERT_GE(written->size(), 4u);
  // Besides the full comparison, the first four bytes are checked against a fixed header.
  EXPECT_EQ((std::vector<uint8_t>(written->begin(), written->begin() + 4)),
            (std::vector<uint8_t>{0x50, 0x4B, 0x03, 0x04}));
}

// A longer old file must end at the payload's size, so the write truncates. A second, separate
// platform shows that a read-only file keeps its longer contents.
TEST_F(InstallerStart, ReplacesALongerArchiveButLeavesAReadOnlyOneAlone) {
  std::vector<uint8_t> longer(PayloadArchive().size + 4096, 0xEE);
  sim.files().putFile(kTempArchive, longer);
  runInstaller(2000);
  EXPECT_EQ(*sim.files().readFile(kTempArchive), Bytes(PayloadArchive()));

  SimPlatform again;
  again.files().putFile(kTempArchive, longer);
  again.files().setReadOnly(kTempArchive, true);
  again.setTimeLimit(2000);
  again.run(InstallerMain, InstallerTemplates);
  EXPECT_EQ(*again.files().readFile(kTempArchive), longer);
}

TEST_F(InstallerStart, AWriteThatRunsOutOfRoomLeavesTheEarlierArchiveWhole) {
  const std::vector<uint8_t> earlier(500, 0x42);
  sim.files().putFile(kTempArchive, earlier);
  // Only 1000 bytes of room are left, not enough for the new archive.
  sim.files().setCapacity(sim.files().usedBytes() + 1000);
  runInstaller(2000);
  EXPECT_EQ(*sim.files().readFile(kTempArchive), earlier);
  // Nothing of the broken write is left beside it.
  EXPECT_EQ(sim.files().list("C:\\Users\\Tester\\AppData\\Local\\Temp").size(), 1u);
}

// The default disk has C:\Windows, so no product folder is made early. Once it is removed,
// D:\Zorvane appears during the first 2000 ms.
TEST_F(InstallerStart, MakesTheProductFolderEarlyOnlyWithoutAWindowsFolder) {
  runInstaller(2000);
  EXPECT_FALSE(sim.files().isFolder("D:\\Zorvane"));

  SimPlatform noWindows;
  ASSERT_TRUE(noWindows.files().remove("C:\\Windows"));
  noWindows.setTimeLimit(2000);
  noWindows.run(InstallerMain, InstallerTemplates);
  EXPECT_TRUE(noWindows.files().isFolder("D:\\Zorvane"));
}

// --- Dragging --------------------------------------------------------------

struct DragCase {
  const char* where;
  int x, y;
  bool moves;
};

class InstallerDrag : public InstallerFixture, public testing::WithParamInterface<DragCase> {};

// Press, then two moves totalling 50 x 30, then release. A drag that starts on a picture or an
// empty spot moves the window by that much; one on a control leaves it at kCentred.
TEST_P(InstallerDrag, MovesTheWindowOnlyFromPicturesAndEmptySpots) {
  const DragCase& c = GetParam();
  sim.press(1000, kInstallerWindowId, c.x, c.y);
  sim.moveBy(1100, 40, 25);
  sim.moveBy(1200, 10, 5);
  sim.release(1300);
  runInstaller(2000);
  const Rect expected = c.moves ? Rect{kCentred.left + 50, kCentred.top + 30, 600, 450} : kCentred;
  EXPECT_EQ(installerView().rect, expected) << c.where;
}

INSTANTIATE_TEST_SUITE_P(
    Places, InstallerDrag,
    testing::Values(DragCase{"header picture", 30, 250, true},
                    DragCase{"transparent finish picture over the header", 150, 120, true},
                    DragCase{"empty spot of the first page", 60, 360, true},
                    DragCase{"caption label", 20, 10, false},
                    DragCase{"install button", 200, 350, false},
                    DragCase{"website check box", 250, 310, false}),
    NamedBy<&DragCase::where>());

// At 900 the custom page replaces the first one. A press on its edit box must not drag the window,
// even though that control is listed after the page. A press on an empty spot of the page drags it
// 40 to the right.
TEST_F(InstallerStart, ControlsOfTheCustomPageLieAboveItThoughListedAfterIt) {
  sim.at(900, [] {
    WriteProperty(分组框EX1, prop::GroupVisible, 0);
    WriteProperty(分组框EX2, prop::GroupVisible, 1);
  });
  // On the install folder's edit box: the box takes it and nothing moves.
  sim.press(1000, kInstallerWindowId, 200, 356);
  sim.moveBy(1100, 40, 0);
  sim.release(1200);
  Rect afterButton;
  sim.at(1300, [&] { afterButton = sim.screen().window(kInstallerWindowId)->rect; });
  // On an empty spot of the page: the window follows.
  sim.press(1400, kInstallerWindowId, 300, 440);
  sim.moveBy(1500, 40, 0);
  sim.release(1600);
  runInstaller(2000);
  EXPECT_EQ(afterButton, kCentred);
  EXPECT_EQ(installerView().rect.left, kCentred.left + 40);
}

TEST_F(InstallerStart, TheWindowFollowsThePointerDuringTheDragAndTimersGoOn) {
  sim.press(1000, kInstallerWindowId, 30, 250);
  sim.moveBy(1100, 100, 0);
  bool draggingMidway = false;
  Rect midway;
  // At 1150 the drag is still held, and the window has already followed the 100-pixel move made at
  // 1100.
  sim.at(1150, [&] {
    draggingMidway = sim.dragging();
    midway = sim.screen().window(kInstallerWindowId)->rect;
  });
  sim.release(1300);
  runInstaller(2000);
  EXPECT_TRUE(draggingMidway);
  EXPECT_EQ(midway.left, kCentred.left + 100);
  EXPECT_EQ(midway.height, 450);
}

TEST_F(InstallerStart, ThePressOnTheWebsiteBoxTogglesItAndMovesNothing) {
  sim.click(1000, kInstallerWindowId, 250, 310);
  runInstaller(2000);
  // The box started ticked, so one click leaves it unticked.
  EXPECT_FALSE(installerView().control("官网").ticked);
  EXPECT_EQ(installerView().rect, kCentred);
}

// --- Ways the installer window goes -----------------------------------------

TEST_F(InstallerStart, TheSystemCloseCommandShowsTheStartWindowWhoseCloseEndsWithZero) {
  // Closing the installer window brings back the start window, full screen and enabled. Closing
  // that window at 2000 ends the run with code 0, and the archive written earlier stays.
  sim.systemClose(1000, kInstallerWindowId);
  bool startShown = false;
  Rect startRect;
  sim.at(1500, [&] {
    const WindowView* start = sim.screen().window(kStartWindowId);
    startShown = start->shown && start->enabled;
    startRect = start->rect;
  });
  sim.systemClose(2000, kStartWindowId);
  SimRunResult result = runInstaller(5000);
  EXPECT_TRUE(startShown);
  EXPECT_EQ(startRect, (Rect{0, 0, 1920, 1080}));
  EXPECT_FALSE(sim.screen().window(kInstallerWindowId)->exists);
  EXPECT_TRUE(result.exited);
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.endTime, 2000u);
  // Files written so far stay.
  EXPECT_TRUE(sim.files().isFile(kTempArchive));
}

// Without an installer window no opening runs, so no worker starts and no archive is written.
// Closing the start window still exits with 0.
TEST_F(InstallerStart, AnInstallerWindowThatCannotBeCreatedLeavesTheStartWindow) {
  sim.failWindowCreation(kInstallerWindowId);
  sim.systemClose(1000, kStartWindowId);
  SimRunResult result = runInstaller(5000);
  EXPECT_TRUE(result.exited);
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_FALSE(sim.files().isFile(kTempArchive));
}

// The window still opens, but with no worker no archive is written.
TEST_F(InstallerStart, AWorkerThatCannotStartWritesNothing) {
  sim.failThreadCreation();
  runInstaller(2000);
  EXPECT_TRUE(installerView().shown);
  EXPECT_FALSE(sim.files().isFile(kTempArchive));
}

// --- Fatal errors -------------------------------------------------------------

const std::vector<WindowTemplate>* NoTemplates() { return nullptr; }

// A fatal end means exit code -1 and exactly one error box, whose text is the message wrapped in a
// fixed prefix and a trailing CRLF.
void ExpectFatal(SimPlatform& sim, const SimRunResult& result, const std::string& message) {
  EXPECT_TRUE(result.exited);
  EXPECT_EQ(result.exitCode, -1);
  ASSERT_EQ(sim.fatalErrors().size(), 1u);
  EXPECT_EQ(sim.fatalErrors()[0], "运行时出错!\r\n\r\n错误信息：" + message + "\r\n");
}

TEST_F(InstallerStart, TemplateDataThatCannotBeReadIsFatal) {
  // NoTemplates returns nullptr, so the window templates cannot be read.
  SimRunResult result = sim.run(InstallerMain, NoTemplates);
  ExpectFatal(sim, result, "载入窗口模板数据段出错!");
}

TEST_F(InstallerStart, AStartWindowThatCannotBeCreatedIsFatal) {
  sim.failWindowCreation(kStartWindowId);
  SimRunResult result = runInstaller();
  ExpectFatal(sim, result, "载入启动窗口失败");
}

// Without shlwapi.dll the lookup of PathIsDirectoryA fails, and the message names both the library
// and the routine.
TEST_F(InstallerStart, AMissingSystemRoutineIsFatalWithItsNames) {
  sim.removeSystemLibrary("shlwapi.dll");
  SimRunResult result = runInstaller();
  ExpectFatal(sim, result, "无法找到指定DLL库文件“shlwapi.dll”中的输出命令“PathIsDirectoryA”");
  // The archive went out before the routine was looked for.
  EXPECT_TRUE(sim.files().isFile(kTempArchive));
}

// No usable temporary path, long or short, is fatal. Listed names on the C: and D: roots are then
// searched for the upper-case "TMP.ZIP" to show that no fallback location received the archive.
TEST_F(InstallerStart, ATemporaryFolderThatCodePage936CannotNameGetsNoArchiveAnywhere) {
  sim.setSpecialFolderNotRepresentable(kTempFolder);
  SimRunResult result = runInstaller();
  ExpectFatal(sim, result,
              "无法使用临时文件夹：它的路径含有代码页936无法表示的字符，且没有可用的短路径");
  // Not in another folder, nor as "\tmp.zip" at the root of a drive.
  for (const char* drive : {"C:\\", "D:\\"})
    for (const Text& path : sim.files().list(drive))
      EXPECT_EQ(path.find("TMP.ZIP"), std::string::npos) << path;
}

}  // namespace
