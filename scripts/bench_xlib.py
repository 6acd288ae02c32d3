"""What the benchmark watchers and the Wine tests' frame watcher share: Xlib
through ctypes with the calls they make typed, the display of $DISPLAY, the
events of the top-level windows on its screen, read as they come without
polling the program watched, and parts of the screen read as they stand."""
import ctypes
import ctypes.util
import select
import sys
import time

SUBSTRUCTURE_NOTIFY_MASK = 1 << 19


def open_display():
    """Xlib and the display of $DISPLAY; exits when there is none."""
    x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XDefaultRootWindow.restype = ctypes.c_ulong
    x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x11.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
    x11.XConnectionNumber.argtypes = [ctypes.c_void_p]
    x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x11.XPending.argtypes = [ctypes.c_void_p]
    x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
    x11.XFetchName.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_char_p)]
    x11.XFree.argtypes = [ctypes.c_void_p]
    x11.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_void_p]
    display = x11.XOpenDisplay(None)
    if not display:
        sys.exit("no X display")
    return x11, display


def window_events(x11, display, limit):
    """Listens to the root window's substructure (top-level windows mapped,
    moved, resized), prints "ready" once the server has that request, then
    yields (time, event buffer) for each event until `limit` seconds pass."""
    x11.XSelectInput(display, x11.XDefaultRootWindow(display), SUBSTRUCTURE_NOTIFY_MASK)
    x11.XSync(display, 0)
    print("ready", flush=True)
    event = ctypes.create_string_buffer(256)  # larger than any XEvent
    start = time.time()
    while time.time() - start < limit:
        if not x11.XPending(display):
            select.select([x11.XConnectionNumber(display)], [], [], 0.1)
            continue
        x11.XNextEvent(display, event)
        yield time.time(), event


def window_name(x11, display, window):
    """The window's title as bytes, or None when it has none."""
    name = ctypes.c_char_p()
    if not x11.XFetchName(display, window, ctypes.byref(name)):
        return None
    value = name.value
    x11.XFree(name)
    return value


class XImage(ctypes.Structure):
    # The leading fields of Xlib's XImage, up to the row length.
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_char)),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int)]


def screen_reader(x11, display):
    """A function (x, y, width, height) -> bytes: that part of the screen as
    it stands, 32-bit pixels (blue, green, red and a padding byte), rows of
    exactly `width` pixels, top row first."""
    x11.XGetImage.restype = ctypes.POINTER(XImage)
    x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                              ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    x11.XDestroyImage.argtypes = [ctypes.POINTER(XImage)]
    root = x11.XDefaultRootWindow(display)
    all_planes, z_pixmap = 0xFFFFFFFF, 2

    def read(x, y, width, height):
        image = x11.XGetImage(display, root, x, y, width, height, all_planes, z_pixmap)
        line = image.contents.bytes_per_line
        data = ctypes.string_at(image.contents.data, line * height)
        x11.XDestroyImage(image)
        if line != 4 * width:
            data = b"".join(data[r * line:r * line + 4 * width] for r in range(height))
        return data

    return read
