#pragma once
// Files and folders on the real machine; paths in code page 936, converted
// to UTF-16 for the W functions.
#include <windows.h>

#include <memory>
#include <string_view>

#include "../platform.h"

// Why a file call failed, from the system's error code.
FileError FileErrorFromSystem(DWORD code);

// Creates or empties `path` for writing, shared with nobody; null on
// failure, with the reason in `error` when given. A `movable` file is opened
// so that closeAndMoveOver can rename it through its handle.
std::unique_ptr<PlatformFile> CreateFileForWriting(std::string_view path, FileError* error,
                                                   bool movable = false);
// The same for a name that no file or folder has yet; Exists when one has.
std::unique_ptr<PlatformFile> CreateNewFile(std::string_view path, FileError* error);

// Opens an existing file for reading, shared with other readers only.
std::unique_ptr<PlatformReadFile> OpenFileForReading(std::string_view path, FileError* error);

bool FileExists(std::string_view path);
bool FolderExists(std::string_view path);
// A read-only, hidden or system file, which CREATE_ALWAYS refuses.
bool FileRefusesCreate(std::string_view path);

// Creates one folder (a final "\" is accepted); false with the reason in
// `error` when it is not made.
bool MakeDirectory(std::string_view path, FileError* error);

// Moves `from` over `to` in one step; a read-only or hidden file at `to` is
// replaced too, and keeps its attributes when the move fails.
FileError ReplaceFile(std::string_view from, std::string_view to);

bool DeleteOneFile(std::string_view path);

// Holds the folder `path` so that nobody can delete or rename it, judged as
// Platform::holdFolder says; null with `kind` telling why not.
std::unique_ptr<PlatformFolder> HoldFolder(std::string_view path, const PlatformFolder* parent,
                                           PlaceKind* kind);
// What stands at `path` in the held `folder`, as Platform::placeInFolder says.
PlaceKind PlaceInFolder(std::string_view path, const PlatformFolder& folder);
