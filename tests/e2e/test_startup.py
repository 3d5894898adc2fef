"""Start-up of the real program in a program folder of its own: the installation checks, the
settings file, debug mode, and a clean shut-down when the window closes."""

import os
import shutil
import subprocess
import tempfile
import time
import unittest

from wayfend_e2e import (NOBODY, LoopbackSite, ProgramFolder, RunningProcess, RunningProgram, dismiss_message_box,
                         find_windows, request_close, start_unprivileged, wait_until, window_geometry)

PROGRAM_CHANGED = "The program file has been changed since it was installed.\\n\\nPlease re-install the program."


def program_name(pid):
    try:
        return os.path.basename(os.readlink(f"/proc/{pid}/exe"))
    except OSError:
        return None  # gone meanwhile


class StartUp(unittest.TestCase):
    def setUp(self):
        self.folders = []

    def tearDown(self):
        for folder in self.folders:
            folder.remove()

    def folder(self, **kwargs):
        folder = ProgramFolder(**kwargs)
        self.folders.append(folder)
        return folder

    def assert_stops_with(self, folder, expected, program_file=None, env=None):
        program = RunningProcess([program_file], env) if program_file else RunningProgram(folder, env=env)
        try:
            self.assertEqual(program.wait_for_message(), expected)
            dismiss_message_box(program)
            self.assertNotEqual(program.wait(), 0)
        finally:
            program.stop()
        return program

    def test_missing_settings_file_stops_before_anything_is_read(self):
        folder = self.folder(with_settings_file=False)
        self.assert_stops_with(folder, "Required files are missing.\\n\\nPlease re-install the program.")
        self.assertEqual(sorted(os.listdir(folder.resources)), ["html", "wayfend.wfd"])

    @unittest.skipUnless(os.geteuid() == 0, "needs root to make a settings file that the program's user may not read")
    def test_unreadable_settings_file_stops_like_a_missing_one(self):
        """A settings file the user may not read would otherwise start the program on the
        defaults, printing and local files allowed, whatever the administrator set."""
        folder = self.folder(settings=[("Setup", "Name", "Wayfend"), ("Setup", "AllowPrint", "0")])
        os.chmod(folder.settings_file(), 0o600)
        home = tempfile.mkdtemp(prefix="wayfend-nobody-")
        self.addCleanup(shutil.rmtree, home, True)
        os.chown(home, NOBODY, NOBODY)
        program = start_unprivileged(folder, home)
        try:
            message = program.wait_for_message()
            self.assertEqual(message, "Required files are missing.\\n\\nPlease re-install the program.\\n\\n"
                                      f"The settings file {folder.settings_file()} cannot be read: Permission denied.")
            dismiss_message_box(program)
            self.assertNotEqual(program.wait(), 0)
        finally:
            program.stop()
        self.assertIsNone(program.wait_for_line("message: ", timeout=0))

    def test_missing_required_file_is_listed(self):
        folder = self.folder(settings=[("Setup", "Name", "Wayfend"),
                                       ("RequiredFiles", "File01", "html/welcome.htm"),
                                       ("RequiredFiles", "File02", "html/missing.htm"),
                                       ("RequiredFiles", "File04", "html/not-read.htm")])
        self.assert_stops_with(folder, "The following required files are missing:\\n\\nhtml/missing.htm\\n")

    def test_changed_program_file_stops(self):
        folder = self.folder()
        with open(folder.program() + ".sha256", "w") as digest:
            digest.write("0" * 64 + "\n")
        self.assert_stops_with(folder, PROGRAM_CHANGED)

    def test_the_program_that_runs_is_checked_against_the_digest_file_named_after_it(self):
        """Whatever the program file is called, its own bytes are checked against its own
        digest file; a file called "wayfend" beside it proves nothing."""
        def renamed(folder):
            os.rename(folder.program(), os.path.join(folder.path, "kiosk"))
            os.rename(folder.program() + ".sha256", os.path.join(folder.path, "kiosk.sha256"))

        def renamed_without_its_digest(folder):
            os.rename(folder.program(), os.path.join(folder.path, "kiosk"))

        def changed_copy_beside_the_original(folder):
            shutil.copy2(folder.program(), os.path.join(folder.path, "kiosk"))
            with open(os.path.join(folder.path, "kiosk"), "ab") as copy:
                copy.write(b"\0")

        def changed_copy_with_the_originals_digest(folder):
            changed_copy_beside_the_original(folder)
            shutil.copy2(folder.program() + ".sha256", os.path.join(folder.path, "kiosk.sha256"))

        for arrange, starts in ((renamed, True), (renamed_without_its_digest, False),
                                (changed_copy_beside_the_original, False),
                                (changed_copy_with_the_originals_digest, False)):
            with self.subTest(arrange.__name__):
                folder = self.folder()
                arrange(folder)
                kiosk = os.path.join(folder.path, "kiosk")
                if starts:
                    self.assert_starts_and_closes(folder, program_file=kiosk)
                else:
                    self.assert_stops_with(folder, PROGRAM_CHANGED, program_file=kiosk)

    def test_changed_program_file_is_refused_before_any_page_is_asked_for_or_anything_written(self):
        # The program file's digest is worked out while start-up goes on; whatever else the
        # settings ask for first (a trace box, a log folder, a missing file), the refusal comes
        # first and the start page is never asked of its server.
        site = LoopbackSite()
        self.addCleanup(site.close)
        site.page("/welcome", "<html><body>welcome</body></html>")
        welcome = ("Setup", "Welcome", site.url("/welcome"))
        cases = {
            "plain": [welcome],
            "debug with trace": [welcome, ("Setup", "DebugView", "5813"), ("Setup", "DebugStartup", "1")],
            "debug, log folder's parent missing": [welcome, ("Setup", "DebugView", "5813"),
                                                   ("Setup", "LogDir", "/nonexistent-wayfend-parent/logs")],
            "missing required file": [welcome, ("RequiredFiles", "File01", "html/missing.htm")],
        }
        for name, rows in cases.items():
            with self.subTest(name):
                folder = self.folder(settings=rows)
                with open(folder.program() + ".sha256", "w") as digest:
                    digest.write("0" * 64 + "\n")
                # A home of its own, with the runtime folder a session gives: nothing may be
                # written there either, the graphics drivers' shader cache included.
                home = tempfile.mkdtemp(prefix="wayfend-home-")
                self.addCleanup(shutil.rmtree, home, True)
                runtime = tempfile.mkdtemp(prefix="wayfend-runtime-")
                self.addCleanup(shutil.rmtree, runtime, True)
                self.assert_stops_with(folder, PROGRAM_CHANGED, env=dict(os.environ, HOME=home, XDG_RUNTIME_DIR=runtime))
                self.assertEqual((site.requests, site.connections), ([], 0))
                self.assertFalse(os.path.exists(os.path.join(folder.path, "Temp")))
                self.assertEqual(os.listdir(home), [])

    def test_start_page_is_asked_for_once_though_the_tree_chooses_its_root_after_the_window_is_up(self):
        site = LoopbackSite()
        self.addCleanup(site.close)
        site.page("/welcome", "<html><body>welcome</body></html>")
        folder = self.folder(settings=[("Setup", "Welcome", site.url("/welcome"))])
        program = RunningProgram(folder)
        try:
            # The window comes up captioned "Wayfend: Welcome"; the plain caption follows once the
            # tree has chosen its root, which keeps the page asked for at start-up.
            windows = find_windows("^Wayfend$", pid=program.process.pid)
            self.assertTrue(windows, "the main window did not appear")
            deadline = time.monotonic() + 2
            while time.monotonic() < deadline and len(site.requests) < 2:
                time.sleep(0.05)
            self.assertEqual([path for path in site.requests if path != "/favicon.ico"], ["/welcome"])
            request_close(windows[0])
            self.assertEqual(program.wait(), 0)
        finally:
            program.stop()

    def test_start_shows_the_welcome_page_captioned_with_the_display_name_and_closes_cleanly(self):
        for rows, caption in (([("Setup", "Name", "Kids Browser"), ("Setup", "DebugView", "5812")], "Kids Browser"),
                              ([("Setup", "DebugView", "5813")], "Wayfend")):
            with self.subTest(caption=caption):
                self.assert_starts_and_closes(self.folder(settings=rows), caption)

    def test_debug_mode_log_folder_whose_parent_is_missing_stops(self):
        folder = self.folder(settings=[("Setup", "DebugView", "5813"),
                                       ("Setup", "LogDir", "/nonexistent-wayfend-parent/logs")])
        self.assert_stops_with(folder, "Please create the folder 'Temp' and restart the program.")

    def test_normal_mode_neither_needs_nor_creates_the_log_folder(self):
        folder = self.folder(settings=[("Setup", "LogDir", "/nonexistent-wayfend-parent/logs")])
        self.assert_starts_and_closes(folder)
        self.assertFalse(os.path.exists(os.path.join(folder.path, "Temp")))

    def test_missing_sites_list_stops_with_its_path(self):
        folder = self.folder(settings=[("Setup", "SitesFile", "school.wfd")])
        self.assert_stops_with(folder, "The sites list is missing.\\n" + os.path.join(folder.resources, "school.wfd"))

    def test_sites_list_without_a_valid_line_starts(self):
        folder = self.folder()
        with open(os.path.join(folder.resources, "wayfend.wfd"), "wb") as sites:
            sites.write(b"\x01\x02\x03")
        self.assert_starts_and_closes(folder)

    def test_debug_run_without_counted_entries_leaves_no_log(self):
        folder = self.folder(settings=[("Setup", "DebugView", "5813")])
        self.assert_starts_and_closes(folder)
        self.assertEqual(os.listdir(os.path.join(folder.path, "Temp")), [])

    def test_startup_trace_is_shown_and_kept_in_the_debug_log(self):
        folder = self.folder(settings=[("Setup", "DebugView", "5813"), ("Setup", "DebugStartup", "1"),
                                       ("Setup", "LogPrefix", "LAB")])
        program = RunningProgram(folder)
        try:
            for expected in ("Profile settings checked, logon next.", "Ready to show main window.",
                             "Startup complete"):
                self.assertEqual(program.wait_for_message(), expected)
                dismiss_message_box(program)
            # The trace boxes carry the display name too: the frame is the window of that name
            # once the last box has gone and the start page has named the frame (a box is far
            # narrower than the frame).
            def frame_alone():
                windows = find_windows("^Wayfend$", pid=program.process.pid, timeout=1)
                try:
                    return len(windows) == 1 and window_geometry(windows[0])[2] > 800
                except subprocess.CalledProcessError:
                    return False  # the box went meanwhile

            wait_until(frame_alone, 30, "the last trace box to go and the frame to carry the name")
            windows = find_windows("^Wayfend$", pid=program.process.pid)
            request_close(windows[0])
            self.assertEqual(program.wait(), 0)
        finally:
            program.stop()
        logs = os.listdir(os.path.join(folder.path, "Temp"))
        self.assertEqual(len(logs), 1)
        self.assertRegex(logs[0], r"^LAB_\d{8}_\d{6}\.log$")
        with open(os.path.join(folder.path, "Temp", logs[0]), "rb") as log:
            text = log.read().decode()
        self.assertRegex(text, r"^LAB Log initiated \w+day, \w+ \d\d, \d{4}  \d\d:\d\d:\d\d \(UTC\)\r\n\r\n"
                               r"Profile settings checked, logon next.\r\nReady to show main window.\r\n"
                               r"Startup complete\r\n\r\nLog terminated .*\(UTC\)\r\n\r\n\r\n$")

    def assert_starts_and_closes(self, folder, caption="Wayfend", program_file=None):
        program = RunningProcess([program_file]) if program_file else RunningProgram(folder)
        try:
            windows = find_windows(f"^{caption}$", pid=program.process.pid)
            self.assertTrue(windows, "the main window did not appear")
            self.assertIsNone(program.wait_for_line("message: ", timeout=1))
            request_close(windows[0])
            self.assertEqual(program.wait(), 0)
        finally:
            program.stop()

    def test_the_sandboxed_web_process_reaches_the_shader_cache_wherever_home_points(self):
        """Mesa keeps compiled shaders under the account's home from the password database; with
        HOME elsewhere the sandbox did not mount that folder and every start compiled them again.
        The cache is in the program's cache folder under HOME, mounted writable; a folder the
        environment chose is kept."""
        from test_robustness import process_tree

        home = tempfile.mkdtemp(prefix="wayfend-home-")
        self.addCleanup(shutil.rmtree, home, True)
        chosen = os.path.join(home, "chosen")
        ours = os.path.join(home, ".cache", "wayfend")
        for environment, expected in (({}, ours), ({"MESA_SHADER_CACHE_DIR": chosen}, chosen)):
            with self.subTest(expected=expected):
                folder = self.folder()
                program = RunningProgram(folder, env=dict(os.environ, HOME=home, **environment))
                try:
                    self.assertTrue(find_windows("^Wayfend$", pid=program.process.pid))
                    web = None
                    deadline = time.monotonic() + 30
                    while web is None and time.monotonic() < deadline:
                        web = next((pid for pid in process_tree(program.process.pid)
                                    if program_name(pid) == "WebKitWebProcess"), None)
                        time.sleep(0.1)
                    self.assertIsNotNone(web, "no web process")
                    with open(f"/proc/{web}/environ", "rb") as environ:
                        variables = dict(entry.split(b"=", 1) for entry in environ.read().split(b"\0") if b"=" in entry)
                    self.assertEqual(variables.get(b"MESA_SHADER_CACHE_DIR"), expected.encode())
                    with open(f"/proc/{web}/mountinfo") as mounts:
                        writable = {line.split()[4] for line in mounts if line.split()[5].startswith("rw")}
                    if expected == ours:
                        self.assertIn(ours, writable)
                    else:
                        self.assertNotIn(ours, writable)
                    request_close(find_windows("^Wayfend$", pid=program.process.pid)[0])
                    self.assertEqual(program.wait(), 0)
                finally:
                    program.stop()
        self.assertTrue(os.listdir(os.path.join(ours, "mesa_shader_cache")))

    def test_empty_settings_file_starts_with_defaults(self):
        folder = self.folder()
        open(folder.settings_file(), "wb").close()
        self.assert_starts_and_closes(folder)


if __name__ == "__main__":
    unittest.main()
