#pragma once
// What stopped an installation, and how the user is told.
#include "../runtime/file_error.h"
#include "../runtime/text.h"
#include "../runtime/zip_control.h"

enum class FailedStep {
  WritingArchive,  // the worker's "tmp.zip"
  Unpacking,       // the program files out of the archive
  WritingProgram,  // a carried program into the product folder
};

enum class FailureReason {
  ArchiveMissing,
  ArchiveDamaged,      // also: an archive that holds no file
  UnsafeEntry,
  LinkInProductFolder,  // the product folder or something in it leads elsewhere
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
  // WritingProgram: the path of the program that was not written;
  // LinkInProductFolder: the path of the link.
  Text file;
};

// The status line under the bar, and the message of the box.
Text FailureStatusLine(const InstallFailure& failure);
Text FailureMessage(const InstallFailure& failure);

// Stops the progress counter with the bar where it stands, writes the
// failure to the status line and shows it in a box owned by the installer
// window; returns when the user has closed the box.
void ReportInstallFailure(const InstallFailure& failure);
