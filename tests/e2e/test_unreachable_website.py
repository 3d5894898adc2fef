"""A listed website that cannot be reached, on the real program under Xvfb: the browser view
shows a page of ours in place of the engine's text (the website's name from the list, the
sentence, the engine's reason in small type, no link), which the history, Back, Forward and
Refresh treat as the failed address (a certificate no one trusts fails the same way); refused navigations stay refused and get no such page,
even to an address nobody answers; a listed address on a port the engine refuses (it shows the
blank page there, with no error) gets the page of ours and keeps its address in the box. The listed site serves on 127.0.0.1; a site off the list on
127.0.0.2 must never be contacted; the unreachable addresses are loopback ports nobody listens
on."""

import socket
import time
import unittest

from wayfend_e2e import (ADDRESS_BOX, DOUBLE_CLICK_TIME, PAGE_ORIGIN, TREE_X, WEBSITE_ROW_Y, GuardedProgram, LoopbackSite,
                         ScreenImage, TlsLoopbackSite, click_at, read_clipboard, rows_page, wait_for_steady_image,
                         wait_until, window_geometry, write_clipboard, xdotool)

SENTENCE = "This website cannot be reached right now."
CLOSED_NAME = "Closed Library"
SECURE_NAME = "Secure Records"
TREE_ROW_PITCH = 22
BACK_BUTTON = (197, 46)
FORWARD_BUTTON = (233, 46)
REFRESH_BUTTON = (285, 46)
DEBUG_MODE = ("Setup", "DebugView", "5813")
# The page of ours fills the view's top left; the tree's column and the address row lie outside.
PAGE_AREA = (PAGE_ORIGIN[0] + 10, PAGE_ORIGIN[1] + 10, 700, 250)
# What the clipboard holds until a copy from the page replaces it.
NOTHING_COPIED = "nothing copied yet"
# Ports the engine never contacts (X11's, SMTP's), by the listed websites' titles.
REFUSED_PORTS = (("Mail Relay", 25), ("X Display", 6000))


def closed_port(address):
    """A port of the address that nobody listens on."""
    with socket.socket() as probe:
        probe.bind((address, 0))
        return probe.getsockname()[1]


class UnreachableWebsite(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.listed = LoopbackSite("127.0.0.1")
        cls.unlisted = LoopbackSite("127.0.0.2")
        cls.unlisted.page("/x", "<title>ESCAPED</title>off the list")
        # Listed, but with a certificate no one trusts: its load fails before any request.
        cls.secure = TlsLoopbackSite("127.0.0.4")
        cls.secure.page("/records", "<title>ESCAPED</title>not shown")

    @classmethod
    def tearDownClass(cls):
        for site in (cls.listed, cls.unlisted, cls.secure):
            site.close()

    def setUp(self):
        self.listed.forget()
        self.unlisted.forget()
        self.closed_url = f"http://127.0.0.1:{closed_port('127.0.0.1')}/catalogue"

    def start(self, start_rows=()):
        self.listed.page("/start", rows_page("start", start_rows))
        # By title, the tree's websites are the closed one, the listed start page, the secure one.
        self.browser = GuardedProgram([(CLOSED_NAME, self.closed_url), ("Listed", self.listed.url("/start")),
                                       (SECURE_NAME, self.secure.url("/records"))], settings=[DEBUG_MODE])
        self.addCleanup(self.browser.close)

    def open_website(self, row, caption):
        shown = ScreenImage(*self.page_area())
        click_at(self.browser.window, TREE_X, WEBSITE_ROW_Y + row * TREE_ROW_PITCH)
        self.assertTrue(self.browser.wait_for_caption(f"Wayfend: {caption}"), self.browser.caption())
        self.assertIsNotNone(wait_for_steady_image(self.page_area(), unlike=shown),
                             f"{caption}: the page was not drawn")

    def page_text(self, point=(PAGE_AREA[0] + 300, PAGE_AREA[1] + 400)):
        """The page's text as a user copies it: everything selected, then Copy (or the address
        box's, with the point in it)."""
        write_clipboard(NOTHING_COPIED)
        click_at(self.browser.window, *point)
        xdotool("key", "ctrl+a")
        xdotool("key", "ctrl+c")

        def copied():
            text = read_clipboard()
            return text if text not in (None, NOTHING_COPIED) else None

        return wait_until(copied, 10, "the page's text in the clipboard")

    def page_area(self):
        """The page's area as a rectangle of the screen."""
        x, y, _, _ = window_geometry(self.browser.window)
        left, top, width, height = PAGE_AREA
        return x + left, y + top, width, height

    def text_bands(self):
        """(top, bottom) of each line of text the page shows, from the screen."""
        return ScreenImage(*self.page_area()).ink_rows()

    def toolbar_button(self, point):
        """The pixels of a toolbar button, which change when it goes from greyed to enabled."""
        x, y, _, _ = window_geometry(self.browser.window)
        return ScreenImage(x + point[0] - 10, y + point[1] - 10, 20, 20).block(0, 0, 20, 20)

    def wait_until_enabled(self, point, greyed, what):
        wait_until(lambda: self.toolbar_button(point) != greyed, 10, f"the {what} button enabled")

    def assert_navigate_errors(self, expected):
        self.assertEqual(self.browser.log_text().count("Navigate error"), expected, self.browser.log_text())

    def test_the_page_names_the_website_and_the_reason_in_small_type(self):
        self.start()
        self.open_website(0, CLOSED_NAME)
        lines = [line for line in (self.page_text() or "").split("\n") if line]
        self.assertEqual(lines[:2], [CLOSED_NAME, SENTENCE], lines)
        self.assertEqual(len(lines), 3, lines)
        self.assertIn("refused", lines[2].lower(), "the engine's reason")
        # Name, sentence and reason are three lines on screen, the reason the smallest type.
        bands = self.text_bands()
        self.assertEqual(len(bands), 3, bands)
        heights = [bottom - top for top, bottom in bands]
        self.assertLess(heights[2], heights[1], bands)
        self.assertLess(heights[1], heights[0], bands)
        # A click anywhere on it leads nowhere: no link, nothing asked of anyone.
        for point in [(PAGE_AREA[0] + 100 + dx, PAGE_AREA[1] + dy) for dx in (0, 200) for dy in (60, 100, 140)]:
            click_at(self.browser.window, *point)
        # A page of ours tells no site of the clicks, and what they led to would leave no sign
        # before it showed: a time waits it out.
        time.sleep(1)
        self.assertEqual(self.browser.caption(), f"Wayfend: {CLOSED_NAME}")
        self.assertEqual(self.browser.lines_since_skip("sound: "), [])
        self.assertEqual(self.listed.requests, [])
        # Refresh tries the address again, and the page comes back.
        self.browser.skip_lines()
        click_at(self.browser.window, *REFRESH_BUTTON)
        deadline = time.monotonic() + 10
        while self.browser.log_text().count("Navigate error") < 2 and time.monotonic() < deadline:
            time.sleep(0.2)
        self.assert_navigate_errors(2)
        self.assertTrue(self.browser.wait_for_caption(f"Wayfend: {CLOSED_NAME}"), self.browser.caption())
        # A site that answers with a certificate no one trusts is not reached either.
        self.open_website(2, SECURE_NAME)
        lines = [line for line in (self.page_text() or "").split("\n") if line]
        self.assertEqual(lines[:2], [SECURE_NAME, SENTENCE], lines)
        # The engine names the certificate, or, when it drops the refused connection first
        # (seen on a first start), reports the load as cancelled: either way it is its reason.
        self.assertTrue(any(word in lines[-1].lower() for word in ("certificate", "cancelled")), lines)
        self.assertEqual(self.secure.requests, [])
        self.assertTrue(self.browser.alive())

    def test_refused_navigations_stay_refused_around_the_page(self):
        off_list_closed = f"http://127.0.0.3:{closed_port('127.0.0.3')}/"
        self.start([f'<a href="{self.closed_url}">the closed website</a>',
                    f'<a href="{self.unlisted.url("/x")}">off the list</a>',
                    f'<a href="{off_list_closed}">off the list, nobody there</a>'])
        self.open_website(1, "start")
        # With nothing to go back or forward to, both buttons are greyed.
        greyed_back, greyed_forward = self.toolbar_button(BACK_BUTTON), self.toolbar_button(FORWARD_BUTTON)
        # Addresses off the list are refused before anything is sent, so none of them can fail:
        # the start page stays, with no page of ours and no navigation error.
        for row in (1, 2):
            with self.subTest(row=row):
                self.browser.click_row(row)
                # The sound is the sign that the click's refusal has been judged.
                self.assertIsNotNone(self.browser.program.wait_for_line("sound: 155", timeout=5))
                self.assertEqual(self.browser.caption(), "Wayfend: start")
        self.assert_navigate_errors(0)
        # The listed address that nobody answers gets the page of ours...
        self.browser.click_row(0)
        self.assertTrue(self.browser.wait_for_caption(f"Wayfend: {CLOSED_NAME}"), self.browser.caption())
        # ...which Back leaves for the start page and Forward tries again.
        self.wait_until_enabled(BACK_BUTTON, greyed_back, "Back")
        click_at(self.browser.window, *BACK_BUTTON)
        self.assertTrue(self.browser.wait_for_caption("Wayfend: start"), self.browser.caption())
        went_back = time.monotonic()
        self.wait_until_enabled(FORWARD_BUTTON, greyed_forward, "Forward")
        # The toolbar drops a click that comes too soon after the one before: the program's own
        # rule, which nothing marks the end of.
        time.sleep(max(0.0, went_back + 1.5 * DOUBLE_CLICK_TIME + 0.1 - time.monotonic()))
        click_at(self.browser.window, *FORWARD_BUTTON)
        self.assertTrue(self.browser.wait_for_caption(f"Wayfend: {CLOSED_NAME}"), self.browser.caption())
        wait_until(lambda: self.browser.log_text().count("Navigate error") >= 2, 10, "the second navigation error")
        self.assert_navigate_errors(2)
        self.assertEqual(self.unlisted.requests, [])
        self.assertEqual(self.unlisted.connections, 0)
        self.assertTrue(self.browser.alive())

    def test_a_port_the_engine_refuses_gets_the_page_too(self):
        self.browser = GuardedProgram([(name, f"http://127.0.0.1:{port}/") for name, port in REFUSED_PORTS],
                                      settings=[DEBUG_MODE])
        self.addCleanup(self.browser.close)
        for row, (name, port) in enumerate(REFUSED_PORTS):
            with self.subTest(port=port):
                self.open_website(row, name)
                lines = [line for line in (self.page_text() or "").split("\n") if line]
                self.assertEqual(lines, [name, SENTENCE, "Connections to this port are not allowed."])
                self.assertEqual(self.page_text(ADDRESS_BOX), f"http://127.0.0.1:{port}/")
                wait_until(lambda: self.browser.log_text().count("Navigate error") >= row + 1, 10,
                           "the navigation error in the log")
        self.assert_navigate_errors(len(REFUSED_PORTS))
        self.assertTrue(self.browser.alive())


if __name__ == "__main__":
    unittest.main()
