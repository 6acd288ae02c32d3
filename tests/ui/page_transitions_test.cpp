// The window's folds between pages and the fade of the finish picture, on
// the virtual clock.
#include <algorithm>

#include "tests/support/installer_fixture.h"

namespace {

constexpr uint64_t kStart = 1000;  // the window has long finished opening

// from, from + step, ..., to
std::vector<int> Steps(int from, int to, int step) {
  std::vector<int> out;
  // Runs from `from` toward `to` in the direction of `step`'s sign, with both ends included when
  // `to` lies on the grid; Steps(440, 300, -10) gives the 15 heights from 440 down to 300.
  for (int h = from; step > 0 ? h <= to : h >= to; h += step) out.push_back(h);
  return out;
}

std::vector<int> Joined(std::initializer_list<std::vector<int>> parts) {
  std::vector<int> out;
  for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

class PageTransitions : public InstallerFixture {};

// --- Frame heights ------------------------------------------------------------

struct FoldCase {
  const char* name;
  int32_t phase;
  int startHeight;
  bool growOnly;  // start 时钟2 instead of 时钟1
  std::vector<int> heights;  // every height written, the start height first
  int ticks;                 // of the shrink and the grow together
};

class FoldHeights : public PageTransitions, public testing::WithParamInterface<FoldCase> {};

TEST_P(FoldHeights, StepByTenAndEndOnTheExactHeight) {
  const FoldCase& c = GetParam();
  // Runs at kStart on the simulated machine. It sets the phase, marks unpacking begun only for
  // phase 2, writes the start height and starts the chosen timer with a 10 ms period.
  sim.at(kStart, [&c] {
    InstallPhase = c.phase;
    UnpackingBegun = c.phase == 2;
    WriteProperty(InstallerWindow, prop::Height, c.startHeight);
    WriteProperty(c.growOnly ? 时钟2 : 时钟1, prop::TimerPeriod, 10);
  });
  runInstaller(3000);

  EXPECT_EQ(sim.heightsFrom(kStart), c.heights);
  // The fold lasts exactly `ticks` ticks of 10 ms, counted up to its last height write.
  EXPECT_EQ(sim.heightWrites().back().time - kStart, 10u * c.ticks);
  EXPECT_EQ(shown("时钟1").period, 0);
  EXPECT_EQ(shown("时钟2").period, 0);
  EXPECT_EQ(installerView().rect.top, 315) << "the top edge stays";
}

// Phase 0 narrows to 300 and phase 2 to 230, taking 15 and 22 ticks each way. The end write shares
// the tick of the step that reaches or passes it, so 305 steps to 295, is set to 300, then grows
// in 15 more ticks, 16 in all.
INSTANTIATE_TEST_SUITE_P(
    Cases, FoldHeights,
    testing::Values(
        FoldCase{"PhaseZeroFromFullHeight", 0, 450, false,
                 Joined({{450}, Steps(440, 300, -10), {300}, Steps(310, 450, 10), {450}}), 30},
        FoldCase{"PhaseTwoFromFullHeight", 2, 450, false,
                 Joined({{450}, Steps(440, 230, -10), {230}, Steps(240, 450, 10), {450}}), 44},
        FoldCase{"ShrinkOffTheGrid", 0, 305, false,
                 Joined({{305, 295, 300}, Steps(310, 450, 10), {450}}), 16},
        FoldCase{"ShrinkFromTheNarrowHeight", 0, 300, false,
                 Joined({{300, 290, 300}, Steps(310, 450, 10), {450}}), 16},
        FoldCase{"ShrinkFromBelowTheNarrowHeight", 0, 120, false,
                 Joined({{120, 110, 300}, Steps(310, 450, 10), {450}}), 16},
        FoldCase{"GrowOffTheGrid", 0, 445, true, {445, 455, 450}, 1}),
    [](const testing::TestParamInfo<FoldCase>& info) { return std::string(info.param.name); });

// --- The finish fold and the fade -----------------------------------------------

// The installer as the unpacking leaves it: phase 2, the progress page shown,
// and the fold onto the finish page started.
void StartFinishFold() {
  // Phase 2 makes the fold narrow to 230; 分组框EX4 replaces 分组框EX1 and 时钟1 starts with a 10 ms
  // period.
  InstallPhase = 2;
  UnpackingBegun = true;
  WriteProperty(分组框EX1, prop::GroupVisible, 0);
  WriteProperty(分组框EX4, prop::GroupVisible, 1);
  WriteProperty(时钟1, prop::TimerPeriod, 10);
}

TEST_F(PageTransitions, TheFinishFoldCutsTheHeaderAndShowsTheFinishPageOutOfSight) {
  sim.at(kStart, StartFinishFold);
  runInstaller(3000);

  // 22 ticks of 10 ms take the window from 450 to 230 at kStart + 220; one ms before that, it is
  // still 240 with the old header.
  const uint64_t narrow = kStart + 220;
  const WindowView& before = *sim.screenAt(narrow - 1)->window(kInstallerWindowId);
  EXPECT_EQ(before.rect.height, 240);
  EXPECT_TRUE(before.control("分组框EX4").shown);
  EXPECT_EQ(before.control("logo").pictureBytes, HeaderPicture().size);

  // At the narrowest height the header becomes the finish picture at 600 x 230, and 分组框EX4 gives
  // way to 分组框EX5.
  const WindowView& at = *sim.screenAt(narrow)->window(kInstallerWindowId);
  EXPECT_EQ(at.rect.height, 230);
  EXPECT_EQ(at.control("logo").rect, (Rect{0, 0, 600, 230}));
  EXPECT_EQ(at.control("logo").pictureBytes, FinishHeaderPicture().size);
  EXPECT_FALSE(at.control("分组框EX4").shown);
  EXPECT_TRUE(at.control("分组框EX5").shown);
  EXPECT_TRUE(at.control("立即体验").shown);
}

TEST_F(PageTransitions, TheFinishPictureFadesInOnlyOnceTheWindowIsWholeAgain) {
  sim.at(kStart, StartFinishFold);
  runInstaller(3000);

  const uint64_t full = kStart + 440;  // 22 ticks down, 22 up
  std::vector<int> opacities;
  uint64_t firstRise = 0, reachedFull = 0;
  // Keeps only the changes of 完成's opacity across the screen record, with the times of the first
  // step and of full opacity.
  for (const ScreenShot& shot : sim.screenHistory()) {
    const WindowView* w = shot.window(kInstallerWindowId);
    if (!w) continue;
    const int o = w->control("完成").opacity;
    if (opacities.empty() || opacities.back() != o) {
      opacities.push_back(o);
      if (o == 5) firstRise = shot.time;
      if (o == 255) reachedFull = shot.time;
    }
  }
  EXPECT_EQ(opacities, Joined({{0}, Steps(5, 255, 5)}));
  // The fade starts the tick after the window is whole again and rises 5 a tick: 5 at full + 10,
  // and 255 after 51 ticks, at full + 510.
  EXPECT_EQ(firstRise, full + 10);
  EXPECT_EQ(reachedFull, full + 510) << "51 ticks";
  EXPECT_EQ(shown("时钟4").period, 0);
  EXPECT_EQ(shown("完成").opacity, 255);
  EXPECT_EQ(installerView().rect.height, 450);
}

TEST_F(PageTransitions, AFoldOfPhaseZeroTouchesNoPage) {
  sim.at(kStart, [] {
    WriteProperty(分组框EX3, prop::GroupVisible, 1);
    WriteProperty(时钟1, prop::TimerPeriod, 10);
  });
  runInstaller(3000);
  // The licence panel was cut by the fold and shows whole again.
  EXPECT_EQ(sim.screenAt(kStart + 150)->window(kInstallerWindowId)->rect.height, 300);
  for (const char* page : {"分组框EX1", "分组框EX3"}) EXPECT_TRUE(shown(page).shown) << page;
  for (const char* page : {"分组框EX2", "分组框EX4", "分组框EX5"})
    EXPECT_FALSE(shown(page).shown) << page;
  // The header keeps its 300 height, and the fade never starts.
  EXPECT_EQ(shown("logo").rect.height, 300);
  EXPECT_EQ(shown("完成").opacity, 0);
  EXPECT_EQ(shown("时钟4").period, 0);
}

}  // namespace
