#include "win32_files.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "text_convert.h"

namespace {

// Reads and writes go in pieces the system's 32-bit counts can hold.
constexpr size_t kLargestPiece = 1u << 30;

// The MS-DOS local time as the system's universal file time.
bool FileTimeOfStamp(DosDateTime stamp, FILETIME* universal) {
  FILETIME local;
  return DosDateTimeToFileTime(static_cast<WORD>(stamp >> 16), static_cast<WORD>(stamp & 0xFFFF),
                               &local) &&
         LocalFileTimeToFileTime(&local, universal);
}

// Renames the file open as `handle` (with DELETE access) to `target`,
// replacing a file there; false when the system refuses for any reason.
bool RenameOpenFile(HANDLE handle, std::string_view target) {
  const std::wstring name = WideFromText(target);
  const size_t nameBytes = (name.size() + 1) * sizeof(wchar_t);
  std::vector<uint8_t> buffer(offsetof(FILE_RENAME_INFO, FileName) + nameBytes);
  auto* info = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
  info->ReplaceIfExists = TRUE;
  info->RootDirectory = nullptr;
  info->FileNameLength = static_cast<DWORD>(name.size() * sizeof(wchar_t));
  std::memcpy(info->FileName, name.c_str(), nameBytes);
  const DWORD size = static_cast<DWORD>(buffer.size());
  return SetFileInformationByHandle(handle, FileRenameInfo, info, size) != FALSE;
}

class Win32File : public PlatformFile {
 public:
  Win32File(HANDLE handle, std::string_view path, bool movable)
      : handle_(handle), path_(path), movable_(movable) {}
  ~Win32File() override { close(); }
  Win32File(const Win32File&) = delete;
  Win32File& operator=(const Win32File&) = delete;

  size_t write(const uint8_t* data, size_t size) override {
    // A block of up to 1 GiB in one call.
    size_t total = 0;
    while (total < size) {
      const DWORD piece = static_cast<DWORD>(std::min(size - total, kLargestPiece));
      DWORD written = 0;
      if (!WriteFile(handle_, data + total, piece, &written, nullptr)) {
        lastError_ = FileErrorFromSystem(GetLastError());
        return total + written;
      }
      total += written;
      if (written < piece) {
        lastError_ = FileError::Other;
        break;
      }
    }
    return total;
  }
  FileError lastError() override { return lastError_; }

  bool setWrittenTime(DosDateTime stamp) override {
    // Set through the handle, no later write or the closing changes it.
    FILETIME written;
    return handle_ != INVALID_HANDLE_VALUE && FileTimeOfStamp(stamp, &written) &&
           SetFileTime(handle_, nullptr, nullptr, &written) != FALSE;
  }

  FileError closeAndMoveOver(std::string_view target) override {
    if (handle_ == INVALID_HANDLE_VALUE || target.empty()) {
      close();
      return FileError::BadPath;
    }
    // Through its own handle the move is one call; a move by name opens the
    // file again, which costs as much as writing a small file.
    const bool renamed = movable_ && RenameOpenFile(handle_, target);
    close();
    if (renamed) return FileError::None;
    // A file in the way (read-only, hidden, held open) or a system that
    // renames no open file: the move by name clears what it may and says
    // why it failed.
    return ReplaceFile(path_, target);
  }

 private:
  void close() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
  }

  HANDLE handle_;
  const Text path_;
  const bool movable_;
  FileError lastError_ = FileError::None;
};

class Win32ReadFile : public PlatformReadFile {
 public:
  explicit Win32ReadFile(HANDLE handle) : handle_(handle) {}
  ~Win32ReadFile() override { CloseHandle(handle_); }
  Win32ReadFile(const Win32ReadFile&) = delete;
  Win32ReadFile& operator=(const Win32ReadFile&) = delete;

  size_t read(uint8_t* data, size_t size) override {
    size_t total = 0;
    while (total < size) {
      const DWORD piece = static_cast<DWORD>(std::min(size - total, kLargestPiece));
      DWORD got = 0;
      if (!ReadFile(handle_, data + total, piece, &got, nullptr) || got == 0) break;
      total += got;
    }
    return total;
  }
  bool seek(uint64_t offset) override {
    if (offset > size()) return false;
    LARGE_INTEGER to;
    to.QuadPart = static_cast<LONGLONG>(offset);
    return SetFilePointerEx(handle_, to, nullptr, FILE_BEGIN) != FALSE;
  }
  uint64_t position() override {
    LARGE_INTEGER none{}, at{};
    if (!SetFilePointerEx(handle_, none, &at, FILE_CURRENT)) return 0;
    return static_cast<uint64_t>(at.QuadPart);
  }
  uint64_t size() override {
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(handle_, &size)) return 0;
    return static_cast<uint64_t>(size.QuadPart);
  }

 private:
  HANDLE handle_;
};

// Whether another program holds the file open in a way that keeps it from
// being replaced.
bool HeldByAnother(const std::wstring& path) {
  HANDLE handle = CreateFileW(path.c_str(), GENERIC_WRITE | DELETE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle != INVALID_HANDLE_VALUE) {
    CloseHandle(handle);
    return false;
  }
  return GetLastError() == ERROR_SHARING_VIOLATION;
}

DWORD Attributes(std::string_view path) {
  if (path.empty()) return INVALID_FILE_ATTRIBUTES;
  return GetFileAttributesW(WideFromText(path).c_str());
}

}  // namespace

FileError FileErrorFromSystem(DWORD code) {
  switch (code) {
    case ERROR_SUCCESS: return FileError::None;
    case ERROR_FILE_NOT_FOUND: return FileError::NotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME: return FileError::NoFolder;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT: return FileError::Denied;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return FileError::InUse;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return FileError::DiskFull;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return FileError::Exists;
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_DIRECTORY: return FileError::BadPath;
    default: return FileError::Other;
  }
}

namespace {

std::unique_ptr<PlatformFile> CreateWithDisposition(std::string_view path, FileError* error,
                                                    DWORD disposition, bool movable) {
  FileError why = FileError::BadPath;
  if (!path.empty()) {
    const DWORD access = GENERIC_WRITE | (movable ? DELETE : 0);
    HANDLE handle = CreateFileW(WideFromText(path).c_str(), access, 0, nullptr, disposition,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
      if (error) *error = FileError::None;
      return std::make_unique<Win32File>(handle, path, movable);
    }
    why = FileErrorFromSystem(GetLastError());
  }
  if (error) *error = why;
  return nullptr;
}

}  // namespace

std::unique_ptr<PlatformFile> CreateFileForWriting(std::string_view path, FileError* error,
                                                   bool movable) {
  return CreateWithDisposition(path, error, CREATE_ALWAYS, movable);
}

std::unique_ptr<PlatformFile> CreateNewFile(std::string_view path, FileError* error) {
  return CreateWithDisposition(path, error, CREATE_NEW, true);
}

std::unique_ptr<PlatformReadFile> OpenFileForReading(std::string_view path, FileError* error) {
  FileError why = FileError::BadPath;
  if (!path.empty()) {
    HANDLE handle = CreateFileW(WideFromText(path).c_str(), GENERIC_READ, FILE_SHARE_READ,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
      if (error) *error = FileError::None;
      return std::make_unique<Win32ReadFile>(handle);
    }
    why = FileErrorFromSystem(GetLastError());
  }
  if (error) *error = why;
  return nullptr;
}

bool FileExists(std::string_view path) {
  const DWORD attributes = Attributes(path);
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool FileRefusesCreate(std::string_view path) {
  const DWORD attributes = Attributes(path);
  // CREATE_ALWAYS with FILE_ATTRIBUTE_NORMAL is refused on these.
  constexpr DWORD kRefusing = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY) &&
         (attributes & kRefusing);
}

bool FolderExists(std::string_view path) {
  const DWORD attributes = Attributes(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool MakeDirectory(std::string_view path, FileError* error) {
  if (path.empty()) {
    *error = FileError::BadPath;
    return false;
  }
  if (CreateDirectoryW(WideFromText(path).c_str(), nullptr)) {
    *error = FileError::None;
    return true;
  }
  *error = FileErrorFromSystem(GetLastError());
  return false;
}

FileError ReplaceFile(std::string_view from, std::string_view to) {
  if (from.empty() || to.empty()) return FileError::BadPath;
  const std::wstring source = WideFromText(from), target = WideFromText(to);
  // The move refuses a read-only target, and an installer's own earlier
  // copy may be read-only or hidden.
  constexpr DWORD kInTheWay = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
  const DWORD attributes = GetFileAttributesW(target.c_str());
  const bool clear = attributes != INVALID_FILE_ATTRIBUTES &&
                     !(attributes & FILE_ATTRIBUTE_DIRECTORY) && (attributes & kInTheWay);
  if (clear && !SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_NORMAL))
    return FileErrorFromSystem(GetLastError());
  if (MoveFileExW(source.c_str(), target.c_str(),
                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return FileError::None;
  FileError error = FileErrorFromSystem(GetLastError());
  // A file in use is refused as access denied; the user is told which.
  if (error == FileError::Denied && HeldByAnother(target)) error = FileError::InUse;
  if (clear) SetFileAttributesW(target.c_str(), attributes);
  return error;
}

bool DeleteOneFile(std::string_view path) {
  if (path.empty()) return false;
  return DeleteFileW(WideFromText(path).c_str()) != FALSE;
}

namespace {

// A folder held through a handle that shares no deleting, so that it can be
// neither deleted nor renamed, with where the system says it is.
class Win32HeldFolder : public PlatformFolder {
 public:
  Win32HeldFolder(HANDLE handle, std::wstring finalPath)
      : handle_(handle), finalPath_(std::move(finalPath)) {}
  ~Win32HeldFolder() override { CloseHandle(handle_); }
  Win32HeldFolder(const Win32HeldFolder&) = delete;
  Win32HeldFolder& operator=(const Win32HeldFolder&) = delete;
  const std::wstring& finalPath() const { return finalPath_; }

 private:
  HANDLE handle_;
  const std::wstring finalPath_;
};

// Where the system reached through `handle`, every link resolved (also the
// Unix links that Wine follows without calling them links); empty when it
// cannot say. NT names need no drive letter, so every volume has one.
std::wstring FinalPathOf(HANDLE handle) {
  constexpr DWORD kFlags = FILE_NAME_NORMALIZED | VOLUME_NAME_NT;
  std::wstring path(MAX_PATH, L'\0');
  DWORD length = GetFinalPathNameByHandleW(handle, path.data(), MAX_PATH, kFlags);
  if (length >= MAX_PATH) {
    path.assign(length, L'\0');
    const DWORD needed = length;
    length = GetFinalPathNameByHandleW(handle, path.data(), needed, kFlags);
    if (length >= needed) length = 0;
  }
  path.resize(length);
  return path;
}

// The last name of a path, separators at its end left out; by whole
// characters, so that a trail byte 0x5C ends no name.
std::wstring LastNameOf(std::string_view path) {
  size_t start = 0, end = 0;  // the last name seen
  bool inName = false;
  for (size_t i = 0; i < path.size(); ++i) {
    const bool separator = path[i] == '\\' || path[i] == '/';
    if (!separator && !inName) start = i;
    inName = !separator;
    if (IsLeadByte(static_cast<unsigned char>(path[i])) && i + 1 < path.size()) ++i;
    if (inName) end = i + 1;
  }
  return WideFromText(path.substr(start, end - start));
}

// What the handle opened at `path` is, when `path` is to name something in
// `folder`: a link, or anything that is not there under that name (a link
// on the way), is Link.
PlaceKind Judge(HANDLE handle, std::string_view path, const Win32HeldFolder& folder,
                std::wstring* finalPath) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(handle, &info)) return PlaceKind::Failed;
  if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) return PlaceKind::Link;
  *finalPath = FinalPathOf(handle);
  if (finalPath->empty() || folder.finalPath().empty()) return PlaceKind::Failed;
  std::wstring expected = folder.finalPath();
  if (expected.back() != L'\\') expected += L'\\';
  expected += LastNameOf(path);
  // Names are compared as the file system compares them: without case.
  if (CompareStringOrdinal(finalPath->data(), static_cast<int>(finalPath->size()), expected.data(),
                           static_cast<int>(expected.size()), TRUE) != CSTR_EQUAL)
    return PlaceKind::Link;
  return (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? PlaceKind::Folder : PlaceKind::File;
}

PlaceKind KindOfOpenError(DWORD code) {
  return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND ? PlaceKind::Missing
                                                                       : PlaceKind::Failed;
}

}  // namespace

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
  std::wstring finalPath;
  if (parent) {
    // Only this machine makes the folders it is handed back.
    *kind = Judge(handle, path, *static_cast<const Win32HeldFolder*>(parent), &finalPath);
  } else {
    BY_HANDLE_FILE_INFORMATION info{};
    finalPath = FinalPathOf(handle);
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
  std::wstring finalPath;
  const PlaceKind kind = Judge(handle, path, static_cast<const Win32HeldFolder&>(folder), &finalPath);
  CloseHandle(handle);
  return kind;
}
