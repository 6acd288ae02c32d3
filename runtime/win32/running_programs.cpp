/*
 * Answers whether a program file is running by comparing file identities rather than path text.
 * The wanted file's volume serial number and file index are read once. Then each process in a
 * toolhelp snapshot whose executable name equals the path's last name, ignoring case, has its full
 * image path queried and checked for that same identity. A process that cannot be opened or
 * queried is skipped, not taken as an error.
 */
#include "running_programs.h"

#include <windows.h>
#include <tlhelp32.h>

#include "text_convert.h"

namespace {

// The file at `path` as the system tells files apart: its volume and index.
bool IdentityOf(const wchar_t* path, BY_HANDLE_FILE_INFORMATION* info) {
  // Read-attributes access with every sharing mode opens a file that others hold open; backup
  // semantics lets a folder open too.
  HANDLE handle = CreateFileW(path, FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  const bool got = GetFileInformationByHandle(handle, info) != FALSE;
  CloseHandle(handle);
  return got;
}

// Where the last name of a path starts.
const wchar_t* NameOf(const wchar_t* path) {
  const wchar_t* name = path;
  for (const wchar_t* at = path; *at; ++at)
    if (*at == L'\\' || *at == L'/') name = at + 1;
  return name;
}

}  // namespace

bool ProgramRunning(std::string_view path) {
  const std::wstring program = WideFromText(path);
  BY_HANDLE_FILE_INFORMATION wanted{};
  // An empty path, or one naming no file that can be opened, is never reported running.
  if (program.empty() || !IdentityOf(program.c_str(), &wanted)) return false;
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return false;
  bool running = false;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32FirstW(snapshot, &entry); more && !running;
       more = Process32NextW(snapshot, &entry)) {
    // Only a process of that file name can be of that file.
    if (CompareStringOrdinal(entry.szExeFile, -1, NameOf(program.c_str()), -1, TRUE) != CSTR_EQUAL)
      continue;
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ProcessID);
    if (!process) continue;
    wchar_t image[MAX_PATH * 2];
    DWORD size = MAX_PATH * 2;
    BY_HANDLE_FILE_INFORMATION found{};
    running = QueryFullProcessImageNameW(process, 0, image, &size) && IdentityOf(image, &found) &&
              found.dwVolumeSerialNumber == wanted.dwVolumeSerialNumber &&
              found.nFileIndexHigh == wanted.nFileIndexHigh &&
              found.nFileIndexLow == wanted.nFileIndexLow;
    CloseHandle(process);
  }
  CloseHandle(snapshot);
  return running;
}
