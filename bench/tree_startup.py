#!/usr/bin/env python3
"""Wayfend's start and close by the size and shape of its sites list, in one run, as ratios of
medians against the demo list.

  xvfb-run -a -s "-screen 0 1280x1024x24" python3 bench/tree_startup.py [--runs 5] [--build build]
      [--against OTHER_BUILD]

Each list is started, then closed, --runs times; the lists take turns, so that a slow moment of
the machine falls on all of them. Per start, counted from the process start:
- start page requested: the start page (a loopback page, the setting "Welcome") reaches the
  script's server;
- window shown: the main window is visible (xdotool, polled every 20 ms);
- root selected: the sites tree's root shows as selected (the selection colour read from the
  window's pixels): the tree is filled and start-up's last step has run.
Then the window is asked to close as a window manager does, and "closed" is the time from that
request to the process's end.

The lists: the demo list (5 websites), 100, 1 000 and 32 767 groups of one website each, and
32 767 websites in 128 groups. With --against, the program of another build folder (an earlier
version) starts with the same lists in the same run, and a second table gives each figure's
ratio to that program's. Nothing outside loopback is contacted: the websites' addresses are
never opened.
"""

import argparse
import os
import statistics
import subprocess
import sys
import time

TOP = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
sys.path.insert(0, os.path.join(TOP, "tests", "e2e"))
sys.path.insert(0, os.path.join(TOP, "bench"))
import wayfend_e2e  # noqa: E402  (the program folder, the sites list, the close request)
from compare_startup import StartPageSite, print_table, root_selected, stop_tree, window_appeared  # noqa: E402

LARGEST_SITES_LIST = 32767
FEW_GROUPS = 128
TIMEOUT = 120


def one_website_per_group(count):
    return [(f"Group {i:05d}", f"Website {i:05d}", f"http://site{i:05d}.example/") for i in range(count)]


def websites_in_few_groups(count, groups):
    per_group = -(-count // groups)
    return [(f"Group {i // per_group:03d}", f"Website {i:05d}", f"http://site{i:05d}.example/") for i in range(count)]


class ListCase:
    """One sites list in a program folder of its own."""

    def __init__(self, name, rows=None, program_dir=None):
        self.name = name
        if program_dir:
            wayfend_e2e.use_program_dir(program_dir)
        self.folder = wayfend_e2e.ProgramFolder()
        if rows is not None:
            wayfend_e2e.write_sites_list(os.path.join(self.folder.resources, "wayfend.wfd"), rows)

    def measure(self, site):
        """(start page requested, window shown, root selected, closed) in seconds, or None each."""
        url, _ = site.new_start_page()
        start_path = url[url.index("/start/"):]
        self.folder.write_settings([("Setup", "Name", "Wayfend"), ("Setup", "Welcome", url)])
        env = dict(os.environ, HOME=self.folder.path, NO_AT_BRIDGE="1")
        started = time.monotonic()
        process = subprocess.Popen([self.folder.program()], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                   env=env)
        closed = None
        try:
            window, window_id = window_appeared(process.pid, lambda caption: caption.startswith("Wayfend"),
                                                started, TIMEOUT)
            selected = root_selected(window_id, started, TIMEOUT) if window_id else None
            requested = site.wait_for(start_path, max(0.0, TIMEOUT - (time.monotonic() - started)))
            if selected is not None:
                asked = time.monotonic()
                wayfend_e2e.request_close(window_id)
                try:
                    process.wait(TIMEOUT)
                    closed = time.monotonic() - asked
                except subprocess.TimeoutExpired:
                    pass
        finally:
            if process.poll() is None:
                stop_tree(process)
        return (None if requested is None else requested - started), window, selected, closed

    def remove(self):
        self.folder.remove()


def median(values):
    values = [v for v in values if v is not None]
    return statistics.median(values) if values else None


def ms(value):
    return "-" if value is None else f"{value * 1000:.0f}"


def ratio(value, base):
    return "-" if value is None or not base else f"{value / base:.2f}"


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--runs", type=int, default=5, help="starts of each list (median)")
    parser.add_argument("--build", default=os.path.join(TOP, "build"), help="the build folder")
    parser.add_argument("--against", help="another build folder whose program runs the same lists")
    args = parser.parse_args()
    if not os.environ.get("DISPLAY"):
        sys.exit("no X display: run under xvfb-run")
    program_dir = os.path.join(args.build, "program")
    wayfend_e2e.use_program_dir(program_dir)

    site = StartPageSite()
    lists = [("demo (5 websites)", None), ("100 groups", one_website_per_group(100)),
             ("1 000 groups", one_website_per_group(1000)),
             ("32 767 groups", one_website_per_group(LARGEST_SITES_LIST)),
             (f"32 767 websites, {FEW_GROUPS} groups", websites_in_few_groups(LARGEST_SITES_LIST, FEW_GROUPS))]
    programs = [("", program_dir)]
    if args.against:
        programs.append((" (against)", os.path.join(args.against, "program")))
    cases = []
    try:
        for suffix, folder in programs:
            cases += [ListCase(name + suffix, rows, folder) for name, rows in lists]
        results = {case.name: [] for case in cases}
        for run in range(args.runs):
            for case in cases:
                results[case.name].append(case.measure(site))
            print(f"  run {run + 1} of {args.runs} done", file=sys.stderr, flush=True)
    finally:
        for case in cases:
            case.remove()
        site.close()

    medians = {name: [median([r[i] for r in rows]) for i in range(4)] for name, rows in results.items()}
    for suffix, _ in programs:
        base = medians[lists[0][0] + suffix]
        rows = []
        for name, _ in lists:
            m = medians[name + suffix]
            rows.append([name + suffix, ms(m[0]), ms(m[1]), ms(m[2]), ms(m[3]),
                         ratio(m[1], base[1]), ratio(m[2], base[2]), ratio(m[3], base[3])])
        print_table(f"Start and close by sites list, medians of {args.runs} runs (ratio = list / demo)",
                    ["sites list", "start page requested ms", "window shown ms", "root selected ms", "closed ms",
                     "shown ratio", "selected ratio", "closed ratio"], rows)
    if args.against:
        rows = []
        for name, _ in lists:
            ours, theirs = medians[name], medians[name + programs[1][0]]
            rows.append([name] + [ratio(ours[i], theirs[i]) for i in range(4)])
        print_table("This build against the other, per list (ratio = this / other)",
                    ["sites list", "start page requested", "window shown", "root selected", "closed"], rows)

if __name__ == "__main__":
    main()
