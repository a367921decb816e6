#!/usr/bin/env python3
"""Start to first galaxy frame: orbitra beside the bare anchor window.

Each run starts one program in a fresh folder holding a 25k galaxy (and, for
orbitra, the guide archive and icon), with ORBITRA_FIRST_FRAME_EXIT set: the
program prints "first-galaxy-frame SECONDS" (CLOCK_MONOTONIC) to stderr after
its first galaxy frame is swapped, and exits. The time from just before exec to
that moment is taken, and the CPU time the process used until then.

The programs run in rounds, one start of each per round, and every round
reverses the order of the one before (A B, B A, A B, ...), so that neither
program always starts right after the other; a load on the machine that comes
and goes falls on both alike. Each program's times are summed up by their
median and quartiles, and the ratio by the median of the per-round ratios with
its quartiles, which a few slow rounds do not move. Run it with a display
(make bench supplies Xvfb).

Usage: start_to_galaxy.py ORBITRA ANCHOR ORBITRA_GEN RUN_DIR WORK_DIR [ROUNDS]
           [--also NAME=PROGRAM ...]

--also adds another build of orbitra to every round (for instance the one
before a change), reported against the anchor the same way.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time


def one_start(program, folder):
    """Seconds from exec to the first galaxy frame, and the CPU seconds used."""
    env = dict(os.environ, ORBITRA_FIRST_FRAME_EXIT="1")
    with open(os.path.join(folder, "stderr.txt"), "w+") as err:
        start = time.clock_gettime(time.CLOCK_MONOTONIC)
        child = subprocess.Popen([program], cwd=folder, env=env, stdout=subprocess.DEVNULL,
                                 stderr=err)
        _, status, usage = os.wait4(child.pid, 0)
        child.returncode = os.waitstatus_to_exitcode(status)
        err.seek(0)
        text = err.read()
    for line in text.splitlines():
        if line.startswith("first-galaxy-frame "):
            return float(line.split()[1]) - start, usage.ru_utime + usage.ru_stime
    sys.exit(f"{program} reported no first galaxy frame (status {child.returncode}):\n{text}")


def kept_place(kept_bytes):
    """An orbitra.ini as the program keeps it, with an editor text of about
    `kept_bytes` bytes: statements a line, as wxFileConfig writes them."""
    line = "SELECT starid, name FROM stars WHERE class = 3;"
    count = max(1, kept_bytes // (len(line) + 2))
    text = "\\n".join([line] * count)
    return f"[place]\nchapter=1\neditor_text={text}\npassed=\ntask_folded=0\n"


def fresh_folder(work, template, with_assets, kept_bytes=0):
    folder = tempfile.mkdtemp(dir=work)
    shutil.copy(os.path.join(template, "orbitra.db"), folder)
    if with_assets:
        for name in os.listdir(template):
            if name != "orbitra.db":
                shutil.copy(os.path.join(template, name), folder)
    if kept_bytes:
        with open(os.path.join(folder, "orbitra.ini"), "w") as ini:
            ini.write(kept_place(kept_bytes))
    return folder


def quartiles(values):
    q = statistics.quantiles(values, n=4, method="inclusive")
    return q[0], statistics.median(values), q[2]


def summary(name, walls, cpus):
    lo, mid, hi = quartiles(walls)
    clo, cmid, chi = quartiles(cpus)
    return (f"  {name:10s} {mid * 1000:6.0f} ms (quartiles {lo * 1000:.0f} .. {hi * 1000:.0f}),"
            f" CPU {cmid * 1000:.0f} ms ({clo * 1000:.0f} .. {chi * 1000:.0f})")


def ratio_line(name, times, anchor, anchor_name="the anchor"):
    walls = [x / y for x, y in zip(times["wall"], anchor["wall"])]
    cpus = [x / y for x, y in zip(times["cpu"], anchor["cpu"])]
    lo, mid, hi = quartiles(walls)
    clo, cmid, chi = quartiles(cpus)
    return (f"  {name:10s} {mid:.2f} x {anchor_name} (quartiles {lo:.2f} .. {hi:.2f},"
            f" range {min(walls):.2f} .. {max(walls):.2f}); CPU {cmid:.2f} x ({clo:.2f} .. {chi:.2f})")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("orbitra")
    parser.add_argument("anchor")
    parser.add_argument("gen")
    parser.add_argument("run_dir")
    parser.add_argument("work")
    parser.add_argument("rounds", nargs="?", type=int, default=41)
    parser.add_argument("--also", action="append", default=[], metavar="NAME=PROGRAM")
    # The program again with an editor text of BYTES kept in its orbitra.ini.
    parser.add_argument("--kept", action="append", default=[], type=int, metavar="BYTES")
    args = parser.parse_args()
    programs = [("orbitra", os.path.abspath(args.orbitra), True, 0),
                ("anchor", os.path.abspath(args.anchor), False, 0)]
    for extra in args.also:
        name, _, path = extra.partition("=")
        programs.append((name, os.path.abspath(path), True, 0))
    for kept in args.kept:
        programs.append((f"kept {kept // 1000} kB", os.path.abspath(args.orbitra), True, kept))
    work = os.path.abspath(args.work)
    os.makedirs(work, exist_ok=True)
    template = tempfile.mkdtemp(dir=work)
    try:
        for name in ("orbitra.dat", "orbitra.ico"):
            shutil.copy(os.path.join(args.run_dir, name), template)
        subprocess.run([args.gen, "1", os.path.join(template, "orbitra.db")], check=True,
                       stdout=subprocess.DEVNULL)
        times = {name: {"wall": [], "cpu": []} for name, _, _, _ in programs}
        # One untimed round first: the file cache is warm for all.
        for round_number in range(-1, args.rounds):
            order = programs if round_number % 2 == 0 else programs[::-1]
            for name, program, with_assets, kept in order:
                folder = fresh_folder(work, template, with_assets, kept)
                try:
                    wall, cpu = one_start(program, folder)
                finally:
                    shutil.rmtree(folder)
                if round_number >= 0:
                    times[name]["wall"].append(wall)
                    times[name]["cpu"].append(cpu)
        print(f"start to first galaxy frame, {args.rounds} rounds, order reversed each round:")
        for name, _, _, _ in programs:
            print(summary(name, times[name]["wall"], times[name]["cpu"]))
        print("per-round ratios, median:")
        for name, _, _, _ in programs:
            if name != "anchor":
                print(ratio_line(name, times[name], times["anchor"]))
        for name, _, _, kept in programs:
            if kept:
                print(ratio_line(name, times[name], times["orbitra"], "the start with none"))
    finally:
        shutil.rmtree(template)


if __name__ == "__main__":
    main()
