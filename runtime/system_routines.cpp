#include "system_routines.h"

#include <atomic>

#include "runtime.h"
#include "runtime_core.h"

#if defined(_WIN32) && defined(__i386__)
#define SYSTEM_API __attribute__((stdcall))
#else
#define SYSTEM_API
#endif

namespace {

struct SystemRoutine {
  const char* library;
  const char* name;
  std::atomic<void*> address{nullptr};
};

SystemRoutine g_pathIsDirectory{"shlwapi.dll", "PathIsDirectoryA"};

void* Resolve(SystemRoutine& routine) {
  void* address = routine.address.load();
  if (address) return address;
  address = Runtime::Current().platform().findSystemRoutine(routine.library, routine.name);
  if (!address) {
    FatalRuntimeError(JoinTexts({"无法找到指定DLL库文件“", routine.library, "”中的输出命令“",
                                 routine.name, "”"}));
  }
  routine.address.store(address);
  return address;
}

}  // namespace

void SetUpSystemRoutineTable() { g_pathIsDirectory.address.store(nullptr); }

namespace shlwapi {
int PathIsDirectoryA(const char* path) {
  using Fn = int(SYSTEM_API*)(const char*);
  return reinterpret_cast<Fn>(Resolve(g_pathIsDirectory))(path);
}
}  // namespace shlwapi
