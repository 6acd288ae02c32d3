#pragma once
// An in-memory file system that behaves like Windows' where the installer
// depends on it: drive letters, "\" separators (doubled ones work), names
// compared without case, read-only and hidden files, files held open without
// sharing, and a capacity after which writes fall short. Files open for
// reading share reading only; a file open anywhere cannot be written,
// replaced or deleted. Links to folders and files are followed by paths
// through them, hard links are other names of one file, and held folders
// cannot be renamed (but an empty one can become a mount point).
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "../file_error.h"
#include "../text.h"

class SimFileSystem {
 public:
  SimFileSystem();

  void setCurrentDirectory(std::string_view path) { current_ = Text(path); }
  const Text& currentDirectory() const { return current_; }
  // Bytes all files may hold together; writes beyond it fail part way.
  void setCapacity(uint64_t bytes) { capacity_ = bytes; }
  uint64_t usedBytes() const;

  // Test-side helpers; paths as the program would give them.
  bool makeFolders(std::string_view path);  // with every missing parent
  bool putFile(std::string_view path, std::vector<uint8_t> bytes);
  std::optional<std::vector<uint8_t>> readFile(std::string_view path) const;
  bool isFile(std::string_view path) const;
  bool isFolder(std::string_view path) const;
  bool setReadOnly(std::string_view path, bool readOnly);
  bool setHidden(std::string_view path, bool hidden);
  // Removes a file or a folder with all it holds.
  bool remove(std::string_view path);
  // Another process holds the file open for writing without sharing; or,
  // with `sharingAll`, sharing reading, writing and deleting: either way it
  // cannot be replaced or deleted, nor read by a reader that shares no
  // writing.
  bool holdOpen(std::string_view path, bool held, bool sharingAll = false);
  // Another process makes the file `path` with `bytes` just as the next
  // openForWriting of that path begins: the race of a name found free.
  void makeFileOnNextWriteOpen(std::string_view path, std::vector<uint8_t> bytes);
  // A link at `path`, where nothing is yet, to the folder or file `target`
  // (which need not exist): a junction or symbolic link.
  bool makeLink(std::string_view path, std::string_view target);
  // A second name at `path`, where nothing is yet, for the existing file
  // `target`: what is done to the file through one name is done through both.
  bool makeHardLink(std::string_view path, std::string_view target);
  // Another user turns the empty folder at `path` into a mount point of
  // `target`, as Windows lets anyone who may write into the folder do, also
  // while the folder is held. Refused for a folder that holds anything.
  bool makeMountPoint(std::string_view path, std::string_view target);
  // Whether the last name of `path` is a link (of any kind).
  bool isLink(std::string_view path) const;
  // Whether both paths lead to the same file.
  bool sameFile(std::string_view a, std::string_view b) const;
  // Another program that the sharing does not hold back (a Unix process
  // under Wine) writes `bytes` into the file at `offset`.
  bool overwrite(std::string_view path, uint64_t offset, const std::vector<uint8_t>& bytes);
  // Every path below a folder, in upper case (for assertions).
  std::vector<Text> list(std::string_view folder) const;
  // Every file and folder with its state, by key (to compare whole disks).
  struct Entry {
    bool folder = false;
    std::vector<uint8_t> data;
    bool readOnly = false, hidden = false;
    std::optional<uint32_t> time;
    std::optional<std::string> link;  // the key a link leads to
    bool operator==(const Entry&) const = default;
  };
  std::map<std::string, Entry> snapshot() const;
  bool isReadOnly(std::string_view path) const;
  bool isHidden(std::string_view path) const;
  // The time stamp last set on the file, as a ZIP entry stores it.
  std::optional<uint32_t> fileTime(std::string_view path) const;

  // What the program's calls do.
  enum class OpenResult { Ok, NotFound, NoFolder, Denied, InUse, BadPath, Exists, DiskFull, Link };
  // Creates or empties the file; with `onlyNew`, Exists when a file or
  // folder has the name.
  OpenResult openForWriting(std::string_view path, int* handle, bool onlyNew = false);
  // Writes what fits, as the system does: a count short of `size` when the
  // disk fills, and DiskFull in `error` only when not a byte fits.
  size_t write(int handle, const uint8_t* data, size_t size, OpenResult* error);
  OpenResult openForReading(std::string_view path, int* handle);
  // Reads up to `size` bytes at `offset` of a file open for reading.
  size_t read(int handle, uint64_t offset, uint8_t* data, size_t size) const;
  uint64_t sizeOf(int handle) const;
  void close(int handle);
  bool createFolder(std::string_view path);
  // Why the last createFolder failed.
  OpenResult lastFolderResult() const { return lastFolderResult_; }
  bool folderExists(std::string_view path) const { return isFolder(path); }
  // Moves a file over another in one step, as Windows does within a folder.
  OpenResult replace(std::string_view from, std::string_view to);
  // The time stamp of a file open for writing.
  bool setTime(int handle, uint32_t stamp);
  // The key of what `handle` has open (where its path led).
  const std::string& keyOf(int handle) const;
  // Moves the file open for writing as `handle` to the name `name` in the
  // folder whose key is `folderKey`, looked up there and nowhere else; what
  // stands there is not followed: a link is Link, a folder Denied, a marked
  // file Denied unless `overMarked` (then replaced, marks and all), a file
  // open elsewhere InUse. The file stays open.
  OpenResult moveOpenFile(int handle, const std::string& folderKey, std::string_view name,
                          bool overMarked);
  // Closes the file open for writing as `handle` and removes it.
  void closeAndRemove(int handle);
  OpenResult deleteFile(std::string_view path);
  // Another program renames a folder, as a first step to putting a link in
  // its place; refused (InUse) while it is held or a file in it is open,
  // unless it is one that no sharing holds back (`unheld`: a Unix process
  // under Wine).
  OpenResult renameFolder(std::string_view from, std::string_view to, bool unheld = false);

  // What stands at a name, a link there not followed.
  enum class Place { Missing, File, Folder, Link };
  // With `folderKey`, a path that leads anywhere but into that folder is a
  // link on the way.
  Place placeOf(std::string_view path, const std::string* folderKey = nullptr) const;
  // Holds the folder at `path` (links followed) until released: its key,
  // nothing when no folder is there.
  std::optional<std::string> holdFolder(std::string_view path);
  // Lets go of a folder that holdFolder held.
  void releaseFolder(const std::string& key);
  // The key of the folder that holds the file `key`.
  static std::string parentKey(const std::string& key);

 private:
  struct Node {
    Text name;  // as first given
    bool folder = false;
    std::vector<uint8_t> data;
    bool readOnly = false, hidden = false, heldByOther = false, heldSharingAll = false;
    bool hardLink = false;  // with `link`: another name of that file
    int openHandles = 0;  // open for writing, shared with nobody
    int readers = 0;      // open for reading, shared for reading
    int holders = 0;      // held as a folder, shared with no renaming
    std::optional<uint32_t> time;
    std::optional<std::string> link;  // a link: the key it leads to
    bool inUse() const { return heldByOther || heldSharingAll || openHandles > 0 || readers > 0; }
  };
  struct Handle {
    std::string key;
    bool reading = false;
  };
  // Resolves a path to its key (upper case, single separators, links
  // followed), or nothing when it cannot name a file on a drive.
  std::optional<std::string> key(std::string_view path) const;
  // The same with a link at the last name left as it is: the name itself.
  std::optional<std::string> nameKey(std::string_view path) const;
  // The key of the path's names alone, before any link is followed.
  std::optional<std::string> lexicalKey(std::string_view path) const;
  // `key` with every link on the way followed, the last name's only with
  // `followLast`; nothing for links in a loop.
  std::optional<std::string> resolve(std::string key, bool followLast) const;
  Node* find(const std::string& key);
  bool setFlag(std::string_view path, bool Node::*flag, bool value);
  const Node* find(const std::string& key) const;

  std::map<std::string, Node> nodes_;
  std::map<int, Handle> handles_;
  std::map<std::string, std::vector<uint8_t>> filesMadeOnOpen_;  // by key
  OpenResult lastFolderResult_ = OpenResult::Ok;
  int nextHandle_ = 1;
  Text current_ = "C:\\";
  uint64_t capacity_ = UINT64_MAX;
};
