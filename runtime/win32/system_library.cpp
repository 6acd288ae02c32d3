#include "system_library.h"

#include <atomic>
#include <string>

HMODULE LoadSystemLibrary(std::string_view name) {
  if (name.empty() || name.find_first_of("\\/:") != std::string_view::npos) return nullptr;
  const std::wstring wide(name.begin(), name.end());  // library names are ASCII
  HMODULE module = LoadLibraryExW(wide.c_str(), nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (module || GetLastError() != ERROR_INVALID_PARAMETER) return module;
  // A system without the search flags: name the system folder in full.
  wchar_t folder[MAX_PATH];
  const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return nullptr;
  const std::wstring path = std::wstring(folder, length) + L"\\" + wide;
  return LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

FARPROC ShellRoutine(const char* name) {
  // Kept for the process; two threads racing here both load it, which only
  // counts its references up.
  static std::atomic<HMODULE> shell{nullptr};
  HMODULE module = shell.load();
  if (!module) {
    module = LoadSystemLibrary("shell32.dll");
    shell.store(module);
  }
  return module ? GetProcAddress(module, name) : nullptr;
}

void RestrictLibrarySearch() {
  HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
  using SetDefaultDirs = BOOL(WINAPI*)(DWORD);
  auto setDefault =
      RoutineAs<SetDefaultDirs>(GetProcAddress(kernel, "SetDefaultDllDirectories"));
  if (setDefault) setDefault(LOAD_LIBRARY_SEARCH_SYSTEM32);
  // Older systems: at least take the current folder out of the search.
  SetDllDirectoryW(L"");
}
