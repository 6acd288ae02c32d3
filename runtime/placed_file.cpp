#include "placed_file.h"

#include "path_names.h"

PlacedFile::PlacedFile(Platform& platform, const PlatformFolder& folder, std::string_view target,
                       bool overMarked)
    : platform_(platform), folder_(folder), target_(target), overMarked_(overMarked) {}

PlacedFile::~PlacedFile() {
  if (file_ && !placed_) file_->closeAndRemove();
}

FileError PlacedFile::open() {
  if (target_.empty()) return FileError::BadPath;
  // Where no earlier copy stands there is nothing to keep whole: the file is
  // written in its place, which spares a move per file.
  FileError error = FileError::None;
  file_ = platform_.createNewFileIn(folder_, target_, &error);
  if (file_) {
    inPlace_ = true;
    return FileError::None;
  }
  if (error != FileError::Exists) return error == FileError::None ? FileError::Other : error;
  switch (platform_.placeInFolder(target_, folder_)) {
    case PlaceKind::File: return openBeside();
    case PlaceKind::Folder: return FileError::Denied;
    // A name that is taken yet leads to nothing is a link to a place that
    // is not there (yet).
    case PlaceKind::Missing:
    case PlaceKind::Link: return FileError::Link;
    case PlaceKind::Failed: break;
  }
  return FileError::Other;
}

FileError PlacedFile::openBeside() {
  // Each name is taken by making the file only where none is (one step on
  // the machine), never by looking first: a file that another program makes
  // meanwhile is never opened, so never overwritten or moved.
  const std::string_view folder = FolderPart(target_);
  for (int k = 1; k <= 1000; ++k) {
    Text number = ToText(k);
    const Text candidate = JoinTexts({folder, "~zorvane", number, ".tmp"});
    FileError error = FileError::None;
    file_ = platform_.createNewFileIn(folder_, candidate, &error);
    if (file_) return FileError::None;
    if (error != FileError::Exists) return error == FileError::None ? FileError::Other : error;
  }
  return FileError::Other;
}

FileError PlacedFile::place() {
  if (!file_) return FileError::Other;
  const FileError error = inPlace_ ? FileError::None : file_->moveOver(target_, overMarked_);
  if (error != FileError::None) return error;
  placed_ = true;
  file_.reset();
  return FileError::None;
}
