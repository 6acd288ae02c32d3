#include "zip_product_folder.h"

#include <algorithm>

#include "zip_entry_writer.h"

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Why a folder could not be made, as the unpacking reports it.
UnpackFailure FolderFailure(FileError why) {
  return why == FileError::Denied || why == FileError::DiskFull ? FailureOfFile(why)
                                                                : UnpackFailure::FolderNotCreatable;
}

// Creates the folder and every missing one above it: at every "\" (one is
// added at the end when missing) the text up to and including it names a
// folder. Steps by whole characters, so a trail byte 0x5C is no separator.
UnpackFailure CreateFolders(Platform& platform, std::string_view path) {
  Text full(path);
  if (!EndsWithSeparator(full)) full += '\\';
  for (size_t i = 0; i < full.size(); ++i) {
    if (IsLeadByte(static_cast<unsigned char>(full[i])) && i + 1 < full.size()) {
      ++i;
      continue;
    }
    if (full[i] != '\\') continue;
    const std::string_view folder(full.data(), i + 1);
    if (platform.folderExists(folder)) continue;
    if (!platform.createDirectory(folder)) return FolderFailure(platform.lastFolderError());
  }
  return UnpackFailure::None;
}

// The product folder of the unpacking in progress, innermost first.
const ProductFolder* g_innermost = nullptr;

}  // namespace

ProductFolder::ProductFolder(Platform& platform, std::string_view destination)
    : platform_(platform), destination_(destination), outer_(g_innermost) {
  g_innermost = this;
}

ProductFolder::~ProductFolder() { g_innermost = outer_; }

UnpackFailure ProductFolder::open() {
  path_ = Text(WithoutFinalSeparator(TidyPath(destination_)));
  // Windows drops a blank or a dot at the end of a name, or takes the name
  // for a step: the folders made would not be the ones named, and would look
  // like links. Refused before anything is made.
  if (const std::string_view name = NameEndingInBlankOrDot(path_); !name.empty()) {
    unusableName_ = Text(name);
    return UnpackFailure::UnusableFolderName;
  }
  const Text above(WithoutFinalSeparator(FolderPart(path_)));
  if (above.empty() || above == path_) {
    // A drive's root or a bare name: nothing above it to judge it by.
    if (UnpackFailure f = CreateFolders(platform_, path_); f != UnpackFailure::None) return f;
    return hold(path_, nullptr, false, &product_);
  }
  if (UnpackFailure f = CreateFolders(platform_, above); f != UnpackFailure::None) return f;
  const PlatformFolder* parent = nullptr;
  if (UnpackFailure f = hold(above, nullptr, false, &parent); f != UnpackFailure::None) return f;
  return hold(path_, parent, true, &product_);
}

UnpackFailure ProductFolder::reach(std::string_view folders, bool create,
                                   const PlatformFolder** folder) {
  const PlatformFolder* current = product_;
  Text path = path_;
  size_t start = 0;
  for (size_t i = 0; i <= folders.size(); ++i) {
    if (i < folders.size() && IsLeadByte(static_cast<unsigned char>(folders[i])) &&
        i + 1 < folders.size()) {
      ++i;
      continue;
    }
    if (i < folders.size() && !IsSeparator(folders[i])) continue;
    const std::string_view name = folders.substr(start, i - start);
    start = i + 1;
    if (name.empty()) continue;
    path = JoinTexts({path, EndsWithSeparator(path) ? "" : "\\", name});
    if (UnpackFailure f = hold(path, current, create, &current); f != UnpackFailure::None) return f;
  }
  *folder = current;
  return UnpackFailure::None;
}

const PlatformFolder* ProductFolder::held(std::string_view folder) const {
  const Text path(WithoutFinalSeparator(TidyPath(folder)));
  const auto at = std::lower_bound(held_.begin(), held_.end(), path,
                                   [](const Held& h, const Text& p) { return h.path < p; });
  return at != held_.end() && at->path == path ? at->folder.get() : nullptr;
}

const PlatformFolder* HeldByUnpacking(std::string_view folder) {
  for (const ProductFolder* product = g_innermost; product; product = product->outer())
    if (const PlatformFolder* held = product->held(folder)) return held;
  return nullptr;
}

UnpackFailure ProductFolder::hold(const Text& path, const PlatformFolder* parent, bool create,
                                  const PlatformFolder** folder) {
  const auto at = std::lower_bound(held_.begin(), held_.end(), path,
                                   [](const Held& h, const Text& p) { return h.path < p; });
  if (at != held_.end() && at->path == path) {
    *folder = at->folder.get();
    return UnpackFailure::None;
  }
  if (create && !platform_.createDirectory(path)) {
    // A folder there already is held below like a new one; a link there
    // answers Exists too, and is found out below.
    const FileError why = platform_.lastFolderError();
    if (why != FileError::Exists) return FolderFailure(why);
  }
  PlaceKind kind = PlaceKind::Failed;
  std::unique_ptr<PlatformFolder> held = platform_.holdFolder(path, parent, &kind);
  if (!held) {
    if (kind != PlaceKind::Link) return UnpackFailure::FolderNotCreatable;
    link_ = path;
    return UnpackFailure::LinkInDestination;
  }
  *folder = held.get();
  held_.insert(at, {path, std::move(held)});
  return UnpackFailure::None;
}
