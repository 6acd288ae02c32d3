// Which control takes a press, when a click or a toggle happens, and the
// hover and pressed looks.
#include "tests/support/case_names.h"
#include "tests/support/runtime_fixture.h"

namespace {

class Presses : public RuntimeFixture {};

// Pressed at 100 at the press point, moved to the release point at 150 and released at 200;
// `events` is the log expected afterwards.
struct PressCase {
  const char* what;
  int pressX, pressY, releaseX, releaseY;
  std::vector<std::string> events;
};

class PressRouting : public RuntimeFixture, public testing::WithParamInterface<PressCase> {};

TEST_P(PressRouting, GoesToTheFrontmostShownControl) {
  const PressCase& c = GetParam();
  sim.press(100, kTestWindowId, c.pressX, c.pressY);
  sim.moveTo(150, kTestWindowId, c.releaseX, c.releaseY);
  sim.release(200);
  run(500);
  EXPECT_EQ(Log().events, c.events) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PressRouting,
    testing::Values(
        PressCase{"a click on the button", 20, 20, 30, 25, {"click"}},
        PressCase{"pressed on the button, released outside", 20, 20, 150, 20, {}},
        PressCase{"pressed outside, released on the button", 150, 20, 20, 20, {}},
        PressCase{"the check box toggles before its event", 20, 55, 20, 55, {"toggled to 0"}},
        PressCase{"check box released elsewhere", 20, 55, 150, 55, {}},
        PressCase{"a label acts on the press, with its place", 15, 83, 150, 5, {"link 5,3"}},
        PressCase{"a disabled label swallows the press", 20, 115, 20, 115, {}},
        PressCase{"an empty spot of a page", 150, 150, 150, 150, {"page"}},
        PressCase{"a picture", 300, 10, 300, 10, {"picture"}},
        PressCase{"nothing there", 150, 50, 150, 50, {}}),
    NamedBy<&PressCase::what>());

// The check box starts ticked: the first click logs 0, the second logs 1, and it ends ticked.
TEST_F(Presses, TickingTwiceReadsZeroThenOne) {
  sim.click(100, kTestWindowId, 20, 55);
  sim.click(300, kTestWindowId, 20, 55);
  run(600);
  EXPECT_EQ(Log().events, (std::vector<std::string>{"toggled to 0", "toggled to 1"}));
  EXPECT_TRUE(window().control("check").ticked);
}

// Writing the tick at 50 clears the box without logging a toggle, and the click at 100 lands on
// the disabled button, so the log stays empty.
TEST_F(Presses, ADisabledButtonTakesNoClickAndAWrittenTickRaisesNothing) {
  sim.at(50, [] {
    WriteProperty(TestButton, prop::ButtonDisabled, 1);
    WriteProperty(TestCheckBox, prop::CheckTicked, 0);
  });
  sim.click(100, kTestWindowId, 20, 20);
  run(500);
  EXPECT_TRUE(Log().events.empty());
  EXPECT_FALSE(window().control("check").ticked);
}

TEST_F(Presses, LabelsShowHoverAndPressedLooksButADisabledOneShowsNone) {
  bool hovering = false, pressed = false, disabledHover = true;
  // The link label lies under (20,85) and the disabled label under (20,115).
  sim.moveTo(100, kTestWindowId, 20, 85);
  sim.at(110, [&] { hovering = window().control("link").hover; });
  sim.press(200, kTestWindowId, 20, 85);
  sim.at(210, [&] { pressed = window().control("link").pressed; });
  // The release at 250 ends the pressed look, which the last check confirms.
  sim.release(250);
  sim.moveTo(300, kTestWindowId, 20, 115);
  sim.at(310, [&] { disabledHover = window().control("disabled").hover; });
  run(500);
  EXPECT_TRUE(hovering);
  EXPECT_TRUE(pressed);
  EXPECT_FALSE(disabledHover);
  EXPECT_FALSE(window().control("link").pressed);
}

// Once the button is hidden, a click at its spot reaches nothing, so nothing is logged.
TEST_F(Presses, AHiddenControlIsPassedOver) {
  sim.at(50, [] { WriteProperty(TestButton, prop::ButtonVisible, 0); });
  sim.click(100, kTestWindowId, 20, 20);
  run(500);
  EXPECT_TRUE(Log().events.empty());
  EXPECT_FALSE(window().control("button").shown);
}

}  // namespace
