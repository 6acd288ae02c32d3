#!/usr/bin/env python3
"""Packs one program file into the installer's payload ZIP.

    make_archive.py --entry-name Zorvane.exe --input Zorvane.exe \
        --output payload.zip [--mtime 2026-01-01T00:00:00]

The installer reads this archive with its own small reader, so the layout is
kept to one fixed shape: a single deflated entry whose local header starts at
byte 0, one central record, and an end record with no comment. The entry's
time stamp comes from --mtime only, never from the file or the clock, so the
same input always gives the same bytes.

Standard library only: this runs during the build.
"""

import argparse
import datetime
import os
import struct
import sys
import zlib

DEFAULT_MTIME = "2026-01-01T00:00:00"

LOCAL_SIG = 0x04034B50
CENTRAL_SIG = 0x02014B50
END_SIG = 0x06054B50

VERSION_NEEDED = 20          # deflate
VERSION_MADE_BY = 0x003F     # MS-DOS host, 6.3
METHOD_DEFLATE = 8
ATTR_ARCHIVE = 0x20

EXTRA_UNICODE_PATH = 0x7075  # Info-ZIP Unicode Path
EXTRA_NTFS = 0x000A

# Seconds from 1601-01-01 (FILETIME epoch) to 1970-01-01.
FILETIME_EPOCH_OFFSET = 11644473600


def parse_mtime(text):
    try:
        when = datetime.datetime.fromisoformat(text)
    except ValueError:
        raise SystemExit(f"make_archive: bad --mtime {text!r}, want YYYY-MM-DDTHH:MM:SS")
    if when.tzinfo is not None:
        when = when.astimezone(datetime.timezone.utc).replace(tzinfo=None)
    if not 1980 <= when.year <= 2107:
        raise SystemExit("make_archive: --mtime must fall in 1980..2107 to fit a DOS date")
    return when


def dos_date_time(when):
    # DOS time counts seconds in twos; odd seconds round down.
    time = (when.hour << 11) | (when.minute << 5) | (when.second // 2)
    date = ((when.year - 1980) << 9) | (when.month << 5) | when.day
    return time, date


def filetime(when):
    # The fixed time is taken as UTC so the result does not depend on the
    # build machine's zone.
    seconds = int(when.replace(tzinfo=datetime.timezone.utc).timestamp())
    return (seconds + FILETIME_EPOCH_OFFSET) * 10_000_000 + when.microsecond * 10


def unicode_path_extra(name_field, utf8_name):
    body = struct.pack("<BI", 1, zlib.crc32(name_field)) + utf8_name
    return struct.pack("<HH", EXTRA_UNICODE_PATH, len(body)) + body


def ntfs_extra(when):
    ft = filetime(when)
    attr = struct.pack("<HHQQQ", 0x0001, 24, ft, ft, ft)
    body = b"\0\0\0\0" + attr
    return struct.pack("<HH", EXTRA_NTFS, len(body)) + body


def deflate(data):
    packer = zlib.compressobj(9, zlib.DEFLATED, -15)
    return packer.compress(data) + packer.flush()


def build(entry_name, data, when):
    if not entry_name or "/" in entry_name or "\\" in entry_name:
        raise SystemExit("make_archive: --entry-name must be a plain file name")
    try:
        name_field = entry_name.encode("gbk")
    except UnicodeEncodeError:
        raise SystemExit(f"make_archive: {entry_name!r} cannot be written in code page 936")
    utf8_name = entry_name.encode("utf-8")

    packed = deflate(data)
    crc = zlib.crc32(data)
    if len(data) >= 0xFFFFFFFF or len(packed) >= 0xFFFFFFFF:
        raise SystemExit("make_archive: input too large for a ZIP without ZIP64")
    dos_time, dos_date = dos_date_time(when)

    local_extra = unicode_path_extra(name_field, utf8_name)
    central_extra = ntfs_extra(when) + local_extra

    local = struct.pack(
        "<IHHHHHIIIHH",
        LOCAL_SIG, VERSION_NEEDED, 0, METHOD_DEFLATE, dos_time, dos_date,
        crc, len(packed), len(data), len(name_field), len(local_extra),
    ) + name_field + local_extra

    central = struct.pack(
        "<IHHHHHHIIIHHHHHII",
        CENTRAL_SIG, VERSION_MADE_BY, VERSION_NEEDED, 0, METHOD_DEFLATE,
        dos_time, dos_date, crc, len(packed), len(data),
        len(name_field), len(central_extra), 0,  # no comment
        0, 0, ATTR_ARCHIVE, 0,                   # disk, internal, external, offset
    ) + name_field + central_extra

    central_offset = len(local) + len(packed)
    end = struct.pack(
        "<IHHHHIIH",
        END_SIG, 0, 0, 1, 1, len(central), central_offset, 0,
    )
    return local + packed + central + end


def write_atomically(path, blob):
    # A build that stops half way must not leave a truncated archive that
    # looks up to date to the next build.
    folder = os.path.dirname(os.path.abspath(path))
    os.makedirs(folder, exist_ok=True)
    tmp = path + ".tmp"
    try:
        with open(tmp, "wb") as out:
            out.write(blob)
        os.replace(tmp, path)
    except BaseException:
        if os.path.exists(tmp):
            os.unlink(tmp)
        raise


def main(argv=None):
    parser = argparse.ArgumentParser(description="Pack one file into the installer payload ZIP.")
    parser.add_argument("--entry-name", required=True, help="name stored in the archive")
    parser.add_argument("--input", required=True, help="file to pack")
    parser.add_argument("--output", required=True, help="ZIP to write")
    parser.add_argument("--mtime", default=DEFAULT_MTIME,
                        help=f"time stamp for the entry (default {DEFAULT_MTIME})")
    args = parser.parse_args(argv)

    when = parse_mtime(args.mtime)
    try:
        with open(args.input, "rb") as f:
            data = f.read()
    except OSError as e:
        raise SystemExit(f"make_archive: cannot read {args.input}: {e.strerror}")
    write_atomically(args.output, build(args.entry_name, data, when))
    return 0


if __name__ == "__main__":
    sys.exit(main())
