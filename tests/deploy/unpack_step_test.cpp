// The unpacking as the grow tick starts it, with the ZIP control scripted:
// success moves on, every failure is told to the user and stops there.

#include "tests/support/deploy_fixture.h"
#include "tests/support/zip_control_stub.h"
#include "tests/support/case_names.h"

namespace {

// kUnpack derives from this: 500 + 50 + 300 = 850, the moment the grow tick starts the unpacking.
constexpr uint64_t kInstall = 500;  // 立即安装 pressed
// The window has unfolded onto the progress page: the click's release, then
// 15 ticks down and 15 up.
constexpr uint64_t kUnpack = kInstall + 50 + 300;

class UnpackStep : public DeployFixture {
 protected:
  void SetUp() override {
    DeployFixture::SetUp();
    // Reset after the fixture's set-up, so each test's ScriptUnpack and UnpackCalls concern only
    // that test.
    ResetZipControlStub();
  }

  // The installation as the user starts it; the grow tick unpacks.
  void installAndUnpack() { clickInstall(kInstall); }
};

TEST_F(UnpackStep, TheCarriedArchiveUnpacksIntoTheProductFolderAndMovesOn) {
  // The script raises 0 and then 100, both naming kProgram, and returns 1 with no failure: a
  // complete unpacking.
  ScriptUnpack({{{0, kProgram}, {100, kProgram}}, 1, UnpackFailure::None});
  installAndUnpack();
  runInstaller(kUnpack + 3000);

  ASSERT_EQ(UnpackCalls().size(), 1u);
  const UnpackCall& call = UnpackCalls()[0];
  // The temp folder and tmp.zip are joined with a doubled separator, and the recorded call must
  // show the name exactly as passed.
  EXPECT_EQ(call.archive, "C:\\Users\\Tester\\AppData\\Local\\Temp\\\\tmp.zip");
  EXPECT_EQ(call.destination, kProductFolder);
  // The handler answered both events; because 100 is among them, the finish steps follow.
  EXPECT_EQ(call.raised, (std::vector<int32_t>{0, 100}));
  EXPECT_TRUE(sim.messageBoxes().empty());
  EXPECT_EQ(shown("进度条EX1").position, 100);
  EXPECT_EQ(shown("正在").caption, "正在创建快捷方式...");
  // 时钟3 is stopped once the unpacking is over.
  EXPECT_EQ(shown("时钟3").period, 0);
  EXPECT_TRUE(shown("分组框EX5").shown) << "moved on to the finish page";
  EXPECT_EQ(InstallPhase, 2);
  EXPECT_TRUE(sim.files().isFile(kUninstaller));
  EXPECT_TRUE(sim.files().isFile(kDesktopLink));
}

// A worker still writing when the window has unfolded is waited for, at full
// height: its archive is complete before it is opened.
TEST_F(UnpackStep, ALateWorkerIsWaitedFor) {
  ScriptUnpack({{{0, kProgram}, {100, kProgram}}, 1, UnpackFailure::None});
  // Started with the window, the worker writes 2000 ms later: long after
  // the unfolding at kUnpack.
  sim.setThreadDelay(2000);
  installAndUnpack();
  size_t callsBeforeTheWorker = 0;
  // Checked at 1999 ms, one millisecond before the worker writes: by then there must be no unpack
  // call, and the window already stands at its full height of 450.
  sim.at(1999, [&] { callsBeforeTheWorker = UnpackCalls().size(); });
  // 6000 ms leaves time for the late worker, the unpacking and the finish pauses.
  runInstaller(6000);

  EXPECT_EQ(callsBeforeTheWorker, 0u);
  EXPECT_EQ(sim.screenAt(1999)->window(kInstallerWindowId)->rect.height, 450);
  EXPECT_TRUE(sim.messageBoxes().empty());
  EXPECT_EQ(UnpackCalls().size(), 1u);
  EXPECT_TRUE(sim.files().isFile(kUninstaller));
  EXPECT_TRUE(shown("分组框EX5").shown) << "moved on to the finish page";
}

// --- Failures and what the user sees ------------------------------------------------

struct FailureCase {
  const char* what;
  ScriptedUnpack script;
  // The file-system or thread setup each case makes before the click; None leaves everything as
  // the fixture made it.
  enum { None, ArchiveHeld, NoWorker, UpdateLibraryHeld, ZorvaneRuns, UninstallerALink } fault;
  // The status caption expected both when the box opens and at the end of the run.
  const char* status;
  const char* message;
  std::vector<int32_t> raised;  // the events the handler answered
};

const char* const kUnpackFailed = "无法将 Zorvane 的程序文件释放到安装目录。\r\n";

class UnpackFailed : public UnpackStep, public testing::WithParamInterface<FailureCase> {};

TEST_P(UnpackFailed, StopsOnTheProgressPageAndTellsWhatAndWhy) {
  const FailureCase& c = GetParam();
  ScriptUnpack(c.script);
  switch (c.fault) {
    case FailureCase::None: break;
    case FailureCase::ArchiveHeld:
      // A held tmp.zip keeps the worker from writing this run's archive, so the failure comes
      // before any unpack call and no events are raised.
      sim.files().putFile(kTempArchive, {1, 2, 3});
      sim.files().holdOpen(kTempArchive, true);
      break;
    case FailureCase::NoWorker:
      // An archive of an earlier run lies there; it is not this run's.
      sim.files().putFile(kTempArchive, Bytes(PayloadArchive()));
      // The earlier run's archive is in place, yet without a worker it must not be unpacked: the
      // expected raised list is empty.
      sim.failThreadCreation();
      break;
    case FailureCase::UpdateLibraryHeld:
      sim.files().putFile(kUpdateLibrary, {1});
      sim.files().holdOpen(kUpdateLibrary, true);
      break;
    case FailureCase::ZorvaneRuns:
      sim.files().putFile(kProgram, {1});
      // The same scripted FileInUse as in "program in use", but a running Zorvane turns the advice
      // into closing Zorvane.
      sim.setProgramRunning(kProgram, true);
      break;
    case FailureCase::UninstallerALink:
      sim.files().putFile("C:\\Outside\\keep.exe", {1});
      sim.files().makeFolders(kProductFolder);
      // The uninstaller's path is a link to a file outside the product folder; writing the
      // uninstaller must fail instead of going through it.
      sim.files().makeLink(kUninstaller, "C:\\Outside\\keep.exe");
      break;
  }
  sim.answerNextMessageBox(1, 300);
  installAndUnpack();
  // 4000 ms past kUnpack leaves time for the message box and its answer.
  runInstaller(kUnpack + 4000);

  ASSERT_EQ(sim.messageBoxes().size(), 1u) << c.what;
  const MessageBoxRecord& box = sim.messageBoxes()[0];
  EXPECT_EQ(box.model.title, "提示:");
  EXPECT_EQ(box.model.message, c.message);
  EXPECT_EQ(box.model.captions, std::vector<Text>{"确定"});
  EXPECT_EQ(box.model.owner, kInstallerWindowId);

  // The counter stopped before the box, the bar stayed where it stood.
  const WindowView& atBox = *sim.screenAt(box.opened)->window(kInstallerWindowId);
  EXPECT_EQ(atBox.control("时钟3").period, 0);
  EXPECT_EQ(atBox.control("正在").caption, c.status);
  // The final bar and percentage equal those at the box: nothing advances after the failure.
  EXPECT_EQ(shown("进度条EX1").position, atBox.control("进度条EX1").position);
  EXPECT_EQ(shown("百分比").caption, atBox.control("百分比").caption);
  EXPECT_EQ(shown("正在").caption, c.status);
  EXPECT_EQ(shown("时钟3").period, 0);

  // No shortcut, and the finish page is never started.
  EXPECT_FALSE(sim.files().isFile(kDesktopLink));
  EXPECT_FALSE(sim.files().isFolder(kProductStartMenu));
  EXPECT_EQ(shown("时钟1").period, 0);
  // Every screenshot after kUnpack is checked, so even a 时钟1 started only briefly would fail the
  // test.
  for (const ScreenShot& shot : sim.screenHistory()) {
    if (shot.time > kUnpack && shot.window(kInstallerWindowId)) {
      EXPECT_EQ(shot.window(kInstallerWindowId)->control("时钟1").period, 0) << shot.time;
    }
  }

  // A failure before the unpacking makes no call, which counts as no events raised.
  const std::vector<int32_t> raised = UnpackCalls().empty() ? std::vector<int32_t>{}
                                                            : UnpackCalls()[0].raised;
  EXPECT_EQ(raised, c.raised);
}

// Events are (value, path) pairs, then the control's result, the failure kind, and the file or
// folder that the failure is about.
ScriptedUnpack Script(std::vector<std::pair<int32_t, Text>> events, int32_t result,
                      UnpackFailure failure, Text about = {}) {
  return {std::move(events), result, failure, std::move(about)};
}

// A FileInUse about kEntry names Zorvane.exe, while one about kUnpackedArchive switches the
// message to reading the install data from tmp.zip.
const Text kEntry = kProgram;
// The expected message keeps only the last name, Zorvane.dat, despite the doubled separator after
// the drive.
const Text kSecond = "D:\\\\Zorvane\\Zorvane.dat";
const Text kThird = "D:\\\\Zorvane\\Zorvane.pak";
// As the unpack step names it to the ZIP control.
const Text kUnpackedArchive = "C:\\Users\\Tester\\AppData\\Local\\Temp\\\\tmp.zip";

// Results: -1 for the missing archive, 0 for every other failure of the control, and 1 where the
// control succeeds and the fault lies before the worker or in the later program writes.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnpackFailed,
    testing::Values(
        FailureCase{"archive missing", Script({}, -1, UnpackFailure::ArchiveMissing),
                    FailureCase::None, "安装失败：无法释放程序文件",
                    "无法将 Zorvane 的程序文件释放到安装目录。\r\n"
                    "找不到安装数据，它可能已被其他程序删除。请重新运行安装程序。",
                    {}},
        FailureCase{"archive damaged or listing no entry", Script({}, 0, UnpackFailure::ArchiveDamaged),
                    FailureCase::None, "安装失败：无法释放程序文件",
                    "无法将 Zorvane 的程序文件释放到安装目录。\r\n"
                    "安装数据已损坏。请重新下载安装程序后再试。",
                    {}},
        FailureCase{"archive damaged at the second entry",
                    Script({{0, kEntry}}, 0, UnpackFailure::ArchiveDamaged), FailureCase::None,
                    "安装失败：无法释放程序文件",
                    "无法将 Zorvane 的程序文件释放到安装目录。\r\n"
                    "安装数据已损坏。请重新下载安装程序后再试。",
                    {0}},
        FailureCase{"folder cannot be created",
                    Script({}, 0, UnpackFailure::FolderNotCreatable), FailureCase::None,
                    "安装失败：无法释放程序文件",
                    "无法将 Zorvane 的程序文件释放到安装目录。\r\n"
                    "无法创建安装目录。请重新运行安装程序，并选择其他安装目录。",
                    {}},
        FailureCase{"program in use", Script({}, 0, UnpackFailure::FileInUse, kEntry),
                    FailureCase::None, "安装失败：无法释放程序文件",
                    "无法将文件 Zorvane.exe 释放到安装目录。\r\n"
                    "文件正在被其他程序使用。请关闭正在使用该文件的程序后重新运行安装程序。",
                    {}},
        FailureCase{"program in use while the installed Zorvane runs",
                    Script({}, 0, UnpackFailure::FileInUse, kEntry), FailureCase::ZorvaneRuns,
                    "安装失败：无法释放程序文件",
                    "无法将文件 Zorvane.exe 释放到安装目录。\r\n"
                    "文件正在被其他程序使用。请关闭 Zorvane 后重新运行安装程序。",
                    {}},
        FailureCase{"archive held by another program at the unpacking",
                    Script({}, 0, UnpackFailure::FileInUse, kUnpackedArchive), FailureCase::None,
                    "安装失败：无法读取安装数据",
                    "安装程序无法读取临时文件夹中的安装数据（tmp.zip）。\r\n"
                    "文件正在被其他程序使用。请关闭正在使用该文件的程序后重新运行安装程序。",
                    {}},
        FailureCase{"no permission at the second entry",
                    Script({{0, kEntry}}, 0, UnpackFailure::Denied, kSecond), FailureCase::None,
                    "安装失败：无法释放程序文件",
                    "无法将文件 Zorvane.dat 释放到安装目录。\r\n"
                    "没有写入权限。请以管理员身份重新运行安装程序，或选择其他安装目录。",
                    {0}},
        FailureCase{"disk full",
                    Script({{0, kEntry}, {50, kSecond}}, 0, UnpackFailure::DiskFull, kThird),
                    FailureCase::None, "安装失败：无法释放程序文件",
                    "无法将文件 Zorvane.pak 释放到安装目录。\r\n"
                    "磁盘空间不足。请清理磁盘空间后重新运行安装程序。",
                    {0, 50}},
        FailureCase{"a folder name ending in a blank",
                    Script({}, 0, UnpackFailure::UnusableFolderName, "D:\\Games "),
                    FailureCase::None, "安装失败：无法释放程序文件",
                    "无法将 Zorvane 的程序文件释放到安装目录。\r\n"
                    "安装目录中的文件夹名“Games ”以空格或句点结尾，Windows 无法使用这样的名称。"
                    "请重新运行安装程序，并选择其他安装目录。",
                    {}},
        FailureCase{"entry outside the folder", Script({}, 0, UnpackFailure::UnsafeEntry),
                    FailureCase::None, "安装失败：无法释放程序文件",
                    "无法将 Zorvane 的程序文件释放到安装目录。\r\n"
                    "安装数据中有文件会写到安装目录以外，安装已停止。请重新下载安装程序后再试。",
                    {}},
        FailureCase{"update library in use",
                    Script({{0, kEntry}, {100, kEntry}}, 1, UnpackFailure::None),
                    FailureCase::UpdateLibraryHeld, "安装失败：无法写入 Update.dll",
                    "无法写入文件 Update.dll。\r\n"
                    "文件正在被其他程序使用。请关闭正在使用该文件的程序后重新运行安装程序。",
                    {0, 100}},
        FailureCase{"uninstaller a link to a file outside",
                    Script({{0, kEntry}, {100, kEntry}}, 1, UnpackFailure::None),
                    FailureCase::UninstallerALink, "安装失败：无法写入 Uninstall.exe",
                    "无法写入文件 Uninstall.exe。\r\n"
                    "安装目录中的 D:\\Zorvane\\Uninstall.exe 是指向其他位置的链接，安装已停止。"
                    "请删除该链接后重新运行安装程序，或选择其他安装目录。",
                    {0, 100}},
        FailureCase{"archive not written", Script({{0, kEntry}, {100, kEntry}}, 1,
                                                  UnpackFailure::None),
                    FailureCase::ArchiveHeld, "安装失败：无法写出安装数据",
                    "安装程序无法在临时文件夹中写出安装数据（tmp.zip）。\r\n"
                    "文件正在被其他程序使用。请关闭其他正在运行的安装程序后再试。",
                    {}},
        FailureCase{"no worker", Script({{0, kEntry}, {100, kEntry}}, 1, UnpackFailure::None),
                    FailureCase::NoWorker, "安装失败：无法写出安装数据",
                    "安装程序无法在临时文件夹中写出安装数据（tmp.zip）。\r\n"
                    "发生了意外错误。请重新运行安装程序。",
                    {}}),
    NamedBy<&FailureCase::what>());

// The window is closed at kUnpack + 900, while the deployment is under way; neither a message box
// nor a fatal error may follow.
TEST_F(UnpackStep, AWindowClosedDuringTheDeploymentIsLeftAlone) {
  ScriptUnpack({{{0, kProgram}, {100, kProgram}}, 1, UnpackFailure::None});
  installAndUnpack();
  sim.systemClose(kUnpack + 900, kInstallerWindowId);
  runInstaller(kUnpack + 3000);
  EXPECT_TRUE(sim.fatalErrors().empty());
  EXPECT_TRUE(sim.messageBoxes().empty());
}

}  // namespace
