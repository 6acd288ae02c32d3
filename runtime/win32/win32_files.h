#pragma once
// Files and folders on the real machine; paths in code page 936.
#include <memory>
#include <optional>
#include <string_view>

#include "../platform.h"

// The desktop (3), Start Menu (5) or temporary (11) folder; nothing for
// another number or when the system gives none.
std::optional<Text> SpecialFolderPath(int folder);

// Creates or empties `path` for writing, shared with nobody; null on failure.
std::unique_ptr<PlatformFile> OpenFileForWriting(std::string_view path);

// Creates one folder; a final "\" is accepted.
bool MakeDirectory(std::string_view path);
