// The ways out: the close mark on every page, and the finish buttons.
#include <functional>

#include "tests/support/installer_fixture.h"

namespace {

// Each closing transition takes its seven frames of 10 ms, drawn or not; a
// pause ends once more than its time has passed, 1 ms over on this clock.
constexpr uint64_t kClosingFrames = 70;
constexpr uint64_t kClosePath = kClosingFrames + 301 + kClosingFrames + 101;

class WaysOut : public InstallerFixture {
 protected:
  void expectConfirmation(const MessageBoxRecord& box) {
    EXPECT_EQ(box.model.title, "提示:");
    EXPECT_EQ(box.model.message, "是否要退出安装程序？");
    EXPECT_EQ(box.model.captions, (std::vector<Text>{" 是 ", " 否 "}));
    EXPECT_EQ(box.model.owner, kInstallerWindowId);
  }
};

// A press, or a whole click, of the user on a control.
struct UserStep {
  uint64_t time;
  const char* control;
  bool click;
};

struct ClosePlace {
  const char* name;
  std::vector<UserStep> steps;  // before 2000
};

struct CloseCase {
  ClosePlace place;
  int answer;  // 1 " 是 ", 2 " 否 ", 0 closed without a choice
};

class CloseMark : public WaysOut, public testing::WithParamInterface<CloseCase> {};

TEST_P(CloseMark, AsksAndLeavesOnlyOnYes) {
  const CloseCase& c = GetParam();
  for (const UserStep& step : c.place.steps)
    step.click ? clickOn(step.time, step.control) : pressOn(step.time, step.control);
  sim.answerNextMessageBox(c.answer, 100);
  pressOn(2000, "关闭");
  WindowView before, after;
  sim.at(1999, [&] { before = *sim.screen().window(kInstallerWindowId); });
  sim.at(2300, [&] { after = *sim.screen().window(kInstallerWindowId); });
  if (c.answer != 1) {
    // Nothing changed, and the next press asks again.
    sim.answerNextMessageBox(1, 100);
    pressOn(2500, "关闭");
  }
  SimRunResult result = runInstaller(6000);

  const uint64_t yes = c.answer == 1 ? 2100 : 2600;
  ASSERT_EQ(sim.messageBoxes().size(), c.answer == 1 ? 1u : 2u);
  for (const MessageBoxRecord& box : sim.messageBoxes()) expectConfirmation(box);
  EXPECT_EQ(sim.messageBoxes()[0].opened, 2000u);
  EXPECT_TRUE(result.exited);
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.endTime, yes + kClosePath);
  if (c.answer != 1) {
    EXPECT_EQ(after.rect, before.rect);
    for (size_t i = 0; i < before.controls.size(); ++i)
      EXPECT_EQ(after.controls[i].shown, before.controls[i].shown) << before.controls[i].name;
    EXPECT_TRUE(after.enabled) << "the box gave the window back";
  }

  // The installer window's closing frames follow the answer; the hidden
  // start window's draw nothing.
  std::vector<int> alphas;
  for (const TransitionFrame& f : sim.frames())
    if (f.time >= yes) {
      EXPECT_EQ(f.window, kInstallerWindowId);
      alphas.push_back(f.alpha);
    }
  EXPECT_EQ(alphas, (std::vector<int>{255, 213, 171, 129, 87, 45, 3}));
  EXPECT_GT(installerView().rect.left, 1920) << "off the screen";
  // Nothing was installed; what the worker wrote stays.
  EXPECT_FALSE(sim.files().isFolder("D:\\Zorvane"));
  EXPECT_TRUE(sim.files().isFile(kTempArchive));
}

std::vector<CloseCase> CloseCases() {
  const ClosePlace places[] = {
      {"FirstPage", {}},
      {"LicencePanel", {{1000, "用户使用许可协议", true}}},
      {"CustomPage", {{1000, "自定义安装", false}}},
  };
  std::vector<CloseCase> cases;
  for (const ClosePlace& place : places)
    for (int answer : {1, 2, 0}) cases.push_back({place, answer});
  return cases;
}

std::string CloseCaseName(const testing::TestParamInfo<CloseCase>& info) {
  const char* answers[] = {"Closed", "Yes", "No"};
  return std::string(info.param.place.name) + answers[info.param.answer];
}

INSTANTIATE_TEST_SUITE_P(Places, CloseMark, testing::ValuesIn(CloseCases()), CloseCaseName);

TEST_F(WaysOut, AFoldGoesOnBehindTheConfirmation) {
  pressOn(1950, "自定义安装");
  sim.answerNextMessageBox(2, 500);
  pressOn(2000, "关闭");  // the window is folding: 400 high
  runInstaller(4000);
  ASSERT_EQ(sim.messageBoxes().size(), 1u);
  EXPECT_EQ(sim.messageBoxes()[0].closed, 2500u);
  const WindowView& behind = *sim.screenAt(2499)->window(kInstallerWindowId);
  EXPECT_FALSE(behind.enabled);
  EXPECT_EQ(behind.rect.height, 450);
  EXPECT_EQ(sim.heightWrites().back().time, 2250u);
  EXPECT_TRUE(behind.control("分组框EX2").shown);
  EXPECT_TRUE(installerView().enabled);
}

}  // namespace
