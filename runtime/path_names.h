#pragma once
// Paths as texts: code page 936, "\" between names, stepped through by whole
// characters so that a trail byte 0x5C is never taken for a separator.
#include <string_view>

#include "text.h"

// The path with one "\" between names ("/" taken for "\"), so that one
// folder has one path; a network path's leading pair stays.
Text TidyPath(std::string_view path);

// The folder part of a path, up to and with its last "\"; empty when it
// names no folder.
std::string_view FolderPart(std::string_view path);

// The last name of a path, separators at its end left out.
std::string_view LastName(std::string_view path);

// A folder's path without its final separator, but for a root's ("D:\").
std::string_view WithoutFinalSeparator(std::string_view path);

// The first name of a tidy path that ends in a blank or a dot ("." and ".."
// too), which Windows would drop or read as a step: the path up to and with
// that name; empty when there is none. A drive ("D:") is no such name.
std::string_view NameEndingInBlankOrDot(std::string_view path);
