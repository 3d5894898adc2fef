"""What the engine may not do on its own, on the real program under Xvfb with pages served on
loopback: a start page that fails in any way (an HTTP error, the engine's own refusal, a
certificate no one trusts) ends the program with its message; an HTTP error of a website is a
navigation error of the log; nothing of one run's browsing reaches the next; a user's print
dialog offers the printers of a loopback print server and no file (and a message says so where
there is no printer), over the frame's page area; a press on a page's real scroll bar is no
click in the page; a page that fills the memory is ended while the program goes on, and a page
of ours names the website and opens it again on Refresh; the browser view starts its web
process only when a website is first chosen."""

import os
import shutil
import socket
import struct
import tempfile
import threading
import time
import unittest

from test_views import (ADMIN_PASSWORD, BUTTON_POINT, FILE_MENU, FILE_PRINT, LINK_POINT, TREE_X, WEBSITE_ROW_Y,
                        ProgramTestCase, page)
from wayfend_e2e import (HUNGRY_PAGE, LoopbackSite, hold_responses_until, ProgramFolder, RunningProcess, RunningProgram, ScreenImage, TlsLoopbackSite,
                         answer_message_box, click_at, dismiss_message_box, find_windows, press_key, request_close,
                         wait_for_steady_image, wait_until, wait_until_closed, wait_until_drawn, window_geometry,
                         write_sites_list, xdotool)

NO_PRINTER = "No printer is set up on this computer.\\n\\nAsk your administrator to set one up."
MEMORY_EXCEEDED = ("This page took too much of the computer's memory and was closed.\\n\\n"
                   "Choose Refresh to open it again, or choose another website from the list.")
REFRESH_BUTTON = (285, 46)
# The frame's page area, in window co-ordinates: right of the tree and below the toolbar.
PAGE_AREA_LEFT, PAGE_AREA_TOP = 215, 66
DEBUG_MODE = ("Setup", "DebugView", "5813")
# A port the engine refuses to contact (SMTP): it never connects.
RESTRICTED_PORT = 25
WEBSITE_ROW_PITCH = 22
ROOT_ROW_Y = 79
SECOND_WEBSITE_ROW_Y = WEBSITE_ROW_Y + WEBSITE_ROW_PITCH


# What the program saw when its start page failed at start-up, and when to start it again.
CAUSES = {
    "no network": ("Your computer is not connected to the Internet.", "After your internet connection is restored"),
    "unreachable": ("The start page's server could not be reached:\\n\t{url}", "After the server can be reached again"),
    "refused": ("The start page's address cannot be shown:\\n\t{url}",
                "After the start page is set to an address that can be shown"),
    "error": ("The start page's server answered with an error: {status}.\\n\t{url}", "After the server works again"),
}


def start_page_failed(cause, url="", status="", reason=None, restart="restart Wayfend."):
    """The message that ends the program when the start page fails at start-up, as written to
    standard error: what was seen, the address (and the engine's reason), that the program closes,
    and when to start it again."""
    seen, condition = CAUSES[cause]
    seen = seen.format(url=url, status=status) + (f"\\n{reason}" if reason else "")
    return f"{seen}\\n\\nWayfend will now close.\\n{condition}, {restart}"


class FailingStartPage(ProgramTestCase):
    def test_a_start_page_that_fails_ends_the_program_with_a_message_that_names_the_cause(self):
        secure = TlsLoopbackSite("127.0.0.1")
        self.addCleanup(secure.close)
        self.listed.page("/gone", "<title>gone</title>not here", status=404)
        self.listed.page("/broken", "<title>broken</title>the server failed", status=500)
        with socket.socket() as closed:
            closed.bind(("127.0.0.1", 0))
            closed_port = closed.getsockname()[1]
        refused = f"http://127.0.0.1:{RESTRICTED_PORT}/"
        cases = [
            ("404", self.listed.url("/gone"), start_page_failed("error", self.listed.url("/gone"), "404 Not Found")),
            ("500", self.listed.url("/broken"),
             start_page_failed("error", self.listed.url("/broken"), "500 Internal Server Error")),
            ("a closed port", f"http://127.0.0.1:{closed_port}/",
             start_page_failed("unreachable", f"http://127.0.0.1:{closed_port}/",
                               reason="Could not connect to 127.0.0.1: Connection refused")),
            ("a port the engine refuses", refused, start_page_failed("refused", refused)),
            # An https start page is a web address: its load is tried, and fails on the
            # certificate.
            ("https with a certificate no one trusts", secure.url("/start"), None),
        ]
        for name, url, message in cases:
            with self.subTest(start_page=name):
                self.start(settings=[("Setup", "Welcome", url)], start_page_shown=False)
                shown = self.program.wait_for_message()
                if message:
                    self.assertEqual(shown, message)
                else:
                    self.assertTrue(shown.startswith(f"The start page's server could not be reached:\\n\t{url}\\n"),
                                    shown)
                dismiss_message_box(self.program)
                self.assertEqual(self.program.wait(), 1)
        self.assertEqual(secure.requests, [])

    def test_a_start_page_without_any_network_says_the_computer_is_not_connected(self):
        # A network namespace of its own, whose loopback is down as well: no route leads
        # anywhere, as on a machine that booted before its network came up. The display is
        # reached through its socket file.
        if os.geteuid() != 0 or not shutil.which("unshare"):
            self.skipTest("needs root for a network namespace of its own")
        folder = ProgramFolder(settings=[("Setup", "Name", "Wayfend"), ("Setup", "Welcome", self.listed.url("/start"))])
        self.addCleanup(folder.remove)
        program = RunningProcess(["unshare", "--net", "--", folder.program()], dict(os.environ, HOME=folder.path))
        self.addCleanup(program.stop)
        self.assertEqual(program.wait_for_message(), start_page_failed("no network"), "\n".join(program.lines))
        dismiss_message_box(program)
        self.assertEqual(program.wait(), 1)
        self.assertEqual(self.listed.requests, [])


class StartPageLeftBeforeItFails(ProgramTestCase):
    def test_a_start_page_that_fails_after_a_website_was_chosen_ends_nothing(self):
        # The start page's answer waits until a website chosen in the tree is on screen, and
        # then the server fails it. The start page's view, on its way out, acts on nothing: no
        # message, and the program goes on with the website.
        answer = threading.Event()
        self.addCleanup(answer.set)
        self.listed.page("/start", page("start"))
        self.listed.page("/late", "<title>late</title>the server failed", status=500)
        hold_responses_until(self.listed, answer, "/late")
        self.start(settings=[("Setup", "Welcome", self.listed.url("/late"))], start_page_shown=False)
        self.assertTrue(self.wait_for_request(self.listed, "/late"))
        self.open_website()
        answer.set()
        self.assertIsNone(self.program.wait_for_message(timeout=4), "\n".join(self.program.lines))
        self.assertIsNone(self.program.process.poll())
        self.assert_caption("Wayfend: start")


class WebsiteHttpError(ProgramTestCase):
    def test_an_http_error_of_a_website_is_a_navigation_error(self):
        self.listed.page("/start", page("start", link="/broken"))
        self.listed.page("/broken", "<title>broken</title>the server failed", status=500)
        self.start(settings=[DEBUG_MODE])
        self.open_website()
        click_at(self.window, *LINK_POINT)
        # The server's own page is shown; the program goes on.
        self.assert_caption("Wayfend: broken")
        self.close_program()
        logs = os.path.join(self.folder.path, "Temp")
        with open(os.path.join(logs, os.listdir(logs)[0]), encoding="utf-8", errors="replace", newline="") as log:
            text = log.read()
        self.assertIn("Navigate error, attempted url:\r\n\t" + self.listed.url("/broken"), text)
        self.assertEqual(text.count("Navigate error"), 1, text)


# The page shows what it finds of an earlier visit (a cookie, local storage, session storage),
# then leaves its own marks.
REMEMBERING_PAGE = """<!DOCTYPE html><html><head><title>-</title></head><body><script>
document.title = "cookie=[" + document.cookie + "] storage=[" + (localStorage.getItem("pupil") || "") + "]";
document.cookie = "pupil=1; max-age=86400; path=/";
localStorage.setItem("pupil", "1");
</script></body></html>"""
NOTHING_REMEMBERED = "Wayfend: cookie=[] storage=[]"


class NothingKeptBetweenRuns(unittest.TestCase):
    def setUp(self):
        self.site = LoopbackSite("127.0.0.1")
        self.addCleanup(self.site.close)
        # Served from the cache it would show the first visit's title again.
        for path in ("/remember", "/again"):
            self.site.page(path, REMEMBERING_PAGE, headers={"Cache-Control": "max-age=86400"})
        self.home = tempfile.mkdtemp(prefix="wayfend-home-")
        self.addCleanup(shutil.rmtree, self.home, True)
        self.folder = ProgramFolder(settings=[("Setup", "Name", "Wayfend")])
        self.addCleanup(self.folder.remove)
        # Two websites of one site, so that a second visit within a run is a load of its own.
        write_sites_list(os.path.join(self.folder.resources, "wayfend.wfd"),
                         [("Test", "Remember", self.site.url("/remember")),
                          ("Test", "Remember again", self.site.url("/again"))])
        self.env = dict(os.environ, HOME=self.home, XDG_DATA_HOME=os.path.join(self.home, "data"),
                        XDG_CACHE_HOME=os.path.join(self.home, "cache"),
                        XDG_CONFIG_HOME=os.path.join(self.home, "config"))

    def run_program(self, captions):
        program = RunningProgram(self.folder, env=self.env)
        self.addCleanup(program.stop)
        windows = find_windows("^Wayfend$", pid=program.process.pid)
        self.assertTrue(windows, "the main window did not appear")
        wait_until_drawn(windows[0])
        for row, expected in enumerate(captions):
            click_at(windows[0], TREE_X, WEBSITE_ROW_Y + row * WEBSITE_ROW_PITCH)
            deadline = time.monotonic() + 15
            while time.monotonic() < deadline and xdotool("getwindowname", windows[0]).strip() != expected:
                time.sleep(0.2)
            self.assertEqual(xdotool("getwindowname", windows[0]).strip(), expected)
        request_close(windows[0])
        self.assertEqual(program.wait(), 0)

    def test_a_second_run_finds_nothing_of_the_first(self):
        # Within a run the page finds its marks: the test would see them kept.
        self.run_program([NOTHING_REMEMBERED, "Wayfend: cookie=[pupil=1] storage=[1]"])
        self.run_program([NOTHING_REMEMBERED])
        self.assertEqual(self.site.requests.count("/remember"), 2, "a page came from a cache")
        # Nothing of the browsing is written under the user's folders. The graphics driver's
        # shader cache, the desktop settings' and the sandbox's notes of its processes are no
        # browsing data.
        written = sorted(os.path.relpath(os.path.join(folder, name), self.home)
                         for folder, _, names in os.walk(self.home) for name in names)
        not_browsing = ("cache/wayfend/mesa_shader_cache/", "cache/mesa_shader_cache/", "cache/dconf/",
                        "cache/.flatpak/")
        self.assertEqual([path for path in written if not path.startswith(not_browsing)], [])


def ipp_attribute(tag, name, value):
    """One attribute of an IPP message: its value tag, name and value."""
    if isinstance(value, bool):
        data = b"\x01" if value else b"\x00"
    elif isinstance(value, int):
        data = struct.pack(">i", value)
    else:
        data = value.encode()
    return bytes([tag]) + struct.pack(">H", len(name)) + name.encode() + struct.pack(">H", len(data)) + data


class LoopbackPrintServer:
    """A print server on loopback that speaks just enough IPP for GTK's CUPS backend to list
    one idle printer; the program finds it through CUPS_SERVER. Nothing is ever printed.
    `answers` counts the requests it has answered."""

    PRINTER = "Classroom"

    def __init__(self):
        import http.server

        server = self
        self.answers = 0

        class Handler(http.server.BaseHTTPRequestHandler):
            protocol_version = "HTTP/1.1"

            def do_POST(self):
                request = self.rfile.read(int(self.headers.get("Content-Length") or 0))
                version, operation, request_id = struct.unpack(">HHI", request[:8])
                answer = struct.pack(">HHI", version, 0, request_id) + b"\x01"
                answer += ipp_attribute(0x47, "attributes-charset", "utf-8")
                answer += ipp_attribute(0x48, "attributes-natural-language", "en")
                if operation in (IPP_GET_PRINTERS, IPP_GET_DEFAULT, IPP_GET_PRINTER_ATTRIBUTES):
                    answer += b"\x04" + b"".join(ipp_attribute(*row) for row in server.printer_attributes())
                answer += b"\x03"
                self.send_response(200)
                self.send_header("Content-Type", "application/ipp")
                self.send_header("Content-Length", str(len(answer)))
                self.end_headers()
                self.wfile.write(answer)
                server.answers += 1

            def do_GET(self):
                self.send_response(404)
                self.send_header("Content-Length", "0")
                self.end_headers()

            def log_message(self, *args):
                pass

        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.server.daemon_threads = True
        self.port = self.server.server_address[1]
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def printer_attributes(self):
        return [(0x42, "printer-name", self.PRINTER),
                (0x45, "printer-uri-supported", f"ipp://127.0.0.1:{self.port}/printers/{self.PRINTER}"),
                (0x23, "printer-state", 3),  # idle
                (0x22, "printer-is-accepting-jobs", True),
                (0x41, "printer-info", self.PRINTER),
                (0x44, "printer-state-reasons", "none"),
                (0x21, "queued-job-count", 0)]

    def close(self):
        self.server.shutdown()
        self.server.server_close()


IPP_GET_PRINTER_ATTRIBUTES, IPP_GET_DEFAULT, IPP_GET_PRINTERS = 0x000B, 0x4001, 0x4002
# The print dialog's list of printers, in the dialog's co-ordinates: one row of text a printer.
PRINTER_LIST = (40, 76, 300, 220)


class PrintDialog(ProgramTestCase):
    def use_print_server(self, address):
        previous = os.environ.get("CUPS_SERVER")
        os.environ["CUPS_SERVER"] = address
        self.addCleanup(lambda: os.environ.pop("CUPS_SERVER") if previous is None
                        else os.environ.__setitem__("CUPS_SERVER", previous))

    def start_user_on_printing_page(self):
        self.listed.page("/start", page("start", button="window.print()"))
        self.start(settings=[("Setup", "AllowPrint", "1"), ("Setup", "Magic", ADMIN_PASSWORD)])
        self.open_website()

    def print_attempts(self):
        return (("File > Print", lambda: self.choose(FILE_MENU, FILE_PRINT)),
                ("window.print()", lambda: click_at(self.window, *BUTTON_POINT)))

    def printers_listed(self, printers):
        """The number of printers the open print dialog lists, once the print server has answered
        the dialog twice (the dialog's backend asks again and again: by its second request it has
        taken in the first answer) and the list is drawn; the dialog is closed after."""
        dialogs = find_windows("^Print$", pid=self.program.process.pid, timeout=10)
        self.assertTrue(dialogs, "no print dialog")
        answered = printers.answers
        wait_until(lambda: printers.answers >= answered + 2, 15, "the print server's answers")
        x, y, _, _ = window_geometry(dialogs[-1])
        # The toolkit's own dialog opens over the frame's page area as every window of the program.
        frame_x, frame_y, _, _ = window_geometry(self.window)
        self.assertGreaterEqual(x, frame_x + PAGE_AREA_LEFT, "the print dialog covers the tree")
        self.assertGreaterEqual(y, frame_y + PAGE_AREA_TOP, "the print dialog covers the menu bar or the toolbar")
        left, top, width, height = PRINTER_LIST
        # A list that stays empty holds no ink to wait for: it is counted as it is.
        rows = len((wait_for_steady_image((x + left, y + top, width, height))
                    or ScreenImage(x + left, y + top, width, height)).ink_rows())
        press_key(dialogs[-1], "Escape")
        wait_until_closed(self.program, "^Print$")
        return rows

    def test_where_there_is_no_printer_a_user_is_told_so(self):
        with socket.socket() as closed:
            closed.bind(("127.0.0.1", 0))
            self.use_print_server(f"127.0.0.1:{closed.getsockname()[1]}")
        self.start_user_on_printing_page()
        for name, attempt in self.print_attempts():
            with self.subTest(attempt=name):
                attempt()
                self.assertEqual(self.program.wait_for_message(timeout=10), NO_PRINTER)
                self.assertEqual(find_windows("^Print$", pid=self.program.process.pid, timeout=2), [],
                                 "a print dialog opened")
                answer_message_box(self.program, self.window)
        self.close_program()

    def test_a_user_gets_the_printers_alone_and_the_administrator_a_file_too(self):
        printers = LoopbackPrintServer()
        self.addCleanup(printers.close)
        self.use_print_server(f"127.0.0.1:{printers.port}")
        self.start_user_on_printing_page()
        for name, attempt in self.print_attempts():
            with self.subTest(attempt=name):
                attempt()
                self.assertEqual(self.printers_listed(printers), 1, "the user's dialog lists more than the printer")
        with self.subTest("the administrator's dialog, with Print to File"):
            press_key(self.window, "ctrl+shift+t")
            login = find_windows("^Wayfend Administrator$", pid=self.program.process.pid, timeout=10)
            self.assertTrue(login, "no password dialog")
            xdotool("windowfocus", "--sync", login[-1])
            xdotool("type", "--delay", "20", ADMIN_PASSWORD)
            xdotool("key", "Return")
            wait_until_closed(self.program, "^Wayfend Administrator$")
            self.open_website()
            self.choose(FILE_MENU, FILE_PRINT)
            self.assertEqual(self.printers_listed(printers), 2)
        self.close_program()


# A page taller than the window that tries, again and again, to go off the list: each try is
# refused, with the reject sound only when it is the first navigation since the user's last
# click on the page. Scrolling shows in its title; every try is told to its site first.
TRYING_PAGE = """<!DOCTYPE html><html><head><title>tall</title></head>
<body style="margin:0">
<div style="height:4000px;background:linear-gradient(#ddd, #888)"></div><script>
onscroll = () => { document.title = "scrolled"; };
setInterval(() => { navigator.sendBeacon("/try"); location.href = "%s"; }, 700);
</script></body></html>"""
PAGE_RIGHT_MARGIN = 3


class ScrollBarPress(ProgramTestCase):
    def wait_for_tries(self, more, what):
        """Waits until the page has made `more` tries after those made so far; each try is judged
        well before the next one is made."""
        tries = self.listed.requests.count("/try")
        wait_until(lambda: self.listed.requests.count("/try") >= tries + more, 15, what)

    def test_a_press_on_the_page_scroll_bar_is_no_click_in_the_page(self):
        self.listed.page("/start", TRYING_PAGE % self.unlisted.url("/x"))
        self.start()
        self.open_website("tall")
        self.wait_for_tries(1, "the page's tries")
        _, _, width, _ = window_geometry(self.window)
        with self.subTest("a press on the page resets the count: the next try sounds"):
            click_at(self.window, 400, 500)
            self.assertIsNotNone(self.program.wait_for_line("sound: 155", timeout=5))
            self.wait_for_tries(2, "the tries after the one that sounded")  # later tries are silent
        with self.subTest("a press on the vertical scroll bar scrolls the page and resets nothing"):
            sounds = sum(1 for line in self.program.lines if line.startswith("sound: "))
            click_at(self.window, width - PAGE_RIGHT_MARGIN - 8, 700)
            self.assert_caption("Wayfend: scrolled")
            # The first tries after the press, judged: had the press reset the count, one would sound.
            self.wait_for_tries(3, "the tries after the press")
            self.assertEqual(sum(1 for line in self.program.lines if line.startswith("sound: ")), sounds,
                             "the press on the scroll bar reset the count")
        self.assertEqual(self.unlisted.requests, [])
        self.close_program()


TEST_MEMORY_LIMIT_MIB = "256"


class MemoryHungryPage(ProgramTestCase):
    def test_the_page_is_ended_and_the_user_goes_on(self):
        self.listed.page("/hungry", HUNGRY_PAGE)
        self.listed.page("/start", page("start"))
        folder = ProgramFolder(settings=[("Setup", "Name", "Wayfend")])
        self.addCleanup(folder.remove)
        write_sites_list(os.path.join(folder.resources, "wayfend.wfd"),
                         [("Test", "A hungry page", self.listed.url("/hungry")),
                          ("Test", "Listed", self.listed.url("/start"))])
        self.program = RunningProgram(folder, env=dict(os.environ, HOME=folder.path,
                                                       WAYFEND_WEB_PROCESS_MEMORY_LIMIT_MIB=TEST_MEMORY_LIMIT_MIB))
        self.addCleanup(self.program.stop)
        windows = find_windows("^Wayfend$", pid=self.program.process.pid)
        self.assertTrue(windows, "the main window did not appear")
        self.window = windows[0]
        wait_until_drawn(self.window)
        click_at(self.window, TREE_X, WEBSITE_ROW_Y)
        self.assertEqual(self.program.wait_for_line("view message: ", timeout=60), "view message: " + MEMORY_EXCEEDED)
        self.assertIsNone(self.program.process.poll(), "the program ended")
        # A page of ours in the ended page's place, titled with the website's name from the list.
        self.assert_caption("Wayfend: A hungry page")
        self.assertEqual(self.listed.requests.count("/hungry"), 1)
        # Refresh opens the address again: the site now serves a page that eats nothing.
        self.listed.page("/hungry", page("fed"))
        click_at(self.window, *REFRESH_BUTTON)
        self.assert_caption("Wayfend: fed")
        click_at(self.window, TREE_X, SECOND_WEBSITE_ROW_Y)
        self.assert_caption("Wayfend: start")
        self.close_program()


def web_processes(pid):
    """The engine's web processes among the program's descendants."""
    children = {}
    for entry in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{entry}/stat") as stat:
                text = stat.read()
        except OSError:
            continue
        # The name stands in parentheses and may hold spaces; the parent's id follows the state.
        name, rest = text[text.index("(") + 1:text.rindex(")")], text[text.rindex(")") + 2:].split()
        children.setdefault(int(rest[1]), []).append((int(entry), name))
    found, todo = [], [pid]
    while todo:
        for child, name in children.get(todo.pop(), []):
            todo.append(child)
            if name.startswith("WebKitWebProc"):
                found.append(child)
    return found


class WebProcesses(ProgramTestCase):
    def test_the_browser_view_starts_its_web_process_with_the_first_website(self):
        self.listed.page("/start", page("start"))
        self.start()
        # The start page is on screen: its view's process is the only one.
        self.assertEqual(len(web_processes(self.program.process.pid)), 1)
        self.open_website()
        # The start page's view is gone; the browser view, which runs its pages in the process
        # the start page's view started, keeps it as the only one.
        deadline = time.monotonic() + 10
        while len(web_processes(self.program.process.pid)) != 1 and time.monotonic() < deadline:
            time.sleep(0.2)
        self.assertEqual(len(web_processes(self.program.process.pid)), 1)
        # Back on the start page, the parked browser view keeps its page; the start page has
        # a process again.
        click_at(self.window, TREE_X, ROOT_ROW_Y)
        self.assert_caption("Wayfend")
        deadline = time.monotonic() + 10
        while len(web_processes(self.program.process.pid)) != 2 and time.monotonic() < deadline:
            time.sleep(0.2)
        self.assertEqual(len(web_processes(self.program.process.pid)), 2)
        self.open_website()
        self.close_program()


if __name__ == "__main__":
    unittest.main()
