#include "archive_writer.h"

#include <atomic>

#include "../resources/carried_resources.h"
#include "../runtime/runtime.h"
#include "../runtime/system_routines.h"
#include "../ui/windows.h"

namespace {
// Written by the worker, read on the user-interface thread once the worker
// has ended; -1 while nothing was written.
std::atomic<int> g_archiveWrite{-1};
}  // namespace

std::optional<FileError> ArchiveWriteOutcome() {
  const int outcome = g_archiveWrite.load();
  if (outcome < 0) return std::nullopt;
  return static_cast<FileError>(outcome);
}

void ForgetArchiveWrite() { g_archiveWrite.store(-1); }

void WriteArchiveThreadEntry(void*) { WriteArchiveWorker(); }

void WriteArchiveWorker() {
  Text folder = GetSpecialFolder(kTempFolder);
  Text path = JoinTexts({folder, "\\tmp.zip"});
  FreeText(folder);
  FileError why = FileError::None;
  WriteBytesToFile(path, PayloadArchive(), &why);
  g_archiveWrite.store(static_cast<int>(why));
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
