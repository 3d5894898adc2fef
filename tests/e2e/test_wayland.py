"""The installed launcher (/usr/bin/wayfend) on a Wayland desktop and on X. A Wayland compositor
ignores where a window asks to be and whether it stays above the others, so the launcher runs
the program on X, XWayland on a Wayland desktop: there the frame and the mode indicator are X
windows, placed and kept above as the X window manager honours (on a bare X server the
indicator sits over the frame's top-right corner). A Wayland desktop
without an X display is refused with a clear message, not left to fail later."""

import os
import shutil
import tempfile
import time
import unittest

import sessions
from wayfend_e2e import ProgramFolder, RunningProcess, find_windows, window_geometry

# The indicator lies within this distance of the frame's right edge and its top.
INDICATOR_REACH = 150


class Launcher(unittest.TestCase):
    def setUp(self):
        self.folder = ProgramFolder()
        self.addCleanup(self.folder.remove)
        self.launcher = sessions.launcher("wayfend-launcher.in", self.folder.program(), self.folder.path)
        self.home = tempfile.mkdtemp(prefix="wayfend-launcher-home-")
        self.addCleanup(shutil.rmtree, self.home, ignore_errors=True)

    def environment(self):
        env = {name: value for name, value in os.environ.items()
               if name not in ("DISPLAY", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE", "GDK_BACKEND")}
        return dict(env, HOME=self.home)

    def assert_frame_and_indicator(self, env, x_display, placed_by_program):
        program = RunningProcess([self.launcher], env)
        self.addCleanup(program.stop)
        with sessions.display(x_display):
            frames = find_windows("^Wayfend$", pid=program.process.pid, timeout=30)
            self.assertTrue(frames, "no frame on the X display:\n" + "\n".join(program.lines))
            indicators = find_windows("^WFDSignal$", pid=program.process.pid, timeout=10)
            self.assertTrue(indicators, "no mode indicator on the X display")
            self.assertIsNone(program.process.poll())
            if not placed_by_program:
                return
            # The indicator is placed after the frame's first size and move notifications.
            deadline = time.monotonic() + 10
            while True:
                fx, fy, fw, _ = window_geometry(frames[0])
                ix, iy, iw, ih = window_geometry(indicators[0])
                over_corner = (fx + fw - INDICATOR_REACH <= ix and ix + iw <= fx + fw
                               and fy - INDICATOR_REACH <= iy <= fy + INDICATOR_REACH)
                if over_corner or time.monotonic() > deadline:
                    break
                time.sleep(0.2)
            self.assertTrue(over_corner, f"frame at {(fx, fy, fw)}, indicator at {(ix, iy, iw, ih)}")

    def test_on_x_and_on_a_wayland_desktop_the_program_runs_on_x(self):
        with self.subTest("X"):
            server = sessions.XServer()
            self.addCleanup(server.close)
            self.assert_frame_and_indicator(dict(self.environment(), DISPLAY=server.name), server.name,
                                            placed_by_program=True)
        with self.subTest("X with a window manager"):
            if not shutil.which("openbox"):
                self.skipTest("openbox is not installed")
            server = sessions.XServer()
            self.addCleanup(server.close)
            manager = RunningProcess(["openbox", "--sm-disable"], dict(self.environment(), DISPLAY=server.name))
            self.addCleanup(manager.stop)
            self.assert_frame_and_indicator(dict(self.environment(), DISPLAY=server.name), server.name,
                                            placed_by_program=True)
        with self.subTest("Wayland desktop with XWayland"):
            # Nested in the test run's X display, for the seat that makes the program the active
            # application: the indicator shows only then.
            try:
                weston = sessions.Weston(nested_in=os.environ.get("DISPLAY"))
            except (OSError, RuntimeError) as failure:
                self.skipTest(f"no Wayland compositor to test with: {failure}")
            self.addCleanup(weston.close)
            # weston's own X window manager places every window itself, the indicator too.
            self.assert_frame_and_indicator(weston.environment(self.environment()), weston.x_display,
                                            placed_by_program=False)

    def test_a_wayland_desktop_without_an_x_display_is_refused(self):
        env = dict(self.environment(), WAYLAND_DISPLAY="wayland-0", XDG_SESSION_TYPE="wayland")
        program = RunningProcess([self.launcher], env)
        self.addCleanup(program.stop)
        self.assertEqual(program.wait(10), 1)
        self.assertIsNotNone(program.wait_for_line("wayfend: this Wayland desktop offers no X display", timeout=5),
                             program.lines)


if __name__ == "__main__":
    unittest.main()
