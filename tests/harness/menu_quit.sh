# Sourced by window tests and dist/fresh-system-check.sh: File > Quit with the
# mouse, as a learner would. quit_through_menu WINDOW PID clicks File, waits
# for its menu, clicks its last item (Quit) and returns once PID has ended;
# fails after ten tries. Without a window manager, keys reach GTK's menus
# unreliably, and a click on an item counts only after the pointer moved on it.

# The File menu's popup: a small window just under the menu bar.
file_menu_popup() {
    local main=$1 top=$2 w
    for w in $(xdotool search --onlyvisible --name '' 2>/dev/null); do
        [ "$w" = "$main" ] && continue
        eval "$(xdotool getwindowgeometry --shell "$w" 2>/dev/null)"
        if [ "$WIDTH" -gt 50 ] && [ "$WIDTH" -lt 600 ] && [ "$HEIGHT" -gt 40 ] &&
            [ "$HEIGHT" -lt 400 ] && [ "$Y" -gt "$top" ] && [ "$Y" -lt $((top + 40)) ]; then
            echo "$w"
            return
        fi
    done
}

quit_through_menu() {
    local window=$1 pid=$2 popup left top
    eval "$(xdotool getwindowgeometry --shell "$window")"
    left=$X top=$Y
    for _ in $(seq 10); do
        xdotool mousemove $((left + 18)) $((top + 12)) click 1
        popup=""
        for _ in $(seq 50); do
            popup=$(file_menu_popup "$window" "$top")
            [ -n "$popup" ] && break
            sleep 0.1
        done
        if [ -n "$popup" ]; then
            eval "$(xdotool getwindowgeometry --shell "$popup")"
            xdotool mousemove $((X + 40)) $((Y + HEIGHT - 14)) mousemove $((X + 42)) $((Y + HEIGHT - 12))
            xdotool click 1
        fi
        for _ in $(seq 50); do
            kill -0 "$pid" 2>/dev/null || return 0
            sleep 0.1
        done
        xdotool key Escape
    done
    return 1
}

