#pragma once
// Starting another program.
#include <cstdint>
#include <string_view>

#include "../platform.h"

// Starts `commandLine` (code page 936) with CreateProcessW, no inherited
// handles, the caller's folder and environment; then waits for the
// program's end (`wait`) or up to `readyTimeoutMs` for its first input.
// False, without waiting, when it cannot start.
bool StartProgram(std::string_view commandLine, ShowMode show, bool wait, uint32_t readyTimeoutMs);
