// The first page, the licence panel and the custom-install page, as the
// user moves between them.
#include "tests/support/case_names.h"
#include "tests/support/installer_fixture.h"

namespace {

class FirstPages : public InstallerFixture {
 protected:
  // The installer window as the screen record shows it at `time`, read once the run is over.
  const WindowView& at(uint64_t time) const {
    return *sim.screenAt(time)->window(kInstallerWindowId);
  }
  bool panelOpen(uint64_t time) const { return at(time).control("分组框EX3").shown; }
};

TEST_F(FirstPages, TheLicenceLinkTogglesThePanelAndItsMarkClosesIt) {
  // Clicks at 1000, 1200 and 1400 open, close and reopen the panel. Each release comes 50 ms after
  // its press, so the checks at 1100, 1300 and 1500 each see one result.
  for (uint64_t t : {1000, 1200, 1400}) clickOn(t, "用户使用许可协议");
  clickOn(1600, "协议关闭");
  clickOn(1800, "用户使用许可协议");
  runInstaller(2000);
  EXPECT_TRUE(panelOpen(1100));
  EXPECT_FALSE(panelOpen(1300));
  EXPECT_TRUE(panelOpen(1500));
  EXPECT_FALSE(panelOpen(1700));
  EXPECT_TRUE(panelOpen(1900));
  EXPECT_TRUE(at(1500).control("协议编辑框").shown);
  EXPECT_EQ(installerView().rect.height, 450);
}

TEST_F(FirstPages, UntickingTheAgreementDisablesInstallAndTheCustomLinkInThatOrder) {
  // Unticks 已阅读同意; the press, drag and release on 自定义安装 that follow must then change nothing.
  clickOn(1000, "已阅读同意");
  // The disabled link neither switches pages nor starts a fold nor drags.
  pressOn(1200, "自定义安装");
  sim.moveBy(1250, 40, 20);
  sim.release(1300);
  clickOn(1400, "用户使用许可协议");
  bool linkOffButInstallOn = false;
  // Scans every screen recorded so far for one where 自定义安装 is already disabled while 立即安装 is not,
  // which would mean the two were disabled in the other order.
  sim.at(1500, [&] {
    for (const ScreenShot& shot : sim.screenHistory()) {
      const WindowView* w = shot.window(kInstallerWindowId);
      if (w && w->control("自定义安装").disabled && !w->control("立即安装").disabled)
        linkOffButInstallOn = true;
    }
  });
  clickOn(1600, "已阅读同意");
  runInstaller(2000);

  const WindowView& off = at(1550);
  EXPECT_FALSE(off.control("已阅读同意").ticked);
  EXPECT_TRUE(off.control("立即安装").disabled);
  EXPECT_TRUE(off.control("自定义安装").disabled);
  EXPECT_FALSE(off.control("用户使用许可协议").disabled);
  EXPECT_FALSE(linkOffButInstallOn);
  EXPECT_TRUE(off.control("分组框EX1").shown);
  EXPECT_FALSE(off.control("分组框EX2").shown);
  EXPECT_TRUE(off.control("分组框EX3").shown) << "the licence link still works";
  EXPECT_TRUE(sim.heightsFrom(1000).empty()) << "no fold";
  // 660 = (1920 − 600) / 2 and 315 = (1080 − 450) / 2: this is the centred place the window had,
  // so the drag at 1250 moved nothing.
  EXPECT_EQ(off.rect, (Rect{660, 315, 600, 450})) << "no drag";

  EXPECT_TRUE(shown("已阅读同意").ticked);
  EXPECT_FALSE(shown("立即安装").disabled);
  EXPECT_FALSE(shown("自定义安装").disabled);
}

TEST_F(FirstPages, TheCustomLinkAndBackSwitchAtOnceThenFoldAndLeaveTheLicenceOpen) {
  clickOn(900, "用户使用许可协议");
  pressOn(1000, "自定义安装");
  sim.release(1050);
  clickOn(1500, "返回");
  runInstaller(2500);

  // The new page is in place before the fold's first tick.
  const WindowView& switched = at(1000);
  // Checked at 1000, the press's own time: the page switches on the press, before the window has
  // lost any height.
  EXPECT_EQ(switched.rect.height, 450);
  EXPECT_FALSE(switched.control("分组框EX1").shown);
  EXPECT_TRUE(switched.control("分组框EX2").shown);
  EXPECT_TRUE(switched.control("目录").shown);
  // 15 ticks of 10 ms take 450 down to 300 by 1150, and 15 more bring it back by 1300.
  EXPECT_EQ(at(1150).rect.height, 300);
  EXPECT_EQ(at(1300).rect.height, 450);

  const WindowView& back = at(1550);  // 返回 acts on the click's release
  EXPECT_TRUE(back.control("分组框EX1").shown);
  EXPECT_FALSE(back.control("分组框EX2").shown);
  EXPECT_EQ(at(1700).rect.height, 300);
  EXPECT_EQ(installerView().rect.height, 450);
  EXPECT_TRUE(shown("分组框EX1").shown);
  EXPECT_TRUE(shown("分组框EX3").shown);
  // Moving between these pages leaves InstallPhase at 0, and 分组框EX3, opened at 900, stays shown.
  EXPECT_EQ(InstallPhase, 0);
}

TEST_F(FirstPages, TwoSwitchesDuringTheShrinkGiveOneFoldOntoTheLastPage) {
  pressOn(1000, "自定义安装");
  sim.release(1002);
  // 返回 is pressed while the fold has not yet cut it off.
  pressOn(1004, "返回");
  sim.release(1008);
  runInstaller(2000);
  // Both switches share one fold: 30 ticks of 10 ms end at 1300, and only the last page, 分组框EX1,
  // is left shown.
  EXPECT_EQ(sim.heightsFrom(1000).size(), 32u) << "15 steps down, 15 up, two end writes";
  EXPECT_EQ(sim.heightWrites().back().time, 1300u);
  EXPECT_TRUE(shown("分组框EX1").shown);
  EXPECT_FALSE(shown("分组框EX2").shown);
}

// The fold asked for while the window still unfolds takes over: the window
// folds down from where it stands, unfolds once, and ends at 450 exactly on
// the page of the last switch.
TEST_F(FirstPages, ASwitchDuringTheGrowFoldsFromTheHeightReached) {
  pressOn(1000, "自定义安装");
  sim.release(1002);
  // The grow began at 1160; 返回 shows whole again at 440 (1290).
  pressOn(1290, "返回");
  sim.release(1295);
  runInstaller(2500);

  // Writes from the release on. The first is 430: the fold goes down from the height the grow had
  // reached.
  const std::vector<int> heights = sim.heightsFrom(1295);
  ASSERT_FALSE(heights.empty());
  // The first write of 300 is where the window turns.
  auto turn = std::find(heights.begin(), heights.end(), 300);
  ASSERT_NE(turn, heights.end());
  EXPECT_EQ(heights.front(), 430);
  // Each write up to the one before the turn is 10 below the write before it.
  for (auto it = heights.begin(); it + 1 != turn; ++it) EXPECT_EQ(it[1], it[0] - 10);
  EXPECT_EQ(turn[1], 300) << "the narrow height written once more";
  // After the repeated 300, each write rises by 10 up to the last one, which repeats 450 as the
  // end write.
  for (auto it = turn + 1; it + 2 != heights.end(); ++it) EXPECT_EQ(it[1], it[0] + 10);
  EXPECT_EQ(heights.back(), 450);
  EXPECT_EQ(heights.end()[-2], 450);

  EXPECT_EQ(installerView().rect.height, 450);
  EXPECT_TRUE(shown("分组框EX1").shown);
  EXPECT_FALSE(shown("分组框EX2").shown);
  EXPECT_EQ(shown("时钟1").period, 0);
  EXPECT_EQ(shown("时钟2").period, 0);
}


// --- The folder dialog ------------------------------------------------------------

struct BrowseCase {
  const char* what;
  FolderChoice answer;
  const char* folderAfter;  // the text of 目录 once the dialog has closed
  bool told;                // the user is told why the folder was not taken
};

class Browse : public FirstPages, public testing::WithParamInterface<BrowseCase> {};

TEST_P(Browse, TakesAChosenFolderWithOneClosingSeparatorAndNothingElse) {
  const BrowseCase& c = GetParam();
  // Fills 目录 first, so the cases that take no folder can show its earlier text kept.
  sim.typeText(900, kInstallerWindowId, 目录.control, "D:\\Earlier\\");
  pressOn(1000, "自定义安装");
  sim.answerNextFolderDialog(c.answer, 200);
  // Queued for every case, but only the unusable name opens a message box to take it.
  sim.answerNextMessageBox(1, 100);
  clickOn(1500, "浏览");
  runInstaller(2500);

  ASSERT_EQ(sim.folderDialogs().size(), 1u);
  EXPECT_EQ(sim.folderDialogs()[0].prompt, "选择安装目录：");
  EXPECT_FALSE(sim.folderDialogs()[0].includeFiles);
  EXPECT_EQ(sim.folderDialogs()[0].owner, kInstallerWindowId);
  // The dialog answers 200 ms after it opens, so it is still up at 1600 and the window is disabled
  // behind it.
  EXPECT_FALSE(at(1600).enabled) << "the window waits for the dialog";
  EXPECT_EQ(shown("目录").caption, c.folderAfter);
  EXPECT_TRUE(installerView().enabled);
  ASSERT_EQ(sim.messageBoxes().size(), c.told ? 1u : 0u);
  if (c.told) {
    const MessageBoxRecord& box = sim.messageBoxes()[0];
    EXPECT_EQ(box.model.title, "提示:");
    EXPECT_EQ(box.model.message, "所选文件夹的名称含有无法使用的字符，请选择其他文件夹。");
    EXPECT_EQ(box.model.captions, std::vector<Text>{"确定"});
    EXPECT_EQ(box.model.owner, kInstallerWindowId);
  }
}

using Outcome = FolderChoice::Outcome;

INSTANTIATE_TEST_SUITE_P(
    Cases, Browse,
    testing::Values(
        BrowseCase{"a folder", {Outcome::Chosen, "D:\\Apps"}, "D:\\Apps\\", false},
        BrowseCase{"a folder with blanks and Chinese",
                   {Outcome::Chosen, "D:\\Program Files\\软件"}, "D:\\Program Files\\软件\\",
                   false},
        BrowseCase{"the root of a drive doubles its separator", {Outcome::Chosen, "D:\\"},
                   "D:\\\\", false},
        BrowseCase{"cancelled", {Outcome::Cancelled, ""}, "D:\\Earlier\\", false},
        BrowseCase{"an item that is no folder", {Outcome::NoPath, ""}, "D:\\Earlier\\", false},
        BrowseCase{"an empty path", {Outcome::Chosen, ""}, "D:\\Earlier\\", false},
        BrowseCase{"a name code page 936 cannot write", {Outcome::NotRepresentable, ""},
                   "D:\\Earlier\\", true}),
    NamedBy<&BrowseCase::what>());

}  // namespace
