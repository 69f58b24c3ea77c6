#!/usr/bin/env bash
# A Hart Black Stack as the reference: its rows are "Ch 1", "Ch 2" until it has told its modules,
# "Chan 1", "Chan 2", ... from then on. The renamed row is the same row, so the run calibrates.
# A stack whose channels leave the table (a module the program does not know) loses the
# reference row: the run stops with exit 1 naming the row, and never answers the "datalogging
# only" question for itself.
set -u
bin="$1"
dir="$(mktemp -d)"
# A finished run records itself in the lab's record of the data folder: keep that one in here too.
export XDG_DATA_HOME="$dir/xdg"
sim=""
trap 'kill $sim 2>/dev/null; wait 2>/dev/null; rm -rf "$dir"' EXIT
cli="$bin/vantrel-cli"
"$bin/vantrel-sim" --time-scale 60 --noise 0.01 "Hart 7012 Calibration Bath@$dir/bath,tau=20" \
  "Hart Black Stack@$dir/stack" "Hart Black Stack@$dir/odd,modules=9999" "Dostmann 600@$dir/p600" >/dev/null &
sim=$!
for _ in $(seq 100); do [ -e "$dir/p600" ] && break; sleep 0.1; done
"$cli" make-interface "$dir/lab.int" "$dir/bath=Hart 7012 Calibration Bath" "$dir/stack=Hart Black Stack" \
  "$dir/p600=Dostmann 600" || exit 1
"$cli" make-interface "$dir/odd.int" "$dir/bath=Hart 7012 Calibration Bath" "$dir/odd=Hart Black Stack" \
  "$dir/p600=Dostmann 600" || exit 1
# Rows: 1 bath set-point, 2 bath process value, 3 the stack's first channel.
"$cli" make-setup "$dir/near.tsu" --setpoints 25,25.5 --setpoint-row 1 --reference-row 3 --stability 2 --readings 2 \
  --interval 15 --spread 1 --offset 1 || exit 1
fail=0

timeout 120 "$cli" run "$dir/lab.int" "$dir/near.tsu" --out "$dir/cal" --time-scale 60 --duration 90 >"$dir/out" \
  2>"$dir/err"
code=$?
[ $code -eq 0 ] || { echo "run: exit $code: $(tail -3 "$dir/err")"; fail=1; }
tail -1 "$dir/out" | grep -qx "Test Complete" || { echo "the test did not complete: $(tail -2 "$dir/out")"; fail=1; }
grep -q "Datalogging Only" "$dir/out" && { echo "the run fell back to logging only"; fail=1; }
grep -qE "no longer in the channel table|not in the channel table yet" "$dir/err" &&
  { echo "the renamed row was taken for a lost one: $(cat "$dir/err")"; fail=1; }
ctd=$(find "$dir" -maxdepth 1 -name 'cal-*.ctd' | wc -l)
[ "$ctd" -ge 3 ] || { echo "$ctd temperature-data files"; fail=1; }
# The reference's record carries the renamed label.
[ -n "$(find "$dir" -maxdepth 1 -name 'cal-3-3 Hart 1560  Chan 1*.ctd')" ] \
  || { echo "no record of the renamed reference channel: $(ls "$dir")"; fail=1; }

timeout 120 "$cli" run "$dir/odd.int" "$dir/near.tsu" --out "$dir/odd" --time-scale 60 --duration 60 >"$dir/out" \
  2>"$dir/err"
code=$?
[ $code -eq 1 ] || { echo "run without its reference row: exit $code, expected 1: $(tail -3 "$dir/err")"; fail=1; }
# The device is there, so the row is one it has not given (yet): the run does not wait for it.
tail -1 "$dir/err" | grep -q 'the test did not start: The reference row "3 Hart 1560  Ch 1 [^"]*" is not in the channel table yet' \
  || { echo "the lost row was not named: $(tail -2 "$dir/err")"; fail=1; }
grep -q "(yes)" "$dir/err" && { echo "the run answered a question with yes: $(cat "$dir/err")"; fail=1; }
grep -q "Datalogging Only" "$dir/out" && { echo "the run fell back to logging only"; fail=1; }
exit $fail
