"""Times the real program's start to its start page on screen, a first and a second time under
the same fresh HOME that is not the account's home directory (a kiosk account's temporary home,
a test's folder). The first start fills the graphics shader cache; the second finds it, when the
web process's sandbox reaches the cache, and then needs no shader compiled again.

    xvfb-run -a -s "-screen 0 1280x1024x24" python3 bench/shader_cache_startup.py --runs 5 \
        [--program-dir OTHER/program ...]

The program folder is build/program unless --program-dir names others (the program of another
build to compare, e.g. one without the shader cache): their runs are interleaved. Prints, per
program, the median, minimum and maximum of each start, the ratio of the second to the first,
and the shader cache entries under HOME after the first and after the second start (a second
start that compiled nothing adds none)."""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))

# The start page: one colour over the whole page, which the screen shows once it is painted.
PAGE_COLOUR = (0x12, 0xC4, 0x5A)
START_PAGE = ("<!DOCTYPE html><html><head><title>Start</title></head>"
              "<body style='margin:0;background:#%02x%02x%02x'></body></html>" % PAGE_COLOUR)
# A point of the right pane, in screen co-ordinates of the maximised window.
PAGE_POINT = (800, 500)
TIMEOUT = 60


def time_one_start(e, folder, home):
    """Seconds from the program's start to its start page on screen; the program is closed again."""
    started = time.monotonic()
    program = e.RunningProgram(folder, env=dict(os.environ, HOME=home))
    try:
        deadline = started + TIMEOUT
        while time.monotonic() < deadline:
            try:
                if e.ScreenImage(*PAGE_POINT, 1, 1).pixel(0, 0) == PAGE_COLOUR:
                    return time.monotonic() - started
            except RuntimeError:
                pass
            time.sleep(0.01)
        raise RuntimeError("the start page did not appear")
    finally:
        windows = e.find_windows("^Wayfend$", pid=program.process.pid, timeout=5)
        if windows:
            e.request_close(windows[0])
        try:
            program.wait(30)
        finally:
            program.stop()
        # The screen is clear again before the next start.
        while True:
            try:
                if e.ScreenImage(*PAGE_POINT, 1, 1).pixel(0, 0) != PAGE_COLOUR:
                    break
            except RuntimeError:
                break
            time.sleep(0.05)


def cache_entries(home):
    found = []
    for root, _, files in os.walk(home):
        if "shader" in root:
            found += [os.path.relpath(os.path.join(root, name), home) for name in files]
    return found


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program-dir", action="append", help="a program folder of a build (repeatable)")
    parser.add_argument("--runs", type=int, default=5)
    args = parser.parse_args()
    here = os.path.dirname(os.path.abspath(__file__))
    program_dirs = [os.path.abspath(d) for d in args.program_dir or [os.path.join(here, "..", "build", "program")]]
    os.environ["WAYFEND_PROGRAM_DIR"] = program_dirs[0]
    import wayfend_e2e as e

    results = {d: {"first": [], "second": [], "entries": []} for d in program_dirs}
    for _ in range(args.runs):
        for program_dir in program_dirs:
            e.use_program_dir(program_dir)
            folder = e.ProgramFolder()
            with open(os.path.join(folder.resources, "html", "welcome.htm"), "w") as page:
                page.write(START_PAGE)
            home = tempfile.mkdtemp(prefix="wayfend-home-")
            try:
                result = results[program_dir]
                result["first"].append(time_one_start(e, folder, home))
                after_first = len(cache_entries(home))
                result["second"].append(time_one_start(e, folder, home))
                result["entries"].append((after_first, len(cache_entries(home))))
            finally:
                folder.remove()
                shutil.rmtree(home, ignore_errors=True)

    def line(label, values):
        return (f"  {label:>12}: median {statistics.median(values) * 1000:6.0f} ms, "
                f"min {min(values) * 1000:5.0f} ms, max {max(values) * 1000:5.0f} ms")

    for program_dir, result in results.items():
        print(program_dir)
        print(line("first start", result["first"]))
        print(line("second start", result["second"]))
        print(f"  second / first: {statistics.median(result['second']) / statistics.median(result['first']):.2f}")
        print("  shader cache entries under HOME after the first / second start: "
              + ", ".join(f"{a}/{b}" for a, b in result["entries"]))
    if len(program_dirs) > 1:
        base = statistics.median(results[program_dirs[0]]["second"])
        for program_dir in program_dirs[1:]:
            print(f"second start, {program_dir} / {program_dirs[0]}: "
                  f"{statistics.median(results[program_dir]['second']) / base:.2f}")


if __name__ == "__main__":
    main()
