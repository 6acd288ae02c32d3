// What the installer trusts when it unpacks: only the archive it carries,
// whatever stands under "tmp.zip" by then, and only a product folder of its
// own; the user is told which link stopped it.
#include "tests/support/deploy_fixture.h"

namespace {

constexpr uint64_t kInstall = 500;
// The click's release, then the window unfolds onto the progress page.
constexpr uint64_t kUnpack = kInstall + 50 + 300;

class CarriedArchiveTrust : public DeployFixture {
 protected:
  void installAndUnpack() {
    sim.answerNextMessageBox(1, 300);
    clickInstall(kInstall);
    runInstaller(kUnpack + 4000);
  }
};

TEST_F(CarriedArchiveTrust, AnotherArchiveUnderItsNameIsNotUnpacked) {
  // Put in place after the worker wrote its own: well formed, and unpacked
  // whole by a reader that goes by the name, differing from the carried
  // archive only in its first entry's time in the local header.
  std::vector<uint8_t> planted = Bytes(PayloadArchive());
  planted.at(10) ^= 1;
  sim.at(kUnpack - 10, [&] { sim.files().putFile(kTempArchive, planted); });
  installAndUnpack();

  ASSERT_EQ(sim.messageBoxes().size(), 1u);
  EXPECT_EQ(sim.messageBoxes()[0].model.message,
            FailureMessage({FailedStep::Unpacking, FailureReason::ArchiveDamaged}));
  EXPECT_FALSE(sim.files().isFolder(kProductFolder));
}

TEST_F(CarriedArchiveTrust, AProductFolderThatIsALinkIsNamedInTheMessage) {
  sim.files().putFile("C:\\Elsewhere\\keep.txt", {'k'});
  sim.files().makeLink("D:\\Zorvane", "C:\\Elsewhere");
  installAndUnpack();

  ASSERT_EQ(sim.messageBoxes().size(), 1u);
  const Text message = sim.messageBoxes()[0].model.message;
  EXPECT_EQ(message, FailureMessage({FailedStep::Unpacking, FailureReason::LinkInProductFolder, "",
                                     "D:\\Zorvane"}));
  EXPECT_NE(message.find("D:\\Zorvane"), std::string::npos);
  EXPECT_EQ(shown("正在").caption, "安装失败：无法释放程序文件");
  EXPECT_EQ(sim.files().list("C:\\Elsewhere"), std::vector<Text>{"C:\\ELSEWHERE\\KEEP.TXT"});
}

}  // namespace
