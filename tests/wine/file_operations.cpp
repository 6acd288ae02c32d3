// Test program, run under Wine: the runtime's file operations on Windows
// itself. It runs the tables that the runtime tests run on the simulated
// file system (tests/runtime/file_cases.h), then what only Windows has: the
// code page 936 conversion of paths from the system, special folders by
// their short form, shell links, program starts, the system's folder test
// and each thread's own last folder error.
//
//   file_operations.exe ROOT REQUESTS [SMALL]
//       every file it makes lies below ROOT; REQUESTS is the folder that the
//       server of tests/wine/unix_requests.py watches (for symbolic links,
//       which Wine cannot make); SMALL is the root of a small disk of its
//       own, to be filled
//   file_operations.exe --mark FILE   (child mode) writes its own path to FILE
//   file_operations.exe --where FILE  (child mode) writes its current folder
//
// Prints one line per check and "N passed, M failed"; exit code 0 only when
// nothing failed. A case that Wine cannot show (it differs from Windows
// there) is left out under Wine, with its reason.
#include <windows.h>
#include <objbase.h>
#include <objidl.h>
#include <shlobj.h>

#include <cstdio>
#include <string>
#include <vector>

#include "runtime/runtime_core.h"
#include "runtime/win32/system_paths.h"
#include "runtime/win32/text_convert.h"
#include "runtime/win32/win32_platform.h"
#include "tests/runtime/file_cases.h"
#include "tests/wine/saved_link.h"
#include "tests/wine/unix_request.h"

namespace {

int g_passed = 0, g_failed = 0, g_left = 0;
std::wstring g_requests;  // the folder of the Unix commands' server

void Report(const char* what, const file_cases::Failures& failures) {
  if (failures.empty()) {
    std::printf("ok   %s\n", what);
    ++g_passed;
    return;
  }
  std::printf("FAIL %s:", what);
  for (const std::string& failure : failures) std::printf(" %s;", failure.c_str());
  std::printf("\n");
  ++g_failed;
}

bool UnderWine() {
  HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

// Whether the case runs here; says why not when it does not.
bool Runs(const char* what, const char* wineDiffers) {
  if (!wineDiffers || !UnderWine()) return true;
  std::printf("left %s: %s\n", what, wineDiffers);
  ++g_left;
  return false;
}

bool MakeFoldersTo(const std::wstring& path) {
  // Every separator after the drive's own starts a folder to make.
  for (size_t at = path.find(L'\\', 3); at != std::wstring::npos; at = path.find(L'\\', at + 1))
    CreateDirectoryW(path.substr(0, at).c_str(), nullptr);
  return CreateDirectoryW(path.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS;
}

std::wstring FolderOf(const std::wstring& path) { return path.substr(0, path.rfind(L'\\')); }

std::optional<std::vector<uint8_t>> ReadWholeFile(const Text& path) {
  HANDLE file = CreateFileW(WideFromText(path).c_str(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  std::vector<uint8_t> bytes(GetFileSize(file, nullptr));
  DWORD got = 0;
  const bool read = bytes.empty() ||
                    (ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr) &&
                     got == bytes.size());
  CloseHandle(file);
  if (!read) return std::nullopt;
  return bytes;
}

// The disk through the W functions, beside the runtime's own code.
class WindowsBench : public file_cases::Bench {
 public:
  explicit WindowsBench(Text root) : root_(std::move(root)) { MakeFoldersTo(WideFromText(root_)); }
  ~WindowsBench() override { releaseHolds(); }
  Text root() override { return root_; }
  void putFile(const Text& path, const std::vector<uint8_t>& bytes) override {
    const std::wstring wide = WideFromText(path);
    MakeFoldersTo(FolderOf(wide));
    HANDLE file = CreateFileW(wide.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
  }
  void setReadOnly(const Text& path) override {
    SetFileAttributesW(WideFromText(path).c_str(), FILE_ATTRIBUTE_READONLY);
  }
  void setHidden(const Text& path) override {
    SetFileAttributesW(WideFromText(path).c_str(), FILE_ATTRIBUTE_HIDDEN);
  }
  void holdOpen(const Text& path, bool sharingAll) override {
    const DWORD share = sharingAll ? FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE : 0;
    HANDLE file = CreateFileW(WideFromText(path).c_str(), GENERIC_READ | GENERIC_WRITE, share,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) held_.push_back(file);
  }
  void makeLink(const Text& path, const Text& target) override {
    if (!UnderWine()) {
      const bool folder = isFolder(target);
      CreateSymbolicLinkW(WideFromText(path).c_str(), WideFromText(target).c_str(),
                          (folder ? SYMBOLIC_LINK_FLAG_DIRECTORY : 0) |
                              SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE);
      return;
    }
    // Wine makes no symbolic links itself: ln makes one, relative to the
    // link's folder (both lie below the root, on Wine's drive Z:).
    const std::wstring link = WideFromText(path), to = WideFromText(target);
    const std::wstring folder = FolderOf(link), base = WideFromText(root_);
    std::wstring relative;
    for (size_t at = folder.find(L'\\', base.size()); at != std::wstring::npos;
         at = folder.find(L'\\', at + 1))
      relative += L"../";
    relative += to.substr(base.size() + 1);
    for (wchar_t& c : relative)
      if (c == L'\\') c = L'/';
    RunUnixCommand(g_requests, {L"ln", L"-s", relative, UnixPathOf(link)});
  }
  void makeHardLink(const Text& path, const Text& target) override {
    CreateHardLinkW(WideFromText(path).c_str(), WideFromText(target).c_str(), nullptr);
  }
  bool isReadOnly(const Text& path) override {
    const DWORD attributes = GetFileAttributesW(WideFromText(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
  }
  void releaseHolds() override {
    for (HANDLE file : held_) CloseHandle(file);
    held_.clear();
  }
  std::optional<std::vector<uint8_t>> readFile(const Text& path) override {
    return ReadWholeFile(path);
  }
  bool isFolder(const Text& path) override {
    const DWORD attributes = GetFileAttributesW(WideFromText(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
  }
  std::optional<DosDateTime> writtenStamp(const Text& path) override {
    HANDLE file = CreateFileW(WideFromText(path).c_str(), FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::nullopt;
    FILETIME written, local;
    WORD date = 0, time = 0;
    const bool got = GetFileTime(file, nullptr, nullptr, &written) &&
                     FileTimeToLocalFileTime(&written, &local) &&
                     FileTimeToDosDateTime(&local, &date, &time);
    CloseHandle(file);
    if (!got) return std::nullopt;
    return (static_cast<DosDateTime>(date) << 16) | time;
  }

 private:
  Text root_;
  std::vector<HANDLE> held_;
};

// Each case in a folder of its own below `root`.
class CaseFolders {
 public:
  explicit CaseFolders(Text root) : root_(std::move(root)) {}
  Text next() { return root_ + "\\" + std::to_string(++count_); }

 private:
  Text root_;
  int count_ = 0;
};

void RunSharedTables(Win32Platform& platform, CaseFolders& folders) {
  for (const file_cases::WriteCase& c : file_cases::kWriteCases) {
    if (!Runs(c.what, c.wineDiffers)) continue;
    WindowsBench bench(folders.next());
    Report(c.what, file_cases::RunWriteCase(bench, c));
  }
  for (const file_cases::FolderCase& c : file_cases::kFolderCases) {
    WindowsBench bench(folders.next());
    Report(c.what, file_cases::RunFolderCase(bench, c));
  }
  for (const file_cases::OperationCase& c : file_cases::kOperationCases) {
    if (!Runs(c.what, c.wineDiffers)) continue;
    WindowsBench bench(folders.next());
    Report(c.what, file_cases::RunOperationCase(bench, platform, c));
  }
}

// --- Code page 936 at the boundary ------------------------------------------

void CheckTextConversion() {
  file_cases::Failures failures;
  // Best fit would give "C:\2" for the first; Hangul has no form at all.
  file_cases::Expect(failures, !TextFromWide(L"C:\\\u00B2"), "a superscript two became a digit");
  file_cases::Expect(failures, !TextFromWide(L"C:\\\uD55C"), "Hangul was written somehow");
  file_cases::Expect(failures, TextFromWide(L"D:\\\u5B89\u88C5 \u76EE\u5F55") == Text("D:\\安装 目录"),
                     "Chinese not converted exactly");
  file_cases::Expect(failures, TextFromWide(L"") == Text(), "the empty text");
  file_cases::Expect(failures, TextFromWideMarked(L"D:\\\u00B2x") == Text("D:\\?x"),
                     "a typed character that 936 lacks is not marked");
  Report("UTF-16 to code page 936 never takes a stand-in character", failures);
}

// A folder whose name 936 cannot write: Hangul and a superscript two.
std::wstring UnnamedFolder(const std::wstring& root) { return root + L"\\\uD55C\u00B2 folder"; }

bool Reaches(const Text& folder, const wchar_t* file) {
  return GetFileAttributesW((WideFromText(folder) + L"\\" + file).c_str()) != INVALID_FILE_ATTRIBUTES;
}

void CheckSpecialFolders(Win32Platform& platform, const std::wstring& root) {
  const std::wstring unnamed = UnnamedFolder(root);
  MakeFoldersTo(unnamed);
  CloseHandle(CreateFileW((unnamed + L"\\marker.txt").c_str(), GENERIC_WRITE, 0, nullptr,
                          CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));

  file_cases::Failures failures;
  std::optional<Text> path = PathAsText(unnamed);
  file_cases::Expect(failures, path.has_value(), "no short form");
  if (path) file_cases::Expect(failures, Reaches(*path, L"marker.txt"), "the short form names another folder");
  file_cases::Expect(failures, !PathAsText(root + L"\\\uD55C missing"), "a missing folder got a path");
  Report("a path that 936 cannot write is given in its short form", failures);

  failures.clear();
  wchar_t savedTmp[MAX_PATH] = {};
  const bool hadTmp = GetEnvironmentVariableW(L"TMP", savedTmp, MAX_PATH) > 0;
  SetEnvironmentVariableW(L"TMP", (unnamed + L"\\").c_str());
  FolderLookup temp = platform.specialFolder(11);
  file_cases::Expect(failures, temp.outcome == FolderLookup::Outcome::Found, "not found");
  if (temp.outcome == FolderLookup::Outcome::Found)
    file_cases::Expect(failures, Reaches(temp.path, L"marker.txt"), "another folder");
  SetEnvironmentVariableW(L"TMP", (root + L"\\\uD55C missing\\").c_str());
  file_cases::Expect(failures,
                     platform.specialFolder(11).outcome == FolderLookup::Outcome::NotRepresentable,
                     "a folder without a short form is not reported");
  SetEnvironmentVariableW(L"TMP", hadTmp ? savedTmp : nullptr);
  FolderLookup desktop = platform.specialFolder(3);
  file_cases::Expect(failures, desktop.outcome == FolderLookup::Outcome::Found && !desktop.path.empty(),
                     "no desktop folder");
  Report("the temporary folder by its short form, or reported", failures);
}

// --- Shell links, program starts, the folder test ---------------------------


// The show command as the link file holds it; a reader takes any but 1, 3
// and 7 for 1.
std::optional<uint32_t> SavedShowCommand(const Text& path) {
  std::optional<std::vector<uint8_t>> bytes = ReadWholeFile(path);
  constexpr size_t kShowCommandAt = 0x3C;
  if (!bytes || bytes->size() < kShowCommandAt + 4) return std::nullopt;
  const uint8_t* field = bytes->data() + kShowCommandAt;
  return field[0] | field[1] << 8 | field[2] << 16 | static_cast<uint32_t>(field[3]) << 24;
}

// `plainRoot` holds no Chinese character: Wine writes a link's local path in
// the ANSI code page of its locale, which need not be 936 here.
void CheckShellLinks(Win32Platform& platform, const Text& root, const Text& plainRoot) {
  const Text folder = root + "\\链接 錦";
  MakeFoldersTo(WideFromText(folder));
  const Text target = plainRoot + "\\Zorvane Program\\Zorvane.exe";
  file_cases::Failures failures;
  const ShellLink full{target, "Zorvane-Tessarine-辅助工具", "--mark x", root};
  file_cases::Expect(failures, platform.saveShellLink(folder + "\\Zorvane.lnk", full), "not saved");
  std::optional<SavedLink> saved = LoadLink(WideFromText(folder + "\\Zorvane.lnk"));
  file_cases::Expect(failures, saved.has_value(), "cannot be read back");
  if (saved) {
    file_cases::Expect(failures, saved->target == WideFromText(target), "target");
    file_cases::Expect(failures, saved->description == WideFromText(full.description), "description");
    file_cases::Expect(failures, saved->arguments == L"--mark x", "arguments");
    file_cases::Expect(failures, saved->folder == WideFromText(root), "working folder");
  }
  file_cases::Expect(failures, SavedShowCommand(folder + "\\Zorvane.lnk") == SW_SHOW, "show command");
  const ShellLink bare{target, "Zorvane-卸载程序", "", ""};
  file_cases::Expect(failures, platform.saveShellLink(folder + "\\卸载.lnk", bare), "bare not saved");
  saved = LoadLink(WideFromText(folder + "\\卸载.lnk"));
  file_cases::Expect(failures, saved && saved->arguments.empty() && saved->folder.empty(),
                     "a bare link got arguments or a folder");
  file_cases::Expect(failures, !platform.saveShellLink(root + "\\Nowhere\\x.lnk", bare),
                     "saved into a missing folder");
  Report("shell links keep target, description, arguments, folder and show command", failures);
}

std::wstring OwnPath() {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  return path;
}

bool WaitForFile(const std::wstring& path, DWORD ms) {
  for (DWORD waited = 0;; waited += 50) {
    if (GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) return true;
    if (waited >= ms) return false;
    Sleep(50);
  }
}

std::wstring ReadMark(const std::wstring& path) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return {};
  wchar_t text[MAX_PATH] = {};
  DWORD got = 0;
  ReadFile(file, text, sizeof text - sizeof(wchar_t), &got, nullptr);
  CloseHandle(file);
  return text;
}

void CheckProgramStart(Win32Platform& platform, const Text& root) {
  // The program in a folder with a blank, and beside that folder a decoy
  // that an unquoted line would start instead.
  const Text folder = root + "\\程序 目录";
  const std::wstring program = WideFromText(folder + "\\child.exe");
  MakeFoldersTo(WideFromText(folder));
  CopyFileW(OwnPath().c_str(), program.c_str(), FALSE);
  CopyFileW(OwnPath().c_str(), WideFromText(root + "\\程序.exe").c_str(), FALSE);

  file_cases::Failures failures;
  const Text waited = root + "\\mark 1.txt";
  file_cases::Expect(failures,
                     platform.startProgram("\"" + folder + "\\child.exe\" --mark \"" + waited + "\"",
                                           "", ShowMode::Normal, true, 0),
                     "not started");
  file_cases::Expect(failures, ReadMark(WideFromText(waited)) == program,
                     "the wait ended before the program, or another program ran");
  const Text ready = root + "\\mark 2.txt";
  file_cases::Expect(failures,
                     platform.startProgram("\"" + folder + "\\child.exe\" --mark \"" + ready + "\"",
                                           "", ShowMode::Minimised, false, 1000),
                     "not started without waiting");
  file_cases::Expect(failures, WaitForFile(WideFromText(ready), 10000), "the program did not run");
  const DWORD before = GetTickCount();
  file_cases::Expect(failures, !platform.startProgram("\"" + root + "\\none.exe\"", "", ShowMode::Normal, false, 1000),
                     "a missing program started");
  file_cases::Expect(failures, GetTickCount() - before < 1000, "waited for a missing program");
  Report("programs start by their quoted path, waited for or not", failures);
}

// RunProgram starts a program in the program's own folder, whatever the
// caller's is: the installer's may hold a planted library. The name "錦.exe"
// holds the byte of "\" after the folder's last separator, and the line is
// joined with a doubled separator, as the installer joins it.
void CheckProgramStartFolder(const Text& root) {
  const Text folder = root + "\\起始 目录";
  const std::wstring program = WideFromText(folder + "\\錦.exe");
  MakeFoldersTo(WideFromText(folder));
  CopyFileW(OwnPath().c_str(), program.c_str(), FALSE);

  file_cases::Failures failures;
  wchar_t callers[MAX_PATH] = {};
  GetCurrentDirectoryW(MAX_PATH, callers);
  SetCurrentDirectoryW(WideFromText(root).c_str());
  const Text programs[] = {"\"" + folder + "\\錦.exe\"", "\"" + root + "\\\\起始 目录\\錦.exe\""};
  for (size_t i = 0; i < 2; ++i) {
    const Text mark = root + "\\where " + std::to_string(i + 1) + ".txt";
    file_cases::Expect(failures, RunProgram(programs[i] + " --where \"" + mark + "\"", true),
                       "not started: " + programs[i]);
    file_cases::Expect(failures, ReadMark(WideFromText(mark)) == WideFromText(folder),
                       "another current folder for " + programs[i]);
  }
  SetCurrentDirectoryW(callers);
  Report("RunProgram starts a program in the program's own folder", failures);
}

void CheckFolderTest(Win32Platform& platform, const Text& root) {
  file_cases::Failures failures;
  file_cases::Expect(failures, platform.isFolderBySystemRoutine(root) == SystemFolderTest::Folder,
                     "a folder");
  file_cases::Expect(failures,
                     platform.isFolderBySystemRoutine(root + "\\none") == SystemFolderTest::NotFolder,
                     "a missing folder");
  Report("the system's folder test from shlwapi.dll", failures);
}

// A folder made on a thread of its own, as the installer's worker makes one.
struct FolderWorker {
  Win32Platform& platform;
  Text path;
  bool made = false;
  FileError error = FileError::Other;
};

DWORD WINAPI MakeFolderOnThread(void* param) {
  auto& worker = *static_cast<FolderWorker*>(param);
  worker.made = worker.platform.createDirectory(worker.path);
  worker.error = worker.platform.lastFolderError();
  return 0;
}

// Each thread has its own last folder error: the worker's folders do not
// change what the user-interface thread's last failure was.
void CheckFolderErrorsPerThread(Win32Platform& platform, const Text& root) {
  FolderWorker worker{platform, root + "\\made by a worker"};
  file_cases::Failures failures;
  file_cases::Expect(failures, !platform.createDirectory(root + "\\Nowhere\\Zorvane"), "created");
  HANDLE thread = CreateThread(nullptr, 0, MakeFolderOnThread, &worker, 0, nullptr);
  file_cases::Expect(failures, thread != nullptr, "no thread");
  if (thread) {
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    file_cases::Expect(failures, worker.made && worker.error == FileError::None,
                       "the worker's folder");
  }
  file_cases::Expect(failures, platform.lastFolderError() == FileError::NoFolder,
                     "the failure of this thread was lost");
  Report("lastFolderError is each thread's own", failures);
}

// A disk with room for part of the block: the write goes on after the short
// count the system gives as the disk fills, until the system says it is
// full; an earlier file stays whole and nothing stays beside it.
void CheckFullDisk(const std::wstring& small) {
  file_cases::Failures failures;
  const std::optional<Text> folder = TextFromWide(small);
  ULARGE_INTEGER free{};
  if (!folder || !GetDiskFreeSpaceExW(small.c_str(), &free, nullptr, nullptr)) {
    Report("a full disk is DiskFull, and keeps the earlier file", {"the small disk is not there"});
    return;
  }
  WindowsBench bench(*folder);
  bench.putFile(*folder + "\\old.bin", file_cases::kOld);
  const std::vector<uint8_t> block(static_cast<size_t>(free.QuadPart) + (1u << 20), 0x5A);
  const ByteBlock bytes{block.data(), block.size()};
  for (const char* name : {"old.bin", "new.bin"}) {
    for (bool replacing : {false, true}) {
      const Text path = *folder + "\\" + name;
      FileError why = FileError::None;
      const bool written =
          replacing ? WriteBytesReplacingFile(path, bytes, &why) : WriteBytesToFile(path, bytes, &why);
      const std::string what = std::string(name) + (replacing ? " replacing" : "");
      file_cases::Expect(failures, !written, what + ": written");
      file_cases::Expect(failures, why == FileError::DiskFull,
                         what + ": " + file_cases::ErrorName(why) + ", not DiskFull");
    }
  }
  file_cases::Expect(failures, bench.readFile(*folder + "\\old.bin") == file_cases::kOld,
                     "the earlier file changed");
  WIN32_FIND_DATAW found;
  int files = 0;
  HANDLE search = FindFirstFileW((small + L"\\*").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) ++files;
    } while (FindNextFileW(search, &found));
    FindClose(search);
  }
  file_cases::Expect(failures, files == 1, "left beside it: " + std::to_string(files - 1));
  Report("a full disk is DiskFull, and keeps the earlier file", failures);
}

// Child mode: leaves a file naming the program that ran (`--mark`) or its
// current folder (`--where`).
int WriteMark(const wchar_t* path, bool currentFolder) {
  wchar_t folder[MAX_PATH] = {};
  if (currentFolder) GetCurrentDirectoryW(MAX_PATH, folder);
  const std::wstring self = currentFolder ? folder : OwnPath();
  HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 1;
  DWORD written = 0;
  WriteFile(file, self.c_str(), static_cast<DWORD>(self.size() * sizeof(wchar_t)), &written, nullptr);
  CloseHandle(file);
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc == 3 && std::wstring(argv[1]) == L"--mark") return WriteMark(argv[2], false);
  if (argc == 3 && std::wstring(argv[1]) == L"--where") return WriteMark(argv[2], true);
  if (argc != 3 && argc != 4) {
    std::fputs("usage: file_operations.exe ROOT REQUESTS [SMALL]\n", stderr);
    return 2;
  }
  g_requests = argv[2];
  // Every path below the root holds a blank and Chinese characters.
  const std::wstring root = std::wstring(argv[1]) + L"\\\u6587\u4EF6 \u6D4B\u8BD5";
  std::optional<Text> rootText = TextFromWide(root), plainRoot = TextFromWide(argv[1]);
  if (!rootText || !plainRoot || !MakeFoldersTo(root)) {
    std::fputs("file_operations: cannot use the root folder\n", stderr);
    return 2;
  }
  OleInitialize(nullptr);  // as the installer's start-up does, for the shell link
  {
    Win32Platform platform(GetModuleHandleW(nullptr));
    Runtime runtime(platform, nullptr);  // WriteBytesToFile and CreateFolder find it
    CaseFolders folders(*rootText + "\\cases");
    RunSharedTables(platform, folders);
    CheckTextConversion();
    CheckSpecialFolders(platform, root);
    CheckShellLinks(platform, *rootText, *plainRoot);
    CheckProgramStart(platform, *rootText);
    CheckProgramStartFolder(*rootText);
    CheckFolderTest(platform, *rootText);
    CheckFolderErrorsPerThread(platform, *rootText);
    if (argc == 4) CheckFullDisk(argv[3]);
    else if (Runs("a full disk is DiskFull, and keeps the earlier file", "no small disk was given"))
      Report("a full disk is DiskFull, and keeps the earlier file", {"no small disk was given"});
  }
  OleUninitialize();
  std::printf("%d passed, %d failed", g_passed, g_failed);
  if (g_left) std::printf(", %d left to Windows", g_left);
  std::printf("\n");
  return g_failed == 0 ? 0 : 1;
}
