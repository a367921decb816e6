#!/usr/bin/env python3
"""Start to first galaxy frame: orbitra beside the bare anchor window.

Each run starts one program in a fresh folder holding a 25k galaxy (and, for
orbitra, the guide archive and icon), with ORBITRA_FIRST_FRAME_EXIT set: the
program prints "first-galaxy-frame SECONDS" (CLOCK_MONOTONIC) to stderr after
its first galaxy frame is swapped, and exits. The time from just before exec to
that moment is taken; the two programs alternate, so a load on the machine
falls on both. Run it with a display (make bench supplies Xvfb).

Usage: start_to_galaxy.py ORBITRA ANCHOR ORBITRA_GEN RUN_DIR WORK_DIR [PAIRS]
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time


def one_start(program, folder):
    env = dict(os.environ, ORBITRA_FIRST_FRAME_EXIT="1")
    start = time.clock_gettime(time.CLOCK_MONOTONIC)
    done = subprocess.run([program], cwd=folder, env=env, stdout=subprocess.DEVNULL,
                          stderr=subprocess.PIPE, timeout=60, text=True)
    for line in done.stderr.splitlines():
        if line.startswith("first-galaxy-frame "):
            return float(line.split()[1]) - start
    sys.exit(f"{program} reported no first galaxy frame:\n{done.stderr}")


def fresh_folder(work, template, with_assets):
    folder = tempfile.mkdtemp(dir=work)
    shutil.copy(os.path.join(template, "orbitra.db"), folder)
    if with_assets:
        for name in os.listdir(template):
            if name != "orbitra.db":
                shutil.copy(os.path.join(template, name), folder)
    return folder


def main():
    orbitra, anchor, gen, run_dir, work = (os.path.abspath(a) for a in sys.argv[1:6])
    pairs = int(sys.argv[6]) if len(sys.argv) > 6 else 15
    os.makedirs(work, exist_ok=True)
    template = tempfile.mkdtemp(dir=work)
    try:
        for name in ("orbitra.dat", "orbitra.ico"):
            shutil.copy(os.path.join(run_dir, name), template)
        subprocess.run([gen, "1", os.path.join(template, "orbitra.db")], check=True,
                       stdout=subprocess.DEVNULL)
        times = {"orbitra": [], "anchor": []}
        # One start of each first, untimed: the file cache is warm for both.
        for timed in [False] + [True] * pairs:
            for key, program in (("orbitra", orbitra), ("anchor", anchor)):
                folder = fresh_folder(work, template, key == "orbitra")
                try:
                    seconds = one_start(program, folder)
                finally:
                    shutil.rmtree(folder)
                if timed:
                    times[key].append(seconds)
        o = statistics.median(times["orbitra"])
        a = statistics.median(times["anchor"])
        ratios = sorted(x / y for x, y in zip(times["orbitra"], times["anchor"]))
        print(f"start to first galaxy frame, {pairs} interleaved pairs (medians):")
        print(f"  orbitra {o * 1000:.0f} ms, anchor {a * 1000:.0f} ms, ratio {o / a:.2f}"
              f" (pairwise ratios {ratios[0]:.2f} .. {ratios[-1]:.2f},"
              f" median {statistics.median(ratios):.2f})")
    finally:
        shutil.rmtree(template)


if __name__ == "__main__":
    main()
