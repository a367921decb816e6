#!/bin/bash
# Checks a built orbitra .deb as Debian would and as a learner would: lintian
# with no error or warning (its info tags listed), the AppStream metadata and
# the menu entry valid, then the package unpacked into a scratch root and its
# /usr/bin/orbitra started for a fresh learner on a virtual screen of its
# own, until the galaxy pane shows stars.
# Usage: check_deb.sh PACKAGE.deb
set -u
deb=$(readlink -f "$1") || exit 1
[ -f "$deb" ] || { echo "check_deb: no package $1" >&2; exit 1; }
work=$(mktemp -d)
server=""
pid=""
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    [ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

echo "== lintian $(basename "$deb")"
lintian --display-info --fail-on error,warning "$deb" >"$work/lintian" 2>&1 || fail "lintian: $(cat "$work/lintian")"
grep -E '^[EW]: ' "$work/lintian" && fail "lintian reports errors or warnings"
echo "accepted info tags: $(grep -E '^I: ' "$work/lintian" | awk '{print $3}' | sort -u | tr '\n' ' ')"

root="$work/root"
dpkg-deb -x "$deb" "$root" || fail "dpkg-deb -x"
echo "== appstreamcli validate"
appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml || fail "appstreamcli validate"
echo "== desktop-file-validate"
desktop-file-validate "$root/usr/share/applications/org.orbitra.Orbitra.desktop" || fail "desktop-file-validate"

echo "== the packaged program, for a new learner"
home="$work/home"
mkdir -p "$home"
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
server=$!
read -r -t 60 number <"$work/display" || { fail "Xvfb did not start"; exit 1; }
export DISPLAY=:$number
env -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u XDG_STATE_HOME HOME="$home" \
    "$root/usr/bin/orbitra" >"$work/out" 2>"$work/err" &
pid=$!
window=""
for _ in $(seq 600); do
    window=$(xdotool search --onlyvisible --name '^Orbitra [0-9.]+$' 2>/dev/null | head -n 1)
    [ -n "$window" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
if [ -z "$window" ]; then
    fail "no window; stderr: $(cat "$work/err")"
else
    eval "$(xdotool getwindowgeometry --shell "$window")"
    area="$((WIDTH / 4))x$((HEIGHT / 2))+$((X + 10))+$((Y + HEIGHT / 4))"
    lit=0
    for _ in $(seq 300); do
        import -window root -crop "$area" +repage "$work/galaxy.png" 2>/dev/null
        lit=$(convert "$work/galaxy.png" -threshold 15% -format '%[fx:int(mean*w*h)]' info: 2>/dev/null)
        [ "${lit:-0}" -gt 100 ] && break
        sleep 0.1
    done
    [ "${lit:-0}" -gt 100 ] || fail "the galaxy pane shows no stars"
    echo "the window shows the galaxy: $lit lit pixels"
    [ -s "$home/.local/share/orbitra/orbitra.db" ] || fail "no galaxy in the learner's data folder"
fi

[ "$failures" -eq 0 ] || exit 1
echo "the package: all checks passed"
