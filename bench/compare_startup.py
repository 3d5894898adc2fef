#!/usr/bin/env python3
"""Wayfend against its peers, in one run, as ratios of medians.

  xvfb-run -a -s "-screen 0 1280x1024x24" python3 bench/compare_startup.py [--runs 7]

1. Start-up to the start page's load finished, and peak memory, of Wayfend, surf and (when it
   is installed) Epiphany, every one started on the same loopback page. The page ends with an
   image: the time its request reaches the loopback server, counted from the process start,
   marks the load finished, from outside, with nothing added to any program.
   Peak memory: the sum of VmHWM (each process's peak resident set) over the browser's process
   tree (the main process, its web, network and sandbox processes), read one second after the
   load finished; beside it the tree's proportional set size (Pss, shared pages divided among
   the processes sharing them) at the same moment.
2. Wayfend's start-up with a sites list of 32 767 websites against the demo list's: the time to
   the main window's appearing, to the sites tree's root shown selected (the tree is built and
   start-up's last step has run) and to the start page's load finished.
3. The guard's added time per navigation: bench/GuardNavigation_bench (a loopback page with ten
   iframes in a guarded browser and in a bare browser control), the ratio of the medians.

Runs alternate between the programs, so that a slow moment of the machine falls on all of them.
Nothing outside loopback is contacted: Epiphany's content filters and safe browsing are off.
"""

import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

TOP = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
sys.path.insert(0, os.path.join(TOP, "tests", "e2e"))
import wayfend_e2e  # noqa: E402  (the end-to-end tests' program folder, sites list and loopback site)
from test_robustness import ROOT_ROW_Y, looks_selected  # noqa: E402  (the tree's root row, selected)

LOAD_TIMEOUT = 60
# Memory is read this long after the load finished, when the page has settled.
SETTLE_SECONDS = 1.0
LARGEST_SITES_LIST = 32767
WEBSITES_PER_GROUP = 256
WINDOW_POLL_SECONDS = 0.02
KIB_PER_MIB = 1024

START_PAGE = """<!DOCTYPE html><html><head><meta charset="utf-8"><title>Start</title>
<style>body{font-family:sans-serif;margin:3em} p{max-width:40em;line-height:1.5}</style></head>
<body><h1>Welcome</h1>
<p>Choose a website from the list on the left. You can follow links that stay on the websites
of the list; everything else stays closed.</p>
<img src="/end/%d.png" alt=""></body></html>"""


class TimedRequests(list):
    """The loopback site's list of requested paths, each also noted with the time it came."""

    def __init__(self):
        super().__init__()
        self.times = {}

    def append(self, path):
        self.times.setdefault(path, time.monotonic())
        super().append(path)


class StartPageSite(wayfend_e2e.LoopbackSite):
    """The loopback site of the start page; every run has a start page and an end image of its
    own, never cached."""

    def __init__(self):
        super().__init__("127.0.0.1")
        self.requests = TimedRequests()
        self.serial = 0

    def new_start_page(self):
        self.serial += 1
        no_store = {"Cache-Control": "no-store"}
        self.page(f"/start/{self.serial}.htm", START_PAGE % self.serial, headers=no_store)
        self.page(f"/end/{self.serial}.png", b"", headers={"Content-Type": "image/png", **no_store})
        return self.url(f"/start/{self.serial}.htm"), f"/end/{self.serial}.png"

    def wait_for(self, path, timeout):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            when = self.requests.times.get(path)
            if when is not None:
                return when
            time.sleep(0.005)
        return None


# --- Process trees ---

def descendants(pid):
    children = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open(f"/proc/{entry}/stat") as stat:
                    text = stat.read()
                children.setdefault(int(text[text.rindex(")") + 2:].split()[1]), []).append(int(entry))
            except OSError:
                pass
    tree, todo = [], [pid]
    while todo:
        current = todo.pop()
        tree.append(current)
        todo.extend(children.get(current, []))
    return tree


def status_kib(pid, key):
    try:
        with open(f"/proc/{pid}/status") as status:
            for line in status:
                if line.startswith(key + ":"):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0


def pss_kib(pid):
    try:
        with open(f"/proc/{pid}/smaps_rollup") as rollup:
            for line in rollup:
                if line.startswith("Pss:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0


def process_name(pid):
    try:
        with open(f"/proc/{pid}/comm") as comm:
            return comm.read().strip()
    except OSError:
        return ""


# The D-Bus session Epiphany needs is the measurement's, not the browser's.
NOT_THE_BROWSER = {"dbus-run-session", "dbus-daemon"}


def tree_memory(pid):
    """(sum of VmHWM, sum of Pss) in KiB over the browser's processes."""
    pids = [p for p in descendants(pid) if process_name(p) not in NOT_THE_BROWSER]
    return sum(status_kib(p, "VmHWM") for p in pids), sum(pss_kib(p) for p in pids)


def stop_tree(process):
    """Ends the process we started and every process below it, each by its id."""
    pids = descendants(process.pid)
    for pid in reversed(pids):
        try:
            os.kill(pid, 9)
        except OSError:
            pass
    process.wait()
    deadline = time.monotonic() + 10
    while any(os.path.exists(f"/proc/{pid}") and process_name(pid) for pid in pids) and time.monotonic() < deadline:
        time.sleep(0.05)


def window_name(window):
    return subprocess.run(["xdotool", "getwindowname", window], capture_output=True, text=True).stdout.strip()


def window_appeared(pid, is_main_window, started, timeout):
    """(seconds from the start to the process's first visible window whose caption passes the
    test, the window), or (None, None)."""
    while time.monotonic() - started < timeout:
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid), "--name", "."],
                               capture_output=True, text=True).stdout.split()
        for window in found:
            if is_main_window(window_name(window)):
                return time.monotonic() - started, window
        time.sleep(WINDOW_POLL_SECONDS)
    return None, None


def root_selected(window, started, timeout):
    """Seconds from the start until the sites tree's root shows as selected, or None."""
    while time.monotonic() - started < timeout:
        try:
            if looks_selected(window, ROOT_ROW_Y):
                return time.monotonic() - started
        except RuntimeError:
            pass  # the window is not drawn yet
        time.sleep(WINDOW_POLL_SECONDS)
    return None


# --- The browsers ---

class Browser:
    name = ""

    def prepare(self):
        """Made once: folders and files the runs share."""

    def command(self, url):
        raise NotImplementedError

    def environment(self, home):
        return dict(os.environ, HOME=home, NO_AT_BRIDGE="1")

    # Whether the main window's appearing is timed, by its caption.
    times_main_window = False

    def is_main_window(self, caption):
        return False


class Wayfend(Browser):
    def __init__(self, name, program_dir, sites_rows=None):
        self.name = name
        self.program_dir = program_dir
        self.sites_rows = sites_rows
        self.folder = None

    def prepare(self):
        wayfend_e2e.PROGRAM_DIR = self.program_dir
        wayfend_e2e.WAYFENDCTL = os.path.join(self.program_dir, "wayfendctl")
        self.folder = wayfend_e2e.ProgramFolder()
        if self.sites_rows is not None:
            wayfend_e2e.write_sites_list(os.path.join(self.folder.resources, "wayfend.wfd"), self.sites_rows)

    def command(self, url):
        # The start page is the setting "Welcome": a web address on loopback.
        self.folder.write_settings([("Setup", "Name", "Wayfend"), ("Setup", "Welcome", url)])
        return [self.folder.program()]

    times_main_window = True

    def is_main_window(self, caption):
        # The main window, captioned "Wayfend: Welcome" until the tree's root is selected, then
        # "Wayfend"; not the mode indicator (xdotool's own name search ignores letter case, and
        # the indicator is "wayfend" until it is captioned "WFDSignal").
        return caption == "Wayfend" or caption.startswith("Wayfend: ")

    def remove(self):
        if self.folder:
            self.folder.remove()


class Surf(Browser):
    name = "surf"

    def command(self, url):
        return ["surf", url]


class Epiphany(Browser):
    name = "epiphany"

    def command(self, url):
        # A private instance in a session bus of its own, as on a desktop.
        return ["dbus-run-session", "--", "epiphany", "--private-instance", url]

    def environment(self, home):
        config = os.path.join(home, "config")
        os.makedirs(os.path.join(config, "glib-2.0", "settings"))
        # Its content filters are fetched from the Internet and safe browsing asks it: both off.
        with open(os.path.join(config, "glib-2.0", "settings", "keyfile"), "w") as keyfile:
            keyfile.write("[org/gnome/epiphany]\ncontent-filters=@as []\n"
                          "[org/gnome/epiphany/web]\nenable-adblock=false\nenable-safe-browsing=false\n")
        os.chmod(home, 0o700)
        return dict(super().environment(home), GSETTINGS_BACKEND="keyfile", XDG_CONFIG_HOME=config,
                    XDG_CACHE_HOME=os.path.join(home, "cache"), XDG_DATA_HOME=os.path.join(home, "data"),
                    XDG_RUNTIME_DIR=home)


def measure(browser, site):
    """One start: (seconds to load finished, seconds to the window, seconds to the tree's root
    selected, peak KiB, Pss KiB)."""
    url, end = site.new_start_page()
    home = tempfile.mkdtemp(prefix=f"wayfend-bench-{browser.name}-")
    try:
        argv = browser.command(url)
        env = browser.environment(home)
        started = time.monotonic()
        process = subprocess.Popen(argv, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
        try:
            window = selected = None
            if browser.times_main_window:
                window, window_id = window_appeared(process.pid, browser.is_main_window, started, LOAD_TIMEOUT)
                if window_id:
                    selected = root_selected(window_id, started, LOAD_TIMEOUT)
            finished = site.wait_for(end, LOAD_TIMEOUT - (time.monotonic() - started))
            if finished is None:
                raise RuntimeError(f"{browser.name}: the start page did not finish loading")
            time.sleep(SETTLE_SECONDS)
            peak, pss = tree_memory(process.pid)
        finally:
            stop_tree(process)
        return finished - started, window, selected, peak, pss
    finally:
        shutil.rmtree(home, ignore_errors=True)


def median(values):
    values = [v for v in values if v is not None]
    return statistics.median(values) if values else None


def run_rounds(browsers, site, runs):
    results = {browser.name: [] for browser in browsers}
    for run in range(runs):
        for browser in browsers:
            results[browser.name].append(measure(browser, site))
        print(f"  run {run + 1} of {runs} done", file=sys.stderr, flush=True)
    return {name: {"load": median([r[0] for r in rows]), "window": median([r[1] for r in rows]),
                   "selected": median([r[2] for r in rows]), "peak": median([r[3] for r in rows]),
                   "pss": median([r[4] for r in rows])}
            for name, rows in results.items()}


def guard_benchmark(path, navigations):
    """(bare median ms, guarded median ms) of the guard benchmark."""
    out = subprocess.run([path, f"--benchmark_repetitions={navigations}", "--benchmark_enable_random_interleaving=true",
                          "--benchmark_report_aggregates_only=true", "--benchmark_format=json"],
                         capture_output=True, text=True, check=True, env=dict(os.environ, NO_AT_BRIDGE="1")).stdout
    medians = {}
    for entry in json.loads(out)["benchmarks"]:
        if entry.get("aggregate_name") == "median":
            medians[entry["run_name"].split("/")[0]] = entry["real_time"]
    return medians["BM_BareControl"], medians["BM_GuardedBrowser"]


# --- The table ---

def figure(value, scale=1.0, digits=0):
    return "-" if value is None else f"{value * scale:.{digits}f}"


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


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--runs", type=int, default=7, help="starts of each program (median)")
    parser.add_argument("--navigations", type=int, default=30, help="navigations of each view in the guard benchmark")
    parser.add_argument("--build", default=os.path.join(TOP, "build-bench"), help="the build folder")
    args = parser.parse_args()
    if not os.environ.get("DISPLAY"):
        sys.exit("no X display: run under xvfb-run")
    program_dir = os.path.join(args.build, "program")
    guard_bench = os.path.join(args.build, "bench", "GuardNavigation_bench")

    site = StartPageSite()
    demo = Wayfend("wayfend", program_dir)
    largest = Wayfend("wayfend-32767", program_dir, largest_sites_list_rows(site))
    peers = [Surf()]
    if shutil.which("epiphany") and shutil.which("dbus-run-session"):
        peers.append(Epiphany())
    else:
        print("Epiphany is not installed: left out", file=sys.stderr)
    browsers = [demo, largest] + peers
    try:
        for browser in browsers:
            browser.prepare()
        print(f"Starting each program {args.runs} times...", file=sys.stderr, flush=True)
        medians = run_rounds(browsers, site, args.runs)
    finally:
        demo.remove()
        largest.remove()
        site.close()

    ours = medians["wayfend"]
    header = ["program", "load finished ms", "peak MiB (VmHWM)", "Pss MiB", "load ratio", "peak ratio", "Pss ratio"]
    rows = [["wayfend", figure(ours["load"], 1000), figure(ours["peak"], 1 / KIB_PER_MIB),
             figure(ours["pss"], 1 / KIB_PER_MIB), "", "", ""]]
    for peer in peers:
        theirs = medians[peer.name]
        rows.append([peer.name, figure(theirs["load"], 1000), figure(theirs["peak"], 1 / KIB_PER_MIB),
                     figure(theirs["pss"], 1 / KIB_PER_MIB), ratio(ours["load"], theirs["load"]),
                     ratio(ours["peak"], theirs["peak"]), ratio(ours["pss"], theirs["pss"])])
    print_table(f"Start-up on one loopback page, medians of {args.runs} runs (ratio = wayfend / peer)", header, rows)

    big = medians["wayfend-32767"]
    print_table(f"Wayfend's start-up by sites list, medians of {args.runs} runs (ratio = 32767 / demo)",
                ["sites list", "window shown ms", "root selected ms", "load finished ms", "peak MiB (VmHWM)"],
                [["demo (5 websites)", figure(ours["window"], 1000), figure(ours["selected"], 1000),
                  figure(ours["load"], 1000), figure(ours["peak"], 1 / KIB_PER_MIB)],
                 [f"{LARGEST_SITES_LIST} websites", figure(big["window"], 1000), figure(big["selected"], 1000),
                  figure(big["load"], 1000), figure(big["peak"], 1 / KIB_PER_MIB)],
                 ["ratio", ratio(big["window"], ours["window"]), ratio(big["selected"], ours["selected"]),
                  ratio(big["load"], ours["load"]), ratio(big["peak"], ours["peak"])]])

    if os.path.exists(guard_bench):
        print(f"Loading the ten-iframe page {args.navigations} times in each view...", file=sys.stderr, flush=True)
        bare, guarded = guard_benchmark(guard_bench, args.navigations)
        print_table(f"Navigation to a page with ten iframes, medians of {args.navigations} navigations",
                    ["view", "Navigate to DocumentComplete ms"],
                    [["bare control", f"{bare:.2f}"], ["guarded browser", f"{guarded:.2f}"],
                     ["ratio guarded / bare", f"{guarded / bare:.3f}"]])
    else:
        print(f"\n{guard_bench} is not built: the guard benchmark is left out", file=sys.stderr)


if __name__ == "__main__":
    main()
