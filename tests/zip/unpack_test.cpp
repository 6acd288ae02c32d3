// The ZIP control's unpacking on the simulated machine: its events, its
// last-reported path, the entry forms it reads, and each way it can fail.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "tests/support/case_names.h"
#include "runtime/zip/zip_entry_names.h"
#include "unpack_world.h"

namespace {

constexpr const char* kArchive = "C:\\Temp\\tmp.zip";
// The doubled separator is expected in every reported path and written path, kProduct plus an
// entry name.
constexpr const char* kProduct = "D:\\\\Zorvane\\";  // "D:\" joined with "\Zorvane\"

// Two digits keep every name seven characters long, such as f03.txt, up to 99 entries; the
// damaged-directory case counts on that length.
std::string EntryName(int i) {
  char name[16];
  std::snprintf(name, sizeof name, "f%02d.txt", i);
  return name;
}

// Entry i holds "entry " followed by i, so a content check rebuilds what it expects from the index
// alone.
std::vector<ZipEntry> NumberedEntries(int n) {
  std::vector<ZipEntry> entries;
  for (int i = 0; i < n; ++i)
    entries.push_back({.name = EntryName(i), .data = BytesOf("entry " + std::to_string(i))});
  return entries;
}

class Unpack : public testing::Test {
 protected:
  // Clears the ZIP event log, so the events and values checked are those of this test's unpacking
  // only.
  void SetUp() override { ResetZipLog(); }
  void putArchive(const Bytes& archive) { sim.files().putFile(kArchive, archive); }
  UnpackOutcome unpack(std::string_view destination = kProduct, ControlRef zip = PlainZip) {
    return RunUnpack(sim, zip, kArchive, destination);
  }
  // A missing file reads as empty Bytes, which no non-empty expected content equals.
  Bytes content(std::string_view path) { return sim.files().readFile(path).value_or(Bytes{}); }
  SimPlatform sim;
};

// --- The events of a successful unpacking ------------------------------------

struct TableCase {
  int entries;
  std::vector<int32_t> values;
};

void PrintTo(const TableCase& c, std::ostream* os) { *os << c.entries << " entries"; }

class EventTable : public Unpack, public testing::WithParamInterface<TableCase> {};

TEST_P(EventTable, EachEntryReportsItsPathThenOneHundredComesLast) {
  const int n = GetParam().entries;
  putArchive(MakeZip(NumberedEntries(n)));
  const UnpackOutcome outcome = unpack();
  EXPECT_EQ(outcome.result, 1);
  EXPECT_EQ(outcome.failure, UnpackFailure::None);
  // The values are the entry index times 100 over the count, truncated, then 100: three entries
  // give 0, 33, 66, 100.
  EXPECT_EQ(outcome.values, GetParam().values);
  const std::vector<ProgressEvent>& events = ZipEvents().events;
  // One event per entry plus the closing one that carries 100.
  ASSERT_EQ(events.size(), static_cast<size_t>(n + 1));
  for (int i = 0; i < n; ++i) {
    const Text path = Text(kProduct) + EntryName(i);
    EXPECT_EQ(events[i].path, path) << "event " << i;
    EXPECT_EQ(content(path), BytesOf("entry " + std::to_string(i)));
  }
  // The closing event repeats the last entry's path instead of naming a new one.
  EXPECT_EQ(events.back().path, Text(kProduct) + EntryName(n - 1));
}

// Steps(10) gives 0, 10, ..., 100, eleven values, which is what ten entries report; Steps(5) gives
// the twenty-one of twenty entries.
std::vector<int32_t> Steps(int step) {
  std::vector<int32_t> values;
  for (int v = 0; v <= 100; v += step) values.push_back(v);
  return values;
}

INSTANTIATE_TEST_SUITE_P(Entries, EventTable,
                         testing::Values(TableCase{1, {0, 100}}, TableCase{2, {0, 50, 100}},
                                         TableCase{3, {0, 33, 66, 100}}, TableCase{10, Steps(10)},
                                         TableCase{20, Steps(5)}),
                         [](const testing::TestParamInfo<TableCase>& info) {
                           // Names the cases Of1, Of2 and so on.
                           return "Of" + std::to_string(info.param.entries);
                         });

TEST_F(Unpack, AHandlerAnsweringFalseStopsAfterTheEntryJustWritten) {
  putArchive(MakeZip(NumberedEntries(4)));
  // With four entries, event 1 carries 25 and names f01.txt; the false answer there keeps f02.txt
  // from being written while the result stays 1.
  ZipEvents().stopAtEvent = 1;
  const UnpackOutcome outcome = unpack(kProduct, AnsweringZip);
  EXPECT_EQ(outcome.result, 1);
  EXPECT_EQ(outcome.failure, UnpackFailure::None);
  EXPECT_EQ(outcome.values, (std::vector<int32_t>{0, 25}));
  EXPECT_TRUE(sim.files().isFile(Text(kProduct) + EntryName(1)));
  EXPECT_FALSE(sim.files().isFile(Text(kProduct) + EntryName(2)));
  EXPECT_EQ(outcome.lastPathAfter, Text(kProduct) + EntryName(1));
}

TEST_F(Unpack, TheLastReportedPathOutlivesTheCallAndBelongsToEveryZipControl) {
  putArchive(MakeZip(NumberedEntries(2)));
  EXPECT_EQ(unpack(kProduct, PlainZip).lastPathAfter, Text(kProduct) + EntryName(1));
  // A later unpacking that raises no event leaves it, asked on another control.
  SimPlatform other;
  // A fresh machine and another control: the missing archive gives -1 and raises no event, yet the
  // last path is still f01.txt from the first call.
  const UnpackOutcome missing = RunUnpack(other, AnsweringZip, "C:\\none.zip", kProduct);
  EXPECT_EQ(missing.result, -1);
  EXPECT_EQ(missing.lastPathAfter, Text(kProduct) + EntryName(1));
}

// A handler that lets its window be closed and answers true all the same
// stops the unpacking: nothing is unpacked for a window that is gone.
TEST_F(Unpack, AWindowClosedDuringAnEventStopsTheUnpacking) {
  putArchive(MakeZip(NumberedEntries(3)));
  // The handler pauses 300 ms at the first event, starting after the call at time 100, so the
  // close at 200 falls inside the pause.
  ZipEvents().pauseAtEvent = 0;
  ZipEvents().pauseMs = 300;
  int32_t result = 0;
  sim.at(100, [&] { result = UnpackArchive(AnsweringZip, kArchive, kProduct); });
  sim.systemClose(200, kZipWindowId);  // while the handler pauses
  sim.setTimeLimit(5000);
  sim.run(ZipWindowProgram, ZipTemplates);
  EXPECT_EQ(result, 1);
  // Only the first entry's event is raised, and only f00.txt exists afterwards.
  ASSERT_EQ(ZipEvents().events.size(), 1u);
  EXPECT_TRUE(sim.files().isFile(Text(kProduct) + EntryName(0)));
  for (int i = 1; i < 3; ++i) EXPECT_FALSE(sim.files().isFile(Text(kProduct) + EntryName(i)));
}

// --- Destinations -------------------------------------------------------------

TEST_F(Unpack, DestinationsAreCreatedWithTheirParentsAndKeepTheirSeparators) {
  putArchive(MakeZip({{.name = "Zorvane.exe", .data = BytesOf("program")}}));
  // One doubled separator with a trailing one, a nested folder whose parent is new, and a doubled
  // separator with no trailing one.
  for (const char* destination : {"D:\\\\Zorvane\\", "D:\\Games\\Zorvane\\", "D:\\Apps\\\\Zorvane"}) {
    // Cleared on each pass so each destination's events stand alone.
    ResetZipLog();
    const UnpackOutcome outcome = unpack(destination);
    // A separator is added only when the destination lacks one, so D:\Apps\\Zorvane yields
    // D:\Apps\\Zorvane\Zorvane.exe.
    const Text expected = JoinTexts(
        {destination, EndsWithSeparator(destination) ? "" : "\\", "Zorvane.exe"});
    EXPECT_EQ(outcome.result, 1) << destination;
    EXPECT_EQ(outcome.lastPathAfter, expected) << destination;
    EXPECT_EQ(content(expected), BytesOf("program")) << destination;
  }
  // Looked up with single separators, the folders made through doubled or nested paths are still
  // found.
  EXPECT_TRUE(sim.files().isFolder("D:\\Games\\Zorvane"));
  EXPECT_TRUE(sim.files().isFolder("D:\\Apps\\Zorvane"));
}

// --- What the reader takes ---------------------------------------------------

struct FormCase {
  const char* what;
  std::vector<ZipEntry> entries;
  ZipOptions options;
};

void PrintTo(const FormCase& c, std::ostream* os) { *os << c.what; }

class EntryForms : public Unpack, public testing::WithParamInterface<FormCase> {};

TEST_P(EntryForms, AreWrittenWholeWithTheirStoredTimes) {
  putArchive(MakeZip(GetParam().entries, GetParam().options));
  const UnpackOutcome outcome = unpack();
  EXPECT_EQ(outcome.result, 1);
  EXPECT_EQ(outcome.failure, UnpackFailure::None);
  for (const ZipEntry& e : GetParam().entries) {
    const Text path = Text(kProduct) + EntryNameAsPath(e.name);
    // Names ending in '/' are folder entries: only the folder's existence is checked.
    if (e.name.back() == '/') {
      EXPECT_TRUE(sim.files().isFolder(path)) << e.name;
      continue;
    }
    EXPECT_EQ(content(path), e.data) << e.name;
    // Every file carries the time stored in its entry, kEntryStamp.
    EXPECT_EQ(sim.files().fileTime(path), kEntryStamp) << e.name;
  }
}

// Deflate without a data descriptor unless told otherwise.
ZipEntry Entry(const char* name, Bytes data, int method = 8, bool descriptor = false) {
  return {.name = name, .data = std::move(data), .method = method, .dataDescriptor = descriptor};
}

INSTANTIATE_TEST_SUITE_P(
    Forms, EntryForms,
    testing::Values(
        FormCase{"stored", {Entry("a.txt", BytesOf("stored bytes"), 0)}, {}},
        FormCase{"deflated", {Entry("a.txt", Compressible(5000))}, {}},
        FormCase{"stored behind a data descriptor", {Entry("a.txt", BytesOf("late"), 0, true)}, {}},
        FormCase{"deflated behind a data descriptor", {Entry("a.txt", Compressible(9000), 8, true)}, {}},
        FormCase{"zip64", {Entry("a.txt", Compressible(7000)), Entry("b.bin", BytesOf("b"), 0)}, {true}},
        FormCase{"zip64 behind a data descriptor", {Entry("a.txt", Compressible(7000), 8, true)}, {true}},
        FormCase{"empty files", {Entry("e0", {}, 0), Entry("e8", {}, 8)}, {}},
        FormCase{"several chunks of noise", {Entry("noise.bin", Incompressible(300000))}, {}},
        FormCase{"several chunks compressible", {Entry("big.bin", Compressible(3u << 20))}, {}},
        // zlib still holds output when its buffer fills as the input ends.
        FormCase{"deflated output beyond a full buffer at the end of the input",
                 {{.name = "a.txt", .data = Letters(256 * 1024 + 1), .level = 1}}, {}},
        // The bytes after a stream are no input of the next entry's.
        FormCase{"deflated with bytes after its stream, then another",
                 {{.name = "a.txt", .data = BytesOf("first"), .payload = [] {
                     // The 100 bytes of 0xA5 follow the stream inside the entry's compressed data,
                     // so reading must stop at the stream's end and leave the next entry's start
                     // untouched.
                     Bytes packed = Deflate(BytesOf("first"));
                     packed.insert(packed.end(), 100, 0xA5);
                     return packed;
                   }()},
                  Entry("b.txt", BytesOf("second"))},
                 {}},
        // Each call takes a whole buffer of empty blocks and gives nothing
        // yet: no stream cut short.
        FormCase{"deflated after more empty stored blocks than one buffer holds",
                 {{.name = "a.txt", .data = BytesOf("after the empty blocks"), .payload = [] {
                     Bytes packed;
                     // Each five bytes are one non-final empty stored block in the deflate format,
                     // a zero header byte, length 0 and its complement, so 60000 of them are
                     // 300000 bytes of input that produce no output.
                     for (int i = 0; i < 60000; ++i) packed.insert(packed.end(), {0, 0, 0, 0xFF, 0xFF});
                     const Bytes data = Deflate(BytesOf("after the empty blocks"));
                     packed.insert(packed.end(), data.begin(), data.end());
                     return packed;
                   }()}},
                 {}},
        FormCase{"folders with missing parents",
                 {Entry("a/b/c/", {}, 0), Entry("a/b/c/x.txt", BytesOf("deep"))}, {}}),
    NamedBy<&FormCase::what>());

// --- Failures -----------------------------------------------------------------

struct FailureCase {
  const char* what;
  std::function<void(SimFileSystem&)> arrange;
  const char* destination;
  int32_t result;
  UnpackFailure failure;
  std::vector<int32_t> values;
  std::function<void(const SimFileSystem&)> afterwards;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.what; }

class Failures : public Unpack, public testing::WithParamInterface<FailureCase> {};

// Every case checks result, failure and values, that no ~ZORVANE path is left on D:, and then its
// own afterwards check, if any.
TEST_P(Failures, AreReportedWithTheirReasonAndNeverAsSuccess) {
  const FailureCase& c = GetParam();
  c.arrange(sim.files());
  // Taken after arrange, so the archive and any earlier copy are part of the baseline.
  const uint64_t usedBefore = sim.files().usedBytes();
  const UnpackOutcome outcome = unpack(c.destination);
  EXPECT_EQ(outcome.result, c.result);
  EXPECT_EQ(outcome.failure, c.failure);
  EXPECT_EQ(outcome.values, c.values);
  for (const Text& path : sim.files().list("D:\\"))
    EXPECT_EQ(path.find("~ZORVANE"), std::string::npos) << "left behind: " << path;
  // A full disk must give back every byte it took, partial output included.
  if (c.failure == UnpackFailure::DiskFull) {
    EXPECT_EQ(sim.files().usedBytes(), usedBefore);
  }
  if (c.afterwards) c.afterwards(sim.files());
}

// The path the single entry of ProgramArchive is written to, with kProduct's doubled separator.
const Text kOld = "D:\\\\Zorvane\\Zorvane.exe";

void PutArchive(SimFileSystem& files, const Bytes& archive) { files.putFile(kArchive, archive); }

Bytes ProgramArchive(Bytes program) {
  return MakeZip({{.name = "Zorvane.exe", .data = std::move(program)}});
}

void EarlierCopyStays(const SimFileSystem& files) {
  EXPECT_EQ(files.readFile(kOld), BytesOf("the earlier copy"));
}

void NewCopyIsThere(const SimFileSystem& files) {
  EXPECT_EQ(files.readFile(kOld), BytesOf("the new program"));
  EXPECT_FALSE(files.isReadOnly(kOld));
  EXPECT_FALSE(files.isHidden(kOld));
}

// The earlier copy's content is what EarlierCopyStays looks for afterwards.
void WithEarlierCopy(SimFileSystem& files, const Bytes& archive) {
  PutArchive(files, archive);
  files.putFile(kOld, BytesOf("the earlier copy"));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, Failures,
    testing::Values(
        FailureCase{"archive missing", [](SimFileSystem&) {}, kProduct, -1,
                    UnpackFailure::ArchiveMissing, {},
                    [](const SimFileSystem& f) { EXPECT_FALSE(f.isFolder("D:\\Zorvane")); }},
        FailureCase{"archive still held by its writer",
                    [](SimFileSystem& f) {
                      PutArchive(f, ProgramArchive(BytesOf("x")));
                      // Held open, the archive is a file in use (result 0), not a missing one
                      // (result -1).
                      f.holdOpen(kArchive, true);
                    },
                    kProduct, 0, UnpackFailure::FileInUse, {}, nullptr},
        FailureCase{"no zip signature",
                    [](SimFileSystem& f) { PutArchive(f, Bytes(100, 'M')); }, kProduct, 0,
                    UnpackFailure::ArchiveDamaged, {}, nullptr},
        FailureCase{"shorter than a local header",
                    [](SimFileSystem& f) { PutArchive(f, BytesOf("PK\x03\x04 short")); }, kProduct,
                    0, UnpackFailure::ArchiveDamaged, {}, nullptr},
        FailureCase{"damaged central directory",
                    [](SimFileSystem& f) {
                      Bytes b = MakeZip(NumberedEntries(3));
                      // Counting back the 22-byte end record and two records of 46 fixed bytes
                      // plus a seven-character name lands on the second of three records.
                      b[b.size() - 22 - 2 * (46 + 7)] = 'X';  // the second record's signature
                      PutArchive(f, b);
                    },
                    kProduct, 0, UnpackFailure::ArchiveDamaged, {},
                    [](const SimFileSystem& f) { EXPECT_FALSE(f.isFile(Text(kProduct) + "f00.txt")); }},
        FailureCase{"backslash alone as install folder",
                    [](SimFileSystem& f) { PutArchive(f, ProgramArchive(BytesOf("x"))); },
                    "\\\\Zorvane\\", 0, UnpackFailure::FolderNotCreatable, {}, nullptr},
        FailureCase{"a file where the destination should be",
                    [](SimFileSystem& f) {
                      PutArchive(f, ProgramArchive(BytesOf("x")));
                      // A file named like the destination keeps the folder from being made.
                      f.putFile("D:\\Zorvane", BytesOf("a file"));
                    },
                    kProduct, 0, UnpackFailure::FolderNotCreatable, {}, nullptr},
        FailureCase{"a file entry whose folder is missing",
                    [](SimFileSystem& f) {
                      // No folder entry for bin/, so nothing creates it, unlike "a/b/c/" in the
                      // forms above, whose folder entry creates its missing parents.
                      PutArchive(f, MakeZip({{.name = "bin/a.dll", .data = BytesOf("x")}}));
                    },
                    kProduct, 0, UnpackFailure::FolderNotCreatable, {}, nullptr},
        FailureCase{"file in use at the second entry",
                    [](SimFileSystem& f) {
                      PutArchive(f, MakeZip(NumberedEntries(3)));
                      // The held f01.txt stops the unpacking after f00.txt has been written and
                      // reported with 0; it keeps its content and f02.txt is never written.
                      f.putFile(Text(kProduct) + "f01.txt", BytesOf("running"));
                      f.holdOpen(Text(kProduct) + "f01.txt", true);
                    },
                    kProduct, 0, UnpackFailure::FileInUse, {0},
                    [](const SimFileSystem& f) {
                      EXPECT_TRUE(f.isFile(Text(kProduct) + "f00.txt"));
                      EXPECT_EQ(f.readFile(Text(kProduct) + "f01.txt"), BytesOf("running"));
                      EXPECT_FALSE(f.isFile(Text(kProduct) + "f02.txt"));
                    }},
        FailureCase{"read only earlier copy is replaced",
                    [](SimFileSystem& f) {
                      WithEarlierCopy(f, ProgramArchive(BytesOf("the new program")));
                      // The attribute must not stop the replacement, and NewCopyIsThere checks it
                      // is gone from the new copy.
                      f.setReadOnly(kOld, true);
                    },
                    kProduct, 1, UnpackFailure::None, {0, 100}, NewCopyIsThere},
        FailureCase{"hidden earlier copy is replaced",
                    [](SimFileSystem& f) {
                      WithEarlierCopy(f, ProgramArchive(BytesOf("the new program")));
                      f.setHidden(kOld, true);
                    },
                    kProduct, 1, UnpackFailure::None, {0, 100}, NewCopyIsThere},
        FailureCase{"disk full in the middle of an entry keeps the earlier copy",
                    [](SimFileSystem& f) {
                      WithEarlierCopy(f, ProgramArchive(Incompressible(1u << 20)));
                      // About 300 KiB of room for a 1 MiB entry that does not compress, so the
                      // write fails partway and no entry completes to raise an event.
                      f.setCapacity(f.usedBytes() + (300u << 10));
                    },
                    kProduct, 0, UnpackFailure::DiskFull, {}, EarlierCopyStays},
        FailureCase{"crc mismatch keeps the earlier copy",
                    [](SimFileSystem& f) {
                      // The stated CRC differs from the data's, so the entry reads as damaged and
                      // the earlier copy must survive.
                      WithEarlierCopy(f, MakeZip({{.name = "Zorvane.exe",
                                                   .data = BytesOf("the new program"),
                                                   .crc = 0xDEADBEEF}}));
                    },
                    kProduct, 0, UnpackFailure::ArchiveDamaged, {}, EarlierCopyStays},
        // Written in its place where no earlier copy stood, and taken away
        // again when it turns out bad.
        FailureCase{"crc mismatch of a new file leaves no file",
                    [](SimFileSystem& f) {
                      // With no earlier copy, the bad file must not remain at kOld either.
                      PutArchive(f, MakeZip({{.name = "Zorvane.exe",
                                              .data = BytesOf("the new program"),
                                              .crc = 0xDEADBEEF}}));
                    },
                    kProduct, 0, UnpackFailure::ArchiveDamaged, {},
                    [](const SimFileSystem& f) { EXPECT_FALSE(f.isFile(kOld)); }}),
    NamedBy<&FailureCase::what>());

}  // namespace
