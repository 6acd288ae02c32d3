#pragma once
// One window procedure for every class of ours whose objects own a window:
// it ties the window to the object given at creation and hands each message
// to the object's handle(), until the window's last message.
#include <windows.h>

template <typename Owner>
LRESULT CALLBACK RouteToOwner(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* owner = static_cast<Owner*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    owner->hwnd_ = hwnd;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(owner));
  }
  auto* owner = reinterpret_cast<Owner*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (!owner) return DefWindowProcW(hwnd, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    owner->hwnd_ = nullptr;
    return DefWindowProcW(hwnd, message, wParam, lParam);
  }
  return owner->handle(message, wParam, lParam);
}

// Registers a window class whose windows go through RouteToOwner<Owner>;
// registering it again fails harmlessly.
template <typename Owner>
void RegisterOwnerClass(HINSTANCE instance, const wchar_t* className, HICON icon) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = RouteToOwner<Owner>;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // the arrow, IDC_ARROW
  wc.hIcon = icon;
  wc.lpszClassName = className;
  RegisterClassExW(&wc);
}
