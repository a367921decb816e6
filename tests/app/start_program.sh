# Sourced by the start-up tests. start_program WORK PROGRAM [ARGS...] starts
# the real program in WORK with its output in WORK/out and WORK/err, and
# waits until its main window is shown: sets `pid` to the process and
# `window` to the window's id, or to empty when no window came up.
#
# A busy machine's display may refuse a connection now and then; that is not
# the program's doing, so such a start is tried again.
start_program() {
    local work=$1 program=$2
    shift 2
    window=""
    for _ in 1 2 3; do
        (cd "$work" && exec "$program" "$@" >"$work/out" 2>"$work/err") &
        pid=$!
        for _ in $(seq 150); do
            window=$(xdotool search --onlyvisible --name '^Orbitra 0.9.09$' 2>/dev/null | head -n 1)
            [ -n "$window" ] && return 0
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        grep -q "Unable to initialize GTK" "$work/err" || return 0
        wait "$pid" 2>/dev/null
        sleep 1
    done
}

# prepare_work RUN_DIR GENERATOR makes `work`, a fresh working directory with
# the program's archive and icon from RUN_DIR and a galaxy of a 1k sphere,
# removed (and a started program ended) when the test exits; fails, saying
# why, when any of it cannot be made.
prepare_work() {
    local run_dir=$1 generator=$2 name
    work=$(mktemp -d)
    pid=""
    trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
    for name in orbitra.dat orbitra.ico; do
        cp "$run_dir/$name" "$work/" || return 1
    done
    "$generator" 3 "$work/orbitra.db" >/dev/null || { echo "FAIL: no galaxy"; return 1; }
}
