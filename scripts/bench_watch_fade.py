#!/usr/bin/env python3
"""Watches one row of the screen through the finish picture of the installer
window and prints when it last changed: the end of the fade-in, once the row
has stood still for --quiet seconds after at least --steps changes (the fade
has 51; ticks that fall into one repaint show as one change).

    bench_watch_fade.py X Y WIDTH [--quiet 3] [--steps 20] [--limit 60] [--stamps]

Prints "changes LAST_CHANGE_TIME" (seconds since the epoch, the clock that
`date +%s.%N` reads) and exits 0, or exits 1 when the limit passes first.
Reads the screen of $DISPLAY through Xlib, about a thousand times a second.
"""
import argparse
import sys
import time

from bench_xlib import open_display, screen_reader


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("x", type=int)
    parser.add_argument("y", type=int)
    parser.add_argument("width", type=int)
    parser.add_argument("--quiet", type=float, default=3.0)
    parser.add_argument("--steps", type=int, default=20)
    parser.add_argument("--limit", type=float, default=60.0)
    parser.add_argument("--stamps", action="store_true", help="also print every change, in ms")
    args = parser.parse_args()

    x11, display = open_display()
    read = screen_reader(x11, display)

    def row():
        return read(args.x, args.y, args.width, 1)

    start = time.time()
    last = row()
    changes, last_change = 0, start
    stamps = []
    while True:
        now = time.time()
        if now - start > args.limit:
            print("no fade seen: %d changes" % changes, file=sys.stderr)
            return 1
        current = row()
        if current != last:
            changes, last_change, last = changes + 1, now, current
            stamps.append(now)
        elif changes >= args.steps and now - last_change >= args.quiet:
            print(changes, "%.4f" % last_change)
            if args.stamps:
                print(" ".join("%.1f" % ((t - stamps[0]) * 1000) for t in stamps), file=sys.stderr)
            return 0
        time.sleep(0.001)


if __name__ == "__main__":
    sys.exit(main())
