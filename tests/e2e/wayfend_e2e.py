"""Shared pieces of Wayfend's end-to-end tests: a temporary program folder holding the real
program, the real program started in it under the X display of the test run, and the X
operations the tests need (find a window, press a key in it, ask it to close)."""

import contextlib
import ctypes
import ctypes.util
import os
import select
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import unittest

PROGRAM_DIR = os.environ.get("WAYFEND_PROGRAM_DIR", os.path.join(os.path.dirname(__file__), "../../build/program"))
WAYFENDCTL = os.path.join(PROGRAM_DIR, "wayfendctl")


class ProgramFolder:
    """A program folder of its own: the program, its digest, its translations ("locale") and a
    resource folder "1033"; in the folder `parent` when one is given."""

    def __init__(self, settings=None, with_settings_file=True, parent=None):
        self.path = tempfile.mkdtemp(prefix="wayfend-e2e-", dir=parent)
        self.resources = os.path.join(self.path, "1033")
        os.makedirs(os.path.join(self.resources, "html"))
        for name in ("wayfend", "wayfend.sha256"):
            shutil.copy2(os.path.join(PROGRAM_DIR, name), self.path)
        shutil.copytree(os.path.join(PROGRAM_DIR, "locale"), os.path.join(self.path, "locale"))
        shutil.copy2(os.path.join(PROGRAM_DIR, "1033", "html", "welcome.htm"), os.path.join(self.resources, "html"))
        shutil.copy2(os.path.join(PROGRAM_DIR, "1033", "wayfend.wfd"), self.resources)
        if with_settings_file:
            self.write_settings(settings if settings is not None else [("Setup", "Name", "Wayfend")])

    def write_settings(self, rows):
        """Writes the settings file from (section, key, value) rows, scrambled by wayfendctl as they
        are: a plain "Magic" stays plain, as an older installation holds it (an import would
        store its hash)."""
        plain = "".join(f"{section}\t{key}\t{value}\r\n" for section, key, value in rows).encode()
        scrambled = subprocess.run([WAYFENDCTL, "scramble"], input=plain, check=True, capture_output=True).stdout
        with open(self.settings_file(), "wb") as out:
            out.write(scrambled)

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


def built_locale(name):
    """The folder to give as LOCPATH for the locale ("fr_FR.UTF-8"), built from the sources of the
    Debian package locales the first time; None when it cannot be built."""
    folder = os.path.join(tempfile.gettempdir(), f"wayfend-e2e-locales-{os.getuid()}")
    target = os.path.join(folder, name)
    if not os.path.isdir(target):
        os.makedirs(folder, exist_ok=True)
        building = tempfile.mkdtemp(dir=folder)
        language, charmap = name.split(".")
        subprocess.run(["localedef", "-i", language, "-f", charmap, os.path.join(building, name)],
                       capture_output=True)
        try:
            os.rename(os.path.join(building, name), target)
        except OSError:
            pass  # built meanwhile by a test beside this one, or not at all
        subprocess.run(["rm", "-rf", building])
    return folder if os.path.isdir(target) else None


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


def wait_until_keys_handled(window, timeout=10):
    """Waits until the program has handled what was pressed or clicked so far, where that leaves
    no sign of its own: Caps Lock, pressed twice, must show in the main window's status bar and
    go again. The program takes its input in turn, and goes idle between the two presses, so
    the work that input posted has been done too. False when the status bar did not follow."""
    x, y, width, height = window_geometry(window)
    # The key indicators sit at the right end of the status bar, in the frame's corner.
    rect = (x + width - 300, y + height - 40, 300, 40)

    def indicators():
        return ScreenImage(*rect).block(0, 0, rect[2], rect[3])

    unlit = indicators()
    deadline = time.monotonic() + timeout
    for lit in (True, False):
        xdotool("key", "Caps_Lock")
        while (indicators() != unlit) != lit:
            if time.monotonic() > deadline:
                return False
            time.sleep(0.05)
    return True


def dismiss_message_box(program, title="Wayfend"):
    """Answers the program's message box with its default button."""
    windows = find_windows(f"^{title}$", pid=program.process.pid)
    if not windows:
        raise AssertionError("no message box window appeared")
    press_key(windows[-1], "Return")


def answer_message_box(program, main_window, timeout=10):
    """Answers the program's message box with its default button and waits until it has gone.
    The box carries the main window's caption, so the main window is told apart by its id."""
    deadline = time.monotonic() + timeout
    boxes = []
    while not boxes and time.monotonic() < deadline:
        boxes = [window for window in find_windows("^Wayfend$", pid=program.process.pid, timeout=1)
                 if window != main_window]
    if not boxes:
        raise AssertionError("no message box window appeared")
    press_key(boxes[0], "Return")
    while time.monotonic() < deadline:
        if boxes[0] not in find_windows("^Wayfend$", pid=program.process.pid, timeout=1):
            return
        time.sleep(0.1)
    raise AssertionError("the message box stayed open")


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


class LoopbackSite:
    """A web site on a loopback address, serving the pages given to it and noting every
    request it receives: the strongest oracle of what the browser asked for. `requests` holds
    the path of every request, whatever its method; `connections` counts the connections
    accepted, so that a browser that never asked for anything can be told from one that only
    sent nothing readable. `forget` starts both afresh; `connections_ever` counts on."""

    def __init__(self, address="127.0.0.1"):
        import http.server

        site = self
        self.pages = {}
        self.requests = []
        self.methods = []  # (method, path) of every request
        self.bodies = {}   # path -> body of the last request with one
        self.connections = 0
        self.connections_ever = 0

        class Handler(http.server.BaseHTTPRequestHandler):
            def setup(self):
                site.setup_connection(self)
                super().setup()

            def answer(self, send_body=True):
                site.requests.append(self.path)
                site.methods.append((self.command, self.path))
                length = int(self.headers.get("Content-Length") or 0)
                if length:
                    site.bodies[self.path] = self.rfile.read(length)
                status, headers, body = site.pages.get(self.path.split("?")[0], (404, {}, b"not here"))
                self.send_response(status)
                headers = {"Content-Type": "text/html; charset=utf-8", **headers}
                for name, value in headers.items():
                    self.send_header(name, value)
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                if send_body:
                    self.wfile.write(body)

            def do_GET(self):
                self.answer()

            def do_POST(self):
                self.answer()

            def do_HEAD(self):
                self.answer(send_body=False)

            def log_message(self, *args):
                pass

        class Server(http.server.ThreadingHTTPServer):
            daemon_threads = True

            def get_request(self):
                accepted = super().get_request()
                site.connections += 1
                site.connections_ever += 1
                return accepted

            def handle_error(self, request, client_address):
                pass  # a connection the browser gave up on is no failure of the site

        self.server = Server((address, 0), Handler)
        self.address = address
        self.port = self.server.server_address[1]
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def setup_connection(self, handler):
        """Called for every connection before it is read; plain HTTP has nothing to do."""

    def scheme(self):
        return "http"

    def url(self, path):
        return f"{self.scheme()}://{self.address}:{self.port}{path}"

    def page(self, path, html, status=200, headers=None):
        body = html.encode() if isinstance(html, str) else html
        self.pages[path] = (status, headers or {}, body)

    def forget(self):
        """Forgets the requests and connections seen so far."""
        self.requests.clear()
        self.methods.clear()
        self.bodies.clear()
        self.connections = 0

    def close(self):
        self.server.shutdown()
        self.server.server_close()


def make_self_signed_certificate(folder, address):
    """A key and a self-signed certificate for the address, made with openssl in the folder; no
    browser trusts it. Returns (certificate path, key path)."""
    certificate = os.path.join(folder, "site.crt")
    key = os.path.join(folder, "site.key")
    subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-keyout", key,
                    "-out", certificate, "-subj", f"/CN={address}", "-addext", f"subjectAltName=IP:{address}"],
                   check=True, capture_output=True)
    return certificate, key


class TlsLoopbackSite(LoopbackSite):
    """A loopback web site on https with a self-signed certificate. `handshakes` counts the TLS
    handshakes that succeeded: a browser that refuses the certificate completes none, and so
    sends no request."""

    def __init__(self, address="127.0.0.1"):
        import ssl

        self._folder = tempfile.mkdtemp(prefix="wayfend-tls-")
        certificate, key = make_self_signed_certificate(self._folder, address)
        self._context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        self._context.load_cert_chain(certificate, key)
        self.handshakes = 0
        super().__init__(address)

    def setup_connection(self, handler):
        handler.request = self._context.wrap_socket(handler.request, server_side=True)
        self.handshakes += 1

    def scheme(self):
        return "https"

    def forget(self):
        super().forget()
        self.handshakes = 0

    def close(self):
        super().close()
        shutil.rmtree(self._folder, ignore_errors=True)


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


# The main window as the real program lays it out on a 1280x1024 screen: the tree's rows
# ("Sites by Group", the group, its first website), the top-left corner of the page in the
# browser view and the address box (window co-ordinates).
TREE_X = 80
TREE_ROOT_Y = 79
WEBSITE_ROW_Y = 125
PAGE_ORIGIN = (216, 107)
ADDRESS_BOX = (700, 86)
# The rows of a page made by rows_page, each a block that fills its row; a page holds two
# columns of rows.
ROW_PITCH = 40
ROW_WIDTH = 500
COLUMN_PITCH = 520
ROWS_PER_COLUMN = 20
# The toolkit's double-click time (GTK's default, in seconds): the tree takes a second press at
# the same place within it for the second click of a double click, and the toolbar drops a
# click that comes within one and a half of it after the one before.
DOUBLE_CLICK_TIME = 0.4


def _row_corner(row):
    return (row // ROWS_PER_COLUMN) * COLUMN_PITCH, (row % ROWS_PER_COLUMN) * ROW_PITCH


def rows_page(title, rows, head=""):
    """A page whose n-th row (from 0) is the element given, stretched over a block of the row:
    a click at row_point(n) hits it. Each row reports its press to its own site as
    /pressed/<n>, so a test knows the click arrived even when nothing else happens, and the
    page reports /drawn once it has loaded and its frame is on screen, so a test clicks only then."""
    blocks = "\n".join(
        f'<div class="row" style="left:{_row_corner(i)[0]}px;top:{_row_corner(i)[1]}px" '
        f'onpointerdown="navigator.sendBeacon(\'/pressed/{i}\')">{row}</div>' for i, row in enumerate(rows))
    return ("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + title + "</title><style>"
            "body{margin:0} .row{position:absolute;width:" + str(ROW_WIDTH) + "px;height:" + str(ROW_PITCH - 6)
            + "px} .row>*,.row form>*{display:block;box-sizing:border-box;width:100%;height:100%;margin:0;"
            "background:#ddd;font:14px sans-serif;text-align:left} .row form{height:100%;margin:0}</style>"
            f"{head}</head><body>{blocks}<script>addEventListener('load', () => "
            "requestAnimationFrame(() => requestAnimationFrame(() => navigator.sendBeacon('/drawn'))))</script></body></html>")


def row_point(row):
    """The middle of a row of a rows_page, in the main window's co-ordinates."""
    x, y = _row_corner(row)
    return PAGE_ORIGIN[0] + x + ROW_WIDTH // 2, PAGE_ORIGIN[1] + y + (ROW_PITCH - 6) // 2


class GuardedProgram:
    """The real program in a program folder of its own, with a sites list of one group and
    the websites given as (title, url) rows; the first (by title) is the tree's first website.
    HOME is the folder, so nothing the program might save lands elsewhere."""

    def __init__(self, websites, settings=()):
        self.folder = ProgramFolder(settings=[("Setup", "Name", "Wayfend"), *settings])
        write_sites_list(os.path.join(self.folder.resources, "wayfend.wfd"),
                         [("Test", title, url) for title, url in websites])
        self.program = RunningProgram(self.folder, env=dict(os.environ, HOME=self.folder.path))
        windows = find_windows("^Wayfend$", pid=self.program.process.pid)
        if not windows:
            self.close()
            raise AssertionError("the main window did not appear")
        self.window = windows[0]
        wait_until_drawn(self.window)  # the start page and the tree
        self.website_clicked = 0.0

    def close(self):
        self.program.stop()
        self.folder.remove()

    def caption(self):
        return window_name(self.window)

    def wait_for_caption(self, expected, timeout=10):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if self.caption() == expected:
                return True
            time.sleep(0.1)
        return False

    def open_website(self):
        """Opens the tree's first website, as a user clicks it; a click within the double-click
        time of the one before would be the second click of a double click, so that time is
        waited out first (the program's own rule: nothing marks its end)."""
        time.sleep(max(0.0, self.website_clicked + DOUBLE_CLICK_TIME + 0.1 - time.monotonic()))
        click_at(self.window, TREE_X, WEBSITE_ROW_Y)
        self.website_clicked = time.monotonic()

    def click_row(self, row, button=1):
        click_at(self.window, *row_point(row), button=button)

    def skip_lines(self):
        """Lines written so far are not looked at again."""
        with self.program._lock:
            self.program._next_line = len(self.program.lines)

    def lines_since_skip(self, prefix):
        with self.program._lock:
            return [line for line in self.program.lines[self.program._next_line:] if line.startswith(prefix)]

    def alive(self):
        return self.program.process.poll() is None

    def log_text(self):
        """Everything the log files of the run hold (debug mode only)."""
        folder = os.path.join(self.folder.path, "Temp")
        text = ""
        for name in sorted(os.listdir(folder)) if os.path.isdir(folder) else []:
            with open(os.path.join(folder, name), encoding="utf-8", errors="replace") as log:
                text += log.read()
        return text



class Case:
    """One escape attempt of a table: the row element of the start page that makes it, what
    the page on screen must be afterwards (its title; "" for a page without one), and whether
    the reject sound must play (True), must not (False) or may (None)."""

    def __init__(self, name, row, shows="start", sound=None, settle=1.0):
        self.name = name
        self.row = row
        self.shows = shows
        self.sound = sound
        self.settle = settle


# How long after an escape test's last attempt a late request off the list is still waited for.
LATE_ESCAPE_GRACE = 1.5


class EscapeTestCase(unittest.TestCase):
    """Escape attempts on the real program: a listed site on 127.0.0.1 and three sites off the
    list (127.0.0.2, 127.0.0.3, and 127.0.0.1 on another port), each serving pages titled
    ESCAPED. The sites off the list must never see a request, nor even a connection: a refused
    navigation is judged before anything is sent."""

    ESCAPED = "ESCAPED"

    @classmethod
    def setUpClass(cls):
        cls.listed = LoopbackSite("127.0.0.1")
        cls.unlisted = LoopbackSite("127.0.0.2")
        cls.third = LoopbackSite("127.0.0.3")
        cls.side_port = LoopbackSite("127.0.0.1")
        for site in cls.off_list_sites():
            site.page("/x", f"<title>{cls.ESCAPED}</title>off the list")

    @classmethod
    def tearDownClass(cls):
        for site in (cls.listed, *cls.off_list_sites()):
            site.close()

    @classmethod
    def off_list_sites(cls):
        return (cls.unlisted, cls.third, cls.side_port)

    def start(self, rows, head="", websites=None, settings=()):
        """Starts the program with the listed site's /start on the list, serving a rows_page of
        the rows, and opens it from the tree."""
        for site in (self.listed, *self.off_list_sites()):
            site.forget()
        self.listed.page("/start", rows_page("start", rows, head))
        self.browser = GuardedProgram(websites or [("Listed", self.listed.url("/start"))], settings)
        self.addCleanup(self.browser.close)
        # Run first of the cleanups, while the program still runs.
        contacted_before = [site.connections_ever for site in self.off_list_sites()]
        self.addCleanup(self.assert_nothing_came_late, contacted_before)
        self.browser.open_website()
        self.assertTrue(self.browser.wait_for_caption("Wayfend: start"), self.browser.caption())
        self.wait_until_start_drawn(0)
        self.baseline_windows = visible_windows()

    def wait_until_start_drawn(self, drawn_before, timeout=10):
        """Waits until the start page reports that it has loaded and is on screen, once more than
        the times it had before."""
        deadline = time.monotonic() + timeout
        while self.listed.requests.count("/drawn") <= drawn_before and time.monotonic() < deadline:
            time.sleep(0.05)

    def back_to_start(self):
        if self.browser.caption() != "Wayfend: start":
            drawn = self.listed.requests.count("/drawn")
            self.browser.open_website()
            self.assertTrue(self.browser.wait_for_caption("Wayfend: start"), self.browser.caption())
            self.wait_until_start_drawn(drawn)

    def assert_off_list_untouched(self, what=""):
        for site in self.off_list_sites():
            self.assertEqual(site.requests, [], f"{what}: {site.url('')} was asked")
            self.assertEqual(site.connections, 0, f"{what}: {site.url('')} was contacted")

    def assert_nothing_came_late(self, contacted_before):
        """The attempts are checked as soon as their refusal shows; an escape that only sent its
        request a moment later, or while the next attempt was set up, is caught here: once the
        test is over, and the grace time has passed, the sites off the list must still never
        have been contacted during the test."""
        time.sleep(LATE_ESCAPE_GRACE)
        contacted = [site.connections_ever - before for site, before in zip(self.off_list_sites(), contacted_before)]
        self.assertEqual(contacted, [0] * len(contacted), "a site off the list was contacted late in the test")

    def assert_no_new_windows(self, what=""):
        """Nothing appeared on screen besides what was there once the start page was shown (a
        tooltip under the pointer aside: it opens nothing and leaves with the pointer)."""
        new = visible_windows() - self.baseline_windows
        new -= tooltip_windows(new)
        self.assertEqual([window_name(window) for window in new], [], f"{what}: windows appeared")

    def reload_start(self):
        """Opens the start page anew from the tree, and waits until it is shown."""
        loads = self.listed.requests.count("/start")
        drawn = self.listed.requests.count("/drawn")
        self.browser.open_website()
        deadline = time.monotonic() + 10
        while self.listed.requests.count("/start") == loads and time.monotonic() < deadline:
            time.sleep(0.1)
        self.assertTrue(self.browser.wait_for_caption("Wayfend: start"), self.browser.caption())
        self.wait_until_start_drawn(drawn)

    def run_cases(self, cases, fresh_page=False):
        """Clicks each case's row of the start page in turn and checks what must hold after it;
        with fresh_page, each case starts on a start page loaded anew."""
        for row, case in enumerate(cases):
            with self.subTest(case=case.name):
                if fresh_page and row > 0:
                    self.reload_start()
                self.back_to_start()
                for site in self.off_list_sites():
                    site.forget()
                self.browser.skip_lines()
                self.browser.click_row(row)
                wait_until(lambda: f"/pressed/{row}" in self.listed.requests, 10, f"{case.name}: the click on the page")
                if case.sound:
                    # The sound is the sign that the click's refusal has been judged.
                    self.assertIsNotNone(self.browser.program.wait_for_line("sound: 155", timeout=5),
                                         f"{case.name}: no reject sound")
                else:
                    # What must not follow the click (a request off the list, a window, a sound)
                    # leaves no sign when it does not come: the settle waits it out.
                    time.sleep(case.settle)
                if case.sound is False:
                    self.assertEqual(self.browser.lines_since_skip("sound: "), [], f"{case.name}: a reject sound")
                self.assertIn(f"/pressed/{row}", self.listed.requests, f"{case.name}: the click did not arrive")
                shown = "Wayfend: " + case.shows if case.shows else "Wayfend"
                self.assertTrue(self.browser.wait_for_caption(shown, timeout=5),
                                f"{case.name}: shows {self.browser.caption()!r}")
                self.assertTrue(self.browser.alive(), case.name)
                self.assert_off_list_untouched(case.name)
                self.assert_no_new_windows(case.name)

    def click_refused_row(self, row, what=""):
        """Clicks a row of the start page that leads off the list and waits for the reject sound
        of its refusal: by then the program has handled all that came before the click, in its
        window and in the page, so what has not shown by then is not coming."""
        # Left of the row's middle, where the tests click a row: never the second click of a double.
        x, y = row_point(row)
        for _ in range(2):
            self.browser.skip_lines()
            click_at(self.browser.window, x - ROW_WIDTH // 4, y)
            if self.browser.program.wait_for_line("sound: 155", timeout=10) is not None:
                return
            # Once in a while the click is lost on a loaded machine; a second one tells a lost
            # click from a pointer something has taken. What appeared meanwhile is on screen
            # still, for the caller's checks.
            print(f"{what}: the click after the attempt was not refused; clicking once more", file=sys.stderr,
                  flush=True)
        self.fail(f"{what}: a click on the page after it was not refused (did something take the pointer?)")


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


def drag(from_window, from_point, to_window, to_point, steps=12):
    """A real drag with the left button: pressed at a point of one window, moved in steps, and
    released at a point of another (points in window co-ordinates). Returns once the drag is
    over (the icon its source showed under the pointer has gone), or after 20 s at most."""
    fx, fy, _, _ = window_geometry(from_window)
    tx, ty, _, _ = window_geometry(to_window)
    start = (fx + from_point[0], fy + from_point[1])
    end = (tx + to_point[0], ty + to_point[1])
    before = visible_windows()
    xdotool("mousemove", "--sync", str(start[0]), str(start[1]))
    xdotool("mousedown", "1")
    # Past the toolkit's drag threshold first: the drag begins, and its icon, a window of its
    # own, follows the pointer.
    for offset in (4, 8, 16):
        xdotool("mousemove", str(start[0] + offset), str(start[1] + offset))
    icon = wait_until(lambda: visible_windows() - before, 10, "the drag's icon")
    # Then along the way at a hand's pace: the source tells the window under the pointer where
    # the drag is and awaits its answer before it tells it more. Neither that answer nor the
    # one to the last position shows outside the two programs, so the pause before the release
    # is a time.
    for step in range(1, steps + 1):
        x = start[0] + (end[0] - start[0]) * step // steps
        y = start[1] + (end[1] - start[1]) * step // steps
        xdotool("mousemove", str(x), str(y))
        time.sleep(0.08)
    time.sleep(0.4)
    xdotool("mouseup", "1")
    # Dropped or refused (the icon then slides back first), the drag is over when its icon goes.
    # A drop target that does not answer keeps the source waiting for the toolkit's own time
    # limit, which a loaded machine can reach: then the drag is left to end by itself, and the
    # caller's checks of what it opened come after it all the same.
    deadline = time.monotonic() + 20
    while icon <= visible_windows() and time.monotonic() < deadline:
        time.sleep(0.1)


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


# The desktop helper: a small GTK window of another program, for what a page cannot do by
# itself: a drag source offering a link or a file, a drop target that shows the drags work at
# all. It runs on the system's own
# Python, which has the GTK bindings (Debian's python3-gi and gir1.2-gtk-3.0).
HELPER_PYTHON = os.environ.get("WAYFEND_HELPER_PYTHON", "/usr/bin/python3")
HELPER_TITLE = "Wayfend Test Helper"
HELPER_SOURCE_POINT = (60, 60)  # inside the drag source, in the helper's window co-ordinates
HELPER_SINK_POINT = (180, 60)   # inside its drop target


class DesktopHelper(RunningProcess):
    """The helper window at (x, y) of the screen, offering `uri` as the thing to drag. Its
    standard error says "ready" once it is on screen and "dropped: <text>" for every drop it
    receives."""

    def __init__(self, x, y, uri):
        super().__init__([HELPER_PYTHON, os.path.abspath(__file__), "desktop-helper", str(x), str(y), uri])
        if self.wait_for_line("ready", timeout=20) is None:
            self.stop()
            raise RuntimeError("the desktop helper did not start: " + "\n".join(self.lines))
        windows = find_windows(f"^{HELPER_TITLE}$", pid=self.process.pid, timeout=10)
        if not windows:
            self.stop()
            raise RuntimeError("the desktop helper's window did not appear")
        self.window = windows[0]


def _run_desktop_helper(x, y, uri):
    import sys

    import gi
    gi.require_version("Gtk", "3.0")
    gi.require_version("Gdk", "3.0")
    from gi.repository import Gdk, GLib, Gtk

    uri_info, text_info = 1, 2
    targets = [Gtk.TargetEntry.new("text/uri-list", 0, uri_info), Gtk.TargetEntry.new("_NETSCAPE_URL", 0, text_info),
               Gtk.TargetEntry.new("UTF8_STRING", 0, text_info), Gtk.TargetEntry.new("text/plain", 0, text_info)]
    actions = Gdk.DragAction.COPY | Gdk.DragAction.LINK | Gdk.DragAction.MOVE

    window = Gtk.Window(title=HELPER_TITLE)
    window.set_default_size(240, 120)
    window.move(x, y)
    box = Gtk.Box(orientation=Gtk.Orientation.HORIZONTAL)
    source = Gtk.EventBox()
    source.add(Gtk.Label(label="drag me"))
    source.set_size_request(120, 120)
    source.drag_source_set(Gdk.ModifierType.BUTTON1_MASK, targets, actions)

    def on_drag_data_get(widget, context, data, info, time_):
        if info == uri_info:
            data.set_uris([uri])
        else:
            data.set_text(uri, -1)

    source.connect("drag-data-get", on_drag_data_get)
    sink = Gtk.EventBox()
    sink.add(Gtk.Label(label="drop here"))
    sink.set_size_request(120, 120)
    sink.drag_dest_set(Gtk.DestDefaults.ALL, targets, actions)

    def on_drag_data_received(widget, context, x_, y_, data, info, time_):
        text = " ".join(data.get_uris() or []) or (data.get_text() or "")
        print("dropped: " + text, file=sys.stderr, flush=True)

    sink.connect("drag-data-received", on_drag_data_received)
    box.pack_start(source, True, True, 0)
    box.pack_start(sink, True, True, 0)
    window.add(box)
    window.connect("destroy", Gtk.main_quit)

    def on_mapped(*args):
        GLib.timeout_add(300, announce_ready)

    def announce_ready():
        print("ready", file=sys.stderr, flush=True)
        return False  # once

    window.connect("map-event", on_mapped)
    window.show_all()
    Gtk.main()


if __name__ == "__main__":
    if len(sys.argv) == 5 and sys.argv[1] == "desktop-helper":
        _run_desktop_helper(int(sys.argv[2]), int(sys.argv[3]), sys.argv[4])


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

    def text_start(self, width=30, height=10, left=None):
        """The first pixels of the entry's text, for telling texts apart by their first word; left
        is where the text begins when something else is drawn before it (a check mark)."""
        if left is None:
            return self.image.block(self.left, self.top, width, height)
        x = self.ink_left(left)
        top = next(y for y in range(self.top, self.bottom)
                   if any(self.image.luminance(column, y) < INK for column in range(x, self.right)))
        return self.image.block(x, top, width, height)

    def ink_left(self, from_x):
        """The first column from from_x on that holds ink."""
        return next(x for x in range(from_x, self.image.width)
                    if any(self.image.luminance(x, y) < INK for y in range(self.top, self.bottom)))

    def mark(self, text_left):
        """The pixels before the entry's text: where a check mark is drawn."""
        return self.image.block(MENU_FRAME, self.top, text_left - MENU_FRAME, self.bottom - self.top)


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
        opened = [geometry for geometry in map(_geometry_unless_gone, set(_menu_popups(program)) - popups_before)
                  if geometry and geometry[0] <= title_x < geometry[0] + geometry[2] and geometry[1] > title_y]
        if opened:
            x, y, _, _ = opened[0]
            image = wait_for_steady_image(opened[0], margin=MENU_FRAME)
            if image is None:
                return None
            return [MenuEntryImage(image, x, y, top, bottom) for top, bottom in image.ink_rows(MENU_FRAME)]
        time.sleep(0.1)
    return None


def hover_entry(entry, timeout=5):
    """Moves the pointer onto an entry of an open menu and waits until the menu has taken it,
    so that a click chooses it: the entry is drawn highlighted. A greyed entry never is; for it
    the pointer having arrived is all there is, and the menu sees that move before any click
    that follows."""
    menu_x = entry.centre[0] - (entry.left + entry.right) // 2
    menu_y = entry.centre[1] - (entry.top + entry.bottom) // 2
    height = entry.bottom - entry.top

    def drawn():
        return ScreenImage(menu_x, menu_y + entry.top, entry.image.width, height).block(0, 0, entry.image.width,
                                                                                         height)

    before = drawn()
    xdotool("mousemove", "--sync", str(entry.centre[0]), str(entry.centre[1]))
    if not entry.greyed:
        wait_until(lambda: drawn() != before, timeout, "the menu entry under the pointer to be highlighted")


def _geometry_unless_gone(window):
    try:
        return window_geometry(window)
    except subprocess.CalledProcessError:
        return None  # a tooltip or another short-lived popup went meanwhile


def close_menu(timeout=5):
    """Closes the open menu with Escape and waits until it has gone from the screen: one of the
    program's popups (which carry the program's name) that were there before has gone."""
    def popups():
        return set(xdotool("search", "--onlyvisible", "--name", "^wayfend$", check=False).split())

    open_before = popups()
    xdotool("key", "Escape")
    if open_before:
        wait_until(lambda: not open_before <= popups(), timeout, "the menu closing on Escape")


def choose_context_entry(program, window, point, entry, timeout=10):
    """Right-clicks the point of the window and, once the context menu is on screen, chooses its
    entry (counted from 1, separators left out) with the arrow keys. False when no menu opened."""
    popups_before = set(_menu_popups(program))
    click_at(window, *point, button=3)
    deadline = time.monotonic() + timeout
    opened = set(_menu_popups(program)) - popups_before
    while not opened:
        if time.monotonic() > deadline:
            return False
        time.sleep(0.1)
        opened = set(_menu_popups(program)) - popups_before
    # The menu takes the keyboard as it is mapped; once it is drawn, that has long happened. It
    # is the largest of the new popups: the toolkit maps a small window of its own off the screen.
    geometries = [geometry for geometry in map(_geometry_unless_gone, opened) if geometry]
    menu = max(geometries, key=lambda geometry: geometry[2] * geometry[3], default=None)
    if menu is None or wait_for_steady_image(menu, margin=MENU_FRAME) is None:
        return False
    xdotool("key", *(["Down"] * entry), "Return")
    return True


def _menu_popups(program):
    # A menu's popup window carries the program's name and no title of its own.
    return xdotool("search", "--onlyvisible", "--pid", str(program.process.pid), "--name", "^wayfend$",
                   check=False).split()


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


def read_clipboard():
    """The text of the CLIPBOARD selection, as another program pastes it (xclip)."""
    result = subprocess.run(["xclip", "-o", "-selection", "clipboard"], capture_output=True, text=True, timeout=10)
    return result.stdout if result.returncode == 0 else None


def write_clipboard(text, selection="clipboard", pastes=None):
    """Puts text into the CLIPBOARD selection (or the one named: "primary"), as another program
    copies it (xclip, which keeps serving it until someone else takes the selection, or, with
    pastes given, until it has been pasted that many times: a test then leaves no owner behind
    for the tests after it)."""
    # xclip stays behind to serve the selection: it must not hold the test's output open, or
    # whoever waits for the test's output (CTest) waits for xclip too.
    loops = ["-loops", str(pastes)] if pastes else []
    subprocess.run(["xclip", "-i", "-selection", selection, *loops], input=text, text=True, check=True, timeout=10,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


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


# --- Unprivileged runs: the program as a user who owns neither the program folder nor its files ---

NOBODY = 65534


def as_unprivileged(argv, groups=()):
    """The command line run as nobody (with the given groups as well) when the tests run as root."""
    if os.geteuid() != 0:
        return list(argv)
    group_list = ",".join(str(g) for g in (NOBODY, *groups))
    return ["setpriv", f"--reuid={NOBODY}", f"--regid={NOBODY}", f"--groups={group_list}", "--", *argv]


def start_unprivileged(folder, home):
    """The real program as an unprivileged user runs it from a root-owned program folder: its
    own home (a folder that user may write), and the X display's cookie given to it. As an
    ordinary user the tests run it as it is."""
    if os.geteuid() != 0:
        return RunningProgram(folder, env=dict(os.environ, HOME=home))
    os.chmod(folder.path, 0o755)
    env = dict(os.environ, HOME=home)
    if os.environ.get("XAUTHORITY"):
        cookie = os.path.join(home, "Xauthority")
        shutil.copy(os.environ["XAUTHORITY"], cookie)
        os.chown(cookie, NOBODY, NOBODY)
        env["XAUTHORITY"] = cookie
    return RunningProcess(as_unprivileged([folder.program()]), env=env)




# --- Waiting for the program's own signs instead of for a time ---

def wait_until_closed(program, title, timeout=10):
    """True once no visible window of the program carries the title (a regular expression)."""
    deadline = time.monotonic() + timeout
    while find_windows(title, pid=program.process.pid, timeout=0.01):
        if time.monotonic() >= deadline:
            return False
        time.sleep(0.1)
    return True


def wait_until(condition, timeout, what, interval=0.1):
    """Polls condition() until it returns something true, and returns that; fails the test,
    naming what it waited for, when that has not come within timeout seconds."""
    deadline = time.monotonic() + timeout
    while True:
        result = condition()
        if result:
            return result
        if time.monotonic() >= deadline:
            raise AssertionError(f"waited {timeout} s in vain for {what}")
        time.sleep(interval)


def wait_for_menu(program, opening, timeout=5):
    """Does what opens a menu (a callable: a click, a key) and waits until a new menu of the
    program is on screen, so that the keys pressed next reach it; False when none opened."""
    popups_before = set(_menu_popups(program))
    opening()
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if set(_menu_popups(program)) - popups_before:
            return True
        time.sleep(0.05)
    return False


def open_context_menu(program, window, x, y, timeout=5):
    """Right-clicks at (x, y) of the window and waits until the context menu is on screen."""
    return wait_for_menu(program, lambda: click_at(window, x, y, button=3), timeout)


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
