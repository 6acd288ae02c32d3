#pragma once
// The simulated machine: a virtual clock, an event queue, a scripted user,
// an in-memory file system, and a record of what reached the screen.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <queue>
#include <set>
#include <vector>

#include "../platform.h"
#include "../process.h"
#include "../window_model.h"
#include "sim_file_system.h"

// What one control looked like at one moment.
struct ControlView {
  std::string name;
  ControlKind kind = ControlKind::Window;
  Rect rect;  // within the window
  bool shown = false, disabled = false, ticked = false;
  bool hover = false, pressed = false;
  Text caption;
  int32_t opacity = 255, position = 0, period = 0;
  size_t pictureBytes = 0;
  uint32_t pictureVersion = 0;
};

struct WindowView {
  WindowId id = 0;
  Rect rect;
  bool exists = false, shown = false, enabled = false;
  std::vector<ControlView> controls;  // in template order, without the window
  const ControlView& control(std::string_view name) const;
};

struct ScreenShot {
  uint64_t time = 0;
  std::vector<WindowView> windows;
  const WindowView* window(WindowId id) const;
};

struct TransitionFrame {
  uint64_t time = 0;
  WindowId window = 0;
  int alpha = 0;
  Rect rect;
  bool windowShown = false;  // the window itself, when the frame was drawn
};

struct MessageBoxRecord {
  uint64_t opened = 0, closed = 0;
  MessageBoxModel model;
  int result = -1;
};

// The fields of a link file that the simulated machine wrote.
struct SimShellLink {
  Text target, description, arguments, workingFolder;
  int show = 0;  // the system's show command the link starts its target with
};

struct ProgramStartRecord {
  uint64_t time = 0;
  Text commandLine;
  Text currentFolder;  // the started program's; empty: the installer's
  ShowMode show = ShowMode::Normal;
  bool wait = false;
  uint32_t readyTimeoutMs = 0;
  bool started = false;
};

struct FolderDialogRecord {
  uint64_t opened = 0, closed = 0;
  Text prompt;
  bool includeFiles = false;
  WindowId owner = 0;
  // Whether the owner was enabled when the activation came back to it.
  bool ownerEnabledAtActivation = false;
};

struct SimRunResult {
  bool exited = false;   // the process ended (else it went idle or hit the limit)
  int exitCode = 0;
  uint64_t endTime = 0;
};

class SimPlatform : public Platform {
 public:
  SimPlatform();
  ~SimPlatform() override;

  // Setting up the machine.
  SimFileSystem& files() { return files_; }
  void setScreen(ScreenSize size) { screen_ = size; }
  void setTickBase(uint32_t base) { tickBase_ = base; }
  void setProgramPath(Text path) { programPath_ = std::move(path); }
  void setSpecialFolder(int folder, std::optional<Text> path);
  // The folder's path holds a character that code page 936 lacks, and it
  // has no short form that 936 can write either.
  void setSpecialFolderNotRepresentable(int folder);
  // The system library and its routines are not there.
  void removeSystemLibrary(std::string_view library);
  void failWindowCreation(WindowId window) { failingWindows_.push_back(window); }
  void failThreadCreation() { threadsFail_ = true; }
  // A started thread runs this many milliseconds after its start.
  void setThreadDelay(uint32_t ms) { threadDelay_ = ms; }
  // The run stops (not exits) when virtual time would pass this.
  void setTimeLimit(uint64_t ms) { limit_ = ms; }

  // Running a program to its end, to idleness or to the time limit.
  SimRunResult run(ProgramMain programMain, TemplateSource templates);

  // The scripted user, at virtual times (milliseconds from the start).
  void at(uint64_t time, std::function<void()> action);
  void press(uint64_t time, WindowId window, int x, int y);
  void release(uint64_t time);
  void moveTo(uint64_t time, WindowId window, int x, int y);
  void moveBy(uint64_t time, int dx, int dy);
  void click(uint64_t time, WindowId window, int x, int y);  // release 50 ms later
  void typeText(uint64_t time, WindowId window, int control, Text text);
  void systemClose(uint64_t time, WindowId window);
  // Answers the next message box that opens, `afterMs` after it opened:
  // the 1-based button, or 0 to close it without one.
  void answerNextMessageBox(int button, uint32_t afterMs = 100);

  // Shell links: the fields of the link file at `path`, when it is one.
  std::optional<SimShellLink> readShellLink(std::string_view path) const;
  // Program starts: a program that exists as a file starts, in a current
  // folder that exists, unless starts are made to fail. It is ready for input (or, waited for, has ended)
  // `ms` after its start.
  void failProgramStarts(bool fail) { programStartsFail_ = fail; }
  void setProgramRunTime(uint32_t ms) { programRunTime_ = ms; }
  // A process of the program file at `path` runs (or no longer does).
  void setProgramRunning(std::string_view path, bool running);
  const std::vector<ProgramStartRecord>& programStarts() const { return programStarts_; }
  // Answers the next folder dialog `afterMs` after it opened; a dialog with
  // no scripted answer is cancelled.
  void answerNextFolderDialog(FolderChoice choice, uint32_t afterMs = 100);
  const std::vector<FolderDialogRecord>& folderDialogs() const { return folderDialogs_; }

  // What happened.
  uint64_t now() const { return now_; }
  const std::vector<ScreenShot>& screenHistory() const { return shots_; }
  const ScreenShot& screen() const { return shots_.back(); }
  const ScreenShot* screenAt(uint64_t time) const;
  const std::vector<TransitionFrame>& frames() const { return frames_; }
  const std::vector<MessageBoxRecord>& messageBoxes() const { return boxes_; }
  const std::vector<Text>& fatalErrors() const { return fatalErrors_; }
  // Virtual times at which threads were started.
  const std::vector<uint64_t>& threadStarts() const { return threadStarts_; }
  // User-interface operations that a started thread called itself instead of
  // carrying them over; each is a fault of the caller.
  const std::vector<std::string>& wrongThreadCalls() const { return wrongThreadCalls_; }
  bool dragging() const { return dragWindow_ != 0; }

  // Platform
  bool startUp() override;
  void shutDown() override;
  void setSink(EventSink* sink) override { sink_ = sink; }
  uint32_t tickCount() override { return tickBase_ + static_cast<uint32_t>(now_); }
  bool handleNextEvent(uint32_t timeoutMs) override;
  void sleep(uint32_t ms) override;
  void wake() override {}
  ScreenSize primaryScreen() override { return screen_; }
  bool createWindow(const WindowModel& model) override;
  void destroyWindow(WindowId window) override;
  void showWindow(WindowId window, bool shown, bool activate) override;
  void placeWindow(WindowId window, Rect rect) override;
  void enableWindow(WindowId window, bool enabled) override;
  void controlChanged(WindowId window, int control) override;
  void setTimer(WindowId window, int control, uint32_t periodMs) override;
  intptr_t windowHandleNumber(WindowId window) override { return 0x1000 + window; }
  void beginWindowDrag(WindowId window) override;
  void drawTransitionFrame(WindowId window, int alpha, Rect rect) override;
  void endTransition(WindowId window) override;
  void openMessageBox(int box, const MessageBoxModel& model) override;
  void closeMessageBox(int box) override;
  void showFatalError(std::string_view text) override;
  [[noreturn]] void exitProcess(int code) override;
  bool startThread(PlatformCall routine, PlatformCall finished) override;
  // A started thread runs whole at its start time, in a context of its own:
  // not on the user-interface thread, except inside a call carried over.
  bool onUserInterfaceThread() override { return !inStartedThread_; }
  void callOnUserInterfaceThread(PlatformCall call) override;
  FolderLookup specialFolder(int folder) override;
  bool createDirectory(std::string_view path) override;
  SystemFolderTest isFolderBySystemRoutine(std::string_view path) override;
  std::unique_ptr<PlatformReadFile> openFileForReading(std::string_view path,
                                                       FileError* error) override;
  std::unique_ptr<PlatformFile> createNewFileIn(const PlatformFolder& folder, std::string_view path,
                                                FileError* error) override;
  bool folderExists(std::string_view path) override { return files_.folderExists(path); }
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

  static SimPlatform* Current();

 private:
  struct Event {
    uint64_t time;
    uint64_t seq;
    std::function<void()> fire;
    bool operator>(const Event& o) const { return time != o.time ? time > o.time : seq > o.seq; }
  };
  struct Timer {
    uint32_t period = 0;
    uint64_t generation = 0;
  };

  void schedule(uint64_t time, std::function<void()> fire);
  void scheduleTick(WindowId window, int control, uint64_t due, uint64_t generation);
  void record();
  const WindowModel* model(WindowId window) const;
  bool takesInput(WindowId window) const;
  void pointerTo(int x, int y);
  // Records `operation` when a started thread calls it itself.
  void userInterfaceOnly(const char* operation);

  SimFileSystem files_;
  ScreenSize screen_{1920, 1080};
  uint32_t tickBase_ = 0;
  Text programPath_ = "C:\\Users\\Tester\\Downloads\\ZorvaneSetup.exe";
  std::map<int, FolderLookup> specialFolders_;
  // The system's libraries by lower-case name, with the routines they export.
  std::map<std::string, std::set<std::string>> systemLibraries_;
  bool folderTestLoaded_ = false;  // once found, a routine stays loaded
  std::vector<WindowId> failingWindows_;
  bool threadsFail_ = false;
  uint32_t threadDelay_ = 0;
  uint64_t limit_ = 600000;
  bool inStartedThread_ = false;

  EventSink* sink_ = nullptr;
  uint64_t now_ = 0;
  uint64_t seq_ = 0;
  std::priority_queue<Event, std::vector<Event>, std::greater<Event>> queue_;
  std::map<std::pair<WindowId, int>, Timer> timers_;
  std::map<WindowId, const WindowModel*> models_;
  std::map<WindowId, bool> enabled_;

  // The pointer, in screen coordinates.
  int pointerX_ = 0, pointerY_ = 0;
  bool buttonDown_ = false;
  WindowId capture_ = 0, hoverWindow_ = 0;
  WindowId dragWindow_ = 0;

  std::vector<std::pair<int, uint32_t>> scriptedAnswers_;
  std::map<int, size_t> openBoxes_;  // box id -> index in boxes_

  bool programStartsFail_ = false;
  uint32_t programRunTime_ = 0;
  std::vector<ProgramStartRecord> programStarts_;
  std::vector<Text> runningPrograms_;
  std::vector<std::pair<FolderChoice, uint32_t>> scriptedFolders_;
  std::vector<FolderDialogRecord> folderDialogs_;

  std::vector<ScreenShot> shots_;
  std::vector<TransitionFrame> frames_;
  std::vector<MessageBoxRecord> boxes_;
  std::vector<Text> fatalErrors_;
  std::vector<uint64_t> threadStarts_;
  std::vector<std::string> wrongThreadCalls_;
};
