"""The real program under Xvfb against what a page or an administrator can throw at it: a page
that opens a thousand windows, on load or on a click, leaves the memory of the program and its
web processes bounded and the window responsive; a sites list of the largest size there is
starts, shows its tree with the root selected, and admits its websites.

The times measured are written to standard error ("robustness: ..."); bench/README.md says
where the benchmark scripts report them beside the peers'."""

import os
import subprocess
import sys
import time
import unittest

from wayfend_e2e import (LoopbackSite, ProgramFolder, RunningProgram, ScreenImage, click_at, find_windows,
                         request_close, wait_until, wait_until_drawn, window_origin, write_sites_list, xdotool)

# Rows of the sites tree (window co-ordinates): "Sites by Group", the first group, its first
# website, the website after it. A point in the tree's row band right of the labels.
TREE_X = 80
ROOT_ROW_Y = 79
FIRST_GROUP_ROW_Y = 102
FIRST_WEBSITE_ROW_Y = 125
SECOND_WEBSITE_ROW_Y = 148
ROW_BACKGROUND_X = 185
# A point well inside the page of the right pane.
PAGE_POINT = (700, 300)

POPUP_COUNT = 1000
# The storm is over once its windows have asked for no page for this long.
STORM_QUIET_SECONDS = 1.5
# After a storm the window answers a choice from the tree, and a close, within this time.
RESPONSE_SECONDS = 5
# A storm may cost the program and its web processes this much more than before it, at its
# peak: the hidden views that catch the windows are capped at a few, whatever the page does.
STORM_PEAK_GROWTH_KIB = 256 * 1024
# What the program and its web processes may keep once the storm is over.
STORM_KEPT_GROWTH_KIB = 128 * 1024
# Ids run from 1 to 32 767: the largest sites list there is.
LARGEST_SITES_LIST = 32767
WEBSITES_PER_GROUP = 256
LARGE_LIST_START_SECONDS = 60


def note(text):
    print(f"robustness: {text}", file=sys.stderr, flush=True)


# --- The program's processes, from /proc ---

def process_tree(pid):
    """The process and all its descendants (the web processes run below their sandbox)."""
    children = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as stat:
                text = stat.read()
        except OSError:
            continue
        # The command name in parentheses may hold spaces; the parent follows the state.
        parent = int(text[text.rindex(")") + 2:].split()[1])
        children.setdefault(parent, []).append(int(entry))
    tree, todo = [], [pid]
    while todo:
        current = todo.pop()
        tree.append(current)
        todo.extend(children.get(current, []))
    return tree


def process_status(pid):
    fields = {}
    try:
        with open(f"/proc/{pid}/status") as status:
            for line in status:
                key, _, value = line.partition(":")
                fields[key] = value.strip()
    except OSError:
        pass
    return fields


def kib(value):
    return int(value.split()[0]) if value else 0


class MemorySample:
    """The program's process tree at one moment: every process's resident set now and at its
    peak (VmRSS, VmHWM), and how many web processes there are."""

    def __init__(self, pid):
        statuses = [process_status(p) for p in process_tree(pid)]
        self.rss_kib = sum(kib(s.get("VmRSS")) for s in statuses)
        self.peak_kib = sum(kib(s.get("VmHWM")) for s in statuses)
        self.web_processes = sum(1 for s in statuses if s.get("Name", "").startswith("WebKitWebProces"))

    def __str__(self):
        return f"rss {self.rss_kib // 1024} MiB, peak {self.peak_kib // 1024} MiB, web processes {self.web_processes}"


# --- One pixel of a window, to see the tree's selection ---

def pixel_at(window, x, y):
    """The (red, green, blue) of the window's pixel at (x, y)."""
    origin = window_origin(window)
    if origin is None:
        raise RuntimeError("cannot read the window's pixels")
    return ScreenImage(origin[0] + x, origin[1] + y, 1, 1).pixel(0, 0)


def looks_selected(window, y):
    """A selected row of the tree has the theme's selection colour, a clear blue."""
    red, green, blue = pixel_at(window, ROW_BACKGROUND_X, y)
    return blue > red + 60 and blue > green + 20


# --- The program ---

class ProgramWindow:
    """The real program in a program folder with the given sites list, its main window found."""

    def __init__(self, test, rows, window_timeout=30):
        self.folder = ProgramFolder(settings=[("Setup", "Name", "Wayfend")])
        test.addCleanup(self.folder.remove)
        write_sites_list(os.path.join(self.folder.resources, "wayfend.wfd"), rows)
        started = time.monotonic()
        self.program = RunningProgram(self.folder, env=dict(os.environ, HOME=self.folder.path))
        test.addCleanup(self.program.stop)
        windows = find_windows("^Wayfend$", pid=self.program.process.pid, timeout=window_timeout)
        test.assertTrue(windows, "the main window did not appear")
        self.window_seconds = time.monotonic() - started
        self.window = windows[0]

    def caption(self):
        return xdotool("getwindowname", self.window, check=False).strip()

    def wait_for_caption(self, expected, timeout):
        """True once the caption is the one expected; the captions seen meanwhile are kept."""
        self.captions_seen = []
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            caption = self.caption()
            if caption == expected:
                return True
            if not self.captions_seen or self.captions_seen[-1] != caption:
                self.captions_seen.append(caption)
            time.sleep(0.05)
        return False

    def close(self, timeout):
        """Asks the window to close; the program's exit code, or None when it did not end in time."""
        request_close(self.window)
        try:
            return self.program.process.wait(timeout)
        except subprocess.TimeoutExpired:
            return None

    def memory(self):
        return MemorySample(self.program.process.pid)


def wait_for_request(site, path, timeout):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if path in site.requests:
            return True
        time.sleep(0.05)
    return False


# The storm pages end with an image whose request tells that the page's script has returned.
STORM_DONE = "/storm-done.png"
# The page that storms on a click reports once it is on screen, ready for the click; the calm
# page once it has loaded.
STORM_DRAWN = "/storm-drawn"
CALM_LOADED = "/calm-loaded"


def storm_on_load_page():
    return (f"<!DOCTYPE html><html><head><title>storm</title></head><body>storm"
            f"<script>for (let i = 0; i < {POPUP_COUNT}; i++) window.open('/popup?' + i);</script>"
            f'<img src="{STORM_DONE}"></body></html>')


def storm_on_click_page():
    return ("<!DOCTYPE html><html><head><title>storm</title><style>body{margin:0}"
            "button{position:absolute;left:0;top:0;width:2000px;height:2000px}</style></head><body>"
            "<button onclick=\"for (let i = 0; i < " + str(POPUP_COUNT) + "; i++) window.open('/popup?' + i);"
            f"new Image().src = '{STORM_DONE}'\">storm</button><script>addEventListener('load', () => "
            f"requestAnimationFrame(() => requestAnimationFrame(() => navigator.sendBeacon('{STORM_DRAWN}'))))"
            "</script></body></html>")


class PopupStorm(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.listed = LoopbackSite("127.0.0.1")
        cls.other = LoopbackSite("127.0.0.2")
        cls.listed.page("/popup", "<title>popup</title>popup")
        cls.listed.page(STORM_DONE, b"", headers={"Content-Type": "image/png"})
        cls.other.page("/calm", "<title>calm</title>calm<script>addEventListener('load', () => "
                       f"navigator.sendBeacon('{CALM_LOADED}'))</script>")

    @classmethod
    def tearDownClass(cls):
        cls.listed.close()
        cls.other.close()

    def setUp(self):
        self.listed.requests.clear()
        self.other.requests.clear()
        # In the tree: "Calm" first, then "Storm".
        self.app = ProgramWindow(self, [("Test", "Storm", self.listed.url("/storm")),
                                        ("Test", "Calm", self.other.url("/calm"))])
        self.assertTrue(wait_until_drawn(self.app.window), "the start page and the tree were not drawn")
        self.before = self.app.memory()

    def popup_requests(self):
        return sum(1 for path in list(self.listed.requests) if path.startswith("/popup"))

    def wait_for_the_storm_to_end(self, timeout=180):
        """Waits until the storm's script has returned and the windows it opened have stopped
        asking for pages; the seconds that took, or None."""
        started = time.monotonic()
        if not wait_for_request(self.listed, STORM_DONE, timeout):
            return None
        seen, quiet_since = self.popup_requests(), time.monotonic()
        while time.monotonic() - quiet_since < STORM_QUIET_SECONDS:
            if time.monotonic() - started > timeout:
                return None
            time.sleep(0.05)
            if self.popup_requests() != seen:
                seen, quiet_since = self.popup_requests(), time.monotonic()
        return quiet_since - started

    def assert_storm_leaves_the_program_bounded_and_responsive(self, label):
        script_started = time.monotonic()
        storm_seconds = self.wait_for_the_storm_to_end()
        self.assertIsNotNone(storm_seconds, "the storm did not end")
        # Another website from the tree.
        chosen = time.monotonic()
        click_at(self.app.window, TREE_X, FIRST_WEBSITE_ROW_Y)
        answered = self.app.wait_for_caption("Wayfend: calm", timeout=60)
        answer_seconds = time.monotonic() - chosen
        captions = self.app.captions_seen
        # What the program keeps is read once the other website's page has loaded.
        if answered:
            wait_until(lambda: CALM_LOADED in self.other.requests, 30, "the other website's page to load")
        after = self.app.memory()
        closed = time.monotonic()
        status = self.app.close(timeout=60)
        close_seconds = time.monotonic() - closed
        note(f"{label}: storm over after {storm_seconds:.2f} s (of {time.monotonic() - script_started:.0f} s "
             f"in all), another website {answer_seconds:.2f} s, close {close_seconds:.2f} s, "
             f"popup pages requested {self.popup_requests()}; before: {self.before}; after: {after}")

        self.assertTrue(answered, f"the tree's choice was not shown; captions meanwhile {captions}")
        self.assertLess(answer_seconds, RESPONSE_SECONDS)
        self.assertEqual(status, 0)
        self.assertLess(close_seconds, RESPONSE_SECONDS)
        self.assertLessEqual(after.peak_kib - self.before.rss_kib, STORM_PEAK_GROWTH_KIB, f"{self.before} / {after}")
        self.assertLessEqual(after.rss_kib - self.before.rss_kib, STORM_KEPT_GROWTH_KIB, f"{self.before} / {after}")
        # The other website may have a web process of its own; the hidden views have none.
        self.assertLessEqual(after.web_processes, self.before.web_processes + 1)

    def test_a_thousand_windows_opened_on_load(self):
        self.listed.page("/storm", storm_on_load_page())
        click_at(self.app.window, TREE_X, SECOND_WEBSITE_ROW_Y)
        self.assert_storm_leaves_the_program_bounded_and_responsive("storm on load")

    def test_a_thousand_windows_opened_on_a_click(self):
        self.listed.page("/storm", storm_on_click_page())
        click_at(self.app.window, TREE_X, SECOND_WEBSITE_ROW_Y)
        self.assertTrue(self.app.wait_for_caption("Wayfend: storm", timeout=15), self.app.caption())
        self.assertTrue(wait_for_request(self.listed, STORM_DRAWN, 15), "the storm's button was not drawn")
        click_at(self.app.window, *PAGE_POINT)
        self.assert_storm_leaves_the_program_bounded_and_responsive("storm on a click")


class LargestSitesList(unittest.TestCase):
    def test_starts_shows_its_tree_and_admits(self):
        site = LoopbackSite("127.0.0.1")
        self.addCleanup(site.close)
        site.page("/listed", "<title>listed</title>listed")
        # The listed website's group sorts first; the others fill the list to its last id.
        rows = [("Aa Listed", "Listed", site.url("/listed"))]
        rows += [(f"Group {i // WEBSITES_PER_GROUP:03d}", f"Website {i:05d}", f"http://site{i:05d}.example/")
                 for i in range(LARGEST_SITES_LIST - 1)]
        app = ProgramWindow(self, rows, window_timeout=LARGE_LIST_START_SECONDS)
        deadline = time.monotonic() + LARGE_LIST_START_SECONDS
        while not looks_selected(app.window, ROOT_ROW_Y) and time.monotonic() < deadline:
            time.sleep(0.1)
        self.assertTrue(looks_selected(app.window, ROOT_ROW_Y), "the tree's root is not selected")
        self.assertFalse(looks_selected(app.window, FIRST_GROUP_ROW_Y))

        chosen = time.monotonic()
        click_at(app.window, TREE_X, FIRST_WEBSITE_ROW_Y)
        self.assertTrue(app.wait_for_caption("Wayfend: listed", timeout=30), app.caption())
        open_seconds = time.monotonic() - chosen
        self.assertIn("/listed", site.requests)
        note(f"sites list of {LARGEST_SITES_LIST}: window {app.window_seconds:.2f} s, "
             f"website opened {open_seconds:.2f} s, {app.memory()}")
        self.assertEqual(app.close(timeout=30), 0)


if __name__ == "__main__":
    unittest.main()
