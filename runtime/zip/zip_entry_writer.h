#pragma once
// One file entry of an archive into its place: read raw, inflated here, and
// moved over an earlier copy only once its size and CRC-32 are right.
#include <zlib.h>

#include <cstdint>
#include <vector>

#include "../platform.h"
#include "unzip.h"
#include "zip_control.h"
#include "zip_file_functions.h"

// What the entries of one unpacking share: the buffers and zlib's state,
// made once rather than once per file.
class Inflater {
 public:
  Inflater();
  ~Inflater();
  Inflater(const Inflater&) = delete;
  Inflater& operator=(const Inflater&) = delete;

  // A raw deflate stream at its start, with no input yet; null when zlib has
  // no memory for it.
  z_stream* fresh();
  // The buffers for an entry's raw data and for what it inflates to.
  std::vector<uint8_t>& in() { return in_; }
  std::vector<uint8_t>& out() { return out_; }

 private:
  std::vector<uint8_t> in_, out_;
  z_stream stream_{};
  bool ready_ = false;
};

// Writes the current entry of `zip` (described by `info`) to `target`, a
// file in the held `folder`, as a PlacedFile: an earlier copy stays as it
// was when anything goes wrong before the file is whole. A link at the name
// or on the way is refused (LinkInDestination), never written through.
// `about` receives the path a failure is about: the file, or its folder
// when that leads elsewhere.
UnpackFailure WriteFileEntry(Platform& platform, unzFile zip, ZipFileAccess& access,
                             const unz_file_info64& info, std::string_view target,
                             const PlatformFolder& folder, Inflater& inflater, Text* about);

// The unpacking's failure for a file operation's error; never None.
UnpackFailure FailureOfFile(FileError error);
