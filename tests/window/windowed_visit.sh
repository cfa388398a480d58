#!/usr/bin/env bash
# A visit played in a real window under a virtual X server, with real clicks and keys
# from xdotool: the window opens at the size asked, a click on the language button
# chooses the language, closing the window (as a window manager does) is the app's quit,
# and the visit's record replays headless to the same log lines.
# Run as: windowed_visit.sh ARLESSONS WINDOW_TOOL CONTENT WORK_FOLDER (inside xvfb-run).
set -euo pipefail
arlessons=$1 window_tool=$2 content=$3 work=$4
watch=(--watch Scene1/MainCanvas/UI/LanguagePanel.active)
rm -rf "$work" && mkdir -p "$work"  # a fresh settings store: the language is not chosen yet
source "$(dirname "$0")/common.sh"

"$arlessons" play "$content" "${watch[@]}" --window-scale 0.5 --record "$work/visit.txt" \
    --data-dir "$work/data" >"$work/play.log" 2>"$work/play.err" &
pid=$!
window=$(window_of_play "$work/play.err")
geometry=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p')
[[ $geometry == 540x960 ]] || fail "the window is $geometry, not 540x960"

# Skip the intro (the button at screen pixel 540 160), then choose English (540 960).
sleep 1
xdotool mousemove --window "$window" 270 880 click 1
sleep 0.6
xdotool mousemove --window "$window" 270 480 click 1
sleep 0.6
xdotool key --window "$window" Escape
sleep 0.4
"$window_tool" close "$window" || fail "the window cannot be asked to close"
wait "$pid" || fail "play exited $?: $(cat "$work/play.err")"

grep -q 'Lang' "$work/data/settings.json" || fail "no language was stored: $(ls "$work/data")"
grep -q '^quit$' "$work/visit.txt" || fail "the record has no quit"
"$arlessons" run "$content" "${watch[@]}" --script "$work/visit.txt" \
    >"$work/replay.log" 2>"$work/replay.err" || fail "the replay failed: $(cat "$work/replay.err")"
# Every line but the first, the script's own and the summary: the log, scene events,
# the quit, each in its frame at its time.
alike() { awk '$3 != "run" && $3 != "script" && $3 != "end"' "$1"; }
diff <(alike "$work/play.log") <(alike "$work/replay.log") >"$work/log.diff" ||
  fail "the replay's lines differ from the play's: $(head -20 "$work/log.diff")"
grep -q 'quit   the application quit' "$work/play.log" || fail "the play did not end in a quit"
grep -q 'LanguagePanel.active = False' "$work/play.log" || fail "the language panel stayed"
echo "windowed_visit: $(wc -l <"$work/visit.txt") lines recorded, $(wc -l <"$work/play.log") lines alike"
