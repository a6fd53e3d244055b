#!/usr/bin/env bash
# Kills the real update program at every rename, removal and sync of a whole update (strace's
# syscall injection) and checks what the office would find: before the next update the main
# program puts a set-aside update program back, the update program it then starts undoes or keeps
# the cut-short installation, and the folder is wholly release N or wholly N+1, with a startable
# update program every time. A following update then installs N+1 completely.
#   update_kill_sweep.sh BUILD_DIR SOURCE_DIR [SYSCALL...]
# Without SYSCALL names it sweeps rename, renameat, renameat2, unlink, unlinkat, rmdir and fsync.
set -euo pipefail
source "$(dirname "$0")/update_script_common.sh"
build=$1
source=$2
shift 2
syscalls=("$@")
[ ${#syscalls[@]} -gt 0 ] || syscalls=(rename renameat renameat2 unlink unlinkat rmdir fsync)
command -v strace > /dev/null || { echo "SKIP: strace is missing"; exit 0; }

work=$(mktemp -d)
service=""
cleanup() {
  [ -n "$service" ] && kill "$service" 2>/dev/null && wait "$service" 2>/dev/null
  stop_programs_of "$work/install"
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

unset http_proxy https_proxy HTTP_PROXY HTTPS_PROXY all_proxy ALL_PROXY
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
# Caches of the toolkit and the graphics stack would add renames of their own.
export QML_DISABLE_DISK_CACHE=1 MESA_SHADER_CACHE_DISABLE=true XDG_CACHE_HOME="$work/cache"

"$source/scripts/release" "$build" "$work/release-n.zip" > /dev/null
version=$(unzip -p "$work/release-n.zip" version.txt | tr -d '\r\n')
next="$version.1"
"$source/scripts/release" "$build" "$work/release-next.zip" "$next" > /dev/null
# N+1 changes main, the update program and a resource, and adds files in a new folder.
mkdir "$work/next"
(cd "$work/next" && unzip -q ../release-next.zip &&
  printf '\n# %s\n' "$next" >> updater && printf '\n# %s\n' "$next" >> main &&
  printf 'x' >> res/img/logo.png && mkdir -p res/neu/tief && echo neu > res/neu/tief/a.txt &&
  echo neu > neu.txt && rm ../release-next.zip && zip -q -r -X ../release-next.zip .)
mkdir "$work/base"
(cd "$work/base" && unzip -q ../release-n.zip)
printf 'kept\r\n' > "$work/base/token.txt"
printf '[API]\r\nurl = mine\r\n' > "$work/base/config.ini"

# The release files of a folder with their digests, without the update program's bookkeeping and
# without config.ini and token.txt.
manifest() {
  (cd "$1" && find . -type f ! -path './update_temp*' ! -path './update_rollback/*' \
    ! -name config.ini ! -name token.txt ! -name master.zip ! -name updater.alt -print0 |
    sort -z | xargs -0 md5sum)
}
manifest "$work/base" > "$work/old.manifest"
manifest "$work/next" > "$work/new.manifest"

start_release_server "$build" "$next" "$work/release-next.zip" "$work/service.log"

# What the main program does before it starts the update program: a set-aside update program
# goes back under its own name when that name is free.
# SWEEP_WITHOUT_MAIN=1 leaves this out, to see what the update program alone leaves behind.
start_the_way_main_does() {
  [ "${SWEEP_WITHOUT_MAIN:-}" = 1 ] && return
  if [ ! -e updater ] && [ ! -L updater ] && [ -f updater.alt ] && [ ! -L updater.alt ]; then
    mv updater.alt updater
  fi
}

install=$work/install
runs=0
for syscall in "${syscalls[@]}"; do
  k=0
  while :; do
    k=$((k + 1))
    rm -rf "$install"
    cp -a "$work/base" "$install"
    # The update, killed on entering the k-th call of SYSCALL; programs it starts are not traced.
    rm -f "$work/trace.log"
    (cd "$install" && env DASHBOARD_UPDATE_URL="$url" strace -f -qq -b execve \
      -o "$work/trace.log" -e trace="$syscall" -e inject="$syscall":signal=SIGKILL:when=$k \
      ./updater > "$work/run.log" 2>&1; true) 2> /dev/null &
    sweep=$!
    # It ends killed, or after starting main (which runs on); at most 2 minutes.
    for _ in $(seq 2400); do
      kill -0 "$sweep" 2>/dev/null || break
      sleep 0.05
    done
    kill -0 "$sweep" 2>/dev/null && stop_programs_of "$install"
    wait "$sweep" 2>/dev/null || true
    if ! grep -q "+++ killed by SIGKILL" "$work/trace.log"; then
      wait_for_line "$work/run.log" "^Aktuelle Version: $next" ||
        fail "$syscall #$k: neither killed nor updated: $(cat "$work/run.log")"
      stop_programs_of "$install"
      break # every call of SYSCALL has been a kill point
    fi
    runs=$((runs + 1))
    what="killed at $syscall #$k ($(grep -v ' +++ \| --- ' "$work/trace.log" | tail -n 1 | cut -c1-160))"

    cd "$install"
    start_the_way_main_does
    [ -f updater ] && [ -x updater ] || fail "$what: no startable update program: $(ls -a)"
    # The next run with the release server unreachable: it only recovers, then fails the download
    # and stays open with the failure status.
    DASHBOARD_UPDATE_URL=http://127.0.0.1:9 ./updater > "$work/recover.log" 2> /dev/null &
    recovery=$!
    # Its one diagnostic line: the reason of the failure.
    wait_for_line "$work/recover.log" . || fail "$what: the recovery run said nothing"
    kill "$recovery" 2>/dev/null || true
    wait "$recovery" 2>/dev/null || true
    cd "$work"
    manifest "$install" > "$work/now.manifest"
    if ! cmp -s "$work/now.manifest" "$work/old.manifest" &&
       ! cmp -s "$work/now.manifest" "$work/new.manifest"; then
      fail "$what: mixed folder after recovery ($(cat "$work/recover.log")):
$(diff "$work/old.manifest" "$work/now.manifest" | head -n 20)"
    fi
    [ -e "$install/update_rollback/journal" ] && fail "$what: journal still pending"
    [ "$(cat "$install/token.txt")" = $'kept\r' ] || fail "$what: token.txt was touched"

    # And the update after it installs N+1 completely and starts it.
    (cd "$install" && DASHBOARD_UPDATE_URL=$url ./updater > "$work/again.log" 2>&1) ||
      fail "$what: the next update ended with $?"
    wait_for_line "$work/again.log" "^Aktuelle Version: $next\$" ||
      fail "$what: the next update did not start $next: $(cat "$work/again.log")"
    stop_programs_of "$install"
    manifest "$install" > "$work/now.manifest"
    cmp -s "$work/now.manifest" "$work/new.manifest" || fail "$what: the next update is incomplete"
  done
  echo "$syscall: $((k - 1)) kill points"
done
echo "$runs kills, every one recovered to N or N+1 with a startable update program"
