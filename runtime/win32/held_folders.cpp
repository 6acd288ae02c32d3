#include "held_folders.h"

#include "../path_names.h"
#include "text_convert.h"

namespace {

PlaceKind KindOfOpenError(DWORD code) {
  return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND ? PlaceKind::Missing
                                                                       : PlaceKind::Failed;
}

}  // namespace

std::wstring Win32HeldFolder::finalPathOfName(std::string_view path) const {
  std::wstring expected = finalPath_;
  if (!expected.empty() && expected.back() != L'\\') expected += L'\\';
  return expected + WideFromText(LastName(path));
}

std::wstring FinalPathOf(HANDLE handle) {
  // NT names need no drive letter, so every volume on Windows has one. Wine
  // gives none for a Unix mount that no device stands for; the drive
  // letter's form names those, and both ends of a comparison on one volume
  // take the same form.
  for (const DWORD volume : {VOLUME_NAME_NT, VOLUME_NAME_DOS}) {
    const DWORD flags = FILE_NAME_NORMALIZED | volume;
    // Asked with no room, the system says how much it needs, the end included.
    const DWORD needed = GetFinalPathNameByHandleW(handle, nullptr, 0, flags);
    if (needed == 0) continue;
    std::wstring path(needed, L'\0');
    const DWORD length = GetFinalPathNameByHandleW(handle, path.data(), needed, flags);
    if (length == 0 || length >= needed) continue;
    path.resize(length);
    return path;
  }
  return {};
}

bool SamePlace(const std::wstring& a, const std::wstring& b) {
  return !a.empty() &&
         CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(),
                              static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

PlaceKind Judge(HANDLE handle, std::string_view path, const Win32HeldFolder& folder) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(handle, &info)) return PlaceKind::Failed;
  if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) return PlaceKind::Link;
  const bool isFolder = info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY;
  // Another name of the file may lie anywhere: what is done to the file
  // here (its marks cleared, say) is done there too.
  if (!isFolder && info.nNumberOfLinks > 1) return PlaceKind::Link;
  const std::wstring finalPath = FinalPathOf(handle);
  if (finalPath.empty() || folder.finalPath().empty()) return PlaceKind::Failed;
  if (!SamePlace(finalPath, folder.finalPathOfName(path))) return PlaceKind::Link;
  return isFolder ? PlaceKind::Folder : PlaceKind::File;
}

std::unique_ptr<PlatformFolder> HoldFolder(std::string_view path, const PlatformFolder* parent,
                                           PlaceKind* kind) {
  *kind = PlaceKind::Failed;
  if (path.empty()) return nullptr;
  // The share mode counts only for a handle that may read the folder's
  // list; sharing no deleting keeps the folder from being renamed.
  const DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | (parent ? FILE_FLAG_OPEN_REPARSE_POINT : 0);
  HANDLE handle = CreateFileW(WideFromText(path).c_str(),
                              FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES | SYNCHRONIZE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, flags,
                              nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    *kind = KindOfOpenError(GetLastError());
    return nullptr;
  }
  std::wstring finalPath = FinalPathOf(handle);
  if (parent) {
    // Only this machine makes the folders it is handed back.
    *kind = Judge(handle, path, *static_cast<const Win32HeldFolder*>(parent));
  } else {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(handle, &info) || finalPath.empty()) *kind = PlaceKind::Failed;
    else if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) *kind = PlaceKind::Folder;
    else *kind = PlaceKind::File;
  }
  if (*kind != PlaceKind::Folder) {
    CloseHandle(handle);
    return nullptr;
  }
  return std::make_unique<Win32HeldFolder>(handle, std::move(finalPath));
}

PlaceKind PlaceInFolder(std::string_view path, const PlatformFolder& folder) {
  if (path.empty()) return PlaceKind::Failed;
  // Looked at only: every sharing allowed, the link itself opened.
  HANDLE handle = CreateFileW(WideFromText(path).c_str(), FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return KindOfOpenError(GetLastError());
  const PlaceKind kind = Judge(handle, path, static_cast<const Win32HeldFolder&>(folder));
  CloseHandle(handle);
  return kind;
}
