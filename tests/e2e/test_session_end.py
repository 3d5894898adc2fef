"""The real program in debug mode when the session ends under it: SIGTERM, SIGHUP and SIGINT,
and the loss of its display (the X server goes away, as at a logout), end it through its own
shut-down, as File Exit does. The shut-down shows in the log folder: a run that counted nothing
leaves no log, and a run that did leaves a log that ends with its closing line."""

import os
import random
import re
import shutil
import signal
import subprocess
import tempfile
import time
import unittest

from wayfend_e2e import (ProgramFolder, RunningProcess, RunningProgram, WindowManager, dismiss_message_box,
                         find_windows, window_geometry)

DEBUG_MODE = ("Setup", "DebugView", "5813")
# The start-up trace: three boxes, each entry counted in the log.
TRACE = ("Setup", "DebugStartup", "1")
TRACE_BOXES = ("Profile settings checked, logon next.", "Ready to show main window.", "Startup complete")
LOG_CLOSED = re.compile(r"\r\n\r\nLog terminated \w+day, \w+ \d\d, \d{4}  \d\d:\d\d:\d\d \(UTC\)\r\n\r\n\r\n$")


class OwnDisplay:
    """An X server of the test's own, on a display number the server picks, which the test can
    take away from under the program."""

    def __init__(self):
        read_end, write_end = os.pipe()
        self.server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24",
                                        "-nolisten", "tcp"], pass_fds=(write_end,), stderr=subprocess.DEVNULL)
        os.close(write_end)
        number = b""
        with os.fdopen(read_end, "rb") as announced:
            number = announced.readline().strip()
        if not number:
            self.server.kill()
            raise RuntimeError("Xvfb did not start")
        self.name = ":" + number.decode()

    def stop(self):
        if self.server.poll() is None:
            self.server.kill()
            self.server.wait()


class SessionEnd(unittest.TestCase):
    def start(self, traced=False, own_process_group=False):
        """The program in debug mode with its main window up. With the trace on, its boxes are
        answered first, so the log has counted entries. In a process group of its own, as a
        terminal starts it, it can be signalled with its web processes, as Ctrl+C does."""
        self.folder = ProgramFolder(settings=[DEBUG_MODE, TRACE] if traced else [DEBUG_MODE])
        self.addCleanup(self.folder.remove)
        env = dict(os.environ, HOME=self.folder.path)
        if own_process_group:
            # setsid runs the program in the same process, leader of a new group.
            self.program = RunningProcess(["setsid", self.folder.program()], env)
        else:
            self.program = RunningProgram(self.folder, env=env)
        self.addCleanup(self.program.stop)
        if traced:
            for expected in TRACE_BOXES:
                self.assertEqual(self.program.wait_for_message(), expected)
                dismiss_message_box(self.program)
        self.assertTrue(self.main_window_shown(), "the main window did not appear")

    def main_window_shown(self, timeout=30):
        """Waits for the main window: the program's window of its name that fills the screen (a
        message box carries the name too)."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            for window in find_windows("^Wayfend$", pid=self.program.process.pid, timeout=1):
                try:
                    if window_geometry(window)[2] > 800:
                        return True
                except subprocess.CalledProcessError:
                    pass  # a box that went meanwhile
            time.sleep(0.1)
        return False

    def logs(self):
        folder = os.path.join(self.folder.path, "Temp")
        texts = []
        for name in os.listdir(folder):
            with open(os.path.join(folder, name), "rb") as log:
                texts.append(log.read().decode())
        return texts

    def assert_log_closed_with(self, entries):
        logs = self.logs()
        self.assertEqual(len(logs), 1, logs)
        for entry in entries:
            self.assertIn(entry + "\r\n", logs[0])
        self.assertRegex(logs[0], LOG_CLOSED)

    def test_each_signal_ends_the_program_through_its_shut_down(self):
        for number in (signal.SIGTERM, signal.SIGHUP, signal.SIGINT):
            with self.subTest(signal.Signals(number).name, run="nothing counted"):
                self.start()
                self.program.process.send_signal(number)
                # 128 plus the signal's number, as a shell reports it: not File Exit's 0.
                self.assertEqual(self.program.wait(), 128 + number)
                self.assertEqual(self.logs(), [])
            with self.subTest(signal.Signals(number).name, run="entries counted"):
                self.start(traced=True)
                self.program.process.send_signal(number)
                self.assertEqual(self.program.wait(), 128 + number)
                self.assert_log_closed_with(TRACE_BOXES)

    def test_ctrl_c_in_a_terminal_ends_the_program_and_its_web_processes_through_the_shut_down(self):
        self.start(traced=True, own_process_group=True)
        group = self.program.process.pid
        # The engine ends the program on the spot when the sandbox of a web process it is
        # starting dies before it reports in, which the group's signal would do; the signal comes
        # once the program's processes are all up.
        from test_robustness import process_tree
        settled, seen, since = False, None, time.monotonic()
        deadline = since + 15
        while not settled and time.monotonic() < deadline:
            tree = sorted(process_tree(group))
            if tree != seen:
                seen, since = tree, time.monotonic()
            settled = time.monotonic() - since >= 1.0
            time.sleep(0.1)
        self.assertTrue(settled, "the program's processes did not settle")
        os.killpg(group, signal.SIGINT)
        self.assertEqual(self.program.wait(), 128 + signal.SIGINT, "\n".join(self.program.lines))
        self.assert_log_closed_with(TRACE_BOXES)
        # Nothing of the program's group stays behind.
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline:
            try:
                os.killpg(group, 0)
            except ProcessLookupError:
                break
            time.sleep(0.1)
        else:
            os.killpg(group, signal.SIGKILL)
            self.fail("processes of the program's group outlived it")

    def start_until_first_trace_box(self):
        self.folder = ProgramFolder(settings=[DEBUG_MODE, TRACE])
        self.addCleanup(self.folder.remove)
        self.program = RunningProgram(self.folder, env=dict(os.environ, HOME=self.folder.path))
        self.addCleanup(self.program.stop)
        self.assertEqual(self.program.wait_for_message(), TRACE_BOXES[0])
        self.assertTrue(find_windows("^Wayfend$", pid=self.program.process.pid))

    def test_a_signal_during_start_up_ends_it_through_the_shut_down(self):
        """The first trace box is open when SIGTERM comes: the box goes, no other follows, and
        the program ends with its log closed."""
        self.start_until_first_trace_box()
        self.program.process.send_signal(signal.SIGTERM)
        self.assertEqual(self.program.wait(), 128 + signal.SIGTERM)
        self.assertIsNone(self.program.wait_for_message(timeout=0))
        self.assert_log_closed_with(TRACE_BOXES)

    def test_a_signal_under_a_window_manager(self):
        manager = WindowManager.for_test_class()
        self.addCleanup(manager.stop)
        self.start(traced=True)
        self.program.process.send_signal(signal.SIGTERM)
        self.assertEqual(self.program.wait(), 128 + signal.SIGTERM)
        self.assert_log_closed_with(TRACE_BOXES)

    def test_the_loss_of_the_display_ends_the_program_through_its_shut_down(self):
        """With the window up, with and without counted entries, and while the first trace box
        of start-up waits, which ends start-up there."""
        for when, logged in (("window up", None), ("window up, entries counted", TRACE_BOXES),
                             ("first trace box open", TRACE_BOXES[:1])):
            with self.subTest(when):
                display = OwnDisplay()
                self.addCleanup(display.stop)
                shared_display = os.environ.get("DISPLAY")
                os.environ["DISPLAY"] = display.name
                try:
                    if when == "first trace box open":
                        self.start_until_first_trace_box()
                    else:
                        self.start(traced=logged is not None)
                finally:
                    if shared_display is None:
                        del os.environ["DISPLAY"]
                    else:
                        os.environ["DISPLAY"] = shared_display
                display.stop()
                # A run cut off by its display is no success, but it still closes its log.
                self.assertEqual(self.program.wait(), 1, "\n".join(self.program.lines))
                if logged:
                    self.assert_log_closed_with(logged)
                    # Start-up went no further than where the display went.
                    for entry in TRACE_BOXES[len(logged):]:
                        self.assertNotIn(entry, self.logs()[0])
                else:
                    self.assertEqual(self.logs(), [])
                self.assertIsNotNone(self.program.wait_for_line("wayfend: the connection to the display was lost"))

# A start page that keeps the engine drawing and loading: it turns, and loads itself again.
BUSY_PAGE = ("<!DOCTYPE html><html><head><meta http-equiv='refresh' content='0.4'><title>busy</title><style>"
             "@keyframes turn{to{transform:rotate(360deg)}}"
             "div{width:300px;height:300px;background:linear-gradient(red,blue);animation:turn .5s linear infinite}"
             "</style></head><body><div></div><p>busy</p></body></html>")


class DisplayKilled(unittest.TestCase):
    def test_the_display_killed_at_random_moments_never_crashes_or_hangs_the_program(self):
        """The X server killed at a random moment of start-up or of use (a start page that keeps
        drawing and loading): every run ends with the display's exit status, never by a signal
        and never left hanging. WAYFEND_DISPLAY_KILL_RUNS sets the number of runs (a long run of
        several hundred is one to start by hand), WAYFEND_DISPLAY_KILL_SEED the moments."""
        runs = int(os.environ.get("WAYFEND_DISPLAY_KILL_RUNS", "6"))
        seed = int(os.environ.get("WAYFEND_DISPLAY_KILL_SEED", str(random.randrange(1 << 30))))
        moments = random.Random(seed)
        folder = ProgramFolder(settings=[("Setup", "Name", "Wayfend"), ("Setup", "Welcome", "busy.htm")])
        self.addCleanup(folder.remove)
        with open(os.path.join(folder.resources, "html", "busy.htm"), "w") as page:
            page.write(BUSY_PAGE)
        home = tempfile.mkdtemp(prefix="wayfend-home-")
        self.addCleanup(shutil.rmtree, home, True)
        for run in range(runs):
            moment = moments.uniform(0, 3)
            display = OwnDisplay()
            self.addCleanup(display.stop)
            program = RunningProgram(folder, env=dict(os.environ, DISPLAY=display.name, HOME=home))
            self.addCleanup(program.stop)
            # The moment itself is what the run tries: nothing to wait for.
            time.sleep(moment)
            display.stop()
            try:
                status = program.wait(30)
            except subprocess.TimeoutExpired:
                status = "still running after 30 s"
            self.assertEqual(status, 1, f"run {run + 1} of seed {seed}, display killed after {moment:.2f} s:\n"
                             + "\n".join(program.lines[-20:]))


if __name__ == "__main__":
    unittest.main()
