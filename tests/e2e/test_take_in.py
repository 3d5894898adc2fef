"""The real program takes in a sites list and a settings file that wayfendctl changes while it
runs, as another machine of a lab sharing the folder would: a website added appears in the
tree, whose selection stays where it was, without the page being asked for again; a website
removed leaves its page, which the view no longer shows; printing switched off refuses the
page's own print request from then on. A file that can no longer be read changes nothing."""

import os
import subprocess
import time
import unittest

from wayfend_e2e import (PAGE_ORIGIN, TREE_X, WAYFENDCTL, LoopbackSite, ProgramFolder, RunningProgram, ScreenImage,
                         choose_context_entry, click_at, find_windows, rows_page, row_point, wait_until, wait_until_drawn, window_geometry,
                         window_name, write_sites_list)
from test_robustness import looks_selected

# The tree's rows (window co-ordinates): "Sites by Group", the group, then its websites.
ROOT_ROW_Y = 79
ROW_PITCH = 23
# The part of the tree where every row's label has ink, right of the tree's lines.
TREE_LABELS = (56, 70, 150, 560)
# The branch menu's entry that closes the selected branch, counted from 1.
COLLAPSE_BRANCH = 2
# A change on disk is in the tree within this time.
TAKE_IN_SECONDS = 10


def website_row_y(index):
    """The index-th website (from 0) of the first group."""
    return ROOT_ROW_Y + (2 + index) * ROW_PITCH


class TakeIn(unittest.TestCase):
    def setUp(self):
        self.site = LoopbackSite("127.0.0.1")
        self.addCleanup(self.site.close)
        self.folder = ProgramFolder(settings=[("Setup", "Name", "Wayfend")])
        self.addCleanup(self.folder.remove)
        self.sites_file = os.path.join(self.folder.resources, "wayfend.wfd")

    def start(self, websites):
        write_sites_list(self.sites_file, websites)
        self.program = RunningProgram(self.folder, env=dict(os.environ, HOME=self.folder.path))
        self.addCleanup(self.program.stop)
        windows = find_windows("^Wayfend$", pid=self.program.process.pid)
        self.assertTrue(windows, "the main window did not appear")
        self.window = windows[0]
        self.assertTrue(wait_until_drawn(self.window), "the tree and the start page were not drawn")

    def tree_rows(self):
        x, y, _, _ = window_geometry(self.window)
        left, top, width, height = TREE_LABELS
        return len(ScreenImage(x + left, y + top, width, height).ink_rows())

    def open_row(self, y):
        click_at(self.window, TREE_X, y)

    def test_a_website_added_appears_and_the_selection_stays(self):
        self.site.page("/gamma", "<html><head><title>Gamma page</title></head><body>gamma</body></html>")
        websites = [("Test", "Alpha", self.site.url("/alpha")), ("Test", "Gamma", self.site.url("/gamma"))]
        self.start(websites)
        self.open_row(website_row_y(1))
        wait_until(lambda: window_name(self.window) == "Wayfend: Gamma page", 15, "the Gamma page")
        rows = self.tree_rows()

        changed = time.monotonic()
        write_sites_list(self.sites_file, websites + [("Test", "Beta", self.site.url("/beta"))])
        wait_until(lambda: self.tree_rows() == rows + 1, TAKE_IN_SECONDS, "the new website in the tree")
        print(f"taken in after {time.monotonic() - changed:.2f} s")
        # Beta comes between the two: Gamma moved down a row and is still the selected item, and
        # its page stays on screen without being asked for again.
        wait_until(lambda: looks_selected(self.window, website_row_y(2)), 5, "Gamma selected on its new row")
        self.assertFalse(looks_selected(self.window, website_row_y(1)))
        self.assertEqual(window_name(self.window), "Wayfend: Gamma page")
        self.assertEqual(self.site.requests.count("/gamma"), 1, self.site.requests)
        self.assertNotIn("/beta", self.site.requests)

    def test_a_group_the_user_closed_stays_closed(self):
        websites = [("Art", "Louvre", self.site.url("/louvre")), ("Art", "Tate", self.site.url("/tate")),
                    ("Science", "NASA", self.site.url("/nasa"))]
        self.start(websites)
        # Rows: Sites by Group, Art, Louvre, Tate, Science, NASA, All Websites. Art is chosen and
        # closed with the context menu's Collapse Highlighted Branch.
        art = (TREE_X, ROOT_ROW_Y + ROW_PITCH)
        self.open_row(art[1])
        wait_until(lambda: looks_selected(self.window, art[1]), 5, "Art selected")
        open_rows = self.tree_rows()
        self.assertTrue(choose_context_entry(self.program, self.window, art, COLLAPSE_BRANCH), "no context menu")
        wait_until(lambda: self.tree_rows() == open_rows - 2, 5, "the Art group closed")

        write_sites_list(self.sites_file, websites + [("Science", "ESA", self.site.url("/esa"))])
        wait_until(lambda: self.tree_rows() == open_rows - 1, TAKE_IN_SECONDS, "ESA in the open Science group")
        # Art is still closed and still the selected item.
        self.assertTrue(looks_selected(self.window, ROOT_ROW_Y + ROW_PITCH))

    def test_a_website_removed_leaves_its_page(self):
        other = LoopbackSite("127.0.0.1")
        self.addCleanup(other.close)
        self.site.page("/alpha", "<html><head><title>Alpha page</title></head>"
                                 "<body style='background:#203080'>alpha</body></html>")
        self.start([("Test", "Alpha", self.site.url("/alpha")), ("Test", "Other", other.url("/"))])
        self.open_row(website_row_y(0))
        wait_until(lambda: window_name(self.window) == "Wayfend: Alpha page", 15, "the Alpha page")

        # The list no longer holds the Alpha website's host key: the page on screen is left,
        # for the blank page as its history holds nothing else, without the reject sound.
        write_sites_list(self.sites_file, [("Test", "Other", other.url("/"))])
        wait_until(lambda: window_name(self.window) == "Wayfend", TAKE_IN_SECONDS, "the Alpha page left")
        x, y, _, _ = window_geometry(self.window)
        wait_until(lambda: ScreenImage(x + PAGE_ORIGIN[0] + 20, y + PAGE_ORIGIN[1] + 20, 1, 1).luminance(0, 0) > 200,
                   5, "the blank page drawn in place of the dark Alpha page")
        self.assertFalse([line for line in self.program.lines if line.startswith("sound: ")], self.program.lines)
        # The tree shows the new list: one website.
        wait_until(lambda: self.tree_rows() == 4, 5, "the tree of one website")

    def test_a_page_followed_from_the_start_page_that_is_removed_gives_way_to_the_start_page(self):
        other = LoopbackSite("127.0.0.1")
        self.addCleanup(other.close)
        other.page("/listed", "<html><head><title>Listed</title></head><body>listed</body></html>")
        self.site.page("/start", "<html><head><title>Start</title></head><body style='margin:0'>"
                                 f"<a href='{other.url('/listed')}' style='display:block;height:600px'>"
                                 "<p style='padding-top:100px'>the start page, a link all over</p></a></body></html>")
        self.folder.write_settings([("Setup", "Name", "Wayfend"), ("Setup", "Welcome", self.site.url("/start"))])
        self.start([("Test", "Listed", other.url("/listed")), ("Test", "Start", self.site.url("/start"))])
        click_at(self.window, 600, 300)
        wait_until(lambda: "/listed" in other.requests, 15, "the listed page followed from the start page")
        starts = self.site.requests.count("/start")

        write_sites_list(self.sites_file, [("Test", "Start", self.site.url("/start"))])
        wait_until(lambda: self.site.requests.count("/start") > starts, TAKE_IN_SECONDS, "the start page shown again")
        self.assertEqual(other.requests.count("/listed"), 1, other.requests)

    def test_a_sites_list_cut_inside_a_line_is_not_taken_in(self):
        """What a copy or save that did not finish leaves: the list on screen stays until the
        whole file is there."""
        websites = [("Test", "Alpha", self.site.url("/alpha")), ("Test", "Beta", self.site.url("/beta"))]
        self.start(websites)
        rows = self.tree_rows()
        write_sites_list(self.sites_file, websites + [("Test", "Gamma", self.site.url("/gamma"))])
        with open(self.sites_file, "rb") as whole:
            text = whole.read()
        wait_until(lambda: self.tree_rows() == rows + 1, TAKE_IN_SECONDS, "the whole list taken in")
        # Its note is passed over: the next one is the cut file's.
        self.program.wait_for_line("wayfend: the sites list", timeout=0)

        with open(self.sites_file, "wb") as cut:
            cut.write(text[:-12])
        line = self.program.wait_for_line("wayfend: the sites list", timeout=TAKE_IN_SECONDS)
        self.assertIsNotNone(line, "the change was not noticed")
        self.assertIn("cannot be read", line)
        self.assertEqual(self.tree_rows(), rows + 1)
        write_sites_list(self.sites_file, websites)
        wait_until(lambda: self.tree_rows() == rows, TAKE_IN_SECONDS, "the whole list taken in again")

    def test_printing_switched_off_is_taken_in(self):
        self.site.page("/print", rows_page("Print page", ["<button onclick='window.print()'>print</button>"]))
        self.start([("Test", "Printing", self.site.url("/print"))])
        self.open_row(website_row_y(0))
        wait_until(lambda: "/drawn" in self.site.requests, 15, "the page drawn")

        subprocess.run([WAYFENDCTL, "settings", "set", self.folder.settings_file(), "Setup", "AllowPrint", "0"],
                       check=True, capture_output=True)
        self.assertIsNotNone(self.program.wait_for_line("wayfend: the settings file", timeout=TAKE_IN_SECONDS),
                             "the settings were not taken in")
        click_at(self.window, *row_point(0))
        self.assertIsNotNone(self.program.wait_for_line("sound: ", timeout=10), "the print request was not refused")
        self.assertEqual(find_windows("^Print$", pid=self.program.process.pid, timeout=2), [])

    def test_a_settings_file_that_can_no_longer_be_read_changes_nothing(self):
        """Printing off, then the file made unreadable to everyone (root still reads it, so the
        folder holds a directory in its place): the program keeps printing off, instead of falling
        back to the defaults."""
        self.site.page("/print", rows_page("Print page", ["<button onclick='window.print()'>print</button>"]))
        self.folder.write_settings([("Setup", "Name", "Wayfend"), ("Setup", "AllowPrint", "0")])
        self.start([("Test", "Printing", self.site.url("/print"))])
        settings = self.folder.settings_file()
        os.rename(settings, settings + ".away")
        os.mkdir(settings)
        self.addCleanup(os.rmdir, settings)
        self.assertIsNotNone(self.program.wait_for_line("wayfend: the settings file", timeout=TAKE_IN_SECONDS))
        self.open_row(website_row_y(0))
        wait_until(lambda: "/drawn" in self.site.requests, 15, "the page drawn")
        click_at(self.window, *row_point(0))
        self.assertIsNotNone(self.program.wait_for_line("sound: ", timeout=10), "printing came back")
        self.assertEqual(find_windows("^Print$", pid=self.program.process.pid, timeout=2), [])


if __name__ == "__main__":
    unittest.main()
