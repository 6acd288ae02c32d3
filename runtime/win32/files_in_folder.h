#pragma once
// Files made in a held folder and moved within it through the folder's own
// handle, so that no path looked up again on the way can lead them
// elsewhere; what they replace is looked at without following it.
#include <memory>
#include <string_view>

#include "../platform.h"

// Platform::createNewFileIn on the real machine.
std::unique_ptr<PlatformFile> CreateNewFileIn(const PlatformFolder& folder, std::string_view path,
                                              FileError* error);
