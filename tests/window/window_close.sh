#!/usr/bin/env bash
# Closing the window, as a window manager does when its close button is pressed, is the
# app's quit: the program prints it and ends cleanly, and the quit notifications run, so
# the intro's DONT_PLAY_INTRO is deleted from the settings while the language stays.
# Run as: window_close.sh ARLESSONS WINDOW_TOOL CONTENT WORK_FOLDER (inside xvfb-run).
set -euo pipefail
arlessons=$1 window_tool=$2 content=$3 work=$4
rm -rf "$work" && mkdir -p "$work/data"
source "$(dirname "$0")/common.sh"
cat >"$work/data/settings.json" <<'JSON'
{
  "values": {
    "DONT_PLAY_INTRO": { "int": 1 },
    "Lang": { "string": "en" }
  },
  "version": 1
}
JSON

"$arlessons" play "$content" --data-dir "$work/data" >"$work/play.log" 2>"$work/play.err" &
pid=$!
window=$(window_of_play "$work/play.err")
sleep 1.5  # into the main scene
"$window_tool" close "$window" || fail "the window cannot be asked to close"
wait "$pid" || fail "play exited $?: $(cat "$work/play.err")"

grep -q 'scene  loaded "Scene1"' "$work/play.log" || fail "the main scene never opened"
grep -q 'quit   the application quit' "$work/play.log" || fail "closing the window was no quit"
! grep -q 'DONT_PLAY_INTRO' "$work/data/settings.json" ||
  fail "the quit left DONT_PLAY_INTRO: $(cat "$work/data/settings.json")"
grep -q '"en"' "$work/data/settings.json" || fail "the language went with it"
echo "window_close: $(grep -c . "$work/play.log") lines, ended by the close"
