/* Stand-in for the uninstaller: says that it ran and removes nothing. */
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE previous, PWSTR commandLine, int show) {
  (void)instance;
  (void)previous;
  (void)commandLine;
  (void)show;
  MessageBoxW(NULL, L"The stand-in Zorvane uninstaller ran. Nothing was removed.",
              L"Zorvane", MB_OK | MB_ICONINFORMATION);
  return 0;
}
