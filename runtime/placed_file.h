#pragma once
// A file written into a held folder so that its name holds it only whole,
// and only there: made in its place where nothing stands at the name, else
// beside it and moved over the earlier file once it is written. Nothing is
// written or moved through a link, and what it made goes again, through its
// own handle, unless it was placed.
#include <memory>
#include <string_view>

#include "platform.h"
#include "text.h"

class PlacedFile {
 public:
  // `target` names a file in the held `folder`, which outlives this.
  // `overMarked`: an earlier file marked read-only, hidden or system is
  // replaced too (else it stays, and the placing is Denied).
  PlacedFile(Platform& platform, const PlatformFolder& folder, std::string_view target,
             bool overMarked);
  ~PlacedFile();
  PlacedFile(const PlacedFile&) = delete;
  PlacedFile& operator=(const PlacedFile&) = delete;

  // Makes the file to write into. Link: a link stands at the target's name
  // (one that leads nowhere too) or a file with other names; LeadsElsewhere:
  // the file would not land in the folder; Denied: a folder has the name.
  FileError open();
  PlatformFile& file() { return *file_; }
  // Puts the written file at its name, over the earlier one; on failure the
  // earlier file stays as it was.
  FileError place();

 private:
  FileError openBeside();

  Platform& platform_;
  const PlatformFolder& folder_;
  const Text target_;
  const bool overMarked_;
  std::unique_ptr<PlatformFile> file_;
  bool inPlace_ = false;
  bool placed_ = false;
};
