"""Display servers of a test's own and the package's launchers, for the tests of the sessions
the program runs in: an X server started as a display manager starts one (Xvfb, on a display
number it picks itself), a Wayland compositor (weston's headless backend, with XWayland), and
the launcher scripts of packaging/ with the program of a test's program folder filled in, as
the package fills in the installed one."""

import contextlib
import ctypes
import ctypes.util
import os
import re
import shutil
import subprocess
import tempfile
import time

PACKAGING_DIR = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../packaging"))
SCREEN = (1280, 1024)


def launcher(template_name, program, folder):
    """The launcher made from packaging/<template_name> for the program, written into the
    folder; its path."""
    with open(os.path.join(PACKAGING_DIR, template_name)) as template:
        text = template.read()
    if "@WAYFEND_PROGRAM@" not in text:
        raise AssertionError(f"{template_name} names no program to fill in")
    path = os.path.join(folder, template_name.removesuffix(".in"))
    with open(path, "w") as script:
        script.write(text.replace("@WAYFEND_PROGRAM@", program))
    os.chmod(path, 0o755)
    return path


@contextlib.contextmanager
def display(name):
    """The X display that the helpers of wayfend_e2e (xdotool, screen images) talk to."""
    before = os.environ.get("DISPLAY")
    os.environ["DISPLAY"] = name
    try:
        yield
    finally:
        if before is None:
            os.environ.pop("DISPLAY", None)
        else:
            os.environ["DISPLAY"] = before


class XServer:
    """An X server of the test's own, as a display manager starts one for a session: nothing
    runs on it but what the test starts."""

    def __init__(self):
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{SCREEN[0]}x{SCREEN[1]}x24", "-nolisten", "tcp"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as announced:
            number = announced.readline().strip()
        if not number.isdigit():
            self.close()
            raise RuntimeError("Xvfb did not start")
        self.name = f":{number}"

    def close(self):
        if self.process.poll() is None:
            self.process.terminate()
            self.process.wait(10)


class Weston:
    """weston with XWayland: a Wayland desktop whose X display for the X clients is
    `x_display`, started on the first X connection. Nested in an X display (weston's X11
    backend), it has a seat of keyboard and pointer, so a new window becomes the active one as on
    a desktop; its headless backend has no seat, and there no window is ever active."""

    def __init__(self, nested_in=None):
        self.runtime_dir = tempfile.mkdtemp(prefix="wayfend-wayland-")
        self.socket = "wayland-wayfend"
        self.log = os.path.join(self.runtime_dir, "weston.log")
        backend = "x11-backend.so" if nested_in else "headless-backend.so"
        env = dict(os.environ, XDG_RUNTIME_DIR=self.runtime_dir)
        env.pop("WAYLAND_DISPLAY", None)
        if nested_in:
            env["DISPLAY"] = nested_in
        self.process = subprocess.Popen(
            ["weston", f"--backend={backend}", f"--socket={self.socket}", "--xwayland", "--idle-time=0",
             f"--width={SCREEN[0]}", f"--height={SCREEN[1]}", f"--log={self.log}"],
            env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.x_display = self._announced_x_display()
        if self.x_display is None:
            self.close()
            raise RuntimeError("weston did not offer an X display")

    def _announced_x_display(self, timeout=20):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline and self.process.poll() is None:
            with contextlib.suppress(OSError), open(self.log) as log:
                found = re.search(r"xserver listening on display (:\d+)", log.read())
                if found and os.path.exists(os.path.join(self.runtime_dir, self.socket)):
                    return found.group(1)
            time.sleep(0.1)
        return None

    def environment(self, base):
        """The environment of a client on the Wayland desktop, as a desktop session has it."""
        return dict(base, XDG_RUNTIME_DIR=self.runtime_dir, WAYLAND_DISPLAY=self.socket, XDG_SESSION_TYPE="wayland",
                    DISPLAY=self.x_display)

    def close(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        shutil.rmtree(self.runtime_dir, ignore_errors=True)


def descendants(pid):
    """The process and every process below it, by their ids."""
    children = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            with contextlib.suppress(OSError, ValueError, IndexError):
                with open(f"/proc/{entry}/stat") as stat:
                    text = stat.read()
                children.setdefault(int(text[text.rindex(")") + 2:].split()[1]), []).append(int(entry))
    tree, todo = [], [pid]
    while todo:
        current = todo.pop()
        tree.append(current)
        todo.extend(children.get(current, []))
    return tree


def running(pid):
    """Whether the process still runs (a zombie that no one reaps has ended)."""
    try:
        with open(f"/proc/{pid}/stat") as stat:
            text = stat.read()
    except OSError:
        return False
    return text[text.rindex(")") + 2:].split()[0] != "Z"


def argon2id_hash(password):
    """An administrator password hash as the program stores it (libsodium's Argon2id string)."""
    sodium = ctypes.CDLL(ctypes.util.find_library("sodium"))
    if sodium.sodium_init() < 0:
        raise RuntimeError("libsodium cannot start")
    sodium.crypto_pwhash_opslimit_interactive.restype = ctypes.c_ulonglong
    sodium.crypto_pwhash_memlimit_interactive.restype = ctypes.c_size_t
    sodium.crypto_pwhash_str.argtypes = [ctypes.c_char_p, ctypes.c_char_p, ctypes.c_ulonglong, ctypes.c_ulonglong,
                                         ctypes.c_size_t]
    out = ctypes.create_string_buffer(128)
    secret = password.encode()
    if sodium.crypto_pwhash_str(out, secret, len(secret), sodium.crypto_pwhash_opslimit_interactive(),
                                sodium.crypto_pwhash_memlimit_interactive()) != 0:
        raise RuntimeError("libsodium made no hash")
    return out.value.decode()
