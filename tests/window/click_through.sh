#!/usr/bin/env bash
# The game in a real window under Xvfb: a mouse click on the home screen's
# "Dresses" card leads to the dress-up salon, and SIGTERM ends it cleanly.
set -euo pipefail
game=$1 content=$2
command -v xvfb-run >/dev/null && command -v xdotool >/dev/null || { echo "xvfb-run or xdotool missing"; exit 77; }
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
# Today's gift already claimed, so that its pop-up does not cover the card.
sqlite3 "$data/prefs.sqlite" "CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL CHECK (type IN ('int','float','string')), value);
  INSERT INTO prefs VALUES('DailyRewardClaimed', 'string', datetime('now', 'localtime'));"
export data game content
# The display's GL and D-Bus libraries keep allocations to the end of the
# process; under the leak checker they would hide what this test is about.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  "$game" --data-dir "$data" --content "$content" --window-scale 1 &
  pid=$!
  for _ in $(seq 300); do grep -q "Scene loaded: HomeScene" "$data/log.txt" 2>/dev/null && break; sleep 0.1; done
  sleep 1
  # The window is 576x1024 at the top-left of the screen; the card sits 36..212 px from its bottom.
  win=$(xdotool search --sync --name Plumage | head -1)
  xdotool mousemove --window "$win" 288 900 click 1
  for _ in $(seq 300); do grep -q "Scene loaded: DressUp" "$data/log.txt" 2>/dev/null && break; sleep 0.1; done
  kill -TERM $pid
  wait $pid
'
grep -q "Scene loaded: DressUp" "$data/log.txt" || { echo "the click did not reach the dress-up salon:"; cat "$data/log.txt"; exit 1; }
echo "window click reached DressUp"
