/*
 * Tests the text helpers on double-byte text, where a lead byte always takes the byte after it
 * into one character: FindInText, JoinTexts, ToText and EndsWithSeparator. Positions are 1-based,
 * and -1 means not found.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "runtime/text.h"
#include "tests/support/case_names.h"

namespace {

struct FindCase {
  const char* what;
  const char* searched;
  const char* sought;
  // 1-based byte position of the match, or -1.
  int expected;
};

class FindInTextTest : public testing::TestWithParam<FindCase> {};

TEST_P(FindInTextTest, FindsWholeCharactersOnly) {
  const FindCase& c = GetParam();
  // Every case starts at position 1 with true as the last argument, which is the setting under
  // which case is ignored.
  EXPECT_EQ(FindInText(c.searched, c.sought, 1, true), c.expected) << c.what;
}

// Worked cases: "D:\" finds "\" at 3. In "\x95\x5C\\" the first two bytes form one character, so
// only the third byte matches. An empty sought text gives 1 in "abc" but -1 in "". In "xabab" the
// first match, at 2, wins.
INSTANTIATE_TEST_SUITE_P(
    Cases, FindInTextTest,
    testing::Values(
        FindCase{"separator after a drive", "D:\\", "\\", 3},
        FindCase{"separator alone", "\\", "\\", 1},
        FindCase{"relative folder name", "Zorvane\\", "\\", 8},
        FindCase{"empty text", "", "\\", -1},
        FindCase{"empty sought text", "abc", "", 1},
        FindCase{"both empty", "", "", -1},
        FindCase{"case is ignored", "abc", "B", 2},
        FindCase{"sought longer than text", "abc", "abcd", -1},
        FindCase{"sought at the very end", "xyzab", "ab", 4},
        FindCase{"second occurrence", "xabab", "ab", 2},
        // 0x5C as the trail byte of a double-byte character is no separator.
        FindCase{"trail byte 5C only", "\x95\x5C", "\\", -1},
        FindCase{"trail byte 5C then separator", "\x95\x5C\\", "\\", 3},
        FindCase{"Chinese folder then separator", "\xB0\xB2\xD7\xB0\\", "\\", 5},
        // A character never starts on its second byte, even when the bytes
        // after it would match.
        FindCase{"match across a character boundary", "\xB0\xB2\x41", "\xB2\x41", -1},
        FindCase{"double-byte character sought", "a\xB0\xB2", "\xB0\xB2", 2},
        // A trail byte that looks like a letter keeps its case.
        FindCase{"trail byte letter keeps case", "\x81\x61", "\x81\x41", -1},
        FindCase{"trail byte letter equal", "x\x81\x61", "\x81\x61", 2},
        // A lead byte at the very end ends the search.
        FindCase{"lead byte at the end", "a\x95", "\\", -1},
        FindCase{"lead byte alone", "\x95", "b", -1}),
    NamedBy<&FindCase::what>());

TEST(JoinTextsTest, JoinsInOrderAndAlwaysGivesANewText) {
  // The trailing and leading separators are both kept, giving a doubled separator with no tidying.
  EXPECT_EQ(JoinTexts({"C:\\Temp\\", "\\tmp.zip"}), "C:\\Temp\\\\tmp.zip");
  EXPECT_EQ(JoinTexts({"", ""}), "");
  // Empty parts add nothing.
  EXPECT_EQ(JoinTexts({"a", "", "b", "c"}), "abc");
}

TEST(ToTextTest, DecimalWithSign) {
  EXPECT_EQ(ToText(0), "0");
  EXPECT_EQ(ToText(100), "100");
  EXPECT_EQ(ToText(-5), "-5");
  // The limits of the 64-bit range print with no overflow of the sign.
  EXPECT_EQ(ToText(-2147483648LL), "-2147483648");
  EXPECT_EQ(ToText(INT64_MAX), "9223372036854775807");
  EXPECT_EQ(ToText(INT64_MIN), "-9223372036854775808");
}

TEST(EndsWithSeparatorTest, LooksAtWholeCharacters) {
  EXPECT_TRUE(EndsWithSeparator("C:\\"));
  EXPECT_FALSE(EndsWithSeparator("C:\\Users"));
  // The last byte is 0x5C, but it is the trail of a double-byte character, so no separator ends
  // the text.
  EXPECT_FALSE(EndsWithSeparator("C:\\\x95\x5C"));
  EXPECT_FALSE(EndsWithSeparator(""));
}

}  // namespace
