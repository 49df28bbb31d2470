#!/usr/bin/env bash
# Plays one scenario script headless in a fresh data folder: run_scenario.sh GAME SCRIPT CONTENT
set -euo pipefail
game=$1 script=$2 content=$3
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
# A scenario may seed the data folder: a file SCRIPT.prefs.sql is run into prefs.sqlite first.
if [[ -f "${script%.txt}.prefs.sql" ]]; then
  sqlite3 "$data/prefs.sqlite" < "${script%.txt}.prefs.sql"
fi
# ... or SCRIPT.prefs.raw is copied in as it is (a damaged file, say).
if [[ -f "${script%.txt}.prefs.raw" ]]; then
  cp "${script%.txt}.prefs.raw" "$data/prefs.sqlite"
fi
"$game" --headless --seed 1 --data-dir "$data" --content "$content" --script "$script"
# ... and may go on in later launches on the same folder: SCRIPT.launch2, SCRIPT.launch3, ...
for next in "${script%.txt}".launch*; do
  [[ -f "$next" ]] || continue
  echo "--- relaunch: $(basename "$next")"
  "$game" --headless --seed 1 --data-dir "$data" --content "$content" --script "$next"
done
