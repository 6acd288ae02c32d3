#pragma once
// The folder test of the system's shlwapi.dll, for the handlers that ask it.
#include <windows.h>

#include <atomic>
#include <string_view>

#include "../platform.h"

class SystemFolderTestRoutine {
 public:
  // Looks the routine up at the first call, from the system folder only,
  // and keeps it; safe on any thread.
  SystemFolderTest test(std::string_view path);

 private:
  using Routine = BOOL(WINAPI*)(LPCWSTR);
  std::atomic<Routine> routine_{nullptr};
};
