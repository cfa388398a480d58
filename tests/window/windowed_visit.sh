#!/usr/bin/env bash
# A visit played in a real window under a virtual X server, with real clicks and keys
# from xdotool: the window opens at the size asked, a click on the language button
# chooses the language, the end of the program is the app's quit, and the visit's record
# replays headless to the same log lines.
# Run as: windowed_visit.sh ARLESSONS CONTENT WORK_FOLDER (inside xvfb-run).
set -euo pipefail
arlessons=$1 content=$2 work=$3
watch=(--watch Scene1/MainCanvas/UI/LanguagePanel.active)
rm -rf "$work" && mkdir -p "$work"  # a fresh settings store: the language is not chosen yet
fail() { echo "windowed_visit: $*" >&2; exit 1; }

"$arlessons" play "$content" "${watch[@]}" --window-scale 0.5 --record "$work/visit.txt" \
    --data-dir "$work/data" >"$work/play.log" 2>"$work/play.err" &
pid=$!
window=""
for _ in $(seq 100); do
  window=$(xdotool search --name '^arlessons$' 2>/dev/null | head -1) && [[ -n $window ]] && break
  sleep 0.1
done
[[ -n $window ]] || fail "no window opened: $(cat "$work/play.err")"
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
kill -TERM "$pid"  # the window system's close: the app quits
wait "$pid" || fail "play exited $?: $(cat "$work/play.err")"

grep -q 'Lang' "$work/data/"* || fail "no language was stored: $(ls "$work/data")"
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
