// Loading a window again while a transition or a modal loop up the stack
// still holds its earlier load.
#include "tests/support/runtime_fixture.h"

namespace {

class WindowReload : public RuntimeFixture {};

TEST_F(WindowReload, DuringItsFadeOutEndsTheTransitionAndLeavesTheNewLoadAlone) {
  uint64_t transitionReturned = 0;
  sim.at(100, [&] {
    SkinWindowCommand(TestSkin, kTransitionCommand, kZoomAndFade, kHideMode);
    transitionReturned = sim.now();
  });
  sim.at(125, [] { LoadWindow(TestWindow, false); });
  SimRunResult result = run(1000);

  EXPECT_FALSE(result.exited);  // the new load keeps the message loop going
  EXPECT_EQ(transitionReturned, 130u);  // at the frame after the reload
  for (const TransitionFrame& f : sim.frames()) EXPECT_LT(f.time, 125u) << f.alpha;
  // Neither moved off screen nor hidden by what was left of the fade-out.
  EXPECT_TRUE(window().exists);
  EXPECT_TRUE(window().shown);
  EXPECT_EQ(window().rect, kPlace);
  EXPECT_TRUE(sim.fatalErrors().empty());
}

TEST_F(WindowReload, DuringItsModalLoopEndsThatLoopAndGivesBackWhatItDisabled) {
  uint64_t modalLoadReturned = 0;
  bool ownerEnabledDuringModal = true, ownerEnabledAfterReload = false;
  sim.at(100, [&] {
    LoadWindow(SecondWindow, true);
    modalLoadReturned = sim.now();
  });
  sim.at(150, [&] { ownerEnabledDuringModal = window().enabled; });
  sim.at(200, [] { LoadWindow(SecondWindow, false); });
  sim.at(250, [&] { ownerEnabledAfterReload = window().enabled; });
  SimRunResult result = run(1000);

  EXPECT_FALSE(result.exited);
  EXPECT_FALSE(ownerEnabledDuringModal);
  EXPECT_TRUE(ownerEnabledAfterReload);
  EXPECT_EQ(modalLoadReturned, 200u);  // its window went with the reload
  const WindowView* second = sim.screen().window(kSecondWindowId);
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(second->exists);
  EXPECT_TRUE(second->shown);
  EXPECT_TRUE(second->enabled);
  EXPECT_TRUE(window().enabled);
}

}  // namespace
