// The numbered properties and the rules that hold their values.
#include "runtime/control_state.h"
#include "tests/support/case_names.h"
#include "tests/support/runtime_fixture.h"

namespace {

// Builds a ControlState with only its kind set, so each test starts from that kind's defaults.
ControlState Of(ControlKind kind) {
  ControlState c;
  c.kind = kind;
  return c;
}

// One row of the integer rules: a property number written once to a fresh control of `kind`, and
// the value a read must then give; `what` names the case in test names and failure messages.
struct IntegerCase {
  const char* what;
  ControlKind kind;
  int property;
  int32_t written;
  int32_t readBack;
};

class IntegerPropertyTest : public testing::TestWithParam<IntegerCase> {};

// Each case writes once and reads once on its own fresh state, so no case sees another's writes.
TEST_P(IntegerPropertyTest, HoldsTheWrittenValueToItsRange) {
  const IntegerCase& c = GetParam();
  ControlState state = Of(c.kind);
  WriteIntegerProperty(state, c.property, c.written);
  EXPECT_EQ(ReadIntegerProperty(state, c.property), c.readBack) << c.what;
}

// The rows cover four rules: clamping (progress to 0..100, height to 0..32627), any non-zero flag
// reading back as 1, a negative timer period reading back as 0, and a number the kind does not
// know reading back as 0. Opacity reads back as written, even out of range.
INSTANTIATE_TEST_SUITE_P(
    Rules, IntegerPropertyTest,
    testing::Values(
        IntegerCase{"progress above its maximum", ControlKind::ProgressBar, prop::ProgressPosition, 101, 100},
        IntegerCase{"progress below 0", ControlKind::ProgressBar, prop::ProgressPosition, -5, 0},
        IntegerCase{"progress in range", ControlKind::ProgressBar, prop::ProgressPosition, 57, 57},
        IntegerCase{"height above the limit", ControlKind::PictureBox, prop::Height, 40000, 32627},
        IntegerCase{"negative height", ControlKind::PictureBox, prop::Height, -3, 0},
        IntegerCase{"opacity reads back as written", ControlKind::PictureBox, prop::PictureOpacity, 300, 300},
        IntegerCase{"negative period stops", ControlKind::Timer, prop::TimerPeriod, -1, 0},
        IntegerCase{"period", ControlKind::Timer, prop::TimerPeriod, 10, 10},
        IntegerCase{"ticked", ControlKind::CheckBox, prop::CheckTicked, 1, 1},
        IntegerCase{"any non-zero flag is 1", ControlKind::CheckBox, prop::CheckTicked, 7, 1},
        IntegerCase{"button disabled", ControlKind::Button, prop::ButtonDisabled, 1, 1},
        IntegerCase{"label disabled", ControlKind::Label, prop::LabelDisabled, 1, 1},
        IntegerCase{"page visible", ControlKind::GroupBox, prop::GroupVisible, 0, 0},
        IntegerCase{"unknown number", ControlKind::Button, 40, 5, 0}),
    NamedBy<&IntegerCase::what>());

// The stored opacity stays as written, but the drawn one follows its own rule: 0 to 255 draw as
// written, anything above 255 draws 255, -1 draws 0, and -2 draws 255 again.
TEST(PropertyRules, OpacityOutsideItsRangeDrawsOpaque) {
  ControlState picture = Of(ControlKind::PictureBox);
  const std::pair<int32_t, int> cases[] = {{300, 255}, {256, 255}, {255, 255}, {128, 128},
                                           {0, 0},     {-1, 0},    {-2, 255}};
  // One state serves every pair, so each write replaces the previous one before drawnOpacity is
  // read.
  for (auto [written, drawn] : cases) {
    WriteIntegerProperty(picture, prop::PictureOpacity, written);
    EXPECT_EQ(picture.drawnOpacity(), drawn) << written;
  }
}

// The label's own visible and disabled numbers write the same fields that the common Visible
// number and the `disabled` member read.
TEST(PropertyRules, KindVisibleAndDisabledNumbersShareTheCommonState) {
  ControlState label = Of(ControlKind::Label);
  WriteIntegerProperty(label, prop::LabelVisible, 0);
  EXPECT_EQ(ReadIntegerProperty(label, prop::Visible), 0);
  WriteIntegerProperty(label, prop::LabelDisabled, 1);
  EXPECT_TRUE(label.disabled);
}

// A -1 counts as no change beside 0 but as a change beside 10, so a negative period behaves as 0
// when the two are compared.
TEST(PropertyRules, TimerPeriodChangesOnlyForAnotherValue) {
  EXPECT_FALSE(TimerPeriodChanges(10, 10));
  EXPECT_FALSE(TimerPeriodChanges(0, 0));
  EXPECT_FALSE(TimerPeriodChanges(0, -1));
  EXPECT_TRUE(TimerPeriodChanges(10, -1));
  EXPECT_TRUE(TimerPeriodChanges(10, 20));
}

// Writes copy the caller's bytes, so changing `caller` or `bytes` afterwards leaves the control's
// text and picture as they were.
TEST(PropertyRules, TextsAndPicturesAreTheControlsOwnCopies) {
  ControlState edit = Of(ControlKind::EditBox);
  std::string caller = "D:\\Games\\";
  WriteTextProperty(edit, prop::EditText, caller);
  caller[0] = 'X';
  EXPECT_EQ(ReadTextProperty(edit, prop::EditText), "D:\\Games\\");
  // A text ends at its first zero byte.
  WriteTextProperty(edit, prop::EditText, std::string_view("ab\0cd", 5));
  // The view holds five bytes with a zero in the middle, and only the two before it are kept.
  EXPECT_EQ(ReadTextProperty(edit, prop::EditText), "ab");
  // Kinds without a text property ignore text writes.
  ControlState timer = Of(ControlKind::Timer);
  // Property number 8 is not a text property on a timer, so the write reports Change::None.
  EXPECT_EQ(WriteTextProperty(timer, 8, "x"), Change::None);

  ControlState picture = Of(ControlKind::PictureBox);
  std::vector<uint8_t> bytes{1, 2, 3};
  WritePictureProperty(picture, prop::PicturePicture, {bytes.data(), bytes.size()});
  bytes[0] = 9;
  EXPECT_EQ(std::vector<uint8_t>(picture.picture.data, picture.picture.data + picture.picture.size),
            (std::vector<uint8_t>{1, 2, 3}));
  // After one picture write on a fresh control, pictureVersion reads 1.
  EXPECT_EQ(picture.pictureVersion, 1u);
}

// Runs against the fixture's simulated runtime, in which actions given to sim.at run at that
// virtual time once run() drives the loop.
class WindowProperties : public RuntimeFixture {};

// Both writes run inside one scheduled action, so rect is read straight after each write. The top
// stays at kPlace.top and only the height changes, with 40000 held to 32627 as on a plain control.
TEST_F(WindowProperties, AHeightWriteMovesOnlyTheBottomEdge) {
  Rect afterShrink, afterHuge;
  int32_t readBack = 0;
  sim.at(100, [&] {
    WriteProperty(TestWindow, prop::Height, 120);
    readBack = ReadProperty(TestWindow, prop::Height);
    afterShrink = sim.screen().window(kTestWindowId)->rect;
    WriteProperty(TestWindow, prop::Height, 40000);
    afterHuge = sim.screen().window(kTestWindowId)->rect;
  });
  run(500);
  EXPECT_EQ(readBack, 120);
  EXPECT_EQ(afterShrink, (Rect{kPlace.left, kPlace.top, kPlace.width, 120}));
  EXPECT_EQ(afterHuge.height, 32627);
  EXPECT_EQ(afterHuge.top, kPlace.top);
}

// A negative height is held at 0, both in the value read back and in the window's rectangle.
TEST_F(WindowProperties, ANegativeHeightIsHeldAtZero) {
  int32_t readBack = -1;
  sim.at(100, [&] {
    WriteProperty(TestWindow, prop::Height, -40);
    readBack = ReadProperty(TestWindow, prop::Height);
  });
  run(500);
  EXPECT_EQ(readBack, 0);
  EXPECT_EQ(window().rect, (Rect{kPlace.left, kPlace.top, kPlace.width, 0}));
}

// With the page hidden, a press at (20, 115) over the page's disabled label reaches no control, so
// no event is logged.
TEST_F(WindowProperties, HidingAPageHidesItsControlsAndLetsPressesThrough) {
  sim.at(100, [] { WriteProperty(TestPage, prop::GroupVisible, 0); });
  sim.press(200, kTestWindowId, 20, 115);  // on the disabled label of the page
  sim.release(250);
  run(500);
  EXPECT_FALSE(window().control("disabled").shown);
  EXPECT_FALSE(window().control("page").shown);
  EXPECT_TRUE(Log().events.empty());
}

// The text is typed through the simulated input at 100 and read at 200, so the read sees what the
// user typed into the edit control rather than a value the program wrote.
TEST_F(WindowProperties, EditTextReadsWhatTheUserTyped) {
  Text seen;
  sim.typeText(100, kTestWindowId, TestEdit.control, "E:\\Apps\\");
  sim.at(200, [&] { seen = ReadTextProperty(TestEdit, prop::EditText); });
  run(500);
  EXPECT_EQ(seen, "E:\\Apps\\");
}

}  // namespace
