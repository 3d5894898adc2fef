"""The reject sound on the real program, with and without a sound output. Without one (this
machine has no sound card) the player finds that out once and stays silent: standard error
holds the program's own "sound: 155" notes and nothing from the audio libraries, however often a
refusal sounds. With one (a PulseAudio server of the test's own with a null sink) every refusal
reaches it as a new playback stream."""

import os
import shutil
import subprocess
import tempfile
import threading
import time
import unittest

from wayfend_e2e import (LoopbackSite, ProgramFolder, RunningProgram, click_at, find_windows, row_point, rows_page,
                         wait_until, wait_until_drawn, write_sites_list, TREE_X, WEBSITE_ROW_Y)

# What the audio libraries write when they fail: none of it may reach standard error.
AUDIO_NOISE = ("alsa", "pcm", "pulse", "jack", "audio", "snd_", "gstreamer")


class PulseServer:
    """A PulseAudio server with one null sink, on a socket of its own; `streams()` counts the
    playback streams it has been given."""

    def __init__(self):
        self.folder = tempfile.mkdtemp(prefix="wayfend-pulse-")
        os.chmod(self.folder, 0o700)
        env = dict(os.environ, XDG_RUNTIME_DIR=self.folder, HOME=self.folder)
        self.process = subprocess.Popen(
            ["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--disallow-exit", "-F", "/dev/null",
             "--load=module-null-sink sink_name=wayfend_test", "--load=module-native-protocol-unix"],
            env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.server = "unix:" + os.path.join(self.folder, "pulse", "native")
        self._new_streams = 0
        deadline = time.monotonic() + 15
        while not self._answers():
            if time.monotonic() > deadline or self.process.poll() is not None:
                self.close()
                raise RuntimeError("PulseAudio did not start")
            time.sleep(0.2)
        self._events = subprocess.Popen(["pactl", "--server", self.server, "subscribe"], stdout=subprocess.PIPE,
                                        text=True)
        threading.Thread(target=self._read_events, daemon=True).start()

    def _answers(self):
        return subprocess.run(["pactl", "--server", self.server, "info"], capture_output=True).returncode == 0

    def _read_events(self):
        for line in self._events.stdout:
            if "'new' on sink-input" in line:
                self._new_streams += 1

    def streams(self):
        return self._new_streams

    def close(self):
        for process in (getattr(self, "_events", None), self.process):
            if process and process.poll() is None:
                process.terminate()
                process.wait(10)
        shutil.rmtree(self.folder, ignore_errors=True)


class RejectSound(unittest.TestCase):
    def start(self, env_extra):
        site = LoopbackSite("127.0.0.1")
        self.addCleanup(site.close)
        site.page("/setup.exe", b"MZ")
        site.page("/start", rows_page("start", ['<a href="/setup.exe">program</a>']))
        folder = ProgramFolder()
        self.addCleanup(folder.remove)
        write_sites_list(os.path.join(folder.resources, "wayfend.wfd"), [("Test", "Listed", site.url("/start"))])
        runtime = tempfile.mkdtemp(prefix="wayfend-runtime-")
        os.chmod(runtime, 0o700)
        self.addCleanup(shutil.rmtree, runtime, ignore_errors=True)
        # No sound server of the account's: only what the case gives.
        env = {name: value for name, value in os.environ.items() if not name.startswith("PULSE")}
        self.program = RunningProgram(folder, env=dict(env, HOME=folder.path, XDG_RUNTIME_DIR=runtime, **env_extra))
        self.addCleanup(self.program.stop)
        windows = find_windows("^Wayfend$", pid=self.program.process.pid)
        self.assertTrue(windows, "the main window did not appear")
        self.window = windows[0]
        self.assertTrue(wait_until_drawn(self.window), "the main window was not drawn")
        click_at(self.window, TREE_X, WEBSITE_ROW_Y)
        deadline = time.monotonic() + 10
        while "/start" not in site.requests:
            self.assertLess(time.monotonic(), deadline, "the website did not open")
            time.sleep(0.1)
        # The page tells its site once it is on screen, ready for the clicks.
        wait_until(lambda: "/drawn" in site.requests, 10, "the website's page drawn")

    def refuse(self):
        """Clicks the link to a program: a refused download, which sounds."""
        click_at(self.window, *row_point(0))
        self.assertIsNotNone(self.program.wait_for_line("sound: 155", timeout=5), "no reject sound")

    def test_without_a_sound_output_nothing_but_the_notes(self):
        self.start({})
        for _ in range(3):
            self.refuse()
        # The audio libraries would write from threads of their own as well: nothing marks that
        # they have nothing more to write, so a time waits it out.
        time.sleep(1)
        noise = [line for line in self.program.lines if any(word in line.lower() for word in AUDIO_NOISE)]
        self.assertEqual(noise, [])

    def test_with_a_sound_output_every_refusal_is_played(self):
        if not shutil.which("pulseaudio") or not shutil.which("pactl"):
            self.skipTest("PulseAudio is not installed")
        pulse = PulseServer()
        self.addCleanup(pulse.close)
        self.start({"PULSE_SERVER": pulse.server})
        for _ in range(2):
            before = pulse.streams()
            self.refuse()
            deadline = time.monotonic() + 10
            while pulse.streams() == before and time.monotonic() < deadline:
                time.sleep(0.1)
            self.assertGreater(pulse.streams(), before, "the sound did not reach the sound server")


if __name__ == "__main__":
    unittest.main()
