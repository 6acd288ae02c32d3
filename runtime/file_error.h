#pragma once
// Why a file operation failed, in the terms a user is told.

enum class FileError {
  None,
  NotFound,     // no such file
  NoFolder,     // a folder on the way is missing
  Denied,       // no permission (read-only, protected place)
  InUse,        // another program holds the file open
  DiskFull,     // no room left on the disk
  BadPath,      // the path cannot name a file
  Exists,       // a file or folder has the name already
  Link,         // a link stands at the name, or a file that has other names too
  LeadsElsewhere,  // a link on the way: the file would not land in its folder
  Other,
};
