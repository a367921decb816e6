#!/usr/bin/env bash
# A start where all is well prints nothing: the real program on a fresh 1k
# galaxy, with its archive and icon, writes nothing to standard error or
# standard output while its window comes up and draws for a few seconds.
# The start also removes what a regeneration killed midway left beside the
# galaxy, and nothing else: not the learner's own files named alike, nor a
# leftover that another process holds (as a regeneration at work holds its
# own).
set -u
. "$(dirname "$0")/start_program.sh"
program=$1
generator=$2
run_dir=$3
prepare_work "$run_dir" "$generator" || exit 1

learners="orbitra.db.new-Killed orbitra.db.new-Kill orbitra.db.new-backup orbitra.db.new-copy01"
for name in $learners; do
    echo "the learner's" >"$work/$name"
done
# A regeneration of 25k stars killed while it fills its file: the file and
# its journal, named as no person names a file. Prints the file's name.
kill_a_regeneration() {
    local gen found=""
    "$generator" 1 "$work/orbitra.db" >/dev/null 2>&1 &
    gen=$!
    for _ in $(seq 100); do
        found=$(cd "$work" && ls orbitra.db.new-??????????????-journal 2>/dev/null |
            grep -v -x -F "${1:-none}-journal" | head -n 1)
        [ -n "$found" ] && break
        sleep 0.05
    done
    kill -9 "$gen" 2>/dev/null
    wait "$gen" 2>/dev/null
    echo "${found%-journal}"
}
held=$(kill_a_regeneration)
[ -n "$held" ] || { echo "FAIL: no regeneration to kill"; exit 1; }
# -F: the lock stays with the sleep itself, which the trap ends.
flock -F "$work/$held" sleep 60 >/dev/null 2>&1 &
holder=$!
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; kill "$holder" 2>/dev/null; rm -rf "$work"' EXIT
# The held file is seen as held by the next regeneration's clean-up.
for _ in $(seq 50); do
    flock -n -E 99 "$work/$held" true
    [ $? -eq 99 ] && break
    sleep 0.1
done
killed=$(kill_a_regeneration "$held")
[ -n "$killed" ] && [ -e "$work/$killed" ] && [ -e "$work/$held" ] ||
    { echo "FAIL: no second regeneration to kill"; exit 1; }
# A kill between two of the fill's transactions leaves no journal.
held_files=$(cd "$work" && ls -d "$held" "$held-journal" 2>/dev/null)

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
left=$(cd "$work" && ls -d orbitra.db.new-* | LC_ALL=C sort | tr '\n' ' ')
wanted=$(for name in $learners $held_files; do echo "$name"; done | LC_ALL=C sort | tr '\n' ' ')
[ "$left" = "$wanted" ] ||
    fail "the files beside the galaxy after the start are: $left (wanted: $wanted)"
for name in $learners; do
    [ "$(cat "$work/$name")" = "the learner's" ] || fail "$name was changed"
done
[ -s "$work/err" ] && fail "standard error is not empty:"$'\n'"$(cat "$work/err")"
[ -s "$work/out" ] && fail "standard output is not empty:"$'\n'"$(cat "$work/out")"

if [ "$failures" -eq 0 ]; then echo "quiet start: all checks passed"; fi
exit $((failures > 0))
