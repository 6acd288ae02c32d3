/* Test tool, run under Wine beside the installer: finds a shown top-level
   window by its exact title and outer size and posts it WM_CLOSE, as
   another program closing it would.

     close_window.exe TITLE WIDTH HEIGHT [TIMEOUT_MS]

   Exit code 0 when the message was posted, 1 when no such window showed up
   within the time (default 5000 ms), 2 on bad arguments. */
#define WIN32_LEAN_AND_MEAN
#include <stdio.h>
#include <stdlib.h>
#include <wchar.h>
#include <windows.h>

struct Wanted {
  const wchar_t* title;
  LONG width;
  LONG height;
  HWND found;
};

static BOOL CALLBACK Match(HWND window, LPARAM param) {
  struct Wanted* wanted = (struct Wanted*)param;
  wchar_t title[256];
  RECT rect;
  if (!IsWindowVisible(window)) return TRUE;
  if (GetWindowTextW(window, title, 256) <= 0 || wcscmp(title, wanted->title) != 0) return TRUE;
  if (!GetWindowRect(window, &rect)) return TRUE;
  if (rect.right - rect.left != wanted->width || rect.bottom - rect.top != wanted->height) return TRUE;
  wanted->found = window;
  return FALSE;
}

int wmain(int argc, wchar_t** argv) {
  if (argc < 4 || argc > 5) {
    fputs("usage: close_window.exe TITLE WIDTH HEIGHT [TIMEOUT_MS]\n", stderr);
    return 2;
  }
  struct Wanted wanted = {argv[1], wcstol(argv[2], NULL, 10), wcstol(argv[3], NULL, 10), NULL};
  DWORD timeout = argc == 5 ? (DWORD)wcstoul(argv[4], NULL, 10) : 5000;

  DWORD start = GetTickCount();
  for (;;) {
    EnumWindows(Match, (LPARAM)&wanted);
    if (wanted.found) break;
    if (GetTickCount() - start >= timeout) {
      fprintf(stderr, "close_window: no shown window %ls of %ldx%ld\n", wanted.title,
              wanted.width, wanted.height);
      return 1;
    }
    Sleep(50);
  }
  if (!PostMessageW(wanted.found, WM_CLOSE, 0, 0)) {
    fprintf(stderr, "close_window: PostMessage failed (%lu)\n", GetLastError());
    return 1;
  }
  printf("close_window: posted WM_CLOSE to %p\n", (void*)wanted.found);
  return 0;
}
