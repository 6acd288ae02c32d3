#pragma once
// Starting another program.
#include <cstdint>
#include <string_view>

#include "../platform.h"

// Starts `commandLine` (code page 936) with CreateProcessW, no inherited
// handles, the caller's environment and `currentFolder` (code page 936; empty:
// the caller's) as its current folder; then waits for the program's end
// (`wait`) or up to `readyTimeoutMs` for its first input. False, without
// waiting, when it cannot start.
bool StartProgram(std::string_view commandLine, std::string_view currentFolder, ShowMode show,
                  bool wait, uint32_t readyTimeoutMs);
