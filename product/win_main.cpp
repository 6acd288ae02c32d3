// The Windows entry of the installer.
#include <windows.h>

#include "../app/installer_main.h"
#include "../runtime/process.h"
#include "../runtime/win32/system_library.h"
#include "../runtime/win32/win32_platform.h"
#include "../ui/windows.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  RestrictLibrarySearch();
  // Never destroyed: the process ends inside RunProcess, and nothing of the
  // platform is to run while the system tears the process down.
  auto* platform = new Win32Platform(instance);
  // The first window's pictures decode while the system sets up.
  if (const auto* templates = InstallerTemplates()) platform->expectTemplates(*templates);
  RunProcess(*platform, InstallerMain, InstallerTemplates);
}
