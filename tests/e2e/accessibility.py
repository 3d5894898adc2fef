"""The accessibility bus of one end-to-end test: a D-Bus session of its own, on which the program
registers with AT-SPI as it would for a screen reader, and the tree it shows there, read by
atspi_tree.py with the system's Python."""

import json
import os
import shutil
import signal
import subprocess

READER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "atspi_tree.py")
# The system's Python has the AT-SPI bindings; another one on PATH (a virtual environment) may not.
SYSTEM_PYTHON = "/usr/bin/python3"

# The roles of controls a user works: each needs a name a screen reader can say.
CONTROL_ROLES = {"push button", "toggle button", "check box", "radio button", "text", "password text", "entry",
                 "combo box", "tree table", "tree", "table", "list", "list box", "spin button", "slider", "menu item",
                 "check menu item", "menu"}


def missing_tools():
    """Why the bus cannot be set up here, or None."""
    if not shutil.which("dbus-daemon"):
        return "dbus-daemon is not installed"
    probe = subprocess.run([SYSTEM_PYTHON, "-c", "import gi; gi.require_version('Atspi', '2.0')"],
                           capture_output=True)
    if probe.returncode != 0:
        return "the system's Python has no AT-SPI bindings (python3-gi, gir1.2-atspi-2.0)"
    return None


class AccessibilityBus:
    """A session bus of its own; `environment()` is what a program needs to register on it."""

    def __init__(self):
        self.process = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                                        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.address = self.process.stdout.readline().strip()
        self.process.stdout.close()

    def environment(self, base=None):
        env = dict(base if base is not None else os.environ, DBUS_SESSION_BUS_ADDRESS=self.address)
        env["NO_AT_BRIDGE"] = "0"
        env.pop("AT_SPI_BUS_ADDRESS", None)
        return env

    def tree(self, pid):
        """The program's accessibility tree (see atspi_tree.py)."""
        done = subprocess.run([SYSTEM_PYTHON, READER, str(pid)], capture_output=True, text=True, timeout=60,
                              env=self.environment())
        if done.returncode != 0:
            raise AssertionError(f"the accessibility tree could not be read: {done.stderr}")
        return json.loads(done.stdout)

    def close(self):
        # The bus's own helpers (the AT-SPI bus launcher and registry) end with it.
        self.process.send_signal(signal.SIGTERM)
        self.process.wait(10)


def nodes(tree):
    """Every object of the tree, depth first in reading order."""
    yield tree
    for child in tree["children"]:
        yield from nodes(child)


def unnamed_controls(tree):
    """The controls on screen that a screen reader could not name: (role, path of names)."""
    found = []

    def walk(node, path):
        here = path + [node["role"] + (f" {node['name']!r}" if node["name"] else "")]
        if node["showing"] and node["role"] in CONTROL_ROLES and not node["name"].strip() and not node["labelled_by"]:
            found.append(" > ".join(here))
        for child in node["children"]:
            walk(child, here)

    walk(tree, [])
    return found
