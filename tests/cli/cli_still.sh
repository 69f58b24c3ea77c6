#!/usr/bin/env bash
# vantrel-cli still: one stamped still from the simulated camera with no display at all, its
# name printed; no camera, an unwritable folder and wrong arguments each fail with one line.
set -u
bin="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
fail=0

headless() { env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$@"; }

name="$(headless "$bin/vantrel-cli" still "$dir/Bench1" --camera simulated --reference 100.003 2>"$dir/err")" ||
  { echo "still failed: $(cat "$dir/err")"; fail=1; }
# The base, the year, the full month name, day and time, nothing between base and stamp.
[[ "$name" =~ ^$dir/Bench1[0-9]{4}_[A-Z][a-z]+_[0-9]{2}_[0-9]{2}_[0-9]{2}_[0-9]{2}\.jpg$ ]] ||
  { echo "unexpected name: $name"; fail=1; }
[ "$(od -An -tx1 -N 3 "$name" 2>/dev/null | tr -d ' \n')" = "ffd8ff" ] || { echo "not a JPEG: $name"; fail=1; }
[ ! -s "$dir/err" ] || { echo "noise on stderr: $(cat "$dir/err")"; fail=1; }

# refused CODE ARGS... : exits CODE with one line on stderr and leaves no still.
refused() {
  local code="$1"; shift
  rm -f "$dir"/*.jpg
  headless "$bin/vantrel-cli" still "$@" >"$dir/out" 2>"$dir/err"
  local got=$?
  [ "$got" -eq "$code" ] || { echo "exit $got, not $code, for $*"; fail=1; }
  [ "$(wc -l <"$dir/err")" -eq 1 ] || { echo "not one line for $*: $(cat "$dir/err")"; fail=1; }
  [ ! -s "$dir/out" ] || { echo "printed a name for $*"; fail=1; }
  [ -z "$(ls "$dir"/*.jpg 2>/dev/null)" ] || { echo "still written for $*"; fail=1; }
}
refused 1 "$dir/Bench1" --camera "No Such Camera 9000"
grep -q "no camera found" "$dir/err" || { echo "no camera not said: $(cat "$dir/err")"; fail=1; }
refused 1 "$dir/missing folder/Bench1" --camera simulated
grep -q "^vantrel-cli still: Error creating $dir/missing folder/Bench1" "$dir/err" ||
  { echo "unwritable not said: $(cat "$dir/err")"; fail=1; }
refused 2
refused 2 "$dir/Bench1" --camera
refused 2 "$dir/Bench1" --colour red
exit "$fail"
