#!/usr/bin/env python3
"""Memory of two builds over a user's session, in one interleaved run, as ratios of medians.

  python3 bench/session_memory.py BEFORE AFTER [--runs 3] [--turns 3]
  python3 bench/session_memory.py BEFORE AFTER --clicks 500 [--runs 1]

BEFORE and AFTER are program folders (a build's `program`). Each run starts the program on its
demo start page (on an X server of the script's own) with one listed website on loopback, then
takes turns as a user does: the website chosen in the tree, the tree's root again (the start
page, with the browser view parked), and so on, ending on the website. Two seconds after each
step the script reads the Pss of the program's whole process tree and counts its web processes.
It prints, per step, the median Pss of each build and the ratio after / before, and the mean
over the steps. Runs alternate between the builds. Nothing outside loopback is contacted.

With --clicks N the runs are a day at a kiosk instead: N clicks on the websites of the tree, five
websites on five loopback addresses taken in turn, and N clicks on a link of a listed website
that leads to its next page, each click waiting for its page's caption. Ten seconds after the
10th click, every 100th and the last it reads the Pss of the process tree; it prints them, the
ratio of the last to the first, and how many clicks showed no page within 20 s, of each build
and each kind of click. --bare adds the bare view (bench/BareView.c, --stdin) loading the same
five websites in turn as many times: the engine's own figures. --mappings adds, per build, kind
and process, what the Pss of each kind of mapping did between the first figure and the last.
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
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
    pss = sum(bench.rollup_kib(p)[0] for p in pids)
    web = sum(1 for p in pids if bench.process_name(p).startswith("WebKitWebProc"))
    return pss, web


def mapping_kind(path, perms):
    """The kind of one /proc/PID/smaps mapping, by its name (and, for anonymous memory, whether
    it may run: the script engine's JIT code)."""
    if path == "[heap]":
        return "malloc heap"
    if not path:
        return "anonymous, executable (JIT)" if "x" in perms else "anonymous (script heap, allocators)"
    if path.startswith("/memfd:") or path.startswith("/dev/shm") or path.startswith("/SYSV"):
        return "shared memory (drawing buffers)"
    if path.startswith("/dev/dri") or path.startswith("/dev/"):
        return "devices (GPU)"
    if path.startswith("["):
        return "stacks and kernel"
    if ".so" in os.path.basename(path):
        return "libraries"
    return "other files (fonts, caches, data)"


def mapping_figures(pid):
    """{(process name, kind of mapping): Pss KiB} over the process tree."""
    figures = {}
    for p in bench.descendants(pid):
        name = bench.process_name(p)
        try:
            with open(f"/proc/{p}/smaps") as smaps:
                kind = None
                for line in smaps:
                    head = line.split(None, 1)[0]
                    if "-" in head and not head.endswith(":"):
                        fields = line.split(None, 5)
                        kind = mapping_kind(fields[5].strip() if len(fields) > 5 else "", fields[1])
                    elif head == "Pss:" and kind:
                        key = (name, kind)
                        figures[key] = figures.get(key, 0) + int(line.split()[1])
        except OSError:
            pass
    return figures


def session(program_dir, site, display, turns):
    """[(step, Pss KiB, web processes)] of one run."""
    wayfend_e2e.use_program_dir(program_dir)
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


TREE_WEBSITES = 5
WEBSITE_ROW_PITCH = 22  # the tree's rows, in the main window's co-ordinates
FIRST_MEASURE = 10
# The engine's garbage collector and caches free memory on timers of their own: a figure read
# sooner after a burst of pages wanders by tens of MiB.
CLICKS_SETTLE_SECONDS = 10
# Between the first and the last figure, one every so many clicks: whether the growth levels off.
MEASURE_EVERY = 100
CAPTION_TIMEOUT = 20
# A link that covers the page, to the page after it.
LINK_PAGE = ("<!DOCTYPE html><title>Link {n}</title><style>a{{position:absolute;inset:0;display:block}}</style>"
             "<a href=\"/link/{next}\">Page {n} of a listed website: the next page</a>"
             + WEBSITE_PAGE[len("<title>Website</title>"):].replace("{", "{{").replace("}", "}}"))
PAGE_MIDDLE = (700, 500)


def wait_for_caption(window, caption):
    """True once the caption is the one given; False when it has not come in time (a web process
    that the engine ended past its memory limit shows no more pages)."""
    deadline = time.monotonic() + CAPTION_TIMEOUT
    while time.monotonic() < deadline:
        if wayfend_e2e.xdotool("getwindowname", window, check=False).strip() == caption:
            return True
        time.sleep(0.02)
    return False


def clicks_session(program_dir, websites, display, clicks, kind):
    """{clicks: Pss KiB} after FIRST_MEASURE clicks, every MEASURE_EVERY clicks and after `clicks`
    clicks of the kind ("tree" or "links"), and under "missed" the clicks whose page never showed."""
    wayfend_e2e.use_program_dir(program_dir)
    folder = wayfend_e2e.ProgramFolder()
    if kind == "tree":
        rows = [("Test", f"Website {i + 1}", site.url("/website")) for i, site in enumerate(websites)]
    else:
        rows = [("Test", "Links", websites[0].url("/link/0"))]
    wayfend_e2e.write_sites_list(os.path.join(folder.resources, "wayfend.wfd"), rows)
    env = dict(os.environ, DISPLAY=display, HOME=folder.path, XDG_RUNTIME_DIR=folder.path, NO_AT_BRIDGE="1")
    env.pop("WAYLAND_DISPLAY", None)
    os.environ["DISPLAY"] = display  # xdotool's
    program = wayfend_e2e.RunningProgram(folder, env=env)
    figures = {"missed": 0}
    try:
        windows = wayfend_e2e.find_windows("^Wayfend$", pid=program.process.pid)
        if not windows:
            raise RuntimeError("the main window did not appear")
        window = windows[0]
        wayfend_e2e.wait_until_drawn(window)
        if kind == "links":
            wayfend_e2e.click_at(window, wayfend_e2e.TREE_X, wayfend_e2e.WEBSITE_ROW_Y)
            if not wait_for_caption(window, "Wayfend: Link 0"):
                raise RuntimeError("the listed website did not show")
        link = 0
        for click in range(1, clicks + 1):
            if kind == "tree":
                row = click % TREE_WEBSITES
                wayfend_e2e.click_at(window, wayfend_e2e.TREE_X, wayfend_e2e.WEBSITE_ROW_Y + row * WEBSITE_ROW_PITCH)
                shown = wait_for_caption(window, f"Wayfend: Website {row + 1}")
            else:
                wayfend_e2e.click_at(window, *PAGE_MIDDLE)
                shown = wait_for_caption(window, f"Wayfend: Link {link + 1}")
                link += 1 if shown else 0
            figures["missed"] += 0 if shown else 1
            if click in (FIRST_MEASURE, clicks) or click % MEASURE_EVERY == 0:
                measure(figures, click, program.process.pid)
    finally:
        bench.stop_tree(program.process)
        folder.remove()
    return figures


def measure(figures, click, pid):
    time.sleep(CLICKS_SETTLE_SECONDS)
    figures[click] = tree_figures(pid)[0]
    figures[("mappings", click)] = mapping_figures(pid)


# A click on the tree and the wait for its caption take the program about this long after the
# page has loaded: the bare view waits as long, so that it draws each page as the program does.
BARE_LOAD_PAUSE = 0.12


def bare_session(bare_view, websites, display, loads):
    """As clicks_session, of the bare view loading the five websites in turn."""
    env = dict(os.environ, DISPLAY=display, NO_AT_BRIDGE="1")
    env.pop("WAYLAND_DISPLAY", None)
    home = tempfile.mkdtemp(prefix="wayfend-bare-")
    env.update(HOME=home, XDG_RUNTIME_DIR=home)
    view = subprocess.Popen([bare_view, "--stdin"], stdin=subprocess.PIPE, stdout=subprocess.PIPE, env=env,
                            text=True, bufsize=1)
    figures = {"missed": 0}
    try:
        for load in range(1, loads + 1):
            view.stdin.write(websites[load % TREE_WEBSITES].url("/website") + "\n")
            view.stdin.flush()
            if view.stdout.readline() != "loaded\n":
                raise RuntimeError("the bare view ended")
            time.sleep(BARE_LOAD_PAUSE)
            if load in (FIRST_MEASURE, loads) or load % MEASURE_EVERY == 0:
                measure(figures, load, view.pid)
    finally:
        bench.stop_tree(view)
        shutil.rmtree(home, ignore_errors=True)
    return figures


def print_mappings(results, clicks):
    """What each kind of mapping of each process did from the first figure to the last, medians."""
    rows = []
    for (name, kind), runs in results.items():
        keys = sorted({key for run in runs for n in (FIRST_MEASURE, clicks) for key in run[("mappings", n)]})
        for key in keys:
            first = statistics.median(run[("mappings", FIRST_MEASURE)].get(key, 0) for run in runs)
            last = statistics.median(run[("mappings", clicks)].get(key, 0) for run in runs)
            if max(first, last) >= bench.KIB_PER_MIB:
                rows.append([name, kind, *key, mib(first), mib(last), mib(last - first)])
    bench.print_table("Pss by process and kind of mapping, first and last figure, medians",
                      ["build", "clicks on", "process", "mappings", f"{FIRST_MEASURE} MiB", f"{clicks} MiB",
                       "change MiB"], rows)


def clicks_main(args, builds):
    screen = bench.FramebufferScreen()
    websites = [wayfend_e2e.LoopbackSite(f"127.0.0.{i + 1}") for i in range(TREE_WEBSITES)]
    for i, site in enumerate(websites):
        # Each website has a title of its own: the caption tells when the clicked one is shown.
        site.page("/website", f"<title>Website {i + 1}</title>" + WEBSITE_PAGE[len("<title>Website</title>"):])
    for n in range(args.clicks + 1):
        websites[0].page(f"/link/{n}", LINK_PAGE.format(n=n, next=n + 1))
    results = {(name, kind): [] for name in builds for kind in ("tree", "links")}
    if args.bare:
        results[("bare view", "loads")] = []
    try:
        for run in range(args.runs):
            if args.bare:
                results[("bare view", "loads")].append(bare_session(os.path.abspath(args.bare), websites,
                                                                   screen.display, args.clicks))
                print(f"  bare view, run {run + 1} of {args.runs} done", file=sys.stderr, flush=True)
            for kind in ("tree", "links"):
                for name, program_dir in builds.items():
                    results[(name, kind)].append(clicks_session(program_dir, websites, screen.display,
                                                                args.clicks, kind))
                    print(f"  {name}, {kind} clicks, run {run + 1} of {args.runs} done", file=sys.stderr, flush=True)
    finally:
        for site in websites:
            site.close()
        screen.close()
    between = list(range(MEASURE_EVERY, args.clicks, MEASURE_EVERY))
    rows = []
    for (name, kind), runs in results.items():
        first = statistics.median(run[FIRST_MEASURE] for run in runs)
        last = statistics.median(run[args.clicks] for run in runs)
        missed = sum(run["missed"] for run in runs)
        rows.append([name, kind, mib(first), *(mib(statistics.median(run[n] for run in runs)) for n in between),
                     mib(last), bench.ratio(last, first), missed])
    bench.print_table(f"Pss of the process tree after so many clicks, medians of {args.runs} runs",
                      ["build", "clicks on", f"{FIRST_MEASURE} MiB", *(f"{n} MiB" for n in between),
                       f"{args.clicks} MiB", f"{args.clicks} / {FIRST_MEASURE}", "pages not shown"], rows)
    if args.mappings:
        print_mappings(results, args.clicks)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("before", help="the program folder of the first build")
    parser.add_argument("after", help="the program folder of the second build")
    parser.add_argument("--runs", type=int, default=3, help="sessions of each build (median)")
    parser.add_argument("--turns", type=int, default=3, help="turns from the website to the start page and back")
    parser.add_argument("--clicks", type=int, default=0,
                        help="clicks on the tree's websites and on a website's links instead of turns")
    parser.add_argument("--bare", metavar="BARE_VIEW",
                        help="with --clicks: also the bare view (wayfend-bare-view) loading the websites as often")
    parser.add_argument("--mappings", action="store_true",
                        help="with --clicks: the Pss of each kind of mapping at the first and the last figure")
    args = parser.parse_args()
    if args.clicks:
        if args.clicks <= FIRST_MEASURE:
            parser.error(f"--clicks must be more than {FIRST_MEASURE}")
        clicks_main(args, {"before": os.path.abspath(args.before), "after": os.path.abspath(args.after)})
        return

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
