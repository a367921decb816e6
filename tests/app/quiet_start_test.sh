#!/usr/bin/env bash
# A start where all is well prints nothing: the real program on a fresh 1k
# galaxy, with its archive and icon, writes nothing to standard error or
# standard output while its window comes up and draws for a few seconds.
set -u
. "$(dirname "$0")/start_program.sh"
program=$1
generator=$2
run_dir=$3
work=$(mktemp -d)
pid=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
for name in orbitra.dat orbitra.ico; do
    cp "$run_dir/$name" "$work/" || exit 1
done
"$generator" 3 "$work/orbitra.db" >/dev/null || { echo "FAIL: no galaxy"; exit 1; }

if [ -z "${DISPLAY:-}" ]; then
    echo "no display"
    exit 1
fi

# A refused display connection is tried again; anything else the start
# prints is the finding.
start_program "$work" "$program"

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
if [ -z "$window" ]; then
    fail "no main window"
else
    # The window is drawn, laid out and animated meanwhile.
    sleep 3
    kill -0 "$pid" 2>/dev/null || fail "ended by itself"
fi
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
pid=""
[ -s "$work/err" ] && fail "standard error is not empty:"$'\n'"$(cat "$work/err")"
[ -s "$work/out" ] && fail "standard output is not empty:"$'\n'"$(cat "$work/out")"

if [ "$failures" -eq 0 ]; then echo "quiet start: all checks passed"; fi
exit $((failures > 0))
