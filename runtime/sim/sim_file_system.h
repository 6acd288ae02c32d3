#pragma once
// An in-memory file system that behaves like Windows' where the installer
// depends on it: drive letters, "\" separators (doubled ones work), names
// compared without case, read-only and hidden files, files held open without
// sharing, and a capacity after which writes fail.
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
  // A read-only or hidden file, which Windows will not create anew.
  bool refusesCreate(std::string_view path) const;
  bool setReadOnly(std::string_view path, bool readOnly);
  bool setHidden(std::string_view path, bool hidden);
  // Removes a file or a folder with all it holds.
  bool remove(std::string_view path);
  // Another process holds the file open without sharing.
  bool holdOpen(std::string_view path, bool held);
  // Every path below a folder, in upper case (for assertions).
  std::vector<Text> list(std::string_view folder) const;

  // What the program's calls do.
  enum class OpenResult { Ok, NoFolder, Denied, InUse, BadPath };
  OpenResult openForWriting(std::string_view path, int* handle);
  size_t write(int handle, const uint8_t* data, size_t size);
  void close(int handle);
  bool createFolder(std::string_view path);
  // Moves a closed file over `to` in one step, as a rename over a file does:
  // refused for a target that is open, held, read-only or a folder.
  FileError replace(std::string_view from, std::string_view to);
  // Deletes a closed file that is not read-only.
  bool deleteFile(std::string_view path);

 private:
  struct Node {
    Text name;  // as first given
    bool folder = false;
    std::vector<uint8_t> data;
    bool readOnly = false, hidden = false, heldByOther = false;
    int openHandles = 0;
  };
  // Resolves a path to its key (upper case, single separators), or nothing
  // when it cannot name a file on a drive.
  std::optional<std::string> key(std::string_view path) const;
  static std::string parentKey(const std::string& key);
  Node* find(const std::string& key);
  bool setFlag(std::string_view path, bool Node::*flag, bool value);
  const Node* find(const std::string& key) const;

  std::map<std::string, Node> nodes_;
  std::map<int, std::string> handles_;
  int nextHandle_ = 1;
  Text current_ = "C:\\";
  uint64_t capacity_ = UINT64_MAX;
};
