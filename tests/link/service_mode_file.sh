#!/usr/bin/env bash
# The program with a "servicemode.txt" that is a pipe, or a link to a device without end: it says
# in one line that the file is refused, and its main window comes up (its unattended datalogger
# starts and speaks) instead of the start hanging on the file or reading it without end.
set -u
bin="$1"
dir="$(mktemp -d)"
export QT_QPA_PLATFORM=offscreen
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill -KILL "$p" 2>/dev/null; wait "$p" 2>/dev/null; done
  rm -rf "$dir"
}
trap cleanup EXIT
fail=0
started="vantrel: Please make sure that all of your instruments are connected to the interface before starting."

# The program reads its settings beside its executable: each case gets a folder of its own.
for case in pipe zero; do
  mkdir "$dir/$case"
  ln "$bin/vantrel" "$dir/$case/vantrel" 2>/dev/null || cp "$bin/vantrel" "$dir/$case/vantrel" || exit 1
  case $case in
    pipe) mkfifo "$dir/$case/servicemode.txt" ;;
    zero) ln -s /dev/zero "$dir/$case/servicemode.txt" ;;
  esac
  (cd "$dir/$case" && exec ./vantrel --log "$dir/$case/log") >/dev/null 2>"$dir/$case.err" &
  pids+=($!)
done
for case in pipe zero; do
  for _ in $(seq 300); do grep -qxF "$started" "$dir/$case.err" && break; sleep 0.1; done
  grep -qxF "vantrel: $dir/$case/servicemode.txt is not a regular file; calibration-service mode stays off" \
    "$dir/$case.err" || { echo "$case: the file was not refused: $(cat "$dir/$case.err")"; fail=1; }
  grep -qxF "$started" "$dir/$case.err" || { echo "$case: the program did not come up: $(cat "$dir/$case.err")"; fail=1; }
done
exit $fail
