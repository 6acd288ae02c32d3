#pragma once
// Running a program on the runtime: the entry that both backends share.
#include "platform.h"
#include "window_template.h"

using ProgramMain = int (*)();

// Runs `programMain` on `platform` with the templates of `templates`, then
// the runtime's exit steps, and ends the process with the quit code.
[[noreturn]] void RunProcess(Platform& platform, ProgramMain programMain,
                             TemplateSource templates);

// Drops the runtime of a process that ended, so that the platform it ran on
// may go. For hosts that run several processes, one after another.
void ReleaseRuntime();
