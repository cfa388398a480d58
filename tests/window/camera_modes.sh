#!/usr/bin/env bash
# The window's keys and gestures reach the camera modes of the portal view: on a desktop,
# the key C steps to the next camera; on a handheld, a drag with Shift held is a
# two-finger pan, which moves the viewer (one finger would only turn it).
# Run as: camera_modes.sh ARLESSONS WINDOW_TOOL CONTENT WORK_FOLDER (inside xvfb-run).
set -euo pipefail
arlessons=$1 window_tool=$2 content=$3 work=$4
rm -rf "$work" && mkdir -p "$work"
source "$(dirname "$0")/common.sh"
script=$(dirname "$0")/portal-view.txt
viewer=FreeView/Viewer

# Plays the portal view on DEVICE until the app's 60th second, its lines in
# $work/DEVICE.log, and waits for the view; sets $pid and $window.
play_portal() {
  local device=$1
  stdbuf -oL "$arlessons" play "$content" --device "$device" --script "$script" --seconds 60 \
      --watch "$viewer:CamController.CameraIndex" --watch "$viewer.position" \
      >"$work/$device.log" 2>"$work/$device.err" &
  pid=$!
  window=$(window_of_play "$work/$device.err")
  wait_for_line "$work/$device.log" 'scene  active "FreeView"' 60
  xdotool mousemove --window "$window" 270 480  # the pointer in the window: its keys go there
  sleep 0.2
}

close_play() {
  "$window_tool" close "$window" || fail "the window cannot be asked to close"
  wait "$pid" || fail "play exited $?: $(cat "$work/$1.err")"
}

play_portal desktop
xdotool key c
wait_for_line "$work/desktop.log" 'CameraIndex = 1$' 10
close_play desktop

play_portal handheld
grep -q "$viewer.position = (0.00, 1.60, -5.00)" "$work/handheld.log" ||
  fail "the viewer did not start where the test expects it"
xdotool keydown shift mousedown 1
for x in 280 300 320 340 360; do
  xdotool mousemove --window "$window" "$x" 480
  sleep 0.05
done
xdotool mouseup 1 keyup shift
wait_for_line "$work/handheld.log" "$viewer.position = \((-?[1-9]|-?0\.[0-9]*[1-9])" 10
grep -q 'CameraIndex = 1' "$work/handheld.log" && fail "the two fingers stepped the camera"
close_play handheld
echo "camera_modes: C stepped the camera; a two-finger pan moved the viewer"
