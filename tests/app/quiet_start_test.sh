#!/usr/bin/env bash
# A start where all is well prints nothing: the real program on a fresh 1k
# galaxy, with its archive and icon, writes nothing to standard error or
# standard output while its window comes up and draws for a few seconds.
# The start also removes what a regeneration killed midway left beside the
# galaxy, and nothing else: not a name that only looks alike, nor a file that
# another process holds (as a regeneration at work holds its own).
set -u
. "$(dirname "$0")/start_program.sh"
program=$1
generator=$2
run_dir=$3
prepare_work "$run_dir" "$generator" || exit 1

for name in orbitra.db.new-Killed orbitra.db.new-Killed-journal orbitra.db.new-Kill; do
    echo "left over" >"$work/$name"
done
# -F: the lock stays with the sleep itself, which the trap ends.
flock -F "$work/orbitra.db.new-Held01" sleep 60 >/dev/null 2>&1 &
holder=$!
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; kill "$holder" 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 50); do [ -e "$work/orbitra.db.new-Held01" ] && break; sleep 0.1; done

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
left=$(cd "$work" && echo orbitra.db.new-*)
[ "$left" = "orbitra.db.new-Held01 orbitra.db.new-Kill" ] ||
    fail "the files beside the galaxy after the start are: $left"
[ -s "$work/err" ] && fail "standard error is not empty:"$'\n'"$(cat "$work/err")"
[ -s "$work/out" ] && fail "standard output is not empty:"$'\n'"$(cat "$work/out")"

if [ "$failures" -eq 0 ]; then echo "quiet start: all checks passed"; fi
exit $((failures > 0))
