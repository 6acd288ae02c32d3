/*
 * Builds and runs a skinned message box window. `open` calls `layOut`, which measures the captions
 * and message on a screen-compatible memory DC, sizes the box and places the message, the buttons
 * and the close mark. `open` then creates the popup centred on the screen. `handle` turns hit
 * tests, pointer moves, presses, Escape and closing into hover state and a single answer, which
 * `answer` reports to the host's sink. `paint` draws everything into a back buffer and copies the
 * damaged area, and the destructor destroys the window.
 */
#include "message_box_window.h"

#include <windowsx.h>

#include <algorithm>

#include "skin_drawing.h"
#include "text_convert.h"

namespace {

constexpr const wchar_t* kClassName = L"ZorvaneMessageBox";
constexpr int kMinWidth = 360, kTitleHeight = 36, kPadding = 24, kButtonHeight = 30,
              kButtonMinWidth = 76, kButtonGap = 10, kBottomPadding = 16, kFontPixels = 14;
constexpr uint32_t kMessageColour = 0x333333;

// A measuring surface for layout, before the window exists.
struct MeasureContext {
  // The graphics stay null when GDI+ is absent or refuses this DC.
  HDC dc = CreateCompatibleDC(nullptr);
  gdip::Owned<gdip::GpGraphics> graphics;
  MeasureContext() {
    gdip::GpGraphics* raw = nullptr;
    if (gdip::Get() && gdip::Get()->CreateFromHDC(dc, &raw) == gdip::kOk) graphics.reset(raw);
  }
  ~MeasureContext() {
    // The graphics object draws on `dc`, so it is released before the DC is deleted.
    graphics.reset();
    DeleteDC(dc);
  }
};

// GDI+ breaks lines at "\n" and draws a lone "\r" as a missing glyph.
std::wstring LineBreaksAsNewLines(std::wstring text) {
  // Every carriage return is dropped, so "a\r\nb" becomes "a\nb"; a lone "\r" simply vanishes.
  std::erase(text, L'\r');
  return text;
}

}  // namespace

MessageBoxWindow::MessageBoxWindow(WindowHost& host, int box, const MessageBoxModel& model,
                                   HWND owner)
    : host_(host),
      box_(box),
      title_(WideFromText(model.title)),
      message_(LineBreaksAsNewLines(WideFromText(model.message))),
      captions_(model.captions.size()),
      owner_(owner),
      buttons_(model.captions.size()) {
  // `buttons_` has the same count, so button i always shows caption i.
  for (size_t i = 0; i < captions_.size(); ++i) captions_[i] = WideFromText(model.captions[i]);
}

MessageBoxWindow::~MessageBoxWindow() {
  if (!hwnd_) return;
  // Activation passes to the owner as the box goes, but the owner is still
  // disabled by the runtime's loop: lend it the enabled state meanwhile, or
  // the system would activate another program.
  const bool lend = owner_ && !IsWindowEnabled(owner_) && GetActiveWindow() == hwnd_;
  if (lend) EnableWindow(owner_, TRUE);
  DestroyWindow(hwnd_);
  // The owner is disabled again, so the runtime's loop finds it as it was.
  if (lend) EnableWindow(owner_, FALSE);
}

void MessageBoxWindow::layOut() {
  MeasureContext measure;
  gdip::GpFont* font = host_.fonts.gdipFont(kFontPixels);
  // One button per caption, as wide as its caption needs.
  int buttonsWidth = 0;
  for (size_t i = 0; i < captions_.size(); ++i) {
    const int textWidth = skin::MeasureText(measure.graphics.get(), captions_[i], font, 1000).width;
    // The caption gets 28 extra pixels: a 40-pixel caption keeps the 76 minimum, and a 60-pixel
    // one gets 88.
    buttons_[i].width = std::max(kButtonMinWidth, textWidth + 28);
    buttonsWidth += buttons_[i].width + (i > 0 ? kButtonGap : 0);
  }
  // Two 76-pixel buttons need 76+10+76 = 162, plus 48 of padding makes 210, so the box stays 360
  // wide.
  width_ = std::max(kMinWidth, buttonsWidth + 2 * kPadding);
  const int textWidth = width_ - 2 * kPadding;
  // An empty message still reserves one line.
  const int textHeight = std::max(host_.fonts.lineHeight(kFontPixels),
                                  skin::MeasureText(measure.graphics.get(), message_, font,
                                                    textWidth).height);
  messageRect_ = {kPadding, kTitleHeight + kPadding, textWidth, textHeight};
  const int buttonTop = messageRect_.bottom() + kPadding;
  // A 20-pixel message ends at 60+20 = 80, so the buttons start at 104 and the box is 104+30+16 =
  // 150 tall.
  height_ = buttonTop + kButtonHeight + kBottomPadding;
  // The buttons keep their order, from left to right, against the right edge.
  int left = width_ - kPadding - buttonsWidth;
  for (Rect& button : buttons_) {
    // The braced value reads the width measured above before the rectangle is replaced.
    button = {left, buttonTop, button.width, kButtonHeight};
    left += button.width + kButtonGap;
  }
  closeRect_ = {width_ - kTitleHeight, 0, kTitleHeight, kTitleHeight};
}

bool MessageBoxWindow::open() {
  // The size must be known before the window is created.
  layOut();
  const int left = (GetSystemMetrics(SM_CXSCREEN) - width_) / 2;
  const int top = (GetSystemMetrics(SM_CYSCREEN) - height_) / 2;
  if (!createNative(host_, kClassName, title_.c_str(), WS_POPUP, {left, top, width_, height_},
                    owner_))
    return false;
  ShowWindow(hwnd_, SW_SHOW);
  SetForegroundWindow(hwnd_);
  SetFocus(hwnd_);
  return true;
}

int MessageBoxWindow::partAt(int x, int y) const {
  for (size_t i = 0; i < buttons_.size(); ++i)
    if (buttons_[i].contains(x, y)) return static_cast<int>(i);
  // The buttons are tested first; the close mark's number is the one after the last button.
  if (closeRect_.contains(x, y)) return static_cast<int>(buttons_.size());
  return -1;
}

void MessageBoxWindow::setHover(int part) {
  if (hover_ == part) return;
  hover_ = part;
  InvalidateRect(hwnd_, nullptr, FALSE);
}

void MessageBoxWindow::answer(int result) {
  // Escape, the close mark and WM_CLOSE can each arrive after a button, but only the first answer
  // is reported.
  if (answered_) return;
  answered_ = true;
  // The runtime's loop sees the answer and closes the box through the platform.
  if (host_.sink) host_.sink->onMessageBoxClosed(box_, result);
}

void MessageBoxWindow::paint() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd_, &ps);
  // Without a back buffer, the damaged area is filled white and nothing else is drawn.
  if (!backBuffer_.ensure(width_, height_)) {
    FillRect(dc, &ps.rcPaint, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    EndPaint(hwnd_, &ps);
    return;
  }
  const RECT all{0, 0, width_, height_};
  FillRect(backBuffer_.dc(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  const gdip::Api* api = gdip::Get();
  gdip::GpGraphics* raw = nullptr;
  // Without GDI+, the white buffer is still copied, so the box shows blank rather than stale
  // pixels.
  if (api && api->CreateFromHDC(backBuffer_.dc(), &raw) == gdip::kOk) {
    gdip::Owned<gdip::GpGraphics> g(raw);
    api->SetSmoothingMode(raw, gdip::kSmoothingAntiAlias);
    api->SetTextRenderingHint(raw, gdip::kTextAntiAliasGridFit);
    api->SetPixelOffsetMode(raw, gdip::kPixelOffsetHalf);
    gdip::GpFont* font = host_.fonts.gdipFont(kFontPixels);
    using skin::Align;
    using skin::Argb;
    skin::FillRect(raw, {0, 0, width_, kTitleHeight}, Argb(skin::kAccent));
    skin::FrameRect(raw, {0, 0, width_, height_}, Argb(skin::kAccent));
    skin::DrawText(raw, title_, font, {14, 0, width_ - 14 - kTitleHeight, kTitleHeight},
                   {Align::Near, Align::Centre, false}, Argb(skin::kWhite));
    // This matches the number `partAt` gives the close mark.
    const int closePart = static_cast<int>(buttons_.size());
    if (hover_ == closePart) skin::FillRect(raw, closeRect_, Argb(skin::kAccentHover));
    skin::DrawText(raw, L"\x00D7", host_.fonts.gdipFont(18), closeRect_,
                   {Align::Centre, Align::Centre, false}, Argb(skin::kWhite));
    skin::DrawText(raw, message_, font, messageRect_, {Align::Near, Align::Near, true},
                   Argb(kMessageColour));
    for (size_t i = 0; i < buttons_.size(); ++i) {
      skin::ButtonState s;
      s.accent = i == 0;  // the first answer is the one offered
      s.hover = hover_ == static_cast<int>(i);
      // A button looks pressed only while the pointer is still over the part it went down on.
      s.pressed = s.hover && pressed_ == static_cast<int>(i);
      skin::DrawButton(raw, buttons_[i], captions_[i], font,
                       s.accent ? skin::kWhite : kMessageColour, s);
    }
  }
  BitBlt(dc, ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right - ps.rcPaint.left,
         ps.rcPaint.bottom - ps.rcPaint.top, backBuffer_.dc(), ps.rcPaint.left, ps.rcPaint.top,
         SRCCOPY);
  EndPaint(hwnd_, &ps);
}

LRESULT MessageBoxWindow::handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    // Returning 0 makes the whole window client area, with no system frame.
    case WM_NCCALCSIZE:
      return 0;
    case WM_NCHITTEST: {
      // The title bar drags the box, as a caption would.
      POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      ScreenToClient(hwnd_, &p);
      // The close square is left out of the drag area so that it can be clicked.
      if (p.y < kTitleHeight && !closeRect_.contains(p.x, p.y)) return HTCAPTION;
      return HTCLIENT;
    }
    case WM_ERASEBKGND:
      // The background counts as erased; `paint` covers every pixel from the buffer, so there is
      // no flicker.
      return 1;
    case WM_PAINT:
      paint();
      return 0;
    case WM_MOUSEMOVE:
      if (!trackingLeave_) {
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, hwnd_, 0};
        // One leave notice is asked for per entry; WM_MOUSELEAVE clears the flag so that the next
        // move asks again.
        trackingLeave_ = TrackMouseEvent(&track) != FALSE;
      }
      setHover(partAt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
      return 0;
    case WM_MOUSELEAVE:
      trackingLeave_ = false;
      setHover(-1);
      return 0;
    case WM_LBUTTONDOWN:
      pressed_ = partAt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      // With the capture held, a release outside the box still arrives and clears the press.
      SetCapture(hwnd_);
      InvalidateRect(hwnd_, nullptr, FALSE);
      return 0;
    case WM_LBUTTONUP: {
      if (GetCapture() == hwnd_) ReleaseCapture();
      const int part = partAt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      const int pressed = pressed_;
      pressed_ = -1;
      InvalidateRect(hwnd_, nullptr, FALSE);
      // A click is a press and a release on the same part.
      if (pressed >= 0 && part == pressed)
        answer(pressed < static_cast<int>(buttons_.size()) ? pressed + 1 : 0);
      return 0;
    }
    case WM_KEYDOWN:
      // Escape answers like the close mark.
      if (wParam == VK_ESCAPE) answer(0);
      return 0;
    case WM_CLOSE:
      answer(0);
      // The window is not destroyed here; the runtime closes it, and the destructor destroys it.
      return 0;
    default:
      break;
  }
  return DefWindowProcW(hwnd_, message, wParam, lParam);
}
