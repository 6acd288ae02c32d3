/*
 * Begins the installation only when the install folder text contains a backslash, by setting phase
 * 1 and starting 时钟1 and 时钟3. Otherwise it asks the user to choose a folder.
 */
#include "../app/install_phase.h"
#include "../runtime/runtime.h"
#include "handlers.h"
#include "windows.h"

void OnInstallClicked() {
  Text folder = ReadTextProperty(目录, prop::EditText);
  const int separator = FindInText(folder, "\\", 1, true);
  FreeText(folder);
  if (separator == -1) {
    SkinMessageBox("提示:", "请选择安装目录！", {Text("确定")}, GetWindowHandle(窗口ex));
    return;
  }
  InstallPhase = 1;
  WriteProperty(时钟1, prop::TimerPeriod, 10);
  WriteProperty(时钟3, prop::TimerPeriod, 10);
}

void OnSmallInstallClicked() { OnInstallClicked(); }
