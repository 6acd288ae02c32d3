// Test program, run under Wine: the installer's unpacking and shortcuts on
// Windows itself, through the runtime code the installer runs. A small
// window of its own holds a ZIP control whose progress handler records each
// value with the last unpacked path, as the installer's handler reads them.
//
//   unpack_tool.exe CASES
//       runs the cases listed in the file CASES (UTF-8, fields split by tabs):
//         unpack WHAT ARCHIVE DESTINATION RESULT FAILURE REFERENCE [PATH]
//             UnpackArchive must return RESULT with FAILURE (a name of
//             UnpackFailure), raise the events of the "event" lines that
//             follow, and leave DESTINATION holding exactly the files and
//             folders of the folder REFERENCE, byte for byte; with PATH,
//             the failure must name that path
//         event VALUE PATH
//             one progress event: its value and the last unpacked path
//         during INDEX CODE PROGRAM [ARGUMENT...]
//             inside the handler of event INDEX (from 0) of the unpacking
//             above, PROGRAM runs and must end with CODE: what another
//             program does while the unpacking holds its files. PROGRAM is
//             a Windows program, SELF for this one, or "unix" for a Unix
//             command (the arguments), run by the server of
//             tests/wine/unix_requests.py
//         requests FOLDER
//             the folder that server watches
//         folder WHAT PATH
//             CreateFolder(PATH) must make the folder, as the installer
//             makes the folder of its Start Menu links
//         link WHAT LINK SAVED TARGET READ DESCRIPTION ARGUMENTS FOLDER
//             CreateShortcut(LINK, TARGET, ...) must save the link at SAVED,
//             which reads back with those fields, the target as READ
//       Prints one line per case and "N passed, M failed"; exit code 0 only
//       when nothing failed.
//   unpack_tool.exe --time ARCHIVE DESTINATION
//       unpacks once and prints the milliseconds UnpackArchive took.
//   unpack_tool.exe --attack ARCHIVE FOLDER...
//       (run by a "during" line) tries, as another program, to write, move
//       and delete ARCHIVE and to move and delete each FOLDER; prints each
//       try that got through, and ends with how many did.
//
// The unpacking is given the bytes the archive held when its case began,
// as the installer gives the archive it carries.
#include <windows.h>
#include <objbase.h>
#include <objidl.h>
#include <shlobj.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "runtime/runtime.h"
#include "runtime/runtime_core.h"
#include "runtime/win32/text_convert.h"
#include "runtime/win32/win32_platform.h"
#include "runtime/zip/zip_control.h"
#include "tests/wine/saved_link.h"
#include "tests/wine/unix_request.h"

namespace {

// --- Reading the cases ------------------------------------------------------

std::wstring WideFromUtf8(const std::string& text) {
  if (text.empty()) return {};
  const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0);
  std::wstring wide(length, L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
  return wide;
}

std::string Utf8FromWide(const std::wstring& text) {
  if (text.empty()) return {};
  const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
  std::string narrow(length, '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), narrow.data(),
                      length, nullptr, nullptr);
  return narrow;
}

// --- The window with the ZIP control ----------------------------------------

constexpr WindowId kToolWindowId = 1;
constexpr ControlRef kZip{kToolWindowId, 1};

struct Event {
  int32_t value;
  std::wstring path;
};
std::vector<Event> g_events;

// Another program run inside the handler of one event, and what it must end with.
struct During {
  size_t event = 0;
  DWORD code = 0;
  std::wstring program, commandLine;
  std::vector<std::wstring> unixCommand;  // instead of a Windows program
};
std::vector<During> g_during;
std::vector<std::string> g_duringFaults;
std::wstring g_requests;  // the folder of the Unix commands' server

void RunDuring(const During& d) {
  if (!d.unixCommand.empty()) {
    const int code = RunUnixCommand(g_requests, d.unixCommand);
    if (code != static_cast<int>(d.code))
      g_duringFaults.push_back("the Unix command " + Utf8FromWide(d.unixCommand[0]) +
                               " ended with " + std::to_string(code));
    return;
  }
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  std::wstring line = d.commandLine;
  if (!CreateProcessW(d.program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process)) {
    g_duringFaults.push_back("cannot start " + Utf8FromWide(d.program));
    return;
  }
  DWORD code = 0;
  WaitForSingleObject(process.hProcess, 60000);
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  if (code != d.code)
    g_duringFaults.push_back(Utf8FromWide(d.program) + " ended with " + std::to_string(code));
}

bool OnUnpackProgress(int32_t value) {
  Text path = GetLastUnpackedPath(kZip);
  g_events.push_back({value, WideFromText(path)});
  FreeText(path);
  for (const During& d : g_during)
    if (d.event + 1 == g_events.size()) RunDuring(d);
  return true;
}

const std::vector<WindowTemplate>* ToolTemplates() {
  static const std::vector<WindowTemplate> templates = [] {
    // Never shown: the unpacking needs only its window to exist.
    WindowTemplate w{.id = kToolWindowId, .name = "UnpackToolWindow", .title = "unpack_tool",
                     .width = 200, .height = 100, .visible = false};
    w.controls = {{.name = "zip", .kind = ControlKind::ZipControl, .place = {0, 0, 26, 26},
                   .events = {{kUnpackProgressEvent, OnUnpackProgress}}}};
    return std::vector<WindowTemplate>{w};
  }();
  return &templates;
}

std::optional<std::vector<uint8_t>> ReadWholeFile(const std::wstring& path) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  LARGE_INTEGER size{};
  GetFileSizeEx(file, &size);
  std::vector<uint8_t> bytes(static_cast<size_t>(size.QuadPart));
  size_t done = 0;
  while (done < bytes.size()) {
    DWORD got = 0;
    const DWORD piece = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 24));
    if (!ReadFile(file, bytes.data() + done, piece, &got, nullptr) || got == 0) break;
    done += got;
  }
  CloseHandle(file);
  if (done != bytes.size()) return std::nullopt;
  return bytes;
}

using Fields = std::vector<std::wstring>;

// The lines of the cases file, each split at its tabs; blank lines and
// those starting with "#" left out.
std::vector<Fields> ReadCases(const std::wstring& path) {
  std::vector<Fields> lines;
  std::optional<std::vector<uint8_t>> bytes = ReadWholeFile(path);
  if (!bytes) return lines;
  const std::string text(bytes->begin(), bytes->end());
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    start = end + 1;
    if (line.empty() || line[0] == '#') continue;
    Fields fields;
    size_t at = 0;
    for (;;) {
      const size_t tab = line.find('\t', at);
      const size_t length = tab == std::string::npos ? std::string::npos : tab - at;
      fields.push_back(WideFromUtf8(line.substr(at, length)));
      if (tab == std::string::npos) break;
      at = tab + 1;
    }
    lines.push_back(std::move(fields));
  }
  return lines;
}

// --- Checks -----------------------------------------------------------------

int g_passed = 0, g_failed = 0;
using Failures = std::vector<std::string>;

void Expect(Failures& failures, bool holds, const std::string& what) {
  if (!holds) failures.push_back(what);
}

void Report(const std::wstring& what, const Failures& failures) {
  const std::string name = Utf8FromWide(what);
  if (failures.empty()) {
    std::printf("ok   %s\n", name.c_str());
    ++g_passed;
  } else {
    std::printf("FAIL %s:", name.c_str());
    for (const std::string& failure : failures) std::printf(" %s;", failure.c_str());
    std::printf("\n");
    ++g_failed;
  }
  std::fflush(stdout);
}

const char* FailureName(UnpackFailure failure) {
  switch (failure) {
    case UnpackFailure::None: return "None";
    case UnpackFailure::ArchiveMissing: return "ArchiveMissing";
    case UnpackFailure::ArchiveDamaged: return "ArchiveDamaged";
    case UnpackFailure::FolderNotCreatable: return "FolderNotCreatable";
    case UnpackFailure::FileInUse: return "FileInUse";
    case UnpackFailure::Denied: return "Denied";
    case UnpackFailure::DiskFull: return "DiskFull";
    case UnpackFailure::UnsafeEntry: return "UnsafeEntry";
    case UnpackFailure::LinkInDestination: return "LinkInDestination";
    case UnpackFailure::UnusableFolderName: return "UnusableFolderName";
    case UnpackFailure::Other: return "Other";
  }
  return "?";
}

// Every file and folder below `folder`, by its path relative to it (folders
// with a final "\"); nothing when the folder is missing.
void ListTree(const std::wstring& folder, const std::wstring& below,
              std::map<std::wstring, bool>& entries) {
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW((folder + L"\\" + below + L"*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    const std::wstring name = found.cFileName;
    if (name == L"." || name == L"..") continue;
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      entries[below + name + L"\\"] = true;
      ListTree(folder, below + name + L"\\", entries);
    } else {
      entries[below + name] = false;
    }
  } while (FindNextFileW(search, &found));
  FindClose(search);
}

// The destination holds what the reference folder holds, no more, no less,
// every file with the same bytes.
void CompareTrees(Failures& failures, const std::wstring& destination,
                  const std::wstring& reference) {
  std::map<std::wstring, bool> got, wanted;
  ListTree(destination, L"", got);
  ListTree(reference, L"", wanted);
  for (const auto& [path, folder] : wanted) {
    auto it = got.find(path);
    if (it == got.end() || it->second != folder) {
      failures.push_back("missing " + Utf8FromWide(path));
      continue;
    }
    if (folder) continue;
    if (ReadWholeFile(destination + L"\\" + path) != ReadWholeFile(reference + L"\\" + path))
      failures.push_back(Utf8FromWide(path) + " differs");
  }
  for (const auto& [path, folder] : got)
    if (!wanted.count(path)) failures.push_back("extra " + Utf8FromWide(path));
}

struct UnpackCase {
  std::wstring what, archive, destination, reference, failurePath;
  int32_t result = 0;
  std::string failure;
  std::vector<Event> events;
  std::vector<During> during;
};

void RunUnpackCase(const UnpackCase& c) {
  g_events.clear();
  const std::optional<Text> archive = TextFromWide(c.archive);
  const std::optional<Text> destination = TextFromWide(c.destination);
  Failures failures;
  if (!archive || !destination) {
    Report(c.what, {"a path that code page 936 cannot write"});
    return;
  }
  // The bytes as they are now are what the unpacking expects to find.
  const std::optional<std::vector<uint8_t>> bytes = ReadWholeFile(c.archive);
  std::optional<ByteBlock> expected;
  if (bytes) expected = ByteBlock{bytes->data(), bytes->size()};
  g_during = c.during;
  g_duringFaults.clear();
  const int32_t result = UnpackArchive(kZip, *archive, *destination, expected);
  g_during.clear();
  failures.insert(failures.end(), g_duringFaults.begin(), g_duringFaults.end());
  const char* failure = FailureName(LastUnpackFailure());
  Expect(failures, result == c.result,
         "returned " + std::to_string(result) + ", not " + std::to_string(c.result));
  Expect(failures, failure == c.failure, std::string("failed as ") + failure + ", not " + c.failure);
  const std::wstring failurePath = WideFromText(LastUnpackFailurePath());
  Expect(failures, failurePath == c.failurePath, "the failure names " + Utf8FromWide(failurePath));
  std::string seen;
  for (const Event& e : g_events) seen += " " + std::to_string(e.value) + " " + Utf8FromWide(e.path);
  bool same = g_events.size() == c.events.size();
  for (size_t i = 0; same && i < c.events.size(); ++i)
    same = g_events[i].value == c.events[i].value && g_events[i].path == c.events[i].path;
  Expect(failures, same, "events:" + seen);
  CompareTrees(failures, c.destination, c.reference);
  std::wstring summary = c.what + L" (" + std::to_wstring(g_events.size()) + L" events";
  if (!g_events.empty()) summary += L", last " + std::to_wstring(g_events.back().value);
  Report(summary + L")", failures);
}

// --- Shell links ------------------------------------------------------------


// The show command as the link file holds it: a reader's GetShowCmd takes
// any but 1, 3 and 7 for 1.
std::optional<uint32_t> SavedShowCommand(const std::wstring& path) {
  std::optional<std::vector<uint8_t>> bytes = ReadWholeFile(path);
  constexpr size_t kShowCommandAt = 0x3C;
  if (!bytes || bytes->size() < kShowCommandAt + 4) return std::nullopt;
  const uint8_t* field = bytes->data() + kShowCommandAt;
  return field[0] | field[1] << 8 | field[2] << 16 | static_cast<uint32_t>(field[3]) << 24;
}

// Fields: link WHAT LINK SAVED TARGET READ DESCRIPTION ARGUMENTS FOLDER.
void RunLinkCase(const Fields& f) {
  Failures failures;
  // The runtime's texts: link, target, description, arguments, folder.
  std::vector<Text> texts;
  for (int field : {2, 4, 6, 7, 8}) {
    std::optional<Text> text = TextFromWide(f[field]);
    if (!text) {
      Report(f[1], {"a text that code page 936 cannot write"});
      return;
    }
    texts.push_back(std::move(*text));
  }
  Expect(failures, CreateShortcut(texts[0], texts[1], texts[2], texts[3], texts[4]), "not saved");
  const std::wstring& saved = f[3];
  Expect(failures, GetFileAttributesW(saved.c_str()) != INVALID_FILE_ATTRIBUTES,
         "no link file at " + Utf8FromWide(saved));
  std::optional<SavedLink> link = LoadLink(saved);
  Expect(failures, link.has_value(), "cannot be read back");
  if (link) {
    Expect(failures, link->target == f[5], "target " + Utf8FromWide(link->target));
    Expect(failures, link->description == f[6], "description " + Utf8FromWide(link->description));
    Expect(failures, link->arguments == f[7], "arguments " + Utf8FromWide(link->arguments));
    Expect(failures, link->folder == f[8], "working folder " + Utf8FromWide(link->folder));
  }
  Expect(failures, SavedShowCommand(saved) == SW_SHOW, "show command");
  Report(f[1], failures);
}

void RunFolderCase(const Fields& f) {
  Failures failures;
  const std::optional<Text> path = TextFromWide(f[2]);
  Expect(failures, path && CreateFolder(*path), "not created");
  const DWORD attributes = GetFileAttributesW(f[2].c_str());
  Expect(failures, attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY),
         "no folder there");
  Report(f[1], failures);
}

// --- The two modes ----------------------------------------------------------

int RunCases(const std::wstring& casesPath) {
  const std::vector<Fields> lines = ReadCases(casesPath);
  if (lines.empty()) {
    std::fputs("unpack_tool: no cases read\n", stderr);
    return 2;
  }
  std::optional<UnpackCase> pending;
  auto flush = [&pending] {
    if (pending) RunUnpackCase(*pending);
    pending.reset();
  };
  for (const Fields& f : lines) {
    if (f[0] == L"unpack" && (f.size() == 7 || f.size() == 8)) {
      flush();
      pending = UnpackCase{.what = f[1], .archive = f[2], .destination = f[3], .reference = f[6],
                           .failurePath = f.size() == 8 ? f[7] : std::wstring(),
                           .result = std::stoi(f[4]), .failure = Utf8FromWide(f[5])};
    } else if (f[0] == L"event" && f.size() == 3 && pending) {
      pending->events.push_back({std::stoi(f[1]), f[2]});
    } else if (f[0] == L"requests" && f.size() == 2) {
      g_requests = f[1];
    } else if (f[0] == L"during" && f.size() >= 4 && pending) {
      During d{static_cast<size_t>(std::stoul(f[1])), static_cast<DWORD>(std::stoul(f[2]))};
      if (f[3] == L"unix") {
        d.unixCommand.assign(f.begin() + 4, f.end());
      } else {
        // SELF: this program, as another process.
        wchar_t self[MAX_PATH] = {};
        GetModuleFileNameW(nullptr, self, MAX_PATH);
        d.program = f[3] == L"SELF" ? std::wstring(self) : f[3];
        d.commandLine = L"\"" + d.program + L"\"";
        for (size_t i = 4; i < f.size(); ++i) d.commandLine += L" \"" + f[i] + L"\"";
      }
      pending->during.push_back(std::move(d));
    } else if (f[0] == L"folder" && f.size() == 3) {
      flush();
      RunFolderCase(f);
    } else if (f[0] == L"link" && f.size() == 9) {
      flush();
      RunLinkCase(f);
    } else {
      std::fprintf(stderr, "unpack_tool: cannot read the line \"%s\"\n", Utf8FromWide(f[0]).c_str());
      return 2;
    }
  }
  flush();
  std::printf("%d passed, %d failed\n", g_passed, g_failed);
  return g_failed == 0 ? 0 : 1;
}

// Another program's tries on what the unpacking holds; each must be refused.
int Attack(int argc, wchar_t** argv) {
  int through = 0;
  auto tried = [&](bool done, const std::wstring& what) {
    if (!done) return;
    std::printf("attack: %s got through\n", Utf8FromWide(what).c_str());
    ++through;
  };
  const std::wstring archive = argv[2];
  constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  HANDLE writer = CreateFileW(archive.c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  tried(writer != INVALID_HANDLE_VALUE, L"writing " + archive);
  if (writer != INVALID_HANDLE_VALUE) CloseHandle(writer);
  tried(MoveFileExW(archive.c_str(), (archive + L".moved").c_str(), 0), L"moving " + archive);
  tried(DeleteFileW(archive.c_str()), L"deleting " + archive);
  for (int i = 3; i < argc; ++i) {
    const std::wstring folder = argv[i];
    tried(MoveFileExW(folder.c_str(), (folder + L" moved").c_str(), 0), L"moving " + folder);
    tried(RemoveDirectoryW(folder.c_str()), L"deleting " + folder);
  }
  std::fflush(stdout);
  return through;
}

int TimeOneUnpacking(const std::wstring& archivePath, const std::wstring& destinationPath) {
  const std::optional<Text> archive = TextFromWide(archivePath);
  const std::optional<Text> destination = TextFromWide(destinationPath);
  if (!archive || !destination) return 2;
  LARGE_INTEGER frequency, start, end;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&start);
  const int32_t result = UnpackArchive(kZip, *archive, *destination);
  QueryPerformanceCounter(&end);
  const double ms = static_cast<double>(end.QuadPart - start.QuadPart) * 1000.0 /
                    static_cast<double>(frequency.QuadPart);
  std::printf("%.1f ms, %zu events, result %d (%s)\n", ms, g_events.size(), static_cast<int>(result),
              FailureName(LastUnpackFailure()));
  return result == 1 && LastUnpackFailure() == UnpackFailure::None ? 0 : 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc >= 3 && std::wstring(argv[1]) == L"--attack") return Attack(argc, argv);
  const bool timing = argc == 4 && std::wstring(argv[1]) == L"--time";
  if (argc != 2 && !timing) {
    std::fputs("usage: unpack_tool.exe CASES | unpack_tool.exe --time ARCHIVE DESTINATION\n", stderr);
    return 2;
  }
  int code = 0;
  {
    Win32Platform platform(GetModuleHandleW(nullptr));
    Runtime runtime(platform, ToolTemplates);
    runtime.start();  // OLE, as the installer starts, for the shell links
    if (!runtime.loadWindow(kToolWindowId, false)) {
      std::fputs("unpack_tool: the window with the ZIP control was not created\n", stderr);
      return 2;
    }
    code = timing ? TimeOneUnpacking(argv[2], argv[3]) : RunCases(argv[1]);
    platform.shutDown();
  }
  return code;
}
