// The zoom-and-fade transitions of the skinned window control.
#include "tests/support/case_names.h"
#include "tests/support/runtime_fixture.h"

namespace {

class Transitions : public RuntimeFixture {
 protected:
  // Alpha of each recorded frame, in the order the frames were drawn.
  std::vector<int> alphas() const {
    std::vector<int> out;
    for (const TransitionFrame& f : sim.frames()) out.push_back(f.alpha);
    return out;
  }
};

struct FrameCase {
  const char* what;
  int height;  // of the 400-wide test window
  int mode;
  // Expected alphas, frame by frame.
  std::vector<int> alphas;
};

class TransitionFrames : public Transitions, public testing::WithParamInterface<FrameCase> {};

// The peak alpha is height / 1.5, capped at 255, and the step is peak / 6. Hide runs from peak
// down by the step over 7 frames. Show starts at one step and rises by the step, with a final
// frame at 255.
TEST_P(TransitionFrames, FollowThePeakAndStepOfTheWindowsSize) {
  const FrameCase& c = GetParam();
  sim.at(100, [&] {
    WriteProperty(TestWindow, prop::Height, c.height);
    SkinWindowCommand(TestSkin, kTransitionCommand, kZoomAndFade, c.mode);
  });
  run(1000);
  EXPECT_EQ(alphas(), c.alphas) << c.what;
}

// Worked: a height of 300 gives peak 200 and step 33, so hide ends at 200 - 6 x 33 = 2. A height
// of 450 gives peak 255 and step 42, ending at 3. A height of 0 gives no frames.
INSTANTIATE_TEST_SUITE_P(
    Cases, TransitionFrames,
    testing::Values(
        // 300 / 1.5 = 200: peak 200, step 33.
        FrameCase{"show", 300, kShowMode, {33, 33, 66, 99, 132, 165, 198, 255}},
        FrameCase{"hide", 300, kHideMode, {200, 167, 134, 101, 68, 35, 2}},
        // 450 and more: peak 255, step 42.
        FrameCase{"hide at full size", 450, kHideMode, {255, 213, 171, 129, 87, 45, 3}},
        FrameCase{"no height draws nothing", 0, kHideMode, {}}),
    NamedBy<&FrameCase::what>());

// The command returns after its 7 frames, 10 ms apart (70 ms). The window ends at screen size plus
// 100 on each axis, out of sight but still shown.
TEST_F(Transitions, HideShrinksTowardTheCentreThenMovesOffScreen) {
  uint64_t returned = 0;
  sim.at(100, [&] {
    SkinWindowCommand(TestSkin, kTransitionCommand, kZoomAndFade, kHideMode);
    returned = sim.now();
  });
  run(1000);
  ASSERT_EQ(sim.frames().size(), 7u);
  // 400 x 300: peak 200; the frame of alpha 167 is inset by 33.
  EXPECT_EQ(sim.frames()[1].rect, (Rect{kPlace.left + 33, kPlace.top + 33, 400 - 66, 300 - 66}));
  EXPECT_EQ(returned - 100, 70u);
  EXPECT_EQ(window().rect, (Rect{1920 + 100, 1080 + 100, 400, 300}));
  EXPECT_TRUE(window().shown);  // neither hidden nor destroyed
}

// No frames are drawn for an invisible window, yet the call still takes 70 ms, and the window
// stays hidden.
TEST_F(Transitions, AHiddenWindowShowsNothingButTakesItsSevenFrames) {
  uint64_t returned = 0;
  sim.at(100, [&] {
    WriteProperty(TestWindow, prop::Visible, 0);
    SkinWindowCommand(TestSkin, kTransitionCommand, kZoomAndFade, kHideMode);
    returned = sim.now();
  });
  run(1000);
  EXPECT_TRUE(sim.frames().empty());
  EXPECT_EQ(returned - 100, 70u);
  EXPECT_FALSE(window().shown);
}

// A 10 ms timer ticks once per 10 ms frame, so 7 ticks are logged by the time the command returns.
TEST_F(Transitions, EventsAreHandledBetweenFrames) {
  size_t ticksDuring = 0;
  sim.at(100, [&] {
    WriteProperty(TestTimer, prop::TimerPeriod, 10);
    SkinWindowCommand(TestSkin, kTransitionCommand, kZoomAndFade, kHideMode);
    ticksDuring = Log().ticks.size();
  });
  run(1000);
  EXPECT_EQ(ticksDuring, 7u);
}

// Only kTransitionCommand with kZoomAndFade does anything; another command or effect draws no
// frame and leaves the rect at kPlace.
TEST_F(Transitions, OtherCommandsAndEffectsDoNothing) {
  sim.at(100, [] {
    SkinWindowCommand(TestSkin, 1234, kZoomAndFade, kHideMode);
    SkinWindowCommand(TestSkin, kTransitionCommand, 3, kHideMode);
  });
  run(500);
  EXPECT_TRUE(sim.frames().empty());
  EXPECT_EQ(window().rect, kPlace);
}

}  // namespace
