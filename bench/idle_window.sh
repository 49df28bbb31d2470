#!/usr/bin/env bash
# The window idle at the home screen under Xvfb: CPU (share of one core) and resident memory of the game
# over a stretch of seconds once it has gone idle. Usage: bench/idle_window.sh GAME CONTENT [SECONDS]
# [SCALE]. Extra game options may follow after the scale (say --idle-fps 20).
set -euo pipefail
game=$1 content=$2 seconds=${3:-20} scale=${4:-1}
shift $(( $# < 4 ? $# : 4 ))
command -v xvfb-run >/dev/null || { echo "xvfb-run missing (apt-get install xvfb)"; exit 77; }
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
export data game content seconds scale extra="$*"
xvfb-run -a -s "-screen 0 1280x1200x24" bash -c '
  "$game" --data-dir "$data" --content "$content" --window-scale "$scale" $extra &
  pid=$!
  for _ in $(seq 100); do grep -q "Scene loaded: HomeScene" "$data/log.txt" 2>/dev/null && break; sleep 0.1; done
  sleep 6  # past the opening transition and into the idle frame rate
  ticks=$(getconf CLK_TCK)
  read -r u0 s0 < <(awk "{print \$14, \$15}" /proc/$pid/stat)
  t0=$(date +%s.%N)
  sleep "$seconds"
  read -r u1 s1 < <(awk "{print \$14, \$15}" /proc/$pid/stat)
  t1=$(date +%s.%N)
  rss=$(awk "/VmRSS/ {print \$2}" /proc/$pid/status)
  hwm=$(awk "/VmHWM/ {print \$2}" /proc/$pid/status)
  kill -TERM $pid
  wait $pid || true
  awk -v u="$((u1 - u0 + s1 - s0))" -v hz="$ticks" -v t0="$t0" -v t1="$t1" -v rss="$rss" -v hwm="$hwm" \
    "BEGIN { printf \"idle: %.1f%% of a core over %.0f s, %.1f MB resident (peak %.1f MB)\\n\", 100 * u / hz / (t1 - t0), t1 - t0, rss / 1024, hwm / 1024 }"
'
