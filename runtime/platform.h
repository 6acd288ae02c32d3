#pragma once
// The narrow interface between the portable runtime and the machine it runs
// on. Two implementations: the simulated machine of the tests and Windows.
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "byte_block.h"
#include "file_error.h"
#include "geometry.h"
#include "text.h"
#include "window_template.h"

struct WindowModel;
struct MessageBoxModel;

// What the machine reports back to the runtime, on the user-interface thread.
class EventSink {
 public:
  virtual ~EventSink() = default;
  virtual void onTimer(WindowId window, int control) = 0;
  // Pointer places are within the window's client area.
  virtual void onPointerDown(WindowId window, int x, int y) = 0;
  virtual void onPointerUp(WindowId window, int x, int y) = 0;
  virtual void onPointerMove(WindowId window, int x, int y) = 0;
  virtual void onPointerLeave(WindowId window) = 0;
  virtual void onEditChanged(WindowId window, int control, Text text) = 0;
  virtual void onWindowMoved(WindowId window, int left, int top) = 0;
  virtual void onCloseCommand(WindowId window) = 0;
  virtual void onMessageBoxClosed(int box, int result) = 0;
};

constexpr uint32_t kWaitForever = 0xFFFFFFFFu;

// A call that the machine makes for its caller: a plain routine and what it
// works on, owning nothing, so that no call site instantiates more than a
// one-line trampoline.
struct PlatformCall {
  void (*routine)(void*) = nullptr;
  void* context = nullptr;
  void operator()() const { routine(context); }
};

// A call of `f`, which must outlive every use of the call.
template <typename F>
PlatformCall CallOf(F& f) {
  return {[](void* context) { (*static_cast<F*>(context))(); }, &f};
}

// A time stamp as a ZIP entry stores it: MS-DOS date (high 16 bits) and time
// (low 16 bits), local time.
using DosDateTime = uint32_t;

// A file open for writing, shared with nobody, made in a held folder;
// closed when destroyed.
class PlatformFile {
 public:
  virtual ~PlatformFile() = default;
  // Writes all of `data`, going on after a short count, until it is done or
  // the system refuses; returns the count written.
  virtual size_t write(const uint8_t* data, size_t size) = 0;
  // Why the last write fell short.
  virtual FileError lastError() = 0;
  // Sets when the file was last written (`stamp` in local time); closing it
  // afterwards keeps that time.
  virtual bool setWrittenTime(DosDateTime stamp) = 0;
  // Moves the file to `target`, a name in the folder it was made in, through
  // that folder's handle, in one step. What stands at the name is looked at
  // first without following it: a link, a file with other names too (a hard
  // link) or one that is not where its name says is refused (Link) and left
  // alone; a folder is Denied, and so is a read-only, hidden or system file
  // unless `overMarked`, when its marks are cleared through its own handle.
  // A file that another program holds open is InUse. On failure both stay
  // as they were, marks included, and this file stays open where it was.
  virtual FileError moveOver(std::string_view target, bool overMarked) = 0;
  // Removes the file through its own handle, whatever name leads to it now,
  // and closes it.
  virtual void closeAndRemove() = 0;
};

// A file open for reading, others may read it too; closed when destroyed.
class PlatformReadFile {
 public:
  virtual ~PlatformReadFile() = default;
  // Reads up to `size` bytes at the current place; returns the count read
  // (0 at the end or on an error).
  virtual size_t read(uint8_t* data, size_t size) = 0;
  // Moves the current place to `offset` from the start; false past the end.
  virtual bool seek(uint64_t offset) = 0;
  virtual uint64_t position() = 0;
  virtual uint64_t size() = 0;
};

// A folder held open: while it lives nobody can delete, rename or replace
// the folder; files and folders in it can still be made and changed. Files
// are made in it and moved within it through this hold.
class PlatformFolder {
 public:
  virtual ~PlatformFolder() = default;
};

// What stands at a name, a link there not followed.
enum class PlaceKind {
  Missing,
  File,
  Folder,
  Link,    // a link (junction, symbolic link, mount point) or reached through one;
           // also a file with other names (a hard link)
  Failed,  // could not be looked at
};

// A shell link as the runtime writes it.
struct ShellLink {
  Text target;
  Text description;       // empty: none set
  Text arguments;         // empty: none set
  Text workingFolder;     // empty: none set
};

// What the user chose in the folder dialog.
struct FolderChoice {
  enum class Outcome { Cancelled, Chosen, NoPath, NotRepresentable } outcome = Outcome::Cancelled;
  // With Chosen: the folder in code page 936, as the shell gives it or else
  // its short (8.3) form; never a path that names another folder.
  Text path;
};

// A system folder's path, or why there is none.
struct FolderLookup {
  enum class Outcome { Found, Missing, NotRepresentable } outcome = Outcome::Missing;
  Text path;  // with Found: code page 936, naming exactly that folder
};

// What the system's own folder test (shlwapi's) answered.
enum class SystemFolderTest { Folder, NotFolder, Unavailable };

// How a started program's first window shows (SW_* 0..6 of the system).
enum class ShowMode { Hide = 0, Normal = 1, Minimised = 2, Maximised = 3,
                      NoActivate = 4, Minimise = 6 };

class Platform {
 public:
  virtual ~Platform() = default;

  // Start-up: OLE, current folder, the hidden owner window.
  virtual bool startUp() = 0;
  virtual void shutDown() = 0;
  virtual void setSink(EventSink* sink) = 0;

  // Clock and events. The tick count wraps like the system's 32-bit one.
  virtual uint32_t tickCount() = 0;
  // Waits up to `timeoutMs` for one event and hands it to the sink.
  // Returns false when the time ran out with no event.
  virtual bool handleNextEvent(uint32_t timeoutMs) = 0;
  // Pauses the thread without handling events.
  virtual void sleep(uint32_t ms) = 0;
  // Breaks a wait of the user-interface thread (from any thread).
  virtual void wake() = 0;

  // Windows. The model stays owned by the runtime, which keeps it until the
  // run ends; the platform reads it when it draws.
  virtual ScreenSize primaryScreen() = 0;
  virtual bool createWindow(const WindowModel& model) = 0;
  virtual void destroyWindow(WindowId window) = 0;
  virtual void showWindow(WindowId window, bool shown, bool activate) = 0;
  virtual void placeWindow(WindowId window, Rect rect) = 0;
  virtual void enableWindow(WindowId window, bool enabled) = 0;
  // A control's state changed; control 0 stands for the window as a whole.
  virtual void controlChanged(WindowId window, int control) = 0;
  // Draws at once what changed in the window, handling no event: for
  // changes made inside a long call that handles none (the unpacking).
  virtual void drawChanges(WindowId window) { (void)window; }
  virtual void setTimer(WindowId window, int control, uint32_t periodMs) = 0;
  // The system's number for the window, for handlers that pass it on as an
  // integer (the owner of a message box); 0 when it has none.
  virtual intptr_t windowHandleNumber(WindowId window) = 0;
  // The system's move loop, as for a press on the window's caption: the
  // window follows the pointer until the left button is released, events go
  // on meanwhile, and the call returns then.
  virtual void beginWindowDrag(WindowId window) = 0;

  // Transitions: draws the window's picture as it stood when the transition
  // began, scaled into `rect` (screen coordinates) at `alpha`.
  virtual void drawTransitionFrame(WindowId window, int alpha, Rect rect) = 0;
  virtual void endTransition(WindowId window) = 0;

  // Message boxes: the platform shows the box; its answer comes back through
  // onMessageBoxClosed.
  virtual void openMessageBox(int box, const MessageBoxModel& model) = 0;
  virtual void closeMessageBox(int box) = 0;
  virtual void showFatalError(std::string_view text) = 0;
  [[noreturn]] virtual void exitProcess(int code) = 0;

  // Threads. Starts a thread that makes `routine` and then `finished`;
  // their contexts must last until they return.
  virtual bool startThread(PlatformCall routine, PlatformCall finished) = 0;
  // False on a started thread, which reaches the windows only through
  // callOnUserInterfaceThread.
  virtual bool onUserInterfaceThread() = 0;
  // Runs `call` on the user-interface thread and waits for it.
  virtual void callOnUserInterfaceThread(PlatformCall call) = 0;

  // Files and folders (paths in code page 936, "\" separators).
  // The desktop (3), Start Menu (5) or temporary (11) folder. Never a path
  // that names another folder: one that 936 cannot write is NotRepresentable.
  virtual FolderLookup specialFolder(int folder) = 0;
  virtual bool createDirectory(std::string_view path) = 0;
  // The system library's folder test, loaded from the system folder only, at
  // its first use; Unavailable when that library or its routine is missing.
  virtual SystemFolderTest isFolderBySystemRoutine(std::string_view path) = 0;

  // Further file operations for the unpacking and the finish steps.
  virtual std::unique_ptr<PlatformReadFile> openFileForReading(std::string_view path,
                                                               FileError* error) = 0;
  // Creates `path`, a name in the held `folder`, for writing, shared with
  // nobody, only where nothing has that name (Exists when a file, folder or
  // link has it), without following a link there. Before it is handed back
  // the new file is judged through its own handle: one that did not land in
  // `folder` under that name (a link on the way led it elsewhere) is removed
  // at once, with LeadsElsewhere.
  virtual std::unique_ptr<PlatformFile> createNewFileIn(const PlatformFolder& folder,
                                                        std::string_view path,
                                                        FileError* error) = 0;
  virtual bool folderExists(std::string_view path) = 0;
  // Why the last createDirectory of this thread failed.
  virtual FileError lastFolderError() = 0;
  // Holds the existing folder `path` (Folder in `kind`). Without `parent`
  // links are followed. With the held `parent`, the folder that `path`
  // names in it: a link at `path` is not followed but reported as Link, as
  // is a folder that is not `parent`'s under that name (a link on the way).
  virtual std::unique_ptr<PlatformFolder> holdFolder(std::string_view path,
                                                     const PlatformFolder* parent,
                                                     PlaceKind* kind) = 0;
  // What stands at `path`, a name in the held `folder`, judged as holdFolder
  // judges a folder: Link for a link there or one on the way.
  virtual PlaceKind placeInFolder(std::string_view path, const PlatformFolder& folder) = 0;
  // Whether a process of the program file at `path` runs now.
  virtual bool programRunning(std::string_view path) = 0;

  // Shell links and programs.
  // Saves `link` at exactly `linkPath`, replacing a file there; no folder is
  // made. On the user-interface thread.
  virtual bool saveShellLink(std::string_view linkPath, const ShellLink& link) = 0;
  // Starts `commandLine` (the program first, quoted when it holds blanks)
  // with `currentFolder` as its current folder (empty: the caller's). With
  // `wait` it waits for the program's end, otherwise up to `readyTimeoutMs`
  // for it to be ready for input.
  virtual bool startProgram(std::string_view commandLine, std::string_view currentFolder,
                            ShowMode show, bool wait, uint32_t readyTimeoutMs) = 0;
  // The system's folder dialog, modal over `owner` (0: none); the runtime
  // has disabled its windows. Once it is closed, `windowsBack` runs (once)
  // and enables them again, and only then the foreground and the active
  // window are given back: the system gives no activation to a disabled
  // window, and would hand it to another program.
  virtual FolderChoice browseForFolder(std::string_view prompt, bool includeFiles, WindowId owner,
                                       PlatformCall windowsBack) = 0;
};
