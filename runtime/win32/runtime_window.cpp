#include "runtime_window.h"

#include <windowsx.h>

#include "control_painter.h"
#include "text_convert.h"

namespace {

constexpr const wchar_t* kClassName = L"ZorvaneWindow";

COLORREF ToColorRef(uint32_t rgb) {
  return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// Looks at the queue for a paint message, taking none and handling
// nothing else: Wine puts what the thread drew on screen when it looks at
// a queue with nothing for it, and Windows marks a window whose thread has
// not looked at its queue for 5 s as not responding.
void ShowDrawn() {
  MSG message;
  PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_PAINT);
}

}  // namespace

RuntimeWindow::RuntimeWindow(WindowHost& host, const WindowModel& model)
    : host_(host),
      model_(&model),
      id_(model.id),
      edits_(host),
      pictures_(host.picturesAhead, host.ole, model.controls.size()) {}

RuntimeWindow::~RuntimeWindow() { destroy(); }

bool RuntimeWindow::create() {
  const WindowModel& m = *model_;
  // The kit draws every window whole, frame and caption included, so the
  // native window has neither; a modal one is owned by the hidden window
  // and so gets no taskbar button.
  const std::wstring title = WideFromText(m.controls[0].caption);
  HWND owner = m.modal ? host_.owner : nullptr;
  if (!createNative(host_, kClassName, title.c_str(), WS_POPUP | WS_CLIPCHILDREN, m.rect, owner))
    return false;
  reaches_.reset(m);
  edits_.create(hwnd_, m);
  edits_.sync(m);
  return true;
}

void RuntimeWindow::destroy() {
  overlay_.reset();
  model_ = nullptr;  // the runtime may already have let it go
  if (hwnd_) DestroyWindow(hwnd_);
  hwnd_ = nullptr;
}

void RuntimeWindow::show(bool shown, bool activate) {
  if (!hwnd_) return;
  ShowWindow(hwnd_, !shown ? SW_HIDE : activate ? SW_SHOW : SW_SHOWNOACTIVATE);
}

void RuntimeWindow::place(Rect r) {
  if (!hwnd_) return;
  SetWindowPos(hwnd_, nullptr, r.left, r.top, r.width, r.height, SWP_NOZORDER | SWP_NOACTIVATE);
  // A window that shrinks or moves from under the pointer is left by it;
  // the system would tell only at its next look, a fold's length later.
  if (trackingLeave_ && !pointerOver()) pointerLeft();
  // The page animations write the height every 10 ms: each step shows now,
  // edit boxes included. What stays in the window is drawn already; a grow
  // has the system mark only the strip it uncovers, so only that is painted.
  RedrawWindow(hwnd_, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  ShowDrawn();
}

void RuntimeWindow::enable(bool enabled) {
  if (hwnd_) EnableWindow(hwnd_, enabled);
}

void RuntimeWindow::drawChanges() {
  if (!hwnd_) return;
  RedrawWindow(hwnd_, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  ShowDrawn();
}

void RuntimeWindow::controlChanged(int control) {
  if (!hwnd_ || !model_) return;
  edits_.sync(*model_);
  // Only where the control was and is: a full repaint costs GDI+ several
  // milliseconds, and the progress counter changes every 10 ms while the
  // page animations step.
  const ChangedArea area = reaches_.changed(*model_, control);
  invalidate(area.before);
  invalidate(area.now);
}

void RuntimeWindow::invalidate(Rect area) {
  if (area.width <= 0 || area.height <= 0) return;
  const RECT r{area.left, area.top, area.right(), area.bottom()};
  InvalidateRect(hwnd_, &r, FALSE);
}

void RuntimeWindow::setTimer(int control, uint32_t periodMs) {
  if (!hwnd_) return;
  if (periodMs > 0) SetTimer(hwnd_, static_cast<UINT_PTR>(control), periodMs, nullptr);
  else KillTimer(hwnd_, static_cast<UINT_PTR>(control));
}

void RuntimeWindow::beginDrag() {
  if (!hwnd_) return;
  // The system's move loop takes the pointer itself; our capture would
  // hold back its button release.
  ReleaseCapture();
  SendMessageW(hwnd_, WM_NCLBUTTONDOWN, HTCAPTION, static_cast<LPARAM>(GetMessagePos()));
}

void RuntimeWindow::takeSnapshot(DibSurface& target) {
  const WindowModel& m = *model_;
  if (!target.ensure(m.rect.width, m.rect.height)) return;
  PaintResources res{host_.fonts, pictures_};
  const RECT all{0, 0, m.rect.width, m.rect.height};
  PaintWindowModel(target.dc(), m, all, res);
  edits_.print(target.dc(), all);
  target.makeOpaque();
}

void RuntimeWindow::transitionFrame(int alpha, Rect screenRect) {
  if (!hwnd_ || !model_) return;
  const bool first = !overlay_;
  if (first) {
    overlay_ = std::make_unique<TransitionOverlay>(host_.instance);
    // What needs no pictures first: the snapshot may wait for those still
    // being decoded ahead.
    overlay_->prepare(screenRect);
    PrepareFonts(*model_, host_.fonts);
    takeSnapshot(overlay_->snapshot());
  }
  overlay_->show(alpha, screenRect);
  // An empty region: the window stays shown and in place, yet nothing of
  // it reaches the screen, nor takes a press, until the transition ends.
  // Only once its picture stands over it: a window that is shown would
  // otherwise vanish for a moment before the first frame of its closing.
  if (first) SetWindowRgn(hwnd_, CreateRectRgn(0, 0, 0, 0), TRUE);
}

void RuntimeWindow::endTransition() {
  if (!overlay_) return;
  if (hwnd_) {
    SetWindowRgn(hwnd_, nullptr, TRUE);
    RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  }
  overlay_.reset();  // after the real window is drawn: no blink between
}

void RuntimeWindow::paint() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd_, &ps);
  RECT client;
  GetClientRect(hwnd_, &client);
  if (model_ && backBuffer_.ensure(client.right, client.bottom)) {
    PaintResources res{host_.fonts, pictures_};
    PaintWindowModel(backBuffer_.dc(), *model_, ps.rcPaint, res);
    // The edit boxes' text there too, and all of it copied in one go, over
    // them: Wine shows each drawing on a window at once, so an edit box that
    // painted its part of an animation step itself would show it apart from
    // the rest, late on a busy machine. Their caret stays out of the copy.
    edits_.printText(backBuffer_.dc(), ps.rcPaint);
    HDC whole = GetDCEx(hwnd_, nullptr, DCX_CACHE | DCX_CLIPSIBLINGS);
    IntersectClipRect(whole, ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right,
                      ps.rcPaint.bottom);
    edits_.clipOutScrollBars(whole);
    const bool caretHidden = HideCaret(nullptr) != FALSE;
    BitBlt(whole, ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right - ps.rcPaint.left,
           ps.rcPaint.bottom - ps.rcPaint.top, backBuffer_.dc(), ps.rcPaint.left,
           ps.rcPaint.top, SRCCOPY);
    if (caretHidden) ShowCaret(nullptr);
    ReleaseDC(hwnd_, whole);
    edits_.markDrawn(ps.rcPaint);
  } else {
    FillRect(dc, &ps.rcPaint, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  }
  EndPaint(hwnd_, &ps);
}

void RuntimeWindow::pointerMoved(LPARAM lParam) {
  if (!trackingLeave_) {
    TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, hwnd_, 0};
    trackingLeave_ = TrackMouseEvent(&track) != FALSE;
  }
  if (host_.sink) host_.sink->onPointerMove(id_, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
}

bool RuntimeWindow::pointerOver() const {
  POINT at;
  if (!GetCursorPos(&at)) return false;
  HWND under = WindowFromPoint(at);
  return under == hwnd_ || IsChild(hwnd_, under);
}

void RuntimeWindow::pointerLeft() {
  if (trackingLeave_) {
    TRACKMOUSEEVENT cancel{sizeof cancel, TME_LEAVE | TME_CANCEL, hwnd_, 0};
    TrackMouseEvent(&cancel);
  }
  trackingLeave_ = false;
  if (host_.sink) host_.sink->onPointerLeave(id_);
}

bool RuntimeWindow::setLinkCursor() {
  if (!model_ || model_->hoverControl < 0) return false;
  const ControlState& c = model_->controls[model_->hoverControl];
  if (c.kind != ControlKind::Label || !c.hoverColoursOn || c.disabled) return false;
  SetCursor(LoadCursorW(nullptr, IDC_HAND));
  return true;
}

LRESULT RuntimeWindow::handle(UINT message, WPARAM wParam, LPARAM lParam) {
  // Objects of this class live until the platform goes, so a handler that
  // destroys this window meanwhile leaves `this` valid; hwnd_ may be null.
  HWND hwnd = hwnd_;
  EventSink* sink = host_.sink;
  switch (message) {
    case WM_NCCALCSIZE:
      return 0;  // no frame, no caption: the client area is the whole window
    case WM_NCHITTEST:
      return HTCLIENT;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      paint();
      return 0;
    case WM_LBUTTONDOWN:
      SetCapture(hwnd);
      if (sink) sink->onPointerDown(id_, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      return 0;
    case WM_LBUTTONUP:
      if (GetCapture() == hwnd) ReleaseCapture();
      if (sink) sink->onPointerUp(id_, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      return 0;
    case WM_MOUSEMOVE:
      pointerMoved(lParam);
      return 0;
    case WM_MOUSELEAVE:
      trackingLeave_ = false;
      pointerLeft();
      return 0;
    case WM_SETCURSOR:
      if (LOWORD(lParam) == HTCLIENT && reinterpret_cast<HWND>(wParam) == hwnd && setLinkCursor())
        return TRUE;
      break;
    case WM_TIMER:
      if (sink) sink->onTimer(id_, static_cast<int>(wParam));
      return 0;
    case WM_MOVE: {
      RECT r;
      if (sink && GetWindowRect(hwnd, &r)) sink->onWindowMoved(id_, r.left, r.top);
      return 0;
    }
    case WM_CLOSE:
      // The runtime decides; it destroys the window through the platform.
      if (sink) sink->onCloseCommand(id_);
      return 0;
    case WM_COMMAND:
      if (HIWORD(wParam) == EN_CHANGE && !edits_.settingText()) {
        const int control = edits_.controlOf(reinterpret_cast<HWND>(lParam));
        if (control > 0 && sink) sink->onEditChanged(id_, control, edits_.text(control));
        return 0;
      }
      break;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC: {
      HWND child = reinterpret_cast<HWND>(lParam);
      if (!edits_.controlOf(child)) break;
      HDC dc = reinterpret_cast<HDC>(wParam);
      SetTextColor(dc, ToColorRef(edits_.colourOf(child)));
      SetBkColor(dc, RGB(255, 255, 255));
      return reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH));
    }
    default:
      break;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}
