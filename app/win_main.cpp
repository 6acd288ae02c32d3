// The Windows entry of the installer.
#include <windows.h>

#include "../runtime/process.h"
#include "../runtime/win32/system_library.h"
#include "../runtime/win32/win32_platform.h"
#include "../ui/windows.h"
#include "installer_main.h"

namespace {

// Libraries loaded from here on come from the system folder only: no file
// beside the downloaded installer can stand in for one of them.
void RestrictLibrarySearch() {
  HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
  using SetDefaultDirs = BOOL(WINAPI*)(DWORD);
  auto setDefault =
      RoutineAs<SetDefaultDirs>(GetProcAddress(kernel, "SetDefaultDllDirectories"));
  if (setDefault) setDefault(LOAD_LIBRARY_SEARCH_SYSTEM32);
  // Older systems: at least take the current folder out of the search.
  SetDllDirectoryW(L"");
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  RestrictLibrarySearch();
  // Never destroyed: the process ends inside RunProcess, and nothing of the
  // platform is to run while the system tears the process down.
  auto* platform = new Win32Platform(instance);
  RunProcess(*platform, InstallerMain, InstallerTemplates);
}
