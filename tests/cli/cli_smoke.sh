#!/usr/bin/env bash
# vantrel-cli against vantrel-sim over pseudo-terminals: readings, a missing port, a silent
# instrument, an unknown device.
set -u
bin="$1"
dir="$(mktemp -d)"
trap 'kill $sim 2>/dev/null; rm -rf "$dir"' EXIT
"$bin/vantrel-sim" --noise 0 "Dostmann 600@$dir/p600" "Brenlow RT -40@$dir/rt40,fault=silence" >/dev/null &
sim=$!
for _ in $(seq 50); do [ -e "$dir/rt40" ] && break; sleep 0.1; done
fail=0
out="$("$bin/vantrel-cli" read "Dostmann 600" "$dir/p600" --count 2 --timeout 10)" || { echo "read failed"; fail=1; }
echo "$out" | grep -q $'^Chan 1\t25.000\t$' || { echo "unexpected output: $out"; fail=1; }
"$bin/vantrel-cli" read "Dostmann 600" "$dir/missing" --count 1 --timeout 2 2>"$dir/err" && { echo "missing port accepted"; fail=1; }
grep -q "cannot open" "$dir/err" || { echo "no reason for a missing port"; fail=1; }
"$bin/vantrel-cli" read "Brenlow RT -40" "$dir/rt40" --count 1 --timeout 2 2>"$dir/err" && { echo "silence accepted"; fail=1; }
grep -q "no readable reply" "$dir/err" || { echo "no reason for silence"; fail=1; }
"$bin/vantrel-cli" read "No Such Thing" "$dir/p600" 2>/dev/null && { echo "unknown device accepted"; fail=1; }
exit $fail
