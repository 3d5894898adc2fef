"""The notice of a refusal, on the real program: every kind of refusal the user meets shows its
own words over the top of the page for a few seconds, where the child looks, and the page under
it does not move. The text is read back as the notice drew it (the program writes each notice it
draws to standard error, as it writes a message box's text), and the screen is read to see the
bar at the page's top and the page's pixels below it unchanged."""

import os
import time
import unittest
import unittest.mock

from accessibility import AccessibilityBus, missing_tools, nodes

from wayfend_e2e import (PAGE_ORIGIN, TREE_X, WEBSITE_ROW_Y, EscapeTestCase, LoopbackSite, ProgramFolder,
                         RunningProgram, ScreenImage, ScreenshotOnFailure, click_at, find_windows, row_point,
                         wait_until, wait_until_drawn, window_geometry, write_sites_list)

TREE_ROW_PITCH = 22
# A band of stripes fixed right of the rows, from the page's top, under the notice in the page's
# top-right corner: a page that moved under a notice would move them.
STRIPES = (520, 500, 700)  # left, width, height, in page co-ordinates
STRIPES_STYLE = ("<style>body::after{content:'';position:fixed;left:520px;top:0;width:500px;height:700px;"
                 "background:repeating-linear-gradient(#000 0 5px,#fff 5px 10px)}</style>")
# A column of the page that the notice covers, whatever its text: just left of its right end.
NOTICE_COLUMN = 60  # from the page's right edge
PAGE_RIGHT_MARGIN = 3
# The notice stays a few seconds: more than the time a test needs to read it, less than this.
NOTICE_SHOWN_AT_MOST = 12
MISSING_SCREEN_READER_TOOLS = missing_tools()
# The top of the start page's view, which has no address row (window co-ordinates).
HTML_VIEW_TOP = 67
LOCAL_FILE = "file:///tmp/pupil/notes.htm"
# A PDF of one empty page, and where the engine's PDF viewer has its save button: this far left
# of the window's right edge, in the viewer's toolbar at the page's top.
PDF = (b"%PDF-1.1\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n2 0 obj<</Type/Pages/Kids[3 0 R]/Count 1>>endobj\n"
       b"3 0 obj<</Type/Page/Parent 2 0 R/MediaBox[0 0 300 300]>>endobj\ntrailer<</Root 1 0 R>>\n%%EOF\n")
PDF_SAVE_FROM_RIGHT = 54


def link(href, extra=""):
    return f'<a href="{href}" {extra}>link</a>'


def button(script):
    return f'<button onclick="{script}">script</button>'


def is_notice_colour(pixel):
    red, green, blue = pixel
    return red > 200 and green > 170 and blue < 140


class RefusalNotices(ScreenshotOnFailure, EscapeTestCase):
    def start_with_notices(self, websites=None, settings=()):
        listed = self.listed
        listed.page("/java/page.htm", "<title>ESCAPED</title>java")
        listed.page("/google/", "<title>ESCAPED</title>google")
        listed.page("/setup.exe", b"MZ")
        listed.page("/report", "<title>report</title>a report",
                    headers={"Content-Type": "text/html", "Content-Disposition": 'attachment; filename="r.html"'})
        listed.page("/plain.html", "<title>plain</title>a page")
        listed.page("/java/tree.htm", "<title>java tree</title>java from the tree")
        cases = [
            ("website off the list", link(self.unlisted.url("/x")),
             f"This website is not on the list: 127.0.0.2:{self.unlisted.port}"),
            ("popup", link(listed.url("/java/page.htm")), "A popup was blocked."),
            ("search engine", link(listed.url("/google/")), "Search engines are not allowed."),
            ("e-mail link", link("mailto:pupil@example.invalid"), "E-mail links are switched off."),
            ("printing", button("window.print()"), "Printing is switched off."),
            ("file chooser", '<input type="file">', "Choosing files on this computer is not allowed."),
            ("script that mails the page", link("javascript:emthis()"), "Sending this page to somebody is not allowed."),
            ("bookmarking script", link("javascript:bookmark()"), "Bookmarks are not allowed."),
            # Downloads last: after one the engine holds a page's window.print() back for a while.
            ("program download", link(listed.url("/setup.exe")), "Downloading or saving files is not allowed."),
            ("page sent as an attachment", link(listed.url("/report")), "Downloading or saving files is not allowed."),
            ("link with a download attribute", link(listed.url("/plain.html"), 'download="saved.html"'),
             "Downloading or saving files is not allowed."),
        ]
        self.start([row for _, row, _ in cases], head=STRIPES_STYLE, websites=websites,
                   settings=[("Setup", "AllowPrint", "0"), ("Setup", "AllowFileUrls", "0"), *settings])
        return cases

    def page_rect(self):
        """The page's top-left corner on the screen, and its width."""
        x, y, width, _ = window_geometry(self.browser.window)
        return x + PAGE_ORIGIN[0], y + PAGE_ORIGIN[1], width - PAGE_ORIGIN[0] - PAGE_RIGHT_MARGIN

    def stripes(self, top):
        """The stripes from `top` (page co-ordinates) down, as the screen shows them now."""
        x, y, _ = self.page_rect()
        left, width, height = STRIPES
        return ScreenImage(x + left, y + top, width, height - top).block(0, 0, width, height - top)

    def steady_stripes(self):
        """The stripes once the screen shows them whole: the same twice a moment apart (the page
        reports itself drawn before a loaded machine has put all of it on the screen)."""
        readings = []

        def steady():
            readings.append(self.stripes(0))
            return readings[-1] if len(readings) > 1 and readings[-1] == readings[-2] else None

        return wait_until(steady, 10, "the stripes drawn whole", interval=0.3)

    def notice_bottom(self):
        """The page row just below the notice, read down a column it covers from the page's
        top; 0 when no notice is drawn there."""
        x, y, width = self.page_rect()
        column = ScreenImage(x + width - NOTICE_COLUMN, y, 1, 120)
        rows = [row for row in range(column.height) if is_notice_colour(column.pixel(0, row))]
        return rows[-1] + 1 if rows and rows[0] < 20 else 0

    def next_notice(self):
        """The text of the next notice drawn (an earlier one's going passed over)."""
        while True:
            line = self.browser.program.wait_for_line("view notice: ", timeout=10)
            if line != "view notice: gone":
                return line and line[len("view notice: "):]

    def assert_notice(self, what, text, before=None):
        """The notice's text as drawn, its bar at the top of the page, and (given the stripes as
        they were before) the page's pixels below it unchanged."""
        self.assertEqual(self.next_notice(), text, what)
        # Once drawn whole: the same twice a moment apart.
        readings = []

        def steady_bottom():
            readings.append(self.notice_bottom())
            return readings[-1] if len(readings) > 1 and readings[-1] == readings[-2] else 0

        bottom = wait_until(steady_bottom, 5, f"{what}: the notice bar at the top of the page")
        self.assertLess(bottom, 80, f"{what}: the notice reaches {bottom} pixels down the page")
        if before is None:
            return
        # The page under the notice has not moved: its pixels below the bar are the same.
        below = bottom + 4
        self.assert_same_stripes(self.stripes(below), before[below * STRIPES[1]:], f"{what}: the page moved")

    def assert_same_stripes(self, now, before, what):
        """Compares two pictures of the stripes, naming the first row that differs."""
        if now != before:
            width = STRIPES[1]
            row = next(i // width for i, (a, b) in enumerate(zip(now, before)) if a != b) if len(now) == len(before) \
                else None
            self.fail(f"{what} (first row that differs: {row})")

    def test_each_kind_of_refusal_shows_its_own_words_at_the_top_of_the_page(self):
        cases = self.start_with_notices()
        before = self.steady_stripes()
        self.assertEqual(self.notice_bottom(), 0, "a notice before any refusal")
        for row, (what, _, text) in enumerate(cases):
            with self.subTest(what):
                self.back_to_start()
                self.browser.skip_lines()
                x, y = row_point(row)
                click_at(self.browser.window, x - 100, y)
                self.assert_notice(what, text, before)
                self.assert_off_list_untouched(what)
        self.assertNotIn("/java/page.htm", self.listed.requests)
        self.assertNotIn("/google/", self.listed.requests)
        self.assertNotIn("/setup.exe", self.listed.requests)
        with self.subTest("the notice goes after a few seconds, the page as it was"):
            self.assertIsNotNone(self.browser.program.wait_for_line("view notice: gone", timeout=NOTICE_SHOWN_AT_MOST))
            wait_until(lambda: self.notice_bottom() == 0, 5, "the notice bar to go")
            self.assert_same_stripes(self.stripes(0), before, "the page is not as it was")

    def test_websites_chosen_in_the_tree_are_told_too(self):
        # The tree's second and third websites: a listed page whose address holds "java", and a
        # local file while local files are switched off.
        websites = [("Listed", self.listed.url("/start")), ("Pupil java", self.listed.url("/java/tree.htm")),
                    ("Pupil local", LOCAL_FILE)]
        self.start_with_notices(websites=websites)
        for row, text in ((1, "A popup was blocked."), (2, "Local files are switched off.")):
            with self.subTest(text):
                self.browser.skip_lines()
                time.sleep(0.5)  # never the second click of a double click on the tree
                click_at(self.browser.window, TREE_X, WEBSITE_ROW_Y + row * TREE_ROW_PITCH)
                # The view leaves the page it showed for the website chosen: there is no page
                # under the notice to compare.
                self.assert_notice(text, text)
        self.assertNotIn("/java/tree.htm", self.listed.requests)


    def test_saving_a_listed_pdf_is_told_as_a_download(self):
        # The engine's PDF viewer saves through a file it makes itself (a blob: address): that is a
        # download, not a website off the list.
        self.listed.page("/worksheet.pdf", PDF, headers={"Content-Type": "application/pdf"})
        websites = [("Listed", self.listed.url("/start")), ("Worksheet", self.listed.url("/worksheet.pdf"))]
        self.start_with_notices(websites=websites)
        time.sleep(0.5)
        click_at(self.browser.window, TREE_X, WEBSITE_ROW_Y + TREE_ROW_PITCH)
        wait_until(lambda: "/worksheet.pdf" in self.listed.requests, 10, "the PDF asked for")
        # The viewer's save button, at the right of its toolbar.
        _, _, width, _ = window_geometry(self.browser.window)
        self.browser.skip_lines()
        wait_until(lambda: (click_at(self.browser.window, width - PDF_SAVE_FROM_RIGHT, PAGE_ORIGIN[1] + 16),
                            self.browser.program.wait_for_line("sound: 155", timeout=2))[1], 20,
                   "the PDF viewer's save button")
        self.assert_notice("saving a PDF", "Downloading or saving files is not allowed.")


class WelcomePageNotices(ScreenshotOnFailure, unittest.TestCase):
    """The start page's own view tells its refusals the same way."""

    def test_a_refused_link_of_the_start_page_is_told(self):
        unlisted = LoopbackSite("127.0.0.2")
        self.addCleanup(unlisted.close)
        listed = LoopbackSite("127.0.0.1")
        self.addCleanup(listed.close)
        folder = ProgramFolder(settings=[("Setup", "Name", "Wayfend")])
        self.addCleanup(folder.remove)
        write_sites_list(os.path.join(folder.resources, "wayfend.wfd"), [("Test", "Listed", listed.url("/start"))])
        with open(os.path.join(folder.resources, "html", "welcome.htm"), "w", encoding="utf-8") as out:
            out.write("<!DOCTYPE html><title>Start Page</title><style>body{margin:0}</style>"
                      f'<a href="{unlisted.url("/x")}" style="position:absolute;left:0;top:100px;width:400px;'
                      f'height:100px;display:block;background:#ddd">off the list</a>'
                      f'<a href="{listed.url("/java/a.htm")}" style="position:absolute;left:0;top:250px;'
                      'width:400px;height:100px;display:block;background:#ddd">java</a>')
        program = RunningProgram(folder, env=dict(os.environ, HOME=folder.path))
        self.addCleanup(program.stop)
        window = find_windows("^Wayfend$", pid=program.process.pid)[0]
        self.assertTrue(wait_until_drawn(window, timeout=30), "the start page was not drawn")
        for y, text in ((150, f"This website is not on the list: 127.0.0.2:{unlisted.port}"),
                        (300, "A popup was blocked.")):
            with self.subTest(text):
                click_at(window, PAGE_ORIGIN[0] + 200, HTML_VIEW_TOP + y)
                line = program.wait_for_line("view notice: " + text, timeout=10)
                self.assertIsNotNone(line, f"no notice {text!r}")
        self.assertEqual(unlisted.requests, [])
        self.assertNotIn("/java/a.htm", listed.requests)


@unittest.skipIf(MISSING_SCREEN_READER_TOOLS, MISSING_SCREEN_READER_TOOLS)
class NoticeReadByScreenReader(ScreenshotOnFailure, EscapeTestCase):
    """The notice as a screen reader reads it through AT-SPI: a label showing its text while it is
    on screen, gone with it."""

    def showing_texts(self):
        return [node["name"] for node in nodes(self.bus.tree(self.browser.program.process.pid))
                if node["showing"] and node["role"] == "label"]

    def test_the_notice_is_read_from_the_accessibility_tree(self):
        self.bus = AccessibilityBus()
        self.addCleanup(self.bus.close)
        # A popup: the status bar says nothing of it, so the notice is the only label with its text.
        self.listed.page("/java/page.htm", "<title>ESCAPED</title>java")
        with unittest.mock.patch.dict(os.environ, self.bus.environment()):
            self.start([link(self.listed.url("/java/page.htm"))])
        text = "A popup was blocked."
        self.assertNotIn(text, self.showing_texts())
        self.browser.skip_lines()
        click_at(self.browser.window, *row_point(0))
        self.assertIsNotNone(self.browser.program.wait_for_line("view notice: " + text, timeout=10))
        self.assertIn(text, self.showing_texts())
        self.assertIsNotNone(self.browser.program.wait_for_line("view notice: gone", timeout=NOTICE_SHOWN_AT_MOST))
        self.assertNotIn(text, self.showing_texts())


class WordRulesPreference(ScreenshotOnFailure, EscapeTestCase):
    """The real program with the administrator's preference on: a listed page whose address holds
    "java" or "google" opens, from the tree and by a link, and tells no refusal."""

    def test_listed_pages_with_the_words_open(self):
        self.listed.page("/java/tree.htm", "<title>java tree</title>java from the tree")
        self.listed.page("/google/", "<title>google page</title>google")
        websites = [("Listed", self.listed.url("/start")), ("Pupil java", self.listed.url("/java/tree.htm"))]
        self.start([link(self.listed.url("/google/"))], websites=websites,
                   settings=[("Setup", "AllowJavaGoogleUrls", "1")])
        self.browser.skip_lines()
        click_at(self.browser.window, *row_point(0))
        self.assertTrue(self.browser.wait_for_caption("Wayfend: google page"), self.browser.caption())
        time.sleep(0.5)
        click_at(self.browser.window, TREE_X, WEBSITE_ROW_Y + TREE_ROW_PITCH)
        self.assertTrue(self.browser.wait_for_caption("Wayfend: java tree"), self.browser.caption())
        self.assertIn("/google/", self.listed.requests)
        self.assertIn("/java/tree.htm", self.listed.requests)
        self.assertEqual(self.browser.lines_since_skip("view notice: "), [])


if __name__ == "__main__":
    unittest.main()
