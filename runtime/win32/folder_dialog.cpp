#include "folder_dialog.h"

#include <shlobj.h>

#include <utility>

#include "system_paths.h"
#include "text_convert.h"

namespace {

// Disables windows for its lifetime and then gives back what it found:
// each window's enabled state, the foreground window and the active one.
class WindowsSetAside {
 public:
  explicit WindowsSetAside(const std::vector<HWND>& windows)
      : active_(GetActiveWindow()), foreground_(GetForegroundWindow()) {
    for (HWND window : windows) {
      if (!IsWindow(window)) continue;
      disabled_.emplace_back(window, IsWindowEnabled(window) != FALSE);
      EnableWindow(window, FALSE);
    }
  }
  WindowsSetAside(const WindowsSetAside&) = delete;
  WindowsSetAside& operator=(const WindowsSetAside&) = delete;
  ~WindowsSetAside() {
    for (auto [window, wasEnabled] : disabled_)
      if (IsWindow(window)) EnableWindow(window, wasEnabled);
    if (foreground_ && IsWindow(foreground_)) SetForegroundWindow(foreground_);
    if (active_ && IsWindow(active_)) SetActiveWindow(active_);
  }

 private:
  HWND active_, foreground_;
  std::vector<std::pair<HWND, bool>> disabled_;
};

}  // namespace

FolderChoice BrowseForFolderDialog(std::string_view prompt, bool includeFiles, HWND owner,
                                   const std::vector<HWND>& runtimeWindows) {
  const std::wstring title = WideFromText(prompt);
  wchar_t displayName[MAX_PATH] = {};
  BROWSEINFOW info{};
  info.hwndOwner = owner;
  info.pszDisplayName = displayName;
  info.lpszTitle = title.c_str();
  info.ulFlags = BIF_EDITBOX | (includeFiles ? BIF_BROWSEINCLUDEFILES : 0);

  PIDLIST_ABSOLUTE item = nullptr;
  {
    WindowsSetAside setAside(runtimeWindows);
    item = SHBrowseForFolderW(&info);
  }
  FolderChoice choice;
  if (!item) return choice;  // cancelled

  wchar_t path[MAX_PATH] = {};
  const bool hasPath = SHGetPathFromIDListW(item, path) && path[0];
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
