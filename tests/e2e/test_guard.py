"""The navigation guard and the new-window catchers on the real WebKitGTK engine in a real
window: pages served on loopback by the test, one site listed (127.0.0.1) and one not
(127.0.0.2). The unlisted site's own request log is the oracle: it must see no request."""

import os
import shutil
import subprocess
import tempfile
import time
import unittest

from wayfend_e2e import (PAGE_ORIGIN, TREE_X, WAYFENDCTL, WEBSITE_ROW_Y, LoopbackSite, ProgramFolder,
                         RunningProcess, RunningProgram, click_at, find_windows, hold_responses, window_name,
                         write_sites_list)

HARNESS = os.environ.get("WAYFEND_GUARD_HARNESS",
                         os.path.join(os.path.dirname(__file__), "../../build/tests/wayfend-guard-harness"))
ROW_HEIGHT = 50
NOBODY = 65534
# The Home button of the main window's toolbar (window co-ordinates).
HOME_BUTTON = (160, 46)


def navigating_page(target, delay_ms=1000):
    """A page that sends itself to target by script a while after it has loaded, with no click
    (by then the harness has taken its site off the list)."""
    return ("<!DOCTYPE html><title>navigating</title><script>addEventListener('load', () => "
            f"setTimeout(() => location.href = '{target}', {delay_ms}))</script>navigating")


def links_page(*links):
    """A page of large links, one a row, so that row n is clicked at y = n * 50 + 25."""
    rows = "\n".join(
        f'<a style="top:{i * ROW_HEIGHT}px" {attributes}>link {i}</a>' for i, attributes in enumerate(links))
    return ("<!DOCTYPE html><html><head><title>start</title><style>body{margin:0} a,button{position:absolute;"
            "left:0;width:600px;height:40px;display:block;background:#ddd}</style></head><body>"
            f"{rows}</body></html>")


class Guard(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.listed = LoopbackSite("127.0.0.1")
        cls.unlisted = LoopbackSite("127.0.0.2")

    @classmethod
    def tearDownClass(cls):
        cls.listed.close()
        cls.unlisted.close()

    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="wayfend-guard-")
        self.sites = os.path.join(self.dir, "sites.wfd")
        write_sites_list(self.sites, [("Test", "Listed", self.listed.url("/start"))])
        self.unlisted.requests.clear()
        self.listed.requests.clear()
        self.harness = None

    def tearDown(self):
        if self.harness:
            self.harness.stop()
        shutil.rmtree(self.dir, ignore_errors=True)

    def start(self, start_page, *extra):
        self.listed.page("/start", start_page)
        env = dict(os.environ, HOME=self.dir)
        self.harness = RunningProcess([HARNESS, "--sites", self.sites, *extra, self.listed.url("/start")], env)
        self.assertIsNotNone(self.harness.wait_for_line("document: " + self.listed.url("/start")))
        windows = find_windows("^Guard Harness$", pid=self.harness.process.pid)
        self.assertTrue(windows)
        self.window = windows[0]

    def click_row(self, row):
        click_at(self.window, 300, row * ROW_HEIGHT + 20)

    def assert_nothing_reached_unlisted(self):
        """The unlisted site saw no request; the caller has waited for the harness's note of what
        kept it so (the refusal judged, or the page complete with its frames)."""
        self.assertEqual(self.unlisted.requests, [])

    def test_allowed_link_loads(self):
        self.listed.page("/a", "<title>a</title>A")
        self.start(links_page(f'href="{self.listed.url("/a")}"'))
        self.click_row(0)
        self.assertIsNotNone(self.harness.wait_for_line("document: " + self.listed.url("/a")))

    def test_unlisted_link_is_refused_and_the_page_stays(self):
        self.start(links_page(f'href="{self.unlisted.url("/x")}"'))
        self.click_row(0)
        # The first refusal since the click plays the reject sound while it is judged.
        self.assertIsNotNone(self.harness.wait_for_line("sound: 155"))
        self.assertIsNotNone(self.harness.wait_for_line("judged: not-listed cancelled " + self.unlisted.url("/x")))
        self.assert_nothing_reached_unlisted()
        self.assertIsNone(self.harness.wait_for_line("document: ", timeout=0.5))

    def test_redirect_from_listed_to_unlisted_is_refused(self):
        self.listed.page("/redirect", "", status=302, headers={"Location": self.unlisted.url("/x")})
        self.start(links_page(f'href="{self.listed.url("/redirect")}"'))
        self.click_row(0)
        self.assertIsNotNone(self.harness.wait_for_line("judged: not-listed cancelled " + self.unlisted.url("/x")))
        self.assert_nothing_reached_unlisted()
        self.assertIn("/redirect", self.listed.requests)

    def test_iframe_to_unlisted_stays_empty(self):
        self.listed.page("/framed", f'<title>framed</title><iframe src="{self.unlisted.url("/x")}"></iframe>')
        self.start(links_page(f'href="{self.listed.url("/framed")}"'))
        self.click_row(0)
        self.assertIsNotNone(self.harness.wait_for_line("document: " + self.listed.url("/framed")))
        self.assert_nothing_reached_unlisted()

    def test_downloads_by_link_and_by_response_are_refused(self):
        self.listed.page("/report", "%PDF-1.4 not really", headers={"Content-Type": "application/octet-stream",
                                                                     "Content-Disposition": "attachment; filename=r.pdf"})
        self.listed.page("/setup.exe", "MZ")
        self.start(links_page(f'href="{self.listed.url("/setup.exe")}"', f'href="{self.listed.url("/report")}"'))
        self.click_row(0)
        self.assertIsNotNone(self.harness.wait_for_line("judged: download cancelled " + self.listed.url("/setup.exe")))
        self.click_row(1)
        self.assertIsNotNone(self.harness.wait_for_line("file-download"))
        # Refused, the download leaves the view on the start page again.
        self.assertIsNotNone(self.harness.wait_for_line("document: " + self.listed.url("/start")),
                             "the view did not show the start page after the refused download")
        self.assertNotIn("/setup.exe", self.listed.requests)
        self.assertEqual([name for name in os.listdir(self.dir) if name.startswith("r")], [])
        self.assertFalse(os.path.exists(os.path.join(self.dir, "Downloads", "r.pdf")))

    def test_page_reached_off_the_list_is_left_by_going_back_when_anything_on_it_is_refused(self):
        offlist = self.unlisted.url("/offlist")
        self.unlisted.page("/offlist", navigating_page(self.unlisted.url("/further")))
        self.start(links_page(f'href="{offlist}"'), "--admit-until-shown", offlist)
        self.click_row(0)
        self.assertIsNotNone(self.harness.wait_for_line("document: " + offlist))
        self.assertIsNotNone(self.harness.wait_for_line("judged: not-listed cancelled " + self.unlisted.url("/further")))
        self.assertIsNotNone(self.harness.wait_for_line("document: " + self.listed.url("/start")))
        self.assertNotIn("/further", self.unlisted.requests)

    def test_leaving_skips_pages_off_the_list_for_the_nearest_listed_one(self):
        # listed -> off the list 1 (127.0.0.2) -> off the list 2 (127.0.0.3), then a refusal on
        # off the list 2: the view shows the listed page, and going back to off the list 1 is
        # not even tried.
        third = LoopbackSite("127.0.0.3")
        self.addCleanup(third.close)
        first_off = self.unlisted.url("/first")
        second_off = third.url("/second")
        self.unlisted.page("/first", links_page(f'href="{second_off}"'))
        third.page("/second", navigating_page(self.unlisted.url("/refused")))
        self.start(links_page(f'href="{first_off}"'), "--admit-until-shown", first_off,
                   "--admit-until-shown", second_off)
        self.click_row(0)
        self.assertIsNotNone(self.harness.wait_for_line("document: " + first_off))
        self.click_row(0)
        self.assertIsNotNone(self.harness.wait_for_line("document: " + second_off))
        requests_before = len(self.unlisted.requests)
        self.assertIsNotNone(self.harness.wait_for_line("judged: not-listed cancelled " + self.unlisted.url("/refused")))
        self.assertIsNotNone(self.harness.wait_for_line("document: " + self.listed.url("/start")))
        self.assertNotIn("judged: not-listed cancelled " + first_off, self.harness.lines)
        self.assertEqual(len(self.unlisted.requests), requests_before)
        # The listed page stays: nothing leaves it again.
        self.assertIsNone(self.harness.wait_for_line("document: ", timeout=1.5))

    def test_leaving_with_no_listed_page_in_the_history_shows_the_blank_page(self):
        # The first page of the view is off the list once shown, as a welcome site admitted only
        # until the list is rebuilt.
        first_off = self.unlisted.url("/first")
        self.unlisted.page("/first", links_page(f'href="{self.unlisted.url("/refused")}" '
                                                "onmousedown=\"navigator.sendBeacon('/down')\" "
                                                "onmouseup=\"navigator.sendBeacon('/up')\""))
        env = dict(os.environ, HOME=self.dir)
        self.harness = RunningProcess([HARNESS, "--sites", self.sites, "--admit-until-shown", first_off, first_off], env)
        self.assertIsNotNone(self.harness.wait_for_line("document: " + first_off))
        self.window = find_windows("^Guard Harness$", pid=self.harness.process.pid)[0]
        # The click in the page is swallowed with the reject sound, press and release alike, and
        # the page is left.
        self.click_row(0)
        self.assertIsNotNone(self.harness.wait_for_line("sound: 155"))
        self.assertIsNotNone(self.harness.wait_for_line("document: about:blank"))
        self.assertEqual(self.unlisted.requests, ["/first"])

    def test_leaving_for_a_listed_page_that_does_not_answer_shows_the_blank_page_meanwhile(self):
        # listed -> off the list, then a refusal on the page off the list while the listed
        # server holds its answer: the page off the list gives way to the blank page long
        # before the listed server answers.
        hung = LoopbackSite("127.0.0.1")
        self.addCleanup(hung.close)
        hung.page("/start", links_page(f'href="{self.unlisted.url("/offlist")}"'),
                  headers={"Cache-Control": "no-store"})
        offlist = self.unlisted.url("/offlist")
        self.unlisted.page("/offlist", navigating_page(self.unlisted.url("/further")))
        write_sites_list(self.sites, [("Test", "Listed", hung.url("/start"))])
        env = dict(os.environ, HOME=self.dir)
        self.harness = RunningProcess([HARNESS, "--sites", self.sites, "--admit-until-shown", offlist,
                                       "--no-page-cache", hung.url("/start")], env)
        self.assertIsNotNone(self.harness.wait_for_line("document: " + hung.url("/start")))
        self.window = find_windows("^Guard Harness$", pid=self.harness.process.pid)[0]
        hold_responses(hung, 30, "/start")
        self.click_row(0)
        self.assertIsNotNone(self.harness.wait_for_line("document: " + offlist))
        self.assertIsNotNone(self.harness.wait_for_line("judged: not-listed cancelled " + self.unlisted.url("/further")))
        self.assertIsNotNone(self.harness.wait_for_line("document: about:blank", timeout=10))
        # The going back did ask the listed server: it was the walk of the history that gave way.
        self.assertEqual(hung.requests, ["/start", "/start"])
        self.assertNotIn("/further", self.unlisted.requests)

    def test_window_close_from_script_leaves_the_view_open(self):
        # The title the page sets a turn after its window.close() reaches the harness after the close.
        self.start(links_page('href="#" onclick="window.close(); setTimeout(() => document.title = \'closing\'); '
                              'return false"'))
        self.click_row(0)
        self.assertIsNotNone(self.harness.wait_for_line("title: closing"), "the page's script did not run")
        self.assertIsNone(self.harness.process.poll())
        self.assertTrue(find_windows("^Guard Harness$", pid=self.harness.process.pid, timeout=2))

    def test_new_windows_to_a_listed_page_replace_the_current_page(self):
        self.listed.page("/popup", "<title>popup</title>popup")
        popup = self.listed.url("/popup")
        for link in (f'href="{popup}" target="_blank"', f'href="#" onclick="window.open(\'{popup}\'); return false"'):
            with self.subTest(link=link):
                self.start(links_page(link))
                self.click_row(0)
                self.assertIsNotNone(self.harness.wait_for_line("document: " + popup))
                self.assertEqual(find_windows("Webbrowser Temp", pid=self.harness.process.pid, timeout=1), [])
                self.harness.stop()

    def test_new_windows_to_an_unlisted_page_show_nothing(self):
        target = self.unlisted.url("/x")
        for link in (f'href="{target}" target="_blank"', f'href="#" onclick="window.open(\'{target}\'); return false"'):
            with self.subTest(link=link):
                self.start(links_page(link))
                self.click_row(0)
                # The harness notes nothing of a new window it refuses: the time waits out what
                # would reach the unlisted site.
                time.sleep(1.5)
                self.assert_nothing_reached_unlisted()
                self.assertIsNone(self.harness.wait_for_line("document: ", timeout=0.5))
                self.harness.stop()

    def test_script_link_with_a_listed_address_navigates_the_same_view(self):
        self.listed.page("/b", "<title>b</title>b")
        self.start(links_page(f'href="javascript:window.open(\'{self.listed.url("/b")}\')"'))
        self.click_row(0)
        self.assertIsNotNone(self.harness.wait_for_line("judged: script-target cancelled javascript:"))
        self.assertIsNotNone(self.harness.wait_for_line("document: " + self.listed.url("/b")))
        self.assertEqual(find_windows("Webbrowser Temp", pid=self.harness.process.pid, timeout=1), [])

    def test_script_link_without_an_address_runs_on_an_allowed_page(self):
        self.start(links_page('href="javascript:void(document.title=\'ran\')"'))
        self.click_row(0)
        self.assertIsNotNone(self.harness.wait_for_line("judged: script-page allowed javascript:"))
        self.assertIsNotNone(self.harness.wait_for_line("title: ran"))


class ProgramViews(unittest.TestCase):
    """The guards of both page views in the real program: the welcome page's view and the
    browser view."""

    @classmethod
    def setUpClass(cls):
        cls.listed = LoopbackSite("127.0.0.1")
        cls.unlisted = LoopbackSite("127.0.0.2")
        cls.listed.page("/start", "<title>start</title>listed")

    @classmethod
    def tearDownClass(cls):
        cls.listed.close()
        cls.unlisted.close()

    def unprivileged_program(self):
        """The program as a pupil runs it: as nobody (when the tests run as root) from the
        root-owned program folder, with a home of its own and the X display's cookie."""
        if os.geteuid() != 0:
            return RunningProgram(self.folder, env=dict(os.environ, HOME=self.folder.path))
        home = tempfile.mkdtemp(prefix="wayfend-home-")
        self.addCleanup(shutil.rmtree, home, ignore_errors=True)
        cookie = os.path.join(home, "Xauthority")
        shutil.copy(os.environ["XAUTHORITY"], cookie)
        for path in (home, cookie):
            os.chown(path, NOBODY, NOBODY)
        argv = ["setpriv", f"--reuid={NOBODY}", f"--regid={NOBODY}", f"--groups={NOBODY}", "--",
                self.folder.program()]
        return RunningProcess(argv, env=dict(os.environ, HOME=home, XAUTHORITY=cookie))

    def start(self, welcome_page, parent=None, unprivileged=False):
        self.listed.forget()
        self.unlisted.forget()
        self.folder = ProgramFolder(settings=[("Setup", "Name", "Wayfend")], parent=parent)
        self.addCleanup(self.folder.remove)
        write_sites_list(os.path.join(self.folder.resources, "wayfend.wfd"),
                         [("Test", "Listed", self.listed.url("/start"))])
        with open(os.path.join(self.folder.resources, "html", "welcome.htm"), "w", encoding="utf-8") as out:
            out.write(welcome_page)
        if unprivileged:
            os.chmod(self.folder.path, 0o755)
            self.program = self.unprivileged_program()
        else:
            self.program = RunningProgram(self.folder, env=dict(os.environ, HOME=self.folder.path))
        self.addCleanup(self.program.stop)
        windows = find_windows("^Wayfend$", pid=self.program.process.pid)
        self.assertTrue(windows, "the main window did not appear")
        self.window = windows[0]

    def wait_for(self, condition, timeout=10):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if condition():
                return True
            time.sleep(0.1)
        return False

    def test_welcome_page_links_that_mention_javascript_stay_on_the_list_and_its_own_frames_load(self):
        off = self.unlisted.url("/x?javascript:")
        srcdoc_mark = self.listed.url("/srcdoc-ran")
        self.start("<!DOCTYPE html><title>Start Page</title><style>body{margin:0}</style>"
                   f'<a href="{off}" style="position:absolute;left:0;top:0;width:600px;height:300px">off</a>'
                   f'<iframe style="position:absolute;top:400px" srcdoc="<script>navigator.sendBeacon(&quot;'
                   f'{srcdoc_mark}&quot;)</script>"></iframe>'
                   f'<script>new Image().src = "{self.listed.url("/welcome-shown")}"; addEventListener("click", '
                   '() => setTimeout(() => { const frame = document.createElement("iframe"); '
                   f'frame.src = "{self.listed.url("/after-click")}"; document.body.append(frame); }}))</script>')
        self.assertTrue(self.wait_for(lambda: "/welcome-shown" in self.listed.requests), "no welcome page")
        click_at(self.window, PAGE_ORIGIN[0] + 100, PAGE_ORIGIN[1] + 100)
        # The frame the page adds after the click is judged after the click's navigation is.
        self.assertTrue(self.wait_for(lambda: "/after-click" in self.listed.requests), "the page took no click")
        self.assertEqual(self.unlisted.requests, [])
        self.assertEqual(self.unlisted.connections, 0)
        self.assertIsNone(self.program.process.poll())
        self.assertTrue(self.wait_for(lambda: "/srcdoc-ran" in self.listed.requests), "the frame did not load")

    def test_a_program_folder_under_capital_letters_shows_its_start_page_in_the_browser_view(self):
        # Root's, as an installed program folder is; the pupil runs the program.
        parent = tempfile.mkdtemp(prefix="wayfend-")
        self.addCleanup(shutil.rmtree, parent, ignore_errors=True)
        kiosk = os.path.join(parent, "Kiosk")
        os.mkdir(kiosk)
        for path in (parent, kiosk):
            os.chmod(path, 0o755)
        self.start("<!DOCTYPE html><title>Start Page</title>welcome", parent=kiosk, unprivileged=True)
        click_at(self.window, TREE_X, WEBSITE_ROW_Y)
        self.assertTrue(self.wait_for(lambda: window_name(self.window) == "Wayfend: start"), window_name(self.window))
        # Home goes to the welcome page, a file in the program folder: it is not refused.
        click_at(self.window, *HOME_BUTTON)
        self.assertTrue(self.wait_for(lambda: window_name(self.window) == "Wayfend: Start Page"),
                        window_name(self.window))
        self.assertIsNone(self.program.wait_for_line("sound: ", timeout=0.5))


class Explain(unittest.TestCase):
    """wayfendctl explain runs the same guards on a URL: what it answers is what the view does."""

    def setUp(self):
        folder = tempfile.mkdtemp(prefix="wayfend-explain-")
        self.addCleanup(shutil.rmtree, folder, ignore_errors=True)
        self.sites = os.path.join(folder, "sites.wfd")
        write_sites_list(self.sites, [("Test", "Listed", "http://127.0.0.1/")])

    def explain(self, *args):
        return subprocess.run([WAYFENDCTL, "explain", "--porcelain", "--sites", self.sites, *args], capture_output=True, text=True,
                              timeout=10)

    def test_explain_judges_urls_that_mention_javascript_and_the_pages_own_frames(self):
        welcome = "file:///srv/Kiosk/1033/html/welcome.htm"
        cases = [
            # (view options, location, URL, decision, rule)
            ([], "http://127.0.0.1/", "http://127.0.0.2/?javascript:", "cancelled", "popup"),
            ([], "http://127.0.0.1/", "https://127.0.0.2/#javascript:", "cancelled", "popup"),
            ([], "http://127.0.0.1/", "http://127.0.0.2/javascript:/x", "cancelled", "popup"),
            ([], "http://127.0.0.1/", " JavaScript:void(0)", "allowed", "script-page"),
            ([], "http://127.0.0.1/", "about:srcdoc", "allowed", "own-frame"),
            ([], "http://127.0.0.2/", "about:srcdoc", "cancelled", "own-frame"),
            (["--html-view", "--home", welcome], welcome, "http://127.0.0.2/?javascript:", "cancelled", "popup"),
            (["--html-view", "--home", welcome], welcome, "about:srcdoc", "allowed", "own-frame"),
            (["--html-view", "--home", welcome], welcome, "file:///srv/kiosk/1033/html/welcome.htm", "cancelled",
             "not-listed"),
        ]
        for options, location, url, decision, rule in cases:
            with self.subTest(url=url, options=options):
                result = self.explain(*options, "--location", location, url)
                self.assertIn(f"decision\t{decision}\n", result.stdout)
                self.assertIn(f"rule\t{rule}\n", result.stdout)
                self.assertEqual(result.returncode, 1 if decision == "cancelled" else 0)

    def test_explain_shows_admission_asked_with_the_url_as_written(self):
        result = self.explain("--location", "http://127.0.0.1/", "javascript:go('http://127.0.0.1/Kiosk/A.htm')")
        self.assertIn("admission\tallowed\thttp://127.0.0.1/Kiosk/A.htm\n", result.stdout)
        self.assertIn("navigate\thttp://127.0.0.1/Kiosk/A.htm\n", result.stdout)


if __name__ == "__main__":
    unittest.main()
