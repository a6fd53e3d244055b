#!/usr/bin/env bash
# Peak memory of the main program after sign-in with a given record database: a working folder
# with that database, the fake REST service, main under Xvfb and /usr/bin/time; the password is
# typed with xdotool, and main is ended once the overview has been entered and has loaded the
# database.
#   bench/main_peak_memory.sh <build dir> <record database.csv>
# Record databases of any size: ../shared/bench/make_db.py or any file in the files' dialect.
set -euo pipefail
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1920x1080x24" "$0" "$@"
fi
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
database=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$root/res" "$work/res"
cp "$database" "$work/datenbank.csv"
printf 'UUID;OwnerUUID;CreatedAt;UseDate;Status\r\n' > "$work/qrcodes.csv"
echo "1.0.0" > "$work/version.txt"

"$build/tests/support/fake_service" --user "demo:demo:Erika:Mustermann:030 1234567" \
  --tag 1.0.0 --register "$work/qrcodes.csv" > "$work/service.log" &
service=$!
trap 'kill $service 2>/dev/null; wait $service 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 50); do [ -s "$work/service.log" ] && break; sleep 0.1; done
url=$(head -n 1 "$work/service.log")
{
  printf '[API]\r\nurl = %s\r\n\r\n[PROXY]\r\nhttp = \r\nhttps = \r\n\r\n' "$url"
  printf '[DATABASE]\r\npath_database = datenbank.csv\r\npath_qrcodes = qrcodes.csv\r\n\r\n'
  printf '[WINDOW]\r\nwidth = 1600\r\nheight = 1000\r\nsize_set = True\r\n\r\n'
  printf '[USER]\r\nremember = True\r\nusername = demo\r\nfirstname = \r\nlastname = \r\n'
  printf 'telephone = \r\n\r\n'
} > "$work/config.ini"

cd "$work"
DASHBOARD_UPDATE_URL=$url /usr/bin/time -v -o "$work/time.txt" "$build/app/main" \
  > "$work/main.out" 2>&1 &
timed=$!
# The start checks end with the IDs line; the password field then has the focus.
for _ in $(seq 100); do grep -q "Verf" "$work/main.out" && break; sleep 0.1; done
sleep 1
xdotool type --delay 30 demo
xdotool key Return
for _ in $(seq 1200); do
  grep -q 'Entering MainScreen' "$work/main.out" && grep -q 'CSV Headers' "$work/main.out" && break
  sleep 0.1
done
loads=$(grep -c 'CSV Headers' "$work/main.out" || true)
sleep 1
main=$(pgrep -P "$timed")
kill "$main"
wait "$timed" || true
[ "$loads" -ge 1 ] || { echo "main_peak_memory: the overview did not load the database" >&2; exit 1; }
kib=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/time.txt")
echo "peak RSS of main after sign-in: $((kib / 1024)) MiB ($(($(wc -l < "$database") - 1)) records)"
