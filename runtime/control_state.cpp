/*
 * Holds the state of one control as the runtime keeps it, built from its template and then read
 * and written through property numbers. FromTemplate copies the template's values, clamping the
 * progress position and taking a carried caption or picture when one is given. Integer reads and
 * writes try the common numbers first, then the kind-specific numbers that alias them, then the
 * kind's own; an unmatched number reads 0 and writes nothing. Every write returns a Change that
 * tells the caller what the write affected: place, visibility, look, timer, edit text or nothing.
 * PropertyKind tells which routine, integer, text or picture, fits a number.
 */
#include "control_state.h"

#include <algorithm>

// tmpl keeps a pointer to the template, so the template must outlive the state.
ControlState ControlState::FromTemplate(const ControlTemplate& t) {
  ControlState c;
  c.tmpl = &t;
  c.kind = t.kind;
  c.parent = t.parent;
  c.place = t.place;
  c.visible = t.visible;
  c.disabled = t.disabled;
  // A carried caption is taken with its full size, zero bytes included, unlike a text written
  // later.
  if (t.carriedCaption) {
    ByteBlock text = t.carriedCaption();
    c.caption.assign(reinterpret_cast<const char*>(text.data), text.size);
  } else {
    c.caption = t.caption;
  }
  c.textColour = t.textColour;
  c.hoverColoursOn = t.hoverColoursOn;
  c.hoverColour = t.hoverColour;
  c.pressedColour = t.pressedColour;
  c.alignment = t.alignment;
  c.wrap = t.wrap;
  c.ticked = t.ticked;
  c.opacity = t.opacity;
  c.maximum = t.maximum;
  // For example, position 150 with maximum 100 starts at 100; a negative maximum narrows the range
  // to 0..0.
  c.position = std::clamp(t.position, 0, std::max(0, t.maximum));
  // An empty or absent picture leaves picture and pictureVersion at their defaults; a version of 1
  // marks a carried picture present.
  if (ByteBlock picture = t.picture ? t.picture() : ByteBlock{}; picture.size > 0) {
    c.picture = picture;  // constant data of the image: no copy needed
    c.pictureVersion = 1;
  }
  return c;
}

// Inside -1..255 the value is kept, except that -1 draws as 0: 128 gives 128, -1 gives 0, 300 and
// -5 both give 255.
int ControlState::drawnOpacity() const {
  // Values above 255, and below -1, draw fully opaque.
  if (opacity > 255 || opacity < -1) return 255;
  return std::max(0, opacity);
}

namespace {

// Kind-specific numbers that mean the same as a common one.
int VisibleNumber(ControlKind kind) {
  // This and the next three maps answer -1 for a kind that has no such number; ReadIntegerProperty
  // and WriteIntegerProperty compare the asked number against them before the kind's own numbers.
  switch (kind) {
    case ControlKind::Button: return prop::ButtonVisible;
    case ControlKind::Label: return prop::LabelVisible;
    case ControlKind::PictureBox: return prop::PictureVisible;
    case ControlKind::CheckBox: return prop::CheckVisible;
    case ControlKind::ProgressBar: return prop::ProgressVisible;
    case ControlKind::EditBox: return prop::EditVisible;
    case ControlKind::GroupBox: return prop::GroupVisible;
    default: return -1;
  }
}

int DisabledNumber(ControlKind kind) {
  switch (kind) {
    case ControlKind::Button: return prop::ButtonDisabled;
    case ControlKind::Label: return prop::LabelDisabled;
    default: return -1;
  }
}

int OpacityNumber(ControlKind kind) {
  switch (kind) {
    case ControlKind::Button: return prop::ButtonOpacity;
    case ControlKind::Label: return prop::LabelOpacity;
    case ControlKind::PictureBox: return prop::PictureOpacity;
    case ControlKind::CheckBox: return prop::CheckOpacity;
    case ControlKind::GroupBox: return prop::GroupOpacity;
    default: return -1;
  }
}

int TextColourNumber(ControlKind kind) {
  switch (kind) {
    case ControlKind::Button: return prop::ButtonTextColour;
    case ControlKind::Label: return prop::LabelColour;
    case ControlKind::CheckBox: return prop::CheckTextColour;
    case ControlKind::EditBox: return prop::EditTextColour;
    default: return -1;
  }
}

// The five text-bearing kinds use number 8; a skinned window uses SkinTitle; every other kind has
// no text property.
bool HasTextProperty(ControlKind kind, int property) {
  switch (kind) {
    case ControlKind::Button:
    case ControlKind::Label:
    case ControlKind::CheckBox:
    case ControlKind::EditBox:
    case ControlKind::GroupBox: return property == 8;
    case ControlKind::SkinnedWindow: return property == prop::SkinTitle;
    default: return false;
  }
}

int32_t Flag(bool b) { return b ? 1 : 0; }

}  // namespace

// The text check comes first, bytes apply only to a picture box's picture, and every other number,
// unknown ones included, counts as Integer.
ValueKind PropertyKind(ControlKind kind, int property) {
  if (HasTextProperty(kind, property)) return ValueKind::Text;
  if (kind == ControlKind::PictureBox && property == prop::PicturePicture)
    return ValueKind::Bytes;
  return ValueKind::Integer;
}

// A negative period counts as 0: current 0 with -5 written, or 10 with 10 written, is no change.
bool TimerPeriodChanges(int32_t current, int32_t written) {
  return std::max(0, written) != current;
}

// Order matters: common numbers, then aliases, then kind-specific ones; a number matched nowhere
// reads 0.
int32_t ReadIntegerProperty(const ControlState& c, int property) {
  switch (property) {
    case prop::Left: return c.place.left;
    case prop::Top: return c.place.top;
    case prop::Width: return c.place.width;
    case prop::Height: return c.place.height;
    case prop::Tag: return c.tag;
    case prop::Visible: return Flag(c.visible);
    case prop::Disabled: return Flag(c.disabled);
    case prop::Cursor: return c.cursor;
  }
  if (property == VisibleNumber(c.kind)) return Flag(c.visible);
  if (property == DisabledNumber(c.kind)) return Flag(c.disabled);
  if (property == OpacityNumber(c.kind)) return c.opacity;
  if (property == TextColourNumber(c.kind)) return static_cast<int32_t>(c.textColour);
  switch (c.kind) {
    case ControlKind::Timer:
      if (property == prop::TimerPeriod) return c.period;
      break;
    case ControlKind::Label:
      if (property == prop::LabelAlignment) return c.alignment;
      if (property == prop::LabelWrap) return Flag(c.wrap);
      if (property == prop::LabelHoverOn) return Flag(c.hoverColoursOn);
      if (property == prop::LabelHoverColour) return static_cast<int32_t>(c.hoverColour);
      if (property == prop::LabelPressedColour) return static_cast<int32_t>(c.pressedColour);
      break;
    case ControlKind::PictureBox:
      if (property == prop::PictureMode) return c.displayMode;
      break;
    case ControlKind::CheckBox:
      if (property == prop::CheckTicked) return Flag(c.ticked);
      break;
    case ControlKind::ProgressBar:
      if (property == prop::ProgressPosition) return c.position;
      if (property == prop::ProgressMaximum) return c.maximum;
      if (property == prop::ProgressDirection) return c.direction;
      break;
    default:
      break;
  }
  return 0;
}

// Tag and Cursor answer None because nothing drawn depends on them; Width is kept at 0 or above.
Change WriteIntegerProperty(ControlState& c, int property, int32_t value) {
  switch (property) {
    case prop::Left: c.place.left = value; return Change::Place;
    case prop::Top: c.place.top = value; return Change::Place;
    case prop::Width: c.place.width = std::max(0, value); return Change::Place;
    case prop::Height:
      // Only the bottom edge moves.
      c.place.height = std::clamp(value, 0, kMaxHeight);
      return Change::Place;
    case prop::Tag: c.tag = value; return Change::None;
    case prop::Visible: c.visible = value != 0; return Change::Visibility;
    case prop::Disabled: c.disabled = value != 0; return Change::Look;
    case prop::Cursor: c.cursor = value; return Change::None;
  }
  if (property == VisibleNumber(c.kind)) {
    c.visible = value != 0;
    return Change::Visibility;
  }
  if (property == DisabledNumber(c.kind)) {
    c.disabled = value != 0;
    return Change::Look;
  }
  if (property == OpacityNumber(c.kind)) {
    c.opacity = value;
    return Change::Look;
  }
  if (property == TextColourNumber(c.kind)) {
    // Only the low 24 bits are kept, so 0x12FFEEDD becomes 0xFFEEDD; hover and pressed colours
    // below are stored unmasked.
    c.textColour = static_cast<uint32_t>(value) & 0xFFFFFF;
    return Change::Look;
  }
  switch (c.kind) {
    case ControlKind::Timer:
      if (property == prop::TimerPeriod) {
        // Writing the period a timer already has answers None, so the caller has nothing to
        // restart; a negative period is stored as 0.
        if (!TimerPeriodChanges(c.period, value)) return Change::None;
        c.period = std::max(0, value);
        return Change::Timer;
      }
      break;
    case ControlKind::Label:
      // Any matched label number sets its field and reaches the shared Look return; an unmatched
      // one breaks out to None.
      if (property == prop::LabelAlignment) c.alignment = value;
      else if (property == prop::LabelWrap) c.wrap = value != 0;
      else if (property == prop::LabelHoverOn) c.hoverColoursOn = value != 0;
      else if (property == prop::LabelHoverColour) c.hoverColour = static_cast<uint32_t>(value);
      else if (property == prop::LabelPressedColour) c.pressedColour = static_cast<uint32_t>(value);
      else break;
      return Change::Look;
    case ControlKind::PictureBox:
      if (property == prop::PictureMode) {
        c.displayMode = value;
        return Change::Look;
      }
      break;
    case ControlKind::CheckBox:
      if (property == prop::CheckTicked) {
        c.ticked = value != 0;
        return Change::Look;
      }
      break;
    case ControlKind::ProgressBar:
      if (property == prop::ProgressPosition) {
        // The position is held within 0..maximum, with a negative maximum counting as 0.
        c.position = std::clamp(value, 0, std::max(0, c.maximum));
        return Change::Look;
      }
      if (property == prop::ProgressMaximum) {
        // A lower maximum pulls the position down: position 80 with a new maximum of 50 becomes
        // 50.
        c.maximum = std::max(0, value);
        c.position = std::min(c.position, c.maximum);
        return Change::Look;
      }
      if (property == prop::ProgressDirection) {
        c.direction = value;
        return Change::Look;
      }
      break;
    default:
      break;
  }
  return Change::None;
}

// Returns a copy of the caption, or an empty text when the kind has no such property.
Text ReadTextProperty(const ControlState& c, int property) {
  return HasTextProperty(c.kind, property) ? c.caption : Text();
}

Change WriteTextProperty(ControlState& c, int property, std::string_view value) {
  if (!HasTextProperty(c.kind, property)) return Change::None;
  // A text ends at its first zero byte, as a C string would.
  c.caption.assign(value.substr(0, value.find('\0')));
  // An edit box answers EditText rather than Look, so a caller can tell a changed entry apart from
  // a changed look.
  return c.kind == ControlKind::EditBox ? Change::EditText : Change::Look;
}

Change WritePictureProperty(ControlState& c, int property, ByteBlock bytes) {
  if (c.kind != ControlKind::PictureBox || property != prop::PicturePicture)
    return Change::None;
  // The caller's bytes stay the caller's: the control keeps its own copy.
  c.pictureCopy = std::make_unique<const std::vector<uint8_t>>(bytes.data, bytes.data + bytes.size);
  c.picture = {c.pictureCopy->data(), c.pictureCopy->size()};
  // Raising the version, for example from 1 to 2, marks a new picture even when it is the same
  // size.
  ++c.pictureVersion;
  return Change::Look;
}
