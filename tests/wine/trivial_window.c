/* Benchmark reference, run under Wine by scripts/bench-startup.sh beside the
   installer: the least that a GDI+ program does to show its window. It
   starts GDI+ and shows a white 600 x 450 popup window titled
   "TrivialWindow", centred on the screen, until it is closed or killed.

     trivial_window.exe

   Exit code 0 once the window is closed, 1 when GDI+ or the window cannot
   start. */
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

/* GdiplusStartup's input, laid out as GDI+ has it. */
struct StartupInput {
  UINT32 version;
  void* debugEventCallback;
  BOOL suppressBackgroundThread;
  BOOL suppressExternalCodecs;
};
typedef int(WINAPI* StartupRoutine)(ULONG_PTR*, const struct StartupInput*, void*);

static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE previous, PWSTR commandLine, int show) {
  (void)previous;
  (void)commandLine;
  (void)show;
  /* From the system folder, as the installer loads it. */
  HMODULE gdiplus = LoadLibraryExW(L"gdiplus.dll", NULL, LOAD_LIBRARY_SEARCH_SYSTEM32);
  StartupRoutine startup =
      gdiplus ? (StartupRoutine)(void (*)(void))GetProcAddress(gdiplus, "GdiplusStartup") : NULL;
  struct StartupInput input = {1, NULL, FALSE, FALSE};
  ULONG_PTR token = 0;
  if (!startup || startup(&token, &input, NULL) != 0) return 1;

  WNDCLASSEXW wc = {0};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = Procedure;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(NULL, (LPCWSTR)IDC_ARROW);
  wc.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
  wc.lpszClassName = L"TrivialWindow";
  if (!RegisterClassExW(&wc)) return 1;
  const int width = 600, height = 450;
  HWND window = CreateWindowExW(0, wc.lpszClassName, L"TrivialWindow", WS_POPUP,
                                (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                                (GetSystemMetrics(SM_CYSCREEN) - height) / 2, width, height, NULL,
                                NULL, instance, NULL);
  if (!window) return 1;
  ShowWindow(window, SW_SHOW);
  UpdateWindow(window);

  MSG msg;
  while (GetMessageW(&msg, NULL, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return 0;
}
