// The skinned message box: its buttons, its answer, and what it blocks.
#include "tests/support/runtime_fixture.h"

namespace {

class MessageBoxes : public RuntimeFixture {
 protected:
  // Starts at -1 so a test can tell the call never came back, since every answer checked here is
  // 0, 1 or 2.
  int32_t result = -1;
  // Schedules the box at `time` on the test window; the answer queued with answerNextMessageBox
  // before the run decides what it returns.
  void askAt(uint64_t time) {
    sim.at(time, [this] {
      result = SkinMessageBox("提示:", "是否要退出安装程序？", {" 是 ", " 否 "},
                              GetWindowHandle(TestSkin));
    });
  }
};

TEST_F(MessageBoxes, ReturnsTheButtonPressedWithCaptionsInOrder) {
  sim.answerNextMessageBox(2, 300);
  askAt(100);
  run(1000);
  EXPECT_EQ(result, 2);
  ASSERT_EQ(sim.messageBoxes().size(), 1u);
  const MessageBoxRecord& box = sim.messageBoxes()[0];
  EXPECT_EQ(box.model.title, "提示:");
  EXPECT_EQ(box.model.message, "是否要退出安装程序？");
  EXPECT_EQ(box.model.captions, (std::vector<Text>{" 是 ", " 否 "}));
  EXPECT_EQ(box.model.owner, kTestWindowId);
  // The box stays open for the delay given to answerNextMessageBox, 300 here.
  EXPECT_EQ(box.closed - box.opened, 300u);
}

TEST_F(MessageBoxes, ClosedWithoutAButtonGivesZero) {
  sim.answerNextMessageBox(0);
  askAt(100);
  run(1000);
  EXPECT_EQ(result, 0);
}

// The box opens at 100 and is answered 400 later, so it is open from 100 to 500; the click at 250
// falls inside that span and the one at 700 after it.
TEST_F(MessageBoxes, WhileOpenTheWindowTakesNoInputButTimersTick) {
  sim.answerNextMessageBox(1, 400);
  sim.at(90, [] { WriteProperty(TestTimer, prop::TimerPeriod, 10); });
  askAt(100);
  bool enabledDuring = true;
  sim.at(200, [&] { enabledDuring = window().enabled; });
  sim.click(250, kTestWindowId, 20, 20);
  // Stops the timer so that no ticks after the box closes are counted.
  sim.at(600, [] { WriteProperty(TestTimer, prop::TimerPeriod, 0); });
  sim.click(700, kTestWindowId, 20, 20);
  run(1000);
  EXPECT_FALSE(enabledDuring);
  EXPECT_TRUE(window().enabled);
  EXPECT_EQ(Log().events, (std::vector<std::string>{"click"}));  // only the later one
  size_t ticksWhileOpen = 0;
  for (uint64_t t : Log().ticks) ticksWhileOpen += (t > 100 && t < 500);
  // A period of 10 set at 90 ticks at 110, 120, …, 490 inside the open span: (490 − 110) / 10 + 1
  // = 39.
  EXPECT_EQ(ticksWhileOpen, 39u);  // 110 to 490
}

// The program disables the test window at 90, before the box opens; on closing, the box re-enables
// only the second window, which it disabled itself.
TEST_F(MessageBoxes, GivesBackOnlyWhatItDisabledItself) {
  sim.at(50, [] { LoadWindow(SecondWindow, false); });
  sim.at(90, [] { WriteProperty(TestWindow, prop::Disabled, 1); });
  sim.answerNextMessageBox(1, 100);
  askAt(100);
  bool secondEnabledDuring = true;
  sim.at(150, [&] { secondEnabledDuring = sim.screen().window(kSecondWindowId)->enabled; });
  run(1000);
  EXPECT_FALSE(secondEnabledDuring);
  EXPECT_TRUE(sim.screen().window(kSecondWindowId)->enabled);
  EXPECT_FALSE(window().enabled);  // disabled before the box opened
}

TEST_F(MessageBoxes, TheOwnersEndClosesTheBoxWithZero) {
  askAt(100);
  // No answer is queued, so only the owner's close at 300 ends the box.
  sim.systemClose(300, kTestWindowId);
  run(1000);
  EXPECT_EQ(result, 0);
}

}  // namespace
