#!/usr/bin/env python3
"""Puts each one-line fault of faults.txt into a copy of the tree, builds it,
runs the test suite on it and reports every fault that no test caught.

Each worker keeps one copy of the tree with its own build folder and
its own virtual display, so the builds after the first are incremental. A
fault whose original text is no longer found exactly once is reported as
stale, one that does not compile as broken: both need the list mended.

    tests/mutants/run_mutants.py [--jobs N] [--dir DIR] [--tests REGEX] [--check] [NAME ...]

NAME picks faults by a part of their title. The exit status is 0 only when
every fault chosen was caught.
"""

import argparse
import concurrent.futures
import os
import pathlib
import queue
import re
import shutil
import signal
import subprocess
import sys
import threading
import time

ROOT = pathlib.Path(__file__).resolve().parents[2]
FAULTS = pathlib.Path(__file__).resolve().parent / "faults.txt"
SOURCE_SUFFIXES = {".cpp", ".h"}
SUITE_TIMEOUT = int(os.environ.get("MUTANT_SUITE_TIMEOUT", "2400"))  # seconds


class Fault:
    def __init__(self, title, where, original, faulty, line):
        self.title = title
        self.where = where
        self.original = original
        self.faulty = faulty
        self.line = line  # in faults.txt


def parse_faults(path):
    """Blocks of '# title', 'in: path', 'from: text', 'to: text'."""
    faults = []
    block = {}
    start = 0
    for number, raw in enumerate(path.read_text(encoding="utf-8").splitlines() + [""], 1):
        line = raw.rstrip("\n")
        if not line.strip():
            # A block of comment lines only is a note, not a fault.
            if set(block) - {"title"}:
                missing = [k for k in ("title", "in", "from", "to") if k not in block]
                if missing:
                    sys.exit(f"{path}:{start}: fault lacks {', '.join(missing)}")
                faults.append(Fault(block["title"], block["in"], block["from"], block["to"], start))
            block = {}
            continue
        if not block:
            start = number
        if line.startswith("#"):
            if "title" not in block:
                block["title"] = line.lstrip("#").strip()
            continue
        key, sep, value = line.partition(":")
        if not sep or key.strip() not in ("in", "from", "to"):
            sys.exit(f"{path}:{number}: expected 'in:', 'from:' or 'to:'")
        block[key.strip()] = value.strip()
    return faults


def candidates(tree, where):
    target = tree / where
    if target.is_file():
        return [target]
    return sorted(p for p in target.rglob("*") if p.suffix in SOURCE_SUFFIXES and p.is_file())


def locate(tree, fault):
    """The one file holding the fault's original text, or an explanation."""
    hits = []
    for path in candidates(tree, fault.where):
        count = path.read_text(encoding="utf-8", errors="replace").count(fault.original)
        hits += [path] * count
    if len(hits) == 1:
        return hits[0], None
    return None, f"original text found {len(hits)} times in {fault.where}"


def run(command, cwd, log, timeout=None):
    with open(log, "a", encoding="utf-8") as out:
        out.write(f"\n$ {' '.join(command)}\n")
        out.flush()
        # A session of its own, so that a hung test goes with its display and
        # its ctest when the time is up.
        process = subprocess.Popen(command, cwd=cwd, stdout=out, stderr=subprocess.STDOUT,
                                   start_new_session=True)
        try:
            return process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            os.killpg(process.pid, signal.SIGKILL)
            process.wait()
            out.write("timed out\n")
            return -1


def sync_tree(source, copy):
    """Makes `copy` hold the files of `source` (without .git and build
    folders). Only files whose content differs are written, and they get a new
    time: the copy's build stays incremental and still sees every change, the
    restored file of the last fault included."""
    skip = lambda name: name == ".git" or name == "build" or name.startswith("build-")
    wanted = set()
    for folder, dirs, files in os.walk(source):
        rel = pathlib.Path(folder).relative_to(source)
        dirs[:] = [d for d in dirs if not (rel == pathlib.Path(".") and skip(d))]
        (copy / rel).mkdir(parents=True, exist_ok=True)
        wanted.add(rel)
        for name in files:
            src, dst = pathlib.Path(folder) / name, copy / rel / name
            wanted.add(rel / name)
            if src.is_symlink() or not src.is_file():
                continue
            data = src.read_bytes()
            if not dst.is_file() or dst.read_bytes() != data:
                dst.write_bytes(data)
                shutil.copymode(src, dst)
    for folder, dirs, files in os.walk(copy, topdown=False):
        rel = pathlib.Path(folder).relative_to(copy)
        for name in files:
            if rel / name not in wanted:
                (pathlib.Path(folder) / name).unlink()
        if rel not in wanted:
            pathlib.Path(folder).rmdir()


class Worker:
    def __init__(self, index, base, jobs):
        self.index = index
        self.dir = base / f"worker{index}"
        self.tree = self.dir / "tree"
        self.build = self.dir / "build"
        self.log = self.dir / "log.txt"
        self.jobs = jobs

    def prepare(self):
        self.dir.mkdir(parents=True, exist_ok=True)
        self.log.write_text("", encoding="utf-8")
        sync_tree(ROOT, self.tree)
        rc = run(["cmake", "-S", str(self.tree), "-B", str(self.build),
                  "-DCMAKE_BUILD_TYPE=RelWithDebInfo", "-DORBITRA_BUILD_TESTS=ON",
                  "-DORBITRA_BUILD_BENCHMARKS=OFF"], ROOT, self.log)
        if rc != 0:
            raise RuntimeError(f"worker {self.index}: cmake failed, see {self.log}")
        self.compile()

    def compile(self):
        # Keep going past a target that fails, so that a file others are
        # editing costs only its own tests (see the baseline).
        return run(["cmake", "--build", str(self.build), "-j", str(self.jobs), "--", "-k"],
                   ROOT, self.log)

    def suite(self, tests, skip=(), stop=True):
        """Runs ctest; returns the tests that failed and those not run."""
        command = ["xvfb-run", "-a", "-n", str(100 + 10 * self.index), "-s",
                   "-screen 0 1280x1024x24", "ctest", "--timeout", "300", "-j", "4",
                   "--output-on-failure"]
        if stop:
            command.append("--stop-on-failure")
        if tests:
            command += ["-R", tests]
        if skip:
            command += ["-E", "^(" + "|".join(re.escape(t) for t in sorted(skip)) + ")$"]
        before = self.log.stat().st_size
        # The tests' own time limits are long (15 minutes); a fault that hangs
        # one should not hold the run that long.
        if run(command, self.build, self.log, timeout=SUITE_TIMEOUT) == -1:
            return None, set()
        text = self.log.read_text(encoding="utf-8", errors="replace")[before:]
        outcome = dict(re.findall(r"Test +#\d+: (\S+) \.+\s*(\**[A-Z][^\n]*?)\s+[\d.]+ sec",
                                  text))
        failed = {t for t, o in outcome.items() if o != "Passed" and "Not Run" not in o}
        not_run = {t for t, o in outcome.items() if "Not Run" in o}
        return failed, not_run

    def try_fault(self, fault, tests, baseline):
        path, problem = locate(self.tree, fault)
        if problem:
            return "STALE", problem
        pristine = path.read_text(encoding="utf-8")
        path.write_text(pristine.replace(fault.original, fault.faulty, 1), encoding="utf-8")
        try:
            with open(self.log, "a", encoding="utf-8") as out:
                out.write(f"\n=== {fault.title} ({path.relative_to(self.tree)})\n")
            built = self.compile() == 0
            failed, not_run = self.suite(tests, skip=baseline)
            if failed is None:
                # A hang the fault caused, or a machine too busy: look at it.
                return "TIMEOUT", f"the suite ran longer than {SUITE_TIMEOUT} s, see {self.log}"
            if failed:
                return "CAUGHT", ", ".join(sorted(failed))
            if not_run or (not built and not baseline):
                return "BROKEN", "does not build: " + (", ".join(sorted(not_run)) or "see log")
            return "SURVIVED", "every test passed"
        finally:
            path.write_text(pristine, encoding="utf-8")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--jobs", type=int, default=int(os.environ.get("MUTANT_JOBS", "4")),
                        help="copies of the tree built and tested side by side")
    parser.add_argument("--dir", default=str(ROOT / "build-mutants"),
                        help="where the copies, their builds and the report go")
    parser.add_argument("--tests", default="", help="only the CTest tests matching REGEX")
    parser.add_argument("--check", action="store_true",
                        help="only check that every fault's text is found once in the tree")
    parser.add_argument("names", nargs="*", help="only the faults whose title holds NAME")
    args = parser.parse_args()

    faults = parse_faults(FAULTS)
    if args.names:
        faults = [f for f in faults if any(n.lower() in f.title.lower() for n in args.names)]
    if not faults:
        sys.exit("no fault chosen")
    if args.check:
        stale = [(f, locate(ROOT, f)[1]) for f in faults if locate(ROOT, f)[1]]
        for fault, problem in stale:
            print(f"STALE    {fault.title} (faults.txt:{fault.line}): {problem}")
        return 1 if stale else 0
    base = pathlib.Path(args.dir).resolve()
    workers = [Worker(i, base, max(2, (os.cpu_count() or 4) // args.jobs))
               for i in range(min(args.jobs, len(faults)))]
    print(f"{len(faults)} faults, {len(workers)} copies under {base}", flush=True)
    started = time.time()
    with concurrent.futures.ThreadPoolExecutor(len(workers)) as pool:
        for future in [pool.submit(w.prepare) for w in workers]:
            future.result()
    print(f"copies built in {time.time() - started:.0f} s", flush=True)
    # Tests that fail or do not build on the unchanged tree (files someone
    # is editing) prove nothing about a fault: they are left out.
    failed, not_run = workers[0].suite(args.tests, stop=False)
    if failed is None:
        sys.exit(f"the unchanged tree's suite ran longer than {SUITE_TIMEOUT} s")
    baseline = failed | not_run
    if baseline:
        print("left out, failing on the unchanged tree: " + ", ".join(sorted(baseline)),
              flush=True)

    pending = queue.Queue()
    for fault in faults:
        pending.put(fault)
    results = {}
    lock = threading.Lock()

    def drain(worker):
        while True:
            try:
                fault = pending.get_nowait()
            except queue.Empty:
                return
            verdict, detail = worker.try_fault(fault, args.tests, baseline)
            with lock:
                results[fault] = (verdict, detail)
                print(f"{verdict:8} {fault.title}: {detail}", flush=True)

    with concurrent.futures.ThreadPoolExecutor(len(workers)) as pool:
        for future in [pool.submit(drain, w) for w in workers]:
            future.result()

    lines = [f"{results[f][0]:8} {f.title} [{f.where}, faults.txt:{f.line}]: {results[f][1]}"
             for f in faults]
    report = base / "report.txt"
    report.write_text("\n".join(lines) + "\n", encoding="utf-8")
    uncaught = [f for f in faults if results[f][0] != "CAUGHT"]
    print(f"\ndone in {time.time() - started:.0f} s; report in {report}")
    print("every fault was caught" if not uncaught else "not caught:")
    for fault in uncaught:
        verdict, detail = results[fault]
        print(f"  {verdict}: {fault.title} ({fault.where}): {detail}")
    return 1 if uncaught else 0


if __name__ == "__main__":
    sys.exit(main())
