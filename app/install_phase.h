#pragma once
#include <cstdint>

// 0 before any installation, 1 once an install button passes its check,
// 2 once the progress counter or the unpacking reaches 100. Written and read
// on the user-interface thread only.
extern int32_t InstallPhase;

// Set when the grow onto the progress page starts the unpacking: an
// installation unpacks once, and until then its fold is not taken over by a
// phase 2 that the progress counter may have reached first.
extern bool UnpackingBegun;
