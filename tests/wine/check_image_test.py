#!/usr/bin/env python3
"""Checks check_image.py's import check on copies of the built installer.

    check_image_test.py --exe ZorvaneSetup.exe --carried ARCHIVE ... LICENCE

Each copy has one imported DLL's name overwritten with another (no longer
than the one it replaces, the rest zeros), so that everything but the
imports still passes. A DLL outside the KnownDLLs must fail the check, also
those it used to accept; a KnownDLL in any case must pass, as must the
image itself. Standard library only.
"""

import argparse
import contextlib
import io
import os
import sys
import tempfile

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_image  # noqa: E402

# (imported name, whether the check accepts it)
CASES = [
    ("version.dll", False),
    ("winmm.dll", False),
    ("uxtheme.dll", False),
    ("msimg32.dll", False),
    ("gdiplus.dll", False),
    ("comctl32.dll", False),
    ("VERSION.DLL", False),
    ("zorvane.dll", False),
    ("shlwapi.dll", True),
    ("ADVAPI32.DLL", True),
]


def run_check(data, carried):
    """check_image's exit code and output for an image with `data`."""
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "ZorvaneSetup.exe")
        with open(path, "wb") as f:
            f.write(data)
        out = io.StringIO()
        with contextlib.redirect_stdout(out):
            code = check_image.main(["--exe", path, "--carried", *carried])
        return code, out.getvalue()


def with_import(data, name):
    """The image with its longest imported DLL name replaced by `name`."""
    image = check_image.Image(data)
    old, at = max(image.import_names(), key=lambda entry: len(entry[0]))
    if len(name) > len(old):
        raise SystemExit(f"{name} is longer than {old}, which it would replace")
    patched = bytearray(data)
    patched[at:at + len(old)] = name.encode("ascii").ljust(len(old), b"\0")
    return bytes(patched)


def main(argv=None):
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", required=True)
    parser.add_argument("--carried", nargs=8, required=True, metavar="FILE")
    args = parser.parse_args(argv)
    with open(args.exe, "rb") as f:
        data = f.read()

    failures = 0

    def report(ok, what, output=""):
        nonlocal failures
        print(("ok   " if ok else "FAIL ") + what)
        if not ok:
            failures += 1
            print("     " + output)

    code, output = run_check(data, args.carried)
    report(code == 0, "the built image passes", output)
    for name, accepted in CASES:
        code, output = run_check(with_import(data, name), args.carried)
        import_line = next((line for line in output.splitlines() if "imports only" in line), "")
        said = import_line or output
        if accepted:
            report(code == 0 and import_line.startswith("ok"), f"an import of {name} is accepted", said)
        else:
            report(code == 1 and import_line.startswith("FAIL") and name in import_line,
                   f"an import of {name} is refused", said)
    print("passed" if failures == 0 else f"{failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
