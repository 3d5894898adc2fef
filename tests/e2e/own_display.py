"""Runs one end-to-end test file, or one share of its tests, on an X display of its own, so that
CTest can run the end-to-end tests side by side: clicks, key presses, the keyboard focus, the
clipboard and a window manager stay within one test's display.

    own_display.py TEST_FILE [SHARE COUNT]

The X server picks a free display number itself (-displayfd), so tests started at the same
moment, or by other runs on the machine, never race for one. Clients need the display's cookie
(a fresh one each run), as under xvfb-run. With SHARE and COUNT, the file's tests (by class and
name, in the order unittest runs them) are dealt out in turn into COUNT shares and share SHARE
(from 1) is run: every test, also one added later, lands in exactly one share."""

import importlib.util
import os
import secrets
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import unittest

SCREEN = "1280x1024x24"
START_TIMEOUT = 30


def test_names(path):
    """Class.method of every test in the file, in unittest's order."""
    sys.path.insert(0, os.path.dirname(os.path.abspath(path)))
    spec = importlib.util.spec_from_file_location("e2e_under_test", path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)

    def flatten(suite):
        for item in suite:
            if isinstance(item, unittest.TestSuite):
                yield from flatten(item)
            else:
                yield f"{type(item).__name__}.{item._testMethodName}"

    return list(flatten(unittest.defaultTestLoader.loadTestsFromModule(module)))


def start_server(folder):
    """Xvfb on a free display; returns (process, display name, client cookie file)."""
    cookie = secrets.token_hex(16)
    server_auth = os.path.join(folder, "server-auth")
    client_auth = os.path.join(folder, "Xauthority")
    # The server takes every cookie of its file, whatever display it names; clients look theirs
    # up by display number, which is known only once the server has chosen it.
    for auth in (server_auth, client_auth):
        open(auth, "wb").close()
    subprocess.run(["xauth", "-q", "-f", server_auth, "add", ":0", ".", cookie], check=True)
    log = open(os.path.join(folder, "Xvfb.log"), "w")
    read_end, write_end = os.pipe()
    # -noreset: by default the server resets once its last client has gone, as between two test
    # classes, and a client that connects while it does (the next class's window manager) is
    # refused.
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", SCREEN, "-nolisten", "tcp",
                               "-noreset", "-auth", server_auth], pass_fds=(write_end,), stdin=subprocess.DEVNULL,
                              stdout=log, stderr=log)
    os.close(write_end)
    number = b""
    with os.fdopen(read_end, "rb", buffering=0) as announced:
        while not number.endswith(b"\n"):
            ready, _, _ = select.select([announced], [], [], START_TIMEOUT)
            chunk = announced.read(16) if ready else b""
            if not chunk:
                server.kill()
                server.wait()
                log.close()
                with open(log.name) as messages:
                    raise RuntimeError("Xvfb did not start: " + messages.read())
            number += chunk
    display = ":" + number.decode().strip()
    subprocess.run(["xauth", "-q", "-f", client_auth, "add", display, ".", cookie], check=True)
    return server, display, client_auth


def main(argv):
    if len(argv) not in (2, 4):
        sys.exit("usage: own_display.py TEST_FILE [SHARE COUNT]")
    path = argv[1]
    selected = []
    if len(argv) == 4:
        share, count = int(argv[2]), int(argv[3])
        selected = test_names(path)[share - 1::count]
        if not selected:
            print("no tests in this share")
            return 0

    folder = tempfile.mkdtemp(prefix="wayfend-display-")
    server = None
    test = None

    def stop(signum, frame):
        # CTest ends a test that ran out of time; the test's programs and the server go with it.
        if test and test.poll() is None:
            test.terminate()
        raise SystemExit(128 + signum)

    signal.signal(signal.SIGTERM, stop)
    try:
        server, display, client_auth = start_server(folder)
        env = dict(os.environ, DISPLAY=display, XAUTHORITY=client_auth)
        test = subprocess.Popen([sys.executable, path, *selected], env=env)
        return test.wait()
    finally:
        if test and test.poll() is None:
            test.kill()
            test.wait()
        if server:
            server.terminate()
            try:
                server.wait(10)
            except subprocess.TimeoutExpired:
                server.kill()
                server.wait()
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
