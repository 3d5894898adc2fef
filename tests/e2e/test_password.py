"""The administrator password where the settings file cannot be written or read, as in the
packaged install: the program folder belongs to root and the program runs as an ordinary user
(nobody). Where a new password could not be stored, the dialogs that set one do not open: the
message says so at once, before anything is typed; a settings file that cannot be read offers no
administrator mode at all. Where the file can be written, an older
plain password becomes its Argon2id hash at the first entry. wayfendctl sets the password from
standard input and refuses to write it in the clear."""

import ctypes
import os
import shutil
import subprocess
import tempfile
import time
import unittest

from wayfend_e2e import (type_text, wait_for_window, WAYFENDCTL, ProgramFolder, RunningProcess, RunningProgram, WindowManagerPerClass,
                         answer_message_box, find_windows, press_key, wait_until_closed,
                         wait_until_drawn, xdotool)

NOBODY_UID = NOBODY_GID = 65534
OLD_PASSWORD = "Old-pass-1"
NEW_PASSWORD = "New-pass-2"
HASH_PREFIX = "$argon2id$"
CANNOT_STORE = "Unfortunately, you do not have permission to store a new password in the Wayfend settings file "
NOT_AVAILABLE = "Administrator mode is not available: you do not have permission to read the Wayfend settings file "


def ctl(*args, stdin=None):
    return subprocess.run([WAYFENDCTL, *args], input=stdin, capture_output=True, text=True)


def magic(folder):
    # No password: the key is absent or empty.
    result = ctl("settings", "get", folder.settings_file(), "Setup", "Magic", "--default", "")
    assert result.returncode == 0, result.stderr
    return result.stdout.rstrip("\n")


def hash_matches(stored, password):
    """Whether libsodium, the library the program verifies with, takes the password for the hash."""
    sodium = ctypes.CDLL("libsodium.so.23")
    assert sodium.sodium_init() >= 0
    secret = password.encode()
    return sodium.crypto_pwhash_str_verify(stored.encode(), secret, ctypes.c_ulonglong(len(secret))) == 0


def set_password(folder, password):
    result = ctl("password", folder.settings_file(), stdin=password + "\n")
    assert result.returncode == 0, result.stderr


@unittest.skipUnless(os.geteuid() == 0, "needs root to lay out a root-owned program folder and run as nobody")
class InstalledAsRoot(WindowManagerPerClass, unittest.TestCase):
    """A program folder that only root may write, and the program run as nobody in it."""

    def setUp(self):
        self.folder = ProgramFolder(settings=[("Setup", "Name", "Wayfend")])
        self.addCleanup(self.folder.remove)
        # The user's own folders: a home, a runtime folder and the X display's cookie.
        self.home = tempfile.mkdtemp(prefix="wayfend-nobody-")
        self.addCleanup(shutil.rmtree, self.home, True)
        runtime = os.path.join(self.home, "runtime")
        os.mkdir(runtime, 0o700)
        self.env = dict(os.environ, HOME=self.home, XDG_RUNTIME_DIR=runtime)
        if os.environ.get("XAUTHORITY"):
            cookie = os.path.join(self.home, "Xauthority")
            shutil.copy(os.environ["XAUTHORITY"], cookie)
            self.env["XAUTHORITY"] = cookie
        for folder, _, files in os.walk(self.home):
            os.chown(folder, NOBODY_UID, NOBODY_GID)
            for name in files:
                os.chown(os.path.join(folder, name), NOBODY_UID, NOBODY_GID)
        os.chmod(self.home, 0o700)

    def lock_folder(self, settings_mode=0o644):
        """The folder as the package leaves it: root's, read-only to everyone else."""
        for folder, _, files in os.walk(self.folder.path):
            os.chmod(folder, 0o755)
            for name in files:
                os.chmod(os.path.join(folder, name), 0o755 if name == "wayfend" else 0o644)
        os.chmod(self.folder.settings_file(), settings_mode)
        with open(self.folder.settings_file(), "rb") as settings:
            self.settings_before = settings.read()

    def start_as_nobody(self):
        self.program = RunningProcess(["setpriv", f"--reuid={NOBODY_UID}", f"--regid={NOBODY_GID}", "--clear-groups",
                                       "--", self.folder.program()], env=self.env)
        self.addCleanup(self.program.stop)
        self.window = wait_for_window(self.program, "Wayfend", timeout=30)
        self.assertIsNotNone(self.window, "the main window did not appear")
        wait_until_drawn(self.window)

    def toggle(self):
        press_key(self.window, "ctrl+shift+t")

    def assert_message(self, beginning):
        message = self.program.wait_for_message(timeout=10)
        self.assertIsNotNone(message, "no message box")
        self.assertTrue(message.startswith(beginning), message)
        self.assertIn(self.folder.settings_file(), message)
        answer_message_box(self.program, self.window)
        return message

    def assert_cannot_store_message(self):
        """The message names the file's owner and the command with its full path, the program
        folder being on no one's PATH."""
        message = self.assert_message(CANNOT_STORE)
        self.assertIn("sign on to this computer as root, who owns the file, or have such a user run", message)
        self.assertIn(f'"{os.path.join(self.folder.path, "wayfendctl")} password {self.folder.settings_file()}"',
                      message)
        for other_system in ("Windows", "signon", "Administrator (or similar)"):
            self.assertNotIn(other_system, message)

    def assert_settings_untouched(self):
        with open(self.folder.settings_file(), "rb") as settings:
            self.assertEqual(settings.read(), self.settings_before)

    def enter(self, password):
        """Answers the password dialog; True when administrator mode is on afterwards, told by
        the next shortcut: in the mode it leaves at once, without a dialog."""
        login = wait_for_window(self.program, "Wayfend Administrator")
        self.assertIsNotNone(login, "no password dialog")
        type_text(login, password)
        xdotool("key", "Return")
        wait_until_closed(self.program, "^Wayfend Administrator$")
        self.toggle()
        asked = wait_for_window(self.program, "Wayfend Administrator", timeout=3)
        if asked:
            press_key(asked, "Escape")
            wait_until_closed(self.program, "^Wayfend Administrator$")
        return asked is None

    def test_create_password_is_refused_before_anything_is_typed(self):
        self.lock_folder()
        self.start_as_nobody()
        for attempt in range(2):
            self.toggle()
            self.assert_cannot_store_message()
            self.assertIsNone(wait_for_window(self.program, "Create a New Password", timeout=1),
                              f"Create a New Password opened at attempt {attempt + 1}")
            self.assertIsNone(wait_for_window(self.program, "Wayfend Administrator", timeout=0.5))
            self.assertEqual(magic(self.folder), "")
        self.assert_settings_untouched()

    def test_change_password_is_refused_before_anything_is_typed_and_the_old_one_still_works(self):
        set_password(self.folder, OLD_PASSWORD)
        stored = magic(self.folder)
        self.assertTrue(stored.startswith(HASH_PREFIX), stored)
        self.lock_folder()
        self.start_as_nobody()

        self.toggle()
        login = wait_for_window(self.program, "Wayfend Administrator")
        self.assertIsNotNone(login, "no password dialog")
        xdotool("windowfocus", "--sync", login)
        xdotool("key", "Tab", "space")  # from the entry to "Change Password..."
        self.assert_cannot_store_message()
        self.assertIsNone(wait_for_window(self.program, "Change Password", timeout=1), "Change Password opened")
        # The password dialog is still open and the mode still off.
        login = wait_for_window(self.program, "Wayfend Administrator", timeout=2)
        self.assertIsNotNone(login, "the password dialog closed")
        press_key(login, "Escape")
        wait_until_closed(self.program, "^Wayfend Administrator$")

        self.toggle()
        self.assertTrue(self.enter(OLD_PASSWORD), "the stored password no longer works")
        self.assertEqual(magic(self.folder), stored)
        self.assert_settings_untouched()

    def test_unreadable_settings_file_offers_no_administrator_mode(self):
        """A settings file the user may not read stops start-up; one that becomes unreadable
        while the program runs leaves the settings as they were read, and offers no password
        dialog."""
        set_password(self.folder, OLD_PASSWORD)
        self.lock_folder()
        self.start_as_nobody()
        os.chmod(self.folder.settings_file(), 0o600)
        self.assertIsNotNone(self.program.wait_for_line("wayfend: the settings file", timeout=10),
                             "the change of the settings file was not noticed")
        for _ in range(2):
            self.toggle()
            self.assert_message(NOT_AVAILABLE)
            for title in ("Wayfend Administrator", "Create a New Password"):
                self.assertIsNone(wait_for_window(self.program, title, timeout=1), title)
        self.assert_settings_untouched()


class InstalledAsRootUnderOpenbox(InstalledAsRoot):
    """The same under a window manager, which places, stacks and focuses the dialogs itself."""

    window_manager = True


class PlainPasswordUpgrade(unittest.TestCase):
    def test_first_entry_replaces_a_plain_password_by_its_hash(self):
        folder = ProgramFolder(settings=[("Setup", "Name", "Wayfend"), ("Setup", "Magic", OLD_PASSWORD)])
        self.addCleanup(folder.remove)
        self.assertEqual(magic(folder), OLD_PASSWORD)
        program = RunningProgram(folder, env=dict(os.environ, HOME=folder.path))
        self.addCleanup(program.stop)
        window = wait_for_window(program, "Wayfend", timeout=30)
        self.assertIsNotNone(window)
        wait_until_drawn(window)

        press_key(window, "ctrl+shift+t")
        login = wait_for_window(program, "Wayfend Administrator")
        self.assertIsNotNone(login, "no password dialog")
        type_text(login, OLD_PASSWORD)
        xdotool("key", "Return")
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline and not magic(folder).startswith(HASH_PREFIX):
            time.sleep(0.3)
        stored = magic(folder)
        self.assertTrue(stored.startswith(HASH_PREFIX), stored)
        with open(folder.settings_file(), "rb") as settings:
            self.assertNotIn(OLD_PASSWORD.encode(), settings.read())

        # Out of the mode and in again with the same password, now checked against the hash.
        wait_until_closed(program, "^Wayfend Administrator$")
        press_key(window, "ctrl+shift+t")
        self.assertIsNone(wait_for_window(program, "Wayfend Administrator", timeout=2))
        press_key(window, "ctrl+shift+t")
        login = wait_for_window(program, "Wayfend Administrator")
        self.assertIsNotNone(login, "no password dialog")
        type_text(login, OLD_PASSWORD)
        xdotool("key", "Return")
        wait_until_closed(program, "^Wayfend Administrator$")
        press_key(window, "ctrl+shift+t")
        self.assertIsNone(wait_for_window(program, "Wayfend Administrator", timeout=2), "the hash did not take")
        self.assertEqual(magic(folder), stored)


class PasswordCommand(unittest.TestCase):
    """wayfendctl password and settings set on a settings file."""

    def setUp(self):
        self.folder = ProgramFolder(settings=[("Setup", "Name", "Wayfend")])
        self.addCleanup(self.folder.remove)

    def test_password_from_standard_input_is_stored_as_its_hash(self):
        result = ctl("password", self.folder.settings_file(), stdin=NEW_PASSWORD + "\r\nignored\n")
        self.assertEqual(result.returncode, 0, result.stderr)
        stored = magic(self.folder)
        self.assertTrue(stored.startswith(HASH_PREFIX), stored)
        with open(self.folder.settings_file(), "rb") as settings:
            self.assertNotIn(NEW_PASSWORD.encode(), settings.read())
        # The other settings stay.
        self.assertEqual(ctl("settings", "get", self.folder.settings_file(), "Setup", "Name").stdout, "Wayfend\n")

    def test_passwords_no_dialog_could_take_are_refused(self):
        for text in ("", "a\n", "thirteen-char\n", "tab\there\n", "caf\udce9\n"):
            with self.subTest(text=text):
                result = subprocess.run([WAYFENDCTL, "password", self.folder.settings_file()],
                                        input=text.encode("utf-8", "surrogateescape"), capture_output=True)
                self.assertEqual(result.returncode, 2, result.stderr)
                self.assertEqual(magic(self.folder), "")
        missing = ctl("password", os.path.join(self.folder.path, "missing.ini"), stdin=NEW_PASSWORD + "\n")
        self.assertEqual(missing.returncode, 2)
        self.assertIn("cannot read settings file", missing.stderr)

    def test_settings_set_never_writes_the_password_in_the_clear(self):
        for section, key in (("Setup", "Magic"), ("setup", "MAGIC")):
            with self.subTest(key=f"{section} {key}"):
                result = ctl("settings", "set", self.folder.settings_file(), section, key, NEW_PASSWORD)
                self.assertEqual(result.returncode, 2)
                self.assertIn("wayfendctl password", result.stderr)
                self.assertEqual(magic(self.folder), "")
        # A hash made elsewhere may be copied in, and an empty value removes the password.
        other = ProgramFolder(settings=[("Setup", "Name", "Other")])
        self.addCleanup(other.remove)
        set_password(other, OLD_PASSWORD)
        for value in (magic(other), ""):
            result = ctl("settings", "set", self.folder.settings_file(), "Setup", "Magic", value)
            self.assertEqual(result.returncode, 0, result.stderr)
            self.assertEqual(magic(self.folder), value)

    def test_settings_import_stores_a_plain_password_as_its_hash(self):
        plain = os.path.join(self.folder.path, "plain.txt")
        target = os.path.join(self.folder.path, "imported.ini")
        other = ProgramFolder(settings=[("Setup", "Name", "Other")])
        self.addCleanup(other.remove)
        set_password(other, OLD_PASSWORD)

        def run_import(magic_value):
            with open(plain, "wb") as text:
                text.write(b"Setup\tName\tImported\r\nsetup\tMAGIC\t" + magic_value.encode("utf-8", "surrogateescape")
                           + b"\r\nSetup\tWelcome\thttp://127.0.0.1/\n")
            return ctl("settings", "import", plain, target)

        def stored(key):
            return ctl("settings", "get", target, "Setup", key, "--default", "").stdout.rstrip("\n")

        result = run_import(NEW_PASSWORD)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertTrue(hash_matches(stored("Magic"), NEW_PASSWORD), stored("Magic"))
        with open(target, "rb") as settings:
            self.assertNotIn(NEW_PASSWORD.encode(), settings.read())
        self.assertEqual((stored("Name"), stored("Welcome")), ("Imported", "http://127.0.0.1/"))

        # A hash and an empty value are kept as they are.
        for value in (magic(other), ""):
            with self.subTest(value=value):
                result = run_import(value)
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertEqual(stored("Magic"), value)

        # Passwords that no password entry could take: refused, and the file stays as it was.
        with open(target, "rb") as settings:
            before = settings.read()
        for value in ("a", "thirteen-char", "caf\udce9"):
            with self.subTest(value=value):
                result = run_import(value)
                self.assertEqual(result.returncode, 2, result.stderr)
                self.assertIn("nothing was written", result.stderr)
                with open(target, "rb") as settings:
                    self.assertEqual(settings.read(), before)

    def test_settings_set_refuses_tabs_and_line_breaks(self):
        with open(self.folder.settings_file(), "rb") as settings:
            before = settings.read()
        for value in ("http://127.0.0.1/\tx", "http://127.0.0.1/\r\nSetup\tWelcome\thttp://127.0.0.2/"):
            with self.subTest(value=value):
                result = ctl("settings", "set", self.folder.settings_file(), "Setup", "Welcome", value)
                self.assertEqual(result.returncode, 1)
                self.assertIn("tab or a line break", result.stderr)
                with open(self.folder.settings_file(), "rb") as settings:
                    self.assertEqual(settings.read(), before)


if __name__ == "__main__":
    unittest.main()
