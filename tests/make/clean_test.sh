#!/bin/bash
# `make clean` on made-up build folders: it removes the build and keeps the
# learner's galaxy and the files they saved in the working directory.
# Usage: clean_test.sh SOURCE_DIR   (the folder holding the Makefile)
set -u
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0
fail() {
    echo "FAIL: $1"
    failures=$((failures + 1))
}

# Writes each named file under $1, its own path as its content.
make_files() {
    local dir=$1
    shift
    for file in "$@"; do
        mkdir -p "$dir/$(dirname "$file")"
        printf '%s\n' "$file" >"$dir/$file"
    done
}

# Every file under $1, relative to it, sorted; "-" when $1 does not exist.
listing() {
    [ -e "$1" ] || { echo -; return; }
    (cd "$1" && find . -type f | sed 's|^\./||' | LC_ALL=C sort | tr '\n' ' ')
}

# One case: the files before, the exit status `make clean` must give, the
# files after (each still holding its own path).
check_case() {
    local name=$1 before=$2 status=$3 after=$4
    local build="$work/$name/build" failed_before=$failures
    mkdir -p "$work/$name"
    # shellcheck disable=SC2086
    [ -n "$before" ] && make_files "$build" $before
    make -s -C "$source_dir" clean BUILD_DIR="$build" >"$work/$name.log" 2>&1
    local got=$?
    [ "$got" = "$status" ] || fail "$name: make clean exited $got, expected $status: $(cat "$work/$name.log")"
    local listed
    listed=$(listing "$build")
    [ "$listed" = "$after" ] || fail "$name: left '$listed', expected '$after'"
    if [ -d "$build" ]; then
        for file in $listed; do
            [ "$(cat "$build/$file")" = "$file" ] || fail "$name: $file was changed"
        done
    fi
    [ "$failures" = "$failed_before" ] && echo "ok: $name"
}

build_files="CMakeCache.txt Makefile bin/orbitra bin/orbitra-gen CMakeFiles/orbitra.dir/main.o
    assets/icons/orbitra-16.png assets/archive/normal.jpg run/orbitra.dat run/orbitra.ico"

check_case "galaxy and saved queries kept" \
    "$build_files run/orbitra.db run/orbitra.db-journal run/query.txt run/queries/ch3.txt" 0 \
    "run/orbitra.db run/orbitra.db-journal run/queries/ch3.txt run/query.txt "
check_case "galaxy alone kept" "$build_files run/orbitra.db" 0 "run/orbitra.db "
check_case "a build never run goes entirely" "$build_files" 0 -
check_case "no build folder" "" 0 -
check_case "a source tree is left alone" "CMakeLists.txt Makefile run/orbitra.db run/orbitra.dat" 2 \
    "CMakeLists.txt Makefile run/orbitra.dat run/orbitra.db "

exit $((failures > 0))
