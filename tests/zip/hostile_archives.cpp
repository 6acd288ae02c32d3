/*
 * Builds the hostile archives that the unpacking tests and the fuzz seeds use. Each case pairs a
 * name with archive bytes from MakeZip, the outcome expected, the failure expected when it fails,
 * and whether the destination must stay exactly as it was. UnsafeName and Damaged fill in the
 * common shapes. Cut and Patched derive broken copies from one good archive, using fixed ZIP
 * record sizes. Cases run from refused names and code page 936 names through size bombs and shared
 * local headers to damaged structures.
 */
#include "hostile_archives.h"

namespace {

using Outcome = HostileArchive::Outcome;

// The method is left at ZipEntry's default; cases that need a stored entry set method 0
// themselves.
ZipEntry File(std::string name, std::string_view content = "payload") {
  return ZipEntry{.name = std::move(name), .data = BytesOf(content)};
}

// An entry with a name that must never be written, ahead of a harmless one.
HostileArchive UnsafeName(std::string what, std::string name) {
  // writesNothing is true, so even the harmless ok.txt must not appear: the refusal has to come
  // before any entry is written.
  return {std::move(what), MakeZip({File(std::move(name)), File("ok.txt")}), Outcome::Fails,
          UnpackFailure::UnsafeEntry, true};
}

// Every caller here keeps the default, so each damaged case must leave the destination untouched.
HostileArchive Damaged(std::string what, Bytes archive, bool writesNothing = true) {
  return {std::move(what), std::move(archive), Outcome::Fails, UnpackFailure::ArchiveDamaged,
          writesNothing};
}

// Takes the bytes by value, so the shared good archive stays whole for the next case.
Bytes Cut(Bytes b, size_t keep) {
  b.resize(keep);
  return b;
}

// at() throws on an offset past the end, so a miscounted offset stops the list being built instead
// of yielding a silently different archive.
Bytes Patched(Bytes b, size_t at, std::initializer_list<uint8_t> bytes) {
  for (uint8_t v : bytes) b.at(at++) = v;
  return b;
}

}  // namespace

// Builds a fresh vector on each call; callers may keep or reorder it freely.
std::vector<HostileArchive> HostileArchives() {
  std::vector<HostileArchive> all = {
      // Up and out.
      UnsafeName("parent with slash", "../evil.txt"),
      UnsafeName("parent with backslash", "..\\evil.txt"),
      UnsafeName("parent after a folder", "a/../../evil.txt"),
      UnsafeName("parent after a folder with backslashes", "a\\..\\..\\evil.txt"),
      UnsafeName("parent in mixed separators", "a/..\\../evil.txt"),
      UnsafeName("parent alone", ".."),
      UnsafeName("parent as a folder entry", "../"),
      UnsafeName("current then parent", "./../evil.txt"),
      UnsafeName("three dots", ".../evil.txt"),
      UnsafeName("parent behind doubled separators", "a//..//..//evil.txt"),
      // Absolute, network and device paths.
      UnsafeName("root slash", "/evil.txt"),
      UnsafeName("root backslash", "\\evil.txt"),
      UnsafeName("unc with slashes", "//server/share/evil.txt"),
      UnsafeName("unc with backslashes", "\\\\server\\share\\evil.txt"),
      UnsafeName("win32 file namespace", "\\\\?\\C:\\evil.txt"),
      UnsafeName("win32 device namespace", "\\\\.\\C:\\evil.txt"),
      UnsafeName("separator alone", "/"),
      // Drives and streams.
      UnsafeName("drive relative", "C:evil.txt"),
      UnsafeName("drive absolute", "C:\\evil.txt"),
      UnsafeName("drive with slashes", "C:/Windows/evil.txt"),
      UnsafeName("drive relative parent", "c:..\\evil.txt"),
      UnsafeName("alternate data stream", "ok.txt:evil"),
      UnsafeName("default data stream", "ok.txt::$DATA"),
      // Devices.
      UnsafeName("console", "CON"),
      UnsafeName("console with extension", "con.txt"),
      UnsafeName("null device in a folder", "a/NUL.txt"),
      UnsafeName("printer port", "LPT1"),
      UnsafeName("serial port with extension", "com9.log"),
      UnsafeName("aux with a blank before the extension", "AUX .txt"),
      UnsafeName("console output", "CONOUT$"),
      // Characters Windows refuses or reads another way.
      UnsafeName("less than", "a<b.txt"),
      UnsafeName("greater than", "a>b.txt"),
      UnsafeName("quote", "a\"b.txt"),
      UnsafeName("bar", "a|b.txt"),
      UnsafeName("question mark", "a?b.txt"),
      UnsafeName("asterisk", "a*.txt"),
      UnsafeName("control character", "a\x01.txt"),
      UnsafeName("tab", "a\tb.txt"),
      UnsafeName("delete character", "a\x7f.txt"),
      UnsafeName("nul inside the name", std::string("ok.txt\0/../../evil.txt", 23)),
      UnsafeName("trailing dot", "evil."),
      UnsafeName("trailing blank", "evil "),
      UnsafeName("folder with a trailing dot", "dir./x.txt"),
      UnsafeName("folder with a trailing blank", "dir /x.txt"),
      UnsafeName("empty name", ""),
      // Code page 936 that is not well formed, or hides a separator.
      UnsafeName("lone lead byte at the end", "a\x81"),
      // Refused by the trail-byte check alone: read as one character, the
      // lead byte would swallow the separator that the conversion gives back.
      UnsafeName("lead byte before a slash", "\x81/evil.txt"),
      UnsafeName("byte ff", "\xff.txt"),
      UnsafeName("trail byte 5c before two dots", "\x81\x5c..\\evil.txt"),
  };

  // A trail byte 0x5C is part of its character, not a separator.
  all.push_back({"trail byte 5c in a file name", MakeZip({File("\x81\x5c.txt", "cp936")}),
                 Outcome::Succeeds});
  // The folder entry ends in the separator after the two-byte character, and the file inside
  // repeats that prefix, so both must be read by whole characters.
  all.push_back({"trail byte 5c in a folder name",
                 MakeZip({File("\x81\x5c/"), File("\x81\x5c/x.txt", "inside")}), Outcome::Succeeds});

  // Bombs: nothing past the stored size, nothing past the disk.
  {
    ZipEntry liar = File("bomb.bin");
    liar.data = Bytes(4u << 20, 0);  // more than the disk holds
    // Four MiB of zeros deflate to a small stream, but the declared size is 1000, so the reader
    // must stop at 1000 and call it damaged.
    liar.uncompressedSize = 1000;
    all.push_back(Damaged("deflates past its stored size", MakeZip({liar})));
    ZipEntry stored = File("stored.bin");
    stored.method = 0;
    stored.data = Bytes(100, 'x');
    // The 100 bytes that data declares fall short of the 5000 bytes in payload.
    stored.payload = Bytes(5000, 'x');
    all.push_back(Damaged("stored data longer than its size", MakeZip({stored})));
    ZipEntry honest = File("big.bin");
    honest.data = Bytes(16u << 20, 0);
    // A failure for lack of room must still leave the destination as it was.
    all.push_back({"honest entry larger than the disk", MakeZip({honest}), Outcome::Fails,
                   UnpackFailure::DiskFull, true});
    ZipEntry quarter = File("part0.bin");
    quarter.data = Bytes(400u << 10, 0);
    std::vector<ZipEntry> overlapping = {quarter};
    for (int i = 1; i < 8; ++i) {
      ZipEntry again = quarter;
      again.name = "part" + std::to_string(i) + ".bin";
      // Each of the eight records points at the first local header: 8 × 400 KiB is 3200 KiB from
      // one stored stream. writesNothing is false, since some parts may land before the disk
      // fills.
      again.localHeaderOf = 0;
      overlapping.push_back(again);
    }
    all.push_back({"overlapping entries beyond the disk", MakeZip(overlapping), Outcome::Fails,
                   UnpackFailure::DiskFull, false});
  }
  {
    ZipEntry a = File("a.txt", "first"), b = File("b.txt", "other");
    b.localHeaderOf = 0;
    // Either outcome passes; only the faults and the outside of the destination are judged.
    all.push_back({"two records over one local header", MakeZip({a, b}), Outcome::Either});
  }

  // Damage.
  const Bytes good = MakeZip({File("one.txt", "one"), File("two.txt", "two")});
  // The end record is 22 bytes, and each directory record is 46 bytes plus a 7-byte name. For two
  // entries, the directory starts 22 + 106 bytes before the end.
  const size_t directory = good.size() - 22 - 2 * (46 + 7);
  all.push_back(Damaged("cut in the data", Cut(good, 40)));
  all.push_back(Damaged("cut before the end record", Cut(good, good.size() - 10)));
  // Offset 50 lies in the first record's name (46 to 52).
  all.push_back(Damaged("cut in the directory", Cut(good, directory + 50)));
  // 46 + 7 = 53 is the first byte of the second record, its signature.
  all.push_back(Damaged("second directory record damaged", Patched(good, directory + 53, {'X'})));
  // End record bytes 8 and 10 hold the per-disk and total entry counts; both claim 3 where there
  // are 2.
  all.push_back(Damaged("end record counts more entries",
                        Patched(good, good.size() - 22 + 8, {3, 0, 3, 0})));
  // Bytes 16 to 19 hold the directory offset, little-endian, here 0x0FFFFFF0.
  all.push_back(Damaged("directory offset past the end",
                        Patched(good, good.size() - 22 + 16, {0xF0, 0xFF, 0xFF, 0x0F})));
  // Local header offset 26 is the name length; "one.txt" has 7, now 8.
  all.push_back(Damaged("local name length differs", Patched(good, 26, {8})));
  all.push_back(Damaged("junk before the first header", [&] {
    // The 23-byte prefix leaves every recorded offset 23 short of its header.
    Bytes b = BytesOf("MZ self-extractor stub ");
    b.insert(b.end(), good.begin(), good.end());
    return b;
  }()));
  all.push_back(Damaged("local header but no directory entry", [] {
    Bytes b = MakeZip({File("x.txt")});
    Bytes empty = MakeZip({});
    // Cuts the end record and the 46 + 5 byte directory record, keeping the local header and its
    // data. The empty archive's bytes are then appended, and its directory offset is patched to
    // where they begin.
    b.resize(b.size() - 22 - (46 + 5));  // the entry without its directory
    const uint32_t at = static_cast<uint32_t>(b.size());
    b.insert(b.end(), empty.begin(), empty.end());
    return Patched(b, b.size() - 22 + 16,
                   {uint8_t(at), uint8_t(at >> 8), uint8_t(at >> 16), uint8_t(at >> 24)});
  }()));
  {
    ZipEntry crc = File("crc.txt", "checked");
    crc.crc = 0x12345678;
    all.push_back(Damaged("bad crc", MakeZip({crc})));
    ZipEntry late = crc;
    late.dataDescriptor = true;
    all.push_back(Damaged("bad crc behind the data", MakeZip({late})));
    ZipEntry noise = File("noise.bin");
    // 300 incompressible bytes offered as a deflate stream that should yield 1000 bytes.
    noise.payload = Incompressible(300);
    noise.data = Bytes(1000, 1);
    all.push_back(Damaged("deflate data that is noise", MakeZip({noise})));
    ZipEntry shortStream = File("short.bin");
    shortStream.data = Incompressible(5000);
    Bytes packed = Deflate(shortStream.data);
    // Half of a real stream, so it ends before its final block.
    packed.resize(packed.size() / 2);
    shortStream.payload = packed;
    all.push_back(Damaged("deflate stream cut short", MakeZip({shortStream})));
    ZipEntry secret = File("secret.txt");
    secret.extraFlags = 1;
    all.push_back(Damaged("encrypted entry", MakeZip({secret})));
    // None of these methods is stored or deflate.
    for (int method : {9, 12, 99}) {
      ZipEntry odd = File("odd.bin");
      odd.method = method;
      odd.payload = BytesOf("whatever");
      all.push_back(Damaged("method " + std::to_string(method), MakeZip({odd})));
    }
  }
  // A file entry where a folder stands.
  all.push_back({"file over a folder", MakeZip({File("data", "not a folder")}), Outcome::Fails,
                 UnpackFailure::Denied, true});
  return all;
}
