"""The browser's keys on the real program under Xvfb: Alt+Left, Alt+Right, Alt+Home, F5, Ctrl+R
and Escape run Back, Forward, Home, Refresh and Stop through the same commands as the buttons
(Escape reaches the page while Stop is greyed), and Tab reaches every enabled toolbar button,
whose Space runs its command."""

import time
import unittest

from wayfend_e2e import (LoopbackSite, MainWindowFixture, ScreenImage, click_at, hold_responses, press_key,
                         request_close, wait_until, window_geometry)

TREE_X = 80
WEBSITE_ROW_Y = 125
PAGE_POINT = (700, 400)
REFRESH_BUTTON = (285, 46)
# The page with the slow answer is held this long: Stop must have ended its load before.
SLOW_SECONDS = 3


def link_page(title, href, script=""):
    """A page that is one big link, with a script of its own."""
    return (f"<!DOCTYPE html><html><head><title>{title}</title><style>body{{margin:0}}"
            "a{position:absolute;left:0;top:0;width:2000px;height:2000px;display:block}</style></head>"
            f'<body><p style="margin:4em">The {title} page.</p><a href="{href}">go</a><script>{script}</script>'
            "</body></html>")


# The page names a key press that reaches it in its title.
ESCAPE_WATCH = ("document.addEventListener('keydown', e => { if (e.key === 'Escape') "
                "document.title = 'escape reached the page'; });")


def changed_within(condition, seconds):
    """Whether condition() came true within the seconds; the verdict is the caller's."""
    deadline = time.monotonic() + seconds
    while not condition():
        if time.monotonic() >= deadline:
            return False
        time.sleep(0.05)
    return True


class BrowserKeys(MainWindowFixture, unittest.TestCase):

    def setUp(self):
        self.site = LoopbackSite("127.0.0.1")
        self.addCleanup(self.site.close)
        self.site.page("/home", link_page("home", "/slow"))
        self.site.page("/start", link_page("start", "/second"))
        self.site.page("/second", link_page("second", "/second", ESCAPE_WATCH))
        self.site.page("/slow", "<title>slow</title>slow")
        hold_responses(self.site, SLOW_SECONDS, "/slow")
        self.make_program_folder([("Test", "Listed", self.site.url("/start"))],
                                 [("Setup", "Welcome", self.site.url("/home"))])
        self.start_program("^Wayfend")
        click_at(self.window, TREE_X, WEBSITE_ROW_Y)
        self.wait_for_caption("Wayfend: start")

    # Fails the test when the caption does not come (the fixture's own wait only answers).
    def wait_for_caption(self, expected):
        wait_until(lambda: self.caption() == expected, 15, f"the caption {expected!r} (it is {self.caption()!r})")

    def test_each_key_runs_its_command(self):
        click_at(self.window, *PAGE_POINT)
        self.wait_for_caption("Wayfend: second")
        press_key(self.window, "alt+Left")
        self.wait_for_caption("Wayfend: start")
        press_key(self.window, "alt+Right")
        self.wait_for_caption("Wayfend: second")
        for key in ("F5", "ctrl+r"):
            with self.subTest(key=key):
                asked = self.site.requests.count("/second")
                press_key(self.window, key)
                wait_until(lambda: self.site.requests.count("/second") > asked, 10, f"{key} to reload the page")
        # Nothing loads: Stop is greyed, and Escape is the page's.
        press_key(self.window, "Escape")
        self.wait_for_caption("Wayfend: escape reached the page")
        press_key(self.window, "alt+Home")
        self.wait_for_caption("Wayfend: home")
        # While the slow page loads Stop is enabled, and Escape ends the load.
        click_at(self.window, *PAGE_POINT)
        wait_until(lambda: "/slow" in self.site.requests, 10, "the slow page to be asked for")
        press_key(self.window, "Escape")
        # What this waits out: the held answer, which a load that was not stopped would show.
        time.sleep(SLOW_SECONDS + 1)
        self.assertEqual(self.caption(), "Wayfend: home")
        request_close(self.window)
        self.assertEqual(self.program.wait(), 0)

    def refresh_button(self):
        x, y, _, _ = window_geometry(self.window)
        return ScreenImage(x + REFRESH_BUTTON[0] - 18, y + REFRESH_BUTTON[1] - 18, 36, 36).block(0, 0, 36, 36)

    def test_tab_reaches_the_toolbar_buttons_after_the_first(self):
        unfocused = self.refresh_button()
        # Tab steps through the page's link, the toolbar's buttons and the panes; the Refresh
        # button, far from the first, draws its focus ring when Tab reaches it.
        for _ in range(30):
            press_key(self.window, "Tab")
            if changed_within(lambda: self.refresh_button() != unfocused, 0.5):
                break
        else:
            self.fail("Tab never reached the Refresh button")
        asked = self.site.requests.count("/start")
        press_key(self.window, "space")
        wait_until(lambda: self.site.requests.count("/start") > asked, 10, "Space on Refresh to reload the page")


if __name__ == "__main__":
    unittest.main()
