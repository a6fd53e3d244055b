# Sourced by the update scripts.

# The fake release server offering one release archive.
#   start_release_server BUILD_DIR TAG ARCHIVE LOG
# Sets `service` (its process id, for the caller's cleanup) and `url` (where it listens).
start_release_server() {
  "$1/tests/support/fake_service" --tag "$2" --archive "$3" > "$4" &
  service=$!
  for _ in $(seq 100); do [ -s "$4" ] && break; sleep 0.1; done
  url=$(head -n 1 "$4")
  [ -n "$url" ] || { echo "FAIL: the fake release server did not start" >&2; exit 1; }
}

# Waits until FILE holds a line matching PATTERN (at most 30 s).
#   wait_for_line FILE PATTERN
wait_for_line() {
  for _ in $(seq 300); do grep -q "$2" "$1" 2>/dev/null && return 0; sleep 0.1; done
  return 1
}

# Ends the programs running from FOLDER (by their process ids, nothing else).
#   stop_programs_of FOLDER
stop_programs_of() {
  local exe pid
  for exe in /proc/[0-9]*/exe; do
    case "$(readlink "$exe" 2>/dev/null)" in
      "$1"/main | "$1"/updater | "$1"/updater.alt | "$1"/updater\ \(deleted\) | "$1"/main\ \(deleted\))
        pid=${exe#/proc/}
        kill "${pid%/exe}" 2>/dev/null || true ;;
    esac
  done
}
