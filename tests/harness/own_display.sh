#!/usr/bin/env bash
# own_display.sh COMMAND [ARGS...] runs COMMAND on a virtual X screen of its
# own and returns its status. Each window test gets its own screen, pointer
# and keyboard focus, so CTest runs them side by side. Xvfb picks a free
# display number itself and reports it (-displayfd): two tests starting at
# once never race for the same number, as they can with `xvfb-run -a`.
set -u
screen=${ORBITRA_TEST_SCREEN:-1280x1024x24}
scratch=$(mktemp -d "${TMPDIR:-/tmp}/orbitra-display-XXXXXX")
mkfifo "$scratch/number"

Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset \
    3>"$scratch/number" 2>"$scratch/log" &
server=$!
stop_server() {
    kill "$server" 2>/dev/null
    wait "$server" 2>/dev/null
    rm -rf "$scratch"
}
trap stop_server EXIT

number=""
read -r -t 60 number <"$scratch/number"
if [ -z "$number" ]; then
    echo "own_display.sh: Xvfb did not start:" >&2
    cat "$scratch/log" >&2
    exit 1
fi

DISPLAY=:$number "$@"
