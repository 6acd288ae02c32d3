// Where the line runs between entry names the unpacking writes and those it
// refuses; the refused spellings meet it whole in hostile_archive_test.cpp.
#include <gtest/gtest.h>

#include "runtime/zip/zip_entry_names.h"
#include "tests/support/case_names.h"

namespace {

// One row of the table: the name handed to IsSafeEntryName unchanged, the verdict it must give,
// and `what`, which labels the case and is streamed when the check fails.
struct NameCase {
  const char* what;
  std::string name;
  bool safe;
};

// Lets gtest print a failing parameter by its words rather than as a raw dump of the struct's
// bytes.
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.what; }

// Holds no state of its own; each row of Boundaries becomes one instance of the test below.
class EntryNames : public testing::TestWithParam<NameCase> {};

TEST_P(EntryNames, AreTakenOrRefused) {
  EXPECT_EQ(IsSafeEntryName(GetParam().name), GetParam().safe) << GetParam().what;
}

// The rows pair near misses: names that only resemble device words or dot folders must pass, while
// those words as a whole path part, even in lower case, must be refused. NamedBy<&NameCase::what>
// makes each instance's name from its `what`.
INSTANTIATE_TEST_SUITE_P(
    Boundaries, EntryNames,
    testing::Values(
        NameCase{"plain file", "Zorvane.exe", true},
        NameCase{"file in folders", "bin/lib/a.dll", true},
        NameCase{"folder entry", "bin/", true},
        NameCase{"backslash folders", "bin\\a.dll", true},
        NameCase{"doubled separator inside", "bin//a.dll", true},
        NameCase{"leading dot", ".config", true},
        NameCase{"two dots inside a name", "a..b.txt", true},
        NameCase{"blank inside", "read me.txt", true},
        NameCase{"device word inside a name", "icon.txt", true},
        NameCase{"longer than a device", "CONSOLE.log", true},
        NameCase{"com ten", "COM10", true},
        NameCase{"com zero", "COM0", true},
        NameCase{"lpt without digit", "LPT", true},
        NameCase{"null with an l", "NULL.txt", true},
        NameCase{"chinese name", "\xd6\xd0\xce\xc4.txt", true},  // 中文
        NameCase{"trail byte 5c", "\x81\x5c.txt", true},       // 乗
        NameCase{"trail byte 7c", "\x81\x7c.txt", true},       // 亅
        NameCase{"device word behind a trail byte 5c", "\x81\x5c" "CON", true},  // 乗CON
        NameCase{"euro sign", "\x80.txt", true},
        NameCase{"device lower case in a folder", "a/com1/b.txt", false},
        NameCase{"device as a folder", "aux/b.txt", false},
        NameCase{"separators only", "//", false},
        NameCase{"dot folder", "./a.txt", false},
        NameCase{"lead byte before a backslash pair", "\x81\\\\..", false}),
    NamedBy<&NameCase::what>());

// A final separator marks a folder only when it stands alone: a 0x5C byte right after 0x81 counts
// as part of the name, so "\x81\x5c" stays a file, and EntryNameAsPath turns only the real slashes
// into backslashes.
TEST(EntryNameForms, FolderEntriesEndInASeparatorThatIsNoTrailByte) {
  EXPECT_TRUE(NamesFolder("bin/"));
  EXPECT_TRUE(NamesFolder("bin\\"));
  EXPECT_TRUE(NamesFolder("\x81\x5c/"));
  EXPECT_FALSE(NamesFolder("\x81\x5c"));  // 乗, a file
  EXPECT_FALSE(NamesFolder("bin/a"));
  EXPECT_EQ(EntryNameAsPath("a/b/\x81\x5c"), "a\\b\\\x81\x5c");
}

}  // namespace
