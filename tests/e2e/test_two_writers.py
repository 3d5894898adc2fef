"""Two administrators, one list: two writers of the settings file or the sites list at once lose
none of each other's edits. Two `wayfendctl settings set` loops side by side; `wayfendctl
password` with an edit made while its prompt waits; the real program with an edit of either file
by wayfendctl between its load and its save. A failed write (a full disk, a read-only file
system) is a negative answer, exit status 1, that says why.

The loops are short for the test command; WAYFEND_LONG_ROUNDS sets how many rounds each runs, and
the figures printed are what a long run by hand reports."""

import os
import subprocess
import sys
import tempfile
import threading
import time
import unittest

from test_admin_edits import ADMIN_PASSWORD, DELETE_WEBSITE, AdminEditsTestCase, listed_sites
from wayfend_e2e import WAYFENDCTL, wait_until_drawn, xdotool


def rounds(short_run):
    return int(os.environ.get("WAYFEND_LONG_ROUNDS", "0")) or short_run


def ctl(*args, stdin=None, timeout=30):
    return subprocess.run([WAYFENDCTL, *args], capture_output=True, text=True, input=stdin, timeout=timeout)


def settings_of(path):
    result = ctl("settings", "dump", path)
    assert result.returncode == 0, result.stderr
    return {(section, key): value for section, key, value in
            (line.split("\t") for line in result.stdout.splitlines())}


def report(what, lost, made):
    print(f"{what}: {lost} lost edits of {made}", file=sys.stderr)


class Folder:
    def __init__(self, test):
        self.path = tempfile.mkdtemp(prefix="wayfend-writers-")
        test.addCleanup(subprocess.run, ["rm", "-rf", self.path])

    def file(self, name):
        return os.path.join(self.path, name)


def settings_file(folder, rows):
    plain = folder.file("plain.tsv")
    with open(plain, "w") as out:
        out.write("".join(f"{section}\t{key}\t{value}\r\n" for section, key, value in rows))
    path = folder.file("Wayfend.ini")
    subprocess.run([WAYFENDCTL, "settings", "import", plain, path], check=True, capture_output=True)
    return path


def blocked_reading_stdin(pid):
    """Whether the process waits in a read of its standard input (x86-64 and arm64 system call
    numbers of read)."""
    try:
        with open(f"/proc/{pid}/syscall") as status:
            fields = status.read().split()
    except OSError:
        return False
    return len(fields) > 1 and fields[0] in ("0", "63") and int(fields[1], 16) == 0


class WayfendctlWriters(unittest.TestCase):
    def test_two_settings_set_loops_lose_no_edit(self):
        folder = Folder(self)
        path = settings_file(folder, [("Setup", "Name", "Wayfend")])
        edits = rounds(25)
        failures = []

        def writer(name):
            for n in range(edits):
                result = ctl("settings", "set", path, "Edits", f"{name}{n}", "1")
                if result.returncode != 0:
                    failures.append(result.stderr)

        threads = [threading.Thread(target=writer, args=(name,)) for name in ("first", "second")]
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join()
        self.assertEqual(failures, [])
        found = [key for (section, key) in settings_of(path) if section == "Edits"]
        report("two settings set", 2 * edits - len(found), 2 * edits)
        self.assertEqual(len(found), 2 * edits)

    def test_an_edit_made_during_the_password_prompt_stays(self):
        folder = Folder(self)
        path = settings_file(folder, [("Setup", "Name", "Wayfend")])
        made = rounds(3)
        lost = 0
        for n in range(made):
            password = subprocess.Popen([WAYFENDCTL, "password", path], stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
            deadline = time.monotonic() + 10
            while not blocked_reading_stdin(password.pid):
                self.assertIsNone(password.poll(), password.stderr.read() if password.poll() is not None else "")
                self.assertLess(time.monotonic(), deadline, "the password command never waited for its input")
                time.sleep(0.01)
            result = ctl("settings", "set", path, "Setup", f"During{n}", "typed meanwhile")
            self.assertEqual(result.returncode, 0, result.stderr)
            _, errors = password.communicate(f"secret{n}\n", timeout=30)
            self.assertEqual(password.returncode, 0, errors)
            settings = settings_of(path)
            self.assertTrue(settings[("Setup", "Magic")].startswith("$argon2id$"))
            lost += ("Setup", f"During{n}") not in settings
        report("password and an edit during its prompt", lost, made)
        self.assertEqual(lost, 0)

    def test_failed_writes_say_why_and_exit_1(self):
        """A small file system of its own: full, then read-only (needs root to mount)."""
        folder = Folder(self)
        disk = folder.file("disk")
        os.mkdir(disk)
        if subprocess.run(["mount", "-t", "tmpfs", "-o", "size=128k", "tmpfs", disk],
                          capture_output=True).returncode != 0:
            self.skipTest("cannot mount a small tmpfs (needs root)")
        self.addCleanup(subprocess.run, ["umount", "-l", disk])
        path = settings_file(folder, [("Setup", "Name", "Wayfend")])
        on_disk = os.path.join(disk, "Wayfend.ini")
        with open(path, "rb") as source, open(on_disk, "wb") as out:
            out.write(source.read())
        sites = os.path.join(disk, "wayfend.wfd")
        plain_sites = folder.file("sites.tsv")
        with open(plain_sites, "w") as out:
            out.write("".join(f"G\tSite {n}\thttp://127.0.0.1:9/{n}\r\n" for n in range(400)))
        filler = os.open(os.path.join(disk, "filler"), os.O_WRONLY | os.O_CREAT, 0o644)
        try:
            while os.write(filler, b"x" * 4096) > 0:
                pass
        except OSError:
            pass
        finally:
            os.close(filler)
        cases = [
            ("full disk", "No space left on device"),
            ("read-only file system", "Read-only file system"),
        ]
        for name, reason in cases:
            with self.subTest(name):
                if name == "read-only file system":
                    os.remove(os.path.join(disk, "filler"))
                    subprocess.run(["mount", "-o", "remount,ro", disk], check=True)
                for args, target in ((("settings", "set", on_disk, "Setup", "Name", "x" * 150), on_disk),
                                     (("sites", "import", plain_sites, sites), sites)):
                    result = ctl(*args)
                    self.assertEqual(result.returncode, 1, result.stderr)
                    self.assertIn(f"wayfendctl: cannot write {target}: {reason}", result.stderr)
        self.assertEqual(settings_of(on_disk)[("Setup", "Name")], "Wayfend")


class ProgramAndWayfendctl(AdminEditsTestCase):
    """The program loads both files at start-up and saves them later: the settings when the
    plain password is replaced by its hash at the first entry into administrator mode, the sites
    list at an edit. wayfendctl changes each file in between, while the program's dialog is open
    (the program takes in a changed file by itself only while no dialog is open)."""

    def test_edits_of_wayfendctl_between_the_programs_load_and_save_stay(self):
        made = rounds(1)
        lost = 0
        for n in range(made):
            self.make_folder([("Kids", "Alpha", "http://127.0.0.1:9/a"), ("Kids", "Beta", "http://127.0.0.1:9/b")])
            settings = self.folder.settings_file()
            self.start()
            self.keys(self.window, "ctrl+shift+t")
            login = self.dialog("Wayfend Administrator")
            # After the program's load, before its save of the settings.
            result = ctl("settings", "set", settings, "Setup", "Name2", "from wayfendctl")
            self.assertEqual(result.returncode, 0, result.stderr)
            self.type_text(login, ADMIN_PASSWORD)
            xdotool("key", "Return")
            self.assert_gone("Wayfend Administrator")
            self.assert_handled()
            self.assertTrue(wait_until_drawn(self.window), "the tree and the start page were not drawn again")
            deadline = time.monotonic() + 10
            while not settings_of(settings)[("Setup", "Magic")].startswith("$argon2id$"):
                self.assertLess(time.monotonic(), deadline, "the password was not stored as its hash")
                time.sleep(0.2)
            lost += settings_of(settings).get(("Setup", "Name2")) != "from wayfendctl"

            # Rows: Sites by Group, Kids, Alpha, Beta.
            self.tree_command(2, DELETE_WEBSITE)
            delete = self.dialog("Delete Website")
            # After the program's load of the list, before its save: a website more.
            plain = os.path.join(self.folder.path, "import.tsv")
            with open(plain, "w") as out:
                out.write("Kids\tAlpha\thttp://127.0.0.1:9/a\r\nKids\tBeta\thttp://127.0.0.1:9/b\r\n"
                          "News\tGamma\thttp://127.0.0.1:9/c\r\n")
            result = ctl("sites", "import", plain, self.sites_file)
            self.assertEqual(result.returncode, 0, result.stderr)
            imported = listed_sites(self.sites_file)
            self.keys(delete, "Return")
            self.assert_closed(delete)
            expected = [("Kids", "Beta", "http://127.0.0.1:9/b"), ("News", "Gamma", "http://127.0.0.1:9/c")]
            self.assert_sites(expected, imported)
            lost += listed_sites(self.sites_file) != expected
            self.close_program()
        report("the program and wayfendctl (settings and sites list)", lost, 2 * made)
        self.assertEqual(lost, 0)


if __name__ == "__main__":
    unittest.main()
