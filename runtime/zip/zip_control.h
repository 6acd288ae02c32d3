#pragma once
// The ZIP control: unpacks an archive into a folder, raising its progress
// event (event 1, the value 0..100) after each entry written.
#include <cstdint>
#include <optional>
#include <string_view>

#include "../byte_block.h"
#include "../text.h"
#include "../window_template.h"

// The progress event of a ZIP control. Its handler takes the value; one that
// answers false (an AnsweringValueHandler) stops the unpacking after the
// entry just written.
constexpr int kUnpackProgressEvent = 1;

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
  LinkInDestination,   // a folder or file of the destination leads elsewhere
  UnusableFolderName,  // a name of the destination ends in a blank or a dot
  Other,
};

// Unpacks every entry of `archive` into `destination`, creating the folder
// (and missing parents) first, on the calling (user-interface) thread.
// 1 when every entry was written (events value(0, n) .. value(n-1, n), then
// 100) or a handler asked to stop or let the control's window be closed (no
// entry and no event after it); 0 on a failure after
// the archive was found; -1 when there is no archive. A failure raises no
// further event and never 100: one before the entries are counted raises
// none, one at entry k only those of the entries before it.
//
// The archive is opened once, shared for reading only, and every entry is
// read through that one open file. With `expected`, the file must be exactly
// those bytes, or the archive counts as damaged and nothing is written.
//
// Each file is inflated into a temporary file beside it and moved over an
// earlier copy only once its size and CRC-32 are right; entry names that
// could reach outside `destination` fail the unpacking before anything of
// them is written.
//
// The folder above `destination` may be anything, but `destination` and
// every folder and file in it are the unpacking's own: a link there (or one
// on the way to it) is never followed or written through, and fails the
// unpacking (LinkInDestination). The folders it uses stay held until the
// call returns, so that none can be swapped meanwhile, also while the
// handlers of its events write there.
//
// The archive must be complete when this is called: a caller whose archive
// is written by a started thread waits for it with WaitForStartedThreads.
int32_t UnpackArchive(ControlRef zip, std::string_view archive, std::string_view destination,
                      std::optional<ByteBlock> expected = std::nullopt);

// The full output path of the entry last reported by any ZIP control of the
// process; empty before the first event.
Text GetLastUnpackedPath(ControlRef zip);

// Why the last unpacking failed; None after one that succeeded or stopped.
UnpackFailure LastUnpackFailure();

// The path the last failure was about: with LinkInDestination the link (a
// file, or a folder that leads elsewhere); with UnusableFolderName the path
// up to the name refused; the archive when it could not be opened (FileInUse,
// Denied, Other); the file of the entry that could not be written, or whose
// data was bad; empty otherwise.
Text LastUnpackFailurePath();
