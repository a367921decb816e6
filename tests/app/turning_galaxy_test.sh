#!/usr/bin/env bash
# The galaxy turns in the real program, driven by nothing but its own event
# loop and its own clock: two shots of the galaxy pane of a 1k sphere, a
# second and a half apart, differ in many pixels.
set -u
. "$(dirname "$0")/start_program.sh"
program=$1
generator=$2
run_dir=$3
prepare_work "$run_dir" "$generator" || exit 1

start_program "$work" "$program"
[ -n "$window" ] || { echo "FAIL: no main window: $(cat "$work/err")"; exit 1; }

# The left quarter of the window, which the galaxy pane fills.
eval "$(xdotool getwindowgeometry --shell "$window")"
area="$((WIDTH / 4))x$((HEIGHT / 2))+$((X + 10))+$((Y + HEIGHT / 4))"
shot() { import -window root -crop "$area" +repage "$work/$1.png"; }

lit_pixels() { convert "$work/$1.png" -threshold 15% -format '%[fx:int(mean*w*h)]' info:; }

# The first shot once the pane shows its stars, or after ten seconds.
for _ in $(seq 50); do
    shot before
    lit=$(lit_pixels before)
    [ "${lit:-0}" -gt 100 ] && break
    sleep 0.2
done
# A second and a half of the program's own clock.
sleep 1.5
shot after
kill -0 "$pid" 2>/dev/null || { echo "FAIL: the program ended by itself"; exit 1; }

changed=$(compare -metric AE "$work/before.png" "$work/after.png" null: 2>&1)
echo "lit pixels before: $lit; changed pixels: $changed"
[ "${lit:-0}" -gt 100 ] || { echo "FAIL: the galaxy pane shows no stars"; exit 1; }
[ "${changed%%[^0-9]*}" -gt 100 ] || { echo "FAIL: the galaxy stood still"; exit 1; }
echo "turning galaxy: passed"
