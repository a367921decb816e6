#!/usr/bin/env bash
# The program ignores its command line: with options the toolkit would parse
# (help, version, unknown ones) or a stray file name, it starts as without
# any, shows its main window and keeps running.
set -u
. "$(dirname "$0")/start_program.sh"
program=$1
run_dir=$2
work=$(mktemp -d)
pid=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
for name in orbitra.dat orbitra.ico; do
    [ -e "$run_dir/$name" ] && cp "$run_dir/$name" "$work/"
done
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

if [ -z "${DISPLAY:-}" ]; then
    echo "no display"
    exit 1
fi

start() {
    local label=$1
    shift
    start_program "$work" "$program" "$@"
    if [ -z "$window" ]; then
        fail "$label: no main window; stdout: $(cat "$work/out") stderr: $(grep -v Debug "$work/err")"
    fi
    # Still running a moment later: the toolkit ends a program whose command
    # line it rejects right after start-up.
    sleep 0.5
    kill -0 "$pid" 2>/dev/null || fail "$label: ended by itself"
    if grep -qi "usage\|unknown\|unexpected parameter" "$work/out" "$work/err"; then
        fail "$label: the command line was parsed: $(cat "$work/out" "$work/err")"
    fi
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    pid=""
}

start "no arguments"
start "--help" --help
start "--version" --version
start "unknown option" --no-such-option value
start "file name" query.txt

if [ "$failures" -eq 0 ]; then echo "command line: all checks passed"; fi
exit $((failures > 0))
