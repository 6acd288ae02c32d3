#pragma once
// minizip's file functions over the platform's files, so that the one
// reader works on Windows (through its W functions) and on the simulated
// file system alike.
#include "ioapi.h"
#include "platform.h"

// The platform an archive is read through, and why its opening failed.
struct ZipFileAccess {
  Platform& platform;
  FileError openError = FileError::None;
};

// Functions for unzOpen2_64, whose path is then a code page 936 path. They
// open for reading only; `access` must outlive the archive handle.
zlib_filefunc64_def PlatformZipFileFunctions(ZipFileAccess& access);
