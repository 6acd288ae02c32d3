#pragma once
// The runtime's machine on real Windows: windows, events, timers, threads,
// files and system libraries through the Win32 API, drawing through GDI+.
#include <windows.h>

#include <memory>
#include <vector>

#include "../platform.h"
#include "message_box_window.h"
#include "runtime_window.h"
#include "system_folder_test.h"
#include "window_host.h"

class Win32Platform final : public Platform {
 public:
  // For the program `instance`; nothing is set up before startUp.
  explicit Win32Platform(HINSTANCE instance);
  // Closes every window the platform made.
  ~Win32Platform() override;

  // The templates that the run will load its windows from, before
  // startUp: the pictures they show from the start are decoded meanwhile.
  void expectTemplates(const std::vector<WindowTemplate>& templates) {
    host_.picturesAhead.start(templates);
  }

  // The overrides keep the Platform contract; the source notes how.
  bool startUp() override;
  void shutDown() override;
  void setSink(EventSink* sink) override { host_.sink = sink; }

  uint32_t tickCount() override { return GetTickCount(); }
  bool handleNextEvent(uint32_t timeoutMs) override;
  void sleep(uint32_t ms) override { Sleep(ms); }
  void wake() override;

  ScreenSize primaryScreen() override;
  bool createWindow(const WindowModel& model) override;
  void destroyWindow(WindowId window) override;
  void showWindow(WindowId window, bool shown, bool activate) override;
  void placeWindow(WindowId window, Rect rect) override;
  void enableWindow(WindowId window, bool enabled) override;
  void controlChanged(WindowId window, int control) override;
  void drawChanges(WindowId window) override;
  void setTimer(WindowId window, int control, uint32_t periodMs) override;
  intptr_t windowHandleNumber(WindowId window) override;
  void beginWindowDrag(WindowId window) override;

  void drawTransitionFrame(WindowId window, int alpha, Rect rect) override;
  void endTransition(WindowId window) override;

  void openMessageBox(int box, const MessageBoxModel& model) override;
  void closeMessageBox(int box) override;
  void showFatalError(std::string_view text) override;
  [[noreturn]] void exitProcess(int code) override;

  bool startThread(PlatformCall routine, PlatformCall finished) override;
  bool onUserInterfaceThread() override { return GetCurrentThreadId() == uiThread_; }
  void callOnUserInterfaceThread(PlatformCall call) override;

  FolderLookup specialFolder(int folder) override;
  bool createDirectory(std::string_view path) override;
  SystemFolderTest isFolderBySystemRoutine(std::string_view path) override;

  std::unique_ptr<PlatformReadFile> openFileForReading(std::string_view path,
                                                       FileError* error) override;
  std::unique_ptr<PlatformFile> createNewFileIn(const PlatformFolder& folder, std::string_view path,
                                                FileError* error) override;
  bool folderExists(std::string_view path) override;
  FileError lastFolderError() override;
  std::unique_ptr<PlatformFolder> holdFolder(std::string_view path, const PlatformFolder* parent,
                                             PlaceKind* kind) override;
  PlaceKind placeInFolder(std::string_view path, const PlatformFolder& folder) override;
  bool programRunning(std::string_view path) override;

  bool saveShellLink(std::string_view linkPath, const ShellLink& link) override;
  bool startProgram(std::string_view commandLine, std::string_view currentFolder, ShowMode show,
                    bool wait, uint32_t readyTimeoutMs) override;
  FolderChoice browseForFolder(std::string_view prompt, bool includeFiles, WindowId owner,
                               PlatformCall windowsBack) override;

 private:
  // The hidden owner window: wakes the thread, runs calls from other threads.
  static LRESULT CALLBACK OwnerProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  // The live native window of a runtime window, or null.
  RuntimeWindow* window(WindowId id);

  WindowHost host_;
  DWORD uiThread_;  // the thread that made the platform and started it
  // Every window made in this run, destroyed ones too: a window's own
  // message handler may destroy it, and must find itself still there.
  std::vector<std::unique_ptr<RuntimeWindow>> windows_;
  std::vector<std::unique_ptr<MessageBoxWindow>> boxes_;  // open ones
  SystemFolderTestRoutine folderTest_;
  // Why each thread's last folder creation failed, in a slot of each
  // thread's own: both threads make folders.
  DWORD folderErrorSlot_ = TlsAlloc();
};
