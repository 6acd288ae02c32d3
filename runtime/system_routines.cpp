/*
 * Answers system-library routines through the platform: a folder test gives 1 or 0, and an
 * unavailable routine ends the process fatally.
 */
#include "system_routines.h"

#include "runtime.h"
#include "runtime_core.h"

namespace shlwapi {
int PathIsDirectoryA(const char* path) {
  switch (Runtime::Current().platform().isFolderBySystemRoutine(path)) {
    case SystemFolderTest::Folder: return 1;
    case SystemFolderTest::NotFolder: return 0;
    case SystemFolderTest::Unavailable: break;
  }
  FatalRuntimeError("无法找到指定DLL库文件“shlwapi.dll”中的输出命令“PathIsDirectoryA”");
}
}  // namespace shlwapi
