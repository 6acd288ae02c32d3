/*
 * Draws the skin's fills, frames, check marks, buttons and text through the GDI+ function table
 * that gdip::Get returns, holding each created brush, path, pen and string format in Owned.
 * Colours come as 0xRRGGBB and become ARGB with a clamped alpha. The drawing functions return
 * without drawing when the table is missing or there is nothing to draw. DrawButton builds a
 * button from rounded fills and centred text chosen by its ButtonState.
 */
#include "skin_drawing.h"

#include <algorithm>

namespace skin {
namespace {

using gdip::Owned;

const gdip::Api* Api() { return gdip::Get(); }

Owned<gdip::GpBrush> Brush(gdip::ARGB colour) {
  gdip::GpBrush* brush = nullptr;
  Api()->CreateSolidFill(colour, &brush);
  return Owned<gdip::GpBrush>(brush);
}

int Channel(uint32_t rgb, int shift) { return static_cast<int>((rgb >> shift) & 0xFF); }

}  // namespace

gdip::ARGB Argb(uint32_t rgb, int alpha) {
  // Any top byte of rgb is dropped and alpha is clamped to 0..255: Argb(0x336699, 300) gives
  // 0xFF336699.
  return (static_cast<gdip::ARGB>(std::clamp(alpha, 0, 255)) << 24) | (rgb & 0xFFFFFF);
}

// Each channel moves halfway to 255, rounding down: 0x000000 becomes 0x7F7F7F and 0xFFFFFF stays.
uint32_t Faded(uint32_t rgb) {
  uint32_t out = 0;
  for (int shift : {0, 8, 16})
    out |= static_cast<uint32_t>((Channel(rgb, shift) + 255) / 2) << shift;
  return out;
}

// Rec. 601 luma weights in thousandths: pure white gives 255 and is light, pure red gives 76 and
// is not.
bool IsLight(uint32_t rgb) {
  const int luma = (Channel(rgb, 16) * 299 + Channel(rgb, 8) * 587 + Channel(rgb, 0) * 114) / 1000;
  return luma > 170;
}

void FillRect(gdip::GpGraphics* g, Rect r, gdip::ARGB colour) {
  if (!Api() || r.width <= 0 || r.height <= 0) return;
  Owned<gdip::GpBrush> brush = Brush(colour);
  if (brush) Api()->FillRectangleI(g, brush.get(), r.left, r.top, r.width, r.height);
}

void FillRoundRect(gdip::GpGraphics* g, Rect r, float radius, gdip::ARGB colour) {
  const gdip::Api* api = Api();
  if (!api || r.width <= 0 || r.height <= 0) return;
  // The radius is at most half the shorter side so the corner arcs never overlap; under one pixel
  // a plain rectangle is filled instead.
  radius = std::min({radius, r.width / 2.0f, r.height / 2.0f});
  if (radius < 1.0f) return FillRect(g, r, colour);
  gdip::GpPath* raw = nullptr;
  if (api->CreatePath(gdip::kFillAlternate, &raw) != gdip::kOk) return;
  Owned<gdip::GpPath> path(raw);
  // d is the corner diameter; right and bottom are where the far corners' arc boxes start. The
  // arcs run clockwise from the top left, joined by straight sides, and ClosePathFigure adds the
  // last side.
  const float d = radius * 2, x = static_cast<float>(r.left), y = static_cast<float>(r.top);
  const float right = static_cast<float>(r.right()) - d, bottom = static_cast<float>(r.bottom()) - d;
  api->AddPathArc(raw, x, y, d, d, 180, 90);
  api->AddPathArc(raw, right, y, d, d, 270, 90);
  api->AddPathArc(raw, right, bottom, d, d, 0, 90);
  api->AddPathArc(raw, x, bottom, d, d, 90, 90);
  api->ClosePathFigure(raw);
  Owned<gdip::GpBrush> brush = Brush(colour);
  if (brush) api->FillPath(g, brush.get(), raw);
}

void FrameRect(gdip::GpGraphics* g, Rect r, gdip::ARGB colour) {
  if (r.width <= 0 || r.height <= 0) return;
  // Four fills: crisp whatever the smoothing mode.
  FillRect(g, {r.left, r.top, r.width, 1}, colour);
  FillRect(g, {r.left, r.bottom() - 1, r.width, 1}, colour);
  // The sides skip the top and bottom rows already filled; a height of 1 or 2 leaves them empty,
  // so FillRect skips them.
  FillRect(g, {r.left, r.top + 1, 1, r.height - 2}, colour);
  FillRect(g, {r.right() - 1, r.top + 1, 1, r.height - 2}, colour);
}

void DrawCheckMark(gdip::GpGraphics* g, Rect box, gdip::ARGB colour) {
  const gdip::Api* api = Api();
  if (!api) return;
  gdip::GpPen* raw = nullptr;
  // A seventh of the box width, never under 1.5 pixels: a 14-pixel box gets 2, a 7-pixel box 1.5.
  const float width = std::max(1.5f, box.width / 7.0f);
  if (api->CreatePen1(colour, width, gdip::kUnitPixel, &raw) != gdip::kOk) return;
  Owned<gdip::GpPen> pen(raw);
  api->SetPenStartCap(raw, gdip::kLineCapRound);
  api->SetPenEndCap(raw, gdip::kLineCapRound);
  api->SetPenLineJoin(raw, gdip::kLineJoinRound);
  const int w = box.width, h = box.height;
  // Fixed percentages of the box, truncated by integer division: in a 20-pixel box at left 0 the
  // first point's x is 4.
  const gdip::PointI points[] = {{box.left + w * 22 / 100, box.top + h * 52 / 100},
                                 {box.left + w * 42 / 100, box.top + h * 72 / 100},
                                 {box.left + w * 78 / 100, box.top + h * 30 / 100}};
  api->DrawLinesI(g, raw, points, 3);
}

namespace {

int GdipAlign(Align a) {
  switch (a) {
    case Align::Centre: return gdip::kAlignCenter;
    case Align::Far: return gdip::kAlignFar;
    default: return gdip::kAlignNear;
  }
}

Owned<gdip::GpStringFormat> Format(TextLayout layout) {
  const gdip::Api* api = Api();
  gdip::GpStringFormat* raw = nullptr;
  // NoClip lets glyphs spill past the box; without wrap the text stays on one line.
  const int flags = gdip::kFormatNoClip | (layout.wrap ? 0 : gdip::kFormatNoWrap);
  if (api->CreateStringFormat(flags, LANG_NEUTRAL, &raw) != gdip::kOk) return nullptr;
  api->SetStringFormatAlign(raw, GdipAlign(layout.horizontal));
  api->SetStringFormatLineAlign(raw, GdipAlign(layout.vertical));
  // A caption a little wider than its box shows whole rather than cut.
  api->SetStringFormatTrimming(raw, gdip::kTrimmingNone);
  return Owned<gdip::GpStringFormat>(raw);
}

}  // namespace

void DrawText(gdip::GpGraphics* g, std::wstring_view text, gdip::GpFont* font, Rect r,
              TextLayout layout, gdip::ARGB colour) {
  const gdip::Api* api = Api();
  if (!api || !font || text.empty() || (colour >> 24) == 0) return;
  Owned<gdip::GpStringFormat> format = Format(layout);
  Owned<gdip::GpBrush> brush = Brush(colour);
  if (!format || !brush) return;
  gdip::RectF box{static_cast<float>(r.left), static_cast<float>(r.top),
                  static_cast<float>(r.width), static_cast<float>(r.height)};
  if (!layout.wrap) {
    // Room on the sides away from the alignment: one line a little wider
    // than its box shows whole (some GDI+ drop the last characters), and
    // stays aligned as it would in the box.
    constexpr float kSlack = 400.0f;
    // Far shifts the box left by the slack and widens it by as much, keeping its right edge.
    // Centre widens both sides: x 10, width 100 becomes x -390, width 900, centre still 60.
    if (layout.horizontal != Align::Near) box.x -= kSlack;
    box.width += layout.horizontal == Align::Centre ? 2 * kSlack : kSlack;
  }
  api->DrawString(g, text.data(), static_cast<INT>(text.size()), font, &box, format.get(),
                  brush.get());
}

ScreenSize MeasureText(gdip::GpGraphics* g, std::wstring_view text, gdip::GpFont* font,
                       int maxWidth) {
  const gdip::Api* api = Api();
  if (!api || !font || text.empty()) return {0, 0};
  Owned<gdip::GpStringFormat> format = Format({Align::Near, Align::Near, true});
  if (!format) return {0, 0};
  const gdip::RectF box{0, 0, static_cast<float>(maxWidth), 100000.0f};
  gdip::RectF bounds{};
  api->MeasureString(g, text.data(), static_cast<INT>(text.size()), font, &box, format.get(),
                     &bounds, nullptr, nullptr);
  // Rounded up to whole pixels: 12.3 becomes 13, 12.0 stays 12.
  return {static_cast<int>(bounds.width + 0.99f), static_cast<int>(bounds.height + 0.99f)};
}

void DrawButton(gdip::GpGraphics* g, Rect r, std::wstring_view caption, gdip::GpFont* font,
                uint32_t textColour, ButtonState s) {
  const float radius = r.height >= 48 ? 6.0f : 4.0f;
  uint32_t face = 0, text = textColour;
  if (s.accent) {
    face = s.disabled ? kAccentDisabled : s.pressed ? kAccentPressed : s.hover ? kAccentHover : kAccent;
  } else {
    face = s.disabled ? kPlainFace : s.pressed ? kPlainPressed : s.hover ? kPlainHover : kPlainFace;
    if (s.disabled) text = kDisabledText;
    // The plain face carries a border: the outer shape in its colour first.
    FillRoundRect(g, r, radius, Argb(kPlainBorder, s.opacity));
    // The face is inset one pixel with the same radius, leaving the outer fill as a one-pixel
    // border.
    r = {r.left + 1, r.top + 1, r.width - 2, r.height - 2};
  }
  FillRoundRect(g, r, radius, Argb(face, s.opacity));
  DrawText(g, caption, font, r, {Align::Centre, Align::Centre, false}, Argb(text, s.opacity));
}

}  // namespace skin
