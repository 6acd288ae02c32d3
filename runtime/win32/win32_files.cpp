/*
 * Gives the runtime its file and folder calls on Windows. Each call converts its code page 936
 * path to UTF-16, calls the W routine, and turns a failure code into a FileError through
 * FileErrorFromSystem. An opened file is wrapped in Win32ReadFile, which owns the handle, closes
 * it when destroyed, and reads in pieces.
 */
#include "win32_files.h"

#include <algorithm>

#include "text_convert.h"

namespace {

// Reads and writes go in pieces the system's 32-bit counts can hold.
constexpr size_t kLargestPiece = 1u << 30;

class Win32ReadFile : public PlatformReadFile {
 public:
  explicit Win32ReadFile(HANDLE handle) : handle_(handle) {}
  ~Win32ReadFile() override { CloseHandle(handle_); }
  Win32ReadFile(const Win32ReadFile&) = delete;
  Win32ReadFile& operator=(const Win32ReadFile&) = delete;

  // Loops until `size` bytes are in, until the end of the file (a read of zero) or until a
  // failure, and returns what was read. A request for 3 GiB goes as three reads of 1 GiB.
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
    // An offset past the end is refused, though the system itself would allow it.
    if (offset > size()) return false;
    LARGE_INTEGER to;
    to.QuadPart = static_cast<LONGLONG>(offset);
    return SetFilePointerEx(handle_, to, nullptr, FILE_BEGIN) != FALSE;
  }
  uint64_t position() override {
    LARGE_INTEGER none{}, at{};
    // Moving by zero from the current place reports where the place is; a failure reads as 0, the
    // same as the start.
    if (!SetFilePointerEx(handle_, none, &at, FILE_CURRENT)) return 0;
    return static_cast<uint64_t>(at.QuadPart);
  }
  uint64_t size() override {
    LARGE_INTEGER size{};
    // A failure reads as an empty file.
    if (!GetFileSizeEx(handle_, &size)) return 0;
    return static_cast<uint64_t>(size.QuadPart);
  }

 private:
  HANDLE handle_;
};

}  // namespace

// Several codes fold into one reason; any code not listed becomes Other.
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

std::unique_ptr<PlatformReadFile> OpenFileForReading(std::string_view path, FileError* error) {
  FileError why = FileError::BadPath;
  // An empty path fails as BadPath without a system call; `error` may be null here.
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

bool FolderExists(std::string_view path) {
  if (path.empty()) return false;
  const DWORD attributes = GetFileAttributesW(WideFromText(path).c_str());
  // A missing path and a plain file both give false.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool MakeDirectory(std::string_view path, FileError* error) {
  if (path.empty()) {
    *error = FileError::BadPath;
    return false;
  }
  // `error` is written on every return, so the caller need not clear it first.
  if (CreateDirectoryW(WideFromText(path).c_str(), nullptr)) {
    *error = FileError::None;
    return true;
  }
  *error = FileErrorFromSystem(GetLastError());
  return false;
}

