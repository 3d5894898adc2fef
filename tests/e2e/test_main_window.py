"""The real program's main window under Xvfb: the sites tree opens a website in the browser
view, the guard keeps it on the list, the caption follows the page, the websites list hides and
shows, and the browser view keeps its history across the start page."""

import time
import unittest

from wayfend_e2e import (LoopbackSite, MainWindowFixture, ScreenImage, click_at, request_close, wait_until,
                         window_geometry)

# Rows of the sites tree (window co-ordinates): "Sites by Group", the group, its website.
TREE_X = 80
ROOT_ROW_Y = 79
WEBSITE_ROW_Y = 125
# A point well inside the page of the right pane, and the websites-list toolbar button.
PAGE_POINT = (700, 300)
LIST_BUTTON = (22, 46)
# Where the tree's rows are drawn while the list is shown (window co-ordinates).
TREE_ROWS = (0, ROOT_ROW_Y - 10, 190, WEBSITE_ROW_Y - ROOT_ROW_Y + 20)
# The frame drops a toolbar click that comes within one and a half double-click times (600 ms
# by the toolkit's default) of the one before, as part of a double click.
TOOLBAR_CLICK_INTERVAL = 0.8


def big_link_page(title, href):
    return (f"<!DOCTYPE html><html><head><title>{title}</title><style>body{{margin:0}}"
            "a{position:absolute;left:0;top:0;width:2000px;height:2000px;display:block}</style></head>"
            f'<body><a href="{href}">go</a></body></html>')


class MainWindow(MainWindowFixture, unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.listed = LoopbackSite("127.0.0.1")
        cls.unlisted = LoopbackSite("127.0.0.2")

    @classmethod
    def tearDownClass(cls):
        cls.listed.close()
        cls.unlisted.close()

    def setUp(self):
        self.make_program_folder([("Test", "Listed", self.listed.url("/start"))])
        self.listed.requests.clear()
        self.unlisted.requests.clear()
        self.start_program()

    def open_website(self):
        click_at(self.window, TREE_X, WEBSITE_ROW_Y)

    def test_website_from_the_tree_opens_and_an_unlisted_link_is_refused(self):
        self.listed.page("/start", big_link_page("start", self.unlisted.url("/x")))
        self.open_website()
        self.assertTrue(self.wait_for_caption("Wayfend: start"), self.caption())
        self.assertIn("/start", self.listed.requests)
        click_at(self.window, *PAGE_POINT)
        self.assertIsNotNone(self.program.wait_for_line("sound: 155"))
        # What this waits out: a request for the refused link, which would come only if the
        # refusal let its navigation go on. The engine may start that navigation in a web process
        # of its own, so nothing the page does later comes after it for sure: only time tells.
        time.sleep(1.5)
        self.assertEqual(self.unlisted.requests, [])
        self.assertEqual(self.caption(), "Wayfend: start")
        request_close(self.window)
        self.assertEqual(self.program.wait(), 0)

    def test_browser_view_keeps_its_history_across_the_start_page(self):
        self.listed.page("/start", big_link_page("start", self.listed.url("/second")))
        self.listed.page("/second", "<title>second</title>second")
        self.open_website()
        self.assertTrue(self.wait_for_caption("Wayfend: start"), self.caption())
        click_at(self.window, *PAGE_POINT)
        self.assertTrue(self.wait_for_caption("Wayfend: second"), self.caption())
        # The root shows the start page; the website again shows the same view, which opens
        # its website anew and can still go back.
        click_at(self.window, TREE_X, ROOT_ROW_Y)
        self.assertTrue(self.wait_for_caption("Wayfend"), self.caption())
        self.open_website()
        self.assertTrue(self.wait_for_caption("Wayfend: start"), self.caption())
        self.assertEqual(self.listed.requests.count("/start"), 2)

    def tree_rows(self):
        """The pixels where the tree's rows are while the list is shown."""
        x, y, _, _ = window_geometry(self.window)
        left, top, width, height = TREE_ROWS
        return ScreenImage(x + left, y + top, width, height).block(0, 0, width, height)

    def wait_until_tree_rows_change(self, before, what):
        """Waits until the tree's place shows something else than before, drawn to the end (the
        same twice in a row), and returns that."""
        last = [None]

        def drawn_anew():
            now = self.tree_rows()
            done = now != before and now == last[0]
            last[0] = now
            return now if done else None

        return wait_until(drawn_anew, 10, what)

    def test_websites_list_hides_and_shows(self):
        shown = self.tree_rows()
        click_at(self.window, *LIST_BUTTON)
        hidden = self.wait_until_tree_rows_change(shown, "the websites list to hide")
        hidden_at = time.monotonic()
        # With the list hidden the left of the window is the right pane: a click there opens
        # no website. The frame deals with that click before the next one, which shows the list
        # again; by the time the list is drawn (the toolbar's rule below keeps the clicks most of
        # a second apart) a website the click opened would have been asked for.
        click_at(self.window, TREE_X, WEBSITE_ROW_Y)
        # What this waits out: the frame's rule that drops a toolbar click too soon after the
        # one before; only time satisfies it.
        time.sleep(max(0.0, TOOLBAR_CLICK_INTERVAL - (time.monotonic() - hidden_at)))
        click_at(self.window, *LIST_BUTTON)
        self.wait_until_tree_rows_change(hidden, "the websites list to show again")
        self.assertEqual(self.listed.requests, [])
        self.listed.page("/start", "<title>start</title>start")
        self.open_website()
        self.assertTrue(self.wait_for_caption("Wayfend: start"), self.caption())


if __name__ == "__main__":
    unittest.main()
