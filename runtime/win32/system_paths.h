#pragma once
// Paths that the system hands to the runtime, in code page 936.
#include <optional>
#include <string_view>

#include "../platform.h"

// `path` in code page 936: as it is when 936 can write it, else its short
// (8.3) form, which names the same file; nothing when neither can be written
// (short names off, or the path not there). Never another file's path.
std::optional<Text> PathAsText(std::wstring_view path);

// The desktop (3), Start Menu (5) or temporary (11) folder.
FolderLookup SpecialFolderPath(int folder);
