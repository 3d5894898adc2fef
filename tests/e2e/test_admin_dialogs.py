"""The administrator's dialogs take only text that the files' lines can hold, in the real
program: a sites list file whose name holds a tab and a line break is refused by Preferences'
Browse with a message (such a name once set Welcome to an unlisted start page), and the website
dialog refuses an address holding a tab or a line break with a message instead of changing it, as
the rename-group dialog does a group name; neither the settings file nor the sites list changes."""

import os
import shutil
import subprocess
import time
import unittest

from wayfend_e2e import (WAYFENDCTL, ProgramFolder, RunningProgram, WindowManagerPerClass, answer_message_box, click_at,
                         find_windows, open_context_menu, press_key, wait_for_menu, wait_until_closed,
                         wait_until_drawn, wait_until_handled, window_geometry, write_clipboard, write_sites_list,
                         xdotool)

PASSWORD = "kiosk7"  # an older installation's plain password
TREE_X, GROUP_ROW_Y, WEBSITE_ROW_Y = 80, 102, 125
LISTED_URL = "http://127.0.0.1:9/start"
# Preferences' OK button, as a fraction of the dialog's width and height.
PREFERENCES_OK = (0.765, 0.885)
# The website dialog's address entry, as a fraction of the dialog's width and height.
URL_ENTRY = (0.56, 0.61)
PATH_MESSAGE = ("The sites file path and name cannot contain a tab or a line break. Rename the file or its folder, "
                "or choose another file.")
URL_MESSAGE = "The website address cannot contain a tab or a line break. Correct the address before choosing OK."
GROUP_MESSAGE = "The group name cannot contain a tab or a line break. Type the new name on one line."


class AdministratorDialogs(WindowManagerPerClass, unittest.TestCase):
    def setUp(self):
        self.folder = ProgramFolder(settings=[("Setup", "Name", "Wayfend"), ("Setup", "Magic", PASSWORD)])
        self.addCleanup(self.folder.remove)
        self.sites_file = os.path.join(self.folder.resources, "wayfend.wfd")
        write_sites_list(self.sites_file, [("Test", "Listed", LISTED_URL)])
        # The file chooser saves its state through GSettings; with dconf out of reach GLib warns
        # from another thread, which can split the program's message line on standard error.
        self.program = RunningProgram(self.folder,
                                      env=dict(os.environ, HOME=self.folder.path, GSETTINGS_BACKEND="memory"))
        self.addCleanup(self.program.stop)
        windows = find_windows("^Wayfend$", pid=self.program.process.pid)
        self.assertTrue(windows, "the main window did not appear")
        self.window = windows[0]
        wait_until_drawn(self.window)
        press_key(self.window, "ctrl+shift+t")
        login = self.dialog("Wayfend Administrator")
        xdotool("windowfocus", "--sync", login)
        xdotool("type", "--delay", "20", PASSWORD)
        xdotool("key", "Return")
        wait_until_closed(self.program, "^Wayfend Administrator$")

    def dialog(self, title, timeout=10):
        windows = find_windows(f"^{title}$", pid=self.program.process.pid, timeout=timeout)
        self.assertTrue(windows, f"no window {title!r}")
        return windows[-1]

    def placed(self, window, timeout=10):
        """The window's geometry once it has settled where it is shown (a window manager places a
        dialog once it is mapped): the same twice a moment apart."""
        deadline = time.monotonic() + timeout
        before = None
        while True:
            now = window_geometry(window)
            if now == before:
                return now
            self.assertLess(time.monotonic(), deadline, f"the window moves on: {before} then {now}")
            before = now
            time.sleep(0.2)

    def assert_handled(self):
        """Waits until the program has handled every key press and click sent to it so far."""
        self.assertTrue(wait_until_handled(self.window), "the program did not answer")

    def settings(self):
        dump = subprocess.run([WAYFENDCTL, "settings", "dump", self.folder.settings_file()], capture_output=True,
                              text=True, check=True).stdout
        return {tuple(line.split("\t")[:2]): line.split("\t", 2)[2] for line in dump.splitlines()}

    def assert_message(self, expected):
        self.assertEqual(self.program.wait_for_message(timeout=10), expected)
        answer_message_box(self.program, self.window)

    def test_preferences_refuse_a_sites_file_name_with_a_tab_or_line_break(self):
        crafted = os.path.join(self.folder.resources, "a\nSetup\tWelcome\thttp:x.wfd")
        shutil.copy(self.sites_file, crafted)
        before = self.settings()

        # Edit by its mnemonic; "Preferences..." is its last entry, one up from the first.
        wait_for_menu(self.program, lambda: press_key(self.window, "alt+e"))
        xdotool("key", "Up", "Return")
        preferences = self.dialog("Preferences")
        xdotool("windowfocus", "--sync", preferences)
        xdotool("key", "Tab", "space")  # from the path box to Browse...
        chooser = self.dialog("Open")
        # The chooser opens on the current file; the crafted name sorts first in its folder.
        xdotool("windowfocus", "--sync", chooser)
        xdotool("key", "Home", "Return")
        self.assert_message(PATH_MESSAGE)
        wait_until_closed(self.program, "^Open$")

        # The box kept the old path: OK stores nothing for it and posts no reload.
        preferences = self.dialog("Preferences")
        _, _, width, height = window_geometry(preferences)
        click_at(preferences, int(width * PREFERENCES_OK[0]), int(height * PREFERENCES_OK[1]))
        wait_until_closed(self.program, "^Preferences$")
        self.assertEqual(find_windows("^Preferences$", pid=self.program.process.pid, timeout=0.2), [])
        after = self.settings()
        self.assertNotIn(("Setup", "SitesFile"), after)
        self.assertNotIn(("Setup", "Welcome"), after)
        self.assertEqual({key: value for key, value in after.items() if key in before}, before)

    def test_website_dialog_refuses_an_address_with_a_tab_or_line_break(self):
        with open(self.sites_file, "rb") as sites:
            sites_before = sites.read()
        open_context_menu(self.program, self.window, TREE_X, WEBSITE_ROW_Y)
        xdotool("key", "Down", "Return")  # "Change Website..."
        dialog = self.dialog("Change Website Information")
        _, _, width, height = self.placed(dialog)
        click_at(dialog, int(width * URL_ENTRY[0]), int(height * URL_ENTRY[1]))
        for pasted in (f"{LISTED_URL}\tEvil\thttp://127.0.0.2/", f"{LISTED_URL}\r\nEvil\tEvil\thttp://127.0.0.2/",
                       f"{LISTED_URL}\nx"):
            with self.subTest(pasted=pasted):
                write_clipboard(pasted)
                xdotool("windowfocus", "--sync", dialog)
                xdotool("key", "ctrl+a", "ctrl+v", "Return")
                self.assert_message(URL_MESSAGE)
                # The dialog stays open with the text as it was typed.
                self.assert_handled()
                self.assertTrue(find_windows("^Change Website Information$", pid=self.program.process.pid,
                                             timeout=2))
        press_key(dialog, "Escape")
        wait_until_closed(self.program, "^Change Website Information$")
        self.assertEqual(find_windows("^Change Website Information$", pid=self.program.process.pid, timeout=0.2), [])
        with open(self.sites_file, "rb") as sites:
            self.assertEqual(sites.read(), sites_before)

    def test_rename_group_dialog_refuses_a_name_with_a_tab_or_line_break(self):
        with open(self.sites_file, "rb") as sites:
            sites_before = sites.read()
        open_context_menu(self.program, self.window, TREE_X, GROUP_ROW_Y)
        xdotool("key", "Up", "Up", "Return")  # "Rename Group...", one above the menu's last entry
        dialog = self.dialog("Rename a Website Group")
        for pasted in ("Renamed\tEvil\thttp://127.0.0.2/", "Renamed\r\nEvil", "Renamed\n"):
            with self.subTest(pasted=pasted):
                write_clipboard(pasted)
                xdotool("windowfocus", "--sync", dialog)
                xdotool("key", "ctrl+a", "ctrl+v", "Return")
                self.assert_message(GROUP_MESSAGE)
                self.assert_handled()
                self.assertTrue(find_windows("^Rename a Website Group$", pid=self.program.process.pid, timeout=2))
        press_key(dialog, "Escape")
        wait_until_closed(self.program, "^Rename a Website Group$")
        self.assertEqual(find_windows("^Rename a Website Group$", pid=self.program.process.pid, timeout=0.2), [])
        with open(self.sites_file, "rb") as sites:
            self.assertEqual(sites.read(), sites_before)


class AdministratorDialogsUnderOpenbox(AdministratorDialogs):
    window_manager = True


if __name__ == "__main__":
    unittest.main()
