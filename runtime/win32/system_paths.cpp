/*
 * Turns folder paths that the system hands over in UTF-16 into the runtime's code page 936 text. A
 * path is tried first as written; if 936 lacks one of its characters, its short form is tried,
 * which names the same file in characters 936 can write. SpecialFolderPath picks the source for
 * each folder number, either the shell or the temporary path. Lookup then turns the result into a
 * FolderLookup that tells a missing folder apart from one whose path cannot be written.
 */
#include "system_paths.h"

#include <windows.h>
#include <shlobj.h>

#include <string>

#include "system_library.h"
#include "text_convert.h"

namespace {

std::optional<std::wstring> ShortForm(std::wstring_view path) {
  const std::wstring longForm(path);
  // The first call, with no buffer, gives the size needed with the terminator; the second gives
  // the length without it. A result at or above `needed` therefore means the name grew between the
  // two calls.
  const DWORD needed = GetShortPathNameW(longForm.c_str(), nullptr, 0);
  if (needed == 0) return std::nullopt;
  std::wstring shortForm(needed, L'\0');
  const DWORD length = GetShortPathNameW(longForm.c_str(), shortForm.data(), needed);
  if (length == 0 || length >= needed) return std::nullopt;
  shortForm.resize(length);
  return shortForm;
}

FolderLookup Lookup(std::optional<std::wstring> path) {
  if (!path || path->empty()) return {FolderLookup::Outcome::Missing, Text()};
  std::optional<Text> text = PathAsText(*path);
  if (!text) return {FolderLookup::Outcome::NotRepresentable, Text()};
  return {FolderLookup::Outcome::Found, std::move(*text)};
}

std::optional<std::wstring> ShellFolder(int csidl) {
  using GetFolderPath = HRESULT(WINAPI*)(HWND, int, HANDLE, DWORD, LPWSTR);
  // Looked up in shell32 at first use; a missing routine counts as no folder, the same as a failed
  // call.
  const auto getFolderPath = RoutineAs<GetFolderPath>(ShellRoutine("SHGetFolderPathW"));
  wchar_t path[MAX_PATH] = {};
  if (!getFolderPath || FAILED(getFolderPath(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path)))
    return {};
  return std::wstring(path);
}

std::optional<std::wstring> TempFolder() {
  wchar_t path[MAX_PATH + 1] = {};
  const DWORD length = GetTempPathW(MAX_PATH + 1, path);
  // GetTempPathW returns the size it needs when the buffer is too small, so a result over MAX_PATH
  // counts as a failure.
  if (length == 0 || length > MAX_PATH) return {};
  return std::wstring(path, length);
}

}  // namespace

std::optional<Text> PathAsText(std::wstring_view path) {
  if (std::optional<Text> text = TextFromWide(path)) return text;
  if (std::optional<std::wstring> shortForm = ShortForm(path)) return TextFromWide(*shortForm);
  return std::nullopt;
}

FolderLookup SpecialFolderPath(int folder) {
  switch (folder) {
    case 3: return Lookup(ShellFolder(CSIDL_DESKTOPDIRECTORY));
    case 5: return Lookup(ShellFolder(CSIDL_STARTMENU));
    case 11: return Lookup(TempFolder());
    default: return {};
  }
}
