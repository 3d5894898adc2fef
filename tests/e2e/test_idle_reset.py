"""The idle reset on the real program, as a kiosk runs it: no window manager, the visitor with
the mouse only. After the idle time (shortened through WAYFEND_IDLE_RESET_SECONDS) a notice
shows, and then everything of the visit goes: the cookie and local storage a loopback page set,
the browser view's history two pages deep, the page in the cache, an open dialog, print preview
and help window, administrator mode, a hidden websites list; the start page shows. Input while the notice shows cancels the
reset. In the kiosk session the reset is on without a setting."""

import os
import time
import unittest

import sessions
from wayfend_e2e import (PAGE_ORIGIN, TREE_X, WEBSITE_ROW_Y, LoopbackSite, ProgramFolder, RunningProgram, click_at,
                         close_menu, find_windows, hover_entry, open_menu, press_key, wait_until, wait_until_closed,
                         wait_until_drawn, write_sites_list, xdotool)

PASSWORD = "idle-pw-7"
# The idle time of the tests, long enough for every step of a visit on a loaded machine; the
# notice comes half-way.
IDLE_SECONDS = 20
FILE_MENU, EDIT_MENU = (19, 12), (60, 12)
FILE_PRINT_PREVIEW, EDIT_PREFERENCES = 1, 1
NOTICE = r"^Still there\?$"
RESET_LINE = "wayfend: starting afresh"
# The page shows what it finds of the visit so far (a cookie, local storage, the length of the
# history), then leaves its own marks; a link over its top leads to the same page again.
VISITOR_PAGE = """<!DOCTYPE html><html><head><title>-</title></head><body>
<a href="/visit?again" style="position:absolute;left:0;top:0;width:400px;height:200px;background:#ddd">again</a>
<script>
document.title = "cookie=[" + document.cookie + "] storage=[" + (localStorage.getItem("visitor") || "")
    + "] history=" + history.length;
document.cookie = "visitor=1; max-age=86400; path=/";
localStorage.setItem("visitor", "1");
</script></body></html>"""
FIRST_VISIT = "Wayfend: cookie=[] storage=[] history=1"
SECOND_PAGE = "Wayfend: cookie=[visitor=1] storage=[1] history=2"
LINK_POINT = (PAGE_ORIGIN[0] + 100, PAGE_ORIGIN[1] + 100)
LIST_BUTTON = (22, 46)  # the toolbar's first button, which hides and shows the websites list


class IdleReset(unittest.TestCase):
    def start(self, settings, kiosk=False):
        self.site = LoopbackSite("127.0.0.1")
        self.addCleanup(self.site.close)
        # Cached for a day: only a cleared cache asks for it again.
        self.site.page("/visit", VISITOR_PAGE, headers={"Cache-Control": "max-age=86400"})
        self.folder = ProgramFolder(settings=[("Setup", "Name", "Wayfend"), *settings])
        self.addCleanup(self.folder.remove)
        write_sites_list(os.path.join(self.folder.resources, "wayfend.wfd"),
                         [("Test", "Visit", self.site.url("/visit"))])
        env = dict(os.environ, HOME=self.folder.path, WAYFEND_IDLE_RESET_SECONDS=str(IDLE_SECONDS))
        env.pop("WAYFEND_SESSION", None)
        if kiosk:
            env["WAYFEND_SESSION"] = "kiosk"
        self.program = RunningProgram(self.folder, env=env)
        self.addCleanup(self.program.stop)
        windows = find_windows("^Wayfend$", pid=self.program.process.pid)
        self.assertTrue(windows, "the main window did not appear")
        self.window = windows[0]
        self.assertTrue(wait_until_drawn(self.window), "the start page and the tree were not drawn")
        self.start_caption = self.caption()

    def caption(self):
        return xdotool("getwindowname", self.window, check=False).strip()

    def wait_for_caption(self, expected, timeout=15):
        wait_until(lambda: self.caption() == expected, timeout, f"the caption {expected!r} (it is {self.caption()!r})")

    def visit(self):
        """The website, then its link: two pages of history, a cookie and local storage."""
        click_at(self.window, TREE_X, WEBSITE_ROW_Y)
        self.wait_for_caption(FIRST_VISIT)
        click_at(self.window, *LINK_POINT)
        self.wait_for_caption(SECOND_PAGE)

    def choose(self, menu, entry):
        found = open_menu(self.program, self.window, menu)
        self.assertIsNotNone(found, f"no menu opened at {menu}")
        hover_entry(found[entry])
        xdotool("click", "1")

    def window_of(self, title, timeout=20):
        found = find_windows(title, pid=self.program.process.pid, timeout=timeout)
        self.assertTrue(found, f"no window {title}")
        return found[-1]

    def test_everything_of_the_visit_goes_and_the_start_page_shows(self):
        self.start([("Setup", "Magic", sessions.argon2id_hash(PASSWORD)), ("Setup", "IdleResetMinutes", "1")])
        # The administrator's visit: the mode on, a website two pages deep, a print preview and
        # the Preferences dialog open.
        press_key(self.window, "ctrl+shift+t")
        login = self.window_of("^Wayfend Administrator$", timeout=10)
        xdotool("windowfocus", "--sync", login)
        xdotool("type", "--delay", "20", PASSWORD)
        xdotool("key", "Return")
        self.assertTrue(wait_until_closed(self.program, "^Wayfend Administrator$"))
        self.visit()
        click_at(self.window, *LIST_BUTTON)  # the websites list hidden
        self.choose(FILE_MENU, FILE_PRINT_PREVIEW)
        # With no window manager the preview opens over the menu bar: it moves aside.
        xdotool("windowmove", "--sync", self.window_of("^Print Preview$"), "500", "300")
        self.choose(EDIT_MENU, EDIT_PREFERENCES)
        press_key(self.window_of("^Preferences$"), "F1")
        self.window_of("^Help$")
        requests = self.site.requests.count("/visit")

        # Nobody touches anything: the notice, then the reset.
        self.window_of(NOTICE, timeout=IDLE_SECONDS + 10)
        self.assertIsNotNone(self.program.wait_for_line(RESET_LINE, timeout=IDLE_SECONDS + 10), "no reset")
        for title in ("^Preferences$", "^Print Preview$", "^Help$", NOTICE):
            self.assertTrue(wait_until_closed(self.program, title), f"{title} stayed open")
        self.wait_for_caption(self.start_caption)
        self.assertIsNone(self.program.process.poll(), "the program ended")

        # Administrator mode is off: Preferences is greyed.
        entries = open_menu(self.program, self.window, EDIT_MENU)
        self.assertIsNotNone(entries, "the Edit menu did not open")
        self.assertTrue(entries[EDIT_PREFERENCES].greyed, "still in administrator mode")
        close_menu()

        # The website again from the websites list, shown again, as a new visitor finds it: no
        # cookie, no storage, a history of one page, and the page asked of the website again, not
        # taken from a cache.
        click_at(self.window, TREE_X, WEBSITE_ROW_Y)
        self.wait_for_caption(FIRST_VISIT)
        self.assertEqual(self.site.requests.count("/visit"), requests + 1)

    def test_input_while_the_notice_shows_cancels_the_reset(self):
        self.start([("Setup", "IdleResetMinutes", "1")])
        self.visit()
        self.window_of(NOTICE, timeout=IDLE_SECONDS + 10)
        xdotool("mousemove_relative", "--", "5", "5")
        self.assertTrue(wait_until_closed(self.program, NOTICE), "the notice stayed")
        cancelled = time.monotonic()
        # The next notice comes a whole idle time after the mouse moved, later than the reset
        # was due before it; until then nothing was reset.
        self.window_of(NOTICE, timeout=IDLE_SECONDS + 10)
        self.assertGreaterEqual(time.monotonic() - cancelled, IDLE_SECONDS / 2 - 1)
        self.assertIsNone(self.program.wait_for_line(RESET_LINE, timeout=0), "reset all the same")
        self.assertEqual(self.caption(), SECOND_PAGE)

    def test_the_kiosk_session_resets_without_a_setting(self):
        self.start([], kiosk=True)
        self.visit()
        self.assertIsNotNone(self.program.wait_for_line(RESET_LINE, timeout=IDLE_SECONDS + 10), "no reset")
        self.wait_for_caption(self.start_caption)


if __name__ == "__main__":
    unittest.main()
