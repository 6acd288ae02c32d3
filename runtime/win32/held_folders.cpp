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
  // The drive letter's form first: under Wine the NT form costs a call to
  // the mount manager. Windows gives no drive letter's form for a volume
  // without one, and Wine no NT form for a Unix mount that no device stands
  // for; one of the two names every volume, and both ends of a comparison
  // on one volume take the same form.
  for (const DWORD volume : {VOLUME_NAME_DOS, VOLUME_NAME_NT}) {
    const DWORD flags = FILE_NAME_NORMALIZED | volume;
    std::wstring path(MAX_PATH, L'\0');
    DWORD length = GetFinalPathNameByHandleW(handle, path.data(), MAX_PATH, flags);
    if (length >= MAX_PATH) {
      // Too long for the first try: the system said how much it needs.
      path.assign(length, L'\0');
      const DWORD needed = length;
      length = GetFinalPathNameByHandleW(handle, path.data(), needed, flags);
      if (length >= needed) length = 0;
    }
    if (length == 0) continue;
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
  // The information classes that need no volume: under Wine the volume's
  // serial number costs a call to the mount manager for every file.
  FILE_BASIC_INFO basic{};
  if (!GetFileInformationByHandleEx(handle, FileBasicInfo, &basic, sizeof basic))
    return PlaceKind::Failed;
  if (basic.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) return PlaceKind::Link;
  const bool isFolder = basic.FileAttributes & FILE_ATTRIBUTE_DIRECTORY;
  if (!isFolder) {
    // Another name of the file may lie anywhere: what is done to the file
    // here (its marks cleared, say) is done there too.
    FILE_STANDARD_INFO standard{};
    if (!GetFileInformationByHandleEx(handle, FileStandardInfo, &standard, sizeof standard))
      return PlaceKind::Failed;
    if (standard.NumberOfLinks > 1) return PlaceKind::Link;
  }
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
    FILE_BASIC_INFO basic{};
    if (!GetFileInformationByHandleEx(handle, FileBasicInfo, &basic, sizeof basic) ||
        finalPath.empty())
      *kind = PlaceKind::Failed;
    else if (basic.FileAttributes & FILE_ATTRIBUTE_DIRECTORY) *kind = PlaceKind::Folder;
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
