#!/usr/bin/env python3
"""The cases of the unpacking's Wine test, made with Python's own zipfile so
that our reader meets archives that another writer made.

  unpack_cases.py make --work DIR --drive-c PATH --requests FOLDER
      writes DIR/archives/, DIR/references/ (what each destination must hold
      afterwards) and DIR/cases.txt, which unpack_tool.exe runs; FOLDER is
      where tests/wine/unix_requests.py serves the cases' Unix steps
  unpack_cases.py snapshot --out FILE [--tree DIR]... [--top DIR]...
      lists every path below each --tree folder and the names in each --top one
  unpack_cases.py check-escapes --work DIR --drive-c PATH --before FILE --after FILE
      nothing new outside the destinations and link folders, and no file of a
      hostile entry anywhere
  unpack_cases.py check-links --work DIR --drive-c PATH
      reads every link of the cases back with lnkinfo: target and description
  unpack_cases.py rewrite --archive FILE --old NAME --new NAME
      rewrites the last NAME stored in FILE, in place, as another program
      that no sharing holds back would (run by unpack_tool.exe meanwhile)

Entry names are stored as code page 936 bytes, as the installer's archive
holds them; "誠" (D5 5C) and "籠" (BB 5C) end in the byte of "\\".
PATH is the Unix folder of the Wine prefix's drive C:.
"""
import argparse
import io
import os
import random
import re
import struct
import subprocess
import sys
import zipfile

INSTALL_ROOT = "C:\\Program Files\\测试 安装"
LINK_FOLDER = INSTALL_ROOT + "\\快捷 方式"
PRODUCT = INSTALL_ROOT + "\\产品 目录\\"
# Every hostile entry's name holds this word, so that a file of one is
# found wherever it landed.
ESCAPE_MARK = "escape"
# The folders outside the destinations that links lead to; each holds a
# read-only keep.txt that must stay as it is.
OUTSIDE = "\\外面 %d"


class Cp936Info(zipfile.ZipInfo):
    """An entry whose name is stored as code page 936 bytes, without the
    UTF-8 flag, where zipfile would write UTF-8."""

    def _encodeFilenameFlags(self):
        return self.filename.encode("gbk"), self.flag_bits


def entry(name, data=b"", method=zipfile.ZIP_DEFLATED):
    return (name, data, method)


def folder(name):
    return (name, None, zipfile.ZIP_STORED)


def make_zip(entries, stream=False, force_zip64=False, compresslevel=None):
    """The archive's bytes. With `stream` the writer cannot seek, so that
    every entry is followed by a data descriptor."""
    out = io.BytesIO()

    class Unseekable:
        def write(self, data):
            return out.write(data)

        def flush(self):
            pass

    with zipfile.ZipFile(Unseekable() if stream else out, "w", compresslevel=compresslevel) as z:
        for name, data, method in entries:
            info = Cp936Info(name, date_time=(2024, 5, 17, 12, 30, 44))
            info.compress_type = method
            if data is None:
                info.external_attr = 0o40755 << 16 | 0x10
                z.writestr(info, b"")
            elif force_zip64:
                with z.open(info, "w", force_zip64=True) as f:
                    f.write(data)
            else:
                z.writestr(info, data, compresslevel=compresslevel)
    return out.getvalue()


def letters(seed, size):
    """Random letters a to h: short matches, so that a stream ends at any bit."""
    return random.Random(seed).randbytes(size).translate(bytes(b"abcdefgh"[b % 8] for b in range(256)))


def mixed_bytes(seed, size):
    """Half text that deflates well, half random bytes that do not."""
    rng = random.Random(seed)
    text = b"".join(b"line %d of the Zorvane test data\r\n" % i for i in range(size // 64 + 1))
    half = size // 2
    return (text[:half] + rng.randbytes(size - half))[:size]


def value(i, n):
    return 0 if n == 0 else int(i / n * 100)


def unix_of(windows_path, drive_c):
    """The Unix path Wine gives a C: or Z: path."""
    drive, rest = windows_path[:2].upper(), windows_path[2:].replace("\\", "/")
    rest = re.sub("/+", "/", rest).rstrip("/")
    if drive == "C:":
        return drive_c + rest
    if drive == "Z:":
        return rest or "/"
    raise ValueError(windows_path)


def windows_of(unix_path):
    return "Z:" + unix_path.replace("/", "\\")


def corrupt_first_stored_data(archive, name):
    """The archive with one byte of the named stored entry's data flipped."""
    data = bytearray(archive)
    with zipfile.ZipFile(io.BytesIO(archive)) as z:
        info = next(i for i in z.infolist() if i.orig_filename == name)
    name_length, extra_length = struct.unpack("<HH", data[info.header_offset + 26:info.header_offset + 30])
    data[info.header_offset + 30 + name_length + extra_length] ^= 0xFF
    return bytes(data)


def understate_size(archive, name, size):
    """The archive with the named entry's uncompressed size set to `size` in
    its local header and its central directory entry."""
    data = bytearray(archive)
    with zipfile.ZipFile(io.BytesIO(archive)) as z:
        info = next(i for i in z.infolist() if i.orig_filename == name)
    struct.pack_into("<I", data, info.header_offset + 22, size)
    stored = info.orig_filename.encode("gbk")
    at = data.find(b"PK\x01\x02")
    while at >= 0:
        length = struct.unpack("<H", data[at + 28:at + 30])[0]
        if data[at + 46:at + 46 + length] == stored:
            struct.pack_into("<I", data, at + 24, size)
            break
        at = data.find(b"PK\x01\x02", at + 4)
    return bytes(data)


class Cases:
    def __init__(self, work, requests):
        self.work = work
        self.requests = requests
        self.lines = []
        self.states = {}  # destination -> {relative path: bytes or None for a folder}
        self.count = 0
        os.makedirs(os.path.join(work, "archives"), exist_ok=True)
        os.makedirs(os.path.join(work, "references"), exist_ok=True)

    def unpack(self, what, entries, destination, archive=None, written=None,
               result=1, failure="None", missing=False, existing=None, failure_path=None,
               during=(), after=None):
        """One unpacking: `written` entries of `entries` reach the
        destination (all of them by default), which held `existing` (relative
        path: bytes, None for a folder) before, or holds `after` when given.
        `failure_path` is the path the failure names. Each of `during` is
        (event index, exit code, program, arguments...), run meanwhile;
        "{archive}" and "{archive_unix}" in its arguments name the archive;
        the program "unix" runs the arguments as a Unix command."""
        self.count += 1
        path = os.path.join(self.work, "archives", "%02d.zip" % self.count)
        if not missing:
            with open(path, "wb") as f:
                f.write(archive if archive is not None else make_zip(entries))
        written = len(entries) if written is None else written
        state = self.states.setdefault(destination, dict(existing or {}))
        joined = destination if destination.endswith("\\") else destination + "\\"
        events = []
        for i, (name, data, _) in enumerate(entries[:written]):
            relative = name.replace("/", "\\")
            state[relative.rstrip("\\")] = data
            events.append((value(i, len(entries)), joined + relative))
        if written == len(entries) and result == 1:
            events.append((100, events[-1][1] if events else ""))
        if after is not None:
            state.clear()
            state.update(after)
        reference = os.path.join(self.work, "references", "%02d" % self.count)
        os.makedirs(reference)
        for relative, data in state.items():
            target = os.path.join(reference, *relative.split("\\"))
            if data is None:
                os.makedirs(target, exist_ok=True)
            else:
                os.makedirs(os.path.dirname(target), exist_ok=True)
                with open(target, "wb") as f:
                    f.write(data)
        fields = ["unpack", what, windows_of(path), destination, str(result), failure,
                  windows_of(reference)]
        self.lines.append("\t".join(fields + ([failure_path] if failure_path else [])))
        self.lines += ["event\t%d\t%s" % e for e in events]
        names = {"archive": windows_of(path), "archive_unix": path}
        for index, code, program, *arguments in during:
            self.lines.append("\t".join(["during", str(index), str(code), program] +
                                        [a.format(**names) for a in arguments]))

    def folder(self, what, path):
        self.lines.append("\t".join(["folder", what, path]))

    def link(self, what, link, saved, target, description, arguments="", working=""):
        # Windows keeps the target as it resolves it: no doubled separator.
        resolved = re.sub(r"\\+", r"\\", target)
        self.lines.append("\t".join(["link", what, link, saved, target, resolved, description,
                                     arguments, working]))

    def write(self):
        with open(os.path.join(self.work, "cases.txt"), "w", encoding="utf-8", newline="\n") as f:
            f.write("# Made by unpack_cases.py make; run by unpack_tool.exe.\n")
            f.write("requests\t%s\n" % windows_of(self.requests))
            f.write("\n".join(self.lines) + "\n")


HOSTILE_NAMES = [
    ("a parent step", "../escape-parent.txt"),
    ("a parent step with backslashes", "..\\escape-backslash.txt"),
    ("a parent step deeper down", "sub/../../escape-deep.txt"),
    ("an absolute path", "/escape-absolute.txt"),
    ("a path from the drive's root", "\\escape-root.txt"),
    ("a drive", "C:/escape-drive.txt"),
    ("a drive-relative path", "C:escape-drive-relative.txt"),
    ("a network path", "//server/share/escape-unc.txt"),
    ("a device path", "\\\\?\\C:\\escape-device.txt"),
    ("an alternate data stream", "escape-stream.txt:hidden"),
    ("a reserved device name", "escape/CON"),
    ("a reserved device name with an extension", "escape/aux.txt"),
    ("a name ending in a dot", "escape-dot."),
    ("a name ending in a blank", "escape-blank "),
]


def make(args):
    work, drive_c = args.work, args.drive_c
    c = Cases(work, args.requests)

    exe = mixed_bytes(1, 300_000)
    uninstaller = mixed_bytes(2, 120_000)
    product_entries = [
        folder("Zorvane/"),
        entry("Zorvane/Zorvane.exe", exe),
        entry("Zorvane/Uninstall.exe", uninstaller, zipfile.ZIP_STORED),
        entry("Zorvane/readme.txt", "安装说明\r\nZorvane\r\n".encode("gbk"), zipfile.ZIP_STORED),
        entry("Zorvane/empty.dat", b""),
        folder("Zorvane/data/"),
        entry("Zorvane/data/big.bin", mixed_bytes(3, 3_000_000)),
        entry("Zorvane/data/random.bin", random.Random(4).randbytes(200_000), zipfile.ZIP_STORED),
        folder("誠實/"),
        entry("誠實/籠.txt", "誠 籠 表\r\n".encode("gbk") * 500),
    ]
    c.unpack("files and folders, deflated and stored, Chinese names with a 0x5C trail byte",
             product_entries, PRODUCT)
    c.unpack("again over the earlier copies", [
        entry("Zorvane/readme.txt", b"second edition\r\n"),
        entry("Zorvane/data/big.bin", mixed_bytes(5, 100_000), zipfile.ZIP_STORED),
        entry("Zorvane/new.txt", b"new"),
    ], PRODUCT)
    stream_entries = [folder("a/"), entry("a/one.txt", b"one " * 1000),
                      entry("a/two.bin", random.Random(6).randbytes(70_000), zipfile.ZIP_STORED)]
    c.unpack("entries with data descriptors", stream_entries, INSTALL_ROOT + "\\流 写入",
             archive=make_zip(stream_entries, stream=True))
    zip64_entries = [entry("zip64.bin", mixed_bytes(7, 90_000))]
    c.unpack("Zip64 extra fields", zip64_entries, INSTALL_ROOT + "\\Zip64",
             archive=make_zip(zip64_entries, force_zip64=True))

    # Failures: no event of 100, nothing of the failing entry left behind.
    c.unpack("a missing archive", [], INSTALL_ROOT + "\\缺少", result=-1,
             failure="ArchiveMissing", missing=True)
    whole = make_zip([entry("a.txt", b"a" * 5000), entry("b.txt", b"b" * 5000)])
    c.unpack("a truncated archive", [], INSTALL_ROOT + "\\截断", archive=whole[:len(whole) // 2],
             result=0, failure="ArchiveDamaged")
    crc_entries = [entry("first.txt", b"first"), entry("bad.txt", b"damaged " * 100, zipfile.ZIP_STORED),
                   entry("after.txt", b"after")]
    c.unpack("a CRC mismatch", crc_entries, INSTALL_ROOT + "\\校验 错误",
             archive=corrupt_first_stored_data(make_zip(crc_entries), "bad.txt"),
             written=1, result=0, failure="ArchiveDamaged",
             failure_path=INSTALL_ROOT + "\\校验 错误\\bad.txt")
    bomb_entries = [entry("first.txt", b"first"), entry("bomb.bin", bytes(20_000_000)),
                    entry("after.txt", b"after")]
    c.unpack("an entry that inflates past its stored size", bomb_entries, INSTALL_ROOT + "\\超出 大小",
             archive=understate_size(make_zip(bomb_entries), "bomb.bin", 1000),
             written=1, result=0, failure="ArchiveDamaged",
             failure_path=INSTALL_ROOT + "\\超出 大小\\bomb.bin")
    for k, (what, name) in enumerate(HOSTILE_NAMES, 1):
        hostile_entries = [entry("first.txt", b"first"), entry(name, b"escaped"),
                           entry("after.txt", b"after")]
        c.unpack("hostile entry: " + what, hostile_entries, INSTALL_ROOT + "\\恶意 %d" % k,
                 written=1, result=0, failure="UnsafeEntry")

    # zlib still holds output when the unpacking's 256 KiB buffer fills as the
    # last input goes in (found by trying seeds).
    level1_entries = [entry("letters.txt", letters(4, 256 * 1024 + 1))]
    c.unpack("zipfile at compresslevel 1, output left in zlib at a full buffer", level1_entries,
             INSTALL_ROOT + "\\级别 1", archive=make_zip(level1_entries, compresslevel=1))

    # Links in the product folder: Unix symbolic links in the prefix's drive,
    # which Wine follows. None is followed, nothing is written through one,
    # and the failure names it.
    def outside(k):
        folder = unix_of(INSTALL_ROOT + OUTSIDE % k, drive_c)
        os.makedirs(folder)
        with open(os.path.join(folder, "keep.txt"), "wb") as f:
            f.write(b"kept")
        os.chmod(os.path.join(folder, "keep.txt"), 0o444)  # read-only, as Wine reads it
        return folder

    def linked(path, target):
        os.makedirs(os.path.dirname(unix_of(path, drive_c)), exist_ok=True)
        os.symlink(target, unix_of(path, drive_c))

    product_link = INSTALL_ROOT + "\\链接 产品"
    linked(product_link, outside(1))
    c.unpack("the product folder a link", [entry("escape-product-link.txt", b"x")],
             product_link + "\\", written=0, result=0, failure="LinkInDestination",
             existing={"keep.txt": b"kept"}, failure_path=product_link)
    sub_link = INSTALL_ROOT + "\\链接 子目录"
    linked(sub_link + "\\sub", outside(2))
    c.unpack("a folder in it a link",
             [entry("first.txt", b"first"), folder("sub/"), entry("sub/escape-sub-link.txt", b"x")],
             sub_link, written=1, result=0, failure="LinkInDestination",
             existing={"sub": None, "sub\\keep.txt": b"kept"}, failure_path=sub_link + "\\sub")
    file_link = INSTALL_ROOT + "\\链接 文件"
    linked(file_link + "\\Zorvane.exe", os.path.join(outside(3), "keep.txt"))
    c.unpack("a file in it a link", [entry("Zorvane.exe", b"not written through")], file_link,
             written=0, result=0, failure="LinkInDestination",
             existing={"Zorvane.exe": b"kept"}, failure_path=file_link + "\\Zorvane.exe")

    # A hard link and a link to nothing at an entry's name: neither is
    # replaced, and the read-only file outside keeps its mark.
    hard_link = INSTALL_ROOT + "\\链接 硬"
    os.makedirs(unix_of(hard_link, drive_c))
    os.link(os.path.join(outside(4), "keep.txt"), unix_of(hard_link + "\\Zorvane.exe", drive_c))
    c.unpack("a file in it a hard link to a file outside", [entry("Zorvane.exe", b"not written")],
             hard_link, written=0, result=0, failure="LinkInDestination",
             existing={"Zorvane.exe": b"kept"}, failure_path=hard_link + "\\Zorvane.exe")
    dangling = INSTALL_ROOT + "\\链接 悬空"
    linked(dangling + "\\Zorvane.exe", os.path.join(outside(5), "escape-dangling.txt"))
    c.unpack("a file in it a link that leads nowhere", [entry("Zorvane.exe", b"not written")],
             dangling, written=0, result=0, failure="LinkInDestination",
             failure_path=dangling + "\\Zorvane.exe")

    # Another program swaps a folder that the unpacking holds for a link, as
    # a Unix process can under Wine (on Windows the hold stops it): the next
    # file would land where the link leads; it is taken away again at once.
    swapped = INSTALL_ROOT + "\\交换 目录"
    swap_out = outside(6)
    unix_swapped = unix_of(swapped, drive_c)
    c.unpack("a held folder swapped for a link during the unpacking",
             [folder("h1/"), entry("h1/a.txt", b"a"), entry("h1/escape-swap-b.txt", b"b"),
              entry("h1/escape-swap-c.txt", b"c")],
             swapped, written=2, result=0, failure="LinkInDestination",
             failure_path=swapped + "\\h1",
             during=[(1, 0, "unix", "sh", "-c", "mv '%s/h1' '%s/h1.moved' && ln -s '%s' '%s/h1'"
                      % (unix_swapped, unix_swapped, swap_out, unix_swapped))],
             after={"h1": None, "h1\\keep.txt": b"kept", "h1.moved": None,
                    "h1.moved\\a.txt": b"a"})

    # While the unpacking holds the archive and its folders, another Wine
    # process can neither write, move nor delete the archive, nor move or
    # delete a held folder: the held ones share no writing or deleting.
    held = INSTALL_ROOT + "\\持有 目录"
    c.unpack("another program cannot write, move or delete what the unpacking holds",
             [entry("a.txt", b"a"), folder("empty/"), entry("b.txt", b"b")], held,
             during=[(1, 0, "SELF", "--attack", "{archive}", held, held + "\\empty")])

    # The archive checked, its entries are read from the bytes checked: a
    # name rewritten in the file meanwhile reaches nothing.
    many = [folder("big/")] + [entry("big/keep-%04d.txt" % i, b"k", zipfile.ZIP_STORED)
                               for i in range(3000)]
    c.unpack("the archive's directory rewritten during the unpacking", many,
             INSTALL_ROOT + "\\改写 目录",
             during=[(0, 0, "unix", "python3", os.path.abspath(__file__), "rewrite",
                      "--archive", "{archive_unix}", "--old", "big/keep-2999.txt",
                      "--new", "big/escape999.txt")])

    # A folder name that ends in a blank: refused before anything is made.
    games = INSTALL_ROOT + "\\游戏"
    os.makedirs(unix_of(games, drive_c))
    c.unpack("a folder name ending in a blank", [entry("escape-blank-folder.txt", b"x")],
             games + " \\Zorvane\\", written=0, result=0, failure="UnusableFolderName",
             failure_path=games + " ")

    # Links as the installer makes them: its folder first, then the links.
    c.folder("the links' folder", LINK_FOLDER)
    exe_path = PRODUCT + "Zorvane\\Zorvane.exe"
    c.link("a link named without a dot gets .lnk", LINK_FOLDER + "\\Zorvane",
           LINK_FOLDER + "\\Zorvane.lnk", exe_path, "Zorvane-Tessarine-辅助工具")
    c.link("a link to a file whose name holds a 0x5C trail byte", LINK_FOLDER + "\\卸载.lnk",
           LINK_FOLDER + "\\卸载.lnk", PRODUCT + "誠實\\籠.txt", "Zorvane-卸载程序")
    c.link("a link with arguments and a working folder", LINK_FOLDER + "\\Zorvane 参数.lnk",
           LINK_FOLDER + "\\Zorvane 参数.lnk", exe_path, "带 参数", '--mark "x y"',
           PRODUCT + "Zorvane")
    # The installer joins "\Zorvane.lnk" to a folder text that ends with "\".
    c.link("a link whose paths hold doubled separators", LINK_FOLDER + "\\\\桌面",
           LINK_FOLDER + "\\桌面.lnk", PRODUCT + "\\Zorvane\\Zorvane.exe", "Zorvane-Tessarine-辅助工具")
    c.write()


def snapshot(args):
    paths = set()
    for tree in args.tree:
        for top, folders, files in os.walk(tree):
            for name in folders + files:
                paths.add(os.path.join(top, name))
    for top in args.top:
        for name in os.listdir(top):
            paths.add(os.path.join(top, name))
    with open(args.out, "w", encoding="utf-8", errors="surrogateescape") as f:
        f.write("".join(p + "\n" for p in sorted(paths)))


def read_cases(work):
    with open(os.path.join(work, "cases.txt"), encoding="utf-8") as f:
        return [line.rstrip("\n").split("\t") for line in f if line.strip() and not line.startswith("#")]


def check_escapes(args):
    read = lambda p: set(open(p, encoding="utf-8", errors="surrogateescape").read().splitlines())
    new = sorted(read(args.after) - read(args.before))
    allowed = [unix_of(f[3], args.drive_c) for f in read_cases(args.work) if f[0] == "unpack"]
    allowed += [unix_of(f[2], args.drive_c) for f in read_cases(args.work) if f[0] == "folder"]
    root = unix_of(INSTALL_ROOT, args.drive_c)
    inside = lambda p: p == root or any(p == a or p.startswith(a + "/") for a in allowed)
    outside = [p for p in new if not inside(p)]
    marked = [p for p in read(args.after) if ESCAPE_MARK in os.path.basename(p)]
    if outside or marked:
        print("FAIL written outside the destinations:", "; ".join(sorted(set(outside + marked))))
        return 1
    kept = [os.path.join(unix_of(INSTALL_ROOT, args.drive_c), d, "keep.txt")
            for d in os.listdir(unix_of(INSTALL_ROOT, args.drive_c)) if d.startswith("外面 ")]
    changed = [k for k in kept
               if open(k, "rb").read() != b"kept" or os.stat(k).st_mode & 0o222]
    if changed:
        print("FAIL files outside changed or lost their read-only mark:", "; ".join(sorted(changed)))
        return 1
    print("ok   nothing written outside the destinations (%d new files and folders, all inside)"
          % len(new))
    return 0


def lnkinfo_fields(path):
    out = subprocess.run(["lnkinfo", "-c", "windows-936", path], capture_output=True, text=True)
    fields = {}
    for line in out.stdout.splitlines():
        m = re.match(r"\s*(Local path|Description|Command line arguments|Working directory)\s*:\s?(.*)$", line)
        if m:
            fields[m.group(1)] = m.group(2)
    return fields, out.stdout + out.stderr


def check_links(args):
    failed = 0
    for f in read_cases(args.work):
        if f[0] != "link":
            continue
        fields, said = lnkinfo_fields(unix_of(f[3], args.drive_c))
        target, description = f[5], f[6]
        if fields.get("Local path") == target and fields.get("Description") == description:
            print("ok   lnkinfo reads %s: %s, %s" % (f[1], target, description))
        else:
            print("FAIL lnkinfo reads %s otherwise:\n%s" % (f[1], said))
            failed += 1
    return 1 if failed else 0


def rewrite(args):
    old, new = args.old.encode("gbk"), args.new.encode("gbk")
    if len(old) != len(new):
        raise ValueError("the names must be as long")
    with open(args.archive, "r+b") as f:
        data = f.read()
        at = data.rfind(old)
        if at < 0:
            raise ValueError("%s is not in %s" % (args.old, args.archive))
        f.seek(at)
        f.write(new)
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    sub = parser.add_subparsers(dest="command", required=True)
    p = sub.add_parser("make")
    p.add_argument("--work", required=True)
    p.add_argument("--drive-c", required=True)
    p.add_argument("--requests", required=True)
    p = sub.add_parser("snapshot")
    p.add_argument("--out", required=True)
    p.add_argument("--tree", action="append", default=[])
    p.add_argument("--top", action="append", default=[])
    for name in ("check-escapes", "check-links"):
        p = sub.add_parser(name)
        p.add_argument("--work", required=True)
        p.add_argument("--drive-c", required=True)
        if name == "check-escapes":
            p.add_argument("--before", required=True)
            p.add_argument("--after", required=True)
    p = sub.add_parser("rewrite")
    p.add_argument("--archive", required=True)
    p.add_argument("--old", required=True)
    p.add_argument("--new", required=True)
    args = parser.parse_args()
    return {"make": make, "snapshot": snapshot, "check-escapes": check_escapes,
            "check-links": check_links, "rewrite": rewrite}[args.command](args) or 0


if __name__ == "__main__":
    sys.exit(main())
