/*
 * Shows a window's zoom-and-fade through a popup of its own. The constructor registers a class
 * with the default procedure, since the popup handles no messages, and makes it hidden at one
 * pixel. prepare gives it a fully clear first layered update. show scales the snapshot into frame_
 * at the frame's size, hands that to the system at the given opacity, and shows the popup the
 * first time. The destructor takes the popup down.
 */
#include "transition_overlay.h"

#include <algorithm>

namespace {

constexpr const wchar_t* kClassName = L"ZorvaneTransitionOverlay";

void RegisterOverlayClass(HINSTANCE instance) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = DefWindowProcW;
  wc.hInstance = instance;
  wc.lpszClassName = kClassName;
  RegisterClassExW(&wc);  // fails harmlessly when already registered
}

}  // namespace

TransitionOverlay::TransitionOverlay(HINSTANCE instance) {
  RegisterOverlayClass(instance);
  // Layered and transparent together make it click-through; no-activate and tool window keep it
  // from taking the focus or a taskbar button.
  hwnd_ = CreateWindowExW(
      WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TRANSPARENT | WS_EX_NOACTIVATE | WS_EX_TOPMOST,
      kClassName, L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, instance, nullptr);
}

TransitionOverlay::~TransitionOverlay() {
  if (hwnd_) DestroyWindow(hwnd_);
}

void TransitionOverlay::prepare(Rect r) {
  if (!hwnd_ || r.width <= 0 || r.height <= 0 || !frame_.ensure(r.width, r.height)) return;
  BLENDFUNCTION clear{AC_SRC_OVER, 0, 0, AC_SRC_ALPHA};  // nothing of it shows
  POINT place{r.left, r.top}, origin{0, 0};
  SIZE size{r.width, r.height};
  UpdateLayeredWindow(hwnd_, nullptr, &place, &size, frame_.dc(), &origin, 0, &clear, ULW_ALPHA);
}

void TransitionOverlay::show(int alpha, Rect r) {
  if (!hwnd_) return;
  if (r.width <= 0 || r.height <= 0 || !snapshot_.dc() || !frame_.ensure(r.width, r.height)) {
    ShowWindow(hwnd_, SW_HIDE);
    return;
  }
  SetStretchBltMode(frame_.dc(), HALFTONE);
  // HALFTONE stretching needs the brush origin set again after the mode changes.
  SetBrushOrgEx(frame_.dc(), 0, 0, nullptr);
  StretchBlt(frame_.dc(), 0, 0, r.width, r.height, snapshot_.dc(), 0, 0, snapshot_.width(),
             snapshot_.height(), SRCCOPY);
  frame_.makeOpaque();
  // With AC_SRC_ALPHA the system reads each pixel's own alpha, so the frame is settled first; the
  // opacity of the whole frame then comes from `alpha`.
  BLENDFUNCTION blend{AC_SRC_OVER, 0, static_cast<BYTE>(std::clamp(alpha, 0, 255)), AC_SRC_ALPHA};
  POINT place{r.left, r.top}, origin{0, 0};
  SIZE size{r.width, r.height};
  UpdateLayeredWindow(hwnd_, nullptr, &place, &size, frame_.dc(), &origin, 0, &blend, ULW_ALPHA);
  // Shown once, without activation; every later frame is only a layered update.
  if (!IsWindowVisible(hwnd_))
    SetWindowPos(hwnd_, HWND_TOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}
