#include "../runtime/runtime.h"
#include "handlers.h"
#include "windows.h"

namespace {
// The window takes this as a press on its caption and runs the system's move
// loop until the button is released.
void DragInstallerWindow() {
  SendWindowMessage(InstallerWindow, WM_NCLBUTTONDOWN_MESSAGE, HTCAPTION_AREA, 0);
}
}  // namespace

void OnHeaderPicturePressed(int32_t, int32_t) { DragInstallerWindow(); }
void OnFinishPicturePressed(int32_t, int32_t) { DragInstallerWindow(); }
void OnWelcomePagePressed(int32_t, int32_t) { DragInstallerWindow(); }
void OnCustomPagePressed(int32_t, int32_t) { DragInstallerWindow(); }
void OnLicencePanelPressed(int32_t, int32_t) { DragInstallerWindow(); }
void OnProgressPagePressed(int32_t, int32_t) { DragInstallerWindow(); }
void OnFinishPagePressed(int32_t, int32_t) { DragInstallerWindow(); }
