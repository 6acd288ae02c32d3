#pragma once
// A Unix command run for a test program under Wine by the server of
// tests/wine/unix_requests.py, and waited for: Wine starts Unix programs but
// cannot wait for them.
#include <windows.h>

#include <string>
#include <vector>

// Asks the server that watches the folder `requests` to run `argv` (Unix
// paths) and waits up to a minute for it to end: its exit code, or -1 when
// it did not end or could not be asked.
inline int RunUnixCommand(const std::wstring& requests, const std::vector<std::wstring>& argv) {
  static int count = 0;
  const std::wstring base = requests + L"\\" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                            std::to_wstring(++count);
  std::string text;
  for (const std::wstring& argument : argv) {
    const int length = WideCharToMultiByte(CP_UTF8, 0, argument.data(),
                                           static_cast<int>(argument.size()), nullptr, 0, nullptr,
                                           nullptr);
    std::string utf8(length, '\0');
    WideCharToMultiByte(CP_UTF8, 0, argument.data(), static_cast<int>(argument.size()),
                        utf8.data(), length, nullptr, nullptr);
    text += utf8 + "\n";
  }
  // Written whole under another name first: the server never reads half.
  const std::wstring part = base + L".part", request = base + L".request", done = base + L".done";
  HANDLE file = CreateFileW(part.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return -1;
  DWORD written = 0;
  WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  CloseHandle(file);
  if (!MoveFileExW(part.c_str(), request.c_str(), MOVEFILE_REPLACE_EXISTING)) return -1;
  for (int waited = 0; waited < 60000; waited += 10) {
    HANDLE answer = CreateFileW(done.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (answer != INVALID_HANDLE_VALUE) {
      char code[16] = {};
      DWORD got = 0;
      ReadFile(answer, code, sizeof code - 1, &got, nullptr);
      CloseHandle(answer);
      DeleteFileW(done.c_str());
      return atoi(code);
    }
    Sleep(10);
  }
  return -1;
}

// The Unix path of a path on Wine's drive Z: (the Unix root).
inline std::wstring UnixPathOf(const std::wstring& path) {
  std::wstring unix = path.size() >= 2 && (path[0] == L'Z' || path[0] == L'z') && path[1] == L':'
                          ? path.substr(2)
                          : path;
  for (wchar_t& c : unix)
    if (c == L'\\') c = L'/';
  return unix;
}
