#pragma once
// The operations that the installer's handlers call. All of them but the
// text helpers, GetSpecialFolder, WriteBytesToFile and WriteBytesReplacingFile
// belong to the user-interface thread.
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <vector>

#include "byte_block.h"
#include "control_state.h"
#include "file_error.h"
#include "text.h"
#include "window_template.h"

// Start-up and the windows' lifecycle.
void StartRuntime();
void RegisterExitRoutine(void (*routine)());
void LoadStartWindow(ControlRef window);
bool LoadWindow(ControlRef window, bool modal);
void RunMessageLoop();
[[noreturn]] void ExitProgram(int32_t code);
[[noreturn]] void FatalRuntimeError(std::string_view message);

// Pauses the calling handler while events go on being handled; returns once
// more than `milliseconds` have passed. 0 or less returns at once.
void DelayWithEvents(int32_t milliseconds);

// Starts a thread running `routine(param)`; nothing can wait for it but
// WaitForStartedThreads.
bool StartThread(void (*routine)(void*), void* param = nullptr);
// Handles events until every thread started so far has ended.
void WaitForStartedThreads();

// Whether the window is loaded and not yet destroyed.
bool WindowExists(WindowId window);

// Numbered control properties.
int32_t ReadProperty(ControlRef control, int property);
Text ReadTextProperty(ControlRef control, int property);
// The same read for a thread that may race the window's end: nothing when
// the window is not (or no longer) there, instead of a fatal error.
std::optional<Text> ReadTextPropertyIfOpen(ControlRef control, int property);
void WriteProperty(ControlRef control, int property, int32_t value);
void WriteProperty(ControlRef control, int property, std::string_view text);
void WriteProperty(ControlRef control, int property, ByteBlock bytes);

intptr_t SendWindowMessage(ControlRef control, uint32_t message,
                           uintptr_t wParam, intptr_t lParam);
intptr_t GetWindowHandle(ControlRef control);

constexpr int kTransitionCommand = 20019;
constexpr int kZoomAndFade = -1;
constexpr int kShowMode = 1, kHideMode = 2;
int32_t SkinWindowCommand(ControlRef skinnedWindow, int command, int a, int b);

// Returns the 1-based number of the button pressed, or 0.
int32_t SkinMessageBox(std::string_view title, std::string_view message,
                       const std::vector<Text>& captions, intptr_t owner);

// Files and folders.
constexpr int kDesktopFolder = 3, kStartMenuFolder = 5, kTempFolder = 11;
// The folder with one final "\", or the empty text when the system gives
// none. One whose path code page 936 cannot write is the empty text too for
// the desktop and the Start Menu, which only links go to, and a fatal error
// for any other folder.
Text GetSpecialFolder(int folder);
// Creates or replaces the file with the block's bytes, or leaves an earlier
// file as it was: true only when all of them are in place. `why` receives
// the reason of a failure. An earlier file marked read-only, hidden or
// system stays as it is (Denied). Nothing is written through a link: one at
// the name, or a file there that has other names too, is refused (Link), as
// is a file that would land outside its folder (LeadsElsewhere). The folder
// is judged by the hold of the unpacking in progress when it holds it.
bool WriteBytesToFile(std::string_view path, ByteBlock block, FileError* why = nullptr);
// The same write, but an earlier file marked read-only, hidden or system is
// replaced too (the new one is not marked); one held open still stays.
bool WriteBytesReplacingFile(std::string_view path, ByteBlock block, FileError* why = nullptr);
bool CreateFolder(std::string_view path);

constexpr uint32_t WM_NCLBUTTONDOWN_MESSAGE = 0xA1;
constexpr uintptr_t HTCAPTION_AREA = 2;

// Writes a shell link at `linkPath` (".lnk" is appended only when the path
// holds no "."). True when the link file was saved.
bool CreateShortcut(std::string_view linkPath, std::string_view target,
                    std::string_view description = {}, std::string_view arguments = {},
                    std::string_view workingFolder = {});

// Whether a process of the program file at `path` runs now.
bool ProgramIsRunning(std::string_view path);

// Starts a program. `commandLine` holds the program first, quoted; show mode
// 1..6 as the handlers give it, 2 when left out. False when it cannot start.
bool RunProgram(std::string_view commandLine, bool wait, int32_t showMode = 2);

// Why the folder dialog gave no folder.
enum class NoFolderChosen {
  Cancelled,         // closed without a choice
  NoPath,            // the item chosen is no folder of the file system
  NotRepresentable,  // code page 936 cannot write its path, not even the short form
};
// The system's folder dialog; the chosen folder, or the empty text, whose
// reason `why` receives when given.
Text BrowseForFolder(std::string_view prompt, bool includeFiles = false,
                     NoFolderChosen* why = nullptr);
