#pragma once
// Folders held through a handle that shares no deleting, so that nobody can
// delete, rename or replace them, and the names in them judged by where the
// system says they really are.
#include <windows.h>

#include <memory>
#include <string>
#include <string_view>

#include "../platform.h"

class Win32HeldFolder : public PlatformFolder {
 public:
  Win32HeldFolder(HANDLE handle, std::wstring finalPath)
      : handle_(handle), finalPath_(std::move(finalPath)) {}
  ~Win32HeldFolder() override { CloseHandle(handle_); }
  Win32HeldFolder(const Win32HeldFolder&) = delete;
  Win32HeldFolder& operator=(const Win32HeldFolder&) = delete;
  HANDLE handle() const { return handle_; }
  // Where the folder is, every link resolved, in the system's own form.
  const std::wstring& finalPath() const { return finalPath_; }
  // Where the name of `path`'s last part is in this folder, in that form.
  std::wstring finalPathOfName(std::string_view path) const;

 private:
  HANDLE handle_;
  const std::wstring finalPath_;
};

// Where the system reached through `handle`, every link resolved (also the
// Unix links that Wine follows without calling them links); empty when it
// cannot say.
std::wstring FinalPathOf(HANDLE handle);

// Whether two final paths name the same place, compared as the file system
// compares names: without case.
bool SamePlace(const std::wstring& a, const std::wstring& b);

// What the handle opened at `path` is, when `path` is to name something in
// `folder`: a link, a file with other names too (a hard link) or anything
// that is not there under that name (a link on the way) is Link.
PlaceKind Judge(HANDLE handle, std::string_view path, const Win32HeldFolder& folder);

// Holds the folder `path` so that nobody can delete or rename it, judged as
// Platform::holdFolder says; null with `kind` telling why not.
std::unique_ptr<PlatformFolder> HoldFolder(std::string_view path, const PlatformFolder* parent,
                                           PlaceKind* kind);
// What stands at `path` in the held `folder`, as Platform::placeInFolder says.
PlaceKind PlaceInFolder(std::string_view path, const PlatformFolder& folder);
