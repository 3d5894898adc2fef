"""Shared pieces of Wayfend's end-to-end tests: a temporary program folder holding the real
program, the real program started in it under the X display of the test run, and the X
operations the tests need (find a window, press a key in it, ask it to close)."""

import ctypes
import ctypes.util
import os
import shutil
import subprocess
import tempfile
import threading
import time

PROGRAM_DIR = os.environ.get("WAYFEND_PROGRAM_DIR", os.path.join(os.path.dirname(__file__), "../../build/program"))
WAYFENDCTL = os.path.join(PROGRAM_DIR, "wayfendctl")


class ProgramFolder:
    """A program folder of its own: the program, its digest, and a resource folder "1033"."""

    def __init__(self, settings=None, with_settings_file=True):
        self.path = tempfile.mkdtemp(prefix="wayfend-e2e-")
        self.resources = os.path.join(self.path, "1033")
        os.makedirs(os.path.join(self.resources, "html"))
        for name in ("wayfend", "wayfend.sha256"):
            shutil.copy2(os.path.join(PROGRAM_DIR, name), self.path)
        shutil.copy2(os.path.join(PROGRAM_DIR, "1033", "html", "welcome.htm"), os.path.join(self.resources, "html"))
        shutil.copy2(os.path.join(PROGRAM_DIR, "1033", "wayfend.wfd"), self.resources)
        if with_settings_file:
            self.write_settings(settings if settings is not None else [("Setup", "Name", "Wayfend")])

    def write_settings(self, rows):
        """Writes the settings file from (section, key, value) rows, through wayfendctl."""
        plain = os.path.join(self.path, "settings.tsv")
        with open(plain, "w", encoding="utf-8") as out:
            for section, key, value in rows:
                out.write(f"{section}\t{key}\t{value}\r\n")
        subprocess.run([WAYFENDCTL, "settings", "import", plain, self.settings_file()], check=True,
                       capture_output=True)
        os.remove(plain)

    def settings_file(self):
        return os.path.join(self.resources, "Wayfend.ini")

    def program(self):
        return os.path.join(self.path, "wayfend")

    def remove(self):
        shutil.rmtree(self.path, ignore_errors=True)


class RunningProcess:
    """A program of ours under test; its standard error is collected line by line."""

    def __init__(self, argv, env=None):
        env = dict(os.environ if env is None else env)
        env.setdefault("NO_AT_BRIDGE", "1")
        self.process = subprocess.Popen(argv, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env=env)
        self.lines = []
        self._next_line = 0  # lines before this one were already matched
        self._lock = threading.Condition()
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()

    def _read(self):
        for raw in self.process.stderr:
            with self._lock:
                self.lines.append(raw.decode("utf-8", "replace").rstrip("\n"))
                self._lock.notify_all()
        self.process.stderr.close()
        with self._lock:
            self._lock.notify_all()

    def wait_for_line(self, prefix, timeout=30):
        """The next standard-error line that starts with prefix, or None when none came. Lines
        up to a matched one are not looked at again."""
        deadline = time.monotonic() + timeout
        with self._lock:
            while True:
                for index in range(self._next_line, len(self.lines)):
                    if self.lines[index].startswith(prefix):
                        self._next_line = index + 1
                        return self.lines[index]
                remaining = deadline - time.monotonic()
                if remaining <= 0 or (self.process.poll() is not None and not self._reader.is_alive()):
                    return None
                self._lock.wait(min(remaining, 0.2))

    def wait_for_message(self, timeout=30):
        """The text of the next message box, as the program wrote it to standard error."""
        line = self.wait_for_line("message: ", timeout)
        return None if line is None else line[len("message: "):]

    def wait(self, timeout=30):
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
            raise

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()


class RunningProgram(RunningProcess):
    """The real program, started in a program folder."""

    def __init__(self, folder, args=(), env=None):
        super().__init__([folder.program(), *args], env)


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


def press_key(window, key):
    """Gives the window the keyboard focus and presses the key in it."""
    xdotool("windowfocus", "--sync", window)
    xdotool("key", "--clearmodifiers", key)


def dismiss_message_box(program, title="Wayfend"):
    """Answers the program's message box with its default button."""
    windows = find_windows(f"^{title}$", pid=program.process.pid)
    if not windows:
        raise AssertionError("no message box window appeared")
    press_key(windows[-1], "Return")


class _XClientMessageEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class _XEvent(ctypes.Union):
    _fields_ = [("xclient", _XClientMessageEvent), ("pad", ctypes.c_long * 24)]


_XErrorHandler = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
_ignore_x_errors = None


def request_close(window):
    """Asks a window to close as a window manager does: the WM_DELETE_WINDOW protocol."""
    x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                               ctypes.POINTER(_XEvent)]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x11.XSetErrorHandler.argtypes = [_XErrorHandler]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    # A window that went away meanwhile is no error of the test: Xlib's default handler would
    # end the whole test process.
    global _ignore_x_errors
    _ignore_x_errors = _XErrorHandler(lambda display, event: 0)
    x11.XSetErrorHandler(_ignore_x_errors)
    display = x11.XOpenDisplay(None)
    if not display:
        raise RuntimeError("cannot open the X display")
    event = _XEvent()
    event.xclient.type = 33  # ClientMessage
    event.xclient.window = int(window)
    event.xclient.message_type = x11.XInternAtom(display, b"WM_PROTOCOLS", False)
    event.xclient.format = 32
    event.xclient.data[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", False)
    event.xclient.data[1] = 0  # CurrentTime
    x11.XSendEvent(display, int(window), False, 0, ctypes.byref(event))
    x11.XFlush(display)
    x11.XSync(display, False)
    x11.XCloseDisplay(display)


class LoopbackSite:
    """A web site on a loopback address, serving the pages given to it and noting every
    request it receives: the strongest oracle of what the browser asked for."""

    def __init__(self, address="127.0.0.1"):
        import http.server

        site = self
        self.pages = {}
        self.requests = []

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                site.requests.append(self.path)
                status, headers, body = site.pages.get(self.path.split("?")[0], (404, {}, b"not here"))
                self.send_response(status)
                headers = {"Content-Type": "text/html; charset=utf-8", **headers}
                for name, value in headers.items():
                    self.send_header(name, value)
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)

            def log_message(self, *args):
                pass

        self.server = http.server.ThreadingHTTPServer((address, 0), Handler)
        self.address = address
        self.port = self.server.server_address[1]
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def url(self, path):
        return f"http://{self.address}:{self.port}{path}"

    def page(self, path, html, status=200, headers=None):
        body = html.encode() if isinstance(html, str) else html
        self.pages[path] = (status, headers or {}, body)

    def close(self):
        self.server.shutdown()
        self.server.server_close()


def write_sites_list(path, rows):
    """Writes a sites list from (group, title, url) rows, through wayfendctl."""
    plain = path + ".tsv"
    with open(plain, "w", encoding="utf-8") as out:
        for group, title, url in rows:
            out.write(f"{group}\t{title}\t{url}\r\n")
    subprocess.run([WAYFENDCTL, "sites", "import", plain, path], check=True, capture_output=True)
    os.remove(plain)


def click_at(window, x, y, button=1):
    """A real click of the pointer at (x, y) inside the window."""
    xdotool("mousemove", "--window", window, str(x), str(y))
    xdotool("click", str(button))


# --- Views and frame: what the screen shows, menus, the clipboard, held responses ---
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
    the rectangle. Needs the 24-bit screen of the test runs (32 bits a pixel)."""

    def __init__(self, x, y, width, height):
        x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x11.XDefaultRootWindow.restype = ctypes.c_ulong
        x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x11.XGetImage.restype = ctypes.POINTER(_XImage)
        x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                  ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        display = x11.XOpenDisplay(None)
        if not display:
            raise RuntimeError("cannot open the X display")
        z_pixmap, all_planes = 2, 0xFFFFFFFF
        image = x11.XGetImage(display, x11.XDefaultRootWindow(display), x, y, width, height, all_planes, z_pixmap)
        if not image:
            x11.XCloseDisplay(display)
            raise RuntimeError(f"cannot read the screen at {x},{y} {width}x{height}")
        if image.contents.bits_per_pixel != 32:
            raise RuntimeError("the screen is not the 24-bit screen of the test runs")
        self.width, self.height, self._stride = width, height, image.contents.bytes_per_line
        self._bytes = ctypes.string_at(image.contents.data, self._stride * height)
        ctypes.CFUNCTYPE(ctypes.c_int, ctypes.POINTER(_XImage))(image.contents.f.destroy_image)(image)
        x11.XCloseDisplay(display)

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


# Anything darker than this is ink: text, greyed text included, but no border or separator.
INK = 180
# A menu's frame, left out when its entries are read.
MENU_FRAME = 3
# Text of a greyed entry is drawn light: its darkest pixel stays above this; normal text's is
# near black.
GREYED_TEXT_DARKEST = 100


class MenuEntryImage:
    """One entry of an open menu as drawn: where it is on the screen and whether it is greyed."""

    def __init__(self, image, menu_x, menu_y, top, bottom):
        self.image, self.top, self.bottom = image, top, bottom
        columns = [x for x in range(MENU_FRAME, image.width - MENU_FRAME)
                   if any(image.luminance(x, y) < INK for y in range(top, bottom))]
        self.left, self.right = columns[0], columns[-1] + 1
        self.darkest = min(image.luminance(x, y) for x in range(self.left, self.right) for y in range(top, bottom))
        self.greyed = self.darkest > GREYED_TEXT_DARKEST
        self.centre = (menu_x + (self.left + self.right) // 2, menu_y + (top + bottom) // 2)

    def text_start(self, width=30, height=10):
        """The first pixels of the entry's text, for telling texts apart by their first word."""
        return self.image.block(self.left, self.top, width, height)


def open_menu(program, window, title_point, timeout=5):
    """Clicks a title of the window's menu bar and returns the entries of the menu that opens
    (separators left out), or None when no menu opens."""
    popups_before = set(_menu_popups(program))
    click_at(window, *title_point)
    window_x, window_y, _, _ = window_geometry(window)
    title_x, title_y = window_x + title_point[0], window_y + title_point[1]
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        # The new popup that hangs below the title (other windows of the program may show up
        # meanwhile, the mode indicator among them).
        opened = [geometry for geometry in map(window_geometry, set(_menu_popups(program)) - popups_before)
                  if geometry[0] <= title_x < geometry[0] + geometry[2] and geometry[1] > title_y]
        if opened:
            time.sleep(0.4)  # drawn
            x, y, width, height = opened[0]
            image = ScreenImage(x, y, width, height)
            return [MenuEntryImage(image, x, y, top, bottom) for top, bottom in image.ink_rows(MENU_FRAME)]
        time.sleep(0.1)
    return None


def close_menu():
    xdotool("key", "Escape")
    time.sleep(0.3)


def _menu_popups(program):
    # A menu's popup window carries the program's name and no title of its own.
    return xdotool("search", "--onlyvisible", "--pid", str(program.process.pid), "--name", "^wayfend$",
                   check=False).split()


class OtherApplicationWindow:
    """A plain X window of another client than the program, which can take the input focus
    from it: without a window manager, the focus is what makes an application the active one."""

    def __init__(self, x, y, width=200, height=120, title="Other Application"):
        self._x11 = x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x11.XDefaultRootWindow.restype = ctypes.c_ulong
        x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x11.XCreateSimpleWindow.restype = ctypes.c_ulong
        x11.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                            ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_ulong]
        for name in ("XMapWindow", "XDestroyWindow"):
            getattr(x11, name).argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        x11.XStoreName.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_char_p]
        x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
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


def read_clipboard():
    """The text of the CLIPBOARD selection, as another program pastes it (xclip)."""
    result = subprocess.run(["xclip", "-o", "-selection", "clipboard"], capture_output=True, text=True, timeout=10)
    return result.stdout if result.returncode == 0 else None


class _HeldPages(dict):
    """A site's pages, some of whose answers are held back for a while before they are sent
    (each request is served on a thread of its own, so only that request waits)."""

    def __init__(self, pages, seconds, paths):
        super().__init__(pages)
        self.seconds, self.paths = seconds, set(paths)

    def get(self, path, default=None):
        if path in self.paths:
            time.sleep(self.seconds)
        return super().get(path, default)


def hold_responses(site, seconds, *paths):
    """The site holds its answers to these paths for the given seconds."""
    site.pages = _HeldPages(site.pages, seconds, paths)
