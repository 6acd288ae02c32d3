#!/usr/bin/env python3
"""Waits for a top-level window titled exactly TITLE and WIDTH pixels wide to
be mapped on the screen of $DISPLAY, and prints when: the moment a started
program's window shows. It listens to the root window's map events through
Xlib instead of polling, so that it takes no processor time from the program
it times.

    bench_watch_window.py TITLE WIDTH [--limit 20]

Prints "ready" once it listens (start the program after that), then the
time of the map (seconds since the epoch, the clock that `date +%s.%N`
reads) and exits 0; exits 1 when the limit passes first.
"""
import argparse
import ctypes
import sys

from bench_xlib import open_display, window_events, window_name


class MapEvent(ctypes.Structure):
    # The leading fields of Xlib's XMapEvent (and of every XEvent: the type).
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("event", ctypes.c_ulong),
                ("window", ctypes.c_ulong), ("override_redirect", ctypes.c_int)]


class WindowAttributes(ctypes.Structure):
    # The leading fields of Xlib's XWindowAttributes, up to the size.
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int),
                ("height", ctypes.c_int)]


MAP_NOTIFY = 19


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("title")
    parser.add_argument("width", type=int)
    parser.add_argument("--limit", type=float, default=20.0)
    args = parser.parse_args()

    x11, display = open_display()
    wanted = args.title.encode()
    for now, event in window_events(x11, display, args.limit):
        mapped = MapEvent.from_buffer(event)
        if mapped.type != MAP_NOTIFY or window_name(x11, display, mapped.window) != wanted:
            continue
        attributes = ctypes.create_string_buffer(256)  # larger than XWindowAttributes
        x11.XGetWindowAttributes(display, mapped.window, attributes)
        if WindowAttributes.from_buffer(attributes).width == args.width:
            print("%.4f" % now, flush=True)
            return 0
    print("no window %r mapped" % args.title, file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main())
