// The ZIP control's unpacking: minizip reads the archive through the
// platform's files, zlib inflates, and every file reaches its place only
// whole and checked.
#include "zip_control.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "../platform.h"
#include "../runtime_core.h"
#include "unzip.h"
#include "zip_entry_names.h"
#include "zip_entry_writer.h"
#include "zip_file_functions.h"
#include "zip_product_folder.h"

namespace {

Text g_lastReported;
UnpackFailure g_lastFailure = UnpackFailure::None;
Text g_failurePath;

constexpr uint16_t kEncrypted = 1;

// i / n in floating point, times 100, truncated; 0 when there is nothing.
int32_t ProgressValue(uint64_t i, uint64_t n) {
  if (n == 0) return 0;
  return static_cast<int32_t>(static_cast<double>(i) / static_cast<double>(n) * 100.0);
}

// Whether the open archive is exactly `expected`, read through its own
// handle (which no one can write while it is open) into `buffer`.
bool HoldsExactly(PlatformReadFile& file, ByteBlock expected, std::vector<uint8_t>& buffer) {
  if (file.size() != expected.size || !file.seek(0)) return false;
  for (size_t at = 0; at < expected.size;) {
    const size_t got = file.read(buffer.data(), std::min(buffer.size(), expected.size - at));
    if (got == 0 || std::memcmp(buffer.data(), expected.data + at, got) != 0) return false;
    at += got;
  }
  return true;
}

// The archive's bytes as they were checked, read as a file.
class BytesAsFile : public PlatformReadFile {
 public:
  explicit BytesAsFile(ByteBlock bytes) : bytes_(bytes) {}
  size_t read(uint8_t* data, size_t size) override {
    const size_t n = std::min<uint64_t>(size, bytes_.size - position_);
    if (n == 0) return 0;  // an empty block may have no bytes at all
    std::memcpy(data, bytes_.data + position_, n);
    position_ += n;
    return n;
  }
  bool seek(uint64_t offset) override {
    if (offset > bytes_.size) return false;
    position_ = offset;
    return true;
  }
  uint64_t position() override { return position_; }
  uint64_t size() override { return bytes_.size; }

 private:
  const ByteBlock bytes_;
  uint64_t position_ = 0;
};

bool StartsWithLocalHeader(PlatformReadFile& file) {
  uint8_t head[32];
  size_t got = 0;
  if (!file.seek(0)) return false;
  while (got < sizeof head) {
    const size_t n = file.read(head + got, sizeof head - got);
    if (n == 0) break;
    got += n;
  }
  return got == sizeof head && head[0] == 'P' && head[1] == 'K' && head[2] == 3 && head[3] == 4;
}

struct ArchiveCloser {
  void operator()(void* zip) const { unzClose(zip); }
};
using Archive = std::unique_ptr<void, ArchiveCloser>;

class Unpacking {
 public:
  Unpacking(ControlRef zip, std::string_view archive, std::string_view destination,
            std::optional<ByteBlock> expected)
      : runtime_(Runtime::Current()), platform_(runtime_.platform()), zip_(zip),
        archive_(archive), destination_(destination), expected_(expected),
        product_(platform_, destination_) {}

  int32_t run() {
    // Opened once, shared for reading only, and held until the end: what is
    // checked here is what every entry is read from, and no one replaces it
    // meanwhile.
    FileError openError = FileError::None;
    std::unique_ptr<PlatformReadFile> file = platform_.openFileForReading(archive_, &openError);
    if (!file) {
      if (openError == FileError::NotFound || openError == FileError::NoFolder ||
          openError == FileError::BadPath)
        return fail(UnpackFailure::ArchiveMissing, -1);
      return fail(FailureOfFile(openError), 0, archive_);
    }
    // Once the file is found to be exactly the expected bytes, the entries
    // are read from those bytes: no later change of the file, by a program
    // that the sharing does not hold back, reaches the unpacking.
    std::optional<BytesAsFile> checked;
    if (expected_) {
      if (!HoldsExactly(*file, *expected_, inflater_.in())) return fail(UnpackFailure::ArchiveDamaged);
      checked.emplace(*expected_);
    }
    PlatformReadFile& source = checked ? static_cast<PlatformReadFile&>(*checked) : *file;
    if (!StartsWithLocalHeader(source)) return fail(UnpackFailure::ArchiveDamaged);
    ZipFileAccess access{source};
    zlib_filefunc64_def functions = PlatformZipFileFunctions(access);
    Archive zip(unzOpen2_64(archive_.c_str(), &functions));
    if (!zip) return fail(UnpackFailure::ArchiveDamaged);

    // A walk of the directory that ends on anything but its end, or finds
    // nothing although a local header stands first, is a damaged archive.
    uint64_t n = 0;
    int rc = unzGoToFirstFile(zip.get());
    while (rc == UNZ_OK) {
      ++n;
      rc = unzGoToNextFile(zip.get());
    }
    if (rc != UNZ_END_OF_LIST_OF_FILE || n == 0) return fail(UnpackFailure::ArchiveDamaged);

    if (UnpackFailure f = product_.open(); f != UnpackFailure::None) return fail(f);
    Text written;
    for (uint64_t i = 0; i < n; ++i) {
      if ((i == 0 ? unzGoToFirstFile(zip.get()) : unzGoToNextFile(zip.get())) != UNZ_OK)
        return fail(UnpackFailure::ArchiveDamaged);
      Text about;
      if (UnpackFailure f = unpackEntry(zip.get(), access, &written, &about);
          f != UnpackFailure::None)
        return fail(f, 0, about);
      if (!report(written, ProgressValue(i, n))) return 1;
    }
    report(written, ProgressValue(n, n));
    return 1;
  }

 private:
  // `about`: the path the failure is about, when it is about one.
  int32_t fail(UnpackFailure why, int32_t result = 0, std::string_view about = {}) {
    g_lastFailure = why;
    g_failurePath = Text(about);
    if (about.empty() && why == UnpackFailure::LinkInDestination) g_failurePath = product_.link();
    if (why == UnpackFailure::UnusableFolderName) g_failurePath = product_.unusableName();
    return result;
  }

  bool report(const Text& path, int32_t value) {
    g_lastReported = path;
    // A window closed meanwhile (its handler may pause) wants nothing more.
    return runtime_.raiseValueEvent(zip_, kUnpackProgressEvent, value) &&
           runtime_.alive(zip_.window) != nullptr;
  }

  UnpackFailure unpackEntry(unzFile zip, ZipFileAccess& access, Text* written, Text* about) {
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
      return UnpackFailure::ArchiveDamaged;
    std::vector<char> stored(info.size_filename + 1);
    if (unzGetCurrentFileInfo64(zip, &info, stored.data(), stored.size(), nullptr, 0, nullptr,
                                0) != UNZ_OK)
      return UnpackFailure::ArchiveDamaged;
    const std::string_view name(stored.data(), info.size_filename);
    if (!IsSafeEntryName(name)) return UnpackFailure::UnsafeEntry;
    if (info.flag & kEncrypted) return UnpackFailure::ArchiveDamaged;

    const Text relative = EntryNameAsPath(name);
    Text target = JoinTexts({destination_, EndsWithSeparator(destination_) ? "" : "\\", relative});
    const bool folderEntry = NamesFolder(name);
    const PlatformFolder* folder = nullptr;
    UnpackFailure f =
        product_.reach(folderEntry ? std::string_view(relative) : FolderPart(relative), folderEntry,
                       &folder);
    if (f == UnpackFailure::None && !folderEntry)
      f = WriteFileEntry(platform_, zip, access, info, target, *folder, inflater_, about);
    if (f == UnpackFailure::None) *written = std::move(target);
    return f;
  }

  Runtime& runtime_;
  Platform& platform_;
  ControlRef zip_;
  Inflater inflater_;
  // Copies: the handlers that run in between may release the caller's texts.
  const Text archive_, destination_;
  const std::optional<ByteBlock> expected_;
  // Declared last, so that its folders are let go first.
  ProductFolder product_;
};

}  // namespace

int32_t UnpackArchive(ControlRef zip, std::string_view archive, std::string_view destination,
                      std::optional<ByteBlock> expected) {
  g_lastFailure = UnpackFailure::None;
  g_failurePath.clear();
  return Unpacking(zip, archive, destination, expected).run();
}

Text GetLastUnpackedPath(ControlRef) { return g_lastReported; }

UnpackFailure LastUnpackFailure() { return g_lastFailure; }

Text LastUnpackFailurePath() { return g_failurePath; }
