#include "installer_main.h"

#include "../deploy/archive_writer.h"
#include "../runtime/runtime.h"
#include "../ui/windows.h"
#include "install_phase.h"

int32_t InstallPhase = 0;

// A process may run the installer more than once (the tests do): each run
// starts without the archive of the one before.
void InitGlobals() { ForgetArchiveWrite(); }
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
