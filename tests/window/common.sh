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

# Waits until a line of FILE matches PATTERN (grep -E), for at most SECONDS (30 by
# default); fails naming what it waited for. The program's lines reach FILE as they are
# printed when it runs under `stdbuf -oL`.
wait_for_line() {
  local file=$1 pattern=$2 seconds=${3:-30}
  for _ in $(seq $((seconds * 10))); do
    grep -qE "$pattern" "$file" && return
    sleep 0.1
  done
  fail "no line like '$pattern' in $file after $seconds s"
}
