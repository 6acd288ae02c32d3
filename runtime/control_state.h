#pragma once
// The live state of a window's controls and the numbered properties through
// which handlers read and change them.
#include <cstdint>
#include <memory>
#include <vector>

#include "window_template.h"

// Property numbers: 0 to 7 are common to every window and control.
namespace prop {
constexpr int Left = 0, Top = 1, Width = 2, Height = 3, Tag = 4, Visible = 5,
              Disabled = 6, Cursor = 7;
constexpr int TimerPeriod = 8;
constexpr int ButtonCaption = 8, ButtonTextColour = 11, ButtonVisible = 12,
              ButtonOpacity = 13, ButtonDisabled = 15;
constexpr int LabelCaption = 8, LabelAlignment = 9, LabelWrap = 10,
              LabelColour = 13, LabelVisible = 15, LabelOpacity = 16,
              LabelHoverOn = 17, LabelHoverColour = 18, LabelPressedColour = 19,
              LabelDisabled = 21;
constexpr int PictureMode = 8, PicturePicture = 12, PictureVisible = 14,
              PictureOpacity = 15;
constexpr int CheckCaption = 8, CheckTicked = 10, CheckTextColour = 13,
              CheckVisible = 14, CheckOpacity = 15;
constexpr int ProgressPosition = 8, ProgressMaximum = 10,
              ProgressDirection = 11, ProgressVisible = 13;
constexpr int EditText = 8, EditTextColour = 20, EditVisible = 21;
constexpr int GroupTitle = 8, GroupVisible = 16, GroupOpacity = 17;
constexpr int SkinTitle = 33;
}  // namespace prop

constexpr int32_t kMaxHeight = 32627;

struct ControlState {
  const ControlTemplate* tmpl = nullptr;  // null for the window itself
  ControlKind kind = ControlKind::Window;
  int parent = kNoParent;
  Rect place;  // within the parent
  int32_t tag = 0, cursor = 0;
  bool visible = true;
  bool disabled = false;
  Text caption;
  uint32_t textColour = 0;
  bool hoverColoursOn = false;
  uint32_t hoverColour = 0, pressedColour = 0;
  int alignment = TopLeft;
  bool wrap = false;
  bool ticked = false;
  int32_t opacity = 255;   // as last written; drawn clamped to 0..255
  int32_t period = 0;      // timers
  int32_t position = 0, maximum = 100, direction = 0;
  int32_t displayMode = 1;
  // The picture's bytes: a template's own where they lie, or the control's
  // copy of what was written to it. Moved, never copied: the bytes stay put.
  ByteBlock picture;
  std::unique_ptr<const std::vector<uint8_t>> pictureCopy;
  uint32_t pictureVersion = 0;  // lets a renderer cache the decoded picture

  static ControlState FromTemplate(const ControlTemplate& t);
  bool isVisual() const {
    return kind != ControlKind::Timer && kind != ControlKind::ZipControl &&
           kind != ControlKind::SkinnedWindow && kind != ControlKind::Window;
  }
  int drawnOpacity() const;  // 0..255
};

enum class ValueKind { Integer, Text, Bytes, None };

// What a property number means for a kind of control.
ValueKind PropertyKind(ControlKind kind, int property);

// Which part of the state changed, so the platform knows what to redo.
enum class Change { None, Look, Place, Visibility, Timer, EditText };

// Integer and flag properties. Unknown numbers read 0 and ignore writes.
int32_t ReadIntegerProperty(const ControlState& c, int property);
Change WriteIntegerProperty(ControlState& c, int property, int32_t value);
Text ReadTextProperty(const ControlState& c, int property);
Change WriteTextProperty(ControlState& c, int property, std::string_view value);
Change WritePictureProperty(ControlState& c, int property, ByteBlock bytes);

// The timer rule: a write of the period it already has changes nothing;
// negative counts as 0. Returns whether the timer must be (re)started/stopped.
bool TimerPeriodChanges(int32_t current, int32_t written);
