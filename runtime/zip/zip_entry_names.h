#pragma once
// Entry names of a ZIP archive as the unpacking takes them: code page 936
// bytes as stored, "/" or "\" between folders.
#include <string_view>

#include "../path_names.h"
#include "../text.h"

// Whether the name stays inside the folder it is unpacked into, whatever
// Windows makes of it: no absolute, drive, stream, network or device path, no
// ".." or other component ending in a dot or a blank, no reserved device name,
// no control character or one of <>"|?*, and well-formed code page 936.
bool IsSafeEntryName(std::string_view name);

// Whether the name's last character (not a trail byte) is a separator: the
// entry stands for a folder.
bool NamesFolder(std::string_view name);

// The name as a relative path: every "/" turned into "\".
Text EntryNameAsPath(std::string_view name);
