// Checks the payload ZIP written by resources/tools/make_archive.py at the
// byte level. The installer's reader expects exactly this layout (local header
// at byte 0, one deflated entry, GBK name with a UTF-8 copy in 0x7075), so a
// change in the packing tool must show up here rather than on a user's disk.

#include <gtest/gtest.h>
#include <zlib.h>

#include "unzip.h"

#include <chrono>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#ifndef ZORVANE_TEST_ARCHIVE
#error "ZORVANE_TEST_ARCHIVE must name the payload ZIP to check"
#endif
#ifndef ZORVANE_TEST_ARCHIVE_ENTRY
#error "ZORVANE_TEST_ARCHIVE_ENTRY must name the file that was packed"
#endif

namespace {

using Bytes = std::vector<unsigned char>;

constexpr char kEntryName[] = "Zorvane.exe";
constexpr std::size_t kLocalFixed = 30;
constexpr std::size_t kCentralFixed = 46;
constexpr std::size_t kEndFixed = 22;

Bytes read_file(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::uint32_t crc_of(const unsigned char* p, std::size_t n) {
    return static_cast<std::uint32_t>(::crc32(::crc32(0L, Z_NULL, 0), p, static_cast<uInt>(n)));
}

std::uint32_t crc_of(const Bytes& b) { return crc_of(b.data(), b.size()); }

std::uint32_t crc_of(const std::string& s) {
    return crc_of(reinterpret_cast<const unsigned char*>(s.data()), s.size());
}

// Little-endian reads. Out of range reads give 0 rather than touching memory
// past the buffer; the tests check offsets against the file size themselves,
// so a damaged archive fails there with a message that says what is wrong.
struct Reader {
    const Bytes& b;
    std::uint64_t u(std::size_t at, int width) const {
        if (at > b.size() || b.size() - at < static_cast<std::size_t>(width)) return 0;
        std::uint64_t v = 0;
        for (int i = width - 1; i >= 0; --i) v = (v << 8) | b[at + i];
        return v;
    }
    std::uint16_t u16(std::size_t at) const { return static_cast<std::uint16_t>(u(at, 2)); }
    std::uint32_t u32(std::size_t at) const { return static_cast<std::uint32_t>(u(at, 4)); }
    std::uint64_t u64(std::size_t at) const { return u(at, 8); }
    std::string str(std::size_t at, std::size_t n) const {
        if (at > b.size() || b.size() - at < n) return {};
        return std::string(b.begin() + at, b.begin() + at + n);
    }
};

// Splits an extra field into its blocks by header id. The blocks must tile
// the field exactly; a stray byte means a length was written wrong.
std::map<std::uint16_t, std::string> split_extra(const std::string& extra) {
    std::map<std::uint16_t, std::string> blocks;
    std::size_t at = 0;
    while (at + 4 <= extra.size()) {
        auto id = static_cast<std::uint16_t>(static_cast<unsigned char>(extra[at]) |
                                             static_cast<unsigned char>(extra[at + 1]) << 8);
        std::size_t len = static_cast<unsigned char>(extra[at + 2]) |
                          static_cast<unsigned char>(extra[at + 3]) << 8;
        EXPECT_LE(at + 4 + len, extra.size()) << "extra block 0x" << std::hex << id << " overruns";
        EXPECT_EQ(blocks.count(id), 0u) << "extra block 0x" << std::hex << id << " repeated";
        blocks[id] = extra.substr(at + 4, len);
        at += 4 + len;
    }
    EXPECT_EQ(at, extra.size()) << "extra field has trailing bytes";
    return blocks;
}

void expect_unicode_path(const std::string& block, const std::string& name_field,
                         const char* where) {
    SCOPED_TRACE(where);
    ASSERT_GE(block.size(), 5u);
    Bytes raw(block.begin(), block.end());
    Reader r{raw};
    EXPECT_EQ(raw[0], 1) << "Unicode Path version";
    EXPECT_EQ(r.u32(1), crc_of(name_field)) << "CRC must cover the name field as stored";
    EXPECT_EQ(block.substr(5), kEntryName);
}

// Every header field the tests look at, read once.
struct Layout {
    Bytes zip;
    Bytes entry;

    // Local header.
    std::uint16_t l_version = 0, l_flags = 0, l_method = 0, l_time = 0, l_date = 0;
    std::uint32_t l_crc = 0, l_csize = 0, l_usize = 0;
    std::string l_name, l_extra;
    std::size_t data_at = 0;

    // Central record.
    std::size_t c_at = 0;
    std::uint16_t c_made_by = 0, c_version = 0, c_flags = 0, c_method = 0, c_time = 0, c_date = 0;
    std::uint32_t c_crc = 0, c_csize = 0, c_usize = 0;
    std::uint16_t c_comment_len = 0, c_disk = 0, c_internal = 0;
    std::uint32_t c_external = 0, c_local_offset = 0;
    std::string c_name, c_extra;
    std::size_t c_end = 0;

    // End record.
    std::size_t e_at = 0;
    std::uint16_t e_disk = 0, e_cd_disk = 0, e_entries_here = 0, e_entries = 0, e_comment_len = 0;
    std::uint32_t e_cd_size = 0, e_cd_offset = 0;
};

class ArchiveShape : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        auto* l = new Layout;
        l->zip = read_file(ZORVANE_TEST_ARCHIVE);
        l->entry = read_file(ZORVANE_TEST_ARCHIVE_ENTRY);
        if (l->zip.size() >= kLocalFixed + kCentralFixed + kEndFixed) parse(*l);
        layout_ = l;
    }
    static void TearDownTestSuite() {
        delete layout_;
        layout_ = nullptr;
    }

    void SetUp() override {
        ASSERT_FALSE(L().entry.empty()) << "cannot read " << ZORVANE_TEST_ARCHIVE_ENTRY;
        ASSERT_GE(L().zip.size(), kLocalFixed + kCentralFixed + kEndFixed)
            << "cannot read " << ZORVANE_TEST_ARCHIVE << " or it is too short";
    }

    static const Layout& L() { return *layout_; }

private:
    static void parse(Layout& l) {
        Reader r{l.zip};
        l.l_version = r.u16(4);
        l.l_flags = r.u16(6);
        l.l_method = r.u16(8);
        l.l_time = r.u16(10);
        l.l_date = r.u16(12);
        l.l_crc = r.u32(14);
        l.l_csize = r.u32(18);
        l.l_usize = r.u32(22);
        const std::size_t name_len = r.u16(26), extra_len = r.u16(28);
        l.l_name = r.str(kLocalFixed, name_len);
        l.l_extra = r.str(kLocalFixed + name_len, extra_len);
        l.data_at = kLocalFixed + name_len + extra_len;

        // With no comment the end record sits in the last 22 bytes exactly.
        l.e_at = l.zip.size() - kEndFixed;
        l.e_disk = r.u16(l.e_at + 4);
        l.e_cd_disk = r.u16(l.e_at + 6);
        l.e_entries_here = r.u16(l.e_at + 8);
        l.e_entries = r.u16(l.e_at + 10);
        l.e_cd_size = r.u32(l.e_at + 12);
        l.e_cd_offset = r.u32(l.e_at + 16);
        l.e_comment_len = r.u16(l.e_at + 20);

        const std::size_t c = l.c_at = l.e_cd_offset;
        l.c_made_by = r.u16(c + 4);
        l.c_version = r.u16(c + 6);
        l.c_flags = r.u16(c + 8);
        l.c_method = r.u16(c + 10);
        l.c_time = r.u16(c + 12);
        l.c_date = r.u16(c + 14);
        l.c_crc = r.u32(c + 16);
        l.c_csize = r.u32(c + 20);
        l.c_usize = r.u32(c + 24);
        const std::size_t c_name_len = r.u16(c + 28), c_extra_len = r.u16(c + 30);
        l.c_comment_len = r.u16(c + 32);
        l.c_disk = r.u16(c + 34);
        l.c_internal = r.u16(c + 36);
        l.c_external = r.u32(c + 38);
        l.c_local_offset = r.u32(c + 42);
        l.c_name = r.str(c + kCentralFixed, c_name_len);
        l.c_extra = r.str(c + kCentralFixed + c_name_len, c_extra_len);
        l.c_end = c + kCentralFixed + c_name_len + c_extra_len + l.c_comment_len;
    }

    static inline Layout* layout_ = nullptr;
};

TEST_F(ArchiveShape, LocalHeaderDescribesTheEntry) {
    const auto& l = L();
    EXPECT_EQ(Reader{l.zip}.u32(0), 0x04034B50u) << "local header must start at byte 0";
    EXPECT_EQ(l.l_version, 20);
    EXPECT_EQ(l.l_flags, 0) << "no UTF-8 flag, no data descriptor, no encryption";
    EXPECT_EQ(l.l_method, 8);
    EXPECT_EQ(l.l_name, kEntryName);
    EXPECT_EQ(l.l_crc, crc_of(l.entry));
    EXPECT_EQ(l.l_usize, l.entry.size());
    // The deflated data must fill the gap up to the central directory exactly.
    EXPECT_EQ(l.data_at + l.l_csize, l.c_at);

    auto blocks = split_extra(l.l_extra);
    ASSERT_EQ(blocks.count(0x7075), 1u) << "local header lacks the Unicode Path block";
    expect_unicode_path(blocks[0x7075], l.l_name, "local");
    EXPECT_EQ(blocks.count(0x000A), 0u) << "NTFS times belong in the central record only";
}

TEST_F(ArchiveShape, SingleCentralRecordAgreesWithLocalHeader) {
    const auto& l = L();
    Reader r{l.zip};
    ASSERT_EQ(r.u32(l.e_at), 0x06054B50u) << "end record must close the file with no comment";
    EXPECT_EQ(l.e_comment_len, 0);
    EXPECT_EQ(l.e_disk, 0);
    EXPECT_EQ(l.e_cd_disk, 0);
    EXPECT_EQ(l.e_entries_here, 1);
    EXPECT_EQ(l.e_entries, 1);
    EXPECT_EQ(l.e_cd_offset + l.e_cd_size, l.e_at) << "central directory must end at the end record";

    ASSERT_LE(l.c_at + kCentralFixed, l.e_at) << "central directory offset is out of range";
    ASSERT_EQ(r.u32(l.c_at), 0x02014B50u);
    // One record that fills the whole directory: nothing else hides in it.
    EXPECT_EQ(l.c_end, l.e_at);
    EXPECT_EQ(l.c_made_by & 0xFF00, 0x0000) << "host must be MS-DOS for the attributes to mean FAT";
    EXPECT_EQ(l.c_version, l.l_version);
    EXPECT_EQ(l.c_flags, l.l_flags);
    EXPECT_EQ(l.c_method, l.l_method);
    EXPECT_EQ(l.c_time, l.l_time);
    EXPECT_EQ(l.c_date, l.l_date);
    EXPECT_EQ(l.c_crc, l.l_crc);
    EXPECT_EQ(l.c_csize, l.l_csize);
    EXPECT_EQ(l.c_usize, l.l_usize);
    EXPECT_EQ(l.c_name, l.l_name);
    EXPECT_EQ(l.c_comment_len, 0);
    EXPECT_EQ(l.c_disk, 0);
    EXPECT_EQ(l.c_internal, 0);
    EXPECT_EQ(l.c_external, 0x20u);
    EXPECT_EQ(l.c_local_offset, 0u);

    auto blocks = split_extra(l.c_extra);
    ASSERT_EQ(blocks.count(0x7075), 1u) << "central record lacks the Unicode Path block";
    expect_unicode_path(blocks[0x7075], l.c_name, "central");
    ASSERT_EQ(blocks.count(0x000A), 1u) << "central record lacks NTFS times";
    const std::string& ntfs = blocks[0x000A];
    ASSERT_EQ(ntfs.size(), 32u);
    Bytes raw(ntfs.begin(), ntfs.end());
    Reader nr{raw};
    EXPECT_EQ(nr.u32(0), 0u) << "reserved";
    EXPECT_EQ(nr.u16(4), 0x0001) << "attribute tag";
    EXPECT_EQ(nr.u16(6), 24) << "attribute size";
    const std::uint64_t mtime = nr.u64(8);
    EXPECT_EQ(nr.u64(16), mtime) << "atime";
    EXPECT_EQ(nr.u64(24), mtime) << "ctime";

    // The FILETIME and the DOS stamp come from one fixed time; a wrong epoch
    // or unit shows up as a different calendar day or time of day.
    using namespace std::chrono;
    constexpr std::uint64_t kFiletimeToUnix = 11644473600ULL;
    ASSERT_GE(mtime / 10000000ULL, kFiletimeToUnix);
    const sys_seconds t{seconds{static_cast<long long>(mtime / 10000000ULL - kFiletimeToUnix)}};
    const auto day = floor<days>(t);
    const year_month_day ymd{day};
    const hh_mm_ss hms{t - day};
    EXPECT_EQ(static_cast<int>(ymd.year()), 1980 + (l.c_date >> 9));
    EXPECT_EQ(static_cast<unsigned>(ymd.month()), (l.c_date >> 5) & 0x0Fu);
    EXPECT_EQ(static_cast<unsigned>(ymd.day()), l.c_date & 0x1Fu);
    EXPECT_EQ(hms.hours().count(), l.c_time >> 11);
    EXPECT_EQ(hms.minutes().count(), (l.c_time >> 5) & 0x3F);
    EXPECT_EQ(hms.seconds().count() / 2, l.c_time & 0x1F);
}

TEST_F(ArchiveShape, RawDeflateInflatesToTheEntryByteForByte) {
    const auto& l = L();
    ASSERT_LE(l.data_at + l.l_csize, l.zip.size());

    z_stream zs{};
    ASSERT_EQ(inflateInit2(&zs, -15), Z_OK);
    zs.next_in = const_cast<Bytef*>(l.zip.data() + l.data_at);
    zs.avail_in = l.l_csize;
    // One spare byte: an entry that inflates to more than its stated size
    // must not slip through by filling the buffer exactly.
    Bytes out(static_cast<std::size_t>(l.l_usize) + 1);
    zs.next_out = out.data();
    zs.avail_out = static_cast<uInt>(out.size());
    const int rc = inflate(&zs, Z_FINISH);
    const auto produced = zs.total_out;
    const auto left_in = zs.avail_in;
    inflateEnd(&zs);

    ASSERT_EQ(rc, Z_STREAM_END) << "deflate stream is damaged or truncated";
    EXPECT_EQ(left_in, 0u) << "bytes after the end of the deflate stream";
    ASSERT_EQ(produced, l.entry.size());
    out.resize(produced);
    EXPECT_TRUE(out == l.entry) << "inflated data differs from the packed file";
}

TEST(ArchiveShapeMinizip, StockReaderFindsOneEntryWithItsContent) {
    const Bytes entry = read_file(ZORVANE_TEST_ARCHIVE_ENTRY);
    ASSERT_FALSE(entry.empty());

    // Our minizip build refuses to open paths by itself; the test hands it
    // stdio's functions for the build machine's file.
    zlib_filefunc64_def stdio_files;
    fill_fopen64_filefunc(&stdio_files);
    unzFile zf = unzOpen2_64(ZORVANE_TEST_ARCHIVE, &stdio_files);
    ASSERT_NE(zf, nullptr) << "minizip cannot open " << ZORVANE_TEST_ARCHIVE;

    unz_global_info64 global{};
    EXPECT_EQ(unzGetGlobalInfo64(zf, &global), UNZ_OK);
    EXPECT_EQ(global.number_entry, 1u);
    EXPECT_EQ(global.size_comment, 0u);

    ASSERT_EQ(unzGoToFirstFile(zf), UNZ_OK);
    unz_file_info64 info{};
    char name[256] = {};
    ASSERT_EQ(unzGetCurrentFileInfo64(zf, &info, name, sizeof name, nullptr, 0, nullptr, 0),
              UNZ_OK);
    EXPECT_STREQ(name, kEntryName);
    EXPECT_EQ(info.uncompressed_size, entry.size());
    EXPECT_EQ(info.crc, crc_of(entry));

    ASSERT_EQ(unzOpenCurrentFile(zf), UNZ_OK);
    Bytes got;
    unsigned char buf[16384];
    int n = 0;
    while ((n = unzReadCurrentFile(zf, buf, sizeof buf)) > 0) got.insert(got.end(), buf, buf + n);
    EXPECT_EQ(n, 0) << "minizip read error " << n;
    // unzCloseCurrentFile checks the CRC once the entry has been read through.
    EXPECT_EQ(unzCloseCurrentFile(zf), UNZ_OK);
    EXPECT_TRUE(got == entry) << "minizip's content differs from the packed file";

    EXPECT_EQ(unzGoToNextFile(zf), UNZ_END_OF_LIST_OF_FILE);
    unzClose(zf);
}

}  // namespace
