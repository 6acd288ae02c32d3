#!/usr/bin/env python3
"""Writes a stand-in program file for builds that have no real programs.

    make_placeholder.py --kind exe|dll --name Zorvane.exe --size 262144 \
        --output Zorvane.exe

The file starts with "MZ" and "placeholder NAME" so it is easy to spot, then
pseudo-random filler from a seed fixed by kind and name. The filler uses only
six bits a byte: random enough that deflate has real work to do (the size of
the packed payload stays meaningful), yet not so random that it is stored.

Standard library only: this runs during the build.
"""

import argparse
import os
import random
import sys
import zlib

SEED_BASE = 0x5A6F7276  # fixed so every build writes the same bytes

# Maps each byte to its low six bits.
SIX_BITS = bytes(b & 0x3F for b in range(256))


def placeholder(kind, name, size):
    head = b"MZ" + f"placeholder {name}".encode("utf-8")
    if size < len(head):
        raise SystemExit(f"make_placeholder: --size must be at least {len(head)} for {name!r}")
    # Different seeds per file keep two stand-ins from packing alike.
    rng = random.Random(SEED_BASE ^ zlib.crc32(f"{kind}:{name}".encode("utf-8")))
    return head + rng.randbytes(size - len(head)).translate(SIX_BITS)


def main(argv=None):
    parser = argparse.ArgumentParser(description="Write a placeholder program file.")
    parser.add_argument("--kind", required=True, choices=("exe", "dll"))
    parser.add_argument("--name", required=True, help="name the file stands in for")
    parser.add_argument("--size", required=True, type=int, help="exact size in bytes")
    parser.add_argument("--output", required=True, help="file to write")
    args = parser.parse_args(argv)

    blob = placeholder(args.kind, args.name, args.size)
    folder = os.path.dirname(os.path.abspath(args.output))
    os.makedirs(folder, exist_ok=True)
    tmp = args.output + ".tmp"
    with open(tmp, "wb") as out:
        out.write(blob)
    os.replace(tmp, args.output)
    return 0


if __name__ == "__main__":
    sys.exit(main())
