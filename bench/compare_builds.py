#!/usr/bin/env python3
"""Two builds of Wayfend against each other, in one run, as ratios of medians.

  python3 bench/compare_builds.py BEFORE AFTER [--runs 9]

BEFORE and AFTER are program folders (a build's `program`). Each start is timed as
compare_startup.py times it, on an X server of the script's own whose screen is a file: from the
process start to the start page's last image asked of the loopback server, and to that image on
screen; beside it the Pss of the process tree two seconds later. Each build keeps one home
folder over all its starts, as a user's machine does: a build that keeps browsing data on disk
finds what its earlier starts left there. Runs alternate between the builds, so that a slow
moment of the machine falls on both. Nothing outside loopback is contacted.
"""

import argparse
import os
import sys

import compare_startup as bench  # noqa: E402  (the screen, the loopback start page, process trees)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("before", help="the program folder of the first build")
    parser.add_argument("after", help="the program folder of the second build")
    parser.add_argument("--runs", type=int, default=9, help="starts of each build (median)")
    args = parser.parse_args()

    screen = bench.FramebufferScreen()
    site = bench.StartPageSite()
    builds = [bench.Wayfend("before", os.path.abspath(args.before)), bench.Wayfend("after", os.path.abspath(args.after))]
    times = {build.name: [] for build in builds}
    try:
        for build in builds:
            # Each build gets a program folder and a home folder of its own for the whole run.
            build.prepare()
        for run in range(args.runs):
            for build in builds:
                times[build.name].append(bench.measure(build, site, screen))
            print(f"  run {run + 1} of {args.runs} done", file=sys.stderr, flush=True)
    finally:
        for build in builds:
            build.remove()
        site.close()
        screen.close()

    # measure() gives (on screen, Pss, unique, pages once, image asked, clicks) for each start.
    figures = [(4, 1000), (0, 1000), (1, 1 / bench.KIB_PER_MIB), (2, 1 / bench.KIB_PER_MIB)]
    rows = [[name] + [bench.spread(bench.column(times[name], index), scale) for index, scale in figures]
            for name in ("before", "after")]
    rows.append(["ratio"] + [bench.ratio(bench.median(bench.column(times["after"], index)),
                                         bench.median(bench.column(times["before"], index)))
                             for index, _ in figures])
    bench.print_table(f"Start-up on a loopback start page, {args.runs} starts each, median (min-max); "
                      "ratio = after / before", ["build", "image asked ms", "page on screen ms", "Pss MiB", "unique MiB"], rows)


if __name__ == "__main__":
    main()
