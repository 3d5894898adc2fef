"""The real program's main frame under Xvfb: its caption after start-up, its menus (the Debug
menu only in debug mode, the administrator's entries greyed for users, the websites list's
entry that names what it will do), the About box, the help window, the mode indicator over the
frame's corner, and File, Exit. Menus are read from their popups' pixels: a greyed entry's text
is light, and two entries that begin with the same word begin with the same pixels."""

import os
import time
import unittest

from wayfend_e2e import (GREYED_TEXT_DARKEST, PROGRAM_DIR, LoopbackSite, MainWindowFixture, OtherApplicationWindow,
                         ScreenImage, click_at, close_menu, find_windows, hover_entry, open_menu, press_key,
                         request_close, wait_until, wait_until_closed, wait_until_keys_handled, window_geometry,
                         xdotool)

DISPLAY_NAME = "School Browser"
# Titles of the menu bar, in window co-ordinates.
FILE_MENU = (19, 12)
EDIT_MENU = (60, 12)
WEBSITES_MENU = (117, 12)
HELP_MENU = (241, 12)
DEBUG_MENU = (290, 12)
# The toolbar's first button, which shows and hides the websites list.
LIST_BUTTON = (22, 46)
# Entries of the menus, separators left out.
FILE_NETWORK_SETTINGS, FILE_EXIT = 3, 4
EDIT_PREFERENCES = 1
WEBSITES_TOGGLE_LIST = 0
HELP_CONTENTS, HELP_ABOUT = 0, 1
DEBUG_TOGGLE_LIST = 3  # "Show/hide Websites"
DEBUG_MENU_ENTRIES = 8
# The About box is exactly its artwork.
ABOUT_SIZE = (600, 430)
# The mode indicator floats within this distance of the frame's right edge and its top.
INDICATOR_REACH = 150
INDICATOR_TOP_REACH = 20


class FrameTestCase(MainWindowFixture, unittest.TestCase):
    settings = ()

    def setUp(self):
        self.site = LoopbackSite("127.0.0.1")
        self.addCleanup(self.site.close)
        self.make_program_folder([("Test", "Listed", self.site.url("/start"))], self.settings, name=DISPLAY_NAME)
        self.write_help_contents()
        self.start_program(f"^{DISPLAY_NAME}")

    def write_help_contents(self):
        # The contents page asks the listed site for a picture: the site's request log tells
        # that this page, and no other, was shown.
        help_folder = os.path.join(self.folder.resources, "help")
        os.makedirs(help_folder)
        with open(os.path.join(help_folder, "contents.htm"), "w") as page:
            page.write(f'<title>Contents</title><h1>Contents</h1><img src="{self.site.url("/contents-mark")}">')
        with open(os.path.join(PROGRAM_DIR, "1033", "help", "196.htm")) as source, \
                open(os.path.join(help_folder, "196.htm"), "w") as page:
            page.write(source.read())

    def menu(self, title_point):
        entries = open_menu(self.program, self.window, title_point)
        self.assertIsNotNone(entries, f"no menu opened at {title_point}")
        return entries

    def choose(self, title_point, entry):
        entries = self.menu(title_point)
        hover_entry(entries[entry])
        xdotool("click", "1")

    def program_windows(self):
        found = xdotool("search", "--onlyvisible", "--pid", str(self.program.process.pid), "--name", "",
                        check=False).split()
        return {window: window_geometry(window) for window in found}

    def about_box(self, expect_open=True, timeout=5):
        deadline = time.monotonic() + timeout
        while True:
            boxes = [window for window, rect in self.program_windows().items() if rect[2:] == ABOUT_SIZE]
            if bool(boxes) == expect_open or time.monotonic() > deadline:
                return boxes[0] if boxes else None
            time.sleep(0.2)


class UserFrame(FrameTestCase):
    """One start in normal mode, for the cases that do not change what the others see."""

    def test_frame_outside_debug_and_administrator_mode(self):
        with self.subTest("the caption after start-up is the display name"):
            self.assertEqual(self.caption(), DISPLAY_NAME)

        with self.subTest("no Debug menu: the menu bar ends with Help"):
            self.assertEqual(len(self.menu(HELP_MENU)), 2)
            close_menu()
            self.assertIsNone(open_menu(self.program, self.window, DEBUG_MENU, timeout=1.5))

        for title, entry, name in ((EDIT_MENU, EDIT_PREFERENCES, "Preferences"),
                                   (FILE_MENU, FILE_NETWORK_SETTINGS, "Network Settings")):
            with self.subTest(f"{name} is greyed outside administrator mode"):
                entries = self.menu(title)
                close_menu()
                self.assertTrue(entries[entry].greyed)

        for name, close in (("a click", lambda box: click_at(box, 300, 200)),
                            ("Enter", lambda box: press_key(box, "Return")),
                            ("Esc", lambda box: press_key(box, "Escape"))):
            with self.subTest(f"the About box opens from Help and closes on {name}"):
                self.choose(HELP_MENU, HELP_ABOUT)
                box = self.about_box()
                self.assertIsNotNone(box, "the About box did not open")
                # The program's own box taking the focus leaves the program the active
                # application: the mode indicator stays.
                xdotool("windowfocus", "--sync", box)
                # Once idle after the focus has moved, the frame checks whether the program is
                # still the active application, and hides the indicator if not.
                handled = wait_until_keys_handled(self.window)
                self.assertTrue(find_windows("^WFDSignal$", pid=self.program.process.pid, timeout=1))
                self.assertTrue(handled, "the program stopped taking keys once its About box had the focus")
                close(box)
                self.assertIsNone(self.about_box(expect_open=False))
                self.assertTrue(self.program.process.poll() is None)

        with self.subTest("Help, Contents shows the contents page in the help window"):
            self.choose(HELP_MENU, HELP_CONTENTS)
            help_windows = find_windows("^Help$", pid=self.program.process.pid, timeout=10)
            self.assertTrue(help_windows, "the help window did not open")
            deadline = time.monotonic() + 10
            while time.monotonic() < deadline and "/contents-mark" not in self.site.requests:
                time.sleep(0.2)
            self.assertEqual(self.site.requests, ["/contents-mark"])
            request_close(help_windows[0])
            wait_until_closed(self.program, "^Help$")
            self.assertEqual(find_windows("^Help$", pid=self.program.process.pid, timeout=1), [])

        with self.subTest("File, Exit ends the program with exit status 0"):
            self.choose(FILE_MENU, FILE_EXIT)
            self.assertEqual(self.program.wait(), 0)

    def test_mode_indicator_floats_over_the_corner_while_the_program_is_active(self):
        def indicator():
            windows = find_windows("^WFDSignal$", pid=self.program.process.pid, timeout=3)
            return window_geometry(windows[0]) if windows else None

        def check_over_the_corner():
            frame_x, frame_y, frame_width, _ = window_geometry(self.window)
            place = indicator()
            self.assertIsNotNone(place, "the mode indicator is not shown")
            x, y, width, _ = place
            self.assertLessEqual(x + width, frame_x + frame_width)
            self.assertGreaterEqual(x, frame_x + frame_width - INDICATOR_REACH)
            self.assertTrue(frame_y <= y <= frame_y + INDICATOR_TOP_REACH, (place, frame_y))

        def assert_over_the_corner(timeout=10):
            # The indicator shows, or follows the frame, once the program has seen the focus or
            # the frame's new place (after a resize and a move, first where the resize left it):
            # the checks are tried again until they hold, and the last failure stands.
            deadline = time.monotonic() + timeout
            while True:
                try:
                    return check_over_the_corner()
                except AssertionError:
                    if time.monotonic() > deadline:
                        raise
                time.sleep(0.1)

        # The program is the active application: it has the X input focus, whatever an earlier
        # test left the pointer over (without a window manager the focus can follow it).
        xdotool("windowfocus", "--sync", self.window)
        assert_over_the_corner()
        # The frame made smaller and moved: the indicator follows its corner.
        xdotool("windowsize", "--sync", self.window, "900", "700")
        xdotool("windowmove", "--sync", self.window, "100", "80")
        assert_over_the_corner()

        # Another application takes the focus (the tests have no window manager: the X input
        # focus is what makes an application the active one).
        other = OtherApplicationWindow(1000, 850)
        self.addCleanup(other.close)
        other.focus()
        wait_until_closed(self.program, "^WFDSignal$")
        self.assertEqual(find_windows("^WFDSignal$", pid=self.program.process.pid, timeout=1), [])
        xdotool("windowfocus", "--sync", self.window)
        assert_over_the_corner()
        request_close(self.window)
        self.assertEqual(self.program.wait(), 0)


class DebugFrame(FrameTestCase):
    settings = [("Setup", "DebugView", "5813")]

    def list_button(self):
        x, y, _, _ = window_geometry(self.window)
        return ScreenImage(x + LIST_BUTTON[0] - 16, y + LIST_BUTTON[1] - 16, 32, 32).block(0, 0, 32, 32)

    def debug_list_entry(self):
        """The Debug menu's "Show/hide Websites" entry, and where the texts of its entries begin
        (the entry after it has no check mark)."""
        debug = self.menu(DEBUG_MENU)
        close_menu()
        self.assertEqual(len(debug), DEBUG_MENU_ENTRIES)
        return debug[DEBUG_TOGGLE_LIST], debug[DEBUG_TOGGLE_LIST + 1].left - 2

    def test_debug_menu_and_the_websites_list_entry(self):
        entry, text_left = self.debug_list_entry()
        # The entry is checked while the list is visible: a dark mark before its text.
        checked = entry.mark(text_left)
        self.assertLess(min(sum(pixel) // 3 for pixel in checked), GREYED_TEXT_DARKEST, "no check mark")
        # "Show/hide Websites" of the Debug menu begins with the word the entry shows while the
        # list is hidden: "Show Websites List"; while it is shown the entry reads "Hide
        # Websites List".
        show = entry.text_start(left=text_left)
        first = self.menu(WEBSITES_MENU)[WEBSITES_TOGGLE_LIST]
        close_menu()
        self.assertNotEqual(first.text_start(), show)
        # The toolbar's list button is drawn pressed exactly while the list is visible.
        pressed = self.list_button()
        for hidden in (True, False):
            before = self.list_button()
            self.choose(WEBSITES_MENU, WEBSITES_TOGGLE_LIST)
            wait_until(lambda: self.list_button() != before, 10, "the list button to be drawn anew")
            entry = self.menu(WEBSITES_MENU)[WEBSITES_TOGGLE_LIST]
            close_menu()
            debug_entry, _ = self.debug_list_entry()
            if hidden:
                self.assertEqual(entry.text_start(), show, "the entry does not read Show Websites List")
                self.assertNotEqual(self.list_button(), pressed, "the list button is still pressed")
                self.assertNotEqual(debug_entry.mark(text_left), checked, "the check mark stayed")
            else:
                self.assertEqual(entry.text_start(), first.text_start(), "the entry does not read Hide again")
                self.assertEqual(self.list_button(), pressed, "the list button is not pressed again")
                self.assertEqual(debug_entry.mark(text_left), checked, "the check mark did not come back")
        request_close(self.window)
        self.assertEqual(self.program.wait(), 0)


if __name__ == "__main__":
    unittest.main()
