#pragma once
// Routines of system libraries that the handlers call by name. The machine
// looks each up at its first call, from the system folder only; a routine
// that cannot be found ends the process with a fatal error.

namespace shlwapi {
// Nonzero when `path` names an existing folder.
int PathIsDirectoryA(const char* path);
}  // namespace shlwapi
