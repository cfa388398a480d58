#!/usr/bin/env bash
# Each visit of the demo content played live in a window (`play --script`) reaches what
# `run --script` reaches headless: the same lines, scene events and script events
# included, in the same frames at the same times. The visits play side by side, each on
# a virtual X server of its own (on one, the windows would take the focus from one
# another, and a window without it is a paused app), and take as long as they last (the
# lessons' about 145 s).
# Run as: played_visits.sh XVFB_RUN ARLESSONS CONTENT WORK_FOLDER.
set -euo pipefail
xvfb_run=$1 arlessons=$2 content=$3 work=$4
rm -rf "$work" && mkdir -p "$work"
source "$(dirname "$0")/common.sh"

visits=("$content"/scripts/*.txt)
pids=() run_status=()
for visit in "${visits[@]}"; do
  name=$(basename "$visit" .txt)
  "$xvfb_run" -a -s "-screen 0 1280x1024x24" "$arlessons" play "$content" --script "$visit" \
      >"$work/$name.play.log" 2>"$work/$name.play.err" &
  pids+=($!)
  sleep 1  # the server has taken its number before the next looks for a free one
  status=0
  "$arlessons" run "$content" --script "$visit" >"$work/$name.run.log" \
      2>"$work/$name.run.err" || status=$?
  run_status+=("$status")
done
for i in "${!visits[@]}"; do
  name=$(basename "${visits[$i]}" .txt)
  status=0
  wait "${pids[$i]}" || status=$?
  expected=${run_status[$i]}
  [[ $status == "$expected" ]] ||
    fail "$name: play exited $status, run $expected: $(head -5 "$work/$name.play.err")"
  # The first line says how long each goes on: a run its frames, a play until the quit.
  diff <(tail -n +2 "$work/$name.play.log") <(tail -n +2 "$work/$name.run.log") \
      >"$work/$name.diff" || fail "$name: the play's lines differ from the run's: $(head -20 "$work/$name.diff")"
  grep -q ' scene ' "$work/$name.play.log" || fail "$name: no scene events"
  echo "played_visits: $name, $(grep -c ' scene ' "$work/$name.play.log") scene events alike"
done
