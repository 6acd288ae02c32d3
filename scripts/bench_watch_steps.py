#!/usr/bin/env python3
"""Times the folds of a window titled exactly TITLE and WIDTH pixels wide on
the screen of $DISPLAY: each run of height steps from FULL down to a narrow
height and back up to FULL, as the X server sees the window resized. It
listens to the root window's configure events through Xlib, so that it takes
no processor time from the program it times, and reads every program alike.

    bench_watch_steps.py TITLE WIDTH FULL [--folds 2] [--limit 60]

Prints "ready" once it listens (act after that, the window whole or not yet
shown), then one line per fold:
"NARROW STEPS SPAN_MS MEDIAN_MS LARGEST_MS FIRST LAST", the narrowest height,
the number of steps, the time from the first step to the last, the median and
largest time between two steps, and when the first and the last step came
(seconds since the epoch, the clock that `date +%s.%N` reads); exits 0 after
--folds folds, 1 when the limit passes first.
"""
import argparse
import ctypes
import sys

from bench_xlib import open_display, window_events, window_name


class ConfigureEvent(ctypes.Structure):
    # Xlib's XConfigureEvent, up to the size.
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("event", ctypes.c_ulong),
                ("window", ctypes.c_ulong), ("x", ctypes.c_int), ("y", ctypes.c_int),
                ("width", ctypes.c_int), ("height", ctypes.c_int)]


CONFIGURE_NOTIFY = 22


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("title")
    parser.add_argument("width", type=int)
    parser.add_argument("full", type=int)
    parser.add_argument("--folds", type=int, default=2)
    parser.add_argument("--limit", type=float, default=60.0)
    args = parser.parse_args()

    x11, display = open_display()
    wanted = args.title.encode()
    names = {}    # per window: whether it is the one watched
    heights = {}  # per window: its last height
    fold = []     # (time, height) of the steps of the fold under way
    folds = 0
    for now, event in window_events(x11, display, args.limit):
        configured = ConfigureEvent.from_buffer(event)
        if configured.type != CONFIGURE_NOTIFY or configured.width != args.width:
            continue
        window, height = configured.window, configured.height
        if window not in names:
            names[window] = window_name(x11, display, window) == wanted
        if heights.get(window) == height or not names[window]:
            continue
        was = heights.get(window, args.full)  # it stands whole when the watch begins
        heights[window] = height
        if not fold and (was != args.full or height >= args.full):
            continue  # a fold starts with a step down from full height
        fold.append((now, height))
        if height != args.full:
            continue
        gaps = sorted(b[0] - a[0] for a, b in zip(fold, fold[1:]))
        print("%d %d %.1f %.2f %.2f %.4f %.4f" % (
            min(h for _, h in fold), len(fold), (fold[-1][0] - fold[0][0]) * 1000,
            gaps[len(gaps) // 2] * 1000, gaps[-1] * 1000, fold[0][0], fold[-1][0]), flush=True)
        fold = []
        folds += 1
        if folds == args.folds:
            return 0
    print("%d of %d folds of %r seen" % (folds, args.folds, args.title), file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main())
