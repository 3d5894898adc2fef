"""Start-up of the real program in a program folder of its own: the installation checks, the
settings file, debug mode, and a clean shut-down when the window closes."""

import os
import unittest

from wayfend_e2e import ProgramFolder, RunningProgram, dismiss_message_box, find_windows, request_close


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

    def assert_stops_with(self, folder, expected):
        program = RunningProgram(folder)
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
        self.assert_stops_with(folder, "The program file has been changed since it was installed.\\n\\n"
                                       "Please re-install the program.")

    def test_start_shows_the_welcome_page_captioned_with_the_display_name_and_closes_cleanly(self):
        for rows, caption in (([("Setup", "Name", "Kids Browser"), ("Setup", "DebugView", "5812")], "Kids Browser"),
                              ([("Setup", "DebugView", "5813")], "Wayfend")):
            with self.subTest(caption=caption):
                folder = self.folder(settings=rows)
                program = RunningProgram(folder)
                try:
                    windows = find_windows(f"^{caption}$", pid=program.process.pid)
                    self.assertTrue(windows, "the main window did not appear")
                    self.assertIsNone(program.wait_for_line("message: ", timeout=1))
                    request_close(windows[0])
                    self.assertEqual(program.wait(), 0)
                finally:
                    program.stop()

    def test_empty_settings_file_starts_with_defaults(self):
        folder = self.folder()
        open(folder.settings_file(), "wb").close()
        program = RunningProgram(folder)
        try:
            windows = find_windows("^Wayfend$", pid=program.process.pid)
            self.assertTrue(windows)
            request_close(windows[0])
            self.assertEqual(program.wait(), 0)
        finally:
            program.stop()


if __name__ == "__main__":
    unittest.main()
