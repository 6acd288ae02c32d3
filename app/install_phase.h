#pragma once
#include <cstdint>

// 0 before any installation, 1 once an install button passes its check,
// 2 once the progress counter or the unpacking reaches 100. Written and read
// on the user-interface thread only.
extern int32_t InstallPhase;
