#pragma once
// Routines of system libraries that the runtime calls by name. Each is
// looked up at its first call, from the system folder only; a routine that
// cannot be found ends the process with a fatal error.

namespace shlwapi {
// Nonzero when `path` names an existing folder.
int PathIsDirectoryA(const char* path);
}  // namespace shlwapi

// Empties the table of looked-up addresses; start-up sets it up afresh.
void SetUpSystemRoutineTable();
