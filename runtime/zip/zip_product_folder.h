#pragma once
// The folder an unpacking writes into, and every folder in it that the
// entries use: made where missing and held until the unpacking ends, so that
// none can be swapped for a link meanwhile (the progress handlers write into
// it too), and none that is a link, or is reached through one, is used.
#include <memory>
#include <string_view>
#include <vector>

#include "../path_names.h"
#include "../platform.h"
#include "../text.h"
#include "zip_control.h"

class ProductFolder {
 public:
  // `destination` as UnpackArchive takes it; nothing is touched yet.
  ProductFolder(Platform& platform, std::string_view destination);
  ~ProductFolder();
  ProductFolder(const ProductFolder&) = delete;
  ProductFolder& operator=(const ProductFolder&) = delete;

  // Creates the destination and the missing folders above it, then holds the
  // folder above it (the user's choice, which may be anything) and the
  // destination itself, which must be a folder of its own there. A name on
  // the way that ends in a blank or a dot is refused first
  // (UnusableFolderName), with nothing made.
  UnpackFailure open();

  // The held folder that `folders` names (an entry's folder part: names
  // relative to the destination, each followed by "\"), each of its folders
  // made first when `create`, else required to be there. After open().
  UnpackFailure reach(std::string_view folders, bool create, const PlatformFolder** folder);

  // The path of the link that the last LinkInDestination was about.
  const Text& link() const { return link_; }
  // With UnusableFolderName: the path up to and with the name refused.
  const Text& unusableName() const { return unusableName_; }

  // The held folder at `folder` (any separators), or null.
  const PlatformFolder* held(std::string_view folder) const;
  const ProductFolder* outer() const { return outer_; }

 private:
  // Holds `path`, a folder in the held `parent`, made first when `create`.
  UnpackFailure hold(const Text& path, const PlatformFolder* parent, bool create,
                     const PlatformFolder** folder);

  Platform& platform_;
  const Text destination_;
  Text path_;  // the destination with single separators, ending with one
  // A folder held until the unpacking ends.
  struct Held {
    Text path;  // as path_ writes it
    std::unique_ptr<PlatformFolder> folder;
  };
  std::vector<Held> held_;  // sorted by path
  const PlatformFolder* product_ = nullptr;
  Text link_, unusableName_;
  const ProductFolder* outer_;  // of an unpacking that this one runs inside
};

// The folder at `folder` as an unpacking in progress holds it, or null: what
// its progress handlers write there is judged against that same hold, not
// against whatever the path leads to by now.
const PlatformFolder* HeldByUnpacking(std::string_view folder);
