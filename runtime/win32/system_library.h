#pragma once
// Loading libraries from the system folder only, never from the program's
// folder or the current one, so that no planted file of the same name runs.
#include <windows.h>

#include <string_view>

// From here on, libraries load from the system folder only: no file beside
// the downloaded installer or in the current folder can stand in for one.
void RestrictLibrarySearch();

// Loads `name` (a bare file name such as "gdiplus.dll") from the system
// folder; null when it is not there or the name holds a path.
HMODULE LoadSystemLibrary(std::string_view name);

// The routine `name` of the system's shell32.dll, which is loaded at the
// first call rather than imported: nothing needs it before the window shows,
// and loading it would hold the start back. Null when it is missing; safe on
// any thread.
FARPROC ShellRoutine(const char* name);

// Converts a routine address looked up by name to its typed pointer.
template <typename Fn>
Fn RoutineAs(FARPROC address) {
  // Through the generic function type, which the compiler accepts for any cast.
  return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(address));
}
