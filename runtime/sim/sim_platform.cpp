/*
 * Simulates the machine a program runs on, behind the Platform interface. A virtual clock drives a
 * priority queue of events, and scripted user actions, timer ticks, started threads and
 * message-box answers are all queued in it at virtual times. run() enters the program and returns
 * when it exits or when waiting would pass the time limit; both ends are carried out of every loop
 * by an exception. Window, control and timer calls take a snapshot of each registered window model
 * into the screen history that tests read afterwards. File calls go to an in-memory file system,
 * whose integer handles and folder keys are wrapped by small file and folder classes.
 */
#include "sim_platform.h"

#include <stdexcept>

#include "../path_names.h"

namespace {

// Set by run() and cleared only by the destructor of that same instance.
SimPlatform* g_current = nullptr;

// How a run of the simulated process ends, carried out of every loop.
struct ProcessExited {
  // Thrown by exitProcess; run() catches it and reports the code as an exit.
  int code;
};
// Thrown when a wait or sleep would pass the time limit, or when a wait with no timeout finds the
// queue empty; run() reports no exit.
struct RunStopped {};

// Sets a flag for a scope and puts back what it was, also when the process's
// end unwinds through it.
class FlagScope {
 public:
  // Nests: a carried-over call inside a started thread sets the flag to false and puts back true
  // when it returns.
  FlagScope(bool& flag, bool value) : flag_(flag), saved_(flag) { flag_ = value; }
  ~FlagScope() { flag_ = saved_; }
  FlagScope(const FlagScope&) = delete;
  FlagScope& operator=(const FlagScope&) = delete;

 private:
  bool& flag_;
  bool saved_;
};

// Maps each listed result one to one; any other value becomes Other.
FileError ErrorOf(SimFileSystem::OpenResult result) {
  using R = SimFileSystem::OpenResult;
  switch (result) {
    case R::Ok: return FileError::None;
    case R::NotFound: return FileError::NotFound;
    case R::NoFolder: return FileError::NoFolder;
    case R::Denied: return FileError::Denied;
    case R::InUse: return FileError::InUse;
    case R::BadPath: return FileError::BadPath;
    case R::Exists: return FileError::Exists;
    case R::DiskFull: return FileError::DiskFull;
    case R::Link: return FileError::Link;
  }
  return FileError::Other;
}

// A file made in a held folder (its key), moved within it by name there.
class SimFile : public PlatformFile {
 public:
  // `folderKey` is the key of the held folder the file was created in; moveOver renames only
  // within it.
  SimFile(SimFileSystem& files, int handle, std::string folderKey)
      : files_(files), handle_(handle), folderKey_(std::move(folderKey)) {}
  // A handle of 0 means closeAndRemove already gave it back.
  ~SimFile() override {
    if (handle_) files_.close(handle_);
  }
  size_t write(const uint8_t* data, size_t size) override {
    // As on Windows: a short count is no failure; the next write says why.
    size_t total = 0;
    // Keeps writing while each part succeeds; the first error is kept and the loop stops. Example:
    // 10 bytes, 6 written with Ok, then 0 with DiskFull: returns 6, and lastError gives DiskFull.
    while (total < size) {
      SimFileSystem::OpenResult error = SimFileSystem::OpenResult::Ok;
      const size_t written = files_.write(handle_, data + total, size - total, &error);
      total += written;
      if (error != SimFileSystem::OpenResult::Ok) {
        lastError_ = ErrorOf(error);
        break;
      }
    }
    return total;
  }
  FileError lastError() override { return lastError_; }
  bool setWrittenTime(DosDateTime stamp) override { return files_.setTime(handle_, stamp); }
  FileError moveOver(std::string_view target, bool overMarked) override {
    // Only the last name of `target` is used; the folder is always the one the file was made in.
    return ErrorOf(files_.moveOpenFile(handle_, folderKey_, LastName(target), overMarked));
  }
  void closeAndRemove() override {
    files_.closeAndRemove(handle_);
    handle_ = 0;
  }

 private:
  SimFileSystem& files_;
  int handle_;
  const std::string folderKey_;
  FileError lastError_ = FileError::None;
};

// Keeps its own position, passes it to each read and moves it by the count returned.
class SimReadFile : public PlatformReadFile {
 public:
  SimReadFile(SimFileSystem& files, int handle) : files_(files), handle_(handle) {}
  ~SimReadFile() override { files_.close(handle_); }
  size_t read(uint8_t* data, size_t size) override {
    const size_t got = files_.read(handle_, position_, data, size);
    position_ += got;
    return got;
  }
  bool seek(uint64_t offset) override {
    // Seeking to exactly the size is allowed; past it fails and the position stays.
    if (offset > files_.sizeOf(handle_)) return false;
    position_ = offset;
    return true;
  }
  uint64_t position() override { return position_; }
  uint64_t size() override { return files_.sizeOf(handle_); }

 private:
  SimFileSystem& files_;
  int handle_;
  uint64_t position_ = 0;
};

// A folder the unpacking holds; it cannot be renamed while held.
class SimHeldFolder : public PlatformFolder {
 public:
  SimHeldFolder(SimFileSystem& files, std::string key) : files_(files), key_(std::move(key)) {}
  // Copies are deleted so each hold is released exactly once.
  ~SimHeldFolder() override { files_.releaseFolder(key_); }
  SimHeldFolder(const SimHeldFolder&) = delete;
  SimHeldFolder& operator=(const SimHeldFolder&) = delete;
  const std::string& key() const { return key_; }

 private:
  SimFileSystem& files_;
  const std::string key_;
};

// Any value outside the listed places becomes Failed.
PlaceKind KindOf(SimFileSystem::Place place) {
  switch (place) {
    case SimFileSystem::Place::Missing: return PlaceKind::Missing;
    case SimFileSystem::Place::File: return PlaceKind::File;
    case SimFileSystem::Place::Folder: return PlaceKind::Folder;
    case SimFileSystem::Place::Link: return PlaceKind::Link;
  }
  return PlaceKind::Failed;
}

// Changes only ASCII letters, e.g. "SHLWAPI.DLL" to "shlwapi.dll", to match the lower-case keys of
// systemLibraries_.
std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

}  // namespace

const ControlView& WindowView::control(std::string_view name) const {
  // First control with the name wins; a missing name throws out_of_range.
  for (const ControlView& c : controls)
    if (c.name == name) return c;
  throw std::out_of_range("no control " + std::string(name));
}

const WindowView* ScreenShot::window(WindowId id) const {
  // Null when the window was not registered at the time of the shot.
  for (const WindowView& w : windows)
    if (w.id == id) return &w;
  return nullptr;
}

SimPlatform* SimPlatform::Current() { return g_current; }

SimPlatform::SimPlatform() {
  setSpecialFolder(3, Text("C:\\Users\\Tester\\Desktop"));
  setSpecialFolder(5, Text("C:\\Users\\Tester\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu"));
  setSpecialFolder(11, Text("C:\\Users\\Tester\\AppData\\Local\\Temp\\"));
  // All folders set just above are Found, so each of their paths exists on the simulated disk.
  for (const auto& [n, found] : specialFolders_) files_.makeFolders(found.path);
  files_.makeFolders("C:\\Windows\\System32");
  files_.makeFolders("C:\\Users\\Tester\\Downloads");
  systemLibraries_["shlwapi.dll"] = {"PathIsDirectoryA", "PathIsDirectoryW"};
  // An empty shot at time 0 keeps screen(), which reads back(), valid before anything is recorded.
  shots_.push_back({});
}

SimPlatform::~SimPlatform() {
  if (g_current == this) g_current = nullptr;
}

void SimPlatform::setSpecialFolder(int folder, std::optional<Text> path) {
  // A null path gives Missing with empty text; setting a folder again replaces it.
  specialFolders_[folder] = path ? FolderLookup{FolderLookup::Outcome::Found, std::move(*path)}
                                 : FolderLookup{FolderLookup::Outcome::Missing, Text()};
}

void SimPlatform::setSpecialFolderNotRepresentable(int folder) {
  specialFolders_[folder] = FolderLookup{FolderLookup::Outcome::NotRepresentable, Text()};
}

void SimPlatform::removeSystemLibrary(std::string_view library) {
  // Matching ignores case, as the names are stored lower-case.
  systemLibraries_.erase(Lower(library));
}

SimRunResult SimPlatform::run(ProgramMain programMain, TemplateSource templates) {
  g_current = this;
  // Each run starts on the user-interface thread.
  inStartedThread_ = false;
  SimRunResult result;
  try {
    RunProcess(*this, programMain, templates);
  } catch (const ProcessExited& exit) {
    result.exited = true;
    result.exitCode = exit.code;
  } catch (const RunStopped&) {
  }
  // The virtual time when the run ended, whether by exit or by stop.
  result.endTime = now_;
  ReleaseRuntime();
  // models_ holds addresses of window models it does not own, so none may outlive the run.
  models_.clear();
  return result;
}

// --- Clock and events -------------------------------------------------------

void SimPlatform::schedule(uint64_t time, std::function<void()> fire) {
  // The sequence number breaks ties, so events due at the same time fire in the order they were
  // scheduled; std::greater makes the queue yield the earliest first.
  queue_.push(Event{time, seq_++, std::move(fire)});
}

bool SimPlatform::handleNextEvent(uint32_t timeoutMs) {
  userInterfaceOnly("handleNextEvent");
  const bool forever = timeoutMs == kWaitForever;
  // No event within the timeout: time jumps by the timeout and false is returned. Example: now
  // 1000, timeout 200, next event at 1500: now becomes 1200. Waiting forever on an empty queue
  // means the program is idle, which stops the run.
  if (queue_.empty() || (!forever && queue_.top().time > now_ + timeoutMs)) {
    if (forever || now_ + timeoutMs > limit_) throw RunStopped{};
    now_ += timeoutMs;
    return false;
  }
  // An event due after the limit stops the run even when it lies within the timeout.
  if (queue_.top().time > limit_) throw RunStopped{};
  // Copied and popped before firing, since the event may schedule new ones.
  Event event = queue_.top();
  queue_.pop();
  // An overdue event fires at the current time; the clock never goes back.
  if (event.time > now_) now_ = event.time;
  event.fire();
  return true;
}

void SimPlatform::sleep(uint32_t ms) {
  // No events fire during a sleep. Example: now 599900, sleep 200, default limit 600000: the run
  // stops.
  if (now_ + ms > limit_) throw RunStopped{};
  now_ += ms;
}

void SimPlatform::setTimer(WindowId window, int control, uint32_t periodMs) {
  userInterfaceOnly("setTimer");
  // operator[] makes the timer on first use; a period of 0 stops it.
  Timer& timer = timers_[{window, control}];
  timer.period = periodMs;
  ++timer.generation;  // a pending tick of the old period is dropped
  if (periodMs > 0) scheduleTick(window, control, now_ + periodMs, timer.generation);
  record();  // the period is part of what the record shows
}

void SimPlatform::scheduleTick(WindowId window, int control, uint64_t due, uint64_t generation) {
  schedule(due, [this, window, control, generation] {
    Timer& timer = timers_[{window, control}];
    // A tick from an older setting, or from a stopped or destroyed timer, does nothing.
    if (timer.generation != generation || timer.period == 0) return;
    // Like a system timer: the next tick is one period after this one was
    // taken, so ticks missed while the thread was busy do not pile up.
    scheduleTick(window, control, now_ + timer.period, generation);
    if (sink_) sink_->onTimer(window, control);
  });
}

bool SimPlatform::startThread(PlatformCall routine, PlatformCall finished) {
  // On failure nothing is recorded or scheduled.
  if (threadsFail_) return false;
  threadStarts_.push_back(now_);
  // The routine and then `finished` run as one event, threadDelay_ ms later, both counted as
  // inside the started thread.
  schedule(now_ + threadDelay_, [this, routine, finished] {
    FlagScope thread(inStartedThread_, true);
    routine();
    finished();
  });
  return true;
}

void SimPlatform::callOnUserInterfaceThread(PlatformCall call) {
  FlagScope userInterface(inStartedThread_, false);
  call();
}

void SimPlatform::userInterfaceOnly(const char* operation) {
  // Only records; the operation still goes ahead.
  if (inStartedThread_) wrongThreadCalls_.emplace_back(operation);
}

// --- The scripted user ------------------------------------------------------

void SimPlatform::at(uint64_t time, std::function<void()> action) {
  schedule(time, std::move(action));
}

const WindowModel* SimPlatform::model(WindowId window) const {
  auto it = models_.find(window);
  // Null for a window never created in this run.
  return it == models_.end() ? nullptr : it->second;
}

bool SimPlatform::takesInput(WindowId window) const {
  const WindowModel* w = model(window);
  return w && w->exists() && w->shown && w->enabled;
}

void SimPlatform::pointerTo(int x, int y) {
  // The delta is taken before the pointer is stored; the move loop moves the window by it.
  const int dx = x - pointerX_, dy = y - pointerY_;
  pointerX_ = x;
  pointerY_ = y;
  if (dragWindow_) {
    // The move loop: the window follows the pointer and keeps its size.
    const WindowModel* w = model(dragWindow_);
    if (!w || !w->exists()) return;
    // Only the sink is told; the model's rect changes only if the program updates it. Example:
    // left 100, pointer from 150 to 170: moved to left 120.
    if (sink_) sink_->onWindowMoved(dragWindow_, w->rect.left + dx, w->rect.top + dy);
    record();
    return;
  }
  // While the button is down, the window that took the press gets every move; otherwise the last
  // shown window in id order that contains the point is the target.
  WindowId target = buttonDown_ ? capture_ : 0;
  if (!target) {
    for (const auto& [id, w] : models_)
      if (w->exists() && w->shown && w->rect.contains(x, y)) target = id;
  }
  // A leave goes to the old window whenever the target changes, even to none.
  if (hoverWindow_ && hoverWindow_ != target && sink_) sink_->onPointerLeave(hoverWindow_);
  hoverWindow_ = target;
  if (target && takesInput(target) && sink_) {
    const WindowModel* w = model(target);
    // Move coordinates are relative to the window's top-left corner.
    sink_->onPointerMove(target, x - w->rect.left, y - w->rect.top);
  }
}

void SimPlatform::moveTo(uint64_t time, WindowId window, int x, int y) {
  at(time, [this, window, x, y] {
    // Window-relative coordinates are resolved when the event fires, against the rect the window
    // has then.
    const WindowModel* w = model(window);
    if (w) pointerTo(w->rect.left + x, w->rect.top + y);
  });
}

void SimPlatform::moveBy(uint64_t time, int dx, int dy) {
  at(time, [this, dx, dy] { pointerTo(pointerX_ + dx, pointerY_ + dy); });
}

void SimPlatform::press(uint64_t time, WindowId window, int x, int y) {
  at(time, [this, window, x, y] {
    const WindowModel* w = model(window);
    if (!w) return;
    // Moving first can send leave and move events before the press itself.
    pointerTo(w->rect.left + x, w->rect.top + y);
    buttonDown_ = true;
    // Capture is taken even when the window does not take input.
    capture_ = window;
    if (takesInput(window) && sink_) sink_->onPointerDown(window, x, y);
  });
}

void SimPlatform::release(uint64_t time) {
  at(time, [this] {
    buttonDown_ = false;
    // Clearing buttonDown_ ends beginWindowDrag's loop, which then clears the capture itself.
    if (dragWindow_) return;  // the move loop takes the release
    const WindowId target = capture_;
    capture_ = 0;
    const WindowModel* w = model(target);
    if (w && w->exists() && sink_)
      sink_->onPointerUp(target, pointerX_ - w->rect.left, pointerY_ - w->rect.top);
  });
}

void SimPlatform::click(uint64_t time, WindowId window, int x, int y) {
  // Two separate events, so other events due in between fire between press and release.
  press(time, window, x, y);
  release(time + 50);
}

void SimPlatform::typeText(uint64_t time, WindowId window, int control, Text text) {
  at(time, [this, window, control, text] {
    // The snapshot is taken even when the window did not take the text.
    if (takesInput(window) && sink_) sink_->onEditChanged(window, control, text);
    record();
  });
}

void SimPlatform::systemClose(uint64_t time, WindowId window) {
  at(time, [this, window] {
    // Sent whether or not the window takes input.
    if (sink_) sink_->onCloseCommand(window);
  });
}

void SimPlatform::answerNextMessageBox(int button, uint32_t afterMs) {
  // Answers are used first in, first out, one per message box opened.
  scriptedAnswers_.emplace_back(button, afterMs);
}

// --- Windows ----------------------------------------------------------------

void SimPlatform::shutDown() { userInterfaceOnly("shutDown"); }

bool SimPlatform::startUp() {
  // The program's folder: everything before the last backslash, e.g. "C:\A\B.exe" gives "C:\A";
  // with no backslash the whole path is kept.
  const Text folder = programPath_.substr(0, programPath_.rfind('\\'));
  files_.setCurrentDirectory(folder);
  return true;
}

bool SimPlatform::createWindow(const WindowModel& model) {
  userInterfaceOnly("createWindow");
  for (WindowId failing : failingWindows_)
    if (failing == model.id) return false;
  // Only the address is kept, so the model must stay alive until run() clears models_.
  models_[model.id] = &model;
  record();
  return true;
}

void SimPlatform::destroyWindow(WindowId window) {
  userInterfaceOnly("destroyWindow");
  // The window's timers are stopped and their pending ticks dropped; its model stays registered,
  // and snapshots read exists() from it.
  for (auto& [key, timer] : timers_)
    if (key.first == window) {
      timer.period = 0;
      ++timer.generation;
    }
  if (dragWindow_ == window) dragWindow_ = 0;
  record();
}

void SimPlatform::showWindow(WindowId, bool, bool) {
  // Snapshots read the model, so the program must update the model before making this call.
  userInterfaceOnly("showWindow");
  record();
}

void SimPlatform::placeWindow(WindowId, Rect) {
  userInterfaceOnly("placeWindow");
  record();
}

void SimPlatform::enableWindow(WindowId, bool) {
  userInterfaceOnly("enableWindow");
  record();
}

void SimPlatform::controlChanged(WindowId, int) {
  userInterfaceOnly("controlChanged");
  record();
}

void SimPlatform::beginWindowDrag(WindowId window) {
  // Like the system's: no loop unless the left button is down.
  if (!buttonDown_) return;
  // The move loop: runs until the button is released, handling every other
  // event meanwhile.
  dragWindow_ = window;
  while (buttonDown_ && dragWindow_) handleNextEvent(kWaitForever);
  // Reached once the release clears the button or destroyWindow clears dragWindow_.
  dragWindow_ = 0;
  capture_ = 0;
}

void SimPlatform::drawTransitionFrame(WindowId window, int alpha, Rect rect) {
  userInterfaceOnly("drawTransitionFrame");
  const WindowModel* w = model(window);
  // Frames are kept apart from the screen history, with whether the window itself was shown.
  frames_.push_back({now_, window, alpha, rect, w && w->exists() && w->shown});
}

void SimPlatform::endTransition(WindowId) {
  userInterfaceOnly("endTransition");
  record();
}

void SimPlatform::openMessageBox(int box, const MessageBoxModel& model) {
  userInterfaceOnly("openMessageBox");
  // Maps the box id to its record; reusing an id points it at the new record.
  openBoxes_[box] = boxes_.size();
  boxes_.push_back({now_, 0, model, -1});
  if (scriptedAnswers_.empty()) return;
  const auto [answer, after] = scriptedAnswers_.front();
  const int button = answer;  // a lambda cannot capture a structured binding in clang 14
  scriptedAnswers_.erase(scriptedAnswers_.begin());
  // The scripted answer fires only if the box is still open by then.
  at(now_ + after, [this, box, button] {
    if (openBoxes_.count(box) && sink_) sink_->onMessageBoxClosed(box, button);
  });
}

void SimPlatform::closeMessageBox(int box) {
  userInterfaceOnly("closeMessageBox");
  auto it = openBoxes_.find(box);
  // An unknown or already closed box is ignored.
  if (it == openBoxes_.end()) return;
  boxes_[it->second].closed = now_;
  openBoxes_.erase(it);
}

void SimPlatform::showFatalError(std::string_view text) { fatalErrors_.emplace_back(text); }

// Unwinds every loop up to run().
void SimPlatform::exitProcess(int code) { throw ProcessExited{code}; }

// --- Files ------------------------------------------------------------------

FolderLookup SimPlatform::specialFolder(int folder) {
  auto it = specialFolders_.find(folder);
  // A folder never set gives a default lookup.
  return it == specialFolders_.end() ? FolderLookup{} : it->second;
}

bool SimPlatform::createDirectory(std::string_view path) { return files_.createFolder(path); }

SystemFolderTest SimPlatform::isFolderBySystemRoutine(std::string_view path) {
  if (!folderTestLoaded_) {
    // Only the system's own libraries count; a file of the same name in the
    // program's folder is never looked at.
    auto lib = systemLibraries_.find("shlwapi.dll");
    // Once found, the routine stays loaded, so removing the library later changes nothing.
    if (lib == systemLibraries_.end() || !lib->second.count("PathIsDirectoryW"))
      return SystemFolderTest::Unavailable;
    folderTestLoaded_ = true;
  }
  return files_.isFolder(path) ? SystemFolderTest::Folder : SystemFolderTest::NotFolder;
}

FileError SimPlatform::lastFolderError() { return ErrorOf(files_.lastFolderResult()); }

std::unique_ptr<PlatformReadFile> SimPlatform::openFileForReading(std::string_view path,
                                                                  FileError* error) {
  int handle = 0;
  const SimFileSystem::OpenResult result = files_.openForReading(path, &handle);
  // Here `error` may be null.
  if (error) *error = ErrorOf(result);
  if (result != SimFileSystem::OpenResult::Ok) return nullptr;
  return std::make_unique<SimReadFile>(files_, handle);
}

std::unique_ptr<PlatformFile> SimPlatform::createNewFileIn(const PlatformFolder& folder,
                                                           std::string_view path,
                                                           FileError* error) {
  int handle = 0;
  const SimFileSystem::OpenResult result = files_.openForWriting(path, &handle, true);
  *error = ErrorOf(result);
  if (result != SimFileSystem::OpenResult::Ok) return nullptr;
  // Judged as Windows judges it, by where the new file really is.
  const std::string& folderKey = static_cast<const SimHeldFolder&>(folder).key();
  // When the created file's parent is not the held folder, the file is removed and LeadsElsewhere
  // reported.
  if (SimFileSystem::parentKey(files_.keyOf(handle)) != folderKey) {
    files_.closeAndRemove(handle);
    *error = FileError::LeadsElsewhere;
    return nullptr;
  }
  return std::make_unique<SimFile>(files_, handle, folderKey);
}

std::unique_ptr<PlatformFolder> SimPlatform::holdFolder(std::string_view path,
                                                       const PlatformFolder* parent,
                                                       PlaceKind* kind) {
  if (parent) {
    // Only this machine makes the folders it is handed back.
    const std::string& parentKey = static_cast<const SimHeldFolder*>(parent)->key();
    *kind = KindOf(files_.placeOf(path, &parentKey));
    if (*kind != PlaceKind::Folder) return nullptr;
  }
  std::optional<std::string> key = files_.holdFolder(path);
  if (!key) {
    *kind = files_.isFile(path) ? PlaceKind::File : PlaceKind::Missing;
    return nullptr;
  }
  *kind = PlaceKind::Folder;
  return std::make_unique<SimHeldFolder>(files_, std::move(*key));
}

PlaceKind SimPlatform::placeInFolder(std::string_view path, const PlatformFolder& folder) {
  return KindOf(files_.placeOf(path, &static_cast<const SimHeldFolder&>(folder).key()));
}

void SimPlatform::setProgramRunning(std::string_view path, bool running) {
  const Text program(path);
  // Starting again adds another entry; stopping removes every entry for the same file.
  if (running) runningPrograms_.push_back(program);
  else std::erase_if(runningPrograms_, [&](const Text& p) { return files_.sameFile(p, program); });
}

bool SimPlatform::programRunning(std::string_view path) {
  for (const Text& program : runningPrograms_)
    if (files_.sameFile(program, path)) return true;
  return false;
}

// --- The record of the screen -----------------------------------------------

void SimPlatform::record() {
  ScreenShot shot;
  shot.time = now_;
  for (const auto& [id, w] : models_) {
    WindowView view;
    view.id = id;
    view.rect = w->rect;
    view.exists = w->exists();
    view.shown = w->shown && w->exists();
    view.enabled = w->enabled;
    // Index 0 is skipped; the views start with the first control after it.
    for (int i = 1; i < static_cast<int>(w->controls.size()); ++i) {
      const ControlState& c = w->controls[i];
      ControlView cv;
      cv.name = c.tmpl ? c.tmpl->name : "";
      cv.kind = c.kind;
      cv.rect = w->controlRect(i);
      cv.shown = w->controlShown(i);
      cv.disabled = c.disabled;
      cv.ticked = c.ticked;
      cv.hover = w->hoverControl == i;
      cv.pressed = w->pressedControl == i;
      cv.caption = c.caption;
      cv.opacity = c.opacity;
      cv.position = c.position;
      cv.period = c.period;
      cv.pictureBytes = c.picture.size;
      cv.pictureVersion = c.pictureVersion;
      view.controls.push_back(std::move(cv));
    }
    shot.windows.push_back(std::move(view));
  }
  shots_.push_back(std::move(shot));
}

// Shots are appended as time only grows, so this returns the last shot at or before `time`.
const ScreenShot* SimPlatform::screenAt(uint64_t time) const {
  const ScreenShot* found = nullptr;
  for (const ScreenShot& shot : shots_) {
    if (shot.time > time) break;
    found = &shot;
  }
  return found;
}
