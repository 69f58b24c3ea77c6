#!/usr/bin/env bash
# Instruments that are correct but slow to give their first reading (the simulator holds their
# replies for 12 s, as a unit still in its own start sequence would) are waited for by `log` and
# `run`, as long as their own watchdog allows, and are logged.
set -u
bin="$1"
dir="$(mktemp -d)"
# A finished run records itself in the lab's record of the data folder: keep that one in here too.
export XDG_DATA_HOME="$dir/xdg"
sim=""
logger=""
trap 'kill $sim $logger 2>/dev/null; wait 2>/dev/null; rm -rf "$dir"' EXIT
cli="$bin/vantrel-cli"
"$bin/vantrel-sim" --time-scale 60 --noise 0.01 "Hart 7012 Calibration Bath@$dir/bath,tau=20" \
  "Dostmann 600@$dir/slow-log,first-reply-delay=12" "Dostmann 600@$dir/slow-run,first-reply-delay=12" >/dev/null &
sim=$!
for _ in $(seq 100); do [ -e "$dir/slow-run" ] && break; sleep 0.1; done
"$cli" make-interface "$dir/log.int" "$dir/slow-log=Dostmann 600" || exit 1
"$cli" make-interface "$dir/run.int" "$dir/bath=Hart 7012 Calibration Bath" "$dir/slow-run=Dostmann 600" || exit 1
# Rows: 1 bath set-point, 2 bath process value, 3 reference (the slow P600's channel 1).
"$cli" make-setup "$dir/near.tsu" --setpoints 25,25.5 --setpoint-row 1 --reference-row 3 --stability 2 --readings 2 \
  --interval 15 --spread 1 --offset 1 || exit 1
fail=0

# Both at once, so that the slow start is waited for once.
started=$(date +%s)
"$cli" log "$dir/log.int" --interval 0 --out "$dir/logged" --duration 3 >"$dir/log.out" 2>"$dir/log.err" &
logger=$!
timeout 90 "$cli" run "$dir/run.int" "$dir/near.tsu" --out "$dir/run" --time-scale 60 --duration 60 >"$dir/run.out" \
  2>"$dir/run.err"
run_code=$?
wait $logger
log_code=$?
logger=""
# The fixture itself: the first readings really came late.
[ $(($(date +%s) - started)) -ge 12 ] || { echo "the simulator did not hold the first replies"; fail=1; }

[ $log_code -eq 0 ] || { echo "log: exit $log_code: $(cat "$dir/log.err")"; fail=1; }
grep -q "gave no reading" "$dir/log.err" && { echo "log gave up on the slow instrument: $(cat "$dir/log.err")"; fail=1; }
scans=$(grep -c "Dost 600  Chan 1 $dir/slow-log"$'\t' "$dir/logged.txt" 2>/dev/null)
[ "${scans:-0}" -ge 1 ] \
  || { echo "the slow instrument is not in the store-file: $(head -3 "$dir/logged.txt" 2>/dev/null)"; fail=1; }
grep -q "Chan 1 $dir/slow-log = [0-9.-]" "$dir/log.out" || { echo "no scan printed: $(head -2 "$dir/log.out")"; fail=1; }

[ $run_code -eq 0 ] || { echo "run: exit $run_code: $(tail -3 "$dir/run.err")"; fail=1; }
grep -q "gave no reading" "$dir/run.err" && { echo "run gave up on the slow instrument: $(cat "$dir/run.err")"; fail=1; }
tail -1 "$dir/run.out" | grep -qx "Test Complete" || { echo "the test did not complete: $(tail -2 "$dir/run.out")"; fail=1; }
grep -q "Chan 1 $dir/slow-run" "$dir/run.txt" || { echo "the slow reference is not in the run's store-file"; fail=1; }
exit $fail
