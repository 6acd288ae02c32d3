#include "../deploy/archive_writer.h"
#include "../runtime/runtime.h"
#include "handlers.h"
#include "windows.h"

void OnStartWindowCreated() {
  WriteProperty(StartWindow, prop::Visible, 0);
  // Modal: returns only when the installer window is gone.
  LoadWindow(InstallerWindow, true);
}

void OnInstallerWindowCreated() {
  SkinWindowCommand(窗口ex, kTransitionCommand, kZoomAndFade, kShowMode);
  StartThread(WriteArchiveThreadEntry);
}
