// The deployment on the unpacking's progress events, driven by values.
#include <map>

#include "tests/support/deploy_fixture.h"
#include "tests/support/zip_control_stub.h"
#include "tests/support/case_names.h"

namespace {

// The status caption before any progress event; the value cases expect it to be kept through 0 and
// 5 and replaced from 6.
constexpr const char* kInitialStatus = "正在写出文件...";

class UnpackProgress : public DeployFixture {
 protected:
  // Runs the fixture's own set-up first and then resets the ZIP control stub, so every test starts
  // from the stub's reset state before it schedules its event.
  void SetUp() override {
    DeployFixture::SetUp();
    ResetZipControlStub();
    // As the unpacking leaves it: the product folder made, the program in it.
    sim.files().putFile(kProgram, {'M', 'Z'});
    // From value 6 upward the status line shows this path after the prefix 正在释放文件..., as the value
    // table's null status expects.
    SetLastUnpackedPath(kProgram);
  }

  // Raises one progress event at `kAt`, as from inside the unpacking that
  // the grow tick began; notes the handler's answer, the virtual time it
  // took and the period of 时钟1 when it returned.
  void raiseAt(int32_t value, std::function<void()> before = {}) {
    // The lambda copies value and before because it runs later, when the simulation reaches kAt,
    // long after raiseAt has returned.
    sim.at(kAt, [this, value, before] {
      // Set before the handler runs, so it sees an unpacking already in progress, as it would from
      // inside the grow tick.
      UnpackingBegun = true;
      if (before) before();
      const uint64_t start = sim.now();
      answer = OnUnpackProgress(value);
      // The handler's pauses advance the virtual clock, so took is the total length of its pauses;
      // e.g. 1600 at value 100.
      took = sim.now() - start;
      // Read only while the window still exists: after a close during a pause, foldPeriod keeps -1
      // and no control of a destroyed window is touched.
      if (WindowExists(kInstallerWindowId)) foldPeriod = ReadProperty(时钟1, prop::TimerPeriod);
    });
  }

  bool answer = false;
  uint64_t took = 0;
  // -1 means the period was never read; 0 means 时钟1 stayed stopped, and 10 means the finish step
  // started it.
  int32_t foldPeriod = -1;
};

// A pause of the handler lasts its milliseconds, to the virtual clock's
// resolution.
void ExpectPause(uint64_t took, uint64_t ms) {
  // The window is [ms, ms + 5]; e.g. a 600 ms pause passes with took anywhere from 600 to 605.
  EXPECT_GE(took, ms);
  EXPECT_LE(took, ms + 5);
}

// --- What each value does --------------------------------------------------------

struct ValueCase {
  const char* what;
  int32_t value;
  const char* status;  // the status line afterwards; null: the entry's path
  bool programs;       // the two carried programs written
  bool finishes;       // install phase 2, shortcuts, 时钟1
  // Total handler time: 0 below 90, 600 from 90 to 99 for the two program writes, and 1600 at 100
  // with the extra one-second pause.
  uint64_t pausesMs;
};

class ProgressValue : public UnpackProgress, public testing::WithParamInterface<ValueCase> {};

TEST_P(ProgressValue, DoesWhatBelongsToItsValue) {
  const ValueCase& c = GetParam();
  raiseAt(c.value);
  runInstaller(kAt + 3000);

  EXPECT_TRUE(answer);
  // Every value moves the bar and the percentage; e.g. 89 leaves position 89 and the caption
  // "89%".
  EXPECT_EQ(shown("进度条EX1").position, c.value);
  EXPECT_EQ(shown("百分比").caption, ToText(c.value) + "%");
  EXPECT_EQ(shown("正在").caption, c.status ? Text(c.status) : Text("正在释放文件...") + kProgram);
  EXPECT_EQ(sim.files().isFile(kUninstaller), c.programs);
  EXPECT_EQ(sim.files().isFile(kUpdateLibrary), c.programs);
  ExpectPause(took, c.pausesMs);
  // Only the 100 case sets InstallPhase to 2 and leaves 时钟1 at period 10; every other case leaves
  // both at 0.
  EXPECT_EQ(InstallPhase, c.finishes ? 2 : 0);
  EXPECT_EQ(foldPeriod, c.finishes ? 10 : 0);
  EXPECT_EQ(sim.files().isFile(kDesktopLink), c.finishes);
  EXPECT_EQ(sim.files().isFolder(kProductStartMenu), c.finishes);
}

// The cases sit on both sides of each boundary: 5 and 6 (status turns to the path), 89 and 90
// (programs written), 99 and 100 (finish).
INSTANTIATE_TEST_SUITE_P(
    Cases, ProgressValue,
    testing::Values(ValueCase{"0 moves the bar only", 0, kInitialStatus, false, false, 0},
                    ValueCase{"5 keeps the status", 5, kInitialStatus, false, false, 0},
                    ValueCase{"6 shows the path", 6, nullptr, false, false, 0},
                    ValueCase{"89 writes no program", 89, nullptr, false, false, 0},
                    ValueCase{"90 writes both", 90, "正在注册组件...", true, false, 600},
                    ValueCase{"99 does not finish", 99, "正在注册组件...", true, false, 600},
                    ValueCase{"100 finishes", 100, "正在创建快捷方式...", true, true, 1600}),
    NamedBy<&ValueCase::what>());

// --- The event of 100 ----------------------------------------------------------------

TEST_F(UnpackProgress, AtOneHundredTheStepsComeInTheirOrderWithTheirPauses) {
  raiseAt(100);
  struct Files {
    bool uninstaller = false, updateLibrary = false, link = false;
  };
  // Snapshots of which files exist at 100, 300, 500 and 700 ms after the event; together they
  // place each write between two snapshots.
  std::map<uint64_t, Files> seen;
  for (uint64_t t : {100, 300, 500, 700}) {
    // t is captured by value because the loop variable is gone by the time the event fires; seen
    // lives until the end of the test.
    sim.at(kAt + t, [this, t, &seen] {
      seen[t] = {sim.files().isFile(kUninstaller), sim.files().isFile(kUpdateLibrary),
                 sim.files().isFile(kDesktopLink)};
    });
  }
  runInstaller(kAt + 3000);

  // The path, at once the components, and after the programs the shortcuts.
  std::vector<std::pair<uint64_t, Text>> status = captions("正在", kAt);
  ASSERT_EQ(status.size(), 4u);
  EXPECT_EQ(status[0].second, kInitialStatus);
  EXPECT_EQ(status[1], (std::pair<uint64_t, Text>{kAt, Text("正在释放文件...") + kProgram}));
  EXPECT_EQ(status[2], (std::pair<uint64_t, Text>{kAt, "正在注册组件..."}));
  EXPECT_EQ(status[3].second, "正在创建快捷方式...");
  // The shortcut status follows the two program pauses, 600 ms in all.
  ExpectPause(status[3].first - kAt, 600);

  // Traced: the uninstaller lands between 100 and 300 ms, the update library between 300 and 500,
  // and the desktop link between 500 and 700.
  EXPECT_FALSE(seen[100].uninstaller);
  EXPECT_TRUE(seen[300].uninstaller);
  EXPECT_FALSE(seen[300].updateLibrary);
  EXPECT_TRUE(seen[500].updateLibrary);
  EXPECT_FALSE(seen[500].link);
  EXPECT_TRUE(seen[700].link);

  // 时钟1 starts after the last pause of one second.
  EXPECT_EQ(foldPeriod, 10);
  // kAt + took is when the handler returned, so the time from the shortcut status to that moment
  // is the final pause; 600 + 1000 gives the 1600 of the value table.
  ExpectPause(kAt + took - status[3].first, 1000);
  EXPECT_TRUE(CurrentDeployment().finished);
}

TEST_F(UnpackProgress, TheProgramsAndLinksLandAtTheirDoubledSeparatorPaths) {
  raiseAt(100);
  runInstaller(kAt + 3000);

  // Both carried programs must match their images byte for byte.
  EXPECT_EQ(*sim.files().readFile("D:\\Zorvane\\Uninstall.exe"), Bytes(UninstallerImage()));
  EXPECT_EQ(*sim.files().readFile("D:\\Zorvane\\Update.dll"), Bytes(UpdateLibraryImage()));

  struct LinkCase {
    const char* link;
    const char* target;
    const char* description;
  };
  // The desktop and Start Menu links both point at the program with one shared description, and
  // the uninstall link points at the uninstaller; none of them has arguments or a working folder.
  for (const LinkCase& l :
       {LinkCase{kDesktopLink, kProgram, "Zorvane-Tessarine-辅助工具"},
        LinkCase{kStartMenuLink, kProgram, "Zorvane-Tessarine-辅助工具"},
        LinkCase{kUninstallLink, kUninstaller, "Zorvane-卸载程序"}}) {
    std::optional<SimShellLink> link = sim.readShellLink(l.link);
    ASSERT_TRUE(link) << l.link;
    EXPECT_EQ(link->target, l.target);
    EXPECT_EQ(link->description, l.description);
    EXPECT_EQ(link->arguments, "");
    EXPECT_EQ(link->workingFolder, "");
  }
  // Under exactly their names: nothing else beside them.
  EXPECT_EQ(sim.files().list(kProductStartMenu).size(), 2u);
  EXPECT_EQ(sim.files().list("C:\\Users\\Tester\\Desktop").size(), 1u);
  // Product folder: the program and the two carried programs, no leftovers.
  EXPECT_EQ(sim.files().list(kProductFolder).size(), 3u);
}

TEST_F(UnpackProgress, UntickedNoShortcutButStillTheStatusThePauseAndTheTimer) {
  // The box is unticked inside the scheduled event, just before the handler runs, so the handler
  // reads the unticked state.
  raiseAt(100, [] { WriteProperty(创建桌面快捷, prop::CheckTicked, 0); });
  runInstaller(kAt + 3000);
  EXPECT_FALSE(sim.files().isFile(kDesktopLink));
  EXPECT_FALSE(sim.files().isFolder(kProductStartMenu));
  EXPECT_EQ(shown("正在").caption, "正在创建快捷方式...");
  // The full 1600 ms still passes even though no link is written.
  ExpectPause(took, 1600);
  EXPECT_EQ(foldPeriod, 10);
  EXPECT_EQ(InstallPhase, 2);
}

TEST_F(UnpackProgress, ALinkThatCannotBeWrittenStopsNothing) {
  // Without the desktop folder the desktop link cannot be written; the handler must not recreate
  // the folder, and the other links are still made.
  ASSERT_TRUE(sim.files().remove("C:\\Users\\Tester\\Desktop"));
  raiseAt(100);
  runInstaller(kAt + 3000);
  EXPECT_TRUE(answer);
  EXPECT_FALSE(sim.files().isFolder("C:\\Users\\Tester\\Desktop"));
  EXPECT_TRUE(sim.files().isFile(kStartMenuLink));
  EXPECT_TRUE(sim.files().isFile(kUninstallLink));
  EXPECT_EQ(foldPeriod, 10);
  EXPECT_TRUE(CurrentDeployment().finished);
  EXPECT_FALSE(CurrentDeployment().failure);
}

// A special folder that cannot be named, or that the system does not give,
// gets neither its links nor the Start Menu folder; the other links are made
// all the same, and nothing lands at the root of the current drive.
struct UnnamedLinkFolderCase {
  const char* what;
  int folder;
  bool missing;  // else code page 936 cannot write its path
};

class UnnamedLinkFolder : public UnpackProgress,
                          public testing::WithParamInterface<UnnamedLinkFolderCase> {};

TEST_P(UnnamedLinkFolder, GetsNoLinkWhileTheOthersAreMade) {
  const UnnamedLinkFolderCase& c = GetParam();
  // nullopt means the system gives no path; otherwise the path exists but cannot be written in
  // code page 936.
  if (c.missing) sim.setSpecialFolder(c.folder, std::nullopt);
  else sim.setSpecialFolderNotRepresentable(c.folder);
  raiseAt(100);
  runInstaller(kAt + 3000);

  EXPECT_TRUE(sim.fatalErrors().empty());
  EXPECT_TRUE(answer);
  EXPECT_TRUE(CurrentDeployment().finished);
  EXPECT_FALSE(CurrentDeployment().failure);
  // desktop tells which folder was broken: that folder's links are missing and the other folder's
  // links are present.
  const bool desktop = c.folder == kDesktopFolder;
  EXPECT_EQ(sim.files().isFile(kDesktopLink), !desktop);
  EXPECT_EQ(sim.files().isFolder(kProductStartMenu), desktop);
  EXPECT_EQ(sim.files().isFile(kStartMenuLink), desktop);
  EXPECT_EQ(sim.files().isFile(kUninstallLink), desktop);
  // Each root name is checked both as a file and as a folder.
  for (const char* atRoot : {"C:\\Zorvane.lnk", "C:\\Zorvane"})
    EXPECT_FALSE(sim.files().isFile(atRoot) || sim.files().isFolder(atRoot)) << atRoot;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnnamedLinkFolder,
    testing::Values(UnnamedLinkFolderCase{"Start Menu not nameable", kStartMenuFolder, false},
                    UnnamedLinkFolderCase{"Start Menu missing", kStartMenuFolder, true},
                    UnnamedLinkFolderCase{"desktop not nameable", kDesktopFolder, false},
                    UnnamedLinkFolderCase{"desktop missing", kDesktopFolder, true}),
    NamedBy<&UnnamedLinkFolderCase::what>());

TEST_F(UnpackProgress, ACarriedProgramIsReplacedAtEveryValueFromNinety) {
  // Earlier 50-byte files filled with 1 and 2 must be overwritten at 95, not only at 90 or 100.
  sim.files().putFile(kUninstaller, std::vector<uint8_t>(50, 1));
  sim.files().putFile(kUpdateLibrary, std::vector<uint8_t>(50, 2));
  raiseAt(95);
  runInstaller(kAt + 3000);
  EXPECT_EQ(*sim.files().readFile(kUninstaller), Bytes(UninstallerImage()));
  EXPECT_EQ(*sim.files().readFile(kUpdateLibrary), Bytes(UpdateLibraryImage()));
}

// --- A carried program that cannot be written -------------------------------------------

struct CarriedCase {
  const char* what;
  enum { UpdateLibraryInUse, DiskFull } fault;
  FailureReason reason;
  const char* failedFile;
};

class CarriedFailure : public UnpackProgress, public testing::WithParamInterface<CarriedCase> {};

TEST_P(CarriedFailure, StopsTheUnpackingAndKeepsTheEarlierCopy) {
  const CarriedCase& c = GetParam();
  const std::vector<uint8_t> earlierUninstaller(50, 1), earlierLibrary(50, 2);
  sim.files().putFile(kUninstaller, earlierUninstaller);
  sim.files().putFile(kUpdateLibrary, earlierLibrary);
  switch (c.fault) {
    // With the library held open it cannot be replaced; the uninstaller is written before it, so
    // it already carries the new image.
    case CarriedCase::UpdateLibraryInUse: sim.files().holdOpen(kUpdateLibrary, true); break;
    case CarriedCase::DiskFull:
      // Once the archive is out, less room than the uninstaller needs.
      sim.at(kAt - 1, [this] { sim.files().setCapacity(sim.files().usedBytes() + 1000); });
      break;
  }
  raiseAt(100);
  runInstaller(kAt + 3000);

  EXPECT_FALSE(answer);
  ASSERT_TRUE(CurrentDeployment().failure);
  const InstallFailure& failure = *CurrentDeployment().failure;
  EXPECT_EQ(failure.step, FailedStep::WritingProgram);
  EXPECT_EQ(failure.reason, c.reason);
  EXPECT_EQ(failure.file, c.failedFile);
  EXPECT_FALSE(CurrentDeployment().finished);

  // Which file failed decides the expected contents: a failed uninstaller keeps its earlier bytes,
  // and in the library case the uninstaller has already been replaced.
  const bool uninstallerFailed = c.failedFile == std::string_view(kUninstaller);
  EXPECT_EQ(*sim.files().readFile(kUninstaller),
            uninstallerFailed ? earlierUninstaller : Bytes(UninstallerImage()));
  EXPECT_EQ(*sim.files().readFile(kUpdateLibrary), earlierLibrary);
  // The program plus the two carried files makes three; a temporary file left beside them would
  // make four.
  EXPECT_EQ(sim.files().list(kProductFolder).size(), 3u);  // no half-written file beside them

  // Nothing of 100 happens after it.
  EXPECT_EQ(InstallPhase, 0);
  EXPECT_FALSE(sim.files().isFile(kDesktopLink));
  EXPECT_FALSE(sim.files().isFolder(kProductStartMenu));
  // Read from the final screen: period 0 means 时钟1 was never started.
  EXPECT_EQ(shown("时钟1").period, 0);
  // Each program write follows a 200 ms pause, so a failure on the first write costs 200 ms and a
  // failure on the second costs 400.
  ExpectPause(took, uninstallerFailed ? 200 : 400);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CarriedFailure,
    testing::Values(CarriedCase{"update library in use", CarriedCase::UpdateLibraryInUse,
                                FailureReason::InUse, kUpdateLibrary},
                    CarriedCase{"disk full", CarriedCase::DiskFull, FailureReason::DiskFull,
                                kUninstaller}),
    NamedBy<&CarriedCase::what>());

// --- The window closed during a pause --------------------------------------------------

struct CloseCase {
  const char* what;
  uint64_t closeAfter;
  bool programs, links;
};

class ClosedDuringPause : public UnpackProgress, public testing::WithParamInterface<CloseCase> {};

TEST_P(ClosedDuringPause, TheHandlerEndsWithoutTouchingTheWindowAndStopsTheUnpacking) {
  const CloseCase& c = GetParam();
  raiseAt(100);
  // The close times fall inside the first program pause (100 ms), after both programs but before
  // the links (500 ms), and inside the one-second pause (1000 ms).
  sim.systemClose(kAt + c.closeAfter, kInstallerWindowId);
  runInstaller(kAt + 3000);
  // A close during any pause makes the handler answer false, which stops the unpacking.
  EXPECT_FALSE(answer);
  // No fatal error means the handler ended without reaching for any control of the closed window.
  EXPECT_TRUE(sim.fatalErrors().empty());
  EXPECT_FALSE(installerView().exists);
  EXPECT_EQ(sim.files().isFile(kUninstaller), c.programs);
  EXPECT_EQ(sim.files().isFile(kDesktopLink), c.links);
  EXPECT_FALSE(CurrentDeployment().finished);
}

INSTANTIATE_TEST_SUITE_P(Cases, ClosedDuringPause,
                         testing::Values(CloseCase{"first pause", 100, false, false},
                                         CloseCase{"last program pause", 500, true, false},
                                         CloseCase{"pause of one second", 1000, true, true}),
                         NamedBy<&CloseCase::what>());

}  // namespace
