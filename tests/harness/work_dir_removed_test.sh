#!/usr/bin/env bash
# A GUI test program leaves no working directory behind: run one with its own
# TMPDIR and look for what it left there.
set -u
program=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
TMPDIR=$tmp "$program" --gtest_filter='Harness.WorkDir*'
status=$?
[ "$status" -eq 0 ] || { echo "FAIL: test program exited with $status"; exit 1; }
left=$(find "$tmp" -mindepth 1 -maxdepth 1 -name 'orbitra-gui-*')
[ -z "$left" ] || { echo "FAIL: left behind: $left"; exit 1; }
echo "work dir removed: passed"
