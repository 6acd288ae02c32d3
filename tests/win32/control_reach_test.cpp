// What a control's change has the Windows backend repaint, and which controls
// a paint of an area draws: everything a control can draw must lie in its
// reach, and the page animations' steps must not repaint the whole window.
#include "runtime/win32/control_reach.h"

#include <gtest/gtest.h>

#include <set>

#include "tests/support/case_names.h"
#include "tests/support/control_of_kind.h"
#include "tests/support/installer_fixture.h"

namespace {

// A 400 x 300 window: a page over its lower third, with a control of each
// kind on it, and a title above it.
enum { kPage = 1, kPicture, kLabel, kWrappedLabel, kButton, kBar, kTimer, kTitle, kTwoLines, kSkin };
// Index 0 is the window itself, left default by emplace_back, so each enum value is the index of
// the control pushed in its place: kPage is 1, kSkin is 10. The places of controls whose parent is
// kPage are relative to the page's top-left corner.
WindowModel SmallWindow() {
  WindowModel m;
  m.rect = {0, 0, 400, 300};
  // Control states are moved, never copied.
  m.controls.emplace_back();
  // The page covers rows 200 to 299 at full width. The picture's {10, 10} therefore lands at {10,
  // 210} in the window, as the first reach case expects.
  m.controls.push_back(ControlOfKind(ControlKind::GroupBox, kNoParent, {0, 200, 400, 100}));
  m.controls.push_back(ControlOfKind(ControlKind::PictureBox, kPage, {10, 10, 50, 20}));
  m.controls.push_back(ControlOfKind(ControlKind::Label, kPage, {10, 50, 100, 20}, "label"));
  m.controls.push_back(ControlOfKind(ControlKind::Label, kPage, {200, 10, 100, 20}, "wrapped"));
  m.controls.push_back(ControlOfKind(ControlKind::Button, kPage, {300, 40, 80, 60}, "button"));
  m.controls.push_back(ControlOfKind(ControlKind::ProgressBar, kPage, {0, 90, 400, 10}));
  // The timer has a box, yet its reach is empty.
  m.controls.push_back(ControlOfKind(ControlKind::Timer, kNoParent, {0, 0, 26, 26}));
  m.controls.push_back(ControlOfKind(ControlKind::Label, kNoParent, {0, 0, 100, 40}, "title"));
  m.controls.push_back(ControlOfKind(ControlKind::Label, kPage, {10, 60, 50, 40}, "two\nlines"));
  m.controls.push_back(ControlOfKind(ControlKind::SkinnedWindow, kNoParent, {0, 0, 48, 48}));
  // ControlOfKind takes no wrap argument, so wrapping is switched on here. A wrapped caption
  // reaches the whole page.
  m.controls[kWrappedLabel].wrap = true;
  return m;
}

// --- Reach --------------------------------------------------------------------

struct ReachCase {
  const char* name;
  int control;
  Rect reach;
};

class Reach : public testing::TestWithParam<ReachCase> {};

TEST_P(Reach, IsTheBoxOrTheRowsACaptionCanSpillIntoWithinItsPage) {
  EXPECT_EQ(ControlReach(SmallWindow(), GetParam().control), GetParam().reach);
}

// In window coordinates the label's box is {10, 250, 100, 20}. Its reach takes every page column
// and 16 rows each way: 250 - 16 = 234 and 270 + 16 = 286, a height of 52. The bar's box is {0,
// 290, 400, 10}. Grown by the one-pixel edge it would be {-1, 289, 402, 12}. Cut to the page, that
// leaves {0, 289, 400, 11}. The button's box is 60 rows high, so it keeps just its rows 240 to
// 299, across the whole page width.
INSTANTIATE_TEST_SUITE_P(
    Cases, Reach,
    testing::Values(
        ReachCase{"APictureItsBox", kPicture, {10, 210, 50, 20}},
        ReachCase{"APageItsBoxAndAnEdge", kPage, {-1, 199, 402, 102}},
        ReachCase{"AnEdgeBeyondThePageIsCut", kBar, {0, 289, 400, 11}},
        ReachCase{"ALowCaptionEveryColumnAndALineEachWay", kLabel, {0, 234, 400, 52}},
        ReachCase{"ACaptionInABoxALineHighOnlyItsRows", kButton, {0, 240, 400, 60}},
        ReachCase{"AWrappedCaptionTheWholePage", kWrappedLabel, {0, 200, 400, 100}},
        ReachCase{"ACaptionOfTwoLinesTheWholePage", kTwoLines, {0, 200, 400, 100}},
        ReachCase{"ATimerNothing", kTimer, {}}),
    NamedBy<&ReachCase::name>());

// Control 0, the window, and the skin both reach points far outside the 400 x 300 window on every
// side. The title has no parent, so no page cuts it: it reaches beyond both sides, but only down
// its own 40 rows.
TEST(ReachOfWholes, TheWindowTheSkinAndATopCaptionReachBeyondTheWindow) {
  const WindowModel m = SmallWindow();
  const Rect beyond[] = {{-1000, -1000, 1, 1}, {5000, 5000, 1, 1}};
  for (int control : {0, int{kSkin}})
    for (Rect far : beyond) EXPECT_TRUE(Overlaps(ControlReach(m, control), far)) << control;
  const Rect title = ControlReach(m, kTitle);
  EXPECT_LT(title.left, -1000);
  EXPECT_GT(title.right(), 5000);
  EXPECT_EQ(title.top, 0);
  EXPECT_EQ(title.height, 40) << "a box a line high holds its caption";
}

// The right edge is exclusive: {0, 0, 10, 10} covers columns 0 to 9, so a box starting at column
// 10 only touches it. An empty rect overlaps nothing.
TEST(ReachOfWholes, OverlapsNeedsACommonPixel) {
  EXPECT_TRUE(Overlaps({0, 0, 10, 10}, {9, 9, 10, 10}));
  EXPECT_FALSE(Overlaps({0, 0, 10, 10}, {10, 0, 10, 10})) << "edges touching";
  EXPECT_FALSE(Overlaps({0, 0, 10, 10}, {}));
}

// --- What a change repaints ------------------------------------------------------

TEST(ChangedAreas, AMovedControlRepaintsWhereItWasAndWhereItIs) {
  WindowModel m = SmallWindow();
  ControlReaches reaches;
  // reset records every control's reach as the model stands now. Each changed call then reports
  // the recorded reach as before and the current one as now.
  reaches.reset(m);
  m.controls[kPicture].place = {100, 30, 50, 20};
  const ChangedArea area = reaches.changed(m, kPicture);
  EXPECT_EQ(area.before, (Rect{10, 210, 50, 20}));
  EXPECT_EQ(area.now, (Rect{100, 230, 50, 20}));
}

TEST(ChangedAreas, AControlOnAMovedPageWasDrawnWhereThePageTookIt) {
  WindowModel m = SmallWindow();
  ControlReaches reaches;
  reaches.reset(m);
  m.controls[kPage].place.top = 150;
  // Reporting the page's move also refreshes the recorded reaches of the controls on it. That is
  // why the picture's before is 150 + 10 = 160 rather than the 210 it had at reset.
  EXPECT_EQ(reaches.changed(m, kPage).now, (Rect{-1, 149, 402, 102}));
  // The picture was drawn on the moved page since; now it moves itself.
  m.controls[kPicture].place.left = 100;
  const ChangedArea area = reaches.changed(m, kPicture);
  EXPECT_EQ(area.before, (Rect{10, 160, 50, 20}));
  EXPECT_EQ(area.now, (Rect{100, 160, 50, 20}));
}

TEST(ChangedAreas, WhatIsOutOfSightRepaintsNothingUntilItShows) {
  WindowModel m = SmallWindow();
  ControlReaches reaches;
  reaches.reset(m);
  const Rect page{-1, 199, 402, 102};
  m.controls[kPage].visible = false;
  // A hidden control's reach is empty, as is the reach of every control on it.
  ChangedArea area = reaches.changed(m, kPage);
  EXPECT_EQ(area.before, page) << "where it and everything on it stood";
  EXPECT_EQ(area.now, Rect{});

  // The bar changed while its page was hidden, so both areas are empty.
  m.controls[kBar].position = 50;
  area = reaches.changed(m, kBar);
  EXPECT_EQ(area.before, Rect{});
  EXPECT_EQ(area.now, Rect{});
  m.controls[kPage].visible = false;  // hidden again: no change to see
  area = reaches.changed(m, kPage);
  EXPECT_EQ(area.before, Rect{});
  EXPECT_EQ(area.now, Rect{});

  m.controls[kPage].visible = true;
  EXPECT_EQ(reaches.changed(m, kPage).now, page);
  m.controls[kBar].position = 60;
  EXPECT_EQ(reaches.changed(m, kBar).now, (Rect{0, 289, 400, 11}));
}

// Reporting control 0 gives an area that reaches any point, so the whole window repaints.
TEST(ChangedAreas, TheWindowAsAWholeRepaintsEverything) {
  const WindowModel m = SmallWindow();
  ControlReaches reaches;
  reaches.reset(m);
  const ChangedArea area = reaches.changed(m, 0);
  EXPECT_TRUE(Overlaps(area.now, {-1000, -1000, 1, 1}));
  EXPECT_TRUE(Overlaps(area.now, {5000, 5000, 1, 1}));
}

// --- The installer's animations -------------------------------------------------

// The simulated machine, asking for each change of the installer window's
// controls what the Windows backend would repaint.
class RepaintSim : public InstallerSim {
 public:
  // One reported change: the simulated time, the control's index and the two areas.
  struct Repaint {
    uint64_t time;
    int control;
    ChangedArea area;
  };
  // Reaches are reset only for the installer window, before the base creates it. The stored
  // pointer is read on every later change, so the model must stay at this address.
  bool createWindow(const WindowModel& model) override {
    if (model.id == kInstallerWindowId) {
      installer_ = &model;
      reaches_.reset(model);
    }
    return InstallerSim::createWindow(model);
  }
  // The area is computed before the base sim handles the change. Changes to other windows, or any
  // that arrive before the installer window exists, are not recorded.
  void controlChanged(WindowId window, int control) override {
    if (window == kInstallerWindowId && installer_)
      repaints_.push_back({now(), control, reaches_.changed(*installer_, control)});
    InstallerSim::controlChanged(window, control);
  }
  const std::vector<Repaint>& repaints() const { return repaints_; }

 private:
  const WindowModel* installer_ = nullptr;
  ControlReaches reaches_;
  std::vector<Repaint> repaints_;
};

class AnimationRepaints : public testing::Test {
 protected:
  void run(uint64_t limitMs) {
    sim.setTimeLimit(limitMs);
    sim.run(InstallerMain, InstallerTemplates);
  }
  RepaintSim sim;
};

// The header is 600 wide and covers rows 0 to 298. Any repaint that overlaps it would redraw the
// header picture.
constexpr Rect kHeader{0, 0, 600, 299};  // the header picture's rows, above the pages

TEST_F(AnimationRepaints, TheFoldOntoTheProgressPageNeverRepaintsTheHeader) {
  // The fold starts 50 ms after the press and lasts 300 ms: 500 + 50 + 300 = 850. The run stops at
  // 845.
  constexpr uint64_t kPress = 500, kFolded = kPress + 50 + 300;
  sim.click(kPress, kInstallerWindowId, 296, 358);  // 立即安装
  run(kFolded - 5);  // before the unpacking
  int counterTicks = 0;
  for (const RepaintSim::Repaint& r : sim.repaints()) {
    if (r.time <= kPress + 50) continue;  // the press on the button itself
    counterTicks += r.control == 百分比.control;
    EXPECT_FALSE(Overlaps(r.area.before, kHeader) || Overlaps(r.area.now, kHeader))
        << "control " << r.control << " at " << r.time;
  }
  // The count includes every recorded change to 百分比 after 550, not only distinct times.
  EXPECT_GT(counterTicks, 25) << "the progress counter ticks all along";
}

// From 1000 the install is set to phase 2 with the unpacking begun, and the timer period is set to
// 10 ms. The run ends 520 ms after the fold's end at 1440.
TEST_F(AnimationRepaints, TheFadeRepaintsOnlyThePicture) {
  sim.at(1000, [] {
    InstallPhase = 2;
    UnpackingBegun = true;
    WriteProperty(分组框EX1, prop::GroupVisible, 0);
    WriteProperty(分组框EX4, prop::GroupVisible, 1);
    WriteProperty(时钟1, prop::TimerPeriod, 10);
  });
  run(1000 + 440 + 520);
  std::set<uint64_t> steps;
  for (const RepaintSim::Repaint& r : sim.repaints()) {
    if (r.time <= 1000 + 440) continue;  // the fold onto the finish page
    EXPECT_EQ(r.control, 完成.control) << "at " << r.time;
    // Every step repaints the same box, so the fade never moves or grows the area it touches.
    EXPECT_EQ(r.area.now, (Rect{99, 84, 400, 100}));
    steps.insert(r.time);
  }
  // The set counts distinct times, so several repaints at the same time count once.
  EXPECT_EQ(steps.size(), 51u);
}

}  // namespace
