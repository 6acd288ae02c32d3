#pragma once
#include <cstdint>

// The installer's own entry, run on the user-interface thread.
int32_t InstallerMain();
void InitGlobals();
int32_t StartupRoutine();
void StartupRoutineBody();
void ReleaseGlobals();
