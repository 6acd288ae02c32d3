// The runtime's operations as the installer's handlers call them.
#include <cstdio>
#include <cstdlib>

#include "path_names.h"
#include "placed_file.h"
#include "platform.h"
#include "process.h"
#include "runtime.h"
#include "runtime_core.h"
#include "zip/zip_product_folder.h"

namespace {

Platform* g_platform = nullptr;
TemplateSource g_templates = nullptr;
std::unique_ptr<Runtime> g_runtime;

Runtime& Rt() { return Runtime::Current(); }

// Control properties belong to the user-interface thread; a call from
// elsewhere is carried over to it and waited for.
template <typename F>
auto OnUiThread(F&& call) -> decltype(call()) {
  Platform& platform = Rt().platform();
  if (platform.onUserInterfaceThread()) return call();
  decltype(call()) result{};
  auto carried = [&] { result = call(); };
  platform.callOnUserInterfaceThread(CallOf(carried));
  return result;
}

template <typename F>
void OnUiThreadVoid(F&& call) {
  Platform& platform = Rt().platform();
  if (platform.onUserInterfaceThread()) return call();
  platform.callOnUserInterfaceThread(CallOf(call));
}

}  // namespace

[[noreturn]] void RunProcess(Platform& platform, ProgramMain programMain,
                             TemplateSource templates) {
  g_platform = &platform;
  g_templates = templates;
  g_runtime.reset();
  programMain();
  int code = g_runtime ? g_runtime->quitCode() : 0;
  if (g_runtime) g_runtime->runExitRoutines();
  platform.shutDown();
  platform.exitProcess(code);
  std::abort();  // exitProcess does not come back
}

void ReleaseRuntime() { g_runtime.reset(); }

void StartRuntime() {
  g_runtime = std::make_unique<Runtime>(*g_platform, g_templates);
  g_runtime->start();
}

void RegisterExitRoutine(void (*routine)()) { Rt().addExitRoutine(routine); }

void LoadStartWindow(ControlRef window) {
  if (!Rt().loadWindow(window.window, false)) FatalRuntimeError("载入启动窗口失败");
}

bool LoadWindow(ControlRef window, bool modal) { return Rt().loadWindow(window.window, modal); }

void RunMessageLoop() { Rt().runMessageLoop(); }

void ExitProgram(int32_t code) {
  Rt().runExitRoutines();
  Rt().platform().shutDown();
  Rt().platform().exitProcess(code);
  std::abort();
}

void FatalRuntimeError(std::string_view message) {
  Platform& platform = Runtime::CurrentOrNull() ? Rt().platform() : *g_platform;
  Text text = JoinTexts({"运行时出错!\r\n\r\n错误信息：", message, "\r\n"});
  platform.showFatalError(text);
  // The exit routines and the shut-down (GDI+, fonts, OLE) belong to the
  // user-interface thread, which may be painting meanwhile: from any other
  // thread the process ends without them.
  if (platform.onUserInterfaceThread()) {
    if (Runtime* rt = Runtime::CurrentOrNull()) rt->clearExitRoutines();
    platform.shutDown();
  }
  platform.exitProcess(-1);
  std::abort();
}

void DelayWithEvents(int32_t milliseconds) { Rt().delay(milliseconds); }

bool StartThread(void (*routine)(void*), void* param) { return Rt().startThread(routine, param); }

void WaitForStartedThreads() { Rt().waitForStartedThreads(); }

bool WindowExists(WindowId window) {
  return OnUiThread([&] { return Rt().alive(window) != nullptr; });
}

int32_t ReadProperty(ControlRef ref, int property) {
  return OnUiThread([&]() -> int32_t {
    WindowModel& w = Rt().controlWindow(ref, property >= 8);
    if (ref.control == 0) return Rt().readWindowProperty(w, property);
    return ReadIntegerProperty(w.controls[ref.control], property);
  });
}

Text ReadTextProperty(ControlRef ref, int property) {
  return OnUiThread([&]() -> Text {
    WindowModel& w = Rt().controlWindow(ref, property >= 8);
    return ReadTextProperty(w.controls[ref.control], property);
  });
}

std::optional<Text> ReadTextPropertyIfOpen(ControlRef ref, int property) {
  return OnUiThread([&]() -> std::optional<Text> {
    WindowModel* w = Rt().alive(ref.window);
    if (!w || ref.control < 0 || ref.control >= static_cast<int>(w->controls.size()))
      return std::nullopt;
    return ReadTextProperty(w->controls[ref.control], property);
  });
}

void WriteProperty(ControlRef ref, int property, int32_t value) {
  OnUiThreadVoid([&] {
    WindowModel& w = Rt().controlWindow(ref, property >= 8);
    if (ref.control == 0) return Rt().writeWindowProperty(w, property, value);
    Change change = WriteIntegerProperty(w.controls[ref.control], property, value);
    Rt().controlStateChanged(w, ref.control, change);
  });
}

void WriteProperty(ControlRef ref, int property, std::string_view text) {
  OnUiThreadVoid([&] {
    WindowModel& w = Rt().controlWindow(ref, property >= 8);
    Change change = WriteTextProperty(w.controls[ref.control], property, text);
    Rt().controlStateChanged(w, ref.control, change);
  });
}

void WriteProperty(ControlRef ref, int property, ByteBlock bytes) {
  OnUiThreadVoid([&] {
    WindowModel& w = Rt().controlWindow(ref, property >= 8);
    Change change = WritePictureProperty(w.controls[ref.control], property, bytes);
    Rt().controlStateChanged(w, ref.control, change);
  });
}

namespace {
WindowModel& ExistingWindow(ControlRef ref) {
  WindowModel* w = Rt().alive(ref.window);
  if (!w || ref.control < 0 || ref.control >= static_cast<int>(w->controls.size()))
    FatalRuntimeError("指定窗口或窗口组件不存在或尚未载入");
  return *w;
}
}  // namespace

intptr_t SendWindowMessage(ControlRef ref, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  return Rt().sendWindowMessage(ExistingWindow(ref), message, wParam, lParam);
}

intptr_t GetWindowHandle(ControlRef ref) {
  return Rt().platform().windowHandleNumber(ExistingWindow(ref).id);
}

int32_t SkinWindowCommand(ControlRef skinnedWindow, int command, int a, int b) {
  WindowModel* w = Rt().alive(skinnedWindow.window);
  // A window already gone has nothing left to animate.
  if (!w || command != kTransitionCommand || a != kZoomAndFade) return 0;
  return Rt().playTransition(*w, b);
}

int32_t SkinMessageBox(std::string_view title, std::string_view message,
                       const std::vector<Text>& captions, intptr_t owner) {
  MessageBoxModel model{Text(title), Text(message), captions, Rt().windowOfHandle(owner)};
  return Rt().messageBox(std::move(model));
}

namespace {
// The name of a folder whose path cannot be given, for the fatal error.
std::string_view SpecialFolderName(int folder) { return folder == kTempFolder ? "临时" : "系统"; }
}  // namespace

Text GetSpecialFolder(int folder) {
  Platform& platform = Runtime::CurrentOrNull() ? Rt().platform() : *g_platform;
  FolderLookup found = platform.specialFolder(folder);
  if (found.outcome == FolderLookup::Outcome::NotRepresentable) {
    // Only links go to the desktop and the Start Menu, and the product works
    // without them: their makers skip a folder given as the empty text.
    if (folder == kDesktopFolder || folder == kStartMenuFolder) return Text();
    // Any stand-in text would name another folder, or the root of a drive
    // once a handler joins a name to it.
    FatalRuntimeError(JoinTexts({"无法使用", SpecialFolderName(folder),
                                 "文件夹：它的路径含有代码页936无法表示的字符，且没有可用的短路径"}));
  }
  if (found.outcome == FolderLookup::Outcome::Missing || found.path.empty()) return Text();
  if (!EndsWithSeparator(found.path)) found.path.push_back('\\');
  return found.path;
}

namespace {

// The folder a file goes into, held while the file is written and placed:
// the hold of the unpacking in progress when it holds that folder (the
// progress handlers write the carried programs there), else one of its own.
class FolderOfFile {
 public:
  FolderOfFile(Platform& platform, std::string_view path) {
    const std::string_view folder = FolderPart(path);
    if (folder.empty()) {
      error_ = FileError::BadPath;
      return;
    }
    // Unpackings run on the user-interface thread; a started thread writes
    // elsewhere and never looks at their folders.
    if (platform.onUserInterfaceThread()) held_ = HeldByUnpacking(folder);
    if (held_) return;
    PlaceKind kind = PlaceKind::Failed;
    own_ = platform.holdFolder(TidyPath(WithoutFinalSeparator(folder)), nullptr, &kind);
    held_ = own_.get();
    if (!held_) error_ = kind == PlaceKind::Failed ? FileError::Other : FileError::NoFolder;
  }
  const PlatformFolder* held() const { return held_; }
  FileError error() const { return error_; }

 private:
  std::unique_ptr<PlatformFolder> own_;
  const PlatformFolder* held_ = nullptr;
  FileError error_ = FileError::None;
};

// The bytes reach the file's name only once all of them are out, so a
// failure leaves an earlier file whole, and nothing is written through a
// link at the name or on the way.
FileError WriteWholeFile(Platform& platform, std::string_view path, ByteBlock block,
                         bool replaceMarked) {
  if (path.empty()) return FileError::BadPath;
  FolderOfFile folder(platform, path);
  if (!folder.held()) return folder.error();
  PlacedFile placed(platform, *folder.held(), path, replaceMarked);
  if (FileError error = placed.open(); error != FileError::None) return error;
  if (block.size > 0 && placed.file().write(block.data, block.size) != block.size) {
    const FileError error = placed.file().lastError();
    return error == FileError::None ? FileError::Other : error;
  }
  return placed.place();
}

FileError WriteBytes(std::string_view path, ByteBlock block, bool replaceMarked) {
  Platform& platform = Runtime::CurrentOrNull() ? Rt().platform() : *g_platform;
  return WriteWholeFile(platform, path, block, replaceMarked);
}

}  // namespace

bool WriteBytesToFile(std::string_view path, ByteBlock block, FileError* why) {
  const FileError error = WriteBytes(path, block, false);
  if (why) *why = error;
  return error == FileError::None;
}

bool WriteBytesReplacingFile(std::string_view path, ByteBlock block, FileError* why) {
  const FileError error = WriteBytes(path, block, true);
  if (why) *why = error;
  return error == FileError::None;
}

bool CreateFolder(std::string_view path) {
  if (path.empty()) return false;
  return Rt().platform().createDirectory(path);
}
