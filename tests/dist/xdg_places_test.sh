#!/bin/bash
# Where the installed program keeps each learner's files, run through its
# launcher from a scratch prefix with scratch homes: the guide read from the
# prefix, the place in the XDG config folder, the history in the XDG state
# folder; an older learner's files moved there once and never over newer
# ones; relative and unusable XDG folders given up as the XDG rules say; a
# second learner at the same time; a read-only prefix.
# Usage: xdg_places_test.sh BUILD_DIR   (on an X display)
set -u
here=$(dirname "$0")
. "$here/../harness/menu_quit.sh"
build=$(cd "$1" && pwd) || exit 1
[ -n "${DISPLAY:-}" ] || { echo "FAIL: no X display"; exit 1; }
work=$(mktemp -d)
pids=()
cleanup() {
    local p
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
    rm -rf "$work"
}
trap cleanup EXIT
failures=0
check() {
    local what=$1
    shift
    if "$@"; then echo "ok: $what"; else echo "FAIL: $what"; failures=$((failures + 1)); fi
}
has() { grep -qF -- "$2" "$1" 2>/dev/null; }

prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || {
    cat "$work/install.log"
    exit 1
}

# start NAME [ENV...] [-- ARGS]: the launcher for learner NAME (HOME=$work/NAME,
# no XDG variable unless given); sets `pid` and `window`.
start() {
    local name=$1
    shift
    local vars=() w
    while [ $# -gt 0 ] && [ "$1" != -- ]; do vars+=("$1"); shift; done
    [ "${1:-}" = -- ] && shift
    mkdir -p "$work/$name"
    ${wrapper:-} env -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u XDG_STATE_HOME HOME="$work/$name" \
        "${vars[@]}" "$prefix/bin/orbitra" "$@" >"$work/$name.out" 2>"$work/$name.err" &
    pid=$!
    pids+=("$pid")
    window=""
    for _ in $(seq 600); do
        for w in $(xdotool search --onlyvisible --name '^Orbitra [0-9.]+$' 2>/dev/null); do
            [ "$(xdotool getwindowpid "$w" 2>/dev/null)" = "$pid" ] && window=$w
        done
        [ -n "$window" ] && return 0
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    echo "no window for $name: $(cat "$work/$name.err")"
    return 1
}
quit() { quit_through_menu "$window" "$pid" && wait "$pid"; }
data() { echo "$work/$1/.local/share/orbitra"; }

# --- A new learner, and a second one at the same time ----------------------
printf 'SELECT 1 AS kept_place_marker;\n' >"$work/marker.sql"
# Named as from a terminal in its folder: the program runs in the data folder.
cd "$work" || exit 1
check "a new learner's window, with a file" start new -- marker.sql
new_pid=$pid new_window=$window
check "a second learner's window beside it" start second
second_pid=$pid second_window=$window
check "the guide is read from the prefix" \
    bash -c "ls -l /proc/$new_pid/fd | grep -qF '$prefix/share/orbitra/orbitra.dat'"
pid=$new_pid window=$new_window
check "File > Quit ends the first" quit
pid=$second_pid window=$second_window
check "File > Quit ends the second" quit
check "the place, with the file's text, is in ~/.config/orbitra" has "$work/new/.config/orbitra/orbitra.ini" kept_place_marker
check "the second learner's place is their own" test -s "$work/second/.config/orbitra/orbitra.ini"
check "nor is in the other's" bash -c "! grep -q kept_place_marker '$work/second/.config/orbitra/orbitra.ini'"
check "the state folder is made, for the learner alone" \
    test "$(stat -c %a "$work/new/.local/state/orbitra")" = 700
for name in orbitra.ini orbitra-history.txt orbitra.dat orbitra.ico; do
    check "no $name in the data folder" test ! -e "$(data new)/$name"
done
check "the galaxy is in the data folder" test -s "$(data new)/orbitra.db"

# --- An older learner: place and history in the data folder ----------------
old=$(data old)
mkdir -p "$old"
cp "$(data new)/orbitra.db" "$(data new)/.orbitra-seeded" "$old/"
cp "$work/new/.config/orbitra/orbitra.ini" "$old/orbitra.ini"
printf 'SELECT 2;\n' >"$old/orbitra-history.txt"
cp "$old/orbitra-history.txt" "$work/old-history"
check "an older learner's window" start old XDG_CONFIG_HOME="$work/old/cfg" XDG_STATE_HOME="$work/old/st"
check "File > Quit" quit
check "the place moved to \$XDG_CONFIG_HOME/orbitra, text and all" \
    has "$work/old/cfg/orbitra/orbitra.ini" kept_place_marker
check "the history moved to \$XDG_STATE_HOME/orbitra" cmp -s "$work/old-history" "$work/old/st/orbitra/orbitra-history.txt"
check "nothing left in the old places" test ! -e "$old/orbitra.ini" -a ! -e "$old/orbitra-history.txt"

# Files in both places: the new ones are kept, the old ones left alone.
printf 'older\n' >"$old/orbitra-history.txt"
cp "$work/old/st/orbitra/orbitra-history.txt" "$work/new-history"
check "a learner with files in both places" start old XDG_CONFIG_HOME="$work/old/cfg" XDG_STATE_HOME="$work/old/st"
check "File > Quit" quit
check "the newer history stays" cmp -s "$work/new-history" "$work/old/st/orbitra/orbitra-history.txt"
check "the older one is not lost" has "$old/orbitra-history.txt" older

# --- XDG folders that cannot be used ---------------------------------------
check "a relative XDG_CONFIG_HOME" start rel XDG_CONFIG_HOME=relative/cfg
check "File > Quit" quit
check "is ignored for ~/.config" test -s "$work/rel/.config/orbitra/orbitra.ini"
check "and makes nothing in the data folder" test ! -e "$(data rel)/relative"

touch "$work/a-file"
mkdir -p "$work/none"
touch "$work/none/.config"
check "no place folder can be made" start none XDG_CONFIG_HOME="$work/a-file"
box=""
for _ in $(seq 100); do
    box=$(xdotool search --onlyvisible --name '^Orbitra$' 2>/dev/null | head -n 1)
    [ -n "$box" ] && break
    sleep 0.1
done
check "one box says so" test -n "$box"
check "and one line on stderr" test "$(grep -c 'is kept in' "$work/none.err")" = 1
check "naming both folders" has "$work/none.err" "neither $work/a-file/orbitra nor $work/none/.config/orbitra could be made or written"
kill "$pid"
wait "$pid" 2>/dev/null

# --- A read-only prefix ----------------------------------------------------
if unshare --mount true 2>/dev/null; then
    readonly_prefix() {
        exec unshare --mount sh -c 'mount --bind "$1" "$1" && mount -o remount,bind,ro "$1" "$1" && shift && exec "$@"' \
            sh "$prefix" "$@"
    }
    wrapper=readonly_prefix
    check "a learner of a read-only prefix" start ro
    check "File > Quit" quit
    check "has a galaxy and a place" test -s "$(data ro)/orbitra.db" -a -s "$work/ro/.config/orbitra/orbitra.ini"
    wrapper=""
else
    echo "SKIP: read-only prefix (no mount namespaces)"
fi

echo "$failures failure(s)"
[ "$failures" -eq 0 ]
