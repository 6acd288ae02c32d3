// Shell links, program starts and the folder dialog on the simulated machine.

#include "tests/support/runtime_fixture.h"
#include "tests/support/case_names.h"

namespace {

// Fixture for shell tests: each test gets two extra folders on the simulated disk. One of them has
// a dot only in its folder name, so the link-name cases can tell that dot apart from a dot in the
// file name.
class Shell : public RuntimeFixture {
 protected:
  // The base SetUp runs first. Then C:\Links is made for most cases, and C:\Links.d, whose only
  // dot lies in the folder part.
  void SetUp() override {
    RuntimeFixture::SetUp();
    sim.files().makeFolders("C:\\Links");
    sim.files().makeFolders("C:\\Links.d");
  }
  // Runs `body` inside the program, once its window is up.
  void inProgram(std::function<void()> body, uint64_t limitMs = 3000) {
    // The body is queued at simulated time 100, and run then advances the clock up to limitMs. A
    // body that waits longer, as the program-end and dialog tests do, must pass a larger limit.
    sim.at(100, std::move(body));
    run(limitMs);
  }
};

// --- Shell links -------------------------------------------------------------

struct LinkNameCase {
  // Label used as the generated test name and printed with failures.
  const char* what;
  // Path handed to CreateShortcut.
  const char* linkPath;
  // Path where the link must be found afterwards.
  const char* savedAs;
};

class LinkNames : public Shell, public testing::WithParamInterface<LinkNameCase> {};

// Each case saves one link and reads it back from savedAs. It then counts files across both
// folders, so a link written under linkPath as well as savedAs, or under any other name, fails the
// count of one.
TEST_P(LinkNames, LnkIsAddedOnlyToAPathWithoutADot) {
  const LinkNameCase& c = GetParam();
  bool saved = false;
  // The target carries a doubled separator after the drive, and the check below expects it stored
  // exactly as given.
  inProgram([&] { saved = CreateShortcut(c.linkPath, "D:\\\\Zorvane\\Zorvane.exe", "Zorvane"); });
  EXPECT_TRUE(saved) << c.what;
  std::optional<SimShellLink> link = sim.readShellLink(c.savedAs);
  ASSERT_TRUE(link) << c.what;
  EXPECT_EQ(link->target, "D:\\\\Zorvane\\Zorvane.exe");
  EXPECT_EQ(link->description, "Zorvane");
  // With only three arguments passed, arguments and working folder come back empty.
  EXPECT_EQ(link->arguments, "");
  EXPECT_EQ(link->workingFolder, "");
  EXPECT_EQ(link->show, 5);  // SW_SHOW
  // Exactly one file, under exactly that name.
  EXPECT_EQ(sim.files().list("C:\\Links").size() + sim.files().list("C:\\Links.d").size(), 1u);
}

// Worked cases: "C:\Links\Zorvane" has no dot, so it gains .lnk. "Zorvane.url" keeps its own
// extension. "C:\Links.d\Zorvane" gets no .lnk, so a dot anywhere in the path, even in a folder,
// counts. "C:\Links\\Zorvane.lnk" is saved with a single separator.
INSTANTIATE_TEST_SUITE_P(
    Cases, LinkNames,
    testing::Values(
        LinkNameCase{"no dot", "C:\\Links\\Zorvane", "C:\\Links\\Zorvane.lnk"},
        LinkNameCase{"ends in lnk", "C:\\Links\\Zorvane.lnk", "C:\\Links\\Zorvane.lnk"},
        LinkNameCase{"another extension", "C:\\Links\\Zorvane.url", "C:\\Links\\Zorvane.url"},
        LinkNameCase{"dot in a folder name only", "C:\\Links.d\\Zorvane", "C:\\Links.d\\Zorvane"},
        LinkNameCase{"doubled separator", "C:\\Links\\\\Zorvane.lnk", "C:\\Links\\Zorvane.lnk"},
        LinkNameCase{"Chinese name", "C:\\Links\\卸载", "C:\\Links\\卸载.lnk"}),
    NamedBy<&LinkNameCase::what>());

// The optional fourth and fifth arguments are stored as arguments and working folder. An existing
// file at the path is overwritten.
TEST_F(Shell, ALinkKeepsArgumentsAndWorkingFolderAndReplacesAnEarlierFile) {
  // 300 bytes of 1 are not a link, so a successful readShellLink afterwards shows the old file was
  // replaced.
  sim.files().putFile("C:\\Links\\Zorvane.lnk", std::vector<uint8_t>(300, 1));
  bool saved = false;
  inProgram([&] {
    saved = CreateShortcut("C:\\Links\\Zorvane.lnk", "D:\\Zorvane\\Zorvane.exe", "desc",
                           "--quiet", "D:\\Zorvane");
  });
  EXPECT_TRUE(saved);
  std::optional<SimShellLink> link = sim.readShellLink("C:\\Links\\Zorvane.lnk");
  ASSERT_TRUE(link);
  EXPECT_EQ(link->arguments, "--quiet");
  EXPECT_EQ(link->workingFolder, "D:\\Zorvane");
}

TEST_F(Shell, ALinkThatCannotBeSavedIsFalseAndMakesNoFolder) {
  sim.files().putFile("C:\\Links\\Locked.lnk", {7});
  sim.files().setReadOnly("C:\\Links\\Locked.lnk", true);
  // All three start true, so each EXPECT_FALSE below shows that the call itself returned false.
  bool noFolder = true, readOnly = true, empty = true;
  inProgram([&] {
    // The parent folder does not exist; the call must fail without creating C:\Missing.
    noFolder = CreateShortcut("C:\\Missing\\Zorvane.lnk", "D:\\Zorvane\\Zorvane.exe");
    // The existing file is read-only; the call fails and its single byte 7 must survive.
    readOnly = CreateShortcut("C:\\Links\\Locked.lnk", "D:\\Zorvane\\Zorvane.exe");
    // An empty path fails. The check below makes sure no bare ".lnk" appeared in Downloads, which
    // is the caller's folder, as the last StartFolders case shows.
    empty = CreateShortcut("", "D:\\Zorvane\\Zorvane.exe");
  });
  EXPECT_FALSE(noFolder);
  EXPECT_FALSE(sim.files().isFolder("C:\\Missing"));
  EXPECT_FALSE(readOnly);
  EXPECT_EQ(*sim.files().readFile("C:\\Links\\Locked.lnk"), std::vector<uint8_t>{7});
  EXPECT_FALSE(empty);
  EXPECT_FALSE(sim.files().isFile("C:\\Users\\Tester\\Downloads\\.lnk"));
}

// --- Program starts ------------------------------------------------------------

struct ShowCase {
  const char* what;
  // nullopt means RunProgram is called without its third argument.
  std::optional<int32_t> given;
  ShowMode expected;
};

class ShowModes : public Shell, public testing::WithParamInterface<ShowCase> {};

// Show values below 1 act as 1 and values above 6 act as 6. Each of 1..6 maps to one ShowMode, and
// omitting the value gives Normal, the same as 2.
TEST_P(ShowModes, AreClampedToOneToSixAndMapped) {
  const ShowCase& c = GetParam();
  // The program file must exist, since a start whose file is missing returns false.
  sim.files().putFile("D:\\Zorvane\\Zorvane.exe", {'M', 'Z'});
  bool started = false;
  inProgram([&] {
    const char* line = "\"D:\\\\Zorvane\\Zorvane.exe\"";
    // The second argument false means the call does not wait for the program to end.
    started = c.given ? RunProgram(line, false, *c.given) : RunProgram(line, false);
  });
  EXPECT_TRUE(started);
  ASSERT_EQ(sim.programStarts().size(), 1u);
  EXPECT_EQ(sim.programStarts()[0].show, c.expected) << c.what;
  // The command line reaches the started program unchanged, doubled separator included.
  EXPECT_EQ(sim.programStarts()[0].commandLine, "\"D:\\\\Zorvane\\Zorvane.exe\"");
}

// Worked cases: -7 clamps to 1 and gives Hide, 0 also gives Hide, and 7 clamps to 6 and gives
// Minimise.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShowModes,
    testing::Values(ShowCase{"omitted", std::nullopt, ShowMode::Normal},
                    ShowCase{"1 hides", 1, ShowMode::Hide},
                    ShowCase{"2 normal", 2, ShowMode::Normal},
                    ShowCase{"3 minimised", 3, ShowMode::Minimised},
                    ShowCase{"4 maximised", 4, ShowMode::Maximised},
                    ShowCase{"5 not activated", 5, ShowMode::NoActivate},
                    ShowCase{"6 minimise", 6, ShowMode::Minimise},
                    ShowCase{"0 counts as 1", 0, ShowMode::Hide},
                    ShowCase{"negative counts as 1", -7, ShowMode::Hide},
                    ShowCase{"7 counts as 6", 7, ShowMode::Minimise}),
    NamedBy<&ShowCase::what>());

// A program starts in its own folder, never in the installer's (Downloads),
// where a library planted beside the installer would be found.
struct StartFolderCase {
  const char* what;
  // Passed to RunProgram and expected verbatim as the started program's command line.
  const char* commandLine;
  const char* program;  // the file that must exist for the start
  const char* folder;   // the started program's current folder
};

class StartFolders : public Shell, public testing::WithParamInterface<StartFolderCase> {};

// The started program's current folder is cut from its own path in the command line, not taken
// from the caller's folder, which is Downloads.
TEST_P(StartFolders, AreTheFolderOfTheProgram) {
  const StartFolderCase& c = GetParam();
  sim.files().putFile(c.program, {'M', 'Z'});
  bool started = false;
  inProgram([&] { started = RunProgram(c.commandLine, false); });
  EXPECT_TRUE(started);
  ASSERT_EQ(sim.programStarts().size(), 1u);
  EXPECT_EQ(sim.programStarts()[0].commandLine, c.commandLine);
  EXPECT_EQ(sim.programStarts()[0].currentFolder, c.folder);
}

// Worked cases: a quoted path ends at its closing quote, so the separators in "C:\Logs\a.txt" are
// ignored. An unquoted path ends at the first blank. A drive root keeps its separator ("D:\"). A
// doubled separator stays doubled. A bare file name gives "". Where a name's trail byte equals a
// separator's byte, the cut still falls at the real separator.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartFolders,
    testing::Values(
        StartFolderCase{"quoted", "\"D:\\Zorvane\\Zorvane.exe\"", "D:\\Zorvane\\Zorvane.exe",
                        "D:\\Zorvane"},
        StartFolderCase{"as the installer joins it", "\"D:\\\\Zorvane\\Zorvane.exe\"",
                        "D:\\Zorvane\\Zorvane.exe", "D:\\\\Zorvane"},
        StartFolderCase{"blanks and arguments with separators",
                        "\"D:\\Program Files\\Zorvane\\Zorvane.exe\" --log \"C:\\Logs\\a.txt\"",
                        "D:\\Program Files\\Zorvane\\Zorvane.exe", "D:\\Program Files\\Zorvane"},
        StartFolderCase{"unquoted with arguments", "D:\\Zorvane\\Zorvane.exe --once C:\\x",
                        "D:\\Zorvane\\Zorvane.exe", "D:\\Zorvane"},
        StartFolderCase{"a name whose last byte is that of a separator", "\"D:\\Zorvane\\程序錦\"",
                        "D:\\Zorvane\\程序錦", "D:\\Zorvane"},
        StartFolderCase{"a folder whose name ends in the byte of a separator",
                        "\"D:\\文件夹 錦\\Zorvane.exe\"", "D:\\文件夹 錦\\Zorvane.exe", "D:\\文件夹 錦"},
        StartFolderCase{"the root of a drive", "\"D:\\Zorvane.exe\"", "D:\\Zorvane.exe", "D:\\"},
        StartFolderCase{"no folder: the caller's", "\"Zorvane.exe\"",
                        "C:\\Users\\Tester\\Downloads\\Zorvane.exe", ""}),
    NamedBy<&StartFolderCase::what>());

TEST_F(Shell, AProgramStartWaitsAtMostOneSecondUnlessToldToWaitForTheEnd) {
  sim.files().putFile("D:\\Zorvane\\Zorvane.exe", {'M', 'Z'});
  // Simulated programs run for 3000 ms. That is longer than the one-second ready wait, so the
  // first start returns at its timeout.
  sim.setProgramRunTime(3000);
  uint64_t readyWait = 0, endWait = 0;
  inProgram([&] {
    uint64_t start = sim.now();
    RunProgram("\"D:\\Zorvane\\Zorvane.exe\"", false);
    readyWait = sim.now() - start;
    start = sim.now();
    // The second argument true waits for the program's end, 3000 ms later.
    RunProgram("D:\\Zorvane\\Zorvane.exe --once", true);
    endWait = sim.now() - start;
  }, 10000);
  EXPECT_EQ(readyWait, 1000u);
  EXPECT_EQ(endWait, 3000u);
  ASSERT_EQ(sim.programStarts().size(), 2u);
  // The first start passes a 1000 ms ready timeout; the second is recorded as waiting.
  EXPECT_EQ(sim.programStarts()[0].readyTimeoutMs, 1000u);
  EXPECT_TRUE(sim.programStarts()[1].wait);
}

TEST_F(Shell, AProgramThatCannotStartIsFalseAtOnce) {
  sim.files().putFile("D:\\Zorvane\\Zorvane.exe", {'M', 'Z'});
  sim.setProgramRunTime(3000);
  bool missing = true, refused = true;
  uint64_t took = 1;
  // Both failures return in the same simulated instant: took is 0, with no ready wait spent.
  inProgram([&] {
    const uint64_t start = sim.now();
    missing = RunProgram("\"D:\\Zorvane\\Other.exe\"", false);
    // Starts are refused only after the first call, so that call fails purely because Other.exe is
    // absent.
    sim.failProgramStarts(true);
    refused = RunProgram("\"D:\\Zorvane\\Zorvane.exe\"", false);
    took = sim.now() - start;
  });
  EXPECT_FALSE(missing);
  EXPECT_FALSE(refused);
  EXPECT_EQ(took, 0u);
}

// --- The folder dialog ---------------------------------------------------------

struct FolderCase {
  const char* what;
  // What the simulated dialog answers with.
  FolderChoice answer;
  // What BrowseForFolder must return for that answer.
  const char* expected;
};

class FolderAnswers : public Shell, public testing::WithParamInterface<FolderCase> {};

// Only an Outcome::Chosen with a non-empty path comes back; cancel, an item with no path, a path
// outside code page 936 and an empty path all give "". result starts as "unset", so a call that
// did not assign it also fails.
TEST_P(FolderAnswers, OnlyAChosenPathComesBack) {
  const FolderCase& c = GetParam();
  sim.answerNextFolderDialog(c.answer);
  Text result = "unset";
  inProgram([&] { result = BrowseForFolder("选择安装目录："); });
  EXPECT_EQ(result, c.expected) << c.what;
  ASSERT_EQ(sim.folderDialogs().size(), 1u);
  EXPECT_EQ(sim.folderDialogs()[0].prompt, "选择安装目录：");
  // With the second argument omitted, files are not included; the next test passes true.
  EXPECT_FALSE(sim.folderDialogs()[0].includeFiles);
}

using Outcome = FolderChoice::Outcome;
INSTANTIATE_TEST_SUITE_P(
    Cases, FolderAnswers,
    testing::Values(FolderCase{"a folder", {Outcome::Chosen, "D:\\Games"}, "D:\\Games"},
                    FolderCase{"a drive root", {Outcome::Chosen, "D:\\"}, "D:\\"},
                    FolderCase{"a Chinese folder", {Outcome::Chosen, "D:\\游戏"}, "D:\\游戏"},
                    FolderCase{"cancelled", {Outcome::Cancelled, ""}, ""},
                    FolderCase{"an item without a path", {Outcome::NoPath, ""}, ""},
                    FolderCase{"a path not in code page 936", {Outcome::NotRepresentable, ""}, ""},
                    FolderCase{"an empty path", {Outcome::Chosen, ""}, ""}),
    NamedBy<&FolderCase::what>());

TEST_F(Shell, TheFolderDialogHoldsTheWindowButTimersTick) {
  // The second argument keeps the dialog open for 500 ms of simulated time.
  sim.answerNextFolderDialog({Outcome::Chosen, "D:\\Games"}, 500);
  // A 100 ms timer is started at 90, before the body queued at 100 opens the dialog.
  sim.at(90, [] { WriteProperty(TestTimer, prop::TimerPeriod, 100); });
  bool enabledDuring = true;
  // At 300 the dialog is open, so the owner window must be disabled.
  sim.at(300, [&] { enabledDuring = window().enabled; });
  inProgram([&] { BrowseForFolder("选择安装目录：", true); }, 1000);
  ASSERT_EQ(sim.folderDialogs().size(), 1u);
  const FolderDialogRecord& dialog = sim.folderDialogs()[0];
  EXPECT_EQ(dialog.owner, kTestWindowId);
  EXPECT_TRUE(dialog.includeFiles);
  EXPECT_EQ(dialog.closed - dialog.opened, 500u);
  EXPECT_FALSE(enabledDuring);
  EXPECT_TRUE(window().enabled);
  // Enabled again before the activation came back: the system hands none to
  // a disabled window, and another program would get it.
  EXPECT_TRUE(dialog.ownerEnabledAtActivation);
  // Only ticks strictly between opening and closing are counted. A 100 ms period over a 500 ms
  // dialog gives 5, which shows the timer kept running while the dialog held the window.
  const auto during = std::count_if(Log().ticks.begin(), Log().ticks.end(), [&](uint64_t t) {
    return t > dialog.opened && t < dialog.closed;
  });
  EXPECT_EQ(during, 5);
}

}  // namespace
