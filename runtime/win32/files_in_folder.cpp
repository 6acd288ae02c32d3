#include "files_in_folder.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "../path_names.h"
#include "held_folders.h"
#include "system_library.h"
#include "text_convert.h"
#include "win32_files.h"

namespace {

// Writes go in pieces the system's 32-bit counts can hold.
constexpr size_t kLargestPiece = 1u << 30;
constexpr DWORD kMarks = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

// The MS-DOS local time as the system's universal file time.
bool FileTimeOfStamp(DosDateTime stamp, FILETIME* universal) {
  FILETIME local;
  return DosDateTimeToFileTime(static_cast<WORD>(stamp >> 16), static_cast<WORD>(stamp & 0xFFFF),
                               &local) &&
         LocalFileTimeToFileTime(&local, universal);
}

// Renames the file open as `file` (with DELETE access) to `name` in the
// folder open as `folder`, replacing a file there when `replace`: the
// system's error code. Through ntdll, since kernel32's form takes a bare
// name for one in the current folder.
DWORD RenameIntoFolder(HANDLE file, HANDLE folder, const std::wstring& name, bool replace) {
  using SetInformationFile = LONG(NTAPI*)(HANDLE, void*, void*, ULONG, int);
  using StatusToError = ULONG(NTAPI*)(LONG);
  constexpr int kFileRenameInformation = 10;
  struct IoStatus {
    union {
      LONG status;
      void* pointer;
    };
    ULONG_PTR information;
  };
  // Looked up at each rename: a static here would be set up by two threads.
  HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  const auto set = RoutineAs<SetInformationFile>(GetProcAddress(ntdll, "NtSetInformationFile"));
  const auto toError = RoutineAs<StatusToError>(GetProcAddress(ntdll, "RtlNtStatusToDosError"));
  if (!set || !toError) return ERROR_INVALID_FUNCTION;
  // A name in a folder is at most 255 characters long.
  union {
    FILE_RENAME_INFO info;
    uint8_t bytes[sizeof(FILE_RENAME_INFO) + 256 * sizeof(wchar_t)];
  } buffer{};
  if (name.size() > 255) return ERROR_FILENAME_EXCED_RANGE;
  FILE_RENAME_INFO* info = &buffer.info;
  info->ReplaceIfExists = replace ? TRUE : FALSE;
  info->RootDirectory = folder;
  info->FileNameLength = static_cast<DWORD>(name.size() * sizeof(wchar_t));
  std::memcpy(info->FileName, name.data(), info->FileNameLength);
  IoStatus io{};
  const LONG status = set(file, &io, info, sizeof buffer, kFileRenameInformation);
  return status >= 0 ? ERROR_SUCCESS : toError(status);
}

bool SetMarks(HANDLE handle, DWORD attributes) {
  FILE_BASIC_INFO info{};  // times of 0 stay as they are
  info.FileAttributes = attributes ? attributes : FILE_ATTRIBUTE_NORMAL;
  return SetFileInformationByHandle(handle, FileBasicInfo, &info, sizeof info) != FALSE;
}

// Opens what stands at `path` itself, a link there not followed; every
// sharing allowed, so that looking never stands in anyone's way.
HANDLE OpenNoFollow(const std::wstring& path, DWORD access) {
  return CreateFileW(path.c_str(), access,
                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                     FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
}

// The earlier file at a name, as it was before its marks were cleared.
struct EarlierFile {
  bool present = false;
  DWORD marks = 0;  // cleared for the move; put back if it fails
  BY_HANDLE_FILE_INFORMATION identity{};  // with marks: the file that had them
  bool sameAs(const BY_HANDLE_FILE_INFORMATION& info) const {
    return info.dwVolumeSerialNumber == identity.dwVolumeSerialNumber &&
           info.nFileIndexHigh == identity.nFileIndexHigh &&
           info.nFileIndexLow == identity.nFileIndexLow;
  }
};

// Looks at what stands at `target` in `folder` before a file is moved over
// it: nothing, or a plain file whose marks are cleared through its own
// handle when `overMarked` (else it is Denied).
FileError ReadyEarlier(std::string_view target, const std::wstring& wide,
                       const Win32HeldFolder& folder, bool overMarked, EarlierFile* earlier) {
  HANDLE handle = OpenNoFollow(wide, FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES);
  if (handle == INVALID_HANDLE_VALUE && GetLastError() == ERROR_ACCESS_DENIED)
    handle = OpenNoFollow(wide, FILE_READ_ATTRIBUTES);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD code = GetLastError();
    // Nothing there, or a link to nothing, which the move itself finds.
    return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND ? FileError::None
                                                                        : FileErrorFromSystem(code);
  }
  FileError result = FileError::None;
  switch (Judge(handle, target, folder)) {
    case PlaceKind::File: break;
    case PlaceKind::Link: result = FileError::Link; break;
    case PlaceKind::Folder: result = FileError::Denied; break;
    default: result = FileError::Other; break;
  }
  FILE_BASIC_INFO basic{};
  if (result == FileError::None &&
      !GetFileInformationByHandleEx(handle, FileBasicInfo, &basic, sizeof basic))
    result = FileError::Other;
  if (result == FileError::None) {
    earlier->present = true;
    const DWORD marks = basic.FileAttributes & kMarks;
    if (marks && !overMarked) {
      result = FileError::Denied;
    } else if (marks) {
      // Which file had them, to put them back on that one only; asked only
      // then, since under Wine it costs a call to the mount manager.
      if (!GetFileInformationByHandle(handle, &earlier->identity) ||
          !SetMarks(handle, basic.FileAttributes & ~kMarks))
        result = FileErrorFromSystem(GetLastError());
      else
        earlier->marks = marks;
    }
  }
  CloseHandle(handle);
  return result;
}

// Puts the marks of the earlier file back after a move that failed, through
// a handle of its own, and only when the name still leads to that file.
void RestoreMarks(const std::wstring& target, const EarlierFile& earlier) {
  if (!earlier.marks) return;
  HANDLE handle = OpenNoFollow(target, FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES);
  if (handle == INVALID_HANDLE_VALUE) return;
  BY_HANDLE_FILE_INFORMATION info{};
  if (GetFileInformationByHandle(handle, &info) && earlier.sameAs(info))
    SetMarks(handle, info.dwFileAttributes | earlier.marks);
  CloseHandle(handle);
}

// Why a move over an earlier file was refused. The system replaces no file
// that is open, and says so as it says "no permission": a file that this
// process may delete, yet could not replace, is held by another program.
FileError WhyNotMoved(DWORD code, const std::wstring& target, bool earlierThere) {
  if (code == ERROR_ALREADY_EXISTS || code == ERROR_FILE_EXISTS)
    return FileError::Link;  // taken by a name that could not be opened: a link to nothing
  if (code != ERROR_ACCESS_DENIED || !earlierThere) return FileErrorFromSystem(code);
  HANDLE handle = OpenNoFollow(target, DELETE);
  if (handle == INVALID_HANDLE_VALUE)
    return GetLastError() == ERROR_SHARING_VIOLATION ? FileError::InUse : FileError::Denied;
  CloseHandle(handle);
  return FileError::InUse;
}

// Removes the file open as `handle` (with DELETE access) once it is closed.
void MarkForRemoval(HANDLE handle) {
  FILE_DISPOSITION_INFO info{};
  info.DeleteFile = TRUE;
  SetFileInformationByHandle(handle, FileDispositionInfo, &info, sizeof info);
}

class Win32File : public PlatformFile {
 public:
  Win32File(HANDLE handle, const Win32HeldFolder& folder) : handle_(handle), folder_(folder) {}
  ~Win32File() override { close(); }
  Win32File(const Win32File&) = delete;
  Win32File& operator=(const Win32File&) = delete;

  size_t write(const uint8_t* data, size_t size) override {
    // A count short of the piece is no failure (a disk filling up gives
    // one): the rest is written, until the system refuses and says why.
    size_t total = 0;
    while (total < size) {
      const DWORD piece = static_cast<DWORD>(std::min(size - total, kLargestPiece));
      DWORD written = 0;
      if (!WriteFile(handle_, data + total, piece, &written, nullptr)) {
        lastError_ = FileErrorFromSystem(GetLastError());
        return total + written;
      }
      if (written == 0) {
        lastError_ = FileError::Other;  // no progress and no reason: never loop on it
        break;
      }
      total += written;
    }
    return total;
  }
  FileError lastError() override { return lastError_; }

  bool setWrittenTime(DosDateTime stamp) override {
    // Set through the handle, no later write or the closing changes it.
    FILETIME written;
    return FileTimeOfStamp(stamp, &written) && SetFileTime(handle_, nullptr, nullptr, &written);
  }

  FileError moveOver(std::string_view target, bool overMarked) override {
    if (target.empty()) return FileError::BadPath;
    const std::wstring wide = WideFromText(target);
    EarlierFile earlier;
    if (FileError e = ReadyEarlier(target, wide, folder_, overMarked, &earlier); e != FileError::None)
      return e;
    const DWORD code = RenameIntoFolder(handle_, folder_.handle(),
                                        WideFromText(LastName(target)), earlier.present);
    if (code != ERROR_SUCCESS) {
      RestoreMarks(wide, earlier);
      return WhyNotMoved(code, wide, earlier.present);
    }
    // Renamed within the held folder: it is where its name says, unless the
    // folder was swapped meanwhile by a program that no sharing holds back
    // (a Unix process under Wine). Then it is taken away again by its owner.
    if (!SamePlace(FinalPathOf(handle_), folder_.finalPathOfName(target)))
      return FileError::LeadsElsewhere;
    return FileError::None;
  }

  void closeAndRemove() override {
    if (handle_ != INVALID_HANDLE_VALUE) MarkForRemoval(handle_);
    close();
  }

 private:
  void close() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
  }

  HANDLE handle_;
  const Win32HeldFolder& folder_;
  FileError lastError_ = FileError::None;
};

}  // namespace

std::unique_ptr<PlatformFile> CreateNewFileIn(const PlatformFolder& folder, std::string_view path,
                                              FileError* error) {
  if (path.empty()) {
    *error = FileError::BadPath;
    return nullptr;
  }
  // A link at the name itself is never followed: the name counts as taken.
  HANDLE handle = CreateFileW(WideFromText(path).c_str(), GENERIC_WRITE | DELETE | FILE_READ_ATTRIBUTES,
                              0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    *error = FileErrorFromSystem(GetLastError());
    return nullptr;
  }
  // Judged through its own handle before a byte is written. A folder
  // holding this file can no longer become a mount point, and the held one
  // cannot be renamed, so the judgement holds until the file is moved.
  const auto& held = static_cast<const Win32HeldFolder&>(folder);
  const PlaceKind kind = Judge(handle, path, held);
  if (kind != PlaceKind::File) {
    MarkForRemoval(handle);
    CloseHandle(handle);
    *error = kind == PlaceKind::Link ? FileError::LeadsElsewhere : FileError::Other;
    return nullptr;
  }
  *error = FileError::None;
  return std::make_unique<Win32File>(handle, held);
}
