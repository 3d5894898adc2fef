"""The kiosk session on the real program, on an X server of its own as a display manager starts
one (one that resets when its last client leaves): the session launcher runs Wayfend alone, over
the whole screen; the user finds no way out (the keys that leave a program on a desktop do
nothing, File, Exit is greyed and does nothing); the administrator's File, Exit ends the
session, and nothing of it stays behind. Once as the account that runs the tests, once as an
unprivileged account on a root-owned program folder, as a kiosk runs it. A program that ends in
any other way (here: its start page failed) is started again by the session, and the X server's
own keys stay off while it runs."""

import contextlib
import os
import pwd
import shutil
import subprocess
import tempfile
import time
import unittest

import sessions
from wayfend_e2e import (LoopbackSite, ProgramFolder, RunningProcess, close_menu, find_windows, hover_entry, open_menu, press_key,
                         wait_until, wait_until_drawn, wait_until_keys_handled, window_geometry, window_name, xdotool)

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


def server_options():
    """The XKB options the X server holds now (asked again while a server that resets does)."""
    query = wait_until(lambda: subprocess.run(["setxkbmap", "-query"], capture_output=True, text=True).stdout,
                       10, "an answer of the X server")
    return next((line.split()[1].split(",") for line in query.splitlines() if line.startswith("options:")), [])


class KioskSession(unittest.TestCase):
    def start_session(self, user, settings=(), env=None, window_shown=True):
        self.server = sessions.XServer()
        self.addCleanup(self.server.close)
        self.enterContext(sessions.display(self.server.name))
        folder = ProgramFolder(settings=[("Setup", "Name", "Wayfend"),
                                         ("Setup", "Magic", sessions.argon2id_hash(PASSWORD)), *settings])
        self.addCleanup(folder.remove)
        self.folder = folder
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
               "NO_AT_BRIDGE": "1", **(env or {})}
        self.session = RunningProcess(argv, env)
        self.addCleanup(self.session.stop)
        if window_shown:
            self.wait_for_program_window()

    def program_pid(self, other_than=None, timeout=30):
        """The id of the program the session runs now (not `other_than`)."""
        program = os.path.realpath(self.folder.program())
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            for pid in sessions.descendants(self.session.process.pid):
                with contextlib.suppress(OSError):
                    if pid != other_than and os.readlink(f"/proc/{pid}/exe") == program:
                        return pid
            time.sleep(0.1)
        raise AssertionError("the session runs no program:\n" + "\n".join(self.session.lines))

    def wait_for_program_window(self, other_than=None):
        self.pid = self.program_pid(other_than)
        windows = find_windows("^Wayfend$", pid=self.pid)
        self.assertTrue(windows, "the main window did not appear:\n" + "\n".join(self.session.lines))
        self.window = windows[0]
        self.assertTrue(wait_until_drawn(self.window, timeout=30),
                        "the start page and the tree were not drawn:\n" + "\n".join(self.session.lines))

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
        dialogs = find_windows("^Wayfend Administrator$", pid=self.pid, timeout=10)
        self.assertTrue(dialogs, "no password dialog")
        xdotool("windowfocus", "--sync", dialogs[-1])
        xdotool("type", "--delay", "20", PASSWORD)
        xdotool("key", "Return")
        deadline = time.monotonic() + 10
        while find_windows("^Wayfend Administrator$", pid=self.pid, timeout=0.5):
            self.assertLess(time.monotonic(), deadline, "the password dialog stayed")

    def test_the_program_alone_that_only_the_administrator_ends(self):
        for user in (None, UNPRIVILEGED):
            if user and os.geteuid() != 0:
                continue  # only root may start a session as another account
            with self.subTest(user=user or "the test's account"):
                self.start_session(user)
                pid = self.pid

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
                    self.assertTrue(sessions.running(pid), f"{key} ended the program")
                    self.assertEqual(top_level_windows(), shown, f"{key}: windows came or went")
                    self.assertTrue(handled, f"{key}: the program stopped taking keys")

                # The user's File, Exit is greyed, and choosing it ends nothing: the program still
                # takes keys once it has dealt with the choice.
                self.choose(self.assert_exit_greyed(True))
                handled = wait_until_keys_handled(self.window)
                self.assertIsNone(self.session.process.poll(), "the session ended")
                self.assertTrue(sessions.running(pid), "the program ended")
                self.assertTrue(handled, "the program stopped taking keys after the choice")
                close_menu()

                # The administrator's File, Exit ends the program, the session with it, and
                # every process the session started.
                self.enter_administrator_mode()
                tree = sessions.descendants(self.session.process.pid)
                self.assertGreater(len(tree), 1, "the program started no engine processes")
                self.choose(self.assert_exit_greyed(False))
                self.assertEqual(self.session.wait(15), 0, "\n".join(self.session.lines))
                deadline = time.monotonic() + 15
                while any(sessions.running(process) for process in tree) and time.monotonic() < deadline:
                    time.sleep(0.2)
                self.assertEqual([process for process in tree if sessions.running(process)], [])
                self.doCleanups()

    def test_a_program_that_failed_comes_back_by_itself_with_the_server_keys_off(self):
        site = LoopbackSite("127.0.0.1")
        self.addCleanup(site.close)
        site.page("/start", "<title>down</title>the start site is down", status=503)
        # The session's X server resets when its last client leaves: an option set by a client
        # that leaves is forgotten at once.
        server = sessions.XServer()
        with sessions.display(server.name):
            subprocess.run(["setxkbmap", "-option", "srvrkeys:none"], check=True)
            self.assertNotIn("srvrkeys:none", server_options())
        server.close()
        # The test's waits only: a second at most.
        self.start_session(None, settings=[("Setup", "Welcome", site.url("/start"))],
                           env={"WAYFEND_KIOSK_MAX_WAIT": "1"}, window_shown=False)

        # The start page fails: the message names the cause, goes by itself on a kiosk, and the
        # program ends; the session starts it again, and again, while the site is down.
        message = self.session.wait_for_message()
        self.assertEqual(message, "The start page's server answered with an error: 503 Service Unavailable.\\n\t"
                                  f"{site.url('/start')}\\n\\nWayfend will now close.\\n"
                                  "After the server works again, Wayfend starts again by itself.")
        ended = "wayfend-session: Wayfend ended with status 1"
        self.assertIsNotNone(self.session.wait_for_line(ended), "\n".join(self.session.lines))
        self.assertIsNotNone(self.session.wait_for_message(), "the program was not started again")

        # The site comes back: so does the kiosk, with nobody's help.
        site.page("/start", "<title>up</title><body style='background:#000'>the start site is up")
        self.assertIsNotNone(self.session.wait_for_line(ended), "\n".join(self.session.lines))
        self.wait_for_program_window()
        self.assertIsNone(self.session.process.poll())
        self.assertTrue(site.requests.count("/start") >= 3, site.requests)
        # The program holds its connection: the option it set stays with the server.
        wait_until(lambda: "srvrkeys:none" in server_options(), 10, "the server's keys turned off")
        keymap = subprocess.run(["xkbcomp", "-xkb", self.server.name, "-"], capture_output=True, text=True,
                                check=True).stdout
        symbols = keymap.split("xkb_symbols")[1]
        f1 = next(line for line in symbols.splitlines() if "key <FK01>" in line)
        self.assertNotIn("XF86Switch_VT_1", f1)
        self.assertNotIn("Terminate_Server", symbols)

        # The administrator's Exit ends the session.
        self.enter_administrator_mode()
        self.choose(self.assert_exit_greyed(False))
        self.assertEqual(self.session.wait(15), 0, "\n".join(self.session.lines))


if __name__ == "__main__":
    unittest.main()
