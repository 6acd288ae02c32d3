// The install folder chosen in the system's folder dialog.
#include "../runtime/runtime.h"
#include "handlers.h"
#include "windows.h"

void OnBrowseClicked() {
  NoFolderChosen why = NoFolderChosen::Cancelled;
  Text folder = BrowseForFolder("选择安装目录：", false, &why);
  if (folder.empty()) {
    // A cancelled dialog, or an item with no path, leaves the folder as it
    // was: "\" alone would name no folder that can be made. A path that code
    // page 936 cannot write would name another folder, so the user hears why
    // it was not taken.
    if (why == NoFolderChosen::NotRepresentable)
      SkinMessageBox("提示:", "所选文件夹的名称含有无法使用的字符，请选择其他文件夹。",
                     {Text("确定")}, GetWindowHandle(窗口ex));
    return;
  }
  // One closing separator; the root of a drive ("D:\") so gets a second.
  Text withSeparator = JoinTexts({folder, "\\"});
  FreeText(folder);
  WriteProperty(目录, prop::EditText, withSeparator);
  FreeText(withSeparator);
}
