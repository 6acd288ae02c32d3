#pragma once
// What every class of ours whose objects own a native window shares: one
// window procedure ties the window to the object that made it and hands
// each message to the object's handle(), until the window's last message.
#include <windows.h>

#include "../geometry.h"
#include "window_host.h"

class RoutedWindow {
 public:
  RoutedWindow(const RoutedWindow&) = delete;
  RoutedWindow& operator=(const RoutedWindow&) = delete;

 protected:
  RoutedWindow() = default;
  ~RoutedWindow() = default;

  // Makes the native window at `place` (screen coordinates), of the class
  // `className`, which is registered first (again fails harmlessly), tied
  // to this object. False when the system refuses it.
  bool createNative(const WindowHost& host, const wchar_t* className, const wchar_t* title,
                    DWORD style, Rect place, HWND owner);
  // One message of the native window, from its creation on.
  virtual LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam) = 0;

  HWND hwnd_ = nullptr;  // from the window's first message to its last

 private:
  static LRESULT CALLBACK Route(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
};
