#!/usr/bin/env python3
"""Archives made by other tools, unpacked by ours on the simulated machine and
compared byte for byte with what Info-ZIP's unzip makes of them.

  other_tools.py --tool PATH --work DIR

Makes the same files (random bytes and random letters a to h, at sizes
around the unpacking's 256 KiB buffer, multiples of it and a few others)
into archives with Python's zipfile (compresslevel 0 to 9, stored for 0),
Info-ZIP zip (-0 to -9) and bsdtar's zip writer (stored, deflated at its
default and at levels 1 to 9, with Zip64 fields), unpacks each with unzip
into DIR/unzipped/, and has unpack_other_tools (PATH) compare. Exit code 0
only when every archive came out the same.
"""
import argparse
import os
import random
import shutil
import subprocess
import sys
import zipfile

BUFFER = 256 * 1024
SIZES = [0, 1, 1000, 65536] + [BUFFER + d for d in range(-2, 4)] + \
        [2 * BUFFER, 2 * BUFFER + 1, 3 * BUFFER + 2]


def make_files(folder):
    """Every size of every kind, the same bytes on every run."""
    rng = random.Random(20240517)
    letters = bytes(b"abcdefgh"[b % 8] for b in range(256))
    for kind in ("random", "letters"):
        os.makedirs(os.path.join(folder, kind))
        for size in SIZES:
            data = rng.randbytes(size)
            if kind == "letters":
                data = data.translate(letters)
            with open(os.path.join(folder, kind, "%07d.bin" % size), "wb") as f:
                f.write(data)


def python_archive(path, root, level):
    """As shutil.make_archive writes one: each folder's entry before its
    files (the unpacking makes a file's folder only from its entry)."""
    method = zipfile.ZIP_STORED if level == 0 else zipfile.ZIP_DEFLATED
    with zipfile.ZipFile(path, "w", method, compresslevel=level or None) as z:
        for kind in sorted(os.listdir(root)):
            z.write(os.path.join(root, kind), kind)
            for name in sorted(os.listdir(os.path.join(root, kind))):
                z.write(os.path.join(root, kind, name), kind + "/" + name)


def tool_archive(command, cwd):
    subprocess.run(command, cwd=cwd, check=True, stdout=subprocess.DEVNULL)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--tool", required=True)
    parser.add_argument("--work", required=True)
    args = parser.parse_args()
    missing = [t for t in ("zip", "unzip", "bsdtar") if not shutil.which(t)]
    if missing:
        print("FAIL missing %s (scripts/install-deps.sh installs zip, unzip, libarchive-tools)"
              % ", ".join(missing))
        return 1

    work = args.work
    shutil.rmtree(work, ignore_errors=True)
    files_root = os.path.join(work, "files")
    archives = os.path.join(work, "archives")
    os.makedirs(archives)
    os.makedirs(os.path.join(work, "unzipped"))
    make_files(files_root)

    made = []
    for level in range(10):
        path = os.path.join(archives, "python-zipfile-%d.zip" % level)
        python_archive(path, files_root, level)
        made.append(path)
    for level in range(10):
        path = os.path.join(archives, "info-zip-%d.zip" % level)
        tool_archive(["zip", "-q", "-r", "-%d" % level, path, "random", "letters"], files_root)
        made.append(path)
    bsdtar_options = [("stored", "zip:compression=store"), ("deflated", "zip:compression=deflate")]
    bsdtar_options += [("level-%d" % n, "zip:compression-level=%d" % n) for n in range(1, 10)]
    bsdtar_options += [("zip64", "zip:compression=deflate,zip:zip64")]
    for name, options in bsdtar_options:
        path = os.path.join(archives, "bsdtar-%s.zip" % name)
        tool_archive(["bsdtar", "--format", "zip", "--options", options, "-cf", path,
                      "random", "letters"], files_root)
        made.append(path)

    lines = []
    for path in made:
        reference = os.path.join(work, "unzipped", os.path.basename(path)[:-4])
        subprocess.run(["unzip", "-q", path, "-d", reference], check=True)
        lines.append("%s\t%s\n" % (path, reference))
    listing = os.path.join(work, "archives.txt")
    with open(listing, "w") as f:
        f.writelines(lines)
    return subprocess.run([args.tool, listing]).returncode


if __name__ == "__main__":
    sys.exit(main())
