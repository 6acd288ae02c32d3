#include <gtest/gtest.h>

#include "runtime/text.h"

namespace {

struct FindCase {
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
        FindCase{"D:\\", "\\", 3},
        FindCase{"\\", "\\", 1},
        FindCase{"Zorvane\\", "\\", 8},
        FindCase{"", "\\", -1},
        FindCase{"abc", "", 1},
        FindCase{"", "", -1},
        FindCase{"abc", "B", 2},                 // case is ignored
        FindCase{"abc", "abcd", -1},
        // 0x5C as the trail byte of a double-byte character is no separator.
        FindCase{"\x95\x5C", "\\", -1},
        FindCase{"\x95\x5C\\", "\\", 3},
        FindCase{"\xB0\xB2\xD7\xB0\\", "\\", 5},  // 安装\ .
        // A lead byte at the very end ends the search.
        FindCase{"a\x95", "\\", -1}));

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
