#!/bin/bash
# Tries the README's first lines on fresh Debian 12 systems as new learners
# would: a minimal root made with debootstrap from this machine's Debian
# archive, the project cloned into it, then `make run` and `make test` as
# root, as a user with sudo rights and as a user without them. Each `make run`
# must show the galaxy on a virtual screen and end with status 0 through
# File > Quit. Prints what each step installed and how long it took; leaves
# no mount and no process behind.
# Run as root on Debian 12, from a clone: dist/fresh-system-check.sh [WHO...]
# WHO is any of root, sudo, nosudo (all three by default). Needs debootstrap,
# Xvfb, xdotool and ImageMagick on this machine. ORBITRA_CHECK_DIR sets the
# scratch folder (about 3 GB a root; removed at the end unless KEEP=1).
set -u
source_dir=$(cd "$(dirname "$0")/.." && pwd)
whos=("$@")
[ ${#whos[@]} -gt 0 ] || whos=(root sudo nosudo)
[ "$(id -u)" = 0 ] || { echo "fresh-system-check: run it as root (debootstrap, chroot)" >&2; exit 1; }
for tool in debootstrap Xvfb xdotool import git; do
    command -v "$tool" >/dev/null || { echo "fresh-system-check: $tool is missing" >&2; exit 1; }
done

scratch=${ORBITRA_CHECK_DIR:-$(mktemp -d /var/tmp/orbitra-fresh-XXXXXX)}
mkdir -p "$scratch"
report="$scratch/report.txt"
: >"$report"
server=""
roots=()

# Every process whose root is one of ours, then every mount under them,
# innermost first.
cleanup() {
    local root pid
    for root in "${roots[@]}"; do
        for pid in $(ls /proc | grep -E '^[0-9]+$'); do
            [ "$(readlink "/proc/$pid/root" 2>/dev/null)" = "$root" ] && kill -9 "$pid" 2>/dev/null
        done
    done
    [ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
    for root in "${roots[@]}"; do
        findmnt -rn -o TARGET | grep -F "$root/" | sort -r | while read -r target; do
            umount "$target" || umount -l "$target"
        done
    done
    if [ "${KEEP:-0}" != 1 ]; then
        for root in "${roots[@]}"; do
            findmnt -rn -o TARGET | grep -qF "$root/" || rm -rf --one-file-system "$root"
        done
        rm -rf "$scratch/base" "$scratch/orbitra.git"
    fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM

. "$source_dir/tests/harness/menu_quit.sh"

say() { printf '%s\n' "$*" | tee -a "$report"; }
now() { date +%s.%N; }
since() { awk -v a="$1" -v b="$(now)" 'BEGIN { printf "%.1f", b - a }'; }

# The archive that this machine's apt takes Debian 12 from.
mirror=$(apt-get indextargets --format '$(REPO_URI) $(RELEASE)' 'Identifier: Packages' |
    awk '$2 == "bookworm" { print $1; exit }')
[ -n "$mirror" ] || { echo "fresh-system-check: no bookworm archive in apt's sources" >&2; exit 1; }
extra_suites=$(apt-get indextargets --format '$(REPO_URI) $(RELEASE)' 'Identifier: Packages' |
    awk '$2 ~ /^bookworm-/ { print "deb " $1 " " $2 " main" }' | sort -u)

# A bare copy of the committed tree, as a new learner's clone would see it.
rm -rf "$scratch/orbitra.git"
git clone -q --bare "$source_dir" "$scratch/orbitra.git"

start=$(now)
if [ ! -e "$scratch/base/etc/debian_version" ]; then
    debootstrap --variant=minbase bookworm "$scratch/base" "$mirror" >"$scratch/debootstrap.log" 2>&1 || {
        echo "fresh-system-check: debootstrap failed, see $scratch/debootstrap.log" >&2
        exit 1
    }
fi
say "debootstrap --variant=minbase bookworm from $mirror: $(since "$start") s, $(du -sh "$scratch/base" | cut -f1)"

# One virtual screen for all, reached from the roots through its abstract socket.
mkfifo "$scratch/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$scratch/display" 2>"$scratch/xvfb.log" &
server=$!
read -r -t 60 number <"$scratch/display" || { echo "fresh-system-check: Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$number

failures=0
fail() {
    say "FAIL ($who): $*"
    failures=$((failures + 1))
}

# as USER COMMAND: a login shell of USER in the root, its output in the log.
as() {
    local user=$1
    shift
    chroot "$root" runuser -l "$user" -c "$*" </dev/null >>"$log" 2>&1
}

# The lines of the log that install_packages.sh prints about what it installs.
installed_since() { tail -n +"$1" "$log" | grep -E '^Installing .*: [0-9]+ packages' | sed 's/^/    /'; }

# Starts `make run` as USER, waits until the galaxy pane shows stars, then
# quits through File > Quit and checks the status.
run_window() {
    local user=$1 t=$(now) line=$(($(wc -l <"$log") + 1)) window="" lit=0 pid status
    chroot "$root" runuser -l "$user" -c "cd orbitra && DISPLAY=$DISPLAY make run" \
        </dev/null >>"$log" 2>&1 &
    pid=$!
    for _ in $(seq 6000); do
        window=$(xdotool search --onlyvisible --name '^Orbitra [0-9.]+$' 2>/dev/null | head -n 1)
        [ -n "$window" ] && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if [ -z "$window" ]; then
        wait "$pid"
        fail "make run showed no window (status $?); see $log"
        return
    fi
    local shown=$(since "$t")
    eval "$(xdotool getwindowgeometry --shell "$window")"
    local area="$((WIDTH / 4))x$((HEIGHT / 2))+$((X + 10))+$((Y + HEIGHT / 4))"
    for _ in $(seq 300); do
        import -window root -crop "$area" +repage "$scratch/galaxy.png" 2>/dev/null
        lit=$(convert "$scratch/galaxy.png" -threshold 15% -format '%[fx:int(mean*w*h)]' info: 2>/dev/null)
        [ "${lit:-0}" -gt 100 ] && break
        sleep 0.1
    done
    local galaxy=$(since "$t")
    [ "${lit:-0}" -gt 100 ] || fail "the galaxy pane showed no stars"
    installed_since "$line" | tee -a "$report"
    say "  make run as $user: window after $shown s, galaxy after $galaxy s ($lit lit pixels)"
    quit_through_menu "$window" "$pid"
    wait "$pid"
    status=$?
    if [ "$status" -eq 0 ]; then
        say "  File > Quit: make run ended with status 0"
    else
        fail "make run ended with status $status after File > Quit"
    fi
}

run_tests() {
    local user=$1 t=$(now) line=$(($(wc -l <"$log") + 1))
    if as "$user" "cd orbitra && make test"; then
        installed_since "$line" | tee -a "$report"
        say "  make test as $user: $(since "$t") s, $(tail -n +"$line" "$log" | grep -E 'tests passed' | tail -1)"
        say "  build folder: $(du -sh "$root$home/orbitra/build" 2>/dev/null | cut -f1)"
    else
        fail "make test failed; see $log"
    fi
}

# A user's clone: the README's clone line, with the bare copy as its address.
clone_as() {
    as "$1" "git clone -q /srv/orbitra.git orbitra" || fail "git clone failed"
}

for who in "${whos[@]}"; do
    root="$scratch/$who"
    log="$scratch/$who.log"
    : >"$log"
    rm -rf "$root"
    cp -a "$scratch/base" "$root"
    roots+=("$root")
    printf '%s\n' "$extra_suites" >>"$root/etc/apt/sources.list"
    cp /etc/resolv.conf "$root/etc/resolv.conf"
    mount -t proc proc "$root/proc"
    mount -t sysfs sys "$root/sys"
    mount --bind /dev "$root/dev"
    mount --bind /dev/pts "$root/dev/pts"
    mount -t tmpfs shm "$root/dev/shm"
    cp -a "$scratch/orbitra.git" "$root/srv/orbitra.git"
    chroot "$root" apt-get update -qq >>"$log" 2>&1
    say "== $who"
    case $who in
    root)
        user=root
        t=$(now)
        as root "apt-get install -y -q make git" || fail "apt-get install make git failed"
        say "  apt-get install make git: $(since "$t") s"
        ;;
    sudo)
        user=learner
        # What the system's installer does for its first user, but without a
        # password: nothing here has a terminal to type it on.
        chroot "$root" sh -c "apt-get install -y -q sudo && useradd -m -s /bin/bash $user &&
            echo '$user ALL=(ALL) NOPASSWD: ALL' >/etc/sudoers.d/learner" >>"$log" 2>&1
        t=$(now)
        as $user "sudo apt-get install -y -q make git" || fail "sudo apt-get install make git failed"
        say "  sudo apt-get install make git: $(since "$t") s"
        ;;
    nosudo)
        user=learner
        chroot "$root" sh -c "apt-get install -y -q sudo make git && useradd -m -s /bin/bash $user" \
            >>"$log" 2>&1
        ;;
    esac
    home=/home/$user
    [ "$user" = root ] && home=/root
    # The bare copy stands for a server's repository, which git trusts.
    chroot "$root" chown -R "$user:" /srv/orbitra.git
    clone_as $user
    # From here on only the Makefile installs, and it must ask nothing.
    made_from=$(($(wc -l <"$log") + 1))

    if [ "$who" = nosudo ]; then
        # Both commands stop with the line to run as root; it is run so, and
        # they go on.
        for target in run test; do
            line=$(($(wc -l <"$log") + 1))
            if as $user "cd orbitra && make $target"; then
                fail "make $target went on without root rights"
                continue
            fi
            command=$(tail -n +"$line" "$log" | sed -n "s/^    su -c '\(.*\)'$/\1/p")
            if [ -z "$command" ]; then
                fail "make $target without sudo gave no line to run as root: $(tail -n +"$line" "$log")"
                continue
            fi
            if tail -n +"$line" "$log" | grep -q '^Installing\|^-- \|^\[ *[0-9]*%\]'; then
                fail "make $target without sudo did more than give the line"
            fi
            say "  make $target without sudo: stopped, naming: su -c '$command'"
            t=$(now)
            line=$(($(wc -l <"$log") + 1))
            chroot "$root" sh -c "DEBIAN_FRONTEND=noninteractive $command" >>"$log" 2>&1 ||
                fail "the line that make $target named failed"
            say "  that line, as root: $(since "$t") s, $(tail -n +"$line" "$log" |
                grep -E 'newly installed' | tail -1)"
            [ $target = run ] && run_window $user
            [ $target = test ] && run_tests $user
        done
    else
        run_window $user
        run_tests $user
    fi
    asked=$(tail -n +"$made_from" "$log" | grep -c "debconf: unable to initialize frontend")
    [ "$asked" -eq 0 ] || fail "an install of the Makefile's would have asked: $asked debconf frontends tried"
    say "  root's disk use: $(du -sh --one-file-system "$root" | cut -f1)"
    # This root is done: its processes and mounts go now.
    for pid in $(ls /proc | grep -E '^[0-9]+$'); do
        [ "$(readlink "/proc/$pid/root" 2>/dev/null)" = "$root" ] && kill -9 "$pid" 2>/dev/null
    done
    findmnt -rn -o TARGET | grep -F "$root/" | sort -r | while read -r target; do
        umount "$target" || umount -l "$target"
    done
done

say "fresh-system check: $failures failures; report in $report"
cp "$report" "$scratch/../orbitra-fresh-report.txt" 2>/dev/null
[ "$failures" -eq 0 ]
