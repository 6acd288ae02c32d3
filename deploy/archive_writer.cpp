#include "archive_writer.h"

#include "../resources/carried_resources.h"
#include "../runtime/runtime.h"
#include "../runtime/system_routines.h"
#include "../ui/windows.h"

void WriteArchiveThreadEntry(void*) { WriteArchiveWorker(); }

void WriteArchiveWorker() {
  Text folder = GetSpecialFolder(kTempFolder);
  Text path = JoinTexts({folder, "\\tmp.zip"});
  FreeText(folder);
  WriteBytesToFile(path, PayloadArchive());
  FreeText(path);

  // On a system without "C:\windows" the product folder is made early. The
  // install folder is read so that a window closed meanwhile is no error.
  if (shlwapi::PathIsDirectoryA("C:\\windows") == 0) {
    if (std::optional<Text> installFolder = ReadTextPropertyIfOpen(目录, prop::EditText)) {
      Text productFolder = JoinTexts({*installFolder, "\\Zorvane\\"});
      CreateFolder(productFolder);
      FreeText(productFolder);
    }
  }
}
