"""Every window the program opens, on the real program as a kiosk runs it (the kiosk session's
launcher, no window manager, the mouse only) and under openbox: the print preview, the help
window, the About box, a message box, the password dialogs, the administrator's dialogs
(Preferences, Network Settings, the website dialog) and the problem report each open over the
frame's page area (right of the sites tree, below the menu bar and the toolbar, inside the
frame), transient for the window they belong to, and close with a click on a button found on
the screen; a dialog opened from another belongs to that one. The print preview's Print prints;
Escape and Ctrl+W (and openbox's Alt+F4) close the windows that a visitor meets. A failing test leaves a
screenshot of the moment."""

import contextlib
import os
import signal
import subprocess
import time
import types
import unittest

import sessions
from wayfend_e2e import (LoopbackSite, ProgramFolder, RunningProcess, RunningProgram, ScreenshotOnFailure,
                         WindowManagerPerClass, click_at, find_buttons, find_windows, hover_entry, open_menu,
                         press_key, request_close, wait_until, wait_until_drawn, wait_until_keys_handled, window_geometry,
                         write_sites_list, xdotool)

PASSWORD = "kiosk7"  # an older installation's plain password, accepted as it is
DEBUG_MODE = ("Setup", "DebugView", "5813")
TREE_X, WEBSITE_ROW_Y = 80, 125
# The toolbar's Print Preview and Print buttons; the menu bar's titles and the entries used
# (separators left out), in window co-ordinates.
PRINT_PREVIEW_BUTTON, PRINT_BUTTON = (72, 46), (110, 46)
FILE_MENU, EDIT_MENU, HELP_MENU, DEBUG_MENU = (19, 12), (60, 12), (241, 12), (290, 12)
FILE_NETWORK_SETTINGS, EDIT_PREFERENCES, HELP_CONTENTS, HELP_ABOUT, DEBUG_LOG_PROBLEM = 3, 1, 0, 1, 2
# The frame's page area, in window co-ordinates: right of the tree and below the toolbar.
PAGE_AREA_LEFT, PAGE_AREA_TOP = 215, 66
# The address row, where the administrator's Go, Capture and Edit Address buttons are.
ADDRESS_ROW_TOP, ADDRESS_ROW_HEIGHT = 64, 48
# Buttons are looked for in a window's bottom band; buttons this near in height share a row.
BUTTON_BAND = 80
ROW = 20


def frame_extents(window):
    """(left, right, top, bottom) of the window manager's frame around the window; nothing
    without a window manager."""
    text = subprocess.run(["xprop", "-id", str(window), "_NET_FRAME_EXTENTS"], capture_output=True,
                          text=True).stdout
    if "=" not in text:
        return 0, 0, 0, 0
    return tuple(int(value) for value in text.split("=")[1].split(","))


def outer_rect(window):
    """(x, y, width, height) of the window on the screen with the window manager's frame."""
    x, y, width, height = window_geometry(window)
    left, right, top, bottom = frame_extents(window)
    return x - left, y - top, width + left + right, height + top + bottom


def transient_for(window):
    text = subprocess.run(["xprop", "-id", str(window), "WM_TRANSIENT_FOR"], capture_output=True, text=True).stdout
    return int(text.split("#")[-1], 16) if "#" in text else None


class ProgramById:
    """The program the kiosk session started, by its id, as the helpers that look up a program's
    windows take it."""

    def __init__(self, pid):
        self.process = types.SimpleNamespace(pid=pid, poll=lambda: None if sessions.running(pid) else 0)


class OwnWindows(WindowManagerPerClass, ScreenshotOnFailure):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.site = LoopbackSite("127.0.0.1")
        cls.site.page("/start", "<title>start</title><body style='border:8px solid black'>A listed page</body>")

    @classmethod
    def tearDownClass(cls):
        cls.site.close()
        super().tearDownClass()

    def start(self, settings=()):
        folder = ProgramFolder(settings=[("Setup", "Name", "Wayfend"), ("Setup", "AllowPrint", "1"), *settings])
        self.addCleanup(folder.remove)
        write_sites_list(os.path.join(folder.resources, "wayfend.wfd"), [("Test", "Listed", self.site.url("/start"))])
        os.makedirs(os.path.join(folder.resources, "help"))
        with open(os.path.join(folder.resources, "help", "contents.htm"), "w") as contents:
            contents.write("<title>Contents</title>The contents of the help.")
        env = dict(os.environ, HOME=folder.path, GSETTINGS_BACKEND="memory")
        if self.window_manager:
            self.program = RunningProgram(folder, env=env)
            self.addCleanup(self.program.stop)
        else:
            # As the kiosk session starts it: its launcher, on a display with no window manager.
            session = RunningProcess([sessions.launcher("wayfend-session.in", folder.program(), folder.path)], env)
            self.addCleanup(session.stop)
            self.addCleanup(self.end_session, session)
            self.program = ProgramById(self.session_program(session, folder))
        windows = find_windows("^Wayfend$", pid=self.program.process.pid)
        self.assertTrue(windows, "the main window did not appear")
        self.window = windows[0]
        self.assertTrue(wait_until_drawn(self.window, timeout=30), "the start page and the tree were not drawn")
        self.open_website()

    @staticmethod
    def session_program(session, folder):
        """The id of the program the session runs."""
        program = os.path.realpath(folder.program())

        def running():
            for pid in sessions.descendants(session.process.pid):
                with contextlib.suppress(OSError):
                    if os.readlink(f"/proc/{pid}/exe") == program:
                        return pid
            return None

        return wait_until(running, 30, "the program the session runs")

    def end_session(self, session):
        """Ends the session as a display manager does (it ends its program), and the program
        with it."""
        if session.process.poll() is None:
            session.process.send_signal(signal.SIGTERM)
            with contextlib.suppress(subprocess.TimeoutExpired):
                session.process.wait(15)
        with contextlib.suppress(ProcessLookupError):
            if sessions.running(self.program.process.pid):
                os.kill(self.program.process.pid, signal.SIGKILL)

    def open_website(self):
        click_at(self.window, TREE_X, WEBSITE_ROW_Y)
        wait_until(lambda: xdotool("getwindowname", self.window).strip() == "Wayfend: start", 15, "the website")

    def choose(self, menu, entry):
        entries = open_menu(self.program, self.window, menu)
        self.assertIsNotNone(entries, f"no menu opened at {menu}")
        hover_entry(entries[entry])
        xdotool("click", "1")

    def open_window(self, title, open_it):
        """Does what opens the window (a click, a key) and returns the program's new window with
        the title. A click that opened nothing within a few seconds is tried once more, for a
        loaded machine (the toolbar drops a click that comes too soon after the one before)."""
        before = set(find_windows(".", pid=self.program.process.pid, timeout=0.2))

        def found():
            return [window for window in find_windows(title, pid=self.program.process.pid, timeout=0.2)
                    if window not in before]

        open_it()
        deadline = time.monotonic() + 5
        while not found() and time.monotonic() < deadline:
            time.sleep(0.1)
        if not found():
            open_it()
        return wait_until(found, 20, f"a window {title}")[0]

    def settled(self, window):
        """The window's outer rectangle once it stays where it is (a window manager places a
        window once it is mapped)."""
        drawn = []

        def steady():
            drawn.append(outer_rect(window))
            return len(drawn) > 1 and drawn[-1] == drawn[-2]

        wait_until(steady, 10, "the window to stay where it is", interval=0.2)
        return drawn[-1]

    def assert_over_page_area(self, rect, what):
        frame_x, frame_y, frame_width, frame_height = window_geometry(self.window)
        x, y, width, height = rect
        self.assertGreaterEqual(x, frame_x + PAGE_AREA_LEFT, f"{what} covers the tree: {rect}")
        self.assertGreaterEqual(y, frame_y + PAGE_AREA_TOP, f"{what} covers the menu bar or the toolbar: {rect}")
        self.assertLessEqual(x + width, frame_x + frame_width, f"{what} reaches past the frame: {rect}")
        self.assertLessEqual(y + height, frame_y + frame_height, f"{what} reaches past the frame: {rect}")

    def buttons(self, rect, band=BUTTON_BAND):
        x, y, width, height = rect
        return wait_until(lambda: find_buttons((x, y + height - band, width, band)), 10, "buttons drawn")

    def close_by_click(self, window, rect, what):
        """Clicks the window's last button (Close, Cancel, OK) where it is drawn, and waits until
        the window has gone."""
        x, y, width, height = max(self.buttons(rect), key=lambda button: button[0])
        xdotool("mousemove", "--sync", str(x + width // 2), str(y + height // 2))
        xdotool("click", "1")
        wait_until(lambda: window not in find_windows(".", pid=self.program.process.pid, timeout=0.2), 10,
                   f"{what} to close after a click on its button")
        self.assertTrue(wait_until_keys_handled(self.window), f"the program stopped taking input after {what}")

    def check_window(self, what, title, open_it, owner=None, buttons=1):
        """Opens a window, checks where it is, whose it is and that it shows at least that many
        enabled buttons, and closes it with the mouse."""
        window = self.open_window(title, open_it)
        try:
            rect = self.settled(window)
            self.assert_over_page_area(rect, what)
            self.assertEqual(transient_for(window), int(owner or self.window), f"{what} belongs to another window")
            self.assertGreaterEqual(len(self.buttons(rect)), buttons, f"{what}: too few buttons")
            self.close_by_click(window, rect, what)
        finally:
            # A window left open by a failure would hold the input the next cases need.
            if window in find_windows(".", pid=self.program.process.pid, timeout=0.2):
                request_close(window)

    def check_close_keys(self, what, title, open_it, keys):
        for key in keys:
            with self.subTest(f"{what} closes on {key}"):
                window = self.open_window(title, open_it)
                self.settled(window)
                press_key(window, key)
                wait_until(lambda: window not in find_windows(".", pid=self.program.process.pid, timeout=0.2), 10,
                           f"{what} to close on {key}")
                self.assertTrue(wait_until_keys_handled(self.window), f"the program stopped taking input after {key}")

    def test_a_visitors_windows(self):
        self.start()
        opening = {
            "print preview": ("^Print Preview$", lambda: click_at(self.window, *PRINT_PREVIEW_BUTTON)),
            "help window": ("^Help$", lambda: self.choose(HELP_MENU, HELP_CONTENTS)),
            "About box": ("^About Wayfend$", lambda: self.choose(HELP_MENU, HELP_ABOUT)),
        }
        for what, (title, open_it) in opening.items():
            with self.subTest(what):
                # The preview offers Print as well as Close, printing being allowed.
                self.check_window(what, title, open_it, buttons=2 if what == "print preview" else 1)
        with self.subTest("a message box"):
            # Print with no printer on the computer: a message says so.
            self.check_window("the message box", "^Wayfend$", lambda: click_at(self.window, *PRINT_BUTTON))
        with self.subTest("the print preview's Print prints"):
            preview = self.open_window("^Print Preview$", lambda: click_at(self.window, *PRINT_PREVIEW_BUTTON))
            rect = self.settled(preview)
            x, y, width, height = min(self.buttons(rect), key=lambda button: button[0])
            # With no printer on the computer, printing says so.
            self.check_window("the preview's message box", "^Wayfend$", lambda: xdotool(
                "mousemove", "--sync", str(x + width // 2), str(y + height // 2), "click", "1"))
            self.close_by_click(preview, rect, "the print preview")
        # The window manager's own key, where there is one.
        window_manager_keys = ("alt+F4",) if self.window_manager else ()
        self.check_close_keys("the print preview", "^Print Preview$",
                              lambda: click_at(self.window, *PRINT_PREVIEW_BUTTON),
                              ("Escape", "ctrl+w", *window_manager_keys))
        self.check_close_keys("the help window", "^Help$", lambda: self.choose(HELP_MENU, HELP_CONTENTS),
                              ("Escape", "ctrl+w", *window_manager_keys))
        self.check_close_keys("the About box", "^About Wayfend$", lambda: self.choose(HELP_MENU, HELP_ABOUT),
                              ("ctrl+w",))
        with self.subTest("the first password's dialog shows a Cancel button"):
            self.check_window("Create a New Password", "^Create a New Password$",
                              lambda: press_key(self.window, "ctrl+shift+t"))
        self.assertIsNone(self.program.process.poll())

    def check_dialog_over_dialog(self, what, title, parent_title, open_parent, buttons=1):
        """A dialog opened from a button of another (its top-most button, the right-most of its
        row) belongs to that one, and opens over the page area all the same; both close with the
        mouse."""
        parent = self.open_window(parent_title, open_parent)
        try:
            parent_rect = self.settled(parent)
            x, y, width, height = min(self.buttons(parent_rect, band=parent_rect[3]),
                                      key=lambda button: (button[1] // ROW, -button[0]))
            self.check_window(what, title, lambda: xdotool("mousemove", "--sync", str(x + width // 2),
                                                           str(y + height // 2), "click", "1"),
                              owner=parent, buttons=buttons)
            self.close_by_click(parent, parent_rect, parent_title)
        finally:
            if parent in find_windows(".", pid=self.program.process.pid, timeout=0.2):
                request_close(parent)

    def test_the_administrators_dialogs(self):
        self.start(settings=[("Setup", "Magic", PASSWORD), DEBUG_MODE])
        self.check_window("the password dialog", "^Wayfend Administrator$",
                          lambda: press_key(self.window, "ctrl+shift+t"), buttons=2)
        with self.subTest("Change Password, over the password dialog"):
            self.check_dialog_over_dialog("Change Password", "^Change Password$", "^Wayfend Administrator$",
                                          lambda: press_key(self.window, "ctrl+shift+t"))
        login = self.open_window("^Wayfend Administrator$", lambda: press_key(self.window, "ctrl+shift+t"))
        xdotool("windowfocus", "--sync", login)
        xdotool("type", "--delay", "20", PASSWORD)
        xdotool("key", "Return")
        wait_until(lambda: not find_windows("^Wayfend Administrator$", pid=self.program.process.pid, timeout=0.2),
                   10, "the password dialog to close")
        # The mode's change rebuilds the tree, which shows its root again.
        self.open_website()
        x, y, width, _ = window_geometry(self.window)
        # The address row shows Go, Capture and Edit Address once the mode is on.
        row = (x + PAGE_AREA_LEFT, y + ADDRESS_ROW_TOP, width - PAGE_AREA_LEFT, ADDRESS_ROW_HEIGHT)
        admin_buttons = wait_until(lambda: len(find_buttons(row)) == 3 and sorted(find_buttons(row)), 10,
                                   "the administrator's buttons")
        capture = admin_buttons[1]
        dialogs = (
            ("Preferences", "^Preferences$", lambda: self.choose(EDIT_MENU, EDIT_PREFERENCES), 3),
            ("Network Settings", "^Network Settings$", lambda: self.choose(FILE_MENU, FILE_NETWORK_SETTINGS), 2),
            ("the website dialog", "^Add Website to List$",
             lambda: xdotool("mousemove", "--sync", str(capture[0] + capture[2] // 2),
                             str(capture[1] + capture[3] // 2), "click", "1"), 1),
            ("the problem report", "^Log an Error$", lambda: self.choose(DEBUG_MENU, DEBUG_LOG_PROBLEM), 2),
        )
        for what, title, open_it, buttons in dialogs:
            with self.subTest(what):
                self.check_window(what, title, open_it, buttons=buttons)
        with self.subTest("the group dialog, over the website dialog"):
            self.check_dialog_over_dialog("the group dialog", "^Add New Website Group$", "^Add Website to List$",
                                          dialogs[2][2])
        self.assertIsNone(self.program.process.poll())


class WithoutWindowManager(OwnWindows, unittest.TestCase):
    window_manager = False


class UnderOpenbox(OwnWindows, unittest.TestCase):
    window_manager = True


if __name__ == "__main__":
    unittest.main()
