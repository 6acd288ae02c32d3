#pragma once
// minizip's file functions over the platform's files, so that the one
// reader works on Windows (through its W functions) and on the simulated
// file system alike.
#include "ioapi.h"
#include "../platform.h"

// The archive, opened once by the caller: minizip reads it through this
// file, whatever path it is handed, and never opens another by name.
struct ZipFileAccess {
  PlatformReadFile& file;
  void* archive = nullptr;  // the stream minizip has open, for ReadArchive
};

// Functions for unzOpen2_64, which read `access.file` (the path given to
// unzOpen2_64 is not used); `access` must outlive the archive handle.
zlib_filefunc64_def PlatformZipFileFunctions(ZipFileAccess& access);

// Reads up to `size` bytes of the archive that minizip has open, from
// `offset`; the count read, short at the end or on an error. For an entry's
// data, which minizip would copy a byte at a time.
size_t ReadArchive(ZipFileAccess& access, uint64_t offset, uint8_t* data, size_t size);
