#!/bin/bash
# Takes the README's picture: Orbitra on a fresh 25k galaxy with the richest
# planetary system highlighted, on a virtual display of its own.
# Usage: dist/screenshot.sh [BUILD_DIR [OUTPUT.png]]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
out=${2:-$here/../docs/screenshot.png}
case $out in /*) ;; *) out="$PWD/$out" ;; esac

if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$build" "$out"
fi

work=$(mktemp -d)
pid=
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

for name in orbitra.dat orbitra.ico; do
    [ -e "$build/run/$name" ] && cp "$build/run/$name" "$work/"
done
"$build/bin/orbitra-gen" 1 "$work/orbitra.db"
# The star with the most planets, and of those the most moons, fills the inset.
star=$(sqlite3 "$work/orbitra.db" "SELECT p.starid FROM planets AS p
    LEFT JOIN moons AS m ON m.planetid = p.planetid GROUP BY p.starid
    ORDER BY count(DISTINCT p.planetid) DESC, count(m.moonid) DESC LIMIT 1")
sqlite3 "$work/orbitra.db" "INSERT INTO hilight VALUES ($star)"

(cd "$work" && exec "$build/bin/orbitra") &
pid=$!
window=
for _ in $(seq 600); do
    for w in $(xdotool search --onlyvisible --name '^Orbitra 0\.9\.09$' 2>/dev/null); do
        [ "$(xdotool getwindowpid "$w" 2>/dev/null)" = "$pid" ] && window=$w
    done
    [ -n "$window" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
[ -n "$window" ] || {
    echo "screenshot: Orbitra's window did not appear" >&2
    exit 1
}
# Time for the first frames: the galaxy turns and the inset's orbits move.
sleep 4
mkdir -p "$(dirname "$out")"
import -window "$window" "$out"
echo "screenshot: star $star highlighted, written to $out"
