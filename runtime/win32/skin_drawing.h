#pragma once
// The drawing parts of the skinned look, shared by the windows' controls
// and the message box: colours, filled and rounded shapes, text in a box,
// button faces and the check mark.
#include <cstdint>
#include <string>
#include <string_view>

#include "../geometry.h"
#include "gdiplus_api.h"

namespace skin {

// The kit's colours, 0xRRGGBB as the templates give theirs.
constexpr uint32_t kWhite = 0xFFFFFF, kAccent = 0x0F8BFF, kAccentHover = 0x3AA0FF,
                   kAccentPressed = 0x0B74D6, kAccentDisabled = 0x9FCFFF,
                   kPlainFace = 0xF2F2F2, kPlainHover = 0xE8E8E8, kPlainPressed = 0xDADADA,
                   kPlainBorder = 0xD0D0D0, kDisabledText = 0xB4B4B4, kPanelBorder = 0xDADADA,
                   kTrack = 0xE6E6E6, kProgress = 0x0FBDFF, kBoxBorder = 0xB4B4B4,
                   kEditBorder = 0xC8C8C8;

// A colour at an opacity (0..255) in GDI+'s form.
gdip::ARGB Argb(uint32_t rgb, int alpha = 255);
// `rgb` moved halfway toward white: the greyed look of a disabled caption.
uint32_t Faded(uint32_t rgb);
// Whether text in this colour wants a dark face behind it.
bool IsLight(uint32_t rgb);

// `r` filled, square or with corners of `radius`.
void FillRect(gdip::GpGraphics* g, Rect r, gdip::ARGB colour);
void FillRoundRect(gdip::GpGraphics* g, Rect r, float radius, gdip::ARGB colour);
// A one-pixel line just inside `r`.
void FrameRect(gdip::GpGraphics* g, Rect r, gdip::ARGB colour);
// A tick drawn within `box`.
void DrawCheckMark(gdip::GpGraphics* g, Rect box, gdip::ARGB colour);

// Where text sits in its box, across and down, and whether it wraps.
enum class Align { Near, Centre, Far };
struct TextLayout {
  Align horizontal = Align::Near;
  Align vertical = Align::Near;
  bool wrap = false;
};
// Draws `text` laid out in `r`; it may spill over `r`, the caller clips.
void DrawText(gdip::GpGraphics* g, std::wstring_view text, gdip::GpFont* font, Rect r,
              TextLayout layout, gdip::ARGB colour);
// The size that `text` takes when wrapped at `maxWidth`.
ScreenSize MeasureText(gdip::GpGraphics* g, std::wstring_view text, gdip::GpFont* font,
                       int maxWidth);

// The look a button is drawn in.
struct ButtonState {
  bool accent = true;  // the blue face; else the plain grey one
  bool hover = false, pressed = false, disabled = false;
  int opacity = 255;
};
// A rounded button face with its caption centred in `textColour`.
void DrawButton(gdip::GpGraphics* g, Rect r, std::wstring_view caption, gdip::GpFont* font,
                uint32_t textColour, ButtonState state);

}  // namespace skin
