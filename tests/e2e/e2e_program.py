"""The program and its folder in an end-to-end test: a temporary program folder holding the real
program, the real program (or wayfendctl, or any process) started in it and its standard error
read line by line, the program started as a user who owns nothing of it, the locales the tests
read it in, and the shared start of a test: a folder listing the websites given, the program
started in it and its main window drawn."""

import os
import shutil
import subprocess
import tempfile
import threading
import time

from e2e_display import find_windows, wait_until_drawn, xdotool

PROGRAM_DIR = os.environ.get("WAYFEND_PROGRAM_DIR", os.path.join(os.path.dirname(__file__), "../../build/program"))
WAYFENDCTL = os.path.join(PROGRAM_DIR, "wayfendctl")


def use_program_dir(path):
    """Takes the program and wayfendctl from another build's program folder from now on (the
    benchmarks that compare builds)."""
    global PROGRAM_DIR, WAYFENDCTL
    PROGRAM_DIR = path
    WAYFENDCTL = os.path.join(path, "wayfendctl")


class ProgramFolder:
    """A program folder of its own: the program, its digest, its translations ("locale") and a
    resource folder "1033"; in the folder `parent` when one is given."""

    def __init__(self, settings=None, with_settings_file=True, parent=None):
        self.path = tempfile.mkdtemp(prefix="wayfend-e2e-", dir=parent)
        self.resources = os.path.join(self.path, "1033")
        os.makedirs(os.path.join(self.resources, "html"))
        for name in ("wayfend", "wayfend.sha256"):
            shutil.copy2(os.path.join(PROGRAM_DIR, name), self.path)
        shutil.copytree(os.path.join(PROGRAM_DIR, "locale"), os.path.join(self.path, "locale"))
        shutil.copy2(os.path.join(PROGRAM_DIR, "1033", "html", "welcome.htm"), os.path.join(self.resources, "html"))
        shutil.copy2(os.path.join(PROGRAM_DIR, "1033", "wayfend.wfd"), self.resources)
        if with_settings_file:
            self.write_settings(settings if settings is not None else [("Setup", "Name", "Wayfend")])

    def write_settings(self, rows):
        """Writes the settings file from (section, key, value) rows, scrambled by wayfendctl as they
        are: a plain "Magic" stays plain, as an older installation holds it (an import would
        store its hash)."""
        plain = "".join(f"{section}\t{key}\t{value}\r\n" for section, key, value in rows).encode()
        scrambled = subprocess.run([WAYFENDCTL, "scramble"], input=plain, check=True, capture_output=True).stdout
        with open(self.settings_file(), "wb") as out:
            out.write(scrambled)

    def settings_file(self):
        return os.path.join(self.resources, "Wayfend.ini")

    def program(self):
        return os.path.join(self.path, "wayfend")

    def remove(self):
        shutil.rmtree(self.path, ignore_errors=True)


class RunningProcess:
    """A program of ours under test; its standard error is collected line by line."""

    def __init__(self, argv, env=None):
        env = dict(os.environ if env is None else env)
        env.setdefault("NO_AT_BRIDGE", "1")
        self.process = subprocess.Popen(argv, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env=env)
        self.lines = []
        self._next_line = 0  # lines before this one were already matched
        self._lock = threading.Condition()
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()

    def _read(self):
        for raw in self.process.stderr:
            with self._lock:
                self.lines.append(raw.decode("utf-8", "replace").rstrip("\n"))
                self._lock.notify_all()
        self.process.stderr.close()
        with self._lock:
            self._lock.notify_all()

    def wait_for_line(self, prefix, timeout=30):
        """The next standard-error line that starts with prefix, or None when none came. Lines
        up to a matched one are not looked at again."""
        deadline = time.monotonic() + timeout
        with self._lock:
            while True:
                for index in range(self._next_line, len(self.lines)):
                    if self.lines[index].startswith(prefix):
                        self._next_line = index + 1
                        return self.lines[index]
                remaining = deadline - time.monotonic()
                if remaining <= 0 or (self.process.poll() is not None and not self._reader.is_alive()):
                    return None
                self._lock.wait(min(remaining, 0.2))

    def wait_for_message(self, timeout=30):
        """The text of the next message box, as the program wrote it to standard error."""
        line = self.wait_for_line("message: ", timeout)
        return None if line is None else line[len("message: "):]

    def wait(self, timeout=30):
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
            raise

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()


class RunningProgram(RunningProcess):
    """The real program, started in a program folder."""

    def __init__(self, folder, args=(), env=None):
        super().__init__([folder.program(), *args], env)


def built_locale(name):
    """The folder to give as LOCPATH for the locale ("fr_FR.UTF-8"), built from the sources of the
    Debian package locales the first time; None when it cannot be built."""
    folder = os.path.join(tempfile.gettempdir(), f"wayfend-e2e-locales-{os.getuid()}")
    target = os.path.join(folder, name)
    if not os.path.isdir(target):
        os.makedirs(folder, exist_ok=True)
        building = tempfile.mkdtemp(dir=folder)
        language, charmap = name.split(".")
        subprocess.run(["localedef", "-i", language, "-f", charmap, os.path.join(building, name)],
                       capture_output=True)
        try:
            os.rename(os.path.join(building, name), target)
        except OSError:
            pass  # built meanwhile by a test beside this one, or not at all
        subprocess.run(["rm", "-rf", building])
    return folder if os.path.isdir(target) else None


def write_sites_list(path, rows):
    """Writes a sites list from (group, title, url) rows, through wayfendctl."""
    plain = path + ".tsv"
    with open(plain, "w", encoding="utf-8") as out:
        for group, title, url in rows:
            out.write(f"{group}\t{title}\t{url}\r\n")
    subprocess.run([WAYFENDCTL, "sites", "import", plain, path], check=True, capture_output=True)
    os.remove(plain)


# --- Unprivileged runs: the program as a user who owns neither the program folder nor its files ---

NOBODY = 65534


def as_unprivileged(argv, groups=()):
    """The command line run as nobody (with the given groups as well) when the tests run as root."""
    if os.geteuid() != 0:
        return list(argv)
    group_list = ",".join(str(g) for g in (NOBODY, *groups))
    return ["setpriv", f"--reuid={NOBODY}", f"--regid={NOBODY}", f"--groups={group_list}", "--", *argv]


def start_unprivileged(folder, home):
    """The real program as an unprivileged user runs it from a root-owned program folder: its
    own home (a folder that user may write), and the X display's cookie given to it. As an
    ordinary user the tests run it as it is."""
    if os.geteuid() != 0:
        return RunningProgram(folder, env=dict(os.environ, HOME=home))
    os.chmod(folder.path, 0o755)
    env = dict(os.environ, HOME=home)
    if os.environ.get("XAUTHORITY"):
        cookie = os.path.join(home, "Xauthority")
        shutil.copy(os.environ["XAUTHORITY"], cookie)
        os.chown(cookie, NOBODY, NOBODY)
        env["XAUTHORITY"] = cookie
    return RunningProcess(as_unprivileged([folder.program()]), env=env)


def wait_until(condition, timeout, what, interval=0.1):
    """Polls condition() until it returns something true, and returns that; fails the test,
    naming what it waited for, when that has not come within timeout seconds."""
    deadline = time.monotonic() + timeout
    while True:
        result = condition()
        if result:
            return result
        if time.monotonic() >= deadline:
            raise AssertionError(f"waited {timeout} s in vain for {what}")
        time.sleep(interval)


class MainWindowFixture:
    """The usual start of a test of the program's windows, for a unittest.TestCase: a program
    folder listing the websites given as (group, title, address) rows, the program started in it
    with HOME there (so nothing it might save lands elsewhere), and its main window found and
    drawn. Everything is removed again when the test ends."""

    def make_program_folder(self, websites, settings=(), name="Wayfend"):
        self.folder = ProgramFolder(settings=[("Setup", "Name", name), *settings])
        self.addCleanup(self.folder.remove)
        write_sites_list(os.path.join(self.folder.resources, "wayfend.wfd"), list(websites))

    def start_program(self, caption="^Wayfend$", env=None, drawn=True, drawn_timeout=10):
        """Starts the program in the folder made before; its main window is the first whose title
        matches `caption`. With `drawn`, the start page and the tree are on screen too."""
        self.program = RunningProgram(self.folder, env=dict(os.environ, HOME=self.folder.path, **(env or {})))
        self.addCleanup(self.program.stop)
        windows = find_windows(caption, pid=self.program.process.pid)
        self.assertTrue(windows, "the main window did not appear")
        self.window = windows[0]
        if drawn:
            self.assertTrue(wait_until_drawn(self.window, timeout=drawn_timeout),
                            "the start page and the tree were not drawn")

    def caption(self):
        return xdotool("getwindowname", self.window).strip()

    def wait_for_caption(self, expected, timeout=15):
        """Whether the caption became `expected` within the timeout."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if self.caption() == expected:
                return True
            time.sleep(0.2)
        return False
