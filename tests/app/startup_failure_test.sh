#!/usr/bin/env bash
# A working directory where orbitra.db cannot be opened (a directory of that
# name, which fails for root too): the error box with the reason under its
# first line, exit status 255, and never the main window.
set -u
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/orbitra.db"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Without a display the message goes to standard error.
(cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY "$program" >"$work/out" 2>"$work/err")
status=$?
[ "$status" -eq 255 ] || fail "no display: exit status $status, expected 255"
grep -q "Can't open orbitra.db!" "$work/err" || fail "no display: message missing: $(cat "$work/err")"
# The reason on the line after it, in the engine's and the system's words.
reason=$(grep -A1 "Can't open orbitra.db!" "$work/err" | sed -n 2p)
[ "$reason" = "unable to open database file (Is a directory)" ] ||
    fail "no display: the line after the message is \"$reason\""

# With a display: a modal box captioned "Error" and no main window.
if [ -n "${DISPLAY:-}" ]; then
    (cd "$work" && exec "$program" >/dev/null 2>&1) &
    pid=$!
    box=""
    for _ in $(seq 100); do
        box=$(xdotool search --onlyvisible --name '^Error$' 2>/dev/null | head -n 1)
        [ -n "$box" ] && break
        sleep 0.1
    done
    if [ -z "$box" ]; then
        fail "display: no window captioned Error"
    else
        if xdotool search --name 'Orbitra 0.9.09' >/dev/null 2>&1; then
            fail "display: the main window was shown"
        fi
        xdotool windowfocus --sync "$box" key Return
    fi
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$pid" 2>/dev/null; then
        kill "$pid"
        fail "display: still running after OK"
    fi
    wait "$pid"
    status=$?
    [ "$status" -eq 255 ] || fail "display: exit status $status, expected 255"
fi

if [ "$failures" -eq 0 ]; then echo "startup failure: all checks passed"; fi
exit $((failures > 0))
