"""The X display of an end-to-end test: the windows on it (found by title, named, placed, asked
to close, answered round trips), the main window's layout and the wait until it is drawn, the
screen's pixels, the window manager some tests run under, another application's window, and
screenshots of failures."""

import contextlib
import ctypes
import ctypes.util
import os
import select
import shutil
import subprocess
import tempfile
import time
import unittest


def xdotool(*args, check=True):
    return subprocess.run(["xdotool", *args], capture_output=True, text=True, check=check).stdout


def find_windows(name, pid=None, timeout=30):
    """Ids of the visible windows whose title matches the regular expression name."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        args = ["search", "--all", "--onlyvisible"]
        if pid is not None:
            args += ["--pid", str(pid)]
        found = xdotool(*args, "--name", name, check=False).split()
        if found:
            return found
        time.sleep(0.2)
    return []


class _XClientMessageEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class _XEvent(ctypes.Union):
    _fields_ = [("xclient", _XClientMessageEvent), ("pad", ctypes.c_long * 24)]


_XErrorHandler = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
# A window gone meanwhile is no error of the test: Xlib's default handler would end the whole
# test process. The call on it then returns nothing.
_ignore_x_errors = _XErrorHandler(lambda display, event: 0)
_xlib = None


def xlib():
    """libX11, loaded once, with the signatures of every call the tests make of it and X errors
    ignored."""
    global _xlib
    if _xlib is not None:
        return _xlib
    x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
    display, xid, c_int, c_uint = ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_uint
    xid_out, int_out = ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_int)
    signatures = {
        "XOpenDisplay": (ctypes.c_void_p, [ctypes.c_char_p]),
        "XCloseDisplay": (c_int, [display]),
        "XSetErrorHandler": (ctypes.c_void_p, [_XErrorHandler]),
        "XDefaultRootWindow": (xid, [display]),
        "XDisplayWidth": (c_int, [display, c_int]),
        "XDisplayHeight": (c_int, [display, c_int]),
        "XConnectionNumber": (c_int, [display]),
        "XSync": (c_int, [display, c_int]),
        "XPending": (c_int, [display]),
        "XNextEvent": (c_int, [display, ctypes.POINTER(_XEvent)]),
        "XSendEvent": (c_int, [display, xid, c_int, ctypes.c_long, ctypes.POINTER(_XEvent)]),
        "XSelectInput": (c_int, [display, xid, ctypes.c_long]),
        "XInternAtom": (xid, [display, ctypes.c_char_p, c_int]),
        "XGetWindowProperty": (c_int, [display, xid, xid, ctypes.c_long, ctypes.c_long, c_int, xid, xid_out,
                                       int_out, xid_out, xid_out, ctypes.POINTER(ctypes.c_void_p)]),
        "XQueryTree": (c_int, [display, xid, xid_out, xid_out, ctypes.POINTER(ctypes.c_void_p),
                               ctypes.POINTER(c_uint)]),
        "XFree": (c_int, [ctypes.c_void_p]),
        "XTranslateCoordinates": (c_int, [display, xid, xid, c_int, c_int, int_out, int_out, xid_out]),
        "XGetImage": (ctypes.POINTER(_XImage), [display, xid, c_int, c_int, c_uint, c_uint, ctypes.c_ulong, c_int]),
        "XCreateSimpleWindow": (xid, [display, xid, c_int, c_int, c_uint, c_uint, c_uint, ctypes.c_ulong,
                                      ctypes.c_ulong]),
        "XStoreName": (c_int, [display, xid, ctypes.c_char_p]),
        "XMapWindow": (c_int, [display, xid]),
        "XDestroyWindow": (c_int, [display, xid]),
    }
    for name, (result, arguments) in signatures.items():
        function = getattr(x11, name)
        function.restype, function.argtypes = result, arguments
    x11.XSetErrorHandler(_ignore_x_errors)
    _xlib = x11
    return x11


@contextlib.contextmanager
def x_display():
    """A connection of the test's own to the X display, as (xlib(), display); closed on leaving."""
    x11 = xlib()
    display = x11.XOpenDisplay(None)
    if not display:
        raise RuntimeError("cannot open the X display")
    try:
        yield x11, display
    finally:
        x11.XCloseDisplay(display)


def request_close(window):
    """Asks a window to close as a window manager does: the WM_DELETE_WINDOW protocol."""
    with x_display() as (x11, display):
        event = _XEvent()
        event.xclient.type = 33  # ClientMessage
        event.xclient.window = int(window)
        event.xclient.message_type = x11.XInternAtom(display, b"WM_PROTOCOLS", False)
        event.xclient.format = 32
        event.xclient.data[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", False)
        event.xclient.data[1] = 0  # CurrentTime
        x11.XSendEvent(display, int(window), False, 0, ctypes.byref(event))
        x11.XSync(display, False)


def wait_until_handled(window, timeout=10):
    """True once the program that owns the window has handled every key press, click and
    pointer move that reached it before the call, with all they did before the program waited
    for input again (a command run to its end, or the dialog it opened shown, though a window
    manager may still be placing it). Asked as a window manager asks whether a program still
    responds (the _NET_WM_PING protocol): the toolkit reads the question only after it has
    dispatched the input ahead of it, and answers on the root window. What the toolkit does
    later on a timer of its own is not covered: Enter in an entry presses a dialog's default
    button only after showing it pressed for a moment. False when no answer came (the window
    gone, or a program that does not answer)."""
    with x_display() as (x11, display):
        root = x11.XDefaultRootWindow(display)
        substructure_notify = 1 << 19
        x11.XSelectInput(display, root, substructure_notify)
        protocols = x11.XInternAtom(display, b"WM_PROTOCOLS", False)
        ping = x11.XInternAtom(display, b"_NET_WM_PING", False)
        # The answer carries the question's time stamp back: one of this call's own tells it
        # from a window manager's pings.
        stamp = int.from_bytes(os.urandom(3), "little") | 1
        event = _XEvent()
        event.xclient.type = 33  # ClientMessage
        event.xclient.window = int(window)
        event.xclient.message_type = protocols
        event.xclient.format = 32
        event.xclient.data[0] = ping
        event.xclient.data[1] = stamp
        event.xclient.data[2] = int(window)
        x11.XSendEvent(display, int(window), False, 0, ctypes.byref(event))
        x11.XSync(display, False)
        deadline = time.monotonic() + timeout
        answer = _XEvent()
        while True:
            while x11.XPending(display):
                x11.XNextEvent(display, ctypes.byref(answer))
                if (answer.xclient.type == 33 and answer.xclient.message_type == protocols
                        and answer.xclient.data[0] == ping and answer.xclient.data[1] == stamp):
                    return True
            remaining = deadline - time.monotonic()
            if remaining <= 0:
                return False
            select.select([x11.XConnectionNumber(display)], [], [], min(remaining, 0.2))


# The main window as the real program lays it out on a 1280x1024 screen: the tree's rows
# ("Sites by Group", the group, its first website), the top-left corner of the page in the
# browser view and the address box (window co-ordinates).
TREE_X = 80
TREE_ROOT_Y = 79
WEBSITE_ROW_Y = 125
PAGE_ORIGIN = (216, 107)
ADDRESS_BOX = (700, 86)


def visible_windows():
    """Ids of every visible window on the display, whoever made it (menus and dialogs
    included)."""
    return set(xdotool("search", "--onlyvisible", "--name", "", check=False).split())


def window_name(window):
    return xdotool("getwindowname", window, check=False).strip()


def tooltip_windows(windows):
    """Of the windows, those of a tooltip: a window typed as one (_NET_WM_WINDOW_TYPE_TOOLTIP),
    and the windows inside it. A window gone meanwhile counts as none."""
    x11 = xlib()
    display = x11.XOpenDisplay(None)
    if not display:
        raise RuntimeError("cannot open the X display")
    type_atom = x11.XInternAtom(display, b"_NET_WM_WINDOW_TYPE", False)
    tooltip_atom = x11.XInternAtom(display, b"_NET_WM_WINDOW_TYPE_TOOLTIP", False)
    xa_atom, success = 4, 0

    def is_tooltip(window):
        actual_type, actual_format = ctypes.c_ulong(), ctypes.c_int()
        count, after, data = ctypes.c_ulong(), ctypes.c_ulong(), ctypes.c_void_p()
        if x11.XGetWindowProperty(display, window, type_atom, 0, 1, False, xa_atom, ctypes.byref(actual_type),
                                  ctypes.byref(actual_format), ctypes.byref(count), ctypes.byref(after),
                                  ctypes.byref(data)) != success or not data.value:
            return False
        try:
            return count.value > 0 and ctypes.cast(data, ctypes.POINTER(ctypes.c_ulong))[0] == tooltip_atom
        finally:
            x11.XFree(data)

    def parent_of(window):
        root, parent, children, count = ctypes.c_ulong(), ctypes.c_ulong(), ctypes.c_void_p(), ctypes.c_uint()
        if not x11.XQueryTree(display, window, ctypes.byref(root), ctypes.byref(parent), ctypes.byref(children),
                              ctypes.byref(count)):
            return 0
        if children.value:
            x11.XFree(children)
        return parent.value

    try:
        return {window for window in windows if is_tooltip(int(window)) or is_tooltip(parent_of(int(window)))}
    finally:
        x11.XCloseDisplay(display)


def window_geometry(window):
    """(x, y, width, height) of a window on the screen."""
    values = {}
    for line in xdotool("getwindowgeometry", "--shell", window).splitlines():
        name, _, value = line.partition("=")
        values[name] = int(value) if value.lstrip("-").isdigit() else value
    origin = window_origin(window)
    x, y = origin if origin else (values["X"], values["Y"])
    return x, y, values["WIDTH"], values["HEIGHT"]


def window_origin(window):
    """Where the window's top-left corner lies on the screen, asked of the X server: under a
    window manager that puts a frame around it, xdotool counts the frame's offset twice. None
    when the window has gone."""
    with x_display() as (x11, display):
        x, y, child = ctypes.c_int(), ctypes.c_int(), ctypes.c_ulong()
        same_screen = x11.XTranslateCoordinates(display, int(window), x11.XDefaultRootWindow(display), 0, 0,
                                                ctypes.byref(x), ctypes.byref(y), ctypes.byref(child))
        x11.XSync(display, False)
    return (x.value, y.value) if same_screen else None


# Prints the name of the window manager that manages the screen ("unknown" for none).
WM_NAME_SCRIPT = """
import gi
gi.require_version("Gdk", "3.0")
gi.require_version("GdkX11", "3.0")
from gi.repository import Gdk, GdkX11
print(GdkX11.X11Screen.get_window_manager_name(Gdk.Screen.get_default()))
"""


class WindowManager:
    """openbox on the test's display, for tests that must hold where a window manager places,
    stacks and focuses the windows as well as where none does."""

    def __init__(self):
        # Its messages go to a file: a pipe nobody reads could fill and stop it.
        self.messages = tempfile.TemporaryFile(mode="w+")
        self.process = subprocess.Popen(["openbox", "--sm-disable", "--replace"], stdout=subprocess.DEVNULL,
                                        stderr=self.messages)
        deadline = time.monotonic() + 20
        while self.manager_name() != "Openbox":
            if time.monotonic() > deadline or self.process.poll() is not None:
                messages = self.read_messages()
                self.stop()
                raise AssertionError(f"openbox did not start: {messages}")
            time.sleep(0.2)

    @classmethod
    def for_test_class(cls):
        """openbox for a test class; the class is skipped where openbox is not installed."""
        if not shutil.which("openbox"):
            raise unittest.SkipTest("openbox is not installed")
        return cls()

    @staticmethod
    def manager_name():
        return subprocess.run([HELPER_PYTHON, "-c", WM_NAME_SCRIPT], capture_output=True, text=True).stdout.strip()

    def read_messages(self):
        """What openbox wrote to its standard error."""
        self.messages.seek(0)
        return self.messages.read()

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            self.process.wait(10)
        self.messages.close()


class WindowManagerPerClass:
    """A test-case mix-in: the class runs under openbox when its window_manager is true (a
    subclass sets it), without a window manager otherwise."""

    window_manager = False

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.manager = WindowManager.for_test_class() if cls.window_manager else None

    @classmethod
    def tearDownClass(cls):
        if cls.manager:
            cls.manager.stop()
        super().tearDownClass()


# The system's own Python, which has the GTK bindings (Debian's python3-gi and gir1.2-gtk-3.0):
# the window manager's name is read with it, and the desktop helper runs on it.
HELPER_PYTHON = os.environ.get("WAYFEND_HELPER_PYTHON", "/usr/bin/python3")


# --- What the screen shows: the root window's pixels, and menus by theirs ---
# Widgets of the toolkit are no X windows of their own, but menus are: a menu's state is read
# from its popup's pixels (a greyed entry's text is light), and the screen from the root window.

class _XImageFunctions(ctypes.Structure):
    _fields_ = [(name, ctypes.c_void_p) for name in
                ("create_image", "destroy_image", "get_pixel", "put_pixel", "sub_image", "add_pixel")]


class _XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_ubyte)), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int),
                ("red_mask", ctypes.c_ulong), ("green_mask", ctypes.c_ulong), ("blue_mask", ctypes.c_ulong),
                ("obdata", ctypes.c_void_p), ("f", _XImageFunctions)]


class ScreenImage:
    """The pixels of a rectangle of the screen as they are now; co-ordinates are relative to
    the rectangle, which is cut to the screen. Needs the 24-bit screen of the test runs (32 bits
    a pixel)."""

    def __init__(self, x, y, width, height):
        with x_display() as (x11, display):
            # A rectangle reaching past the screen's edge gives no image at all.
            x, y = max(x, 0), max(y, 0)
            width = min(width, x11.XDisplayWidth(display, 0) - x)
            height = min(height, x11.XDisplayHeight(display, 0) - y)
            if width <= 0 or height <= 0:
                raise RuntimeError("the rectangle lies off the screen")
            z_pixmap, all_planes = 2, 0xFFFFFFFF
            image = x11.XGetImage(display, x11.XDefaultRootWindow(display), x, y, width, height, all_planes,
                                  z_pixmap)
            if not image:
                raise RuntimeError(f"cannot read the screen at {x},{y} {width}x{height}")
            try:
                if image.contents.bits_per_pixel != 32:
                    raise RuntimeError("the screen is not the 24-bit screen of the test runs")
                self.width, self.height, self._stride = width, height, image.contents.bytes_per_line
                self._bytes = ctypes.string_at(image.contents.data, self._stride * height)
            finally:
                ctypes.CFUNCTYPE(ctypes.c_int, ctypes.POINTER(_XImage))(image.contents.f.destroy_image)(image)

    def pixel(self, x, y):
        """(red, green, blue) of a pixel."""
        offset = y * self._stride + x * 4
        return self._bytes[offset + 2], self._bytes[offset + 1], self._bytes[offset]

    def luminance(self, x, y):
        return sum(self.pixel(x, y)) // 3

    def block(self, x, y, width, height):
        """The pixels of a part, for comparing one part of the screen with another."""
        return [self.pixel(x + dx, y + dy) for dy in range(height) for dx in range(width)]

    def ink_rows(self, margin=0):
        """Bands of rows holding ink (text, not menu separators or backgrounds), as (top,
        bottom) with bottom just outside; the margin leaves a frame around the edges out."""
        bands, top = [], None
        for y in range(margin, self.height - margin):
            inked = any(self.luminance(x, y) < INK for x in range(margin, self.width - margin))
            if inked and top is None:
                top = y
            elif not inked and top is not None:
                bands.append((top, y))
                top = None
        if top is not None:
            bands.append((top, self.height - margin))
        return bands


# The theme's push buttons are outlined in this colour, with a darker bottom edge; text entries
# are outlined in the first colour all round.
BUTTON_TOP_EDGE = (205, 199, 194)
BUTTON_BOTTOM_EDGE = (191, 184, 177)
BUTTON_CORNER = 2  # the rounded corners' pixels that neither edge's run covers


def find_buttons(rect):
    """The push buttons drawn in a rectangle of the screen (x, y, width, height), as a user sees
    them: each a rectangle (x, y, width, height) of the screen whose bottom edge is a run of the
    theme's darker outline with a run of its lighter outline above it, over the same columns."""
    image = ScreenImage(*rect)
    origin_x, origin_y = max(rect[0], 0), max(rect[1], 0)  # the image is cut to the screen

    def runs(colour, minimum=16):
        """Per row, the (start, end) of each run of the colour at least `minimum` long."""
        pattern = bytes((colour[2], colour[1], colour[0]))
        found = []
        for y in range(image.height):
            row = image._bytes[y * image._stride:y * image._stride + 4 * image.width]
            row_runs, start = [], None
            for x in range(image.width + 1):
                on = x < image.width and row[4 * x:4 * x + 3] == pattern
                if on and start is None:
                    start = x
                elif not on and start is not None:
                    if x - start >= minimum:
                        row_runs.append((start, x))
                    start = None
            found.append(row_runs)
        return found

    tops, bottoms = runs(BUTTON_TOP_EDGE), runs(BUTTON_BOTTOM_EDGE)
    buttons = []
    for bottom, bottom_runs in enumerate(bottoms):
        for left, right in bottom_runs:
            for top in range(bottom - 6, max(-1, bottom - 60), -1):
                if any(abs(l - left) <= BUTTON_CORNER and abs(r - right) <= BUTTON_CORNER for l, r in tops[top]):
                    buttons.append((origin_x + left - BUTTON_CORNER, origin_y + top,
                                    right - left + 2 * BUTTON_CORNER, bottom - top + 1))
                    break
    return buttons


def wait_for_steady_image(rect, timeout=10, margin=0, unlike=None):
    """The ScreenImage of a rectangle of the screen (x, y, width, height) once it holds ink (inside
    the margin), differs from unlike (an earlier ScreenImage of the rectangle) when that is given,
    and reads the same twice a moment apart: what is drawn there is complete. None when that did
    not come within the timeout."""
    deadline = time.monotonic() + timeout
    before = None
    while time.monotonic() < deadline:
        try:
            image = ScreenImage(*rect)
        except RuntimeError:
            image = None  # off the screen for now
        if (image and before and image._bytes == before._bytes and (unlike is None or image._bytes != unlike._bytes)
                and image.ink_rows(margin)):
            return image
        before = image
        time.sleep(0.1)
    return None


# Anything darker than this is ink: text, greyed text included, but no border or separator.
INK = 180


class OtherApplicationWindow:
    """A plain X window of another client than the program, which can take the input focus
    from it: without a window manager, the focus is what makes an application the active one."""

    def __init__(self, x, y, width=200, height=120, title="Other Application"):
        self._x11 = x11 = xlib()
        self._display = x11.XOpenDisplay(None)
        if not self._display:
            raise RuntimeError("cannot open the X display")
        self.window = x11.XCreateSimpleWindow(self._display, x11.XDefaultRootWindow(self._display), x, y, width,
                                              height, 0, 0, 0xFFFFFF)
        x11.XStoreName(self._display, self.window, title.encode())
        x11.XMapWindow(self._display, self.window)
        x11.XSync(self._display, False)

    def focus(self):
        xdotool("windowfocus", "--sync", str(self.window))

    def close(self):
        if self._display:
            self._x11.XDestroyWindow(self._display, self.window)
            self._x11.XSync(self._display, False)
            self._x11.XCloseDisplay(self._display)
            self._display = None


def write_png(path, image):
    """Writes a ScreenImage as a PNG file (no imaging library needed)."""
    import struct
    import zlib

    rows = bytearray()
    for y in range(image.height):
        rows.append(0)  # no filter
        for x in range(image.width):
            rows.extend(image.pixel(x, y))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", image.width, image.height, 8, 2, 0, 0, 0)))
        out.write(chunk(b"IDAT", zlib.compress(bytes(rows), 6)))
        out.write(chunk(b"IEND", b""))


SCREENSHOT_DIR = os.environ.get("WAYFEND_E2E_SCREENSHOTS", os.path.join(tempfile.gettempdir(), "wayfend-e2e-screenshots"))


def save_screenshot(name, rect=None):
    """Saves the screen (or a rectangle of it) as SCREENSHOT_DIR/<name>.png and returns the path."""
    os.makedirs(SCREENSHOT_DIR, exist_ok=True)
    x, y, width, height = rect or (0, 0, 10000, 10000)
    path = os.path.join(SCREENSHOT_DIR, name + ".png")
    write_png(path, ScreenImage(x, y, width, height))
    return path


class ScreenshotOnFailure:
    """A test case mix-in: when a test fails, the screen as it was at the failure is saved, and
    the path printed with the test's output."""

    def run(self, result=None):
        result = result if result is not None else self.defaultTestResult()
        original_add_failure, original_add_error = result.addFailure, result.addError
        original_add_sub_test = getattr(result, "addSubTest", None)

        def shoot():
            try:
                path = save_screenshot(f"{self.id()}-{time.strftime('%H%M%S')}")
                print(f"screenshot at the failure: {path}", flush=True)
            except Exception as error:  # the screen may be gone with the display
                print(f"no screenshot: {error}", flush=True)

        def add_failure(test, err):
            shoot()
            original_add_failure(test, err)

        def add_error(test, err):
            shoot()
            original_add_error(test, err)

        def add_sub_test(test, sub_test, err):
            if err is not None:
                shoot()
            original_add_sub_test(test, sub_test, err)

        result.addFailure, result.addError = add_failure, add_error
        if original_add_sub_test:
            result.addSubTest = add_sub_test
        try:
            return super().run(result)
        finally:
            result.addFailure, result.addError = original_add_failure, original_add_error
            if original_add_sub_test:
                result.addSubTest = original_add_sub_test


# --- Waiting for the program's own signs instead of for a time ---

def wait_until_closed(program, title, timeout=10):
    """True once no visible window of the program carries the title (a regular expression)."""
    deadline = time.monotonic() + timeout
    while find_windows(title, pid=program.process.pid, timeout=0.01):
        if time.monotonic() >= deadline:
            return False
        time.sleep(0.1)
    return True


def wait_until_drawn(window, timeout=10):
    """Waits until the main window shows its tree and its start page: text in the tree's rows and
    in the page, twice the same a moment apart. The start page is a local file without
    subresources (the welcome page), so once drawn it is loaded. False when that did not come."""
    regions = ((0, TREE_ROOT_Y - 10, PAGE_ORIGIN[0] - 20, WEBSITE_ROW_Y - TREE_ROOT_Y + 20),
               (PAGE_ORIGIN[0], PAGE_ORIGIN[1], 600, 200))
    deadline = time.monotonic() + timeout
    before = None
    while time.monotonic() < deadline:
        try:
            x, y, _, _ = window_geometry(window)
            images = [ScreenImage(x + left, y + top, width, height) for left, top, width, height in regions]
        except (subprocess.CalledProcessError, RuntimeError):
            images = None  # not on screen yet, or moved meanwhile
        if images and all(image.ink_rows() for image in images):
            now = [image.block(0, 0, image.width, image.height) for image in images]
            if now == before:
                return True
            before = now
        time.sleep(0.1)
    return False
