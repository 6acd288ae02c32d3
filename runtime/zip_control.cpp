// The ZIP control's unpacking: minizip reads the archive through the
// platform's files, zlib inflates, and every file reaches its place only
// whole and checked.
#include "zip_control.h"

#include <zlib.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform.h"
#include "runtime_core.h"
#include "unzip.h"
#include "zip_entry_names.h"
#include "zip_file_functions.h"

namespace {

Text g_lastReported;
UnpackFailure g_lastFailure = UnpackFailure::None;

// Large pieces: every write of the file is a call into the system.
constexpr size_t kChunk = 256 * 1024;
constexpr uint16_t kEncrypted = 1;
constexpr int kStored = 0, kDeflated = 8;

// i / n in floating point, times 100, truncated; 0 when there is nothing.
int32_t ProgressValue(uint64_t i, uint64_t n) {
  if (n == 0) return 0;
  return static_cast<int32_t>(static_cast<double>(i) / static_cast<double>(n) * 100.0);
}

UnpackFailure FailureOf(FileError error) {
  switch (error) {
    case FileError::None: return UnpackFailure::None;
    case FileError::InUse: return UnpackFailure::FileInUse;
    case FileError::Denied: return UnpackFailure::Denied;
    case FileError::DiskFull: return UnpackFailure::DiskFull;
    case FileError::NoFolder: return UnpackFailure::FolderNotCreatable;
    default: return UnpackFailure::Other;
  }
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
    if (platform.createDirectory(folder)) continue;
    const FileError why = platform.lastFolderError();
    if (why == FileError::Denied || why == FileError::DiskFull) return FailureOf(why);
    return UnpackFailure::FolderNotCreatable;
  }
  return UnpackFailure::None;
}

// The folder part of a path, with its last separator.
std::string_view FolderOf(std::string_view path) {
  size_t cut = 0;
  for (size_t i = 0; i < path.size(); ++i) {
    if (IsLeadByte(static_cast<unsigned char>(path[i])) && i + 1 < path.size()) ++i;
    else if (path[i] == '\\') cut = i + 1;
  }
  return path.substr(0, cut);
}

// A file the unpacking writes into first; removed unless it was moved to
// its place.
class TemporaryFile {
 public:
  explicit TemporaryFile(Platform& platform) : platform_(platform) {}
  ~TemporaryFile() {
    file_.reset();
    if (!path_.empty() && !moved_) platform_.deleteFile(path_);
  }

  // Where no earlier copy stands there is nothing to keep whole: the file is
  // written in its place (and removed again on failure), which spares a move
  // per file. Otherwise a new file beside `target`, under a name no file or
  // folder has.
  FileError create(std::string_view target) {
    FileError inPlaceError = FileError::None;
    file_ = platform_.createNewFile(target, &inPlaceError);
    if (file_) {
      path_ = Text(target);
      inPlace_ = true;
      return FileError::None;
    }
    const std::string_view folder = FolderOf(target);
    for (int k = 1; k <= 1000; ++k) {
      Text candidate = JoinTexts({folder, "~zorvane", ToText(k), ".tmp"});
      FileError error = FileError::None;
      file_ = platform_.createNewFile(candidate, &error);
      if (!file_ && error == FileError::Exists) continue;
      if (!file_) return error == FileError::None ? FileError::Other : error;
      path_ = std::move(candidate);
      return FileError::None;
    }
    return FileError::Other;
  }
  PlatformFile& file() { return *file_; }
  // Closes it and moves it over `target`; on failure it is removed later.
  FileError moveOver(std::string_view target) {
    if (inPlace_) {
      file_.reset();
      moved_ = true;
      return FileError::None;
    }
    const FileError error = file_->closeAndMoveOver(target);
    file_.reset();
    moved_ = error == FileError::None;
    return error;
  }

 private:
  Platform& platform_;
  std::unique_ptr<PlatformFile> file_;
  Text path_;
  bool inPlace_ = false;
  bool moved_ = false;
};

struct ArchiveCloser {
  void operator()(void* zip) const { unzClose(zip); }
};
using Archive = std::unique_ptr<void, ArchiveCloser>;

// What the entries of one unpacking share: the buffers and zlib's state,
// made once rather than once per file.
class Inflater {
 public:
  Inflater() : in_(kChunk), out_(kChunk) {}
  ~Inflater() {
    if (ready_) inflateEnd(&stream_);
  }
  Inflater(const Inflater&) = delete;
  Inflater& operator=(const Inflater&) = delete;

  // A raw deflate stream at its start; null when zlib has no memory for it.
  z_stream* fresh() {
    if (!ready_) ready_ = inflateInit2(&stream_, -MAX_WBITS) == Z_OK;
    else if (inflateReset(&stream_) != Z_OK) return nullptr;
    return ready_ ? &stream_ : nullptr;
  }
  std::vector<uint8_t>& in() { return in_; }
  std::vector<uint8_t>& out() { return out_; }

 private:
  std::vector<uint8_t> in_, out_;
  z_stream stream_{};
  bool ready_ = false;
};

// The current entry's data, read raw and inflated here, so that the sizes
// and the checksum are ours to check: nothing past the stored size is ever
// written, and a file is good only when all of it came out as stored.
class EntryWriter {
 public:
  EntryWriter(unzFile zip, ZipFileAccess& access, const unz_file_info64& info, PlatformFile& out,
              Inflater& inflater)
      : zip_(zip), access_(access), info_(info), out_(out), inflater_(inflater) {}

  UnpackFailure write() {
    int method = -1;
    // minizip checks the local header; the data it would copy a byte at a
    // time is read here in large pieces.
    if (unzOpenCurrentFile2(zip_, &method, nullptr, 1) != UNZ_OK) return UnpackFailure::ArchiveDamaged;
    UnpackFailure result = copy(method, unzGetCurrentFileZStreamPos64(zip_));
    if (unzCloseCurrentFile(zip_) != UNZ_OK && result == UnpackFailure::None)
      result = UnpackFailure::ArchiveDamaged;
    return result;
  }

 private:
  // The entry's compressed_size bytes from `start`, stored or deflated.
  UnpackFailure copy(int method, uint64_t start) {
    if (method != kStored && method != kDeflated) return UnpackFailure::ArchiveDamaged;
    z_stream* stream = nullptr;
    if (method == kDeflated && !(stream = inflater_.fresh())) return UnpackFailure::Other;
    bool ended = method == kStored;
    std::vector<uint8_t>& in = inflater_.in();
    std::vector<uint8_t>& out = inflater_.out();
    uint64_t left = info_.compressed_size;
    while (left > 0) {
      const size_t wanted = static_cast<size_t>(std::min<uint64_t>(left, in.size()));
      const size_t got = ReadArchive(access_, start, in.data(), wanted);
      if (got != wanted) return UnpackFailure::ArchiveDamaged;  // the archive ends early
      start += got;
      left -= got;
      if (method == kStored) {
        if (UnpackFailure f = emit(in.data(), got); f != UnpackFailure::None) return f;
        continue;
      }
      stream->next_in = in.data();
      stream->avail_in = static_cast<uInt>(got);
      while (stream->avail_in > 0 && !ended) {
        stream->next_out = out.data();
        stream->avail_out = static_cast<uInt>(out.size());
        const int rc = inflate(stream, Z_NO_FLUSH);
        if (rc == Z_STREAM_END) ended = true;
        else if (rc != Z_OK && rc != Z_BUF_ERROR) return UnpackFailure::ArchiveDamaged;
        const size_t produced = out.size() - stream->avail_out;
        if (UnpackFailure f = emit(out.data(), produced); f != UnpackFailure::None) return f;
        if (rc == Z_BUF_ERROR && produced == 0) break;
      }
      if (ended) break;  // what follows the stream within the entry is no data
    }
    if (!ended || written_ != info_.uncompressed_size || crc_ != info_.crc)
      return UnpackFailure::ArchiveDamaged;
    return UnpackFailure::None;
  }

  UnpackFailure emit(const uint8_t* data, size_t size) {
    if (size == 0) return UnpackFailure::None;
    // More than the entry says it holds: stop before it fills the disk.
    if (size > info_.uncompressed_size - written_) return UnpackFailure::ArchiveDamaged;
    if (out_.write(data, size) != size) {
      const UnpackFailure f = FailureOf(out_.lastError());
      return f == UnpackFailure::None ? UnpackFailure::Other : f;
    }
    written_ += size;
    crc_ = static_cast<uint32_t>(crc32(crc_, data, static_cast<uInt>(size)));
    return UnpackFailure::None;
  }

  unzFile zip_;
  ZipFileAccess& access_;
  const unz_file_info64& info_;
  PlatformFile& out_;
  Inflater& inflater_;
  uint64_t written_ = 0;
  uint32_t crc_ = 0;
};

// One file entry: into a temporary file beside its place, then over any
// earlier copy, which stays as it was when anything goes wrong before.
UnpackFailure WriteFileEntry(Platform& platform, unzFile zip, ZipFileAccess& access,
                             const unz_file_info64& info, const Text& target, Inflater& inflater) {
  TemporaryFile temporary(platform);
  if (FileError e = temporary.create(target); e != FileError::None) {
    const UnpackFailure f = FailureOf(e);
    return f == UnpackFailure::None ? UnpackFailure::Other : f;
  }
  EntryWriter writer(zip, access, info, temporary.file(), inflater);
  if (UnpackFailure f = writer.write(); f != UnpackFailure::None) return f;
  // Stamped and moved while still open: opening each file again by name
  // costs as much as writing a small one. A read-only or hidden earlier copy
  // is replaced all the same, and keeps its attributes when the move fails.
  temporary.file().setWrittenTime(static_cast<DosDateTime>(info.dosDate));
  if (FileError e = temporary.moveOver(target); e != FileError::None) {
    const UnpackFailure f = FailureOf(e);
    return f == UnpackFailure::None ? UnpackFailure::Other : f;
  }
  return UnpackFailure::None;
}

bool StartsWithLocalHeader(Platform& platform, std::string_view archive, FileError* error) {
  std::unique_ptr<PlatformReadFile> file = platform.openFileForReading(archive, error);
  if (!file) return false;
  uint8_t head[32];
  size_t got = 0;
  while (got < sizeof head) {
    const size_t n = file->read(head + got, sizeof head - got);
    if (n == 0) break;
    got += n;
  }
  return got == sizeof head && head[0] == 'P' && head[1] == 'K' && head[2] == 3 && head[3] == 4;
}

class Unpacking {
 public:
  Unpacking(ControlRef zip, std::string_view archive, std::string_view destination)
      : runtime_(Runtime::Current()), platform_(runtime_.platform()), zip_(zip),
        archive_(archive), destination_(destination) {}

  int32_t run() {
    if (!platform_.fileExists(archive_)) return fail(UnpackFailure::ArchiveMissing, -1);
    if (UnpackFailure f = CreateFolders(platform_, destination_); f != UnpackFailure::None)
      return fail(f);

    FileError openError = FileError::None;
    if (!StartsWithLocalHeader(platform_, archive_, &openError))
      return fail(openError == FileError::None ? UnpackFailure::ArchiveDamaged
                                               : FailureOfArchive(openError));
    ZipFileAccess access{platform_};
    zlib_filefunc64_def functions = PlatformZipFileFunctions(access);
    const Text path(archive_);
    Archive zip(unzOpen2_64(path.c_str(), &functions));
    if (!zip) {
      return fail(access.openError == FileError::None ? UnpackFailure::ArchiveDamaged
                                                      : FailureOfArchive(access.openError));
    }

    // A walk of the directory that ends on anything but its end, or finds
    // nothing although a local header stands first, is a damaged archive.
    uint64_t n = 0;
    int rc = unzGoToFirstFile(zip.get());
    while (rc == UNZ_OK) {
      ++n;
      rc = unzGoToNextFile(zip.get());
    }
    if (rc != UNZ_END_OF_LIST_OF_FILE || n == 0) return fail(UnpackFailure::ArchiveDamaged);

    Text written;
    for (uint64_t i = 0; i < n; ++i) {
      if ((i == 0 ? unzGoToFirstFile(zip.get()) : unzGoToNextFile(zip.get())) != UNZ_OK)
        return fail(UnpackFailure::ArchiveDamaged);
      if (UnpackFailure f = unpackEntry(zip.get(), access, &written); f != UnpackFailure::None)
        return fail(f);
      if (!report(written, ProgressValue(i, n))) return 1;
    }
    report(written, ProgressValue(n, n));
    return 1;
  }

 private:
  static UnpackFailure FailureOfArchive(FileError error) {
    if (error == FileError::NotFound || error == FileError::NoFolder)
      return UnpackFailure::ArchiveMissing;
    const UnpackFailure f = FailureOf(error);
    return f == UnpackFailure::None ? UnpackFailure::Other : f;
  }

  int32_t fail(UnpackFailure why, int32_t result = 0) {
    g_lastFailure = why;
    return result;
  }

  bool report(const Text& path, int32_t value) {
    g_lastReported = path;
    // A window closed meanwhile (its handler may pause) wants nothing more.
    return runtime_.raiseValueEvent(zip_, kUnpackProgressEvent, value) &&
           runtime_.alive(zip_.window) != nullptr;
  }

  UnpackFailure unpackEntry(unzFile zip, ZipFileAccess& access, Text* written) {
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

    Text target = JoinTexts({destination_, EndsWithSeparator(destination_) ? "" : "\\",
                             EntryNameAsPath(name)});
    const UnpackFailure f = NamesFolder(name)
                                ? CreateFolders(platform_, target)
                                : WriteFileEntry(platform_, zip, access, info, target, inflater_);
    if (f == UnpackFailure::None) *written = std::move(target);
    return f;
  }

  Runtime& runtime_;
  Platform& platform_;
  ControlRef zip_;
  Inflater inflater_;
  // Copies: the handlers that run in between may release the caller's texts.
  const Text archive_, destination_;
};

}  // namespace

int32_t UnpackArchive(ControlRef zip, std::string_view archive, std::string_view destination) {
  g_lastFailure = UnpackFailure::None;
  return Unpacking(zip, archive, destination).run();
}

Text GetLastUnpackedPath(ControlRef) { return g_lastReported; }

UnpackFailure LastUnpackFailure() { return g_lastFailure; }
