// The install buttons' check of the install folder and the progress counter.

#include "tests/support/installer_fixture.h"
#include "tests/support/case_names.h"

namespace {

constexpr uint64_t kPress = 500;                // the window is up by then
constexpr uint64_t kClicked = kPress + 50;      // the button's release
constexpr uint64_t kFirstTick = kClicked + 10;  // of a timer started by the click

// What the user can see of the window's controls, hover and press aside.
std::vector<std::tuple<std::string, bool, bool, bool, Text, int32_t, int32_t>> Look(
    const WindowView& w) {
  std::vector<std::tuple<std::string, bool, bool, bool, Text, int32_t, int32_t>> look;
  for (const ControlView& c : w.controls)
    look.emplace_back(c.name, c.shown, c.disabled, c.ticked, c.caption, c.position, c.period);
  return look;
}

class InstallStart : public InstallerFixture {
 protected:
  // Clicks one of the two install buttons; the second lies on the
  // custom-install page, which is shown for it first.
  void clickInstall(bool small) {
    if (small) {
      sim.at(kPress - 100, [] {
        WriteProperty(分组框EX1, prop::GroupVisible, 0);
        WriteProperty(分组框EX2, prop::GroupVisible, 1);
      });
      sim.click(kPress, kInstallerWindowId, 424, 414);
    } else {
      sim.click(kPress, kInstallerWindowId, 296, 358);
    }
  }
};

// --- The check of the install folder ------------------------------------------

struct CheckCase {
  const char* what;
  std::optional<Text> folder;  // typed into 目录; nothing: the initial "D:\"
  bool small;                  // 立即安装小 instead of 立即安装
  bool passes;
};

class InstallCheck : public InstallStart, public testing::WithParamInterface<CheckCase> {};

TEST_P(InstallCheck, StartsWithASeparatorAndOtherwiseOnlyAsks) {
  const CheckCase& c = GetParam();
  if (c.folder) sim.typeText(kPress - 200, kInstallerWindowId, 目录.control, *c.folder);
  clickInstall(c.small);
  std::optional<std::vector<std::tuple<std::string, bool, bool, bool, Text, int32_t, int32_t>>>
      before, after;
  int32_t phase = -1;
  sim.at(kPress - 10, [&] { before = Look(installerView()); });
  sim.at(kClicked + 1, [&] {
    phase = InstallPhase;
    after = Look(installerView());
  });
  sim.answerNextMessageBox(1, 100);
  // A passing check is seen before the window has unfolded onto the unpacking.
  runInstaller(c.passes ? kClicked + 100 : kPress + 400);

  const WindowView& w = installerView();
  if (c.passes) {
    EXPECT_EQ(phase, 1) << c.what;
    EXPECT_EQ(w.control("时钟1").period, 10) << c.what;
    EXPECT_EQ(w.control("时钟3").period, 10) << c.what;
    EXPECT_TRUE(sim.messageBoxes().empty()) << c.what;
    return;
  }
  ASSERT_EQ(sim.messageBoxes().size(), 1u) << c.what;
  const MessageBoxRecord& box = sim.messageBoxes()[0];
  EXPECT_EQ(box.opened, kClicked);
  EXPECT_EQ(box.model.title, "提示:");
  EXPECT_EQ(box.model.message, "请选择安装目录！");
  EXPECT_EQ(box.model.captions, std::vector<Text>{"确定"});
  EXPECT_EQ(box.model.owner, kInstallerWindowId);
  // Nothing else changes, then or after the box.
  EXPECT_EQ(InstallPhase, 0) << c.what;
  ASSERT_TRUE(before && after);
  EXPECT_EQ(*after, *before) << c.what;
  EXPECT_EQ(Look(w), *before) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InstallCheck,
    testing::Values(
        CheckCase{"initial folder", std::nullopt, false, true},
        CheckCase{"initial folder small button", std::nullopt, true, true},
        CheckCase{"empty", Text(""), false, false},
        CheckCase{"empty small button", Text(""), true, false},
        CheckCase{"separator alone", Text("\\"), false, true},
        CheckCase{"relative folder name", Text("Zorvane\\"), true, true},
        CheckCase{"no separator", Text("D:"), false, false},
        // 癨 is 0x95 0x5C: its second byte is no separator.
        CheckCase{"only separator a second byte", Text("D:\x95\x5C"), false, false},
        CheckCase{"Chinese folder", Text("D:\\安装\\"), true, true}),
    NamedBy<&CheckCase::what>());

TEST_F(InstallStart, ASecondPressRestartsNothing) {
  clickInstall(false);
  sim.click(kPress + 100, kInstallerWindowId, 296, 358);
  runInstaller(kPress + 300);
  // One step every 10 ms from the first click on, undisturbed by the second.
  EXPECT_EQ(installerView().control("进度条EX1").position, (kPress + 300 - kFirstTick) / 10 + 1);
  EXPECT_EQ(InstallPhase, 1);
}

// --- The progress counter -------------------------------------------------------

struct TickCase {
  const char* what;
  int32_t before;  // the bar's position before the tick
  int32_t after;
  bool stops;
};

class CounterTick : public InstallStart, public testing::WithParamInterface<TickCase> {};

TEST_P(CounterTick, MovesTheBarOnAndStopsAtOneHundred) {
  const TickCase& c = GetParam();
  clickInstall(false);
  sim.at(kFirstTick - 5, [&] { WriteProperty(进度条EX1, prop::ProgressPosition, c.before); });
  struct Seen {
    int32_t position = -1, counter = -1, shrink = -1, phase = -1;
    Text percentage;
  } seen;
  sim.at(kFirstTick + 1, [&] {
    const ControlView bar = installerView().control("进度条EX1");
    seen = {bar.position, ReadProperty(时钟3, prop::TimerPeriod),
            ReadProperty(时钟1, prop::TimerPeriod), InstallPhase,
            installerView().control("百分比").caption};
  });
  runInstaller(kFirstTick + 2);
  EXPECT_EQ(seen.position, c.after);
  EXPECT_EQ(seen.percentage, ToText(c.after) + "%");
  EXPECT_EQ(seen.counter, c.stops ? 0 : 10);
  // The fold onto the progress page goes on: its unpacking has not begun.
  EXPECT_EQ(seen.shrink, 10);
  EXPECT_EQ(seen.phase, c.stops ? 2 : 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, CounterTick,
                         testing::Values(TickCase{"first tick", 0, 1, false},
                                         TickCase{"from a lowered bar", 40, 41, false},
                                         TickCase{"99 reaches 100", 99, 100, true},
                                         TickCase{"100 stays 100", 100, 100, true}),
                         NamedBy<&TickCase::what>());

TEST_F(InstallStart, TheCounterRunsTheBarToOneHundredAndStops) {
  clickInstall(false);
  // The fold held back, so that no unpacking moves the bar.
  sim.at(kFirstTick + 1, [] { WriteProperty(时钟1, prop::TimerPeriod, 0); });
  runInstaller(kClicked + 1500);
  const WindowView& w = installerView();
  EXPECT_EQ(w.control("进度条EX1").position, 100);
  EXPECT_EQ(w.control("百分比").caption, "100%");
  EXPECT_EQ(w.control("时钟3").period, 0);
  EXPECT_EQ(w.control("时钟1").period, 0);
  EXPECT_EQ(InstallPhase, 2);
  // The hundredth tick, 10 ms apart from the first.
  const ScreenShot* at99 = sim.screenAt(kFirstTick + 98 * 10);
  EXPECT_EQ(at99->window(kInstallerWindowId)->control("进度条EX1").position, 99);
  const ScreenShot* at100 = sim.screenAt(kFirstTick + 99 * 10);
  EXPECT_EQ(at100->window(kInstallerWindowId)->control("时钟3").period, 0);
}

}  // namespace
