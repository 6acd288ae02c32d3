#include "folder_dialog.h"

#include <shlobj.h>

#include "system_library.h"
#include "system_paths.h"
#include "text_convert.h"

FolderChoice BrowseForFolderDialog(std::string_view prompt, bool includeFiles, HWND owner,
                                   PlatformCall windowsBack) {
  using Browse = PIDLIST_ABSOLUTE(WINAPI*)(LPBROWSEINFOW);
  using PathOf = BOOL(WINAPI*)(PCIDLIST_ABSOLUTE, LPWSTR);
  const auto browse = RoutineAs<Browse>(ShellRoutine("SHBrowseForFolderW"));
  const auto pathOf = RoutineAs<PathOf>(ShellRoutine("SHGetPathFromIDListW"));
  if (!browse || !pathOf) return {};  // no shell: as if cancelled
  const std::wstring title = WideFromText(prompt);
  wchar_t displayName[MAX_PATH] = {};
  BROWSEINFOW info{};
  info.hwndOwner = owner;
  info.pszDisplayName = displayName;
  info.lpszTitle = title.c_str();
  info.ulFlags = BIF_EDITBOX | (includeFiles ? BIF_BROWSEINCLUDEFILES : 0);

  const HWND active = GetActiveWindow(), foreground = GetForegroundWindow();
  // The dialog disables its owner itself and enables it again before it
  // goes away, so that the system hands the activation back to the owner;
  // an owner still disabled then would see it go to another program.
  if (owner) EnableWindow(owner, TRUE);
  PIDLIST_ABSOLUTE item = browse(&info);
  // Enabled first: the system gives no activation to a disabled window.
  windowsBack();
  if (foreground && IsWindow(foreground)) SetForegroundWindow(foreground);
  if (active && IsWindow(active)) SetActiveWindow(active);
  FolderChoice choice;
  if (!item) return choice;  // cancelled

  wchar_t path[MAX_PATH] = {};
  const bool hasPath = pathOf(item, path) && path[0];
  CoTaskMemFree(item);
  if (!hasPath) {
    choice.outcome = FolderChoice::Outcome::NoPath;
  } else if (std::optional<Text> text = PathAsText(path)) {
    choice.outcome = FolderChoice::Outcome::Chosen;
    choice.path = std::move(*text);
  } else {
    choice.outcome = FolderChoice::Outcome::NotRepresentable;
  }
  return choice;
}
