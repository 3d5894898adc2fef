#!/usr/bin/env python3
"""How far past its memory limit a web process that allocates fast gets before it is ended.

  python3 bench/memory_limit.py PROGRAM_DIR [PROGRAM_DIR ...] [--limits 256,default] [--runs 1]

PROGRAM_DIR is a build's `program` folder. Each run starts the program on an X server of the
script's own, with one listed website on loopback whose page allocates 128 MiB at a time as
fast as it can (and writes every byte, so the memory is really taken), chooses it in the tree,
and reads the memory of the program's web processes every 2 ms until the view says the page was
ended (or 60 s have passed). It prints, per program and limit, the peaks over the web processes
in MB (10^6 bytes) and their ratios to the limit: of all that a process has resident (VmRSS,
the libraries it maps included) and of what it took for itself (RssAnon + RssShmem, what the
limit holds; the libraries are shared with the other processes). "default" is the
program's own limit (a quarter of the machine's memory, at most 2 GiB); a number of MiB is set
through WAYFEND_WEB_PROCESS_MEMORY_LIMIT_MIB. Nothing outside loopback is contacted.
"""

import argparse
import os
import statistics
import sys
import time

import compare_startup as bench  # noqa: E402  (the screen, process trees, the e2e helpers)

wayfend_e2e = bench.wayfend_e2e
HUNGRY_PAGE = wayfend_e2e.HUNGRY_PAGE
SAMPLE_SECONDS = 0.002
ENDED_TIMEOUT = 60
MIB = 1024 * 1024
MB = 1000 * 1000


def memory_bytes(pid):
    """(VmRSS, RssAnon + RssShmem) of the process in bytes: all it has resident, and what it took
    for itself (the program files and libraries it maps left out, which other processes share)."""
    values = {}
    try:
        with open(f"/proc/{pid}/status") as status:
            for line in status:
                name, _, rest = line.partition(":")
                if name in ("VmRSS", "RssAnon", "RssShmem"):
                    values[name] = int(rest.split()[0]) * 1024
    except (OSError, ValueError, IndexError):
        pass
    return values.get("VmRSS", 0), values.get("RssAnon", 0) + values.get("RssShmem", 0)


def default_limit_mib():
    physical = os.sysconf("SC_PHYS_PAGES") * os.sysconf("SC_PAGE_SIZE")
    return max(64, min(2048, physical // MIB // 4))


def run_once(program_dir, limit, site, display):
    wayfend_e2e.use_program_dir(program_dir)
    folder = wayfend_e2e.ProgramFolder()
    try:
        wayfend_e2e.write_sites_list(os.path.join(folder.resources, "wayfend.wfd"),
                                     [("Test", "Hungry", site.url("/hungry"))])
        env = dict(os.environ, DISPLAY=display, HOME=folder.path)
        if limit != "default":
            env["WAYFEND_WEB_PROCESS_MEMORY_LIMIT_MIB"] = str(limit)
        program = wayfend_e2e.RunningProgram(folder, env=env)
        try:
            windows = wayfend_e2e.find_windows("^Wayfend$", pid=program.process.pid)
            if not windows or not wayfend_e2e.wait_until_drawn(windows[0], timeout=30):
                raise RuntimeError("the program's window was not drawn")
            wayfend_e2e.click_at(windows[0], wayfend_e2e.TREE_X, wayfend_e2e.WEBSITE_ROW_Y)
            peak, own_peak, ended = 0, 0, False
            deadline = time.monotonic() + ENDED_TIMEOUT
            next_scan = 0.0
            web = []
            while time.monotonic() < deadline:
                now = time.monotonic()
                if now >= next_scan:
                    web = [pid for pid in bench.descendants(program.process.pid)
                           if bench.process_name(pid).startswith("WebKitWebProc")]
                    next_scan = now + 0.05
                for resident, own in map(memory_bytes, web):
                    peak, own_peak = max(peak, resident), max(own_peak, own)
                if any(line.startswith("view message: ") for line in program.lines):
                    ended = True
                    break
                time.sleep(SAMPLE_SECONDS)
            return peak, own_peak, ended
        finally:
            bench.stop_tree(program.process)
    finally:
        folder.remove()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("programs", nargs="+")
    parser.add_argument("--limits", default="256,default")
    parser.add_argument("--runs", type=int, default=1)
    args = parser.parse_args()
    limits = [value if value == "default" else int(value) for value in args.limits.split(",")]
    screen = bench.FramebufferScreen()
    os.environ["DISPLAY"] = screen.display  # the helpers' clicks and window searches
    site = wayfend_e2e.LoopbackSite("127.0.0.1")
    site.page("/hungry", HUNGRY_PAGE)
    try:
        print(f"{'program':30} {'limit MiB':>15} {'VmRSS MB':>9} {'/limit':>7} {'own MB':>7} {'/limit':>7} ended")
        for limit in limits:
            limit_mib = default_limit_mib() if limit == "default" else limit
            for program_dir in args.programs:
                peaks, own_peaks, all_ended = [], [], True
                for _ in range(args.runs):
                    peak, own_peak, ended = run_once(os.path.abspath(program_dir), limit, site, screen.display)
                    peaks.append(peak)
                    own_peaks.append(own_peak)
                    all_ended = all_ended and ended
                peak, own = statistics.median(peaks), statistics.median(own_peaks)
                limit_bytes = limit_mib * MIB
                label = f"{limit_mib}" + (" (default)" if limit == "default" else "")
                print(f"{program_dir[-30:]:30} {label:>15} {peak / MB:9.0f} {peak / limit_bytes:7.2f} "
                      f"{own / MB:7.0f} {own / limit_bytes:7.2f} {'yes' if all_ended else 'NO'}", flush=True)
    finally:
        site.close()
        screen.close()


if __name__ == "__main__":
    sys.exit(main())
