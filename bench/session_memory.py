#!/usr/bin/env python3
"""Memory of two builds over a user's session, in one interleaved run, as ratios of medians.

  python3 bench/session_memory.py BEFORE AFTER [--runs 3] [--turns 3]

BEFORE and AFTER are program folders (a build's `program`). Each run starts the program on its
demo start page (on an X server of the script's own) with one listed website on loopback, then
takes turns as a user does: the website chosen in the tree, the tree's root again (the start
page, with the browser view parked), and so on, ending on the website. Two seconds after each
step the script reads the Pss of the program's whole process tree and counts its web processes.
It prints, per step, the median Pss of each build and the ratio after / before, and the mean
over the steps. Runs alternate between the builds. Nothing outside loopback is contacted.
"""

import argparse
import os
import statistics
import sys
import time

import compare_startup as bench  # noqa: E402  (the screen, process trees, the e2e helpers)

wayfend_e2e = bench.wayfend_e2e
SETTLE_SECONDS = 2.0
# A page of some weight, so that what a web process keeps of it shows.
WEBSITE_PAGE = "<title>Website</title>" + "".join(
    f"<p>Paragraph {i} of a listed website, long enough to be laid out and drawn.</p>" for i in range(400))


def mib(kib):
    return f"{kib / bench.KIB_PER_MIB:.0f}"


def tree_figures(pid):
    pids = bench.descendants(pid)
    pss = sum(bench.pss_kib(p) for p in pids)
    web = sum(1 for p in pids if bench.process_name(p).startswith("WebKitWebProc"))
    return pss, web


def session(program_dir, site, display, turns):
    """[(step, Pss KiB, web processes)] of one run."""
    wayfend_e2e.PROGRAM_DIR = program_dir
    wayfend_e2e.WAYFENDCTL = os.path.join(program_dir, "wayfendctl")
    folder = wayfend_e2e.ProgramFolder()
    wayfend_e2e.write_sites_list(os.path.join(folder.resources, "wayfend.wfd"),
                                 [("Test", "Website", site.url("/website"))])
    env = dict(os.environ, DISPLAY=display, HOME=folder.path, XDG_RUNTIME_DIR=folder.path, NO_AT_BRIDGE="1")
    env.pop("WAYLAND_DISPLAY", None)
    os.environ["DISPLAY"] = display  # xdotool's
    program = wayfend_e2e.RunningProgram(folder, env=env)
    steps = []
    try:
        windows = wayfend_e2e.find_windows("^Wayfend$", pid=program.process.pid)
        if not windows:
            raise RuntimeError("the main window did not appear")

        def step(name):
            time.sleep(SETTLE_SECONDS)
            steps.append((name, *tree_figures(program.process.pid)))

        step("start page")
        for turn in range(turns + 1):
            wayfend_e2e.click_at(windows[0], wayfend_e2e.TREE_X, wayfend_e2e.WEBSITE_ROW_Y)
            step(f"website {turn + 1}")
            if turn < turns:
                wayfend_e2e.click_at(windows[0], wayfend_e2e.TREE_X, wayfend_e2e.TREE_ROOT_Y)
                step(f"start page {turn + 2}")
    finally:
        bench.stop_tree(program.process)
        folder.remove()
    return steps


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("before", help="the program folder of the first build")
    parser.add_argument("after", help="the program folder of the second build")
    parser.add_argument("--runs", type=int, default=3, help="sessions of each build (median)")
    parser.add_argument("--turns", type=int, default=3, help="turns from the website to the start page and back")
    args = parser.parse_args()

    screen = bench.FramebufferScreen()
    site = wayfend_e2e.LoopbackSite("127.0.0.1")
    site.page("/website", WEBSITE_PAGE)
    builds = {"before": os.path.abspath(args.before), "after": os.path.abspath(args.after)}
    results = {name: [] for name in builds}
    try:
        for run in range(args.runs):
            for name, program_dir in builds.items():
                results[name].append(session(program_dir, site, screen.display, args.turns))
            print(f"  run {run + 1} of {args.runs} done", file=sys.stderr, flush=True)
    finally:
        site.close()
        screen.close()

    rows, means = [], {name: [] for name in builds}
    for index, (step, _, _) in enumerate(results["before"][0]):
        medians = {}
        for name, runs in results.items():
            medians[name] = statistics.median(run[index][1] for run in runs)
            means[name].append(medians[name])
        processes = "/".join(str(results[name][0][index][2]) for name in builds)
        rows.append([step, mib(medians["before"]),
                     mib(medians["after"]), processes,
                     bench.ratio(medians["after"], medians["before"])])
    before, after = statistics.mean(means["before"]), statistics.mean(means["after"])
    rows.append(["mean of the steps", mib(before),
                 mib(after), "", bench.ratio(after, before)])
    bench.print_table(f"Pss of the process tree over a session, medians of {args.runs} runs (ratio = after / before)",
                      ["step", "before MiB", "after MiB", "web processes", "ratio"], rows)


if __name__ == "__main__":
    main()
