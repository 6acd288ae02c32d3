#!/usr/bin/env python3
"""Every frame of a part of the screen of $DISPLAY as it changes, and checks
of what the installer window showed in them. Reads the screen through Xlib
(scripts/bench_xlib.py) every millisecond or two, and keeps each frame that
differs from the one before, with its time. It sleeps between reads: the
machine's processors are the program's too, and a program starved by its
watchers folds its window slower than it would.

    window_frames.py record X Y W H FILE [--limit 30]
        Prints "ready" once it reads the screen, then records until it gets
        SIGTERM or the limit passes, and writes the frames into FILE.
    window_frames.py wait-blank X Y W H [--limit 10]
        Prints "ready" once it reads the screen, and returns once the part
        is blank (all black), 1 when the limit passes first.
    window_frames.py no-blank FILE
        The part never goes blank (all black) and then shows something
        again: a window that fades out shows no frame without itself or its
        picture.
    window_frames.py look-gone FILE RRGGBB [--tolerance 8]
        The colour (a pointer look) shows in some frame, and a frame
        without it follows before the part goes blank: the look went while
        the control was still to be seen. A pixel within the tolerance in
        each of red, green and blue counts.
    window_frames.py same FILE
        The last frame is the first one again.
    window_frames.py steps-whole FILE
        While a window's height steps through the part (its rows below the
        bottom edge are black), each row above the edge is either drawn as
        in the last frame or not yet drawn at all (mostly black): no step
        shows some of its strip drawn and the rest missing.

The checks print what they found and exit 1 when it is not so. Standard
library only.
"""
import argparse
import os
import signal
import struct
import sys
import time
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
from bench_xlib import open_display, screen_reader  # noqa: E402

MAGIC = b"ZFRM"


def record(args):
    x11, display = open_display()
    read = screen_reader(x11, display)
    stop = []
    signal.signal(signal.SIGTERM, lambda *_: stop.append(True))

    frames, last = [], None
    start = time.time()
    print("ready", flush=True)
    while not stop and time.time() - start < args.limit:
        now = time.time()
        frame = read(args.x, args.y, args.w, args.h)
        if frame != last:
            frames.append((now, frame))
            last = frame
        time.sleep(0.001)
    with open(args.file, "wb") as out:
        out.write(MAGIC + struct.pack("<III", args.w, args.h, len(frames)))
        for now, frame in frames:
            packed = zlib.compress(frame, 1)
            out.write(struct.pack("<dI", now, len(packed)) + packed)
    return 0


def wait_blank(args):
    x11, display = open_display()
    read = screen_reader(x11, display)
    start = time.time()
    print("ready", flush=True)
    while time.time() - start < args.limit:
        if blank(read(args.x, args.y, args.w, args.h)):
            return 0
        time.sleep(0.001)
    print("the part did not go blank within %.0f s" % args.limit, file=sys.stderr)
    return 1


def load(path):
    """(width, height, [(time, frame bytes)])"""
    with open(path, "rb") as f:
        if f.read(4) != MAGIC:
            sys.exit("%s: no frames" % path)
        w, h, n = struct.unpack("<III", f.read(12))
        frames = []
        for _ in range(n):
            now, size = struct.unpack("<dI", f.read(12))
            frames.append((now, zlib.decompress(f.read(size))))
    if not frames:
        sys.exit("%s: no frame recorded" % path)
    return w, h, frames


def blank(frame):
    return not any(frame[0::4]) and not any(frame[1::4]) and not any(frame[2::4])


def ms(frames, i):
    return (frames[i][0] - frames[0][0]) * 1000


def no_blank(args):
    w, h, frames = load(args.file)
    blanks = [i for i, (_, f) in enumerate(frames) if blank(f)]
    shown_after = [i for i in range(len(frames)) if blanks and i > blanks[0] and not blank(frames[i][1])]
    if not blanks:
        print("the part never went blank in %d frames: the window was not seen going" % len(frames))
        return 1
    if shown_after:
        print("blank at %.1f ms, then shown again at %.1f ms (%d frames)" %
              (ms(frames, blanks[0]), ms(frames, shown_after[0]), len(frames)))
        return 1
    print("%d frames, blank from %.1f ms on, never before" % (len(frames), ms(frames, blanks[0])))
    return 0


def colour_pixels(frame, rgb, tolerance=8):
    r, g, b = (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF
    return sum(1 for i in range(0, len(frame), 4)
               if abs(frame[i + 2] - r) <= tolerance and abs(frame[i + 1] - g) <= tolerance
               and abs(frame[i] - b) <= tolerance)


def look_gone(args):
    w, h, frames = load(args.file)
    rgb = int(args.colour, 16)
    with_look = [i for i, (_, f) in enumerate(frames)
                 if colour_pixels(f, rgb, args.tolerance) >= 10]
    if not with_look:
        print("the look #%06X never showed in %d frames" % (rgb, len(frames)))
        return 1
    last = with_look[-1]
    after = []
    for i in range(last + 1, len(frames)):
        if blank(frames[i][1]):
            break
        after.append(i)
    if not after:
        print("the look #%06X stayed from %.1f ms to the %s at %.1f ms" %
              (rgb, ms(frames, with_look[0]), "end" if last + 1 == len(frames) else "blank",
               ms(frames, min(last + 1, len(frames) - 1))))
        return 1
    print("the look #%06X showed at %.1f ms, gone at %.1f ms with the control still shown" %
          (rgb, ms(frames, with_look[0]), ms(frames, after[0])))
    return 0


def same(args):
    w, h, frames = load(args.file)
    first, last = frames[0][1], frames[-1][1]
    if first != last:
        differing = sum(1 for i in range(0, len(first), 4) if first[i:i + 3] != last[i:i + 3])
        print("%d of %d pixels differ between the first frame and the last (%d frames)" %
              (differing, w * h, len(frames)))
        return 1
    print("the last of %d frames is the first one again" % len(frames))
    return 0


def steps_whole(args):
    w, h, frames = load(args.file)
    row = 4 * w
    final = frames[-1][1]
    steps = torn = 0
    for i, (_, f) in enumerate(frames):
        rows = [f[r * row:(r + 1) * row] for r in range(h)]
        bottom = h
        while bottom > 0 and blank(rows[bottom - 1]):
            bottom -= 1
        if bottom == h or bottom == 0:
            continue  # the window's edge is not in the part
        steps += 1
        for r in range(bottom):
            if rows[r] == final[r * row:(r + 1) * row]:
                continue
            black = sum(1 for p in range(0, row, 4) if not any(rows[r][p:p + 3]))
            if black * 10 < w * 9:
                torn += 1
                print("at %.1f ms, row %d of %d drawn in part: %d of %d pixels black" %
                      (ms(frames, i), r, bottom, black, w))
                break
    if not steps:
        print("no height step seen in %d frames" % len(frames))
        return 1
    print("%d frames with the window's edge in the part, %d with a strip drawn in part" %
          (steps, torn))
    return 1 if torn else 0


def main():
    parser = argparse.ArgumentParser()
    sub = parser.add_subparsers(dest="command", required=True)
    p = sub.add_parser("record")
    for name in ("x", "y", "w", "h"):
        p.add_argument(name, type=int)
    p.add_argument("file")
    p.add_argument("--limit", type=float, default=30.0)
    p = sub.add_parser("wait-blank")
    for name in ("x", "y", "w", "h"):
        p.add_argument(name, type=int)
    p.add_argument("--limit", type=float, default=10.0)
    for name in ("no-blank", "same", "steps-whole"):
        sub.add_parser(name).add_argument("file")
    p = sub.add_parser("look-gone")
    p.add_argument("file")
    p.add_argument("colour")
    p.add_argument("--tolerance", type=int, default=8)
    args = parser.parse_args()
    return {"record": record, "wait-blank": wait_blank, "no-blank": no_blank, "look-gone": look_gone, "same": same,
            "steps-whole": steps_whole}[args.command](args)


if __name__ == "__main__":
    sys.exit(main())
