#!/usr/bin/env bash
# The program's command line, on the real binary in an empty folder: --help
# and --version answer on standard output and touch nothing, with or without
# a display; a wrong command line gets the usage on standard error and status
# 2; `orbitra FILE` starts with the file in the editor (what File > Quit then
# keeps in orbitra.ini), and a file that Load could not read is reported in
# Load's error box.
# Usage: command_line_test.sh PROGRAM RUN_DIR VERSION   (on an X display)
set -u
here=$(dirname "$0")
. "$here/start_program.sh"
. "$here/../harness/menu_quit.sh"
program=$1
run_dir=$2
version=$3
work=$(mktemp -d)
pid=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
[ -n "${DISPLAY:-}" ] || { echo "no display"; exit 1; }

# answers LABEL STATUS STDOUT-PATTERN STDERR-PATTERN ARGS...: with and without
# a display, in an empty folder that stays empty; an empty pattern asks for
# an empty stream.
answers() {
    local label=$1 status=$2 out=$3 err=$4 display
    shift 4
    for display in "$DISPLAY" ""; do
        local empty="$work/empty"
        rm -rf "$empty" && mkdir "$empty"
        (cd "$empty" && DISPLAY=$display timeout 20 "$program" "$@" >"$work/out" 2>"$work/err")
        local got=$?
        local where="$label (DISPLAY='$display')"
        [ "$got" -eq "$status" ] || fail "$where: status $got, not $status: $(cat "$work/err")"
        if [ -z "$out" ]; then
            [ -s "$work/out" ] && fail "$where: something on stdout: $(cat "$work/out")"
        else
            grep -qE -- "$out" "$work/out" || fail "$where: stdout lacks /$out/: $(cat "$work/out")"
        fi
        if [ -z "$err" ]; then
            [ -s "$work/err" ] && fail "$where: something on stderr: $(cat "$work/err")"
        else
            grep -qE -- "$err" "$work/err" || fail "$where: stderr lacks /$err/: $(cat "$work/err")"
        fi
        [ -z "$(ls -A "$empty")" ] || fail "$where: left files: $(ls -A "$empty")"
    done
}
usage='^Usage: orbitra \[-h\] \[--version\] \[FILE.sql\]$'
answers "--help" 0 "$usage" "" --help
answers "-h" 0 "$usage" "" -h
answers "--version" 0 "^orbitra $version\$" "" --version
answers "an unknown option" 2 "" "Unknown long option 'no-such-option'" --no-such-option
answers "an unknown option's usage" 2 "" "$usage" --no-such-option
answers "two files" 2 "" "Unexpected parameter 'b.sql'" a.sql b.sql

# --- Starting with a file -------------------------------------------------
for name in orbitra.dat orbitra.ico; do
    [ -e "$run_dir/$name" ] && cp "$run_dir/$name" "$work/"
done
printf 'SELECT 42 AS orbitra_command_line_marker;\n' >"$work/lesson.sql"
start_program "$work" "$program" "$work/lesson.sql"
if [ -z "$window" ]; then
    fail "with a file: no main window: $(cat "$work/err")"
else
    # The editor holds the text once it has room; what Quit keeps says so.
    quit_through_menu "$window" "$pid" || fail "File > Quit did not end the program"
    wait "$pid"
    status=$?
    pid=""
    [ "$status" -eq 0 ] || fail "File > Quit: status $status"
    grep -q "orbitra_command_line_marker" "$work/orbitra.ini" 2>/dev/null ||
        fail "the file's text was not in the editor: $(cat "$work/orbitra.ini" 2>&1)"
fi

# A folder or a FIFO named as the file: Load's error box, over the window
# (a FIFO is refused before it is opened, so nothing waits for a writer).
mkdir "$work/a folder.sql"
mkfifo "$work/a pipe.sql"
for odd in "a folder.sql" "a pipe.sql"; do
    start_program "$work" "$program" "$work/$odd"
    if [ -z "$window" ]; then
        fail "with $odd: no main window: $(cat "$work/err")"
        continue
    fi
    box=""
    for _ in $(seq 100); do
        box=$(xdotool search --onlyvisible --name '^Error$' 2>/dev/null | head -n 1)
        [ -n "$box" ] && break
        sleep 0.1
    done
    [ -n "$box" ] || fail "with $odd: no error box"
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    pid=""
done

if [ "$failures" -eq 0 ]; then echo "command line: all checks passed"; fi
exit $((failures > 0))
