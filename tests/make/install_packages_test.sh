#!/bin/bash
# dist/install_packages.sh, the Makefile's installer, with stand-ins for id,
# sudo, dpkg-query and apt-get on PATH: as root, through sudo (whose
# env_reset drops what stands before it, as the real one's does), and for an
# account without sudo rights, which gets the line to run as root and nothing
# else. The stand-in apt-get logs each call with the frontend it saw.
# Usage: install_packages_test.sh SOURCE_DIR
set -u
script="$1/dist/install_packages.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL ($case): $1"
    failures=$((failures + 1))
}

fake="$work/bin"
mkdir -p "$fake"
cat >"$fake/id" <<'EOF'
#!/bin/sh
echo "$FAKE_UID"
EOF
cat >"$fake/sudo" <<'EOF'
#!/bin/sh
echo "sudo $*" >>"$FAKE_LOG"
[ "$FAKE_SUDO" = yes ] || { echo "Sorry, user may not run sudo." >&2; exit 1; }
[ "$1" = -v ] && exit 0
exec env -i PATH="$PATH" FAKE_LOG="$FAKE_LOG" FAKE_APT="$FAKE_APT" "$@"
EOF
cat >"$fake/dpkg-query" <<'EOF'
#!/bin/sh
case " $FAKE_INSTALLED " in *" $3 "*) echo "install ok installed" ;; *) exit 1 ;; esac
EOF
cat >"$fake/apt-get" <<'EOF'
#!/bin/sh
echo "apt-get frontend=${DEBIAN_FRONTEND:-none} $*" >>"$FAKE_LOG"
case "$*" in
*--print-uris*)
    echo "0 upgraded, 12 newly installed, 0 to remove and 0 not upgraded."
    echo "Need to get 12.5 MB of archives."
    echo "After this operation, 40.1 MB of additional disk space will be used." ;;
update*) ;;
*)
    printf 'dlstatus:1:0.0000:Retrieving\ndlstatus:1:55.0000:Retrieving\n' >&3
    printf 'pmstatus:a:0.0000:Unpacking\npmstatus:a:37.5000:Unpacking\npmstatus:b:99.0000:Set up\n' >&3
    echo "Setting up a ..."
    [ "$FAKE_APT" = fails ] && { echo "E: Sub-process /usr/bin/dpkg returned an error code (1)" >&2; exit 100; }
    ;;
esac
exit 0
EOF
chmod +x "$fake"/*

# run UID SUDO INSTALLED APT: the script on packages pkg-a and pkg-b.
run() {
    : >"$work/log"
    FAKE_UID=$1 FAKE_SUDO=$2 FAKE_INSTALLED=$3 FAKE_APT=$4 FAKE_LOG="$work/log" PATH="$fake:$PATH" \
        bash "$script" "for the trial" pkg-a pkg-b >"$work/out" 2>"$work/err"
    status=$?
}
has() { grep -qF -- "$2" "$work/$1"; }

case="as root"
run 0 no "" ok
[ $status -eq 0 ] || fail "status $status: $(cat "$work/err")"
has log "apt-get frontend=noninteractive install -y -q --no-install-recommends -o APT::Status-Fd=3 pkg-a pkg-b" ||
    fail "no unattended install of both without recommends: $(cat "$work/log")"
has out "Installing for the trial (pkg-a pkg-b): 12 packages, 12.5 MB to download, 40.1 MB on disk" ||
    fail "no line of apt's figures: $(cat "$work/out")"
has out "downloading 0% 50%" || fail "no download progress: $(cat "$work/out")"
has out "installing 0% 30% 90%" || fail "no install progress: $(cat "$work/out")"
has out "Setting up" && fail "dpkg's lines reach the terminal"
has log "sudo" && fail "sudo called as root"

case="through sudo"
run 1000 yes "" ok
[ $status -eq 0 ] || fail "status $status: $(cat "$work/err")"
has log "sudo env DEBIAN_FRONTEND=noninteractive" || fail "the frontend is not set behind sudo: $(cat "$work/log")"
grep "^apt-get" "$work/log" | grep -qv "frontend=noninteractive" &&
    fail "apt-get under sudo could ask: $(cat "$work/log")"
has log "apt-get frontend=noninteractive install -y" || fail "no install under sudo: $(cat "$work/log")"

case="without sudo rights"
run 1000 no "" ok
[ $status -ne 0 ] || fail "exit status 0"
has err "su -c 'apt-get update && apt-get install -y -q --no-install-recommends pkg-a pkg-b'" ||
    fail "no line to run as root: $(cat "$work/err")"
has log "apt-get" && fail "apt-get was run: $(cat "$work/log")"
[ -s "$work/out" ] && fail "something on stdout: $(cat "$work/out")"

case="one package there already"
run 1000 no "pkg-a" ok
has err "--no-install-recommends pkg-b'" || fail "the line does not name just the missing one: $(cat "$work/err")"

case="all there"
run 1000 no "pkg-a pkg-b" ok
[ $status -eq 0 ] && [ ! -s "$work/log" ] && [ ! -s "$work/out" ] && [ ! -s "$work/err" ] ||
    fail "status $status, calls: $(cat "$work/log") $(cat "$work/out" "$work/err")"

case="apt fails"
run 0 no "" fails
[ $status -ne 0 ] || fail "exit status 0"
has err "E: Sub-process /usr/bin/dpkg returned an error code (1)" || fail "apt's error not whole: $(cat "$work/err")"
log=$(sed -n 's/.*output is in \(.*\)$/\1/p' "$work/err")
[ -n "$log" ] && grep -q "Setting up a" "$log" || fail "apt's whole output was not kept: $(cat "$work/err")"
rm -f "$log"

[ "$failures" -eq 0 ] || exit 1
echo "install_packages: all cases passed"
