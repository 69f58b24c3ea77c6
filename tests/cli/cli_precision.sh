#!/usr/bin/env bash
# vantrel-cli read for the precision thermometers: a setting of the settings page changes the
# rows read (the expansion card's inputs are measured as themselves), a bad setting and a
# switchbox (which has no channels of its own) are refused without reading.
set -u
bin="$1"
dir="$(mktemp -d)"
vary="${VANTREL_SIM_VARY:+,vary=1}"  # 1: readings signed after a blank, FETCH answered with a bare number
"$bin/vantrel-sim" --noise 0 "Brenlow RT-37@$dir/rt37$vary" >/dev/null &
sim=$!
trap 'kill $sim 2>/dev/null; rm -rf "$dir"' EXIT
for _ in $(seq 50); do [ -e "$dir/rt37" ] && break; sleep 0.1; done
fail=0
"$bin/vantrel-cli" read "Brenlow RT-37" "$dir/rt37" --setting "Only Expansion Card Fitted=TRUE" --count 3 \
  --timeout 40 >"$dir/out" 2>&1 || { echo "expansion read failed"; cat "$dir/out"; fail=1; }
grep -qE $'^A0\t[+]?25\\.000\tC$' "$dir/out" || { echo "A0 missing"; cat "$dir/out"; fail=1; }
# A1 is the expansion card's first input (the simulator gives it 25 + 30 + 1), read as probe output.
grep -qE $'^A1\t[0-9]' "$dir/out" || { echo "A1 missing"; cat "$dir/out"; fail=1; }
"$bin/vantrel-cli" read "Brenlow RT-37" "$dir/rt37" --setting "Channel A Wires=5 wire" >"$dir/bad" 2>&1
[ $? -eq 2 ] && grep -q "no setting Channel A Wires" "$dir/bad" || { echo "bad setting not refused"; cat "$dir/bad"; fail=1; }
"$bin/vantrel-cli" read "Brenlow PRT Switch" "$dir/rt37" >"$dir/box" 2>&1
[ $? -eq 2 ] && grep -q "no channels to read" "$dir/box" || { echo "switchbox read not refused"; cat "$dir/box"; fail=1; }
exit $fail
