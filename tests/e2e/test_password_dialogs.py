"""The password dialogs where the settings file can be written: Return in the second entry of
Create a New Password and of Change Password presses their button, Cancel leaves without a
password; after the third wrong password in a row the next try waits (shortened here through
WAYFEND_PASSWORD_WAIT_MS, which can only lower it), while the dialog still answers at once; each
refusal goes to the debug log without the password, and a right password ends the row."""

import glob
import os
import subprocess
import time
import unittest

from wayfend_e2e import (type_text, wait_for_window, WAYFENDCTL, ProgramFolder, RunningProgram, find_windows, press_key, wait_until_closed,
                         wait_until_drawn, xdotool)

PASSWORD = "Right-pass1"
WRONG = "Wrong-pass9"
DEBUG_MODE = ("Setup", "DebugView", "5813")
WAIT_MS = 1500


class PasswordDialogs(unittest.TestCase):
    def start(self, settings=()):
        self.folder = ProgramFolder(settings=[("Setup", "Name", "Wayfend"), *settings])
        self.addCleanup(self.folder.remove)
        env = dict(os.environ, HOME=self.folder.path, WAYFEND_PASSWORD_WAIT_MS=str(WAIT_MS))
        self.program = RunningProgram(self.folder, env=env)
        self.addCleanup(self.program.stop)
        self.window = wait_for_window(self.program, "Wayfend", timeout=30)
        self.assertIsNotNone(self.window, "the main window did not appear")
        wait_until_drawn(self.window)

    def toggle(self, expect):
        press_key(self.window, "ctrl+shift+t")
        dialog = wait_for_window(self.program, expect)
        self.assertIsNotNone(dialog, f"no {expect} dialog")
        return dialog

    def assert_closes(self, title, timeout=10):
        self.assertTrue(wait_until_closed(self.program, f"^{title}$", timeout=timeout), f"{title} stayed open")

    def in_admin_mode(self):
        """Told by the next shortcut: in the mode it leaves at once, without a dialog; out of it,
        the dialog that opens is closed again."""
        press_key(self.window, "ctrl+shift+t")
        asked = wait_for_window(self.program, "Wayfend Administrator", timeout=3)
        if asked:
            press_key(asked, "Escape")
            self.assert_closes("Wayfend Administrator")
        return asked is None

    def stored_magic(self):
        result = subprocess.run(
            [WAYFENDCTL, "settings", "get", self.folder.settings_file(), "Setup", "Magic", "--default", ""],
            capture_output=True, text=True)
        return result.stdout.rstrip("\n")

    def test_return_in_the_second_entry_creates_the_password_and_cancel_leaves_without_one(self):
        self.start()
        create = self.toggle("Create a New Password")
        type_text(create, PASSWORD)
        xdotool("key", "Tab")
        xdotool("key", "Tab", "space")  # past the confirmation to Create Password, then Cancel
        self.assert_closes("Create a New Password")
        self.assertEqual(self.stored_magic(), "")

        create = self.toggle("Create a New Password")
        type_text(create, PASSWORD)
        xdotool("key", "Tab")
        type_text(create, PASSWORD)
        xdotool("key", "Return")
        self.assert_closes("Create a New Password")
        self.assertTrue(self.stored_magic().startswith("$argon2id$"))
        # The mode stays off; the next shortcut asks for the new password.
        login = self.toggle("Wayfend Administrator")
        type_text(login, PASSWORD)
        xdotool("key", "Return")
        self.assert_closes("Wayfend Administrator")
        self.assertTrue(self.in_admin_mode())

    def create_password(self):
        create = self.toggle("Create a New Password")
        for key in ("Tab", "Return"):
            type_text(create, PASSWORD)
            xdotool("key", key)
        self.assert_closes("Create a New Password")

    def test_return_in_the_confirmation_changes_the_password(self):
        self.start()
        self.create_password()
        login = self.toggle("Wayfend Administrator")
        xdotool("windowfocus", "--sync", login)
        xdotool("key", "Tab", "space")  # from the entry to "Change Password..."
        change = wait_for_window(self.program, "Change Password")
        self.assertIsNotNone(change, "no Change Password dialog")
        type_text(change, PASSWORD)
        for key in ("Tab", "Tab"):
            xdotool("key", key)
            type_text(change, "New-pass2")
        xdotool("key", "Return")
        self.assert_closes("Change Password")
        # The password dialog enters the mode with the new password.
        self.assert_closes("Wayfend Administrator")
        self.assertTrue(self.in_admin_mode())  # and leaves it
        login = self.toggle("Wayfend Administrator")
        type_text(login, "New-pass2")
        xdotool("key", "Return")
        self.assert_closes("Wayfend Administrator")
        self.assertTrue(self.in_admin_mode())

    def test_third_wrong_password_in_a_row_makes_the_next_try_wait(self):
        self.start(settings=[DEBUG_MODE])
        self.create_password()

        def wrong_try():
            login = self.toggle("Wayfend Administrator")
            type_text(login, WRONG)
            xdotool("key", "Return")
            self.assert_closes("Wayfend Administrator")

        # Two wrong passwords cost nothing: the third try is taken at once.
        for _ in range(2):
            wrong_try()
        wrong_try()
        refused_at = time.monotonic()

        # The dialog answers during the wait: Escape closes it at once, and it opens again.
        login = self.toggle("Wayfend Administrator")
        press_key(login, "Escape")
        self.assert_closes("Wayfend Administrator", timeout=WAIT_MS / 1000 + 5)

        # The right password is taken only once the wait is over: Return does nothing before.
        login = self.toggle("Wayfend Administrator")
        type_text(login, PASSWORD)
        deadline = time.monotonic() + 15
        while find_windows("^Wayfend Administrator$", pid=self.program.process.pid, timeout=0.01):
            self.assertLess(time.monotonic(), deadline, "the right password was never taken")
            xdotool("key", "--window", login, "Return")
            time.sleep(0.1)
        taken_at = time.monotonic()
        self.assertGreaterEqual(taken_at - refused_at, WAIT_MS / 1000, "a try was taken during the wait")
        self.assertTrue(self.in_admin_mode())

        # The right password ended the row: one wrong password now is taken, and costs nothing.
        press_key(self.window, "ctrl+shift+t")  # leave the mode
        wrong_try()
        login = self.toggle("Wayfend Administrator")
        type_text(login, PASSWORD)
        xdotool("key", "Return")
        self.assert_closes("Wayfend Administrator", timeout=WAIT_MS / 1000 + 5)
        self.assertTrue(self.in_admin_mode())

        logs = glob.glob(os.path.join(self.folder.path, "Temp", "*.log"))
        self.assertEqual(len(logs), 1, logs)
        with open(logs[0], "rb") as log:
            text = log.read().decode("utf-8", "replace")
        lines = text.splitlines()
        for count in (1, 2):
            self.assertIn(f"Wrong administrator password in the password dialog ({count} in a row)", lines)
        self.assertIn(f"Wrong administrator password in the password dialog (3 in a row); the next try waits "
                      f"{WAIT_MS} ms", text)
        self.assertNotIn(WRONG, text)
        self.assertNotIn(PASSWORD, text)


if __name__ == "__main__":
    unittest.main()
