"""tools/run on a build with nothing left to do: it says nothing of the build (no progress, no
targets) and starts the real program, whose window appears."""

import os
import re
import shutil
import subprocess
import tempfile
import threading
import unittest

from wayfend_e2e import PROGRAM_DIR, find_windows

TOP = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "../.."))
# What a build with Make says: its progress, the targets it looked at, its own lines.
BUILD_TALK = re.compile(r"^\[ *\d+%\]|Built target|Consolidate compiler|Scanning dependencies|make(\[\d+\])?:")


class RunCommand(unittest.TestCase):
    def test_an_up_to_date_build_is_not_shown(self):
        # tools/run builds and starts build/program; under another build folder it would build
        # that one from the start.
        if os.path.realpath(PROGRAM_DIR) != os.path.realpath(os.path.join(TOP, "build", "program")):
            self.skipTest("the tests run another build than tools/run's")
        home = tempfile.mkdtemp(prefix="wayfend-run-home-")
        self.addCleanup(shutil.rmtree, home, ignore_errors=True)
        process = subprocess.Popen([os.path.join(TOP, "tools", "run")], stdout=subprocess.PIPE,
                                   stderr=subprocess.STDOUT, env=dict(os.environ, HOME=home, NO_AT_BRIDGE="1"))
        lines = []
        reader = threading.Thread(target=lambda: lines.extend(raw.decode("utf-8", "replace").rstrip("\n")
                                                              for raw in process.stdout), daemon=True)
        reader.start()

        def stop():
            if process.poll() is None:
                process.kill()
            process.wait()
            reader.join(5)

        self.addCleanup(stop)
        # The program replaces the script, so its window carries the script's process id.
        self.assertTrue(find_windows("^Wayfend$", pid=process.pid, timeout=120), "\n".join(lines))
        stop()
        self.assertEqual([line for line in lines if BUILD_TALK.search(line)], [], "\n".join(lines))


if __name__ == "__main__":
    unittest.main()
