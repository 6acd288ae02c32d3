#pragma once
// The worker that writes the carried archive to the temporary folder.
#include <optional>

#include "../runtime/file_error.h"

// Thread entry; the parameter is not used.
void WriteArchiveThreadEntry(void* unused);
void WriteArchiveWorker();

// How the worker's write of "tmp.zip" went in this run: FileError::None when
// the whole archive is in place, nothing while no worker has finished.
std::optional<FileError> ArchiveWriteOutcome();
// Forgets the outcome of an earlier run in this process.
void ForgetArchiveWrite();
