/* Stand-in for the installed Zorvane program: one window with one line of
   text, so that a run of the installer can start something real. */
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

static const wchar_t kTitle[] = L"Zorvane";
static const wchar_t kLine[] = L"Zorvane stand-in program: installed and running.";

/* Paints the one line centred in the client area on each WM_PAINT; when the window is destroyed it
   posts the quit message that ends the loop in wWinMain, and everything else goes to the default
   procedure. */
static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window, &paint);
      RECT client;
      GetClientRect(window, &client);
      /* Lets the text sit on the class's window-colour background instead of an opaque box. */
      SetBkMode(dc, TRANSPARENT);
      SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
      /* A length of -1 means the line is zero-terminated; DT_VCENTER centres vertically only
         together with DT_SINGLELINE. */
      DrawTextW(dc, kLine, -1, &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
      EndPaint(window, &paint);
      return 0;
    }
    case WM_DESTROY:
      /* Without this the message loop would keep the process running after the window closes. */
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE previous, PWSTR commandLine, int show) {
  (void)previous;
  (void)commandLine;
  WNDCLASSW windowClass = {0};
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(NULL, (LPCWSTR)IDC_ARROW);
  windowClass.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
  windowClass.lpszClassName = L"ZorvaneStandIn";
  if (!RegisterClassW(&windowClass)) return 1;

  HWND window = CreateWindowExW(0, windowClass.lpszClassName, kTitle, WS_OVERLAPPEDWINDOW,
                                CW_USEDEFAULT, CW_USEDEFAULT, 480, 160, NULL, NULL, instance, NULL);
  if (!window) return 1;
  ShowWindow(window, show);
  UpdateWindow(window);

  MSG message;
  /* GetMessageW returns 0 for WM_QUIT and -1 on error, so testing > 0 ends the loop in both cases. */
  while (GetMessageW(&message, NULL, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  /* After WM_QUIT, wParam holds the code passed to PostQuitMessage, here 0. */
  return (int)message.wParam;
}
