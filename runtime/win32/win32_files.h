#pragma once
// Files and folders on the real machine; paths in code page 936, converted
// to UTF-16 for the W functions.
#include <windows.h>

#include <memory>
#include <string_view>

#include "../platform.h"

// Why a file call failed, from the system's error code.
FileError FileErrorFromSystem(DWORD code);

// Opens an existing file for reading, shared with other readers only.
std::unique_ptr<PlatformReadFile> OpenFileForReading(std::string_view path, FileError* error);

bool FolderExists(std::string_view path);

// Creates one folder (a final "\" is accepted); false with the reason in
// `error` when it is not made.
bool MakeDirectory(std::string_view path, FileError* error);
