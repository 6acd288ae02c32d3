/* Benchmark reference, run under Wine by scripts/bench-startup.sh and
   scripts/bench-install.sh beside the installer: the least that a GDI+
   program does to show its window. It starts GDI+ and shows a white
   600 x 450 popup window titled "TrivialWindow", centred on the screen, until
   it is closed or killed.

     trivial_window.exe
     trivial_window.exe fold NARROW...

   With "fold" it then folds the window as the installer's page animations
   do, once to each NARROW height in turn: the height goes down by 10 pixels
   on every tick of a 10 ms SetTimer timer, then up again on another one, each
   step shown at once and only the uncovered strip painted (white, by the
   class brush). It prints one line per fold to standard output, saying where
   each step's time went, and closes itself a moment after the last one.

   Exit code 0 once the window is closed, 1 when GDI+ or the window cannot
   start, 2 on bad arguments. */
#define WIN32_LEAN_AND_MEAN
#include <stdio.h>
#include <stdlib.h>
#include <wchar.h>
#include <windows.h>

/* GdiplusStartup's input, laid out as GDI+ has it. */
struct StartupInput {
  UINT32 version;
  void* debugEventCallback;
  BOOL suppressBackgroundThread;
  BOOL suppressExternalCodecs;
};
typedef int(WINAPI* StartupRoutine)(ULONG_PTR*, const struct StartupInput*, void*);

enum { kWidth = 600, kFullHeight = 450, kStep = 10, kPeriodMs = 10, kMaxFolds = 8 };
/* The timers: the fold's two, as the installer has, and the pause before
   each fold and after the last that lets the window settle. */
enum { kShrinkTimer = 1, kGrowTimer = 2, kPauseTimer = 3, kPauseMs = 300 };
enum { kMaxSteps = 2 * kFullHeight / kStep };

static int narrowHeights[kMaxFolds], foldCount, fold, height = kFullHeight;
/* Per step of the current fold: when its tick came, when the move and
   when the paint of the uncovered strip were done (performance counter). */
static LONGLONG tickAt[kMaxSteps], movedAt[kMaxSteps], paintedAt[kMaxSteps];
static int steps;
static double countsPerMs;

static LONGLONG Now(void) {
  LARGE_INTEGER t;
  QueryPerformanceCounter(&t);
  return t.QuadPart;
}

static int CompareDoubles(const void* a, const void* b) {
  const double x = *(const double*)a, y = *(const double*)b;
  return x < y ? -1 : x > y;
}

/* The median and the largest of `count` values; sorts them. */
static void Spread(double* values, int count, double* median, double* largest) {
  qsort(values, (size_t)count, sizeof *values, CompareDoubles);
  *median = count ? values[count / 2] : 0;
  *largest = count ? values[count - 1] : 0;
}

/* One line on the fold just done: its span from the first tick to the last
   step painted, and per step the median and largest tick interval, wait for
   the tick after the previous step's work, move and paint. */
static void ReportFold(void) {
  double interval[kMaxSteps], wait[kMaxSteps], move[kMaxSteps], paint[kMaxSteps];
  double mi, xi, mw, xw, mm, xm, mp, xp;
  int i;
  char line[320];
  DWORD written;
  for (i = 0; i < steps; ++i) {
    move[i] = (double)(movedAt[i] - tickAt[i]) / countsPerMs;
    paint[i] = (double)(paintedAt[i] - movedAt[i]) / countsPerMs;
    if (i > 0) {
      interval[i - 1] = (double)(tickAt[i] - tickAt[i - 1]) / countsPerMs;
      wait[i - 1] = (double)(tickAt[i] - paintedAt[i - 1]) / countsPerMs;
    }
  }
  Spread(interval, steps - 1, &mi, &xi);
  Spread(wait, steps - 1, &mw, &xw);
  Spread(move, steps, &mm, &xm);
  Spread(paint, steps, &mp, &xp);
  snprintf(line, sizeof line,
           "fold %d-%d-%d: %d steps in %.1f ms (ideal %d); per step, median/largest ms:"
           " interval %.2f/%.2f, wait for the tick %.2f/%.2f, move %.2f/%.2f, paint %.2f/%.2f\r\n",
           kFullHeight, narrowHeights[fold], kFullHeight, steps,
           (double)(paintedAt[steps - 1] - tickAt[0]) / countsPerMs, (steps - 1) * kPeriodMs, mi,
           xi, mw, xw, mm, xm, mp, xp);
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), line, (DWORD)strlen(line), &written, NULL);
}

/* One step of a fold, on a tick of its timer. */
static void Step(HWND window, UINT_PTR timer) {
  const LONGLONG tick = Now();
  height += timer == kShrinkTimer ? -kStep : kStep;
  SetWindowPos(window, NULL, 0, 0, kWidth, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  const LONGLONG moved = Now();
  UpdateWindow(window);
  if (steps < kMaxSteps) {
    tickAt[steps] = tick;
    movedAt[steps] = moved;
    paintedAt[steps] = Now();
    ++steps;
  }
  if (timer == kShrinkTimer && height <= narrowHeights[fold]) {
    KillTimer(window, kShrinkTimer);
    SetTimer(window, kGrowTimer, kPeriodMs, NULL);
  } else if (timer == kGrowTimer && height >= kFullHeight) {
    KillTimer(window, kGrowTimer);
    ReportFold();
    ++fold;
    SetTimer(window, kPauseTimer, kPauseMs, NULL);
  }
}

static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_TIMER:
      if (wParam == kPauseTimer) {
        KillTimer(window, kPauseTimer);
        steps = 0;
        /* After the last fold the window stays a while, so that its last
           step reaches the screen before it goes. */
        if (fold < foldCount) SetTimer(window, kShrinkTimer, kPeriodMs, NULL);
        else DestroyWindow(window);
      } else {
        Step(window, wParam);
      }
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

/* Reads "fold NARROW..." from the arguments into narrowHeights; false when
   they say something else. Parsed here: CommandLineToArgvW would load
   shell32, which the start-up that this window is timed against does not. */
static BOOL ReadFolds(const wchar_t* arguments) {
  while (*arguments == L' ') ++arguments;
  if (!*arguments) return TRUE;
  if (wcsncmp(arguments, L"fold ", 5) != 0) return FALSE;
  arguments += 5;
  for (;;) {
    wchar_t* end;
    const long narrow = wcstol(arguments, &end, 10);
    if (end == arguments) break;
    if (foldCount == kMaxFolds || narrow <= 0 || narrow >= kFullHeight ||
        (kFullHeight - narrow) % kStep)
      return FALSE;
    narrowHeights[foldCount++] = (int)narrow;
    arguments = end;
  }
  while (*arguments == L' ') ++arguments;
  return foldCount > 0 && !*arguments;
}

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE previous, PWSTR commandLine, int show) {
  (void)previous;
  (void)show;
  if (!ReadFolds(commandLine)) return 2;
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  countsPerMs = (double)frequency.QuadPart / 1000.0;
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
  HWND window = CreateWindowExW(0, wc.lpszClassName, L"TrivialWindow", WS_POPUP,
                                (GetSystemMetrics(SM_CXSCREEN) - kWidth) / 2,
                                (GetSystemMetrics(SM_CYSCREEN) - kFullHeight) / 2, kWidth,
                                kFullHeight, NULL, NULL, instance, NULL);
  if (!window) return 1;
  ShowWindow(window, SW_SHOW);
  UpdateWindow(window);
  if (foldCount) SetTimer(window, kPauseTimer, kPauseMs, NULL);

  MSG msg;
  while (GetMessageW(&msg, NULL, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return 0;
}
