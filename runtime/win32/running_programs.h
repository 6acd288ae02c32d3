#pragma once
// Whether a program file is running, asked of the system's process list.
#include <string_view>

// Whether a process runs whose program is the file at `path` (the same
// file, whatever path names it).
bool ProgramRunning(std::string_view path);
