# Sourced by the update scripts: the fake release server offering one release archive.
#   start_release_server BUILD_DIR TAG ARCHIVE LOG
# Sets `service` (its process id, for the caller's cleanup) and `url` (where it listens).
start_release_server() {
  "$1/tests/support/fake_service" --tag "$2" --archive "$3" > "$4" &
  service=$!
  for _ in $(seq 100); do [ -s "$4" ] && break; sleep 0.1; done
  url=$(head -n 1 "$4")
  [ -n "$url" ] || { echo "FAIL: the fake release server did not start" >&2; exit 1; }
}
