// What the installer window shows when the Windows backend paints only what
// changed: a pointer look goes as soon as its cause does, and what the
// unpacking's progress handler writes shows at each event, although the
// unpacking handles no event in between.
#include <gtest/gtest.h>

#include <algorithm>

#include "deploy/unpack_progress.h"
#include "tests/support/painting_sim.h"
#include "tests/support/zip_control_stub.h"

namespace {

class DrawnScreen : public testing::Test {
 protected:
  void SetUp() override {
    ResetZipControlStub();
    CurrentDeployment() = {};
  }
  void run(uint64_t limitMs) {
    sim.setTimeLimit(limitMs);
    sim.run(InstallerMain, InstallerTemplates);
  }
  // At `time`, `control` is drawn without the hover and the pressed look.
  void expectPlainAt(uint64_t time, ControlRef control) {
    sim.at(time, [this, time, control] {
      EXPECT_FALSE(sim.drawn(control).hover) << "at " << time;
      EXPECT_FALSE(sim.drawn(control).pressed) << "at " << time;
    });
  }
  PaintingSim sim;
};

// --- Pointer looks ----------------------------------------------------------------

constexpr int kCloseMarkX = 585, kCloseMarkY = 16;  // the middle of 关闭

TEST_F(DrawnScreen, AMessageBoxTakesTheLooksOfTheWindowItDisables) {
  // The unpacking fails, and the box that says so opens with the pointer
  // resting on the close mark, which has its hover colour.
  ScriptedUnpack failing;
  failing.result = 0;
  failing.failure = UnpackFailure::FolderNotCreatable;
  ScriptUnpack(failing);
  sim.click(500, kInstallerWindowId, 296, 358);  // 立即安装
  sim.moveTo(700, kInstallerWindowId, kCloseMarkX, kCloseMarkY);
  sim.at(750, [this] { EXPECT_TRUE(sim.drawn(关闭).hover) << "the mark's hover colour"; });
  sim.answerNextMessageBox(1, 300);
  // The pointer goes on to the box's button, over the window it disables.
  sim.at(950, [this] {
    ASSERT_EQ(sim.messageBoxes().size(), 1u) << "the failure is told";
    sim.moveTo(sim.now(), kInstallerWindowId, 300, 200);
  });
  expectPlainAt(1000, 关闭);
  expectPlainAt(1400, 关闭);
  run(1500);
  ASSERT_EQ(sim.messageBoxes().size(), 1u);
  EXPECT_LT(sim.messageBoxes()[0].closed, 1400u);
}

TEST_F(DrawnScreen, ThePointerLeavingTheWindowTakesTheHoverLook) {
  sim.moveTo(1000, kInstallerWindowId, 296, 358);  // 立即安装
  sim.at(1050, [this] { EXPECT_TRUE(sim.drawn(立即安装).hover); });
  sim.moveTo(1100, kInstallerWindowId, 700, 200);  // beyond its right edge
  expectPlainAt(1200, 立即安装);
  run(1300);
}

// --- The unpacking's progress ---------------------------------------------------------

TEST_F(DrawnScreen, EachProgressEventIsDrawnBeforeTheNextEntry) {
  ScriptedUnpack script;
  for (int32_t value : {10, 20, 30, 40})
    script.events.push_back({value, "D:\\\\Zorvane\\file" + std::to_string(value) + ".txt"});
  script.entryMs = 50;
  ScriptUnpack(script);
  sim.click(500, kInstallerWindowId, 296, 358);  // 立即安装
  run(2000);
  ASSERT_EQ(UnpackCalls().size(), 1u) << "the fold ended with the unpacking";

  // In order, and each of them: no event is handled between the entries,
  // so nothing else comes between them.
  const std::vector<Text>& percentages = sim.drawnCaptions(百分比);
  const std::vector<Text>& statuses = sim.drawnCaptions(正在);
  auto from = std::find(percentages.begin(), percentages.end(), "10%");
  EXPECT_EQ(std::vector<Text>(from, std::min(from + 4, percentages.end())),
            (std::vector<Text>{"10%", "20%", "30%", "40%"}));
  for (const auto& [value, path] : script.events)
    EXPECT_NE(std::find(statuses.begin(), statuses.end(), "正在释放文件..." + path), statuses.end())
        << "the status line at " << value;
}

TEST_F(DrawnScreen, EventsInQuickSuccessionAreDrawn25TimesASecond) {
  ScriptedUnpack script;
  for (int32_t value = 1; value <= 40; ++value) script.events.push_back({value, ""});
  script.entryMs = 4;
  ScriptUnpack(script);
  sim.click(500, kInstallerWindowId, 296, 358);  // 立即安装
  run(2000);
  ASSERT_EQ(UnpackCalls().size(), 1u);
  // 160 ms of entries: drawn at the first event and every tenth after it,
  // and what the last changed by the loop once the call ended.
  const std::vector<Text>& percentages = sim.drawnCaptions(百分比);
  auto first = std::find(percentages.begin(), percentages.end(), "1%");
  EXPECT_EQ(std::vector<Text>(first, std::min(first + 5, percentages.end())),
            (std::vector<Text>{"1%", "11%", "21%", "31%", "40%"}));
}

}  // namespace
