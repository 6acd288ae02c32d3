#include "edit_boxes.h"

#include <algorithm>
#include <string>

#include "control_painter.h"
#include "text_convert.h"

namespace {

constexpr int kSideMargin = 6;

std::wstring CurrentText(HWND edit) {
  const int length = GetWindowTextLengthW(edit);
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  const int got = GetWindowTextW(edit, text.data(), length + 1);
  text.resize(static_cast<size_t>(got > 0 ? got : 0));
  return text;
}

// The native edit's place within its kit-drawn frame `r`: a one-line edit
// sits centred on the line height; a multi-line one fills the frame.
RECT EditPlace(const ControlState& c, Rect r, int lineHeight) {
  if (c.tmpl && c.tmpl->multiLine)
    return {r.left + 1, r.top + 1, r.right() - 1, r.bottom() - 1};
  const int top = r.top + (r.height - lineHeight) / 2;
  return {r.left + kSideMargin, top, r.right() - kSideMargin, top + lineHeight};
}

// The parts of `place` that shown controls in front of `control` cover, in
// the coordinates of `place`.
// One fully transparent (the finish picture before it fades in) covers
// nothing: the edit's text stays visible through it.
void AddFrontParts(const WindowModel& model, int control, const RECT& place,
                   const std::vector<int>& order, std::vector<RECT>& parts) {
  auto self = std::find(order.begin(), order.end(), control);
  if (self == order.end()) return;
  for (auto it = self + 1; it != order.end(); ++it) {
    const ControlState& c = model.controls[*it];
    if (!c.isVisual() || !model.controlShown(*it) || c.drawnOpacity() == 0) continue;
    const Rect r = model.hitRect(*it);
    const RECT front{r.left, r.top, r.right(), r.bottom()};
    RECT overlap;
    if (!IntersectRect(&overlap, &front, &place)) continue;
    OffsetRect(&overlap, -place.left, -place.top);
    parts.push_back(overlap);
  }
}

}  // namespace

void EditBoxes::setText(HWND edit, const std::wstring& text) {
  settingText_ = true;
  SetWindowTextW(edit, text.c_str());
  settingText_ = false;
}

void EditBoxes::create(HWND parent, const WindowModel& model) {
  parent_ = parent;
  for (int i = 1; i < static_cast<int>(model.controls.size()); ++i)
    if (model.controls[i].kind == ControlKind::EditBox)
      edits_.push_back({i, nullptr, model.controls[i].textColour});
}

void EditBoxes::make(Edit& e, const WindowModel& model) {
  const int i = e.control;
  const ControlState& c = model.controls[i];
  const bool multiLine = c.tmpl && c.tmpl->multiLine;
  DWORD style = WS_CHILD | WS_CLIPSIBLINGS | WS_TABSTOP;
  // The licence box only shows its text: nothing reads it back.
  style |= multiLine ? ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL : ES_AUTOHSCROLL;
  if (multiLine && c.tmpl->verticalScroll) style |= WS_VSCROLL;
  // Made at its real size: an edit that lays its text out at no width
  // keeps a scrolled, half-painted picture of it.
  const RECT place =
      EditPlace(c, model.controlRect(i), host_.fonts.lineHeight(CaptionFontPixels(c)));
  HWND edit = CreateWindowExW(0, L"EDIT", L"", style, place.left, place.top,
                              place.right - place.left, place.bottom - place.top, parent_,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(i)), host_.instance,
                              nullptr);
  if (!edit) return;
  SendMessageW(edit, WM_SETFONT,
               reinterpret_cast<WPARAM>(host_.fonts.gdiFont(CaptionFontPixels(c))), FALSE);
  if (multiLine) SendMessageW(edit, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(4, 4));
  setText(edit, WideFromText(c.caption));
  e.hwnd = edit;
  e.colour = c.textColour;
}

void EditBoxes::cutAway(Edit& e, std::vector<RECT> parts) {
  const auto same = [](const RECT& a, const RECT& b) { return EqualRect(&a, &b) != FALSE; };
  if (std::equal(parts.begin(), parts.end(), e.cutAway.begin(), e.cutAway.end(), same)) return;
  e.cutAway = std::move(parts);
  HRGN region = nullptr;  // none: the whole edit
  if (!e.cutAway.empty()) {
    RECT whole;
    GetWindowRect(e.hwnd, &whole);
    region = CreateRectRgn(0, 0, whole.right - whole.left, whole.bottom - whole.top);
    for (const RECT& part : e.cutAway) {
      HRGN hole = CreateRectRgnIndirect(&part);
      CombineRgn(region, region, hole, RGN_DIFF);
      DeleteObject(hole);
    }
  }
  SetWindowRgn(e.hwnd, region, TRUE);  // the system owns the region from here
}

void EditBoxes::sync(const WindowModel& model) {
  const std::vector<int> order = model.backToFront();
  for (Edit& e : edits_) {
    const ControlState& c = model.controls[e.control];
    const Rect r = model.controlRect(e.control);
    const RECT place = EditPlace(c, r, host_.fonts.lineHeight(CaptionFontPixels(c)));
    const bool shown = model.controlShown(e.control) && r.width > 0 && r.height > 0;
    if (!e.hwnd && shown) make(e, model);
    if (!e.hwnd) continue;
    if (!shown && GetFocus() == e.hwnd) SetFocus(GetParent(e.hwnd));
    RECT before;
    GetClientRect(e.hwnd, &before);
    SetWindowPos(e.hwnd, nullptr, place.left, place.top, place.right - place.left,
                 place.bottom - place.top,
                 SWP_NOZORDER | SWP_NOACTIVATE | (shown ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
    std::vector<RECT> front;
    if (shown) AddFrontParts(model, e.control, place, order, front);
    cutAway(e, std::move(front));
    EnableWindow(e.hwnd, !c.disabled);
    const std::wstring wanted = WideFromText(c.caption);
    if (CurrentText(e.hwnd) != wanted) setText(e.hwnd, wanted);
    RECT after;
    GetClientRect(e.hwnd, &after);
    // A new size or text colour: the whole edit is drawn again.
    if (e.colour != c.textColour || !EqualRect(&before, &after)) {
      e.colour = c.textColour;
      InvalidateRect(e.hwnd, nullptr, TRUE);
    }
  }
}

int EditBoxes::controlOf(HWND edit) const {
  for (const Edit& e : edits_)
    if (e.hwnd == edit) return e.control;
  return 0;
}

uint32_t EditBoxes::colourOf(HWND edit) const {
  for (const Edit& e : edits_)
    if (e.hwnd == edit) return e.colour;
  return 0;
}

Text EditBoxes::text(int control) const {
  for (const Edit& e : edits_)
    if (e.control == control) return TextFromWideMarked(CurrentText(e.hwnd));
  return {};
}

bool EditBoxes::shownPlace(const Edit& e, RECT* window, RECT* client) const {
  // Its own flag: the parent itself may still be hidden.
  if (!e.hwnd || !(GetWindowLongW(e.hwnd, GWL_STYLE) & WS_VISIBLE)) return false;
  GetWindowRect(e.hwnd, window);
  MapWindowPoints(HWND_DESKTOP, parent_, reinterpret_cast<POINT*>(window), 2);
  GetClientRect(e.hwnd, client);
  MapWindowPoints(e.hwnd, parent_, reinterpret_cast<POINT*>(client), 2);
  return true;
}

void EditBoxes::printParts(HDC dc, const RECT& area, UINT parts) const {
  for (const Edit& e : edits_) {
    RECT window, client, part;
    if (!shownPlace(e, &window, &client) || !IntersectRect(&part, &window, &area)) continue;
    // Printing ignores the window's region: the parts cut away are left to
    // the window's drawing here too.
    HRGN clip = CreateRectRgnIndirect(&part);
    SelectClipRgn(dc, clip);
    DeleteObject(clip);
    for (RECT cut : e.cutAway) {
      OffsetRect(&cut, window.left, window.top);
      ExcludeClipRect(dc, cut.left, cut.top, cut.right, cut.bottom);
    }
    POINT oldOrigin;
    SetViewportOrgEx(dc, window.left, window.top, &oldOrigin);
    SendMessageW(e.hwnd, WM_PRINT, reinterpret_cast<WPARAM>(dc), parts | PRF_ERASEBKGND);
    SetViewportOrgEx(dc, oldOrigin.x, oldOrigin.y, nullptr);
    SelectClipRgn(dc, nullptr);
  }
}

void EditBoxes::print(HDC dc, const RECT& area) const {
  printParts(dc, area, PRF_CLIENT | PRF_NONCLIENT);
}

void EditBoxes::printText(HDC dc, const RECT& area) const { printParts(dc, area, PRF_CLIENT); }

void EditBoxes::clipOutScrollBars(HDC dc) const {
  for (const Edit& e : edits_) {
    RECT window, client;
    if (!shownPlace(e, &window, &client) || EqualRect(&window, &client)) continue;
    HRGN frame = CreateRectRgnIndirect(&window);
    HRGN inside = CreateRectRgnIndirect(&client);
    CombineRgn(frame, frame, inside, RGN_DIFF);
    DeleteObject(inside);
    // Where controls in front cut the edit away, the window draws.
    for (RECT cut : e.cutAway) {
      OffsetRect(&cut, window.left, window.top);
      HRGN hole = CreateRectRgnIndirect(&cut);
      CombineRgn(frame, frame, hole, RGN_DIFF);
      DeleteObject(hole);
    }
    ExtSelectClipRgn(dc, frame, RGN_DIFF);
    DeleteObject(frame);
  }
}

void EditBoxes::markDrawn(const RECT& area) const {
  for (const Edit& e : edits_) {
    RECT window, client, part;
    if (!shownPlace(e, &window, &client) || !IntersectRect(&part, &client, &area)) continue;
    OffsetRect(&part, -client.left, -client.top);
    ValidateRect(e.hwnd, &part);
  }
}
