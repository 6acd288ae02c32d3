#include "installer_main.h"

#include "../deploy/archive_writer.h"
#include "../runtime/runtime.h"
#include "../ui/handlers.h"
#include "../ui/windows.h"
#include "install_phase.h"

int32_t InstallPhase = 0;
bool UnpackingBegun = false;

// A process starts with these values already; a host that runs the
// installer more than once in one process (the tests) needs them afresh,
// and each run starts without the archive of the one before.
void InitGlobals() {
  InstallPhase = 0;
  UnpackingBegun = false;
  ResetWaysOut();
  ForgetArchiveWrite();
}
void StartupRoutineBody() {}
void ReleaseGlobals() {}

int32_t StartupRoutine() {
  StartupRoutineBody();
  return 0;
}

int32_t InstallerMain() {
  StartRuntime();
  InitGlobals();
  RegisterExitRoutine(ReleaseGlobals);
  StartupRoutine();
  // The whole installation runs inside this call, in the start window's
  // created handler; the loop below is reached only when the installer
  // window went another way.
  LoadStartWindow(StartWindow);
  RunMessageLoop();
  return 0;
}
