"""The settings file and the sites list as real machines hold them, through the real program and
wayfendctl: saves by an unprivileged user keep what the administrator set on the file (a
read-only file, its mode and group, a link to a shared list, a read-only folder), a stale
temporary file goes, a named pipe or a folder at either path gives a message instead of a
program that waits for ever, wayfendctl says why it cannot read a file, and a list longer than
the program keeps loses no website."""

import os
import shutil
import stat
import subprocess
import tempfile
import time
import unittest

from wayfend_e2e import (NOBODY, TREE_X, WAYFENDCTL, WEBSITE_ROW_Y, ProgramFolder, RunningProgram, as_unprivileged,
                         choose_context_entry, dismiss_message_box, find_windows, press_key, start_unprivileged,
                         wait_until_drawn, xdotool)

ADMIN_PASSWORD = "files3"  # an older installation's plain password, accepted as it is
MAX_SITES = 32767


def ctl(*args, groups=(), unprivileged=False, stdin=None, timeout=10):
    argv = [WAYFENDCTL, *args]
    if unprivileged:
        argv = as_unprivileged(argv, groups)
    return subprocess.run(argv, capture_output=True, text=True, input=stdin, timeout=timeout)


def plain_sites(count, group="Test"):
    return "".join(f"{group}\tSite {n:05d}\thttp://127.0.0.1:9/{n}\r\n" for n in range(1, count + 1))


def read_bytes(path):
    with open(path, "rb") as source:
        return source.read()


def write_scrambled(path, plain):
    """A scrambled file of the plain text, written as it is, whatever its lines say."""
    scrambled = subprocess.run([WAYFENDCTL, "scramble"], input=plain.encode(), capture_output=True,
                               check=True).stdout
    with open(path, "wb") as out:
        out.write(scrambled)


class Folder:
    """A folder of its own, open to the unprivileged user, removed at the end."""

    def __init__(self, test):
        self.path = tempfile.mkdtemp(prefix="wayfend-files-")
        os.chmod(self.path, 0o777)
        test.addCleanup(self.remove)

    def file(self, name):
        return os.path.join(self.path, name)

    def remove(self):
        os.chmod(self.path, 0o755)
        shutil.rmtree(self.path, ignore_errors=True)


def owned_by_nobody(path):
    if os.geteuid() == 0:
        os.chown(path, NOBODY, NOBODY)


class UnprivilegedSaves(unittest.TestCase):
    """wayfendctl run as nobody saves the two files through the same saves as the program."""

    def setUp(self):
        self.folder = Folder(self)

    def settings_file(self, name="Wayfend.ini", mode=0o644):
        path = self.folder.file(name)
        plain = self.folder.file(name + ".tsv")
        with open(plain, "w") as out:
            out.write("Setup\tName\tBefore\r\n")
        subprocess.run([WAYFENDCTL, "settings", "import", plain, path], check=True, capture_output=True)
        os.remove(plain)
        owned_by_nobody(path)
        os.chmod(path, mode)
        return path

    def setting(self, path):
        return ctl("settings", "get", path, "Setup", "Name").stdout.strip()

    def test_read_only_settings_file_in_a_writable_folder_is_not_replaced(self):
        path = self.settings_file(mode=0o444)
        before = read_bytes(path)
        result = ctl("settings", "set", path, "Setup", "Name", "After", unprivileged=True)
        self.assertEqual(result.returncode, 1, result.stderr)
        self.assertEqual(read_bytes(path), before)
        self.assertEqual(stat.S_IMODE(os.stat(path).st_mode), 0o444)
        self.assertEqual(sorted(os.listdir(self.folder.path)), ["Wayfend.ini"])

    def test_mode_0600_is_kept(self):
        path = self.settings_file(mode=0o600)
        result = ctl("settings", "set", path, "Setup", "Name", "After", unprivileged=True)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(self.setting(path), "After")
        self.assertEqual(stat.S_IMODE(os.stat(path).st_mode), 0o600)

    def test_group_of_a_shared_list_is_kept(self):
        if os.geteuid() != 0:
            self.skipTest("needs root to give the list another user and group")
        shared_group = 100  # Debian's "users"
        path = self.folder.file("wayfend.wfd")
        write_scrambled(path, plain_sites(2))
        os.chown(path, 0, shared_group)
        os.chmod(path, 0o664)
        with open(self.folder.file("new.tsv"), "w") as out:
            out.write(plain_sites(3))
        result = ctl("sites", "import", self.folder.file("new.tsv"), path, groups=(shared_group,), unprivileged=True)
        self.assertEqual(result.returncode, 0, result.stderr)
        info = os.stat(path)
        self.assertEqual((info.st_gid, stat.S_IMODE(info.st_mode)), (shared_group, 0o664))
        self.assertEqual(len(ctl("sites", "list", path).stdout.splitlines()), 3)

    def test_list_reached_through_a_link_is_updated_through_it(self):
        shared = self.folder.file("shared")
        os.mkdir(shared)
        os.chmod(shared, 0o777)
        target = os.path.join(shared, "school.wfd")
        write_scrambled(target, plain_sites(1))
        owned_by_nobody(target)
        link = self.folder.file("wayfend.wfd")
        os.symlink("shared/school.wfd", link)
        with open(self.folder.file("new.tsv"), "w") as out:
            out.write(plain_sites(4))
        result = ctl("sites", "import", self.folder.file("new.tsv"), link, unprivileged=True)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertTrue(os.path.islink(link))
        self.assertEqual(len(ctl("sites", "list", target).stdout.splitlines()), 4)
        self.assertEqual(os.listdir(shared), ["school.wfd"])

    def test_writable_file_in_a_read_only_folder_is_written_in_place(self):
        path = self.settings_file(mode=0o666)
        inode = os.stat(path).st_ino
        os.chmod(self.folder.path, 0o555)
        result = ctl("settings", "set", path, "Setup", "Name", "After", unprivileged=True)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(self.setting(path), "After")
        self.assertEqual(os.stat(path).st_ino, inode)
        self.assertEqual(sorted(os.listdir(self.folder.path)), ["Wayfend.ini"])

    def test_stale_temporary_file_goes_at_the_next_load_and_the_next_save(self):
        for command in (("settings", "dump"), ("settings", "set")):
            with self.subTest(command=command[1]):
                path = self.settings_file()
                stale = self.folder.file(".Wayfend.ini.saving-Ab12Cd")
                with open(stale, "wb") as out:
                    out.write(b"half a file")
                owned_by_nobody(stale)
                extra = ("Setup", "Name", "After") if command[1] == "set" else ()
                result = ctl(*command, path, *extra, unprivileged=True)
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertEqual(sorted(os.listdir(self.folder.path)), ["Wayfend.ini"])


class SpecialFiles(unittest.TestCase):
    """A named pipe or a folder where a file belongs: a message within seconds, never a wait."""

    def program_folder(self):
        folder = ProgramFolder()
        self.addCleanup(folder.remove)
        return folder

    def unprivileged_program(self, folder):
        return start_unprivileged(folder, Folder(self).path)

    def assert_program_stops_with(self, folder, expected):
        started = time.monotonic()
        program = self.unprivileged_program(folder)
        try:
            self.assertEqual(program.wait_for_message(timeout=15), expected)
            dismiss_message_box(program)
            self.assertNotEqual(program.wait(timeout=10), 0)
        finally:
            program.stop()
        self.assertLess(time.monotonic() - started, 30)

    def test_program_stops_with_the_missing_file_messages(self):
        sites_missing = "The sites list is missing.\\n"
        for kind in ("pipe", "folder"):
            for which in ("settings", "sites"):
                with self.subTest(kind=kind, file=which):
                    folder = self.program_folder()
                    path = folder.settings_file() if which == "settings" else os.path.join(folder.resources,
                                                                                          "wayfend.wfd")
                    os.remove(path)
                    os.mkfifo(path) if kind == "pipe" else os.mkdir(path)
                    expected = ("Required files are missing.\\n\\nPlease re-install the program."
                                if which == "settings" else sites_missing + path)
                    self.assert_program_stops_with(folder, expected)

    def test_wayfendctl_refuses_a_pipe_or_a_folder_with_its_reason(self):
        folder = Folder(self)
        pipe = folder.file("pipe")
        os.mkfifo(pipe)
        program = self.program_folder()
        os.remove(program.settings_file())
        os.mkfifo(program.settings_file())
        cases = [
            (("settings", "dump", pipe), f"cannot read settings file {pipe}: a named pipe, not a file"),
            (("settings", "get", pipe, "Setup", "Name"), f"cannot read settings file {pipe}: a named pipe, not a file"),
            (("settings", "set", pipe, "Setup", "Name", "X"), f"cannot read settings file {pipe}: a named pipe"),
            (("sites", "list", pipe), f"cannot read sites list file {pipe}: a named pipe, not a file"),
            (("sites", "export", pipe), f"cannot read sites list file {pipe}: a named pipe, not a file"),
            (("check", "--sites", pipe, "http://127.0.0.1/"), f"cannot read sites list {pipe}: a named pipe"),
            (("check", "--program-folder", program.path, "http://127.0.0.1/"),
             f"cannot read settings file {program.settings_file()}: a named pipe"),
            (("settings", "dump", folder.path), f"cannot read settings file {folder.path}: a folder, not a file"),
            (("sites", "list", folder.path), f"cannot read sites list file {folder.path}: a folder, not a file"),
            (("sites", "export", folder.path), f"cannot read sites list file {folder.path}: a folder, not a file"),
            (("sites", "import", folder.path, folder.file("x.wfd")),
             f"cannot read plain sites list {folder.path}: Is a directory"),
        ]
        with open(folder.file("plain.tsv"), "w") as out:
            out.write(plain_sites(1))
        cases = [(args, 2, message) for args, message in cases]
        # A write that fails is a negative answer.
        cases.append((("sites", "import", folder.file("plain.tsv"), pipe), 1,
                      f"cannot write {pipe}: a named pipe, not a file"))
        for args, code, message in cases:
            with self.subTest(args=args[:2]):
                result = ctl(*args, timeout=10)
                self.assertEqual(result.returncode, code, result.stderr)
                self.assertEqual(result.stdout, "")
                self.assertIn("wayfendctl: " + message, result.stderr)
        self.assertTrue(stat.S_ISFIFO(os.stat(pipe).st_mode))
        self.assertFalse(os.path.exists(folder.file("x.wfd")))


class ReadErrors(unittest.TestCase):
    """wayfendctl's reading commands say why a file cannot be read; a missing key is a no."""

    def test_unreadable_files_and_missing_keys(self):
        folder = Folder(self)
        settings = folder.file("Wayfend.ini")
        with open(folder.file("s.tsv"), "w") as out:
            out.write("Setup\tName\tKids\r\n")
        subprocess.run([WAYFENDCTL, "settings", "import", folder.file("s.tsv"), settings], check=True,
                       capture_output=True)
        sites = folder.file("wayfend.wfd")
        write_scrambled(sites, plain_sites(2))
        for path in (settings, sites):
            os.chmod(path, 0o000)
            owned_by_nobody(path)  # root reads any file: nobody is the owner, and cannot
        os.chmod(folder.path, 0o755)
        missing = folder.file("missing.ini")
        cases = [
            (("settings", "dump", settings), 2, f"cannot read settings file {settings}: Permission denied"),
            (("settings", "get", settings, "Setup", "Name"), 2,
             f"cannot read settings file {settings}: Permission denied"),
            (("sites", "list", sites), 2, f"cannot read sites list file {sites}: Permission denied"),
            (("sites", "export", sites), 2, f"cannot read sites list file {sites}: Permission denied"),
            (("settings", "dump", missing), 2, f"cannot read settings file {missing}: No such file or directory"),
        ]
        for args, code, message in cases:
            with self.subTest(args=args[:2]):
                result = ctl(*args, unprivileged=True)
                self.assertEqual((result.returncode, result.stdout), (code, ""), result.stderr)
                self.assertIn("wayfendctl: " + message, result.stderr)

        os.chmod(settings, 0o644)
        for extra, code, out in (((), 1, ""), (("--int",), 1, ""), (("--default", "d"), 0, "d\n")):
            with self.subTest(get=extra):
                result = ctl("settings", "get", settings, "Setup", "Missing", *extra)
                self.assertEqual((result.returncode, result.stdout), (code, out), result.stderr)
        self.assertEqual(ctl("settings", "get", settings, "Setup", "Name").stdout, "Kids\n")


class ImportedTitles(unittest.TestCase):
    """wayfendctl sites import keeps titles as UTF-8 text, control characters made spaces, and
    refuses a list whose titles are in another encoding, naming their lines."""

    def import_bytes(self, plain_bytes):
        folder = Folder(self)
        plain = folder.file("plain.tsv")
        with open(plain, "wb") as out:
            out.write(plain_bytes)
        target = folder.file("wayfend.wfd")
        write_scrambled(target, "Old\tKept\thttp://127.0.0.1:9/\r\n")
        before = read_bytes(target)
        result = subprocess.run([WAYFENDCTL, "sites", "import", plain, target], capture_output=True)
        return result, target, before

    def test_titles_keep_their_letters_and_lose_their_control_characters(self):
        lines = ("Kids\t\u00dcber uns\thttp://127.0.0.1:9/de\r\n"
                 "Kids\t\u041d\u043e\u0432\u043e\u0441\u0442\u0438\thttp://127.0.0.1:9/ru\r\n"
                 "Kids\tBell\x07 and\u0085next\x7f\thttp://127.0.0.1:9/c\r\n"
                 "Kids\t\x02\x03\thttp://127.0.0.1:9/blank\r\n")
        result, target, _ = self.import_bytes(lines.encode())
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn(b"line 4 skipped: empty title once its control characters are spaces", result.stderr)
        listed = subprocess.run([WAYFENDCTL, "sites", "list", target], capture_output=True, check=True).stdout
        self.assertEqual(listed.decode().splitlines(), [
            "1\tKids\t\u00dcber uns\thttp://127.0.0.1:9/de",
            "2\tKids\t\u041d\u043e\u0432\u043e\u0441\u0442\u0438\thttp://127.0.0.1:9/ru",
            "3\tKids\tBell  and next\thttp://127.0.0.1:9/c",
        ])

    def test_a_title_that_is_not_utf8_refuses_the_import(self):
        result, target, before = self.import_bytes(b"Kids\tFine\thttp://127.0.0.1:9/a\r\n"
                                                   b"Kids\tCaf\xe9\thttp://127.0.0.1:9/b\r\n"
                                                   b"Kids\t\xd0\x9d\xd0\thttp://127.0.0.1:9/c\r\n")
        self.assertEqual(result.returncode, 1, result.stderr)
        for expected in (b"line 2: the title is not UTF-8 text", b"line 3: the title is not UTF-8 text",
                         b"holds 2 titles that are not UTF-8 text (save it as UTF-8); " + target.encode()
                         + b" was not written"):
            self.assertIn(expected, result.stderr)
        self.assertEqual(read_bytes(target), before)


class ListLimit(unittest.TestCase):
    """A list of more websites than the program keeps loses none of them."""

    def test_import_of_a_list_over_the_limit_is_refused(self):
        folder = Folder(self)
        plain = folder.file("big.tsv")
        with open(plain, "w") as out:
            out.write(plain_sites(MAX_SITES + 3))
        target = folder.file("wayfend.wfd")
        write_scrambled(target, plain_sites(1))
        before = read_bytes(target)
        result = ctl("sites", "import", plain, target, timeout=60)
        self.assertEqual(result.returncode, 1, result.stderr)
        self.assertIn(f"holds {MAX_SITES + 3} websites, more than the {MAX_SITES}", result.stderr)
        self.assertEqual(read_bytes(target), before)

        # At the limit the list is taken whole.
        with open(plain, "w") as out:
            out.write(plain_sites(MAX_SITES))
        result = ctl("sites", "import", plain, target, timeout=60)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(len(ctl("sites", "list", target, timeout=60).stdout.splitlines()), MAX_SITES)

    def test_editing_a_list_cut_at_load_is_refused_in_the_program(self):
        folder = ProgramFolder(settings=[("Setup", "Name", "Wayfend"), ("Setup", "Magic", ADMIN_PASSWORD)])
        self.addCleanup(folder.remove)
        sites = os.path.join(folder.resources, "wayfend.wfd")
        write_scrambled(sites, plain_sites(MAX_SITES + 3))
        before = read_bytes(sites)
        listing = ctl("sites", "list", sites, timeout=60)
        self.assertIn(f"holds {MAX_SITES + 3} websites; the program reads only the first {MAX_SITES}",
                      listing.stderr)

        program = RunningProgram(folder, env=dict(os.environ, HOME=folder.path))
        self.addCleanup(program.stop)
        windows = find_windows("^Wayfend$", pid=program.process.pid, timeout=60)
        self.assertTrue(windows, "the main window did not appear")
        window = windows[0]
        wait_until_drawn(window)
        press_key(window, "ctrl+shift+t")
        login = find_windows("^Wayfend Administrator$", pid=program.process.pid, timeout=10)
        self.assertTrue(login, "no password dialog")
        xdotool("windowfocus", "--sync", login[-1])
        xdotool("type", "--delay", "20", ADMIN_PASSWORD)
        xdotool("key", "Return")
        # Entering the mode reads the long list again and rebuilds the tree before the dialog goes.
        deadline = time.monotonic() + 60
        while find_windows("^Wayfend Administrator$", pid=program.process.pid, timeout=0.5):
            self.assertLess(time.monotonic(), deadline, "the password dialog stayed")
            time.sleep(0.5)

        # The website's context menu: Change Website..., then Delete Website...
        for downs, entry in ((1, "Change Website..."), (2, "Delete Website...")):
            with self.subTest(entry=entry):
                xdotool("windowfocus", "--sync", window)
                self.assertTrue(choose_context_entry(program, window, (TREE_X, WEBSITE_ROW_Y), downs),
                                "no context menu")
                message = program.wait_for_message(timeout=15)
                self.assertIsNotNone(message, "no message came")
                self.assertTrue(message.startswith(f"The sites list file holds {MAX_SITES + 3} websites, more "
                                                   f"than the {MAX_SITES} that Wayfend can edit."), message)
                self.assertIn("wayfendctl", message)
                dismiss_message_box(program)
                for dialog in ("Change Website Information", "Delete Website"):
                    self.assertEqual(find_windows(f"^{dialog}$", pid=program.process.pid, timeout=1), [])
        self.assertEqual(read_bytes(sites), before)


if __name__ == "__main__":
    unittest.main()
