#!/usr/bin/env bash
# What the window shows is what a headless snapshot of the same frame shows, within the
# golden pictures' tolerance: the language panel, at rest, in a window at the screen's own
# size (--window-scale 1), read from the X server, against `run --snapshot`.
# Run as: window_picture.sh ARLESSONS WINDOW_TOOL CONTENT WORK_FOLDER (inside xvfb-run,
# on a screen that holds a 1080x1920 window).
set -euo pipefail
arlessons=$1 window_tool=$2 content=$3 work=$4
rm -rf "$work" && mkdir -p "$work"
source "$(dirname "$0")/common.sh"
script=$(dirname "$0")/language-panel.txt

"$arlessons" run "$content" --script "$script" --snapshot "3=$work/snapshot.png" \
    >"$work/run.log" 2>"$work/run.err" || fail "the run failed: $(cat "$work/run.err")"
"$arlessons" play "$content" --script "$script" --window-scale 1 >"$work/play.log" \
    2>"$work/play.err" &
pid=$!
window=$(window_of_play "$work/play.err")
geometry=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p')
[[ $geometry == 1080x1920 ]] || fail "the window is $geometry, not 1080x1920"
# The panel rests from 1.5 s of the app's time to its quit at 6 s; the app's time runs
# no faster than real time, and slower where frames take longer than a 60th of a second.
# The window is read until it shows the panel: what it showed last is kept.
off=unknown
for _ in $(seq 30); do
  sleep 0.3
  "$window_tool" grab "$window" "$work/window.png" || fail "the window's picture cannot be read"
  off=$("$window_tool" compare "$work/window.png" "$work/snapshot.png") && break
done
wait "$pid" || fail "play exited $?: $(cat "$work/play.err")"
[[ $off == 0 ]] ||
  fail "$off pixels of the window ($work/window.png) are off the snapshot ($work/snapshot.png)"
echo "window_picture: the window shows the snapshot"
