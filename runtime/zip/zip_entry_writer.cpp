#include "zip_entry_writer.h"

#include <algorithm>
#include <memory>

#include "../path_names.h"
#include "../placed_file.h"

namespace {

// Large pieces: every write of the file is a call into the system.
constexpr size_t kChunk = 256 * 1024;
constexpr int kStored = 0, kDeflated = 8;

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
    const uint64_t start = unzGetCurrentFileZStreamPos64(zip_);
    UnpackFailure result = method == kStored     ? copyStored(start)
                           : method == kDeflated ? inflateData(start)
                                                 : UnpackFailure::ArchiveDamaged;
    if (unzCloseCurrentFile(zip_) != UNZ_OK && result == UnpackFailure::None)
      result = UnpackFailure::ArchiveDamaged;
    return result;
  }

 private:
  // The next piece of the entry's compressed_size bytes from `start`; false
  // when the archive ends early.
  bool readPiece(uint64_t* start, uint64_t* left, size_t* got) {
    std::vector<uint8_t>& in = inflater_.in();
    const size_t wanted = static_cast<size_t>(std::min<uint64_t>(*left, in.size()));
    *got = ReadArchive(access_, *start, in.data(), wanted);
    *start += *got;
    *left -= *got;
    return *got == wanted;
  }

  UnpackFailure copyStored(uint64_t start) {
    uint64_t left = info_.compressed_size;
    while (left > 0) {
      size_t got = 0;
      if (!readPiece(&start, &left, &got)) return UnpackFailure::ArchiveDamaged;
      if (UnpackFailure f = emit(inflater_.in().data(), got); f != UnpackFailure::None) return f;
    }
    return checked();
  }

  UnpackFailure inflateData(uint64_t start) {
    z_stream* stream = inflater_.fresh();
    if (!stream) return UnpackFailure::Other;
    std::vector<uint8_t>& out = inflater_.out();
    uint64_t left = info_.compressed_size;
    for (;;) {
      if (stream->avail_in == 0 && left > 0) {
        size_t got = 0;
        if (!readPiece(&start, &left, &got)) return UnpackFailure::ArchiveDamaged;
        stream->next_in = inflater_.in().data();
        stream->avail_in = static_cast<uInt>(got);
      }
      const uInt inBefore = stream->avail_in;
      stream->next_out = out.data();
      stream->avail_out = static_cast<uInt>(out.size());
      const int rc = inflate(stream, Z_NO_FLUSH);
      if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR) return UnpackFailure::ArchiveDamaged;
      const size_t produced = out.size() - stream->avail_out;
      if (UnpackFailure f = emit(out.data(), produced); f != UnpackFailure::None) return f;
      // What follows the stream within the entry is no data.
      if (rc == Z_STREAM_END) return checked();
      // A full buffer may leave output in zlib after the last input went in:
      // only a call that moved nothing, with nothing more to give, ends a
      // stream that was cut short.
      if (produced == 0 && stream->avail_in == inBefore && (left == 0 || inBefore > 0))
        return UnpackFailure::ArchiveDamaged;
    }
  }

  UnpackFailure checked() const {
    return written_ == info_.uncompressed_size && crc_ == info_.crc ? UnpackFailure::None
                                                                    : UnpackFailure::ArchiveDamaged;
  }

  UnpackFailure emit(const uint8_t* data, size_t size) {
    if (size == 0) return UnpackFailure::None;
    // More than the entry says it holds: stop before it fills the disk.
    if (size > info_.uncompressed_size - written_) return UnpackFailure::ArchiveDamaged;
    if (out_.write(data, size) != size) return FailureOfFile(out_.lastError());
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

}  // namespace

Inflater::Inflater() : in_(kChunk), out_(kChunk) {}

Inflater::~Inflater() {
  if (ready_) inflateEnd(&stream_);
}

z_stream* Inflater::fresh() {
  if (!ready_) ready_ = inflateInit2(&stream_, -MAX_WBITS) == Z_OK;
  else if (inflateReset(&stream_) != Z_OK) return nullptr;
  // A reset keeps the input: what followed the last entry's stream is none
  // of this one's.
  stream_.next_in = nullptr;
  stream_.avail_in = 0;
  return ready_ ? &stream_ : nullptr;
}

UnpackFailure FailureOfFile(FileError error) {
  switch (error) {
    case FileError::InUse: return UnpackFailure::FileInUse;
    case FileError::Denied: return UnpackFailure::Denied;
    case FileError::DiskFull: return UnpackFailure::DiskFull;
    case FileError::NoFolder: return UnpackFailure::FolderNotCreatable;
    case FileError::Link:
    case FileError::LeadsElsewhere: return UnpackFailure::LinkInDestination;
    default: return UnpackFailure::Other;
  }
}

UnpackFailure WriteFileEntry(Platform& platform, unzFile zip, ZipFileAccess& access,
                             const unz_file_info64& info, std::string_view target,
                             const PlatformFolder& folder, Inflater& inflater, Text* about) {
  *about = TidyPath(target);
  // A read-only or hidden earlier copy is replaced all the same, and keeps
  // its marks when the move fails.
  PlacedFile placed(platform, folder, target, true);
  FileError e = placed.open();
  if (e == FileError::LeadsElsewhere) *about = TidyPath(WithoutFinalSeparator(FolderPart(target)));
  if (e != FileError::None) return FailureOfFile(e);
  EntryWriter writer(zip, access, info, placed.file(), inflater);
  if (UnpackFailure f = writer.write(); f != UnpackFailure::None) return f;
  // Stamped and moved while still open: opening each file again by name
  // costs as much as writing a small one.
  placed.file().setWrittenTime(static_cast<DosDateTime>(info.dosDate));
  if (e = placed.place(); e != FileError::None) return FailureOfFile(e);
  return UnpackFailure::None;
}
