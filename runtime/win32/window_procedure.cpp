/*
 * Registers the class with Route as its procedure and creates the window with this object as its
 * creation parameter; Route ties the object to the window at WM_NCCREATE and hands it every
 * message until WM_NCDESTROY undoes the tie.
 */
#include "window_procedure.h"

bool RoutedWindow::createNative(const WindowHost& host, const wchar_t* className,
                                const wchar_t* title, DWORD style, Rect place, HWND owner) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = Route;
  wc.hInstance = host.instance;
  wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // the arrow, IDC_ARROW
  wc.hIcon = host.icon;
  wc.lpszClassName = className;
  RegisterClassExW(&wc);
  CreateWindowExW(0, className, title, style, place.left, place.top, place.width, place.height,
                  owner, nullptr, host.instance, this);
  // Route sets hwnd_ during CreateWindowExW and clears it again if the window is destroyed while
  // being created, so hwnd_ alone tells whether creation succeeded.
  return hwnd_ != nullptr;
}

LRESULT CALLBACK RoutedWindow::Route(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* owner =
        static_cast<RoutedWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    owner->hwnd_ = hwnd;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(owner));
  }
  auto* owner = reinterpret_cast<RoutedWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (!owner) return DefWindowProcW(hwnd, message, wParam, lParam);
  // With the user data cleared, any later message reaches DefWindowProcW instead of the object.
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    owner->hwnd_ = nullptr;
    return DefWindowProcW(hwnd, message, wParam, lParam);
  }
  return owner->handle(message, wParam, lParam);
}
