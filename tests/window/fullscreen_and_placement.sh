#!/usr/bin/env bash
# The game's window under Xvfb with a window manager: it carries the game's icon, F11 and Alt+Enter
# toggle fullscreen, and its size, place and fullscreen come back at the next start; a damaged
# settings file is ignored with a log line.
set -euo pipefail
game=$1 content=$2
for tool in xvfb-run xdotool xprop openbox; do
  command -v $tool >/dev/null || { echo "$tool missing (scripts/bootstrap installs it)"; exit 77; }
done
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
export data game content
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  set -euo pipefail
  fail() { echo "FAIL: $*"; cat "$data/log.txt" 2>/dev/null || true; kill -TERM $pid 2>/dev/null || true; exit 1; }
  openbox >/dev/null 2>&1 &
  for _ in $(seq 50); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break; sleep 0.1; done
  start() {
    rm -f "$data/log.txt"
    "$game" --data-dir "$data" --content "$content" &
    pid=$!
    for _ in $(seq 100); do grep -q "Scene loaded: HomeScene" "$data/log.txt" 2>/dev/null && break; sleep 0.1; done
    win=$(xdotool search --sync --name Plumage | head -1)
    sleep 0.5
  }
  stop() { kill -TERM $pid; wait $pid || fail "the game did not end cleanly"; }
  geometry() { xdotool getwindowgeometry --shell "$win" | grep -E "^(X|Y|WIDTH|HEIGHT)=" | tr "\n" " "; }
  # Waits until the geometry matches (or not) the pattern.
  wait_geometry() {
    for _ in $(seq 50); do [[ "$(geometry)" =~ $1 ]] && return 0; sleep 0.1; done
    fail "$2: the window is $(geometry)"
  }
  screen="WIDTH=1280 HEIGHT=1024"

  start
  # The icon property starts with its width and height.
  icon=$(xprop -id "$win" -len 16 -f _NET_WM_ICON 32c _NET_WM_ICON)
  [[ "$icon" == *"= 256, 256"* ]] || fail "the window has no icon: $icon"
  xdotool key --window "$win" F11
  wait_geometry "$screen" "F11 did not make it fullscreen"
  xdotool key --window "$win" alt+Return
  for _ in $(seq 50); do [[ "$(geometry)" =~ $screen ]] || break; sleep 0.1; done
  [[ "$(geometry)" =~ $screen ]] && fail "Alt+Enter did not leave fullscreen"
  xdotool windowsize "$win" 400 700
  xdotool windowmove "$win" 50 60
  wait_geometry "WIDTH=400 HEIGHT=700" "the window did not take its new size"
  before=$(geometry)
  stop
  grep -q "\"width\": 400" "$data/window.json" || fail "window.json: $(cat "$data/window.json")"

  start
  [[ "$(geometry)" == "$before" ]] || fail "the window came back as $(geometry), not $before"
  xdotool key --window "$win" F11
  wait_geometry "$screen" "F11 did not make it fullscreen"
  stop

  start
  wait_geometry "$screen" "the window did not come back fullscreen"
  xdotool key --window "$win" F11
  wait_geometry "WIDTH=400 HEIGHT=700" "leaving fullscreen did not bring back the remembered size"
  stop

  echo "{\"x\": 10, \"width\": " >"$data/window.json"
  start
  grep -q "Window settings $data/window.json ignored: not a JSON object" "$data/log.txt" || fail "no word of the damaged settings"
  [[ "$(geometry)" =~ "WIDTH=400 " ]] && fail "the damaged settings were used"
  stop
  grep -q "\"fullscreen\": false" "$data/window.json" || fail "the damaged settings were not written over"
'
echo "icon, fullscreen and the remembered window held"
