#pragma once
// The worker that writes the carried archive to the temporary folder.

// Thread entry; the parameter is not used.
void WriteArchiveThreadEntry(void* unused);
void WriteArchiveWorker();
