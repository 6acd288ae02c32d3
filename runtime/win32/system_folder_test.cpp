#include "system_folder_test.h"

#include "system_library.h"
#include "text_convert.h"

SystemFolderTest SystemFolderTestRoutine::test(std::string_view path) {
  Routine routine = routine_.load();
  if (!routine) {
    // The library stays loaded for the process, so the address stays good;
    // two threads racing here store the same one.
    HMODULE module = LoadSystemLibrary("shlwapi.dll");
    if (module) routine = RoutineAs<Routine>(GetProcAddress(module, "PathIsDirectoryW"));
    if (!routine) return SystemFolderTest::Unavailable;
    routine_.store(routine);
  }
  return routine(WideFromText(path).c_str()) ? SystemFolderTest::Folder
                                               : SystemFolderTest::NotFolder;
}
