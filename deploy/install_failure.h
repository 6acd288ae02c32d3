#pragma once
// What stopped an installation, and how the user is told.
#include "../runtime/file_error.h"
#include "../runtime/text.h"
#include "../runtime/zip/zip_control.h"

enum class FailedStep {
  WritingArchive,  // the worker's "tmp.zip"
  ReadingArchive,  // "tmp.zip" could not be opened for the unpacking
  Unpacking,       // the program files out of the archive
  WritingProgram,  // a carried program into the product folder
};

enum class FailureReason {
  ArchiveMissing,
  ArchiveDamaged,      // also: an archive that holds no file
  UnsafeEntry,
  LinkInProductFolder,  // the product folder or something in it leads elsewhere
  UnusableFolderName,   // a folder name of the install folder ends in a blank or a dot
  FolderNotCreatable,
  FolderMissing,
  BadPath,
  InUse,
  Denied,
  DiskFull,
  Other,
};

FailureReason ReasonOf(FileError error);
FailureReason ReasonOf(UnpackFailure failure);

struct InstallFailure {
  FailedStep step = FailedStep::Unpacking;
  FailureReason reason = FailureReason::Other;
  // The path of the file that was not written or read, when one was.
  Text file;
  // The path the reason names: the link (LinkInProductFolder), or the folder
  // whose name cannot be used (UnusableFolderName).
  Text named;
  // InUse: the installed Zorvane program runs, and so may hold the file.
  bool zorvaneRuns = false;
};

// The failure of a carried program written to `path` for `why`.
InstallFailure ProgramNotWritten(std::string_view path, FileError why);

// The status line under the bar, and the message of the box.
Text FailureStatusLine(const InstallFailure& failure);
Text FailureMessage(const InstallFailure& failure);

// Stops the progress counter with the bar where it stands, writes the
// failure to the status line and shows it in a box owned by the installer
// window; returns when the user has closed the box. A file in use is said
// to be Zorvane's only when the installed program runs.
void ReportInstallFailure(InstallFailure failure);
