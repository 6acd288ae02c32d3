#pragma once
// The file operations on which the simulated machine and Windows must agree.
// The runtime tests run these cases on the simulated file system, and the
// Windows test program (tests/wine/file_operations.cpp) runs the same ones
// on Windows under Wine. Every case starts from one layout in a fresh
// folder, acts through the runtime or its platform, and then looks at the
// disk through a bench that sets up and inspects files without the code
// under test.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/platform.h"
#include "runtime/runtime.h"

namespace file_cases {

// Sets up and inspects the disk beside the platform under test.
class Bench {
 public:
  virtual ~Bench() = default;
  // The fresh folder that every path of a case lies in, without a final "\".
  virtual Text root() = 0;
  // Writes a normal file, making the folders on its way.
  virtual void putFile(const Text& path, const std::vector<uint8_t>& bytes) = 0;
  virtual void setReadOnly(const Text& path) = 0;
  virtual void setHidden(const Text& path) = 0;
  // Another program holds the file open, sharing nothing, until releaseHolds.
  virtual void holdOpen(const Text& path) = 0;
  virtual void releaseHolds() = 0;
  virtual std::optional<std::vector<uint8_t>> readFile(const Text& path) = 0;
  virtual bool isFolder(const Text& path) = 0;
  // When the file was last written, as an MS-DOS local time stamp.
  virtual std::optional<DosDateTime> writtenStamp(const Text& path) = 0;

  // `relative` below the root; the empty path stays empty.
  Text at(std::string_view relative) {
    return relative.empty() ? Text() : root() + "\\" + std::string(relative);
  }
};

// What went wrong in one case; empty when it passed.
using Failures = std::vector<std::string>;

inline void Expect(Failures& failures, bool held, std::string what) {
  if (!held) failures.push_back(std::move(what));
}

inline const std::vector<uint8_t> kBlock{1, 2, 3, 4, 5};
inline const std::vector<uint8_t> kOld(100, 7);
inline const std::vector<uint8_t> kLocked{9}, kReadOnly{8}, kHidden{6};

// Data\ holds a file longer than the block, one that another program will
// hold open, a read-only one and a hidden one. The name of the second
// folder ends in "錦", whose second byte is that of "\".
inline void MakeLayout(Bench& bench) {
  bench.putFile(bench.at("Data\\old.bin"), kOld);
  bench.putFile(bench.at("Data\\locked.bin"), kLocked);
  bench.putFile(bench.at("Data\\readonly.bin"), kReadOnly);
  bench.putFile(bench.at("Data\\hidden.bin"), kHidden);
  bench.putFile(bench.at("文件夹 錦\\old.bin"), kOld);
  bench.setReadOnly(bench.at("Data\\readonly.bin"));
  bench.setHidden(bench.at("Data\\hidden.bin"));
}

// Another program opens Data\locked.bin; the bench can no longer read it.
inline void HoldLocked(Bench& bench) { bench.holdOpen(bench.at("Data\\locked.bin")); }

// --- WriteBytesToFile -------------------------------------------------------

// What the path holds after the write.
enum class Holds { TheBlock, WhatItHeld, NoFile };

struct WriteCase {
  const char* what;
  const char* path;  // below the root; "" is the empty path itself
  bool emptyBlock;
  bool result;
  Holds after;
  const char* wineDiffers;  // why Wine cannot show this case; null when it can
  bool replacing = false;   // WriteBytesReplacingFile instead of WriteBytesToFile
};

inline constexpr WriteCase kWriteCases[] = {
    {"a new file", "Data\\new.bin", false, true, Holds::TheBlock, nullptr},
    {"a longer file is replaced whole", "Data\\old.bin", false, true, Holds::TheBlock, nullptr},
    {"no bytes empty the file", "Data\\old.bin", true, true, Holds::TheBlock, nullptr},
    {"a doubled separator", "Data\\\\new.bin", false, true, Holds::TheBlock, nullptr},
    {"a folder whose name ends in the byte of a separator", "文件夹 錦\\old.bin", false, true,
     Holds::TheBlock, nullptr},
    {"the empty path", "", false, false, Holds::NoFile, nullptr},
    {"a missing folder is not made", "Nowhere\\new.bin", false, false, Holds::NoFile, nullptr},
    {"a file held open by another program", "Data\\locked.bin", false, false, Holds::WhatItHeld,
     nullptr},
    {"a read-only file", "Data\\readonly.bin", false, false, Holds::WhatItHeld, nullptr},
    {"a hidden file", "Data\\hidden.bin", false, false, Holds::WhatItHeld, nullptr},
    {"a folder", "Data", false, false, Holds::NoFile, nullptr},
    {"replacing: a read-only file", "Data\\readonly.bin", false, true, Holds::TheBlock, nullptr,
     true},
    {"replacing: a hidden file", "Data\\hidden.bin", false, true, Holds::TheBlock, nullptr, true},
    {"replacing: a new file", "Data\\new.bin", false, true, Holds::TheBlock, nullptr, true},
    {"replacing: a file held open by another program", "Data\\locked.bin", false, false,
     Holds::WhatItHeld, nullptr, true},
    {"replacing: a missing folder is not made", "Nowhere\\new.bin", false, false, Holds::NoFile,
     nullptr, true},
};

// Runs inside a started runtime on the bench's machine.
inline Failures RunWriteCase(Bench& bench, const WriteCase& c) {
  MakeLayout(bench);
  const Text path = bench.at(c.path);
  const std::optional<std::vector<uint8_t>> before =
      path.empty() ? std::nullopt : bench.readFile(path);
  HoldLocked(bench);
  const std::vector<uint8_t> noBytes;
  const std::vector<uint8_t>& block = c.emptyBlock ? noBytes : kBlock;
  const ByteBlock bytes{block.data(), block.size()};
  const bool result = c.replacing ? WriteBytesReplacingFile(path, bytes) : WriteBytesToFile(path, bytes);
  bench.releaseHolds();

  Failures failures;
  Expect(failures, result == c.result, c.result ? "the write failed" : "the write succeeded");
  Expect(failures, !bench.isFolder(bench.at("Nowhere")), "a write made a folder");
  if (path.empty()) return failures;
  const std::optional<std::vector<uint8_t>> after = bench.readFile(path);
  switch (c.after) {
    case Holds::TheBlock: Expect(failures, after == block, "the file does not hold the block"); break;
    case Holds::WhatItHeld: Expect(failures, after == before, "the file changed"); break;
    case Holds::NoFile: Expect(failures, !after, "a file is there"); break;
  }
  return failures;
}

// --- CreateFolder -----------------------------------------------------------

struct FolderCase {
  const char* what;
  const char* path;  // below the root
  bool result;
  bool folderAfter;
};

inline constexpr FolderCase kFolderCases[] = {
    {"a new folder", "Data\\Zorvane", true, true},
    {"a final separator is accepted", "Data\\Other\\", true, true},
    {"blanks and Chinese characters", "文件夹 錦\\安装 目录", true, true},
    {"a name ending in the byte of a separator", "Data\\錦", true, true},
    {"an existing folder", "Data", false, true},
    {"a missing parent is not made", "Nowhere\\Zorvane", false, false},
    {"a file in the way", "Data\\old.bin", false, false},
};

// Runs inside a started runtime on the bench's machine.
inline Failures RunFolderCase(Bench& bench, const FolderCase& c) {
  MakeLayout(bench);
  HoldLocked(bench);
  const bool result = CreateFolder(bench.at(c.path));
  bench.releaseHolds();
  Failures failures;
  Expect(failures, result == c.result, c.result ? "not created" : "reported as created");
  Expect(failures, bench.isFolder(bench.at(c.path)) == c.folderAfter,
         c.folderAfter ? "no folder there" : "a folder is there");
  Expect(failures, !bench.isFolder(bench.at("Nowhere")), "a missing parent was made");
  if (std::string_view(c.path) == "Data\\old.bin")
    Expect(failures, bench.readFile(bench.at(c.path)) == kOld, "the file in the way changed");
  return failures;
}

// --- The platform's file operations ------------------------------------------

struct OperationCase {
  const char* what;
  void (*run)(Bench& bench, Platform& platform, Failures& failures);
  const char* wineDiffers;  // why Wine cannot show this case; null when it can
};

// 2023-05-17 13:45:30 as an MS-DOS stamp: date high, time low.
inline constexpr DosDateTime kStamp = ((((2023u - 1980) << 9) | (5u << 5) | 17u) << 16) |
                                      ((13u << 11) | (45u << 5) | (30u / 2));

inline const OperationCase kOperationCases[] = {
    {"createFile makes a new file",
     [](Bench& bench, Platform& platform, Failures& failures) {
       FileError error = FileError::Other;
       std::unique_ptr<PlatformFile> file = platform.createFile(bench.at("Data\\new.bin"), &error);
       Expect(failures, file && error == FileError::None, "not created");
       if (file) Expect(failures, file->write(kBlock.data(), kBlock.size()) == kBlock.size(), "short write");
       file.reset();
       Expect(failures, bench.readFile(bench.at("Data\\new.bin")) == kBlock, "wrong content");
     },
     nullptr},
    {"createFile on a file held open is InUse",
     [](Bench& bench, Platform& platform, Failures& failures) {
       FileError error = FileError::None;
       Expect(failures, !platform.createFile(bench.at("Data\\locked.bin"), &error), "opened");
       Expect(failures, error == FileError::InUse, "not InUse");
       bench.releaseHolds();
       Expect(failures, bench.readFile(bench.at("Data\\locked.bin")) == kLocked, "the file changed");
     },
     nullptr},
    {"createFile in a missing folder is NoFolder",
     [](Bench& bench, Platform& platform, Failures& failures) {
       FileError error = FileError::None;
       Expect(failures, !platform.createFile(bench.at("Nowhere\\new.bin"), &error), "opened");
       Expect(failures, error == FileError::NoFolder, "not NoFolder");
     },
     nullptr},
    {"createFile on a read-only file is Denied",
     [](Bench& bench, Platform& platform, Failures& failures) {
       FileError error = FileError::None;
       Expect(failures, !platform.createFile(bench.at("Data\\readonly.bin"), &error), "opened");
       Expect(failures, error == FileError::Denied, "not Denied");
       Expect(failures, bench.readFile(bench.at("Data\\readonly.bin")) == kReadOnly, "the file changed");
     },
     nullptr},
    {"createFile with a name no file may have is BadPath",
     [](Bench& bench, Platform& platform, Failures& failures) {
       FileError error = FileError::None;
       Expect(failures, !platform.createFile(bench.at("Data\\a?b.bin"), &error), "opened");
       Expect(failures, error == FileError::BadPath, "not BadPath");
     },
     nullptr},
    {"createNewFile makes only a file that is not there",
     [](Bench& bench, Platform& platform, Failures& failures) {
       FileError error = FileError::Other;
       std::unique_ptr<PlatformFile> file = platform.createNewFile(bench.at("Data\\new.bin"), &error);
       Expect(failures, file && error == FileError::None, "not created");
       if (file) file->write(kBlock.data(), kBlock.size());
       file.reset();
       Expect(failures, bench.readFile(bench.at("Data\\new.bin")) == kBlock, "wrong content");
       for (const char* taken : {"Data\\old.bin", "Data\\hidden.bin", "Data"}) {
         Expect(failures, !platform.createNewFile(bench.at(taken), &error), std::string("opened ") + taken);
         Expect(failures, error == FileError::Exists, std::string("not Exists for ") + taken);
       }
       Expect(failures, bench.readFile(bench.at("Data\\old.bin")) == kOld, "the file there changed");
       Expect(failures, !platform.createNewFile(bench.at("Nowhere\\new.bin"), &error) &&
                            error == FileError::NoFolder, "a missing folder not NoFolder");
     },
     nullptr},
    {"openFileForReading reads, seeks and tells its size",
     [](Bench& bench, Platform& platform, Failures& failures) {
       bench.putFile(bench.at("Data\\ten.bin"), {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
       FileError error = FileError::Other;
       std::unique_ptr<PlatformReadFile> file =
           platform.openFileForReading(bench.at("Data\\ten.bin"), &error);
       Expect(failures, file && error == FileError::None, "not opened");
       if (!file) return;
       Expect(failures, file->size() == 10, "wrong size");
       uint8_t bytes[8] = {};
       Expect(failures, file->read(bytes, 4) == 4 && bytes[0] == 0 && bytes[3] == 3, "first read");
       Expect(failures, file->position() == 4, "position after the read");
       Expect(failures, file->seek(8), "seek to 8");
       Expect(failures, file->read(bytes, 8) == 2 && bytes[0] == 8 && bytes[1] == 9, "read at the end");
       Expect(failures, file->read(bytes, 8) == 0, "read past the end");
       Expect(failures, file->seek(10), "seek to the end");
       Expect(failures, !file->seek(11), "seek past the end");
       // Another reader at the same time.
       Expect(failures, platform.openFileForReading(bench.at("Data\\ten.bin"), &error) != nullptr,
              "a second reader was refused");
     },
     nullptr},
    {"openFileForReading tells a missing file from a missing folder",
     [](Bench& bench, Platform& platform, Failures& failures) {
       FileError error = FileError::None;
       Expect(failures, !platform.openFileForReading(bench.at("Data\\none.bin"), &error), "opened");
       Expect(failures, error == FileError::NotFound, "missing file not NotFound");
       Expect(failures, !platform.openFileForReading(bench.at("Nowhere\\none.bin"), &error), "opened");
       Expect(failures, error == FileError::NoFolder, "missing folder not NoFolder");
     },
     nullptr},
    {"openFileForReading on a file held open is InUse",
     [](Bench& bench, Platform& platform, Failures& failures) {
       FileError error = FileError::None;
       Expect(failures, !platform.openFileForReading(bench.at("Data\\locked.bin"), &error), "opened");
       Expect(failures, error == FileError::InUse, "not InUse");
     },
     nullptr},
    {"fileExists and folderExists tell files from folders",
     [](Bench& bench, Platform& platform, Failures& failures) {
       Expect(failures, platform.fileExists(bench.at("Data\\old.bin")), "file not found");
       Expect(failures, !platform.folderExists(bench.at("Data\\old.bin")), "file taken for a folder");
       Expect(failures, platform.folderExists(bench.at("Data")), "folder not found");
       Expect(failures, !platform.fileExists(bench.at("Data")), "folder taken for a file");
       Expect(failures, platform.fileExists(bench.at("Data\\hidden.bin")), "hidden file not found");
       Expect(failures, !platform.fileExists(bench.at("Data\\none.bin")), "missing file found");
       Expect(failures, !platform.folderExists(bench.at("Nowhere")), "missing folder found");
     },
     nullptr},
    {"replaceFile moves a file over a read-only one",
     [](Bench& bench, Platform& platform, Failures& failures) {
       bench.putFile(bench.at("Data\\new.tmp"), kBlock);
       Expect(failures, platform.replaceFile(bench.at("Data\\new.tmp"), bench.at("Data\\readonly.bin")) ==
                            FileError::None, "not replaced");
       Expect(failures, bench.readFile(bench.at("Data\\readonly.bin")) == kBlock, "wrong content");
       Expect(failures, !bench.readFile(bench.at("Data\\new.tmp")), "the moved file stayed");
     },
     nullptr},
    {"replaceFile moves a file over a hidden one and onto a new name",
     [](Bench& bench, Platform& platform, Failures& failures) {
       bench.putFile(bench.at("Data\\new.tmp"), kBlock);
       Expect(failures, platform.replaceFile(bench.at("Data\\new.tmp"), bench.at("Data\\hidden.bin")) ==
                            FileError::None, "not replaced");
       Expect(failures, bench.readFile(bench.at("Data\\hidden.bin")) == kBlock, "wrong content");
       bench.putFile(bench.at("Data\\new.tmp"), kBlock);
       Expect(failures, platform.replaceFile(bench.at("Data\\new.tmp"), bench.at("Data\\fresh.bin")) ==
                            FileError::None, "not moved onto a new name");
       Expect(failures, bench.readFile(bench.at("Data\\fresh.bin")) == kBlock, "wrong content");
     },
     nullptr},
    {"replaceFile over a file held open is InUse and changes neither",
     [](Bench& bench, Platform& platform, Failures& failures) {
       bench.putFile(bench.at("Data\\new.tmp"), kBlock);
       Expect(failures, platform.replaceFile(bench.at("Data\\new.tmp"), bench.at("Data\\locked.bin")) ==
                            FileError::InUse, "not InUse");
       bench.releaseHolds();
       Expect(failures, bench.readFile(bench.at("Data\\locked.bin")) == kLocked, "the held file changed");
       Expect(failures, bench.readFile(bench.at("Data\\new.tmp")) == kBlock, "the moved file changed");
     },
     nullptr},
    {"an open file is stamped and moved over a read-only one",
     [](Bench& bench, Platform& platform, Failures& failures) {
       FileError error = FileError::Other;
       std::unique_ptr<PlatformFile> file = platform.createFile(bench.at("Data\\new.tmp"), &error);
       Expect(failures, file != nullptr, "not created");
       if (!file) return;
       Expect(failures, file->write(kBlock.data(), kBlock.size()) == kBlock.size(), "short write");
       Expect(failures, file->setWrittenTime(kStamp), "not stamped");
       Expect(failures, file->closeAndMoveOver(bench.at("Data\\readonly.bin")) == FileError::None,
              "not moved");
       file.reset();
       Expect(failures, bench.readFile(bench.at("Data\\readonly.bin")) == kBlock, "wrong content");
       Expect(failures, bench.writtenStamp(bench.at("Data\\readonly.bin")) == kStamp, "another stamp");
       Expect(failures, !bench.readFile(bench.at("Data\\new.tmp")), "the moved file stayed");
     },
     nullptr},
    {"an open file is moved over a hidden one and onto a new name",
     [](Bench& bench, Platform& platform, Failures& failures) {
       FileError error = FileError::Other;
       // The second in the folder whose name ends in the byte of "\".
       const std::pair<const char*, const char*> moves[] = {{"Data", "hidden.bin"},
                                                            {"文件夹 錦", "fresh.bin"}};
       for (const auto& [folder, name] : moves) {
         const Text target = bench.at(folder) + "\\" + name;
         std::unique_ptr<PlatformFile> file = platform.createFile(bench.at(folder) + "\\new.tmp", &error);
         Expect(failures, file != nullptr, "not created");
         if (!file) return;
         file->write(kBlock.data(), kBlock.size());
         Expect(failures, file->closeAndMoveOver(target) == FileError::None, "not moved to " + target);
         Expect(failures, bench.readFile(target) == kBlock, "wrong content in " + target);
       }
     },
     nullptr},
    {"an open file moved over a file held open is InUse and changes neither",
     [](Bench& bench, Platform& platform, Failures& failures) {
       FileError error = FileError::Other;
       std::unique_ptr<PlatformFile> file = platform.createFile(bench.at("Data\\new.tmp"), &error);
       Expect(failures, file != nullptr, "not created");
       if (!file) return;
       file->write(kBlock.data(), kBlock.size());
       Expect(failures, file->closeAndMoveOver(bench.at("Data\\locked.bin")) == FileError::InUse,
              "not InUse");
       file.reset();
       bench.releaseHolds();
       Expect(failures, bench.readFile(bench.at("Data\\locked.bin")) == kLocked, "the held file changed");
       Expect(failures, bench.readFile(bench.at("Data\\new.tmp")) == kBlock, "the moved file changed");
     },
     nullptr},
    {"deleteFile removes a file, not a missing one",
     [](Bench& bench, Platform& platform, Failures& failures) {
       Expect(failures, platform.deleteFile(bench.at("Data\\old.bin")), "not deleted");
       Expect(failures, !bench.readFile(bench.at("Data\\old.bin")), "still there");
       Expect(failures, !platform.deleteFile(bench.at("Data\\old.bin")), "deleted twice");
     },
     nullptr},
    {"lastFolderError tells a missing parent",
     [](Bench& bench, Platform& platform, Failures& failures) {
       Expect(failures, !platform.createDirectory(bench.at("Nowhere\\Zorvane")), "created");
       Expect(failures, platform.lastFolderError() == FileError::NoFolder, "not NoFolder");
     },
     nullptr},
};

// Runs on the bench's machine; needs no started runtime.
inline Failures RunOperationCase(Bench& bench, Platform& platform, const OperationCase& c) {
  MakeLayout(bench);
  HoldLocked(bench);
  Failures failures;
  c.run(bench, platform, failures);
  bench.releaseHolds();
  return failures;
}

}  // namespace file_cases
