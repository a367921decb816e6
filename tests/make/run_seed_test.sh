#!/bin/bash
# `make run`'s own recipe on a made-up build folder: the first run seeds a
# 25,000-star galaxy in the working directory and starts the program there; a
# later run keeps the learner's galaxy as it is. The build itself is not
# remade (make -o program): the folder holds the real generator and, as the
# program, a script that reports what it finds in its working directory.
# Usage: run_seed_test.sh SOURCE_DIR GENERATOR
set -u
source_dir=$1
generator=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0
fail() {
    echo "FAIL: $1"
    failures=$((failures + 1))
}

build="$work/build"
# The build makes the working directory, with the archive and the icon in it.
mkdir -p "$build/bin" "$build/run"
ln -s "$generator" "$build/bin/orbitra-gen"
cat >"$build/bin/orbitra" <<'SCRIPT'
#!/bin/sh
printf '%s %s\n' "$(basename "$PWD")" "$(sqlite3 orbitra.db 'select count(*) from stars')"
SCRIPT
chmod +x "$build/bin/orbitra"

first=$(make -s -C "$source_dir" -o program run BUILD_DIR="$build" 2>&1)
case "$first" in
*"run 25000"*) ;;
*) fail "the first make run did not start the program on a 25,000-star galaxy: $first" ;;
esac

# The learner's galaxy now holds one star; the next run starts on it.
sqlite3 "$build/run/orbitra.db" 'delete from stars where starid > 1'
second=$(make -s -C "$source_dir" -o program run BUILD_DIR="$build" 2>&1)
case "$second" in
*"run 1"*) ;;
*) fail "a later make run did not keep the learner's galaxy: $second" ;;
esac

[ "$failures" -eq 0 ] || exit 1
echo "make run seeds once: passed"
