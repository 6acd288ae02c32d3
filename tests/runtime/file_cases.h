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
  // Another program holds the file open, sharing nothing (or, with
  // `sharingAll`, sharing reading, writing and deleting), until releaseHolds.
  virtual void holdOpen(const Text& path, bool sharingAll = false) = 0;
  virtual void releaseHolds() = 0;
  // A symbolic link at `path` to `target`, which need not exist.
  virtual void makeLink(const Text& path, const Text& target) = 0;
  // A second name at `path` for the file `target`.
  virtual void makeHardLink(const Text& path, const Text& target) = 0;
  virtual std::optional<std::vector<uint8_t>> readFile(const Text& path) = 0;
  virtual bool isFolder(const Text& path) = 0;
  virtual bool isReadOnly(const Text& path) = 0;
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
inline const std::vector<uint8_t> kLocked{9}, kReadOnly{8}, kHidden{6}, kShared{5}, kOutside{4};

// Data\ holds a file longer than the block, one that another program will
// hold open, one it will hold open sharing everything, a read-only one and a
// hidden one, and three links to the read-only Outside\readonly.bin or
// beside it: a symbolic one, a hard one and one that leads nowhere. The
// name of the second folder ends in "錦", whose second byte is that of "\".
inline void MakeLayout(Bench& bench) {
  bench.putFile(bench.at("Data\\old.bin"), kOld);
  bench.putFile(bench.at("Data\\locked.bin"), kLocked);
  bench.putFile(bench.at("Data\\shared.bin"), kShared);
  bench.putFile(bench.at("Data\\readonly.bin"), kReadOnly);
  bench.putFile(bench.at("Data\\hidden.bin"), kHidden);
  bench.putFile(bench.at("文件夹 錦\\old.bin"), kOld);
  bench.putFile(bench.at("Outside\\readonly.bin"), kOutside);
  bench.setReadOnly(bench.at("Data\\readonly.bin"));
  bench.setHidden(bench.at("Data\\hidden.bin"));
  bench.makeLink(bench.at("Data\\symlink.bin"), bench.at("Outside\\readonly.bin"));
  bench.makeHardLink(bench.at("Data\\hardlink.bin"), bench.at("Outside\\readonly.bin"));
  bench.makeLink(bench.at("Data\\dangling.bin"), bench.at("Outside\\none.bin"));
  bench.makeLink(bench.at("Data\\Away"), bench.at("Outside"));
  bench.setReadOnly(bench.at("Outside\\readonly.bin"));
}

// Other programs open Data\locked.bin and Data\shared.bin; the bench can
// no longer read the first.
inline void HoldLocked(Bench& bench) {
  bench.holdOpen(bench.at("Data\\locked.bin"));
  bench.holdOpen(bench.at("Data\\shared.bin"), true);
}

// The file outside that the links lead to is as it was, mark and all, and
// nothing new is beside it.
inline void ExpectOutsideUntouched(Bench& bench, Failures& failures) {
  Expect(failures, bench.readFile(bench.at("Outside\\readonly.bin")) == kOutside,
         "the file outside changed");
  Expect(failures, bench.isReadOnly(bench.at("Outside\\readonly.bin")),
         "the file outside lost its read-only mark");
  Expect(failures, !bench.readFile(bench.at("Outside\\none.bin")), "a file was made outside");
}

// --- WriteBytesToFile -------------------------------------------------------

// What the path holds after the write.
enum class Holds { TheBlock, WhatItHeld, NoFile };

struct WriteCase {
  const char* what;
  const char* path;  // below the root; "" is the empty path itself
  bool emptyBlock;
  FileError why;  // None: the write succeeds
  Holds after;
  const char* wineDiffers;  // why Wine cannot show this case; null when it can
  bool replacing = false;   // WriteBytesReplacingFile instead of WriteBytesToFile
};

inline constexpr WriteCase kWriteCases[] = {
    {"a new file", "Data\\new.bin", false, FileError::None, Holds::TheBlock, nullptr},
    {"a longer file is replaced whole", "Data\\old.bin", false, FileError::None, Holds::TheBlock,
     nullptr},
    {"no bytes empty the file", "Data\\old.bin", true, FileError::None, Holds::TheBlock, nullptr},
    {"a doubled separator", "Data\\\\new.bin", false, FileError::None, Holds::TheBlock, nullptr},
    {"a folder whose name ends in the byte of a separator", "文件夹 錦\\old.bin", false,
     FileError::None, Holds::TheBlock, nullptr},
    {"the empty path", "", false, FileError::BadPath, Holds::NoFile, nullptr},
    {"a missing folder is not made", "Nowhere\\new.bin", false, FileError::NoFolder, Holds::NoFile,
     nullptr},
    {"a file held open by another program", "Data\\locked.bin", false, FileError::InUse,
     Holds::WhatItHeld, nullptr},
    {"a file held open by another program that shares everything", "Data\\shared.bin", false,
     FileError::InUse, Holds::WhatItHeld, nullptr},
    {"a read-only file", "Data\\readonly.bin", false, FileError::Denied, Holds::WhatItHeld, nullptr},
    {"a hidden file", "Data\\hidden.bin", false, FileError::Denied, Holds::WhatItHeld, nullptr},
    {"a folder", "Data", false, FileError::Denied, Holds::NoFile, nullptr},
    // An earlier copy marked read-only or hidden is replaced; one that is a
    // link is not, nor is what it leads to touched.
    {"replacing: a read-only file", "Data\\readonly.bin", false, FileError::None, Holds::TheBlock,
     nullptr, true},
    {"replacing: a hidden file", "Data\\hidden.bin", false, FileError::None, Holds::TheBlock, nullptr,
     true},
    {"replacing: a new file", "Data\\new.bin", false, FileError::None, Holds::TheBlock, nullptr, true},
    {"replacing: a file held open by another program", "Data\\locked.bin", false, FileError::InUse,
     Holds::WhatItHeld, nullptr, true},
    {"replacing: a file held open by another program that shares everything", "Data\\shared.bin",
     false, FileError::InUse, Holds::WhatItHeld, nullptr, true},
    {"replacing: a missing folder is not made", "Nowhere\\new.bin", false, FileError::NoFolder,
     Holds::NoFile, nullptr, true},
    {"replacing: a symbolic link to a read-only file outside", "Data\\symlink.bin", false,
     FileError::Link, Holds::WhatItHeld, nullptr, true},
    {"replacing: a hard link to a read-only file outside", "Data\\hardlink.bin", false,
     FileError::Link, Holds::WhatItHeld, nullptr, true},
    {"replacing: a link that leads nowhere", "Data\\dangling.bin", false, FileError::Link,
     Holds::NoFile, nullptr, true},
};

// A FileError's name, for the failures of a case.
inline const char* ErrorName(FileError error) {
  switch (error) {
    case FileError::None: return "None";
    case FileError::NotFound: return "NotFound";
    case FileError::NoFolder: return "NoFolder";
    case FileError::Denied: return "Denied";
    case FileError::InUse: return "InUse";
    case FileError::DiskFull: return "DiskFull";
    case FileError::BadPath: return "BadPath";
    case FileError::Exists: return "Exists";
    case FileError::Link: return "Link";
    case FileError::LeadsElsewhere: return "LeadsElsewhere";
    case FileError::Other: return "Other";
  }
  return "?";
}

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
  FileError why = FileError::Other;
  const bool result = c.replacing ? WriteBytesReplacingFile(path, bytes, &why)
                                  : WriteBytesToFile(path, bytes, &why);
  bench.releaseHolds();

  Failures failures;
  Expect(failures, result == (c.why == FileError::None),
         c.why == FileError::None ? "the write failed" : "the write succeeded");
  Expect(failures, why == c.why, std::string("failed as ") + ErrorName(why));
  Expect(failures, !bench.isFolder(bench.at("Nowhere")), "a write made a folder");
  ExpectOutsideUntouched(bench, failures);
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

// The folder Data\ held, as the unpacking holds its folders.
inline std::unique_ptr<PlatformFolder> HoldData(Bench& bench, Platform& platform,
                                                Failures& failures) {
  PlaceKind kind = PlaceKind::Failed;
  std::unique_ptr<PlatformFolder> data = platform.holdFolder(bench.at("Data"), nullptr, &kind);
  Expect(failures, data && kind == PlaceKind::Folder, "Data not held");
  return data;
}

// A new file in Data\ under `name`, holding the block.
inline std::unique_ptr<PlatformFile> NewFileWithBlock(Bench& bench, Platform& platform,
                                                      const PlatformFolder& data, const char* name,
                                                      Failures& failures) {
  FileError error = FileError::Other;
  std::unique_ptr<PlatformFile> file =
      platform.createNewFileIn(data, bench.at("Data") + "\\" + name, &error);
  Expect(failures, file && error == FileError::None, std::string("not created: ") + name);
  if (file) Expect(failures, file->write(kBlock.data(), kBlock.size()) == kBlock.size(), "short write");
  return file;
}

inline const OperationCase kOperationCases[] = {
    {"createNewFileIn makes only a file that is not there",
     [](Bench& bench, Platform& platform, Failures& failures) {
       std::unique_ptr<PlatformFolder> data = HoldData(bench, platform, failures);
       if (!data) return;
       NewFileWithBlock(bench, platform, *data, "new.bin", failures).reset();
       Expect(failures, bench.readFile(bench.at("Data\\new.bin")) == kBlock, "wrong content");
       FileError error = FileError::None;
       for (const char* taken : {"Data\\old.bin", "Data\\hidden.bin", "Data\\locked.bin",
                                 "Data\\symlink.bin", "Data\\dangling.bin", "Data\\Away"}) {
         Expect(failures, !platform.createNewFileIn(*data, bench.at(taken), &error),
                std::string("opened ") + taken);
         Expect(failures, error == FileError::Exists,
                std::string(ErrorName(error)) + ", not Exists, for " + taken);
       }
       bench.releaseHolds();
       Expect(failures, bench.readFile(bench.at("Data\\old.bin")) == kOld, "the file there changed");
       Expect(failures, bench.readFile(bench.at("Data\\locked.bin")) == kLocked, "the held file changed");
       ExpectOutsideUntouched(bench, failures);
     },
     nullptr},
    {"createNewFileIn says why it made nothing",
     [](Bench& bench, Platform& platform, Failures& failures) {
       std::unique_ptr<PlatformFolder> data = HoldData(bench, platform, failures);
       if (!data) return;
       const std::pair<const char*, FileError> cases[] = {
           {"Data\\Nowhere\\new.bin", FileError::NoFolder},
           {"Data\\a?b.bin", FileError::BadPath},
           // A link on the way leads the new file out of the folder: it is
           // removed again at once.
           {"Data\\Away\\new.bin", FileError::LeadsElsewhere},
       };
       for (const auto& [path, why] : cases) {
         FileError error = FileError::None;
         Expect(failures, !platform.createNewFileIn(*data, bench.at(path), &error),
                std::string("made ") + path);
         Expect(failures, error == why, std::string(ErrorName(error)) + " for " + path);
       }
       Expect(failures, !bench.readFile(bench.at("Outside\\new.bin")), "a file was left outside");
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
    {"openFileForReading on a file that another program writes is InUse, whatever it shares",
     [](Bench& bench, Platform& platform, Failures& failures) {
       for (const char* held : {"Data\\locked.bin", "Data\\shared.bin"}) {
         FileError error = FileError::None;
         Expect(failures, !platform.openFileForReading(bench.at(held), &error),
                std::string("opened ") + held);
         Expect(failures, error == FileError::InUse, std::string("not InUse: ") + held);
       }
     },
     nullptr},
    {"folderExists tells folders from files",
     [](Bench& bench, Platform& platform, Failures& failures) {
       Expect(failures, platform.folderExists(bench.at("Data")), "folder not found");
       Expect(failures, !platform.folderExists(bench.at("Data\\old.bin")), "file taken for a folder");
       Expect(failures, !platform.folderExists(bench.at("Nowhere")), "missing folder found");
     },
     nullptr},
    {"placeInFolder takes no link for what it is not",
     [](Bench& bench, Platform& platform, Failures& failures) {
       std::unique_ptr<PlatformFolder> data = HoldData(bench, platform, failures);
       if (!data) return;
       const std::pair<const char*, PlaceKind> cases[] = {
           {"Data\\old.bin", PlaceKind::File},       {"Data\\none.bin", PlaceKind::Missing},
           {"Data\\symlink.bin", PlaceKind::Link},   {"Data\\hardlink.bin", PlaceKind::Link},
           {"Data\\Away", PlaceKind::Link},          {"Data\\Away\\readonly.bin", PlaceKind::Link},
       };
       for (const auto& [path, kind] : cases)
         Expect(failures, platform.placeInFolder(bench.at(path), *data) == kind,
                std::string("misjudged ") + path);
     },
     nullptr},
    {"a new file is stamped and moved over a read-only one, whose mark goes",
     [](Bench& bench, Platform& platform, Failures& failures) {
       std::unique_ptr<PlatformFolder> data = HoldData(bench, platform, failures);
       if (!data) return;
       std::unique_ptr<PlatformFile> file = NewFileWithBlock(bench, platform, *data, "new.tmp", failures);
       if (!file) return;
       Expect(failures, file->setWrittenTime(kStamp), "not stamped");
       Expect(failures, file->moveOver(bench.at("Data\\readonly.bin"), true) == FileError::None,
              "not moved");
       file.reset();
       Expect(failures, bench.readFile(bench.at("Data\\readonly.bin")) == kBlock, "wrong content");
       Expect(failures, !bench.isReadOnly(bench.at("Data\\readonly.bin")), "still read-only");
       Expect(failures, bench.writtenStamp(bench.at("Data\\readonly.bin")) == kStamp, "another stamp");
       Expect(failures, !bench.readFile(bench.at("Data\\new.tmp")), "the moved file stayed");
     },
     nullptr},
    {"a new file is moved over a hidden one and onto a new name",
     [](Bench& bench, Platform& platform, Failures& failures) {
       // The second in the folder whose name ends in the byte of "\".
       const std::pair<const char*, const char*> moves[] = {{"Data", "hidden.bin"},
                                                            {"文件夹 錦", "fresh.bin"}};
       for (const auto& [folder, name] : moves) {
         PlaceKind kind = PlaceKind::Failed;
         std::unique_ptr<PlatformFolder> held = platform.holdFolder(bench.at(folder), nullptr, &kind);
         Expect(failures, held != nullptr, std::string("not held: ") + folder);
         if (!held) return;
         FileError error = FileError::Other;
         std::unique_ptr<PlatformFile> file =
             platform.createNewFileIn(*held, bench.at(folder) + "\\new.tmp", &error);
         Expect(failures, file != nullptr, "not created");
         if (!file) return;
         file->write(kBlock.data(), kBlock.size());
         const Text target = bench.at(folder) + "\\" + name;
         Expect(failures, file->moveOver(target, true) == FileError::None, "not moved to " + target);
         file.reset();
         Expect(failures, bench.readFile(target) == kBlock, "wrong content in " + target);
       }
     },
     nullptr},
    {"a new file is moved over no file held open, nor over a marked one unless asked",
     [](Bench& bench, Platform& platform, Failures& failures) {
       std::unique_ptr<PlatformFolder> data = HoldData(bench, platform, failures);
       if (!data) return;
       std::unique_ptr<PlatformFile> file = NewFileWithBlock(bench, platform, *data, "new.tmp", failures);
       if (!file) return;
       const std::pair<const char*, FileError> refusals[] = {
           {"Data\\locked.bin", FileError::InUse},
           {"Data\\shared.bin", FileError::InUse},
           {"Data\\readonly.bin", FileError::Denied},
           {"Data\\hidden.bin", FileError::Denied},
       };
       for (const auto& [target, why] : refusals) {
         const FileError error = file->moveOver(bench.at(target), false);
         Expect(failures, error == why, std::string(ErrorName(error)) + " for " + target);
       }
       file.reset();
       bench.releaseHolds();
       Expect(failures, bench.readFile(bench.at("Data\\locked.bin")) == kLocked, "the held file changed");
       Expect(failures, bench.readFile(bench.at("Data\\shared.bin")) == kShared, "the shared file changed");
       Expect(failures, bench.readFile(bench.at("Data\\readonly.bin")) == kReadOnly, "the read-only file changed");
       Expect(failures, bench.isReadOnly(bench.at("Data\\readonly.bin")), "lost its mark");
       Expect(failures, bench.readFile(bench.at("Data\\new.tmp")) == kBlock, "the moved file changed");
     },
     nullptr},
    {"closeAndRemove takes the file away, whatever its name",
     [](Bench& bench, Platform& platform, Failures& failures) {
       std::unique_ptr<PlatformFolder> data = HoldData(bench, platform, failures);
       if (!data) return;
       std::unique_ptr<PlatformFile> file = NewFileWithBlock(bench, platform, *data, "new.tmp", failures);
       if (!file) return;
       Expect(failures, file->moveOver(bench.at("Data\\renamed.bin"), false) == FileError::None,
              "not moved");
       file->closeAndRemove();
       file.reset();
       Expect(failures, !bench.readFile(bench.at("Data\\renamed.bin")), "still there");
       Expect(failures, !bench.readFile(bench.at("Data\\new.tmp")), "back under its first name");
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
