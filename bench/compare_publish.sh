#!/usr/bin/env bash
# Times "kelmo-cli publish" of a sample album (made by "kelmo-cli new" from PHOTOS) against a plain
# client, bench/plain_ftp_publish.py (Python's ftplib, one connection, each file stored under a
# temporary name and renamed), on a local pyftpdlib and a local vsftpd started here. Every run
# publishes into an empty remote folder, so Kelmo's listings of the remote folders count. Prints
# the median of RUNS runs: the plain client's whole run and its own login-to-last-rename time,
# Kelmo's whole run, and the ratios; the machine's load before and after.
#
#   bench/compare_publish.sh PHOTOS [RUNS=5]
#
# Needs the Release build (scripts/setup), python3-pyftpdlib and vsftpd.
set -euo pipefail
cd "$(dirname "$0")/.."
photos=${1:?usage: bench/compare_publish.sh PHOTOS [RUNS=5]}
runs=${2:-5}
cli=$PWD/build/app/kelmo-cli
python=/usr/bin/python3
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
export XDG_DATA_HOME=$work/xdg

now() { date +%s.%N; }
calc() { awk "BEGIN { print $1 }"; }
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }

echo "load before: $(uptime)"
"$cli" new --photos "$photos" --album "$work/album" --project bench >/dev/null
project=$(find "$XDG_DATA_HOME" -name bench.dps)
echo "album: $(find "$work/album" -type f -not -path '*/.*' | wc -l) files, $(du -sh --exclude='.*' "$work/album" | cut -f1)"

# start_server KIND: the server's root, port and login in root, port, user, password.
start_server() {
  root=$work/root-$1
  mkdir -p "$root"
  local portFile=$work/port-$1
  if [ "$1" = vsftpd ]; then
    mkdir -p "$work/vsftpd"
    "$python" tests/support/vsftpd_server.py "$root" "$work/vsftpd" "$portFile" &
    user=anonymous password=bench@example.org
  else
    "$python" tests/support/ftp_server.py "$root" album secret "$portFile" 0 2>/dev/null &
    user=album password=secret
  fi
  pids+=($!)
  for _ in $(seq 200); do [ -s "$portFile" ] && break; sleep 0.05; done
  port=$(cat "$portFile")
}

printf '%-10s %12s %12s %12s %14s %14s\n' server plain-run plain-inner kelmo kelmo/plain kelmo/inner
for kind in pyftpdlib vsftpd; do
  start_server "$kind"
  echo "$password" | "$cli" account add "$kind" --server 127.0.0.1 --port "$port" --user "$user" --password-stdin \
    --passive --security none --remote-dir www >/dev/null
  manifest=$(dirname "$project")/.bench.$kind.kelmo-publish
  : >"$work/plain" >"$work/inner" >"$work/kelmo"
  for _ in $(seq "$runs"); do
    rm -rf "$root/www" "$root/plain" "$manifest"
    start=$(now)
    "$python" bench/plain_ftp_publish.py 127.0.0.1 "$port" "$user" "$password" "$work/album" plain >>"$work/inner"
    calc "$(now) - $start" >>"$work/plain"
    start=$(now)
    "$cli" publish "$project" --account "$kind" >"$work/out" 2>&1 || { cat "$work/out"; exit 1; }
    calc "$(now) - $start" >>"$work/kelmo"
  done
  plain=$(median <"$work/plain") inner=$(median <"$work/inner") kelmo=$(median <"$work/kelmo")
  printf '%-10s %12.3f %12.3f %12.3f %14.2f %14.2f\n' "$kind" "$plain" "$inner" "$kelmo" \
    "$(calc "$kelmo / $plain")" "$(calc "$kelmo / $inner")"
done
echo "load after: $(uptime)"
