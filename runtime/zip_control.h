#pragma once
// The ZIP control: unpacks an archive into a folder, raising its progress
// event (event 1, the value 0..100) after each entry written.
#include <cstdint>
#include <string_view>

#include "text.h"
#include "window_template.h"

// Why the last unpacking of the process failed, in terms a user is told.
enum class UnpackFailure {
  None,
  ArchiveMissing,      // no archive file at the path
  ArchiveDamaged,      // not a ZIP archive, damaged, or an entry's data is bad
  FolderNotCreatable,  // the destination or a folder in it cannot be made
  FileInUse,           // a file to replace is held open by another program
  Denied,              // no permission to write there
  DiskFull,            // no room left on the disk
  UnsafeEntry,         // an entry would land outside the destination
  Other,
};

// Unpacks every entry of `archive` into `destination`, creating the folder
// (and missing parents) first. 1 when every entry was written or a handler
// asked to stop, 0 on a failure after the archive was found, -1 when there
// is no archive. A failed unpacking raises no event of 100.
int32_t UnpackArchive(ControlRef zip, std::string_view archive, std::string_view destination);

// The full output path of the entry last reported by any ZIP control of the
// process; empty before the first event.
Text GetLastUnpackedPath(ControlRef zip);

// Why the last unpacking failed; None after one that succeeded.
UnpackFailure LastUnpackFailure();
