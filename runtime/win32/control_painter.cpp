#include "control_painter.h"

#include <algorithm>

#include "control_reach.h"
#include "skin_drawing.h"
#include "text_convert.h"

namespace {

using skin::Align;
using skin::Argb;

Rect Intersect(Rect a, Rect b) {
  const int left = std::max(a.left, b.left), top = std::max(a.top, b.top);
  const int right = std::min(a.right(), b.right()), bottom = std::min(a.bottom(), b.bottom());
  return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

// What a control may draw on: the painted area within the window and every
// parent page; the control itself may spill its caption a little.
Rect ClipOf(const WindowModel& model, int control, Rect area) {
  Rect clip = Intersect(model.controlRect(0), area);
  for (int p = model.controls[control].parent; p > 0; p = model.controls[p].parent)
    if (model.controls[p].kind != ControlKind::SkinnedWindow)
      clip = Intersect(clip, model.controlRect(p));
  return clip;
}

struct Painter {
  const gdip::Api& api;
  gdip::GpGraphics* g;
  const WindowModel& model;
  PaintResources& res;

  gdip::GpFont* font(const ControlState& c) { return res.fonts.gdipFont(CaptionFontPixels(c)); }

  void picture(int i, const ControlState& c, Rect r, int opacity) {
    // A picture not yet faded in is not decoded yet either.
    if (opacity <= 0) return;
    gdip::GpImage* image = res.pictures.scaled(i, c, r.width, r.height);
    if (!image) return;
    if (opacity >= 255) {
      api.DrawImageRectI(g, image, r.left, r.top, r.width, r.height);
      return;
    }
    gdip::GpImageAttributes* raw = nullptr;
    if (api.CreateImageAttributes(&raw) != gdip::kOk) return;
    gdip::Owned<gdip::GpImageAttributes> attributes(raw);
    gdip::ColorMatrix m{};
    for (int k = 0; k < 5; ++k) m.m[k][k] = 1.0f;
    m.m[3][3] = static_cast<float>(opacity) / 255.0f;
    api.SetImageAttributesColorMatrix(raw, gdip::kColorAdjustDefault, TRUE, &m, nullptr,
                                      gdip::kColorMatrixFlagsDefault);
    api.DrawImageRectRectI(g, image, r.left, r.top, r.width, r.height, 0, 0, r.width, r.height,
                           gdip::kUnitPixel, raw, nullptr, nullptr);
  }

  void page(const ControlState&, Rect r, Rect clip, int opacity) {
    // Only the part that shows: GDI+ fills the whole shape, clipped or not,
    // and a strip of an animation step shows a sliver of a page.
    skin::FillRect(g, Intersect(r, clip), Argb(skin::kWhite, opacity));
    // A panel lying wholly inside the window floats over the pages: it gets
    // an edge so that it stands out from the white beneath.
    const WindowTemplate& t = *model.tmpl;
    if (r.left > 0 && r.top > 0 && r.right() < t.width && r.bottom() < t.height)
      skin::FrameRect(g, r, Argb(skin::kPanelBorder, opacity));
  }

  void button(int i, const ControlState& c, Rect r, int opacity) {
    skin::ButtonState s;
    s.accent = skin::IsLight(c.textColour);
    s.hover = model.hoverControl == i;
    s.pressed = model.pressedControl == i;
    s.disabled = c.disabled;
    s.opacity = opacity;
    skin::DrawButton(g, r, WideFromText(c.caption), font(c), c.textColour, s);
  }

  void label(int i, const ControlState& c, Rect r, int opacity) {
    // A disabled label keeps its normal colour; it only loses the others.
    uint32_t colour = c.textColour;
    if (!c.disabled && c.hoverColoursOn) {
      if (model.pressedControl == i) colour = c.pressedColour;
      else if (model.hoverControl == i) colour = c.hoverColour;
    }
    const int a = c.alignment >= TopLeft && c.alignment <= BottomRight ? c.alignment : TopLeft;
    const Align steps[] = {Align::Near, Align::Centre, Align::Far};
    skin::DrawText(g, WideFromText(c.caption), font(c), r, {steps[a % 3], steps[a / 3], c.wrap},
                   Argb(colour, opacity));
  }

  void checkBox(int i, const ControlState& c, Rect r, int opacity) {
    const int size = std::min(13, std::max(0, r.height - 2));
    const Rect box{r.left, r.top + (r.height - size) / 2, size, size};
    const bool hover = model.hoverControl == i && !c.disabled;
    if (c.ticked) {
      const uint32_t face = c.disabled ? skin::kAccentDisabled : skin::kAccent;
      skin::FillRoundRect(g, box, 3, Argb(face, opacity));
      skin::DrawCheckMark(g, box, Argb(skin::kWhite, opacity));
    } else {
      skin::FillRoundRect(g, box, 3, Argb(hover ? skin::kAccent : skin::kBoxBorder, opacity));
      skin::FillRoundRect(g, {box.left + 1, box.top + 1, box.width - 2, box.height - 2}, 2,
                          Argb(skin::kWhite, opacity));
    }
    const int textLeft = box.right() + 3;
    const uint32_t colour = c.disabled ? skin::Faded(c.textColour) : c.textColour;
    skin::DrawText(g, WideFromText(c.caption), font(c),
                   {textLeft, r.top, r.right() - textLeft, r.height},
                   {Align::Near, Align::Centre, false}, Argb(colour, opacity));
  }

  void progress(const ControlState& c, Rect r) {
    const float radius = r.height / 2.0f;
    skin::FillRoundRect(g, r, radius, Argb(skin::kTrack));
    if (c.maximum <= 0 || c.position <= 0) return;
    const int64_t filled = static_cast<int64_t>(r.width) * std::min(c.position, c.maximum) / c.maximum;
    skin::FillRoundRect(g, {r.left, r.top, static_cast<int>(filled), r.height}, radius,
                        Argb(skin::kProgress));
  }

  void editFrame(Rect r) {
    skin::FillRect(g, r, Argb(skin::kWhite));
    skin::FrameRect(g, r, Argb(skin::kEditBorder));
  }

  void control(int i, Rect area) {
    const ControlState& c = model.controls[i];
    if (!c.isVisual() || !model.controlShown(i)) return;
    // Each GDI+ call costs, drawn or clipped away: a strip draws only the
    // controls that reach it.
    if (!Overlaps(ControlReach(model, i), area)) return;
    const Rect clip = ClipOf(model, i, area);
    if (clip.width <= 0 || clip.height <= 0) return;
    api.SetClipRectI(g, clip.left, clip.top, clip.width, clip.height, gdip::kCombineReplace);
    const Rect r = model.controlRect(i);
    const int opacity = c.drawnOpacity();
    switch (c.kind) {
      case ControlKind::PictureBox: picture(i, c, r, opacity); break;
      case ControlKind::GroupBox: page(c, r, clip, opacity); break;
      case ControlKind::Button: button(i, c, r, opacity); break;
      case ControlKind::Label: label(i, c, r, opacity); break;
      case ControlKind::CheckBox: checkBox(i, c, r, opacity); break;
      case ControlKind::ProgressBar: progress(c, r); break;
      case ControlKind::EditBox: editFrame(r); break;
      default: break;
    }
  }

  // A window without a frame is drawn whole by its skinned window control,
  // whose picture is then the window's face.
  void backdrop(Rect area) {
    if (model.tmpl->bordered) return;
    for (int i = 1; i < static_cast<int>(model.controls.size()); ++i) {
      if (model.controls[i].kind != ControlKind::SkinnedWindow) continue;
      const Rect whole = model.controlRect(0);
      api.SetClipRectI(g, area.left, area.top, area.width, area.height, gdip::kCombineReplace);
      picture(i, model.controls[i], whole, 255);
      return;
    }
  }
};

}  // namespace

int CaptionFontPixels(const ControlState& c) {
  switch (c.kind) {
    case ControlKind::Button: return c.place.height >= 48 ? 18 : 14;
    case ControlKind::Label:
      // A one-character caption is a mark (the close marks): drawn larger,
      // as far as its box allows.
      if (WideFromText(c.caption).size() == 1) return std::clamp(c.place.height, 12, 18);
      return 12;
    case ControlKind::CheckBox: return 12;
    default: return 14;
  }
}

void PrepareFonts(const WindowModel& model, UiFonts& fonts) {
  for (int i = 1; i < static_cast<int>(model.controls.size()); ++i) {
    const ControlState& c = model.controls[i];
    const bool captioned = c.kind == ControlKind::Button || c.kind == ControlKind::Label ||
                           c.kind == ControlKind::CheckBox;
    if (captioned && model.controlShown(i)) fonts.gdipFont(CaptionFontPixels(c));
  }
}

void PaintWindowModel(HDC dc, const WindowModel& model, const RECT& area, PaintResources& res) {
  FillRect(dc, &area, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  const gdip::Api* api = gdip::Get();
  if (!api || !model.tmpl) return;
  gdip::GpGraphics* raw = nullptr;
  if (api->CreateFromHDC(dc, &raw) != gdip::kOk) return;
  gdip::Owned<gdip::GpGraphics> graphics(raw);
  api->SetSmoothingMode(raw, gdip::kSmoothingAntiAlias);
  api->SetTextRenderingHint(raw, gdip::kTextAntiAliasGridFit);
  // Pictures come scaled to their box already: a plain copy draws them.
  api->SetInterpolationMode(raw, gdip::kInterpolationNearest);
  api->SetPixelOffsetMode(raw, gdip::kPixelOffsetHalf);

  const Rect paint{area.left, area.top, area.right - area.left, area.bottom - area.top};
  Painter painter{*api, raw, model, res};
  painter.backdrop(paint);
  for (int i : model.backToFront()) painter.control(i, paint);
}
