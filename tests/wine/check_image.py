#!/usr/bin/env python3
"""Checks the built ZorvaneSetup.exe as a file, without running it.

    check_image.py --exe ZorvaneSetup.exe --carried ARCHIVE UNINSTALLER ... LICENCE

It must be a 32-bit x86 Windows GUI program that imports no library but the
system's KnownDLLs (a forgotten static link shows here first), carry the
eight blocks as raw data resources 101 to 108 in the order given, byte for
byte, and have its manifest, version information and icon. It prints the
size of the program without its carried blocks. Standard library only.
"""

import argparse
import re
import struct
import sys

# The DLLs that Windows 7 to 11 all list under
# HKLM\SYSTEM\CurrentControlSet\Control\Session Manager\KnownDLLs. The
# loader takes these from the system folder only; any other DLL that the
# image imports is looked for in the installer's own folder first (usually
# Downloads), before the program can restrict the search, so a planted copy
# would be loaded. Left out: what not all of them list, such as gdiplus,
# combase and shcore (not Windows 7) or lpk, usp10, urlmon and wininet
# (Windows 7 only); comctl32, version, winmm, uxtheme and msimg32 are listed
# by none.
KNOWN_DLLS = {
    "advapi32.dll", "clbcatq.dll", "comdlg32.dll", "difxapi.dll", "gdi32.dll",
    "imagehlp.dll", "imm32.dll", "kernel32.dll", "msctf.dll", "msvcrt.dll",
    "normaliz.dll", "nsi.dll", "ole32.dll", "oleaut32.dll", "psapi.dll",
    "rpcrt4.dll", "sechost.dll", "setupapi.dll", "shell32.dll", "shlwapi.dll",
    "user32.dll", "wldap32.dll", "ws2_32.dll",
}

# At most this many bytes of the file besides its carried blocks.
PROGRAM_SIZE_GOAL = 160_000

RT_ICON, RT_RCDATA, RT_GROUP_ICON, RT_VERSION, RT_MANIFEST = 3, 10, 14, 16, 24
FIRST_CARRIED_ID = 101


class Image:
    def __init__(self, data):
        self.data = data
        if data[:2] != b"MZ":
            raise SystemExit("not an MZ image")
        pe = struct.unpack_from("<I", data, 0x3C)[0]
        if data[pe:pe + 4] != b"PE\0\0":
            raise SystemExit("no PE signature")
        (self.machine, sections, self.timestamp, self.symbols, _, optional_size,
         self.characteristics) = struct.unpack_from("<HHIIIHH", data, pe + 4)
        opt = pe + 24
        self.magic = struct.unpack_from("<H", data, opt)[0]
        self.subsystem = struct.unpack_from("<H", data, opt + 68)[0]
        count = struct.unpack_from("<I", data, opt + 92)[0]
        self.directories = [struct.unpack_from("<II", data, opt + 96 + 8 * i) for i in range(count)]
        self.sections = []
        self.raw_sizes = {}
        table = opt + optional_size
        for i in range(sections):
            name, vsize, rva, rsize, raw = struct.unpack_from("<8sIIII", data, table + 40 * i)
            name = name.rstrip(b"\0").decode()
            self.sections.append((name, rva, max(vsize, rsize), raw))
            self.raw_sizes[name] = rsize

    def offset(self, rva):
        for _, start, size, raw in self.sections:
            if start <= rva < start + size:
                return raw + rva - start
        raise SystemExit(f"address {rva:#x} lies in no section")

    def c_string(self, rva):
        at = self.offset(rva)
        return self.data[at:self.data.index(b"\0", at)].decode("latin-1")

    def imported_dlls(self):
        return [name for name, _ in self.import_names()]

    def import_names(self):
        """[(name, file offset of the name)] of the statically imported DLLs."""
        rva, size = self.directories[1]
        names, at = [], self.offset(rva) if size else 0
        while size:
            name_rva = struct.unpack_from("<IIIII", self.data, at)[3]
            if name_rva == 0:
                break
            names.append((self.c_string(name_rva), self.offset(name_rva)))
            at += 20
        return names

    def resources(self):
        """{(type, id): bytes} for numbered resources, any language."""
        rva, size = self.directories[2]
        if not size:
            return {}
        base = self.offset(rva)
        found = {}

        def entries(at):
            named, numbered = struct.unpack_from("<HH", self.data, at + 12)
            for i in range(named + numbered):
                ident, target = struct.unpack_from("<II", self.data, at + 16 + 8 * i)
                yield ident, target

        for kind, kind_dir in entries(base):
            if kind & 0x80000000:
                continue
            for ident, lang_dir in entries(base + (kind_dir & 0x7FFFFFFF)):
                if ident & 0x80000000 or not lang_dir & 0x80000000:
                    continue
                for _, leaf in entries(base + (lang_dir & 0x7FFFFFFF)):
                    data_rva, data_size = struct.unpack_from("<II", self.data, base + leaf)
                    at = self.offset(data_rva)
                    found[(kind, ident)] = self.data[at:at + data_size]
        return found


def main(argv=None):
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", required=True)
    parser.add_argument("--carried", nargs=8, required=True, metavar="FILE")
    args = parser.parse_args(argv)

    with open(args.exe, "rb") as f:
        image = Image(f.read())
    failures = []

    def check(ok, what):
        print(("ok   " if ok else "FAIL ") + what)
        if not ok:
            failures.append(what)

    check(image.machine == 0x14C and image.magic == 0x10B, "32-bit x86 image (PE32)")
    check(image.subsystem == 2, "Windows GUI subsystem")
    check(image.timestamp == 0, "no link time stamp (same sources, same bytes)")
    check(image.symbols == 0, "stripped")

    dlls = image.imported_dlls()
    foreign = sorted(d for d in dlls if d.lower() not in KNOWN_DLLS)
    check(not foreign, "imports only KnownDLLs: " + ", ".join(dlls)
          + (f" (not known: {', '.join(foreign)})" if foreign else ""))

    resources = image.resources()
    for number, path in enumerate(args.carried, FIRST_CARRIED_ID):
        with open(path, "rb") as f:
            wanted = f.read()
        got = resources.get((RT_RCDATA, number))
        check(got == wanted, f"resource {number} holds {path} ({len(wanted)} bytes)")

    manifest = resources.get((RT_MANIFEST, 1), b"")
    check(b'level="asInvoker"' in manifest and b"Microsoft.Windows.Common-Controls" in manifest
          and b"dpiAware" in manifest, "manifest: asInvoker, common controls 6, DPI aware")
    check(re.search(rb'name="Kestrune\.Zorvane\.Setup"[^>]*processorArchitecture="x86"', manifest),
          "manifest names the x86 architecture")

    version = resources.get((RT_VERSION, 1), b"")
    for text in ("Zorvane", "Kestrune", "Zorvane \u5b89\u88c5\u7a0b\u5e8f"):
        check(text.encode("utf-16-le") + b"\0\0" in version, f"version information holds {text!r}")

    check(any(kind == RT_GROUP_ICON for kind, _ in resources)
          and any(kind == RT_ICON for kind, _ in resources), "icon")

    # The size of the program itself: what the file holds besides the
    # resource section with the carried blocks. A figure to watch, not a check.
    resources_size = image.raw_sizes.get(".rsrc", 0)
    program_size = len(image.data) - resources_size
    print(f"program without carried blocks: {program_size} bytes (file {len(image.data)}, "
          f".rsrc {resources_size}; goal {PROGRAM_SIZE_GOAL}: "
          f"{'met' if program_size <= PROGRAM_SIZE_GOAL else 'not met'})")
    print(f"{len(failures) == 0 and 'passed' or 'failed'}: {args.exe}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
