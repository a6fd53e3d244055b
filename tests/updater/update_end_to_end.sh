#!/usr/bin/env bash
# The update as the office meets it: release N (scripts/release) unpacked into a program folder,
# the update program run there against the fake release server offering N+1, and the main program
# it starts is N+1 and runs from the updated folder.
#   update_end_to_end.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
source "$(dirname "$0")/update_script_common.sh"
build=$1
source=$2
work=$(mktemp -d)
service=""
cleanup() {
  [ -n "$service" ] && kill "$service" 2>/dev/null && wait "$service" 2>/dev/null
  # The main program that the update started: only the one running from this test's folder.
  stop_programs_of "$work/install"
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# No proxy of the machine between the programs and the fake server on 127.0.0.1.
unset http_proxy https_proxy HTTP_PROXY HTTPS_PROXY all_proxy ALL_PROXY
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}

"$source/scripts/release" "$build" "$work/release-n.zip" > /dev/null
version=$(unzip -p "$work/release-n.zip" version.txt | tr -d '\r\n')
next="$version.1" # sorts after N in plain text order
mkdir "$work/install"
(cd "$work/install" && unzip -q ../release-n.zip)
[ -x "$work/install/main" ] && [ -x "$work/install/updater" ] || fail "release N is not runnable"
[ -f "$work/install/res/img/logo.png" ] || fail "release N lacks res/"
printf 'kept\r\n' > "$work/install/token.txt"

"$source/scripts/release" "$build" "$work/release-next.zip" "$next" > /dev/null
# N+1 carries a changed update program, which replaces the running one.
mkdir "$work/next"
(cd "$work/next" && unzip -q ../release-next.zip && printf '\n# %s\n' "$next" >> updater &&
  rm ../release-next.zip && zip -q -r -X ../release-next.zip .)
start_release_server "$build" "$next" "$work/release-next.zip" "$work/service.log"

# Runs the update program in the program folder and waits until the main program it starts says
# it is N+1. The update program hands its standard output on to the main program.
#   run_update LOG WHAT
run_update() {
  (cd "$work/install" && DASHBOARD_UPDATE_URL=$url ./updater > "$1" 2>&1) ||
    fail "$2 ended with $?: $(cat "$1")"
  wait_for_line "$1" "^Aktuelle Version: $next\$" || fail "$2 did not start $next: $(cat "$1")"
}

run_update "$work/programs.log" "the update program"
[ "$(tr -d '\r\n' < "$work/install/version.txt")" = "$next" ] || fail "version.txt not updated"
[ -x "$work/install/main" ] && [ -x "$work/install/updater" ] || fail "programs lost their mode"
[ "$(cat "$work/install/token.txt")" = $'kept\r' ] || fail "token.txt was touched"
cmp -s "$work/install/updater" "$work/next/updater" || fail "the update program was not replaced"
# Linux replaces the running update program's file in one step: nothing is set aside.
[ ! -e "$work/install/updater.alt" ] || fail "the update program was set aside"
[ ! -e "$work/install/master.zip" ] || fail "master.zip left behind"
running=no
for exe in /proc/[0-9]*/exe; do
  [ "$(readlink "$exe" 2>/dev/null)" = "$work/install/main" ] && running=yes
done
[ $running = yes ] || fail "the main program is not running from the program folder"

# A second run (N+1 is current now) removes a set-aside update program, as an update on Windows
# leaves it, and starts main again.
cp -p "$work/install/updater" "$work/install/updater.alt"
run_update "$work/second.log" "the second run"
[ ! -e "$work/install/updater.alt" ] || fail "the set-aside update program was not removed"
echo "updated $version -> $next"
