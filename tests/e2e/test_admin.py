"""Administrator mode in the real program: the first Ctrl+Shift+T asks for a new password,
which is stored as an Argon2id hash and never in the clear; the next one asks for it and turns
the mode on; the mode goes off at once, and a wrong password does not turn it on."""

import os
import subprocess
import time
import unittest

from wayfend_e2e import (WAYFENDCTL, ProgramFolder, RunningProgram, find_windows, press_key, wait_until_closed,
                         wait_until_drawn, wait_until_handled, xdotool)

PASSWORD = "kiosk-admin-7"


class AdministratorMode(unittest.TestCase):
    def setUp(self):
        self.folder = ProgramFolder(settings=[("Setup", "Name", "Wayfend")])
        self.addCleanup(self.folder.remove)
        self.program = RunningProgram(self.folder, env=dict(os.environ, HOME=self.folder.path))
        self.addCleanup(self.program.stop)
        windows = find_windows("^Wayfend$", pid=self.program.process.pid)
        self.assertTrue(windows)
        self.window = windows[0]
        wait_until_drawn(self.window)

    def magic(self):
        return subprocess.run([WAYFENDCTL, "settings", "get", self.folder.settings_file(), "Setup", "Magic",
                               "--default", ""],
                              capture_output=True, text=True, check=True).stdout.strip()

    def dialog(self, title):
        windows = find_windows(f"^{title}$", pid=self.program.process.pid, timeout=10)
        self.assertTrue(windows, f"no dialog {title!r}")
        return windows[-1]

    def type_into(self, window, text):
        xdotool("windowfocus", "--sync", window)
        xdotool("type", "--delay", "20", text)

    def test_first_password_is_stored_hashed_and_the_mode_toggles(self):
        press_key(self.window, "ctrl+shift+t")
        create = self.dialog("Create a New Password")
        self.type_into(create, PASSWORD)
        xdotool("key", "Tab")
        self.type_into(create, PASSWORD)
        # Enter in the second entry presses Create Password, the dialog's default button.
        xdotool("key", "Return")
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline and not self.magic().startswith("$argon2id$"):
            time.sleep(0.3)
        stored = self.magic()
        self.assertTrue(stored.startswith("$argon2id$"), stored)
        self.assertNotIn(PASSWORD, stored)
        self.assertFalse(any(PASSWORD in line for line in self.program.lines))
        with open(self.folder.settings_file(), "rb") as settings:
            self.assertNotIn(PASSWORD.encode(), settings.read())

        # The mode is still off: the next shortcut asks for the new password and turns it on.
        wait_until_closed(self.program, "^Create a New Password$")
        press_key(self.window, "ctrl+shift+t")
        login = self.dialog("Wayfend Administrator")
        self.type_into(login, PASSWORD)
        xdotool("key", "Return")
        wait_until_closed(self.program, "^Wayfend Administrator$")
        self.assertEqual(find_windows("^Wayfend Administrator$", pid=self.program.process.pid, timeout=1), [])
        self.assertIsNone(self.program.wait_for_message(timeout=1))

        # In administrator mode the shortcut leaves it at once, without a dialog; then it asks
        # for the password again. A wrong one leaves the mode off without a word: the next
        # shortcut asks once more.
        press_key(self.window, "ctrl+shift+t")
        # The shortcut's command has run to its end once the program answers; a dialog it opened
        # would be on screen by then.
        self.assertTrue(wait_until_handled(self.window), "the program did not answer")
        self.assertEqual(find_windows("^Wayfend Administrator$", pid=self.program.process.pid, timeout=1), [])
        press_key(self.window, "ctrl+shift+t")
        login = self.dialog("Wayfend Administrator")
        self.type_into(login, "wrong-password")
        xdotool("key", "Return")
        wait_until_closed(self.program, "^Wayfend Administrator$")
        self.assertIsNone(self.program.wait_for_message(timeout=1))
        press_key(self.window, "ctrl+shift+t")
        self.dialog("Wayfend Administrator")


if __name__ == "__main__":
    unittest.main()
