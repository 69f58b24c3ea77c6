#!/usr/bin/env bash
# vantrel-cli run and the lab's record: a run whose record cannot be reached completes and leaves
# its files for `record sync`, which records each once; a run whose reference standard is past its
# due date does not start, naming the standard and the date, and writes nothing.
set -u
bin="$1"
dir="$(mktemp -d)"
sim=""
trap '[ -n "$sim" ] && kill "$sim" 2>/dev/null; rm -rf "$dir"' EXIT
fail=0
cli="$bin/vantrel-cli"
export XDG_DATA_HOME="$dir/xdg"
spec="$dir/record.sqlite"
"$bin/vantrel-sim" --time-scale 60 --noise 0.002 "Hart 7012 Calibration Bath@$dir/bath,tau=40" "Dostmann 600@$dir/p600" >/dev/null &
sim=$!
for _ in $(seq 50); do [ -e "$dir/p600" ] && break; sleep 0.1; done
"$cli" make-interface "$dir/lab.int" "$dir/bath=Hart 7012 Calibration Bath" "$dir/p600=Dostmann 600" >/dev/null || exit 1
"$cli" make-setup "$dir/cal.tsu" --setpoints 30,20 --setpoint-row 1 --reference-row 3 --stability 3 --readings 2 \
  --interval 15 --spread 0.5 --offset 0.5 >/dev/null || exit 1
# The reference standard's serial "REF-77", no conversion.
printf '%s\r\n' 0 0 1 0 0 0 1 0 REF-77 0 0 0 0 >"$dir/coeffs.txt"

timeout 150 "$cli" run "$dir/lab.int" "$dir/cal.tsu" --out "$dir/cal" --coeffs "$dir/coeffs.txt" --time-scale 60 \
  --duration 120 --unit 4=UUT-4 --record "$dir/no-such-folder/record.sqlite" >"$dir/run" 2>"$dir/err" ||
  { echo "a run without its record failed: $(tail -3 "$dir/err")"; fail=1; }
grep -q "the test is not yet in the record: the record $dir/no-such-folder/record.sqlite" "$dir/err" ||
  { echo "the unreachable record not named: $(cat "$dir/err")"; fail=1; }
files=$(ls "$dir"/cal-*.ctd | wc -l)
[ "$files" -ge 2 ] || { echo "the run wrote $files temperature-data files"; fail=1; }
[ "$(wc -l <"$XDG_DATA_HOME/vantrel/record-pending.txt")" = "$files" ] || { echo "not every file left for sync"; fail=1; }
"$cli" record sync --record "$spec" >"$dir/sync" 2>"$dir/err" || { echo "sync failed: $(cat "$dir/err")"; fail=1; }
# The unit's file is a calibration; the set-point's, the process value's and the reference's name no unit.
[ "$(grep -c '^recorded' "$dir/sync")" = 1 ] && [ "$(grep -c 'not a calibration' "$dir/err")" = $(( files - 1 )) ] && grep -qx $'left to record\t0' "$dir/sync" ||
  { echo "sync: $(cat "$dir/sync")"; fail=1; }
"$cli" record sync --record "$spec" | grep -qx $'left to record\t0' || { echo "a second sync found work"; fail=1; }
[ "$("$cli" record list --record "$spec" | grep -c $'^calibration\t[0-9]*\t[0-9-]*\tUUT-4\t\tREF-77\t')" = 1 ] ||
  { echo "the run's calibrations do not name REF-77: $("$cli" record list --record "$spec")"; fail=1; }

past=$(date -d "-1 day" +%F)
"$cli" standards add REF-77 --model 5615 --certificate K-77 --issued 2024-01-01 --due "$past" --record "$spec" >/dev/null
timeout 60 "$cli" run "$dir/lab.int" "$dir/cal.tsu" --out "$dir/late" --coeffs "$dir/coeffs.txt" --time-scale 60 \
  --duration 30 --record "$spec" >"$dir/run" 2>"$dir/err"
code=$?
[ $code -eq 1 ] || { echo "a run with an overdue standard: exit $code"; fail=1; }
grep -q "The reference standard REF-77 was due for calibration on $past (its certificate K-77): the test does not start." "$dir/err" ||
  { echo "overdue standard not named: $(cat "$dir/err")"; fail=1; }
ls "$dir"/late-*.ctd >/dev/null 2>&1 && { echo "a refused run wrote temperature-data files"; fail=1; }
[ $fail -eq 0 ] && echo "run: its unit's calibration recorded by sync, an overdue standard stops the start"
exit $fail
