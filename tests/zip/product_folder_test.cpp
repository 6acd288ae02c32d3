// The destination is the unpacking's own: the folder above it may be
// anything, but a link at the destination or anywhere in it (made before or
// during the unpacking) is never followed or written through, and the
// folders it uses cannot be swapped for one while the call runs.
#include <gtest/gtest.h>

#include <functional>

#include "tests/support/case_names.h"
#include "unpack_world.h"

namespace {

constexpr const char* kArchive = "C:\\Temp\\tmp.zip";
constexpr const char* kProduct = "D:\\\\Zorvane\\";  // "D:\" joined with "\Zorvane\"
constexpr const char* kOutside = "C:\\Outside";

// A file, then a folder and a file in it.
Bytes ProductArchive() {
  return MakeZip({{.name = "Zorvane.exe", .data = BytesOf("program")},
                  {.name = "sub/", .data = {}, .method = 0},
                  {.name = "sub/planted.txt", .data = BytesOf("planted")}});
}

struct LinkCase {
  const char* what;
  std::function<void(SimFileSystem&)> arrange;
  std::function<void(SimFileSystem&, int)> during;  // at each event, or nothing
  std::vector<int32_t> values;
  const char* link;  // the path the failure names
};

void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.what; }

class Links : public testing::TestWithParam<LinkCase> {
 protected:
  void SetUp() override {
    ResetZipLog();
    sim.files().putFile(kArchive, ProductArchive());
    sim.files().putFile("C:\\Outside\\keep.txt", BytesOf("kept"));
  }
  SimPlatform sim;
};

TEST_P(Links, AreNeitherFollowedNorWrittenThrough) {
  const LinkCase& c = GetParam();
  c.arrange(sim.files());
  if (c.during) ZipEvents().during = [&](int index) { c.during(sim.files(), index); };
  const auto outsideBefore = sim.files().list(kOutside);
  const UnpackOutcome outcome = RunUnpack(sim, PlainZip, kArchive, kProduct);
  EXPECT_EQ(outcome.result, 0);
  EXPECT_EQ(outcome.failure, UnpackFailure::LinkInDestination);
  EXPECT_EQ(outcome.failurePath, c.link);
  EXPECT_EQ(outcome.values, c.values);
  EXPECT_EQ(sim.files().list(kOutside), outsideBefore);
  EXPECT_EQ(sim.files().readFile("C:\\Outside\\keep.txt"), BytesOf("kept"));
  EXPECT_FALSE(sim.files().isFolder("C:\\Nowhere"));
  for (const auto& [key, entry] : sim.files().snapshot())
    EXPECT_EQ(key.find("~ZORVANE"), std::string::npos) << "left behind: " << key;
}

INSTANTIATE_TEST_SUITE_P(
    Places, Links,
    testing::Values(
        LinkCase{"the product folder itself",
                 [](SimFileSystem& f) { f.makeLink("D:\\Zorvane", kOutside); }, nullptr, {},
                 "D:\\Zorvane"},
        LinkCase{"the product folder leading nowhere yet",
                 [](SimFileSystem& f) { f.makeLink("D:\\Zorvane", "C:\\Nowhere"); }, nullptr, {},
                 "D:\\Zorvane"},
        LinkCase{"a folder in it",
                 [](SimFileSystem& f) {
                   f.makeFolders("D:\\Zorvane");
                   f.makeLink("D:\\Zorvane\\sub", kOutside);
                 },
                 nullptr, {0}, "D:\\Zorvane\\sub"},
        LinkCase{"a file in it",
                 [](SimFileSystem& f) {
                   f.makeFolders("D:\\Zorvane");
                   f.makeLink("D:\\Zorvane\\Zorvane.exe", "C:\\Outside\\keep.txt");
                 },
                 nullptr, {}, "D:\\Zorvane\\Zorvane.exe"},
        LinkCase{"a folder made a link during the unpacking",
                 [](SimFileSystem&) {},
                 [](SimFileSystem& f, int index) {
                   if (index == 0) {
                     EXPECT_TRUE(f.makeLink("D:\\Zorvane\\sub", kOutside));
                   }
                 },
                 {0}, "D:\\Zorvane\\sub"},
        // Another user may make the new, empty folder a mount point while it
        // is held: its first file, made by its path, would land there.
        LinkCase{"a held folder made a mount point before its first file",
                 [](SimFileSystem&) {},
                 [](SimFileSystem& f, int index) {
                   if (index == 1) {
                     EXPECT_TRUE(f.makeMountPoint("D:\\Zorvane\\sub", kOutside));
                   }
                 },
                 {0, 33}, "D:\\Zorvane\\sub"}),
    NamedBy<&LinkCase::what>());

// The user's choice, the folder above the product folder, may be a link.
TEST(ProductFolder, TheChosenFolderMayBeALink) {
  SimPlatform sim;
  ResetZipLog();
  sim.files().putFile(kArchive, ProductArchive());
  sim.files().makeFolders("C:\\Real");
  sim.files().makeLink("D:\\Chosen", "C:\\Real");
  const UnpackOutcome outcome = RunUnpack(sim, PlainZip, kArchive, "D:\\Chosen\\Zorvane\\");
  EXPECT_EQ(outcome.result, 1);
  EXPECT_EQ(sim.files().readFile("C:\\Real\\Zorvane\\sub\\planted.txt"), BytesOf("planted"));
}

// Held from their making until the call returns, the carried programs'
// events included: no folder is renamed to put a link in its place.
TEST(ProductFolder, ItsFoldersCannotBeSwappedWhileTheCallRuns) {
  SimPlatform sim;
  ResetZipLog();
  sim.files().putFile(kArchive, ProductArchive());
  sim.files().makeFolders(kOutside);
  std::vector<SimFileSystem::OpenResult> renames;
  ZipEvents().during = [&](int index) {
    SimFileSystem& f = sim.files();
    renames.push_back(f.renameFolder("D:\\Zorvane", "D:\\Moved"));
    if (index < 1) return;
    renames.push_back(f.renameFolder("D:\\Zorvane\\sub", "D:\\Zorvane\\old"));
    f.makeLink("D:\\Zorvane\\sub", kOutside);
  };
  const UnpackOutcome outcome = RunUnpack(sim, PlainZip, kArchive, kProduct);
  EXPECT_EQ(outcome.result, 1);
  EXPECT_EQ(outcome.values, (std::vector<int32_t>{0, 33, 66, 100}));
  using R = SimFileSystem::OpenResult;
  EXPECT_EQ(renames, (std::vector<R>{R::InUse, R::InUse, R::InUse, R::InUse, R::InUse, R::InUse,
                                     R::InUse}));
  EXPECT_EQ(sim.files().readFile("D:\\Zorvane\\sub\\planted.txt"), BytesOf("planted"));
  EXPECT_TRUE(sim.files().list(kOutside).empty());
  EXPECT_EQ(sim.files().renameFolder("D:\\Zorvane", "D:\\Moved"), R::Ok) << "let go at the end";
}

// Windows drops a blank or a dot at the end of a name: the folders made
// would not be the ones named, and their final paths would look like links.
// Such a name is refused, and named, before anything is made.
TEST(ProductFolder, ANameEndingInABlankOrADotIsRefusedBeforeAnythingIsMade) {
  const std::pair<const char*, const char*> cases[] = {
      {"D:\\Games \\Zorvane\\", "D:\\Games "},
      {"D:\\Games\\v1.\\\\Zorvane\\", "D:\\Games\\v1."},
      {"D:\\Games\\Zorvane.\\", "D:\\Games\\Zorvane."},
  };
  for (const auto& [destination, named] : cases) {
    SimPlatform sim;
    ResetZipLog();
    sim.files().putFile(kArchive, ProductArchive());
    sim.files().makeFolders("D:\\Games");
    const auto before = sim.files().snapshot();
    const UnpackOutcome outcome = RunUnpack(sim, PlainZip, kArchive, destination);
    EXPECT_EQ(outcome.result, 0) << destination;
    EXPECT_EQ(outcome.failure, UnpackFailure::UnusableFolderName) << destination;
    EXPECT_EQ(outcome.failurePath, named) << destination;
    EXPECT_TRUE(outcome.values.empty()) << destination;
    EXPECT_TRUE(sim.files().snapshot() == before) << destination << ": something was made";
  }
}

// Folder names step by whole characters: 乗 is 0x81 0x5C, whose second
// byte is no separator, in the product folder's name, above it and in it.
TEST(ProductFolder, ATrailByte5CIsNoSeparator) {
  SimPlatform sim;
  ResetZipLog();
  sim.files().putFile(kArchive, MakeZip({{.name = "c\x81\x5c" "d/", .data = {}, .method = 0},
                                         {.name = "c\x81\x5c" "d/e.txt", .data = BytesOf("e")}}));
  for (const char* destination : {"D:\\a\x81\x5c" "b\\", "D:\\a\x81\x5c" "b\\Zorvane\\"})
    EXPECT_EQ(RunUnpack(sim, PlainZip, kArchive, destination).result, 1) << destination;
  EXPECT_EQ(sim.files().list("D:\\"),
            (std::vector<Text>{"D:\\A\x81\x5c" "B", "D:\\A\x81\x5c" "B\\C\x81\x5c" "D",
                               "D:\\A\x81\x5c" "B\\C\x81\x5c" "D\\E.TXT",
                               "D:\\A\x81\x5c" "B\\ZORVANE",
                               "D:\\A\x81\x5c" "B\\ZORVANE\\C\x81\x5c" "D",
                               "D:\\A\x81\x5c" "B\\ZORVANE\\C\x81\x5c" "D\\E.TXT"}));
}

}  // namespace
