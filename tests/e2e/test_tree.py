"""The real program's sites tree under Xvfb, read from the screen: a website title wider than
the tree ends in an ellipsis, and hovering it shows the whole title as the row's tooltip; a
title that fits is drawn whole and has no tooltip. Under a French locale the tree sorts as French
does: "Éco" among the e's, not after "zebra"."""

import os
import subprocess
import time
import unittest

from wayfend_e2e import (INK, TREE_X, LoopbackSite, ProgramFolder, RunningProgram, ScreenImage, built_locale,
                         click_at, find_windows, wait_until_handled, window_geometry, window_name, window_origin,
                         write_sites_list, xdotool)
from test_robustness import ROOT_ROW_Y, looks_selected

# Rows of the tree (window co-ordinates): the group's two websites, in sorted order.
SHORT_ROW_Y = 125
LONG_ROW_Y = 148
ROW_HALF_HEIGHT = 9
# The tree pane's width at start, its frame left out.
TREE_WIDTH = 213
# Where the labels of websites begin, right of the tree's lines.
LABEL_X = 56
SHORT_TITLE = "Short W"
LONG_TITLE = "Wide " * 19 + "End"
# The ellipsis is three dots on the baseline; a letter is several times as high.
DOT_HEIGHT = 3
# The tooltip appears after the toolkit's hover delay (half a second). That no tooltip came is
# known only once the delay has run out, on a timer of the toolkit's own that leaves no sign: the
# wait for none outlasts it several times.
TOOLTIP_TIMEOUT = 5
NO_TOOLTIP_WAIT = 2
# Text differs from its background by at least this much luminance.
TEXT_CONTRAST = 100


def glyph_columns(image, left):
    """The runs of inked columns right of `left`, as (start, end) with end just outside."""
    runs, start = [], None
    for x in range(left, image.width):
        inked = any(image.luminance(x, y) < INK for y in range(image.height))
        if inked and start is None:
            start = x
        elif not inked and start is not None:
            runs.append((start, x))
            start = None
    if start is not None:
        runs.append((start, image.width))
    return runs


def text_extent(image):
    """(lines, summed width) of the text in an image whose background is the most common
    shade, whatever the theme's colours (a tooltip may be light on dark)."""
    shades = sorted(image.luminance(x, y) for y in range(image.height) for x in range(image.width))
    background = shades[len(shades) // 2]
    def is_text(x, y):
        return abs(image.luminance(x, y) - background) > TEXT_CONTRAST
    lines, top = [], None
    for y in range(image.height):
        inked = any(is_text(x, y) for x in range(image.width))
        if inked and top is None:
            top = y
        elif not inked and top is not None:
            lines.append((top, y))
            top = None
    width = 0
    for top, bottom in lines:
        columns = [x for x in range(image.width) if any(is_text(x, y) for y in range(top, bottom))]
        width += columns[-1] - columns[0] + 1
    return len(lines), width


def ink_height(image, start, end):
    rows = [y for y in range(image.height) if any(image.luminance(x, y) < INK for x in range(start, end))]
    return rows[-1] - rows[0] + 1 if rows else 0


class LongTitles(unittest.TestCase):
    def setUp(self):
        self.folder = ProgramFolder(settings=[("Setup", "Name", "Wayfend")])
        self.addCleanup(self.folder.remove)
        # The addresses are never opened: the test only hovers the rows.
        write_sites_list(os.path.join(self.folder.resources, "wayfend.wfd"),
                         [("Reading", LONG_TITLE, "http://127.0.0.1:9/long"),
                          ("Reading", SHORT_TITLE, "http://127.0.0.1:9/short")])
        self.program = RunningProgram(self.folder, env=dict(os.environ, HOME=self.folder.path))
        self.addCleanup(self.program.stop)
        windows = find_windows("^Wayfend$", pid=self.program.process.pid)
        self.assertTrue(windows, "the main window did not appear")
        self.window = windows[0]
        deadline = time.monotonic() + 30
        while not looks_selected(self.window, ROOT_ROW_Y) and time.monotonic() < deadline:
            time.sleep(0.1)
        self.origin = window_origin(self.window)

    def row_image(self, row_y):
        x, y = self.origin
        return ScreenImage(x, y + row_y - ROW_HALF_HEIGHT, TREE_WIDTH, 2 * ROW_HALF_HEIGHT)

    def hover(self, row_y):
        # Two moves: the toolkit starts its tooltip delay on motion inside the row.
        xdotool("mousemove", "--window", self.window, str(LABEL_X + 40), str(row_y - 4))
        xdotool("mousemove", "--window", self.window, str(LABEL_X + 50), str(row_y))

    def popups(self):
        found = xdotool("search", "--onlyvisible", "--pid", str(self.program.process.pid), "--name", "",
                        check=False).split()
        return {window for window in found if window != self.window}

    @staticmethod
    def wait_until_steady(geometry, timeout=5):
        """Waits until the rectangle of the screen shows text, the same twice a moment apart; when
        it does not within the timeout, what is checked of it next says what it shows."""
        deadline = time.monotonic() + timeout
        before = None
        while time.monotonic() < deadline:
            image = ScreenImage(*geometry)
            now = image.block(0, 0, image.width, image.height)
            if now == before and text_extent(image)[0]:
                return
            before = now
            time.sleep(0.1)

    def wait_for_tooltip(self, before, timeout):
        """The geometry of a new popup wider than the tree, or None."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            for window in self.popups() - before:
                try:
                    geometry = window_geometry(window)
                except subprocess.CalledProcessError:
                    continue  # gone meanwhile
                if geometry[2] > TREE_WIDTH:
                    return geometry
            time.sleep(0.1)
        return None

    def test_a_long_title_ends_in_an_ellipsis_and_shows_whole_in_its_tooltip(self):
        short_row, long_row = self.row_image(SHORT_ROW_Y), self.row_image(LONG_ROW_Y)
        short_glyphs, long_glyphs = glyph_columns(short_row, LABEL_X), glyph_columns(long_row, LABEL_X)
        self.assertTrue(short_glyphs and long_glyphs, "no label drawn")
        # The short title ends in its last letter, well inside the tree.
        self.assertGreater(ink_height(short_row, *short_glyphs[-1]), 2 * DOT_HEIGHT)
        self.assertLess(short_glyphs[-1][1], TREE_WIDTH - 40)
        # The long one runs to the tree's edge and ends in three dots, not in a letter cut short.
        last_three = long_glyphs[-3:]
        self.assertGreater(long_glyphs[-1][1], TREE_WIDTH - 20)
        self.assertTrue(all(ink_height(long_row, *glyph) <= DOT_HEIGHT for glyph in last_three),
                        [ink_height(long_row, *glyph) for glyph in last_three])
        shown_width = long_glyphs[-1][1] - long_glyphs[0][0]

        before = self.popups()
        self.hover(SHORT_ROW_Y)
        # The delay starts once the program has taken in the pointer's moves.
        self.assertTrue(wait_until_handled(self.window), "the program did not answer")
        time.sleep(NO_TOOLTIP_WAIT)
        self.assertIsNone(self.wait_for_tooltip(before, 0), "a title that fits has a tooltip")

        self.hover(LONG_ROW_Y)
        tooltip = self.wait_for_tooltip(before, TOOLTIP_TIMEOUT)
        self.assertIsNotNone(tooltip, "no tooltip on the long title")
        self.wait_until_steady(tooltip)
        # The whole title: its lines together are far wider than the part the row shows.
        lines, text_width = text_extent(ScreenImage(*tooltip))
        self.assertGreater(lines, 0, "an empty tooltip")
        self.assertGreater(text_width, 3 * shown_width)

# Rows of an expanded tree: "Sites by Group" first, every row this far below the last.
ROW_PITCH = 23


class LanguageOrder(unittest.TestCase):
    def test_groups_and_titles_sort_as_french_does(self):
        locales = built_locale("fr_FR.UTF-8")
        if not locales:
            self.skipTest("the locale fr_FR.UTF-8 could not be built (Debian package locales)")
        site = LoopbackSite("127.0.0.1")
        self.addCleanup(site.close)
        rows = [("zebra", "Zoo", "/z"), ("\u00c9co", "\u00c9cole", "/e"), ("apple", "Apfel", "/a")]
        for _, title, path in rows:
            site.page(path, f"<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>{title} page</title>"
                            "</head><body>page</body></html>")
        folder = ProgramFolder(settings=[("Setup", "Name", "Wayfend")])
        self.addCleanup(folder.remove)
        write_sites_list(os.path.join(folder.resources, "wayfend.wfd"),
                         [(group, title, site.url(path)) for group, title, path in rows])
        env = dict(os.environ, HOME=folder.path, LOCPATH=locales, LC_ALL="fr_FR.UTF-8")
        program = RunningProgram(folder, env=env)
        self.addCleanup(program.stop)
        windows = find_windows("^Wayfend$", pid=program.process.pid)
        self.assertTrue(windows, "the main window did not appear")
        window = windows[0]
        deadline = time.monotonic() + 30
        while not looks_selected(window, ROOT_ROW_Y) and time.monotonic() < deadline:
            time.sleep(0.1)
        # Rows: Sites by Group, apple, Apfel, Éco, École, zebra, Zoo.
        for row, title in ((2, "Apfel"), (4, "\u00c9cole"), (6, "Zoo")):
            with self.subTest(row=row):
                click_at(window, TREE_X, ROOT_ROW_Y + row * ROW_PITCH)
                expected = f"Wayfend: {title} page"
                deadline = time.monotonic() + 15
                while window_name(window) != expected and time.monotonic() < deadline:
                    time.sleep(0.2)
                self.assertEqual(window_name(window), expected)


if __name__ == "__main__":
    unittest.main()
