/*
 * Runs the runtime's platform calls on Windows. One hidden owner window, made in startUp, owns the
 * modal windows and takes two private messages: one only ends a wait in handleNextEvent, and the
 * other runs a call that another thread hands to the user interface thread and then waits on.
 * Windows and message boxes live in windows_ and boxes_ and are found by id. File, folder, program
 * and dialog calls pass on to helper functions. startUp comes before the rest, and shutDown
 * releases every GDI+ object before GDI+ stops.
 */
#include "win32_platform.h"

#include <string>

#include "files_in_folder.h"
#include "folder_dialog.h"
#include "held_folders.h"
#include "program_start.h"
#include "running_programs.h"
#include "shell_link.h"
#include "system_paths.h"
#include "text_convert.h"
#include "win32_files.h"

namespace {

constexpr const wchar_t* kOwnerClassName = L"ZorvaneOwner";
// Private messages of the hidden owner window.
constexpr UINT kWakeMessage = WM_APP + 1;  // only breaks a wait
constexpr UINT kCallMessage = WM_APP + 2;  // lParam: the PlatformCall to make

// Keeps the first group icon found; returning FALSE stops the enumeration there.
BOOL CALLBACK TakeFirstIcon(HMODULE module, LPCWSTR, LPWSTR name, LONG_PTR found) {
  *reinterpret_cast<HICON*>(found) = LoadIconW(module, name);
  return FALSE;
}

// Null when the program has no icon resource.
HICON ProgramIcon(HINSTANCE instance) {
  HICON icon = nullptr;
  EnumResourceNamesW(instance, RT_GROUP_ICON, TakeFirstIcon, reinterpret_cast<LONG_PTR>(&icon));
  return icon;
}

// The program's folder: its path up to the last "\"; a drive's root keeps
// its "\", since "C:" alone names that drive's current folder.
std::wstring ProgramFolder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    // A result equal to the buffer size means the name was cut off, so the buffer doubles and the
    // call repeats; zero means failure.
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  const size_t last = path.rfind(L'\\');
  if (last == std::wstring::npos) return {};
  path.resize(last);
  // "C:\app.exe" is cut to "C:" above and becomes "C:\" here.
  if (!path.empty() && path.back() == L':') path.push_back(L'\\');
  return path;
}

// What a started thread makes, in order.
struct ThreadCalls {
  PlatformCall routine, finished;
};

DWORD WINAPI ThreadEntry(void* param) {
  // Copied before the heap block is freed, so the block goes at once, however long the routine
  // runs.
  const ThreadCalls calls = *static_cast<ThreadCalls*>(param);
  delete static_cast<ThreadCalls*>(param);
  calls.routine();
  calls.finished();
  return 0;
}

}  // namespace

// uiThread_ is the constructing thread until startUp records its own.
Win32Platform::Win32Platform(HINSTANCE instance) : uiThread_(GetCurrentThreadId()) {
  host_.instance = instance;
}

Win32Platform::~Win32Platform() {
  // The owner window goes only after the boxes and windows made with host_, and the folder-error
  // slot is freed last.
  boxes_.clear();
  windows_.clear();
  if (host_.owner) DestroyWindow(host_.owner);
  TlsFree(folderErrorSlot_);
}

LRESULT CALLBACK Win32Platform::OwnerProcedure(HWND hwnd, UINT message, WPARAM wParam,
                                               LPARAM lParam) {
  switch (message) {
    case kWakeMessage:
      return 0;
    // lParam points at the sender's own PlatformCall, which stays alive because SendMessageW waits
    // for this to return.
    case kCallMessage:
      (*reinterpret_cast<const PlatformCall*>(lParam))();
      return 0;
    case WM_CLOSE:
      return 0;  // it lives as long as the process
    default:
      return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

// --- Start-up ---------------------------------------------------------------

bool Win32Platform::startUp() {
  // Recorded again as the thread that runs the events; the current folder becomes the program's
  // own.
  uiThread_ = GetCurrentThreadId();
  const std::wstring folder = ProgramFolder();
  if (!folder.empty()) SetCurrentDirectoryW(folder.c_str());

  host_.icon = ProgramIcon(host_.instance);
  if (!host_.owner) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = OwnerProcedure;
    wc.hInstance = host_.instance;
    wc.hIcon = host_.icon;
    wc.lpszClassName = kOwnerClassName;
    RegisterClassExW(&wc);
    // A hidden top-level window, not a message-only one: only a top-level
    // window can own the modal windows.
    host_.owner = CreateWindowExW(WS_EX_TOOLWINDOW, kOwnerClassName, L"", WS_POPUP, 0, 0, 0, 0,
                                  nullptr, nullptr, host_.instance, nullptr);
  }
  // GDI+ is started even when the owner window failed; start-up succeeds only when both succeed.
  const bool drawing = gdip::Start();
  return host_.owner && drawing;
}

void Win32Platform::shutDown() {
  // Whatever holds GDI+ objects lets them go before GDI+ stops.
  for (auto& w : windows_) w->releasePictures();
  host_.fonts.release();
  gdip::Stop();
  host_.ole.stop();
}

// --- Events -----------------------------------------------------------------

bool Win32Platform::handleNextEvent(uint32_t timeoutMs) {
  MSG msg;
  if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    // MWMO_INPUTAVAILABLE also wakes for input that is already queued but was seen by an earlier
    // check.
    const DWORD woken =
        MsgWaitForMultipleObjectsEx(0, nullptr, timeoutMs, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    // Sent messages are handled inside PeekMessage; only a posted one counts.
    if (woken == WAIT_TIMEOUT || !PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) return false;
  }
  // True only when a message was dispatched, the wake message included.
  TranslateMessage(&msg);
  DispatchMessageW(&msg);
  return true;
}

void Win32Platform::wake() {
  // The posted message ends a wait in handleNextEvent on the thread that owns the window.
  if (host_.owner) PostMessageW(host_.owner, kWakeMessage, 0, 0);
}

// --- Windows ----------------------------------------------------------------

RuntimeWindow* Win32Platform::window(WindowId id) {
  // Searched from the newest, skipping windows without a handle, so a reloaded id finds its
  // replacement while the old entry stays in the list.
  for (auto it = windows_.rbegin(); it != windows_.rend(); ++it)
    if ((*it)->id() == id && (*it)->hwnd()) return it->get();
  return nullptr;
}

ScreenSize Win32Platform::primaryScreen() {
  return {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

bool Win32Platform::createWindow(const WindowModel& model) {
  // A window loaded anew replaces what is left of the earlier one.
  if (RuntimeWindow* old = window(model.id)) old->destroy();
  // Appended at the end, where window() looks first.
  windows_.push_back(std::make_unique<RuntimeWindow>(host_, model));
  return windows_.back()->create();
}

void Win32Platform::destroyWindow(WindowId id) {
  if (RuntimeWindow* w = window(id)) w->destroy();
}

void Win32Platform::showWindow(WindowId id, bool shown, bool activate) {
  if (RuntimeWindow* w = window(id)) w->show(shown, activate);
}

void Win32Platform::placeWindow(WindowId id, Rect rect) {
  if (RuntimeWindow* w = window(id)) w->place(rect);
}

void Win32Platform::enableWindow(WindowId id, bool enabled) {
  if (RuntimeWindow* w = window(id)) w->enable(enabled);
}

void Win32Platform::controlChanged(WindowId id, int control) {
  if (RuntimeWindow* w = window(id)) w->controlChanged(control);
}

void Win32Platform::drawChanges(WindowId id) {
  if (RuntimeWindow* w = window(id)) w->drawChanges();
}

void Win32Platform::setTimer(WindowId id, int control, uint32_t periodMs) {
  if (RuntimeWindow* w = window(id)) w->setTimer(control, periodMs);
}

intptr_t Win32Platform::windowHandleNumber(WindowId id) {
  RuntimeWindow* w = window(id);
  // 0 when no live window has the id.
  return w ? reinterpret_cast<intptr_t>(w->hwnd()) : 0;
}

void Win32Platform::beginWindowDrag(WindowId id) {
  if (RuntimeWindow* w = window(id)) w->beginDrag();
}

void Win32Platform::drawTransitionFrame(WindowId id, int alpha, Rect rect) {
  if (RuntimeWindow* w = window(id)) w->transitionFrame(alpha, rect);
}

void Win32Platform::endTransition(WindowId id) {
  if (RuntimeWindow* w = window(id)) w->endTransition();
}

// --- Message boxes and errors -----------------------------------------------

void Win32Platform::openMessageBox(int box, const MessageBoxModel& model) {
  // An owner id of 0 means none, and the box is then made without an owner window.
  RuntimeWindow* owner = model.owner ? window(model.owner) : nullptr;
  auto shown = std::make_unique<MessageBoxWindow>(host_, box, model, owner ? owner->hwnd() : nullptr);
  if (shown->open()) {
    boxes_.push_back(std::move(shown));
  } else if (host_.sink) {
    // A box that cannot be shown counts as closed, or its loop would never end.
    host_.sink->onMessageBoxClosed(box, 0);
  }
}

void Win32Platform::closeMessageBox(int box) {
  // Only the first box with that number is removed; an unknown number changes nothing.
  for (auto it = boxes_.begin(); it != boxes_.end(); ++it)
    if ((*it)->box() == box) {
      boxes_.erase(it);
      return;
    }
}

void Win32Platform::showFatalError(std::string_view text) {
  const std::wstring message = WideFromText(text);
  // There is no owner window, so this can show before startUp or after the owner is gone.
  MessageBoxW(nullptr, message.c_str(), L"错误", MB_OK | MB_ICONERROR);
}

void Win32Platform::exitProcess(int code) { ExitProcess(static_cast<UINT>(code)); }

// --- Threads ----------------------------------------------------------------

bool Win32Platform::startThread(PlatformCall routine, PlatformCall finished) {
  // The thread frees this block once it runs; it is freed here only when no thread was made.
  auto* held = new ThreadCalls{routine, finished};
  HANDLE thread = CreateThread(nullptr, 0, ThreadEntry, held, 0, nullptr);
  if (!thread) {
    delete held;
    return false;
  }
  CloseHandle(thread);  // nothing waits for it
  return true;
}

void Win32Platform::callOnUserInterfaceThread(PlatformCall call) {
  // Runs at once on the user interface thread, or when there is no owner window to send through.
  // Otherwise SendMessageW blocks until OwnerProcedure has run the call on that thread, which is
  // why a pointer to the local `call` can be passed. That thread must also be handling messages.
  if (onUserInterfaceThread() || !host_.owner) return call();
  SendMessageW(host_.owner, kCallMessage, 0, reinterpret_cast<LPARAM>(&call));
}

// --- Files ------------------------------------------------------------------

FolderLookup Win32Platform::specialFolder(int folder) { return SpecialFolderPath(folder); }

bool Win32Platform::createDirectory(std::string_view path) {
  FileError error = FileError::None;
  const bool made = MakeDirectory(path, &error);
  // Kept per thread, so lastFolderError reports this thread's last createDirectory even while
  // other threads make folders.
  TlsSetValue(folderErrorSlot_, reinterpret_cast<void*>(static_cast<uintptr_t>(error)));
  return made;
}

FileError Win32Platform::lastFolderError() {
  // A slot never set reads as null: None, as for a thread that made none.
  return static_cast<FileError>(reinterpret_cast<uintptr_t>(TlsGetValue(folderErrorSlot_)));
}

SystemFolderTest Win32Platform::isFolderBySystemRoutine(std::string_view path) {
  return folderTest_.test(path);
}

std::unique_ptr<PlatformReadFile> Win32Platform::openFileForReading(std::string_view path,
                                                                    FileError* error) {
  return OpenFileForReading(path, error);
}

std::unique_ptr<PlatformFile> Win32Platform::createNewFileIn(const PlatformFolder& folder,
                                                             std::string_view path,
                                                             FileError* error) {
  return CreateNewFileIn(folder, path, error);
}

bool Win32Platform::folderExists(std::string_view path) { return FolderExists(path); }

std::unique_ptr<PlatformFolder> Win32Platform::holdFolder(std::string_view path,
                                                         const PlatformFolder* parent,
                                                         PlaceKind* kind) {
  return HoldFolder(path, parent, kind);
}

PlaceKind Win32Platform::placeInFolder(std::string_view path, const PlatformFolder& folder) {
  return PlaceInFolder(path, folder);
}

bool Win32Platform::programRunning(std::string_view path) { return ProgramRunning(path); }

// --- Shell links, programs, the folder dialog -------------------------------

bool Win32Platform::saveShellLink(std::string_view linkPath, const ShellLink& link) {
  // The link object lives in the user interface thread's OLE apartment.
  bool saved = false;
  // Captures `saved` by reference, which holds because callOnUserInterfaceThread returns only
  // after the lambda has run.
  auto save = [&] {
    host_.ole.ensure();
    saved = SaveShellLinkFile(linkPath, link);
  };
  callOnUserInterfaceThread(CallOf(save));
  return saved;
}

bool Win32Platform::startProgram(std::string_view commandLine, std::string_view currentFolder,
                                 ShowMode show, bool wait, uint32_t readyTimeoutMs) {
  return StartProgram(commandLine, currentFolder, show, wait, readyTimeoutMs);
}

FolderChoice Win32Platform::browseForFolder(std::string_view prompt, bool includeFiles,
                                            WindowId owner,
                                            PlatformCall windowsBack) {
  // An owner id of 0 gives a dialog without an owner window.
  RuntimeWindow* ownerWindow = owner ? window(owner) : nullptr;
  host_.ole.ensure();  // the dialog's shell objects
  return BrowseForFolderDialog(prompt, includeFiles, ownerWindow ? ownerWindow->hwnd() : nullptr,
                               windowsBack);
}
