#!/usr/bin/env python3
"""The idle galaxy's CPU per frame beside the bare GLX window drawing the same.

Runs view_idle_bench's BM_IdleVisible (the main window, 10 s of its own event
loop) and view_bare_glx_bench (the same frames in a bare GLX window, 10 s)
alternately, each in a process of its own, so that a load on the machine falls
on both; prints the medians of their CPU milliseconds per frame and the ratio,
with the spread of the pairwise ratios. Run it with a display (make bench
supplies Xvfb).

Usage: idle_beside_anchor.py IDLE_BENCH BARE_GLX_BENCH [PAIRS]
"""
import json
import statistics
import subprocess
import sys


def cpu_ms_per_frame(command):
    done = subprocess.run(command + ["--benchmark_format=json"], stdout=subprocess.PIPE,
                          stderr=subprocess.DEVNULL, timeout=120, text=True)
    runs = json.loads(done.stdout)["benchmarks"]
    if not runs or "cpu_ms_per_frame" not in runs[0]:
        sys.exit(f"{command[0]} gave no figure:\n{done.stdout}")
    return runs[0]["cpu_ms_per_frame"]


def main():
    idle, bare = sys.argv[1:3]
    pairs = int(sys.argv[3]) if len(sys.argv) > 3 else 7
    window, anchor = [], []
    for _ in range(pairs):
        window.append(cpu_ms_per_frame([idle, "--benchmark_filter=BM_IdleVisible"]))
        anchor.append(cpu_ms_per_frame([bare]))
    ratios = sorted(w / a for w, a in zip(window, anchor))
    w, a = statistics.median(window), statistics.median(anchor)
    print(f"idle galaxy, CPU per frame, {pairs} interleaved pairs (medians):")
    print(f"  window {w:.1f} ms, bare GLX {a:.1f} ms, ratio {w / a:.3f}"
          f" (pairwise ratios {ratios[0]:.3f} .. {ratios[-1]:.3f},"
          f" median {statistics.median(ratios):.3f})")


if __name__ == "__main__":
    main()
