"""Sites and servers of an end-to-end test: web sites on loopback addresses (plain and TLS) that
serve the test's pages and note every request and connection, held answers, the start page of
rows that escape attempts are made from, and the escape tests' program and test case."""

import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import unittest

from e2e_display import (PAGE_ORIGIN, TREE_X, WEBSITE_ROW_Y, find_windows, tooltip_windows, visible_windows,
                         wait_until_drawn, window_name)
from e2e_program import ProgramFolder, RunningProgram, wait_until, write_sites_list
from e2e_input import DOUBLE_CLICK_TIME, click_at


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


# The rows of a page made by rows_page, each a block that fills its row; a page holds two
# columns of rows.
ROW_PITCH = 40
ROW_WIDTH = 500
COLUMN_PITCH = 520
ROWS_PER_COLUMN = 20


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


class _PagesHeldUntil(dict):
    """A site's pages, some of whose answers wait until an event is set (30 s at most)."""

    def __init__(self, pages, event, paths):
        super().__init__(pages)
        self.event, self.paths = event, set(paths)

    def get(self, path, default=None):
        if path in self.paths:
            self.event.wait(30)
        return super().get(path, default)


def hold_responses_until(site, event, *paths):
    """The site holds its answers to these paths until the event is set."""
    site.pages = _PagesHeldUntil(site.pages, event, paths)


# Fills the memory as fast as it can: blocks of 16 MiB, written so that they are really taken.
HUNGRY_PAGE = """<!DOCTYPE html><html><head><title>hungry</title></head><body><script>
const kept = [];
function grow() {
  for (let i = 0; i < 8; ++i) { const block = new Uint8Array(16 << 20); block.fill(7); kept.push(block); }
  setTimeout(grow, 0);
}
grow();
</script></body></html>"""
