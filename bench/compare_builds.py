#!/usr/bin/env python3
"""Two builds of Wayfend against each other, in one run, as ratios of medians.

  xvfb-run -a -s "-screen 0 1280x1024x24" python3 bench/compare_builds.py BEFORE AFTER [--runs 9]

BEFORE and AFTER are program folders (a build's `program`). Each start is timed from the
process start to the main window's appearing and to the start page's load finished (the
request of the page's last image reaching the loopback server, as in compare_startup.py), on a
loopback start page of its own. Each build keeps one home folder over all its starts, as a
user's machine does: a build that keeps browsing data on disk finds what its earlier starts
left there. Runs alternate between the builds, so that a slow moment of the machine falls on
both. Nothing outside loopback is contacted.
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

import compare_startup as bench  # noqa: E402  (the loopback start page, windows, process trees)


def start_once(browser, site, home):
    """(seconds to the main window, seconds to the load finished) of one start."""
    url, end = site.new_start_page()
    argv = browser.command(url)
    started = time.monotonic()
    process = subprocess.Popen(argv, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                               env=browser.environment(home))
    try:
        window, _ = bench.window_appeared(process.pid, browser.is_main_window, started, bench.LOAD_TIMEOUT)
        finished = site.wait_for(end, bench.LOAD_TIMEOUT - (time.monotonic() - started))
        if finished is None:
            raise RuntimeError(f"{browser.name}: the start page did not finish loading")
        # The page settles, and what the build writes of it is written.
        time.sleep(bench.SETTLE_SECONDS)
    finally:
        bench.stop_tree(process)
    return window, finished - started


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("before", help="the program folder of the first build")
    parser.add_argument("after", help="the program folder of the second build")
    parser.add_argument("--runs", type=int, default=9, help="starts of each build (median)")
    args = parser.parse_args()
    if not os.environ.get("DISPLAY"):
        sys.exit("no X display: run under xvfb-run")

    site = bench.StartPageSite()
    builds = [bench.Wayfend("before", os.path.abspath(args.before)), bench.Wayfend("after", os.path.abspath(args.after))]
    homes = {build.name: tempfile.mkdtemp(prefix=f"wayfend-bench-{build.name}-") for build in builds}
    times = {build.name: [] for build in builds}
    try:
        for build in builds:
            # Each build gets a folder of its own, holding its own program.
            build.prepare()
        for run in range(args.runs):
            for build in builds:
                times[build.name].append(start_once(build, site, homes[build.name]))
            print(f"  run {run + 1} of {args.runs} done", file=sys.stderr, flush=True)
    finally:
        for build in builds:
            build.remove()
        for home in homes.values():
            shutil.rmtree(home, ignore_errors=True)
        site.close()

    medians = {name: (bench.median([t[0] for t in rows]), bench.median([t[1] for t in rows]))
               for name, rows in times.items()}
    before, after = medians["before"], medians["after"]
    bench.print_table(f"Start-up on a loopback start page, medians of {args.runs} runs (ratio = after / before)",
                      ["build", "window shown ms", "load finished ms"],
                      [["before", bench.figure(before[0], 1000), bench.figure(before[1], 1000)],
                       ["after", bench.figure(after[0], 1000), bench.figure(after[1], 1000)],
                       ["ratio", bench.ratio(after[0], before[0]), bench.ratio(after[1], before[1])]])


if __name__ == "__main__":
    main()
