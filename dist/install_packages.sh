#!/bin/bash
# Installs those of the Debian packages named that are missing, without the
# packages they merely recommend, and asks nothing on the way: one line says
# what comes and how much apt downloads, then a short progress; apt's and
# dpkg's errors reach the terminal whole, and their full log is kept when the
# install fails.
# Usage: install_packages.sh WHAT PACKAGE...   (WHAT names them in the message)
set -u
what=$1
shift

missing=()
for p in "$@"; do
    dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q 'install ok installed' ||
        missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

apt_options=(-y -q --no-install-recommends)
if [ "$(id -u)" = 0 ]; then
    as_root=(env)
elif command -v sudo >/dev/null 2>&1 && sudo -v 2>/dev/null; then
    # sudo's env_reset drops what stands before it, so the frontend is set
    # behind it, for apt and the package scripts that it starts.
    as_root=(sudo env)
else
    {
        echo "Orbitra needs the Debian packages ${what}, and installing them takes root rights,"
        echo "which sudo did not give here. Have them installed as root, for instance with:"
        echo
        echo "    su -c 'apt-get update && apt-get install ${apt_options[*]} ${missing[*]}'"
        echo
        echo "then run this make command again."
    } >&2
    exit 1
fi
as_root+=(DEBIAN_FRONTEND=noninteractive LC_ALL=C.UTF-8)

log=$(mktemp "${TMPDIR:-/tmp}/orbitra-apt.XXXXXX")
keep_log() {
    echo "The install failed; apt's whole output is in $log" >&2
    exit 1
}

"${as_root[@]}" apt-get update -qq >"$log" || keep_log

# apt's own figures, from a run that only lists what it would fetch.
plan=$("${as_root[@]}" apt-get install --print-uris -q --no-install-recommends "${missing[@]}" 2>&1)
count=$(printf '%s\n' "$plan" | sed -n 's/.* \([0-9][0-9]*\) newly installed.*/\1/p')
size=$(printf '%s\n' "$plan" | sed -n 's/^Need to get \(.*\) of archives.*/\1/p')
case $size in
*/*) fetch="${size%%/*} to download (${size#*/} in all, the rest in apt's cache)" ;;
*) fetch="${size:-0 B} to download" ;;
esac
disk=$(printf '%s\n' "$plan" | sed -n 's/^After this operation, \([^ ]* [^ ]*\) of additional.*/\1/p')
if [ -z "$count" ]; then
    # A name apt does not know, say: its own words say which.
    printf '%s\n' "$plan" | grep '^E:' >&2
    keep_log
fi
echo "Installing ${what} (${missing[*]}): $count packages, $fetch, ${disk:-0 B} on disk"

# debconf's note on every fresh system, harmless, would break the progress line.
no_apt_utils='^debconf: delaying package configuration, since apt-utils is not installed$'
# apt reports its progress on a status descriptor; it is shown in tens of
# percent on one line, while apt's own output goes to the log.
"${as_root[@]}" apt-get install "${apt_options[@]}" -o APT::Status-Fd=3 "${missing[@]}" \
    3>&1 >>"$log" 2> >(tee -a "$log" | grep -v "$no_apt_utils" >&2) |
    awk -F: '
        $1 == "dlstatus" { phase = "downloading" }
        $1 == "pmstatus" { phase = "installing" }
        phase != "" {
            step = int($3 / 10) * 10
            if (phase != shown) { printf "%s%s", (shown == "" ? "" : "\n"), phase; shown = phase; last = -1 }
            if (step > last) { printf " %d%%", step; last = step; fflush() }
        }
        END { if (shown != "") printf "\n" }'
[ "${PIPESTATUS[0]}" -eq 0 ] || keep_log
rm -f "$log"
