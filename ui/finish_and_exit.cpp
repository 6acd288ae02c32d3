// The two ways out: the finish buttons and the close mark.
#include "../runtime/runtime.h"
#include "handlers.h"
#include "website.h"
#include "windows.h"

namespace {

constexpr int kYes = 1;
constexpr int32_t kClosePauseAfterWindow = 300, kClosePauseAfterStart = 100;
constexpr int32_t kFinishPause = 500;

// Input that reached the window while a way out was already under way (a
// second click queued behind the program start, say) must not start the
// program or the closing twice. Reset by the start of each run.
bool g_leaving = false;
// Set while the close question waits for its answer: the timers go on in
// the box's loop, and the grow tick must not begin the unpacking then.
bool g_asking = false;

void PlayClosingTransition(ControlRef skinnedWindow) {
  SkinWindowCommand(skinnedWindow, kTransitionCommand, kZoomAndFade, kHideMode);
}

void StartInstalledProgram() {
  Text folder = ReadTextProperty(目录, prop::EditText);
  Text program = JoinTexts({folder, "\\Zorvane\\Zorvane.exe"});
  FreeText(folder);
  // Quoted, so that a folder with blanks names this program and no other.
  Text commandLine = JoinTexts({"\"", program, "\""});
  RunProgram(commandLine, false);
  FreeText(commandLine);
  FreeText(program);
}

// Optional like the other links: a desktop that cannot be named (the empty
// text) gets none, rather than a link at the root of the current drive.
void CreateWebsiteLink() {
  Text desktop = GetSpecialFolder(kDesktopFolder);
  if (desktop.empty()) return;
  Text link = JoinTexts({desktop, "\\Zorvane官网.lnk"});
  FreeText(desktop);
  Text description = JoinTexts({"Zorvane官网", " ", WebsiteHost});
  CreateShortcut(link, WebsiteAddress, description);
  FreeText(description);
  FreeText(link);
}

void FinishAndExit() {
  if (g_leaving) return;
  g_leaving = true;
  FinishAndClose();
  DelayWithEvents(kFinishPause);
  ExitProgram(0);
}

}  // namespace

void ResetWaysOut() {
  g_leaving = false;
  g_asking = false;
}
bool WayOutTaken() { return g_leaving; }
bool CloseQuestionOpen() { return g_asking; }

void OnCloseMarkPressed(int32_t, int32_t) {
  if (g_leaving) return;
  const intptr_t owner = GetWindowHandle(窗口ex);
  g_asking = true;
  const int32_t answer =
      SkinMessageBox("提示:", "是否要退出安装程序？", {" 是 ", " 否 "}, owner);
  g_asking = false;
  if (answer != kYes || g_leaving) return;
  g_leaving = true;
  PlayClosingTransition(窗口ex);
  DelayWithEvents(kClosePauseAfterWindow);
  PlayClosingTransition(启动窗口ex);
  DelayWithEvents(kClosePauseAfterStart);
  ExitProgram(0);
}

void OnFinishClicked() { FinishAndExit(); }
void OnTryNowClicked() { FinishAndExit(); }

void FinishAndClose() {
  if (ReadProperty(运行, prop::CheckTicked) == 1) StartInstalledProgram();
  if (ReadProperty(官网, prop::CheckTicked) == 1) CreateWebsiteLink();
  PlayClosingTransition(窗口ex);
  DelayWithEvents(kFinishPause);
  PlayClosingTransition(启动窗口ex);
  DelayWithEvents(kFinishPause);
}
