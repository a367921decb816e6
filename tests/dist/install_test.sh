#!/bin/bash
# Installs Orbitra into a temporary prefix and starts it the way the desktop
# menu does, as a learner whose home and data paths hold spaces.
# Usage: install_test.sh BUILD_DIR   (needs an X display, e.g. under xvfb-run)
set -u
build=$(cd "$1" && pwd) || exit 1
[ -n "${DISPLAY:-}" ] || {
    echo "FAIL: no X display; run under xvfb-run"
    exit 1
}

work=$(mktemp -d)
pid=
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    chmod -R u+w "$work" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

failures=0
check() {
    local what=$1
    shift
    if "$@"; then
        echo "ok: $what"
    else
        echo "FAIL: $what"
        failures=$((failures + 1))
    fi
}
equals() { [ "$1" = "$2" ] || { echo "  got '$1', expected '$2'"; return 1; }; }

prefix="$work/install \$prefix"
home="$work/learner's home"
xdg="$home/data files"
data="$xdg/orbitra"
db="$data/orbitra.db"

cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || {
    cat "$work/install.log"
    echo "FAIL: cmake --install"
    exit 1
}

# --- What the installation holds -------------------------------------------
check "launcher, program and generator are executables" \
    test -x "$prefix/bin/orbitra" -a -x "$prefix/bin/orbitra-gen" -a -x "$prefix/libexec/orbitra/orbitra"
for name in orbitra.dat orbitra.ico; do
    check "$name installed as built" cmp -s "$build/run/$name" "$prefix/share/orbitra/$name"
done
for size in 16 32 48 64 128 256; do
    icon="$prefix/share/icons/hicolor/${size}x${size}/apps/orbitra.png"
    check "hicolor icon ${size}x${size}" \
        equals "$(identify -format '%m %wx%h' "$icon" 2>&1)" "PNG ${size}x${size}"
done
entry="$prefix/share/applications/org.orbitra.Orbitra.desktop"
check "desktop entry is valid" desktop-file-validate --no-hints "$entry"
for line in Type=Application Categories=Education\;Database\; MimeType=application/sql\;text/x-sql\; Icon=orbitra Terminal=false; do
    check "desktop entry has $line" grep -qxF "$line" "$entry"
done
# The Exec value unescaped as a string, then split as its quoting rules say,
# which for double quotes are the shell's.
exec_line=$(sed -n 's/^Exec=//p' "$entry" | sed 's/\\\\/\\/g; s/%%/%/g')
eval "set -- $exec_line"
check "desktop entry starts the installed launcher with the file" equals "$*" "$prefix/bin/orbitra %f"
launcher=$1

# --- Starting it as a learner ---------------------------------------------
start() {
    HOME="$home" XDG_DATA_HOME="$xdg" "$launcher" >"$work/out" 2>"$work/err" &
    pid=$!
}
# The main window is the visible top-level window of that name owned by the
# launcher's process, which the program replaced. A busy machine's display
# may refuse a connection now and then; that is not the program's doing, so
# such a start is tried again.
see_main_window() {
    local try i w
    for try in 1 2 3; do
        for i in $(seq 600); do
            for w in $(xdotool search --onlyvisible --name '^Orbitra 0\.9\.09$' 2>/dev/null); do
                [ "$(xdotool getwindowpid "$w" 2>/dev/null)" = "$pid" ] && return 0
            done
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        kill -0 "$pid" 2>/dev/null && return 1
        wait "$pid" 2>/dev/null
        pid=
        grep -q "Unable to initialize GTK" "$work/err" || break
        sleep 1
        start
    done
    cat "$work/err"
    return 1
}
stop() {
    kill "$pid"
    wait "$pid" 2>/dev/null
    pid=
}
stars() { sqlite3 "$db" "SELECT count(*) FROM stars" 2>&1; }

start
check "first start shows the main window" see_main_window
check "the program runs in the learner's data directory" \
    equals "$(readlink "/proc/$pid/cwd")" "$data"
stop
check "first start seeds a 25k galaxy" equals "$(stars)" 25000
check "the guide and the icon stay where they are installed" test ! -e "$data/orbitra.dat" -a ! -e "$data/orbitra.ico"

# The learner changes the galaxy.
sqlite3 "$db" "DELETE FROM stars WHERE starid>100"
start
check "second start shows the main window" see_main_window
stop
check "second start keeps the changed galaxy" equals "$(stars)" 100

rm -f "$db"
start
check "start after deleting the galaxy shows the main window" see_main_window
stop
check "a deleted galaxy is not seeded again" \
    equals "$(sqlite3 "$db" "SELECT count(*) FROM sqlite_master")" 0

# --- A data directory that cannot be used --------------------------------
# Runs the launcher with the given XDG_DATA_HOME, inside the command given by
# any further arguments; dismisses the dialog it shows as a learner would and
# leaves its stderr in $work/err.
refused() {
    local base=$1 w i
    shift
    HOME="$home" XDG_DATA_HOME="$base" "$@" "$launcher" >"$work/out" 2>"$work/err" &
    pid=$!
    if command -v zenity >/dev/null || command -v xmessage >/dev/null; then
        w=
        for i in $(seq 300); do
            w=$(xdotool search --onlyvisible --name '^Orbitra$' 2>/dev/null | head -n 1)
            [ -n "$w" ] && break
            sleep 0.1
        done
        check "the refusal shows a dialog" test -n "$w"
        if [ -n "$w" ]; then
            xdotool mousemove --window "$w" 5 5 key Return
            sleep 1
            kill -0 "$pid" 2>/dev/null && xdotool windowkill "$w"
        fi
    fi
    wait "$pid"
    local status=$?
    pid=
    check "the launcher fails" test "$status" -ne 0
}

touch "$work/a plain file"
refused "$work/a plain file"
check "a data directory that cannot be made is named in the message" \
    grep -qF "can't create the data directory \"$work/a plain file/orbitra\"" "$work/err"

locked="$work/locked home/data"
mkdir -p "$locked/orbitra"
# Permissions do not stop root; a read-only mount does.
readonly_mount() {
    unshare --mount sh -c 'mount --bind "$1" "$1" && mount -o remount,bind,ro "$1" "$1" && shift && exec "$@"' \
        sh "$locked/orbitra" "$@"
}
wrapper=
if [ "$(id -u)" -ne 0 ]; then
    chmod a-w "$locked/orbitra"
elif unshare --mount true 2>/dev/null; then
    wrapper=readonly_mount
else
    locked=
    echo "SKIP: read-only data directory (root without mount namespaces)"
fi
if [ -n "$locked" ]; then
    refused "$locked" $wrapper
    check "a read-only data directory is named in the message" \
        grep -qF "can't write in the data directory \"$locked/orbitra\"" "$work/err"
fi

echo "$failures failure(s)"
[ "$failures" -eq 0 ]
