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
import ctypes.util
import select
import sys
import time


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
SUBSTRUCTURE_NOTIFY_MASK = 1 << 19


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("title")
    parser.add_argument("width", type=int)
    parser.add_argument("--limit", type=float, default=20.0)
    args = parser.parse_args()

    x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XDefaultRootWindow.restype = ctypes.c_ulong
    x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x11.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
    x11.XConnectionNumber.argtypes = [ctypes.c_void_p]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XPending.argtypes = [ctypes.c_void_p]
    x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
    x11.XFetchName.argtypes = [ctypes.c_void_p, ctypes.c_ulong,
                               ctypes.POINTER(ctypes.c_char_p)]
    x11.XFree.argtypes = [ctypes.c_void_p]
    x11.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_void_p]
    display = x11.XOpenDisplay(None)
    if not display:
        sys.exit("no X display")
    x11.XSelectInput(display, x11.XDefaultRootWindow(display), SUBSTRUCTURE_NOTIFY_MASK)
    x11.XFlush(display)
    print("ready", flush=True)

    event = ctypes.create_string_buffer(256)  # larger than any XEvent
    wanted = args.title.encode()
    start = time.time()
    while time.time() - start < args.limit:
        if not x11.XPending(display):
            select.select([x11.XConnectionNumber(display)], [], [], 0.1)
            continue
        x11.XNextEvent(display, event)
        now = time.time()
        mapped = MapEvent.from_buffer(event)
        if mapped.type != MAP_NOTIFY:
            continue
        name = ctypes.c_char_p()
        if not x11.XFetchName(display, mapped.window, ctypes.byref(name)):
            continue
        titled = name.value == wanted
        x11.XFree(name)
        if not titled:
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
