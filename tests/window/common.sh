# What the windowed tests share; each sources it with its work folder in $work.
fail() { echo "$(basename "$0" .sh): $*" >&2; exit 1; }

# The number of the program's window, once it has opened; fails with the program's errors
# in ERR_FILE when none opens within ten seconds.
window_of_play() {
  local err_file=$1 window=""
  for _ in $(seq 100); do
    window=$(xdotool search --name '^arlessons$' 2>/dev/null | head -1) && [[ -n $window ]] &&
      { echo "$window"; return; }
    sleep 0.1
  done
  fail "no window opened: $(cat "$err_file")"
}
