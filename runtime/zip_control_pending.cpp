// Stands in for the ZIP control while its own source is not in the tree, so
// that the product links: nothing in the product unpacks yet. Every
// unpacking fails as if there were no archive.
#include "zip_control.h"

int32_t UnpackArchive(ControlRef, std::string_view, std::string_view) { return -1; }

Text GetLastUnpackedPath(ControlRef) { return Text(); }

UnpackFailure LastUnpackFailure() { return UnpackFailure::ArchiveMissing; }
