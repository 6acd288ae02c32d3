#pragma once
// The deployment that runs on the ZIP control's progress events.
#include <cstdint>
#include <optional>

#include "install_failure.h"

// The progress handler of ZIP压缩1: puts the value on the bar, shows the
// entry written, writes the two carried programs at 90 and above, and at 100
// makes the shortcuts and starts 时钟1. Answers false, to stop the
// unpacking, when a carried program cannot be written or the window was
// closed during one of its pauses.
bool OnUnpackProgress(int32_t value);

// What the progress events of one unpacking came to.
struct DeploymentOutcome {
  bool finished = false;                  // the steps of 100 ran to their end
  std::optional<InstallFailure> failure;  // a carried program not written
};

// The outcome of the unpacking under way or last run; the unpack step
// clears it before it starts one.
DeploymentOutcome& CurrentDeployment();
