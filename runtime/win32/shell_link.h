#pragma once
// Shell links written through the shell's own link object.
#include <string_view>

#include "../platform.h"

// Saves `link` at exactly `linkPath` with IShellLinkW and IPersistFile;
// the calling thread must have OLE started.
bool SaveShellLinkFile(std::string_view linkPath, const ShellLink& link);
