// The whole deployment of the carried archive through the real ZIP control on
// the simulated machine: "tmp.zip" as the worker wrote it, unpacked as the
// grow tick starts it, with faults put into the simulated file system.
#include <fstream>
#include <iterator>

#include "tests/deploy/numbered_archive.h"
#include "tests/support/case_names.h"
#include "tests/support/deploy_fixture.h"

#ifndef ZORVANE_TEST_ARCHIVE_ENTRY
#error "ZORVANE_TEST_ARCHIVE_ENTRY must name the file that was packed"
#endif

namespace {

constexpr uint64_t kInstall = 500;
// The window has unfolded onto the progress page: the click's release, then
// 15 ticks down and 15 up.
constexpr uint64_t kUnpack = kInstall + 50 + 300;

std::vector<uint8_t> PackedProgram() {
  std::ifstream in(ZORVANE_TEST_ARCHIVE_ENTRY, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

class CarriedArchive : public DeployFixture {
 protected:
  // The installation as the user starts it; the grow tick unpacks.
  void installAndUnpack() { clickInstall(kInstall); }

  // The distinct positions of the bar from the unpacking on.
  std::vector<int32_t> barPositions() const {
    std::vector<int32_t> seen;
    for (const ScreenShot& shot : sim.screenHistory()) {
      const WindowView* w = shot.window(kInstallerWindowId);
      if (!w || shot.time < kUnpack) continue;
      const int32_t p = w->control("进度条EX1").position;
      if (seen.empty() || seen.back() != p) seen.push_back(p);
    }
    return seen;
  }
};

TEST_F(CarriedArchive, DeploysTheProgramTheCarriedProgramsAndTheLinks) {
  installAndUnpack();
  runInstaller(kUnpack + 4000);

  EXPECT_TRUE(sim.messageBoxes().empty());
  // 0 then 100, with no tick between them; nothing moves the bar after.
  std::vector<int32_t> positions = barPositions();
  ASSERT_GE(positions.size(), 3u);
  EXPECT_EQ(std::vector<int32_t>(positions.end() - 2, positions.end()),
            (std::vector<int32_t>{0, 100}));

  std::vector<std::pair<uint64_t, Text>> status = captions("正在", kUnpack);
  ASSERT_EQ(status.size(), 4u);
  EXPECT_EQ(status[1].second, Text("正在释放文件...") + kProgram);
  EXPECT_EQ(status[2].second, "正在注册组件...");
  EXPECT_EQ(status[3].second, "正在创建快捷方式...");
  EXPECT_GE(status[3].first - status[2].first, 600u);

  EXPECT_EQ(*sim.files().readFile(kProgram), PackedProgram());
  EXPECT_EQ(*sim.files().readFile(kUninstaller), Bytes(UninstallerImage()));
  EXPECT_EQ(*sim.files().readFile(kUpdateLibrary), Bytes(UpdateLibraryImage()));
  EXPECT_EQ(sim.files().list(kProductFolder).size(), 3u);
  EXPECT_EQ(sim.readShellLink(kDesktopLink)->target, kProgram);
  EXPECT_EQ(sim.readShellLink(kStartMenuLink)->target, kProgram);
  EXPECT_EQ(sim.readShellLink(kUninstallLink)->target, kUninstaller);
  EXPECT_EQ(InstallPhase, 2);
  EXPECT_TRUE(shown("分组框EX5").shown) << "moved on to the finish page";
  EXPECT_EQ(shown("时钟3").period, 0);
}

// The carried programs are judged against the product folder as the
// unpacking holds it, not as its path leads by now: a program that no
// sharing holds back (a Unix process under Wine) swaps the folder for a link
// during the first pause, and nothing is written where the link leads.
TEST_F(CarriedArchive, AProductFolderSwappedDuringThePausesGetsNoCarriedProgram) {
  sim.files().makeFolders("C:\\Elsewhere");
  sim.at(kUnpack + 100, [this] {
    ASSERT_EQ(sim.files().renameFolder("D:\\Zorvane", "D:\\Moved", true),
              SimFileSystem::OpenResult::Ok);
    ASSERT_TRUE(sim.files().makeLink("D:\\Zorvane", "C:\\Elsewhere"));
  });
  sim.answerNextMessageBox(1, 300);
  installAndUnpack();
  runInstaller(kUnpack + 4000);

  ASSERT_EQ(sim.messageBoxes().size(), 1u);
  EXPECT_EQ(sim.messageBoxes()[0].model.message,
            "无法写入文件 Uninstall.exe。\r\n"
            "安装目录中的 D:\\Zorvane 是指向其他位置的链接，安装已停止。"
            "请删除该链接后重新运行安装程序，或选择其他安装目录。");
  EXPECT_TRUE(sim.files().list("C:\\Elsewhere").empty());
  EXPECT_FALSE(sim.files().isFile(kDesktopLink));
}

TEST_F(CarriedArchive, AnEarlierReadOnlyOrHiddenProgramIsReplaced) {
  sim.files().putFile("D:\\Zorvane\\Zorvane.exe", {1, 2, 3});
  sim.files().setReadOnly("D:\\Zorvane\\Zorvane.exe", true);
  sim.files().setHidden("D:\\Zorvane\\Zorvane.exe", true);
  installAndUnpack();
  runInstaller(kUnpack + 4000);
  EXPECT_TRUE(sim.messageBoxes().empty());
  EXPECT_EQ(*sim.files().readFile(kProgram), PackedProgram());
}

// The window closed by the system (Alt+F4, another program's close message)
// while the unpacking pauses at 90: nothing more is written, neither entry
// nor carried program nor link, and the process goes on as after any system
// close. The installer's own handler meets the real ZIP control here, with an
// archive of 30 entries unpacked as the grow tick would (the installer itself
// unpacks only the archive it carries, of one entry).
TEST_F(CarriedArchive, ASystemCloseDuringTheUnpackingStopsIt) {
  constexpr const char* kMany = "C:\\Temp\\many.zip";
  constexpr uint64_t kStart = 1000;
  sim.files().putFile(kMany, NumberedArchive(30));
  sim.at(kStart, [] { UnpackArchive(ZIP压缩1, kMany, kProductFolder); });
  // Entry 27 raises 90; the close comes in its first pause.
  const uint64_t close = kStart + 100;
  std::vector<Text> atClose;
  sim.at(close - 1, [this, &atClose] { atClose = sim.files().list(kProductFolder); });
  sim.systemClose(close, kInstallerWindowId);
  bool startShown = false;
  sim.at(close + 500, [this, &startShown] {
    startShown = sim.screen().window(kStartWindowId)->shown;
  });
  sim.systemClose(close + 1000, kStartWindowId);
  SimRunResult result = runInstaller(close + 5000);

  EXPECT_EQ(atClose.size(), 28u);
  EXPECT_EQ(sim.files().list(kProductFolder), atClose);
  EXPECT_FALSE(sim.files().isFile(kUninstaller));
  EXPECT_FALSE(sim.files().isFile(kDesktopLink));
  EXPECT_FALSE(sim.files().isFolder(kProductStartMenu));
  EXPECT_TRUE(sim.messageBoxes().empty());
  EXPECT_TRUE(startShown);
  EXPECT_TRUE(result.exited);
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.endTime, close + 1000);
}

struct FaultCase {
  const char* what;
  enum { ArchiveMissing, NoSignature, Truncated, ProgramInUse, DiskFull } fault;
  FailureReason reason;
  const char* file = "";  // the file the message names
};

class CarriedArchiveFault : public CarriedArchive, public testing::WithParamInterface<FaultCase> {};

TEST_P(CarriedArchiveFault, IsToldAndKeepsTheEarlierProgram) {
  const FaultCase& c = GetParam();
  const std::vector<uint8_t> earlier{'o', 'l', 'd'};
  sim.files().putFile("D:\\Zorvane\\Zorvane.exe", earlier);
  sim.at(kUnpack - 10, [this, &c] {
    const std::vector<uint8_t> archive = Bytes(PayloadArchive());
    switch (c.fault) {
      case FaultCase::ArchiveMissing: sim.files().remove(kTempArchive); break;
      case FaultCase::NoSignature: sim.files().putFile(kTempArchive, {'h', 'e', 'l', 'l', 'o'}); break;
      case FaultCase::Truncated:
        sim.files().putFile(kTempArchive, {archive.begin(), archive.begin() + archive.size() / 2});
        break;
      case FaultCase::ProgramInUse: sim.files().holdOpen("D:\\Zorvane\\Zorvane.exe", true); break;
      case FaultCase::DiskFull: sim.files().setCapacity(sim.files().usedBytes() + 4096); break;
    }
  });
  sim.answerNextMessageBox(1, 300);
  installAndUnpack();
  runInstaller(kUnpack + 4000);

  ASSERT_EQ(sim.messageBoxes().size(), 1u);
  EXPECT_EQ(sim.messageBoxes()[0].model.message,
            FailureMessage({FailedStep::Unpacking, c.reason, c.file}));
  EXPECT_EQ(shown("正在").caption, "安装失败：无法释放程序文件");
  EXPECT_EQ(*sim.files().readFile("D:\\Zorvane\\Zorvane.exe"), earlier);
  EXPECT_FALSE(sim.files().isFile(kDesktopLink));
  EXPECT_EQ(shown("时钟1").period, 0);
  EXPECT_EQ(shown("时钟3").period, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CarriedArchiveFault,
    testing::Values(
        FaultCase{"archive missing", FaultCase::ArchiveMissing, FailureReason::ArchiveMissing},
        FaultCase{"no signature", FaultCase::NoSignature, FailureReason::ArchiveDamaged},
        FaultCase{"damaged central directory", FaultCase::Truncated, FailureReason::ArchiveDamaged},
        FaultCase{"program in use", FaultCase::ProgramInUse, FailureReason::InUse,
                  "D:\\Zorvane\\Zorvane.exe"},
        FaultCase{"disk full", FaultCase::DiskFull, FailureReason::DiskFull,
                  "D:\\Zorvane\\Zorvane.exe"}),
    NamedBy<&FaultCase::what>());

}  // namespace
