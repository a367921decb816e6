#!/bin/sh
# A 25k galaxy built by orbitra-gen, side by side with the sqlite3 shell
# executing the same statement stream (orbitra-gen 1 --sql | sqlite3 FILE).
# The generator does the shell's work minus reading and splitting text, so it
# should take no longer: the ratio is expected to be at most 1.0. Peak memory
# shows that nothing beyond one row is held.
# Usage: generator_vs_shell.sh ORBITRA_GEN WORK_DIR [RUNS]
set -eu
gen=$1
work=$2
runs=${3:-5}
timer=/usr/bin/time
[ -x "$timer" ] || { echo "generator_vs_shell: $timer is missing (Debian package 'time')" >&2; exit 1; }
mkdir -p "$work"
dir=$(mktemp -d "$work/galaxy-bench-XXXXXX")
trap 'rm -rf "$dir"' EXIT

best_gen=; best_shell=; peak_gen=0; peak_shell=0
i=0
while [ "$i" -lt "$runs" ]; do
    rm -f "$dir/gen.db" "$dir/shell.db"
    "$timer" -f "%e %M" -o "$dir/gen.time" "$gen" 1 "$dir/gen.db"
    # The pipeline's peak is the largest of its processes (the shell, in practice).
    "$timer" -f "%e %M" -o "$dir/shell.time" sh -c "\"$gen\" 1 --sql | sqlite3 \"$dir/shell.db\""
    read -r t m < "$dir/gen.time"
    best_gen=$(awk -v a="${best_gen:-$t}" -v b="$t" 'BEGIN { print (b < a ? b : a) }')
    [ "$m" -gt "$peak_gen" ] && peak_gen=$m
    read -r t m < "$dir/shell.time"
    best_shell=$(awk -v a="${best_shell:-$t}" -v b="$t" 'BEGIN { print (b < a ? b : a) }')
    [ "$m" -gt "$peak_shell" ] && peak_shell=$m
    i=$((i + 1))
done

# Both sides must have built the same galaxy for the comparison to mean anything.
if [ "$(sqlite3 "$dir/gen.db" .dump | sha256sum)" != "$(sqlite3 "$dir/shell.db" .dump | sha256sum)" ]; then
    echo "generator_vs_shell: the two databases differ" >&2
    exit 1
fi

awk -v g="$best_gen" -v s="$best_shell" -v pg="$peak_gen" -v ps="$peak_shell" -v n="$runs" 'BEGIN {
    ratio = (s > 0) ? g / s : 0
    printf "25k galaxy, best of %d runs\n", n
    printf "  orbitra-gen 1 FILE                  %6.2f s   peak %6.1f MiB\n", g, pg / 1024
    printf "  orbitra-gen 1 --sql | sqlite3 FILE  %6.2f s   peak %6.1f MiB\n", s, ps / 1024
    printf "  ratio generator / shell             %6.2f     (goal: at most 1.00, %s)\n", ratio,
           ratio <= 1.0 ? "met" : "NOT met"
}'
