"""The kiosk session on the real program, on an X server of its own as a display manager starts
one: the session launcher runs Wayfend alone, over the whole screen; the user finds no way out
(the keys that leave a program on a desktop do nothing, File, Exit is greyed and does nothing);
the administrator's File, Exit ends the session, and nothing of it stays behind. Once as the
account that runs the tests, once as an unprivileged account on a root-owned program folder, as
a kiosk runs it."""

import os
import pwd
import shutil
import tempfile
import time
import unittest

import sessions
from wayfend_e2e import (ProgramFolder, RunningProcess, close_menu, find_windows, hover_entry, open_menu, press_key,
                         wait_until_drawn, wait_until_keys_handled, window_geometry, window_name, xdotool)

PASSWORD = "kiosk-pw-7"
FILE_MENU = (19, 12)
FILE_EXIT = 4  # the File menu's entries, separators left out
UNPRIVILEGED = "nobody"
# Keys that close a window, quit a program, switch to another or reach the system elsewhere.
LEAVING_KEYS = ("alt+F4", "ctrl+q", "ctrl+w", "alt+Tab", "super", "ctrl+Escape", "ctrl+alt+Delete",
                "ctrl+alt+BackSpace", "ctrl+alt+F1", "F11", "Escape")


def top_level_windows(*condition):
    """The windows on the screen itself (not the windows inside them), that meet the condition."""
    screen = set(xdotool("search", "--maxdepth", "0", "--name", "", check=False).split())
    found = xdotool("search", "--maxdepth", "1", "--onlyvisible", *condition, "--name", "", check=False).split()
    return set(found) - screen


class KioskSession(unittest.TestCase):
    def start_session(self, user):
        self.server = sessions.XServer()
        self.addCleanup(self.server.close)
        self.enterContext(sessions.display(self.server.name))
        folder = ProgramFolder(settings=[("Setup", "Name", "Wayfend"), ("Setup", "Magic",
                                                                        sessions.argon2id_hash(PASSWORD))])
        self.addCleanup(folder.remove)
        home = tempfile.mkdtemp(prefix="wayfend-kiosk-home-")
        self.addCleanup(shutil.rmtree, home, ignore_errors=True)
        argv = [sessions.launcher("wayfend-session.in", folder.program(), folder.path)]
        if user:
            # The program folder as the package installs it: root's, readable by all.
            os.chmod(folder.path, 0o755)
            account = pwd.getpwnam(user)
            os.chown(home, account.pw_uid, account.pw_gid)
            argv = ["setpriv", f"--reuid={account.pw_uid}", f"--regid={account.pw_gid}", "--init-groups", "--", *argv]
        # The environment a display manager gives a session: its display and its account's home.
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "DISPLAY": self.server.name, "HOME": home,
               "NO_AT_BRIDGE": "1"}
        self.session = RunningProcess(argv, env)
        self.addCleanup(self.session.stop)
        windows = find_windows("^Wayfend$", pid=self.session.process.pid)
        self.assertTrue(windows, "the main window did not appear:\n" + "\n".join(self.session.lines))
        self.window = windows[0]
        self.assertTrue(wait_until_drawn(self.window), "the start page and the tree were not drawn")

    def assert_exit_greyed(self, greyed):
        entries = open_menu(self.session, self.window, FILE_MENU)
        self.assertIsNotNone(entries, "the File menu did not open")
        self.assertEqual(entries[FILE_EXIT].greyed, greyed)
        return entries[FILE_EXIT]

    def choose(self, entry):
        hover_entry(entry)
        xdotool("click", "1")

    def enter_administrator_mode(self):
        press_key(self.window, "ctrl+shift+t")
        dialogs = find_windows("^Wayfend Administrator$", pid=self.session.process.pid, timeout=10)
        self.assertTrue(dialogs, "no password dialog")
        xdotool("windowfocus", "--sync", dialogs[-1])
        xdotool("type", "--delay", "20", PASSWORD)
        xdotool("key", "Return")
        deadline = time.monotonic() + 10
        while find_windows("^Wayfend Administrator$", pid=self.session.process.pid, timeout=0.5):
            self.assertLess(time.monotonic(), deadline, "the password dialog stayed")

    def test_the_program_alone_that_only_the_administrator_ends(self):
        for user in (None, UNPRIVILEGED):
            if user and os.geteuid() != 0:
                continue  # only root may start a session as another account
            with self.subTest(user=user or "the test's account"):
                self.start_session(user)
                pid = self.session.process.pid

                # Only the program's windows are on the display: its frame over the whole
                # screen and its mode indicator; no desktop, panel or window manager.
                shown = top_level_windows()
                ours = top_level_windows("--pid", str(pid))
                self.assertEqual(shown, ours, [window_name(window) for window in shown])
                self.assertEqual(sorted(window_name(window) for window in shown), ["WFDSignal", "Wayfend"])
                self.assertEqual(window_geometry(self.window), (0, 0, *sessions.SCREEN))

                # The keys that leave a program or switch away on a desktop do nothing here.
                for key in LEAVING_KEYS:
                    press_key(self.window, key)
                    handled = wait_until_keys_handled(self.window)
                    self.assertIsNone(self.session.process.poll(), f"{key} ended the session")
                    self.assertEqual(top_level_windows(), shown, f"{key}: windows came or went")
                    self.assertTrue(handled, f"{key}: the program stopped taking keys")

                # The user's File, Exit is greyed, and choosing it ends nothing: the program still
                # takes keys once it has dealt with the choice.
                self.choose(self.assert_exit_greyed(True))
                handled = wait_until_keys_handled(self.window)
                self.assertIsNone(self.session.process.poll(), "the session ended")
                self.assertTrue(handled, "the program stopped taking keys after the choice")
                close_menu()

                # The administrator's File, Exit ends the program, the session with it, and
                # every process the session started.
                self.enter_administrator_mode()
                tree = sessions.descendants(pid)
                self.assertGreater(len(tree), 1, "the program started no engine processes")
                self.choose(self.assert_exit_greyed(False))
                self.assertEqual(self.session.wait(15), 0, "\n".join(self.session.lines))
                deadline = time.monotonic() + 15
                while any(sessions.running(process) for process in tree) and time.monotonic() < deadline:
                    time.sleep(0.2)
                self.assertEqual([process for process in tree if sessions.running(process)], [])
                self.doCleanups()


if __name__ == "__main__":
    unittest.main()
