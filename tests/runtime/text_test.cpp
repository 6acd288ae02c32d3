#include <gtest/gtest.h>

#include "runtime/text.h"
#include "tests/support/case_names.h"

namespace {

struct FindCase {
  const char* what;
  const char* searched;
  const char* sought;
  int expected;
};

class FindInTextTest : public testing::TestWithParam<FindCase> {};

TEST_P(FindInTextTest, FindsWholeCharactersOnly) {
  const FindCase& c = GetParam();
  EXPECT_EQ(FindInText(c.searched, c.sought, 1, true), c.expected)
      << "searching for '" << c.sought << "' in '" << c.searched << "'";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FindInTextTest,
    testing::Values(
        FindCase{"a separator after a drive", "D:\\", "\\", 3},
        FindCase{"a separator alone", "\\", "\\", 1},
        FindCase{"a separator after a name", "Zorvane\\", "\\", 8},
        FindCase{"an empty text", "", "\\", -1},
        FindCase{"nothing sought", "abc", "", 1},
        FindCase{"nothing sought in an empty text", "", "", -1},
        FindCase{"case is ignored", "abc", "B", 2},
        FindCase{"sought longer than the text", "abc", "abcd", -1},
        FindCase{"a trail byte 0x5C is no separator", "\x95\x5C", "\\", -1},
        FindCase{"a separator after a double-byte character", "\x95\x5C\\", "\\", 3},
        FindCase{"a separator after two Chinese characters", "\xB0\xB2\xD7\xB0\\", "\\", 5},  // 安装\ .
        FindCase{"a lead byte at the very end ends the search", "a\x95", "\\", -1}),
    NamedBy<&FindCase::what>());

TEST(JoinTextsTest, JoinsInOrderAndAlwaysGivesANewText) {
  EXPECT_EQ(JoinTexts({"C:\\Temp\\", "\\tmp.zip"}), "C:\\Temp\\\\tmp.zip");
  EXPECT_EQ(JoinTexts({"", ""}), "");
  EXPECT_EQ(JoinTexts({"a", "", "b", "c"}), "abc");
}

TEST(ToTextTest, DecimalWithSign) {
  EXPECT_EQ(ToText(0), "0");
  EXPECT_EQ(ToText(100), "100");
  EXPECT_EQ(ToText(-5), "-5");
  EXPECT_EQ(ToText(-2147483648LL), "-2147483648");
}

TEST(EndsWithSeparatorTest, LooksAtWholeCharacters) {
  EXPECT_TRUE(EndsWithSeparator("C:\\"));
  EXPECT_FALSE(EndsWithSeparator("C:\\Users"));
  EXPECT_FALSE(EndsWithSeparator("C:\\\x95\x5C"));
  EXPECT_FALSE(EndsWithSeparator(""));
}

}  // namespace
