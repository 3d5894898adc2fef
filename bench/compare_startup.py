#!/usr/bin/env python3
"""Wayfend against its peers as the user sees it, in one interleaved run.

  python3 bench/compare_startup.py [--runs 9] [--build build-bench]

The script starts an X server of its own (Xvfb) whose screen is a file (-fbdir) and reads that
file to see what is on screen. Every browser is started on the same loopback page, which ends
with a large image of one colour found nowhere else: the page is on screen at the moment a row
of that colour's pixels is in the framebuffer, counted from the process start. Nothing is added
to any program.

1. Start to the page on screen of Wayfend, the bare view (bench/BareView.c: one window of
   Wayfend's size with one web view and Wayfend's engine settings, the floor of what a
   WebKitGTK program costs), surf and Epiphany (when it is installed): each
   browser has one home folder for the whole run, and its first start (empty caches) is a
   warm-up, reported apart; the timed starts follow it, the browsers taking turns in every
   round so that a slow moment of the machine falls on all of them. Memory of the whole process
   tree (the browser and its web, network and sandbox processes), read two seconds after the
   page is on screen: the sum of Pss (shared pages divided among the processes that share them,
   machine-wide), the sum of unique memory (Private_Dirty: the pages each process wrote for
   itself, which no other process maps) and the tree's pages counted once (every physical page
   that some process of the tree maps, once, from /proc/PID/pagemap; root only), with the web
   processes running at that moment. A library's clean pages are left out of the unique memory:
   they count as private only while no other program on the machine maps the same library, so
   that another WebKit program starting or ending elsewhere moved every browser's figure by
   some 55 MiB. Wayfend and the bare view take the monitor's work area; surf and Epiphany open
   at their own sizes, which they offer no switch to change. Beside them, the CPU time of the
   browser's main thread (its user interface) from the start to the page on screen, and the part
   of it from the moment the start page was asked of the server (/proc/PID/task/PID/schedstat).
2. Wayfend with a sites list of 32 767 websites (the most a list holds) against the five websites of 3:
   start to the page on screen.
3. Clicks to the page on screen, in the same starts, after the memory is read: Wayfend's
   first click on a website of its tree (the first page of its browser view) and its later
   clicks on the tree's other websites; then a session of --clicks link clicks over five
   listed websites (127.0.0.1 to 127.0.0.5, each page one colour, all of it a link to the next
   website) in Wayfend, the bare view and surf (the bare view and surf follow the start page's
   link to the first website). A click is the X server's own pointer press and release (XTest),
   timed from the press to the moment a row of the new page's colour is in the framebuffer.
4. The guard's decision against a bare lookup of the host key (bench/Guard_bench) and the
   guard's added time per navigation (bench/GuardNavigation_bench), when they are built.

Figures are medians with their minimum and maximum; ratios are Wayfend over the peer (or
32 767 over five, guard over bare lookup): below 1 is faster or smaller. Nothing outside
loopback is contacted: Epiphany's content filters and safe browsing are off. Chromium is not
among the peers: at start it connects a socket to an outside address (2001:4860:4860::8888)
to learn its own, whatever its switches say.
"""

import argparse
import contextlib
import ctypes
import json
import mmap
import os
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile
import time
import zlib

TOP = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
sys.path.insert(0, os.path.join(TOP, "tests", "e2e"))
import wayfend_e2e  # noqa: E402  (the end-to-end tests' program folder, sites list and loopback site)

SCREEN = (1280, 1024)
PAGE_TIMEOUT = 60
# Memory is read this long after the page is on screen, when it has settled.
SETTLE_SECONDS = 2.0
POLL_SECONDS = 0.005
LARGEST_SITES_LIST = 32767
WEBSITES_PER_GROUP = 256
KIB_PER_MIB = 1024
PAGE_SIZE = os.sysconf("SC_PAGE_SIZE")

# The end image: one colour that neither a browser's frame nor the page's text draws, large
# enough to be seen in every window, and a row of it long enough that nothing else makes one.
END_COLOUR = (0x17, 0xA1, 0x5E)
END_SIZE = (320, 240)
END_ROW_PIXELS = 64

START_PAGE = """<!DOCTYPE html><html><head><meta charset="utf-8"><title>Start</title>
<style>body{font-family:sans-serif;margin:2em} p{max-width:40em;line-height:1.5}</style></head>
<body><h1>Welcome</h1>
<p>Choose a website from the list on the left. You can follow links that stay on the websites
of the list; everything else stays closed.</p>
<img src="/end/%d.png" width="%d" height="%d" alt="">
<a href="%s" style="position:fixed;top:0;left:0;right:0;bottom:0"></a></body></html>"""

# The session's websites, each on a loopback address of its own, and each page's colour, which
# nothing else on the screen shows. A page is all one link to the next website.
SESSION_SITES = 5
SESSION_COLOURS = [(0x8E, 0x2B, 0xC4), (0xC4, 0x7A, 0x13), (0x13, 0x6F, 0xC4), (0xB8, 0x1F, 0x55),
                   (0x4A, 0xC4, 0xB0)]
SESSION_PAGE = """<!DOCTYPE html><html><head><meta charset="utf-8"><title>Website %d</title></head>
<body style="margin:0;background:rgb%s"><a href="%s" style="position:fixed;top:0;left:0;right:0;bottom:0"></a>
</body></html>"""
# Where the clicks land, in the window's co-ordinates: a tree row of Wayfend's (the group's
# first website, then one row further for each next one), and a point of the page in every
# browser's window.
TREE_POINT = (80, 125)
TREE_ROW_PITCH = 22
PAGE_POINT = (600, 400)
# A user's pause between the page and the next click, past the double-click time, so that two
# clicks are never read as one double click, and long enough for work left for idle moments.
CLICK_PAUSE = 0.8
# The later tree clicks: the tree's other websites, then the first again.
LATER_TREE_CLICKS = SESSION_SITES


def solid_png(width, height, rgb):
    """A PNG of one colour, with no gamma or colour profile that a browser could apply."""
    row = b"\x00" + bytes(rgb) * width

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(row * height)) + chunk(b"IEND", b""))


# --- The screen ---

class FramebufferScreen:
    """Xvfb with its screen in a file: `shows(rgb)` tells whether a row of that colour is on the
    screen now."""

    def __init__(self):
        self.folder = tempfile.mkdtemp(prefix="wayfend-bench-fb-")
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{SCREEN[0]}x{SCREEN[1]}x24", "-fbdir",
             self.folder, "-nolisten", "tcp"], pass_fds=(write_end,), stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as announced:
            number = announced.readline().strip()
        if not number.isdigit():
            self.close()
            raise RuntimeError("Xvfb did not start")
        self.display = f":{number}"
        self._file = open(os.path.join(self.folder, "Xvfb_screen0"), "rb")
        self._map = mmap.mmap(self._file.fileno(), 0, access=mmap.ACCESS_READ)
        # The file is an XWD dump: a header, a colour map, then the pixels row by row.
        fields = struct.unpack(">25I", self._map[:100])
        header_size, byte_order, bits_per_pixel, self._stride = fields[0], fields[7], fields[11], fields[12]
        colours = fields[19]
        if bits_per_pixel != 32:
            raise RuntimeError("the screen is not 32 bits a pixel")
        self._pixels = header_size + colours * 12
        self._lsb_first = byte_order == 0

    def _pixel_bytes(self, rgb):
        r, g, b = rgb
        # The pad byte is left out: it is whatever the drawing wrote there.
        return (bytes((b, g, r)), 0) if self._lsb_first else (bytes((r, g, b)), 1)

    def shows(self, rgb):
        pattern, shift = self._pixel_bytes(rgb)
        data = self._map
        at = data.find(pattern, self._pixels)
        while at >= 0:
            start = at - shift
            if all(data[start + shift + 4 * i:start + shift + 4 * i + 3] == pattern for i in range(1, END_ROW_PIXELS)):
                return True
            at = data.find(pattern, at + 1)
        return False

    def close(self):
        with contextlib.suppress(Exception):
            self._map.close()
            self._file.close()
        if self.process.poll() is None:
            self.process.terminate()
            self.process.wait(10)
        shutil.rmtree(self.folder, ignore_errors=True)


# --- Process trees ---

def descendants(pid):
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


def process_name(pid):
    try:
        with open(f"/proc/{pid}/comm") as comm:
            return comm.read().strip()
    except OSError:
        return ""


def rollup_kib(pid):
    """(Pss, Private_Dirty) of the process in KiB; zeros once it has gone."""
    fields = {}
    try:
        with open(f"/proc/{pid}/smaps_rollup") as rollup:
            for line in rollup:
                name, _, rest = line.partition(":")
                if name in ("Pss", "Private_Dirty"):
                    fields[name] = int(rest.split()[0])
    except OSError:
        pass
    return fields.get("Pss", 0), fields.get("Private_Dirty", 0)


def main_thread_cpu_ms(pid):
    """The CPU time the process's main thread has had, in ms (None once it has gone)."""
    try:
        with open(f"/proc/{pid}/task/{pid}/schedstat") as schedstat:
            return int(schedstat.read().split()[0]) / 1e6
    except (OSError, ValueError, IndexError):
        return None


WEB_PROCESS_NAME = "WebKitWebProces"  # as /proc/PID/comm cuts it


def web_processes(pid):
    return sum(1 for p in descendants(pid) if process_name(p) == WEB_PROCESS_NAME)


PAGEMAP_CHUNK_PAGES = 8192
PFN_MASK = (1 << 55) - 1
PAGE_PRESENT = 1 << 63


def resident_frames(pid):
    """The physical page frames the process has in memory, from its pagemap (None when the
    kernel hides them, as it does from anyone but root)."""
    regions = []
    try:
        with open(f"/proc/{pid}/smaps") as smaps:
            current = None
            for line in smaps:
                head = line.split(None, 1)[0]
                if "-" in head and not head.endswith(":"):
                    start, end = (int(part, 16) for part in head.split("-"))
                    current = (start, end)
                elif head == "Rss:" and current and int(line.split()[1]) > 0:
                    regions.append(current)
    except OSError:
        return set()
    frames = set()
    zero = bytes(8 * PAGEMAP_CHUNK_PAGES)
    try:
        with open(f"/proc/{pid}/pagemap", "rb") as pagemap:
            for start, end in regions:
                page = start // PAGE_SIZE
                last = end // PAGE_SIZE
                while page < last:
                    count = min(PAGEMAP_CHUNK_PAGES, last - page)
                    pagemap.seek(page * 8)
                    data = pagemap.read(count * 8)
                    page += count
                    if data == zero[:len(data)]:
                        continue
                    for (entry,) in struct.iter_unpack("<Q", data):
                        if entry & PAGE_PRESENT:
                            frame = entry & PFN_MASK
                            if frame == 0:
                                return None
                            frames.add(frame)
    except OSError:
        return set()
    return frames


# The D-Bus session Epiphany needs is the measurement's, not the browser's.
NOT_THE_BROWSER = {"dbus-run-session", "dbus-daemon"}


def tree_memory(pid):
    """(sum of Pss, sum of unique memory, pages counted once) in KiB over the browser's
    processes; the last is None where the kernel does not show page frames."""
    pids = [p for p in descendants(pid) if process_name(p) not in NOT_THE_BROWSER]
    rollups = [rollup_kib(p) for p in pids]
    pss = sum(r[0] for r in rollups)
    unique = sum(r[1] for r in rollups)
    frames = set()
    for p in pids:
        found = resident_frames(p)
        if found is None:
            return pss, unique, None
        frames |= found
    return pss, unique, len(frames) * PAGE_SIZE // 1024


def stop_tree(process):
    """Ends the process we started and every process below it, each by its id."""
    pids = descendants(process.pid)
    for pid in reversed(pids):
        with contextlib.suppress(OSError):
            os.kill(pid, 9)
    process.wait()
    deadline = time.monotonic() + 10
    while any(os.path.exists(f"/proc/{pid}") and process_name(pid) for pid in pids) and time.monotonic() < deadline:
        time.sleep(0.05)


# --- The browsers ---

class Browser:
    name = ""

    def __init__(self):
        self.home = None

    def prepare(self):
        """Made once: the home folder of the whole run, and what the browser needs in it."""
        self.home = tempfile.mkdtemp(prefix=f"wayfend-bench-{self.name}-")
        os.chmod(self.home, 0o700)
        os.makedirs(os.path.join(self.home, "runtime"), mode=0o700)

    def command(self, url):
        raise NotImplementedError

    def environment(self, display):
        env = {name: value for name, value in os.environ.items() if name not in ("WAYLAND_DISPLAY", "GDK_BACKEND")}
        return dict(env, DISPLAY=display, HOME=self.home, XDG_RUNTIME_DIR=os.path.join(self.home, "runtime"),
                    NO_AT_BRIDGE="1")

    def remove(self):
        if self.home:
            shutil.rmtree(self.home, ignore_errors=True)


class Wayfend(Browser):
    def __init__(self, name, program_dir, sites_rows=None):
        super().__init__()
        self.name = name
        self.program_dir = program_dir
        self.sites_rows = sites_rows
        self.folder = None

    def prepare(self):
        super().prepare()
        wayfend_e2e.use_program_dir(self.program_dir)
        self.folder = wayfend_e2e.ProgramFolder()
        if self.sites_rows is not None:
            wayfend_e2e.write_sites_list(os.path.join(self.folder.resources, "wayfend.wfd"), self.sites_rows)

    def command(self, url):
        # The start page is the setting "Welcome": a web address on loopback.
        self.folder.write_settings([("Setup", "Name", "Wayfend"), ("Setup", "Welcome", url)])
        return [self.folder.program()]

    def remove(self):
        super().remove()
        if self.folder:
            self.folder.remove()


class BareView(Browser):
    name = "bare view"

    def __init__(self, path):
        super().__init__()
        self.path = path

    def command(self, url):
        return [self.path, url]


class Surf(Browser):
    name = "surf"

    def command(self, url):
        return ["surf", url]


class Epiphany(Browser):
    name = "epiphany"

    def prepare(self):
        super().prepare()
        config = os.path.join(self.home, "config")
        os.makedirs(os.path.join(config, "glib-2.0", "settings"))
        # Its content filters are fetched from the Internet and safe browsing asks it: both off.
        with open(os.path.join(config, "glib-2.0", "settings", "keyfile"), "w") as keyfile:
            keyfile.write("[org/gnome/epiphany]\ncontent-filters=@as []\n"
                          "[org/gnome/epiphany/web]\nenable-adblock=false\nenable-safe-browsing=false\n")

    def command(self, url):
        # A private instance in a session bus of its own, as on a desktop.
        return ["dbus-run-session", "--", "epiphany", "--private-instance", url]

    def environment(self, display):
        return dict(super().environment(display), GSETTINGS_BACKEND="keyfile",
                    XDG_CONFIG_HOME=os.path.join(self.home, "config"))


class TimedRequests(list):
    """The loopback site's list of requested paths, each also noted with the time it came."""

    def __init__(self):
        super().__init__()
        self.times = {}

    def append(self, path):
        self.times.setdefault(path, time.monotonic())
        super().append(path)


class StartPageSite(wayfend_e2e.LoopbackSite):
    """The loopback site of the start page; every start has a page and an end image of its
    own, never cached. The time each path was first asked for is kept: the end image is asked
    for well before it is on screen."""

    def __init__(self):
        super().__init__("127.0.0.1")
        self.requests = TimedRequests()
        self.serial = 0
        self.image = solid_png(*END_SIZE, END_COLOUR)
        self.first_website = "about:blank"

    def new_start_page(self):
        self.serial += 1
        no_store = {"Cache-Control": "no-store"}
        self.page(f"/start/{self.serial}.htm", START_PAGE % (self.serial, *END_SIZE, self.first_website),
                  headers=no_store)
        self.page(f"/end/{self.serial}.png", self.image, headers={"Content-Type": "image/png", **no_store})
        return self.url(f"/start/{self.serial}.htm"), f"/end/{self.serial}.png"


class SessionSites:
    """The session's five websites: the first on the start page's site (127.0.0.1), the others
    on 127.0.0.2 to 127.0.0.5."""

    def __init__(self, start_site):
        self.sites = [start_site] + [wayfend_e2e.LoopbackSite(f"127.0.0.{i + 1}") for i in range(1, SESSION_SITES)]
        for i, site in enumerate(self.sites):
            following = self.sites[(i + 1) % SESSION_SITES]
            site.page("/website", SESSION_PAGE % (i + 1, SESSION_COLOURS[i], following.url("/website")))
        start_site.first_website = self.url(0)

    def url(self, index):
        return self.sites[index].url("/website")

    def close(self):
        for site in self.sites[1:]:
            site.close()


class Pointer:
    """The X server's pointer, pressed through XTest: the press is on its way to the window the
    moment XFlush returns, with no program started in between."""

    def __init__(self, display):
        self.x11 = ctypes.CDLL("libX11.so.6")
        self.xtst = ctypes.CDLL("libXtst.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        for name in ("XFlush", "XCloseDisplay"):
            getattr(self.x11, name).argtypes = [ctypes.c_void_p]
        self.x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                                   ctypes.c_ulong]
        self.xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.display = self.x11.XOpenDisplay(display.encode())
        if not self.display:
            raise RuntimeError(f"cannot open the display {display}")

    def move(self, x, y):
        self.xtst.XTestFakeMotionEvent(self.display, -1, x, y, 0)
        self.x11.XSync(self.display, 0)

    def click(self):
        """The press's time."""
        self.xtst.XTestFakeButtonEvent(self.display, 1, 1, 0)
        self.x11.XFlush(self.display)
        pressed = time.monotonic()
        self.xtst.XTestFakeButtonEvent(self.display, 1, 0, 0)
        self.x11.XFlush(self.display)
        return pressed

    def close(self):
        self.x11.XCloseDisplay(self.display)


def click_to_colour(screen, pointer, process, name, origin, point, colour):
    """Seconds from a click at the point (window co-ordinates) to the colour on screen."""
    time.sleep(CLICK_PAUSE)
    pointer.move(origin[0] + point[0], origin[1] + point[1])
    pressed = pointer.click()
    while not screen.shows(colour):
        if time.monotonic() - pressed > PAGE_TIMEOUT:
            raise RuntimeError(f"{name}: a clicked page did not appear on screen")
        if process.poll() is not None:
            raise RuntimeError(f"{name}: ended with status {process.returncode} after a click")
        time.sleep(POLL_SECONDS)
    return time.monotonic() - pressed


def browser_window_origin(process):
    """The top-left corner on the screen of the process's main window."""
    windows = wayfend_e2e.find_windows(".", pid=process.pid, timeout=10)
    origins = [wayfend_e2e.window_geometry(window) for window in windows]
    if not origins:
        raise RuntimeError("the browser's window was not found")
    # The largest of its windows is the main window (the mode indicator is small).
    x, y, _, _ = max(origins, key=lambda geometry: geometry[2] * geometry[3])
    return x, y


def clicks(browser, screen, pointer, process, count):
    """{"first tree": s, "later tree": [s], "links": [s]}: for Wayfend its tree's clicks first,
    then `count` link clicks; for the others the link clicks alone, the first on the start page."""
    found = {"first tree": None, "later tree": [], "links": []}
    origin = browser_window_origin(process)
    at = 0  # the website on screen
    if isinstance(browser, Wayfend):
        found["first tree"] = click_to_colour(screen, pointer, process, browser.name, origin, TREE_POINT,
                                              SESSION_COLOURS[0])
        for step in range(1, LATER_TREE_CLICKS + 1):
            at = step % SESSION_SITES
            found["later tree"].append(click_to_colour(
                screen, pointer, process, browser.name, origin,
                (TREE_POINT[0], TREE_POINT[1] + at * TREE_ROW_PITCH), SESSION_COLOURS[at]))
    else:
        # The start page's link leads to the first website.
        found["links"].append(click_to_colour(screen, pointer, process, browser.name, origin, PAGE_POINT,
                                              SESSION_COLOURS[0]))
    while len(found["links"]) < count:
        at = (at + 1) % SESSION_SITES
        found["links"].append(click_to_colour(screen, pointer, process, browser.name, origin, PAGE_POINT,
                                              SESSION_COLOURS[at]))
    return found


def measure(browser, site, screen, pointer=None, click_count=0):
    """One start: (seconds to the page on screen, Pss KiB, unique KiB, pages counted once KiB,
    seconds to the end image's request, the clicks' seconds or None, the main thread's CPU ms
    to the page on screen, the part of it from the start page's request, the web processes at
    the memory's read)."""
    deadline = time.monotonic() + 10
    while screen.shows(END_COLOUR):  # the last browser's page is gone
        if time.monotonic() > deadline:
            raise RuntimeError("the end image stays on screen with no browser running")
        time.sleep(0.05)
    url, end_image = site.new_start_page()
    start_path = url[url.index("/", len("http://")):]
    argv = browser.command(url)
    env = browser.environment(screen.display)
    started = time.monotonic()
    process = subprocess.Popen(argv, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
    cpu_at_request = None
    try:
        while not screen.shows(END_COLOUR):
            if time.monotonic() - started > PAGE_TIMEOUT:
                raise RuntimeError(f"{browser.name}: the page did not appear on screen")
            if process.poll() is not None:
                raise RuntimeError(f"{browser.name}: ended with status {process.returncode} before the page appeared")
            if cpu_at_request is None and start_path in site.requests.times:
                cpu_at_request = main_thread_cpu_ms(process.pid)
            time.sleep(POLL_SECONDS)
        shown = time.monotonic() - started
        cpu = main_thread_cpu_ms(process.pid)
        time.sleep(SETTLE_SECONDS)
        pss, unique, once = tree_memory(process.pid)
        webs = web_processes(process.pid)
        clicked = clicks(browser, screen, pointer, process, click_count) if click_count else None
    finally:
        stop_tree(process)
    asked = site.requests.times.get(end_image)
    cpu_loading = None if cpu is None or cpu_at_request is None else cpu - cpu_at_request
    return shown, pss, unique, once, None if asked is None else asked - started, clicked, cpu, cpu_loading, webs


def run_rounds(browsers, site, screen, runs, pointer=None, clicking=(), click_count=0):
    """Each browser's warm-up start and its timed starts, the browsers taking turns; the
    browsers named in `clicking` take their clicks in each start."""
    def one(browser):
        return measure(browser, site, screen, pointer, click_count if browser.name in clicking else 0)

    first = {browser.name: one(browser) for browser in browsers}
    print("  warm-up done", file=sys.stderr, flush=True)
    timed = {browser.name: [] for browser in browsers}
    for run in range(runs):
        for browser in browsers:
            timed[browser.name].append(one(browser))
        print(f"  run {run + 1} of {runs} done", file=sys.stderr, flush=True)
    return first, timed


# --- The benchmark programs ---

def run_benchmark(argv, env=None):
    """The JSON report of a Google Benchmark program; its own output is shown only when it fails."""
    with tempfile.NamedTemporaryFile(suffix=".json") as out:
        done = subprocess.run([*argv, "--benchmark_report_aggregates_only=true", f"--benchmark_out={out.name}",
                               "--benchmark_out_format=json"], capture_output=True, text=True, env=env)
        if done.returncode != 0:
            raise RuntimeError(f"{argv[0]} failed:\n{done.stdout}{done.stderr}")
        with open(out.name) as report:
            return json.load(report)


def guard_decision(path, repetitions):
    """Median ns of each case of Guard_bench."""
    report = run_benchmark([path, f"--benchmark_repetitions={repetitions}"])
    return {entry["run_name"]: entry["real_time"] for entry in report["benchmarks"]
            if entry.get("aggregate_name") == "median"}


def guard_navigation(path, navigations, display):
    """(bare median ms, guarded median ms) of GuardNavigation_bench."""
    report = run_benchmark([path, f"--benchmark_repetitions={navigations}",
                            "--benchmark_enable_random_interleaving=true"],
                           env=dict(os.environ, DISPLAY=display, NO_AT_BRIDGE="1"))
    medians = {entry["run_name"].split("/")[0]: entry["real_time"] for entry in report["benchmarks"]
               if entry.get("aggregate_name") == "median"}
    return medians["BM_BareControl"], medians["BM_GuardedBrowser"]


# --- The tables ---

def spread(values, scale=1.0):
    """"median (min-max)" of the values."""
    values = [v for v in values if v is not None]
    if not values:
        return "-"
    return f"{statistics.median(values) * scale:.0f} ({min(values) * scale:.0f}-{max(values) * scale:.0f})"


def median(values):
    values = [v for v in values if v is not None]
    return statistics.median(values) if values else None


def ratio(ours, theirs):
    return "-" if ours is None or not theirs else f"{ours / theirs:.2f}"


def print_table(title, header, rows):
    print(f"\n{title}")
    widths = [max(len(str(row[i])) for row in [header] + rows) for i in range(len(header))]
    for row in [header] + rows:
        print("  ".join(str(cell).rjust(width) if i else str(cell).ljust(width)
                        for i, (cell, width) in enumerate(zip(row, widths))))


def largest_sites_list_rows(site):
    rows = [("Aa Listed", "Listed", site.url("/listed"))]
    rows += [(f"Group {i // WEBSITES_PER_GROUP:03d}", f"Website {i:05d}", f"http://site{i:05d}.example/")
             for i in range(LARGEST_SITES_LIST - 1)]
    return rows


def column(rows, index):
    return [row[index] for row in rows]


def print_clicks(timed, names, args):
    """The tables of the clicks: Wayfend's first and later tree clicks, and every browser's
    session of link clicks, medians over the starts of each start's median."""
    ours = [run[5] for run in timed["wayfend"]]
    first = [run["first tree"] for run in ours]
    later = [statistics.median(run["later tree"]) for run in ours]
    every_later = [value for run in ours for value in run["later tree"]]
    print_table(f"Wayfend's clicks on its tree to the page on screen, {args.runs} starts: the first click, and "
                f"each start's median of its {LATER_TREE_CLICKS} later clicks, median (min-max)",
                ["click", "ms", "ratio to later"],
                [["first (the browser view's first page)", spread(first, 1000), ratio(median(first), median(later))],
                 ["later (medians per start)", spread(later, 1000), ""],
                 ["later (every click)", spread(every_later, 1000), ""]])
    sessions = {name: [statistics.median(run[5]["links"]) for run in timed[name]] for name in names}
    every = {name: [value for run in timed[name] for value in run[5]["links"]] for name in names}
    rows = []
    for name in names:
        rows.append([name, spread(sessions[name], 1000), spread(every[name], 1000),
                     "" if name == "wayfend" else ratio(median(sessions["wayfend"]), median(sessions[name]))])
    print_table(f"A session of {args.clicks} link clicks over {SESSION_SITES} websites to the page on screen, "
                f"{args.runs} starts: each start's median, median (min-max); ratio = wayfend / peer",
                ["browser", "session median ms", "every click ms", "ratio"], rows)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--runs", type=int, default=9, help="timed starts of each browser, after one warm-up")
    parser.add_argument("--navigations", type=int, default=30, help="navigations of each view in the guard benchmark")
    parser.add_argument("--repetitions", type=int, default=10, help="repetitions of the guard decision benchmark")
    parser.add_argument("--build", default=os.path.join(TOP, "build-bench"), help="the build folder")
    parser.add_argument("--clicks", type=int, default=20,
                        help="link clicks of the session in each start after the memory is read (0: none)")
    args = parser.parse_args()
    program_dir = os.path.join(args.build, "program")

    screen = FramebufferScreen()
    site = StartPageSite()
    session_sites = SessionSites(site)
    os.environ["DISPLAY"] = screen.display  # xdotool's, which finds the windows
    pointer = Pointer(screen.display) if args.clicks else None
    # Wayfend's tree lists the session's five websites in one group, which is open at start.
    demo = Wayfend("wayfend", program_dir,
                   [("Websites", f"Website {i + 1}", session_sites.url(i)) for i in range(SESSION_SITES)])
    largest = Wayfend("wayfend-32767", program_dir, largest_sites_list_rows(site))
    peers = []
    bare_path = os.path.join(args.build, "bench", "wayfend-bare-view")
    if os.path.exists(bare_path):
        peers.append(BareView(bare_path))
    else:
        print(f"{bare_path} is not built: the bare view is left out", file=sys.stderr)
    if shutil.which("surf"):
        peers.append(Surf())
    else:
        print("surf is not installed: left out", file=sys.stderr)
    if shutil.which("epiphany") and shutil.which("dbus-run-session"):
        peers.append(Epiphany())
    else:
        print("Epiphany is not installed: left out", file=sys.stderr)
    browsers = [demo, largest] + peers
    try:
        for browser in browsers:
            browser.prepare()
        print(f"Starting each browser once, then {args.runs} times in turn...", file=sys.stderr, flush=True)
        first, timed = run_rounds(browsers, site, screen, args.runs, pointer,
                                  ["wayfend"] + [peer.name for peer in peers if peer.name != "epiphany"], args.clicks)
        bench_dir = os.path.join(args.build, "bench")
        decision = navigation = None
        if os.path.exists(os.path.join(bench_dir, "Guard_bench")):
            print("Timing the guard's decision...", file=sys.stderr, flush=True)
            decision = guard_decision(os.path.join(bench_dir, "Guard_bench"), args.repetitions)
        if os.path.exists(os.path.join(bench_dir, "GuardNavigation_bench")):
            print(f"Loading the ten-iframe page {args.navigations} times in each view...", file=sys.stderr, flush=True)
            navigation = guard_navigation(os.path.join(bench_dir, "GuardNavigation_bench"), args.navigations,
                                          screen.display)
    finally:
        for browser in browsers:
            browser.remove()
        if pointer:
            pointer.close()
        session_sites.close()
        site.close()
        screen.close()

    ours = timed["wayfend"]
    # The columns of measure()'s answers that the table shows, with their scale and ratio.
    measured = [(0, 1000), (1, 1 / KIB_PER_MIB), (2, 1 / KIB_PER_MIB), (3, 1 / KIB_PER_MIB)]
    header = ["browser", "first start ms", "image asked ms", "page on screen ms", "Pss MiB", "unique MiB",
              "pages once MiB", "screen ratio", "Pss ratio", "unique ratio", "once ratio"]
    cpu_rows = []
    rows = []
    for name in ["wayfend"] + [peer.name for peer in peers]:
        runs = timed[name]
        row = [name, f"{first[name][0] * 1000:.0f}", spread(column(runs, 4), 1000)]
        row += [spread(column(runs, index), scale) for index, scale in measured]
        if name == "wayfend":
            row += [""] * len(measured)
        else:
            row += [ratio(median(column(ours, index)), median(column(runs, index))) for index, _ in measured]
        rows.append(row)
        cpu_rows.append([name, spread(column(runs, 6)), spread(column(runs, 7)),
                         f"{min(column(runs, 8))}-{max(column(runs, 8))}",
                         "" if name == "wayfend" else ratio(median(column(ours, 6)), median(column(runs, 6))),
                         "" if name == "wayfend" else ratio(median(column(ours, 7)), median(column(runs, 7)))])
    print_table(f"Start to the page on screen, one warm-up then {args.runs} starts each, median (min-max); "
                "ratio = wayfend / peer", header, rows)
    print_table("The same starts: the main thread's CPU to the page on screen, and from the start page's request "
                "to the page on screen, median (min-max); the web processes at the memory's read",
                ["browser", "main thread ms", "while the page loads ms", "web processes", "main ratio",
                 "loading ratio"], cpu_rows)

    big = timed["wayfend-32767"]
    print_table(f"Wayfend's start by sites list, {args.runs} starts each, median (min-max)",
                ["sites list", "page on screen ms", "Pss MiB"],
                [["five websites", spread(column(ours, 0), 1000), spread(column(ours, 1), 1 / KIB_PER_MIB)],
                 [f"{LARGEST_SITES_LIST} websites", spread(column(big, 0), 1000),
                  spread(column(big, 1), 1 / KIB_PER_MIB)],
                 ["ratio", ratio(median(column(big, 0)), median(column(ours, 0))),
                  ratio(median(column(big, 1)), median(column(ours, 1)))]])

    if args.clicks:
        print_clicks(timed, ["wayfend"] + [peer.name for peer in peers if peer.name != "epiphany"], args)

    if decision:
        bare = decision.get("BareLookup")
        print_table(f"The guard's decision, medians of {args.repetitions} repetitions",
                    ["case", "ns per call", "ratio to the bare lookup"],
                    [[name, f"{time_ns:.1f}", ratio(time_ns, bare)] for name, time_ns in sorted(decision.items())])
    if navigation:
        bare, guarded = navigation
        print_table(f"Navigation to a page with ten iframes, medians of {args.navigations} navigations",
                    ["view", "Navigate to DocumentComplete ms"],
                    [["bare control", f"{bare:.2f}"], ["guarded browser", f"{guarded:.2f}"],
                     ["ratio guarded / bare", f"{guarded / bare:.3f}"]])


if __name__ == "__main__":
    main()
