#include "win32_files.h"

#include <windows.h>
#include <shlobj.h>

#include "text_convert.h"

namespace {

class Win32File : public PlatformFile {
 public:
  explicit Win32File(HANDLE handle) : handle_(handle) {}
  ~Win32File() override { CloseHandle(handle_); }
  Win32File(const Win32File&) = delete;
  Win32File& operator=(const Win32File&) = delete;

  size_t write(const uint8_t* data, size_t size) override {
    // The whole block in one call, however large.
    DWORD written = 0;
    WriteFile(handle_, data, static_cast<DWORD>(size), &written, nullptr);
    return written;
  }

 private:
  HANDLE handle_;
};

std::optional<Text> ShellFolder(int csidl) {
  wchar_t path[MAX_PATH] = {};
  if (FAILED(SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path)) || !path[0])
    return std::nullopt;
  return TextFromWide(path);
}

std::optional<Text> TempFolder() {
  wchar_t path[MAX_PATH + 1] = {};
  const DWORD length = GetTempPathW(MAX_PATH + 1, path);
  if (length == 0 || length > MAX_PATH) return std::nullopt;
  return TextFromWide(std::wstring_view(path, length));
}

}  // namespace

std::optional<Text> SpecialFolderPath(int folder) {
  switch (folder) {
    case 3: return ShellFolder(CSIDL_DESKTOPDIRECTORY);
    case 5: return ShellFolder(CSIDL_STARTMENU);
    case 11: return TempFolder();
    default: return std::nullopt;
  }
}

std::unique_ptr<PlatformFile> OpenFileForWriting(std::string_view path) {
  const std::wstring wide = WideFromText(path);
  HANDLE handle = CreateFileW(wide.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return nullptr;
  return std::make_unique<Win32File>(handle);
}

bool MakeDirectory(std::string_view path) {
  const std::wstring wide = WideFromText(path);
  return CreateDirectoryW(wide.c_str(), nullptr) != FALSE;
}
