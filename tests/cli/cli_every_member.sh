#!/usr/bin/env bash
# vantrel-cli reads every thermometer and readout from its simulated instrument over a
# pseudo-terminal, all at once, and each must print valid readings.
set -u
bin="$1"
dir="$(mktemp -d)"
members=(
  "Dostmann 600" "Brenlow RT -40" "Dostmann ATP4200" "Dostmann DDM1000"
  "Anville 410" "Anville 415" "Anville 420" "Anville 425"
  "Prema 3040 Precision Thermometer" "AOiP PHP 601" "Jofra DTI-1000"
  "Hart 1502 Readout" "Hart 1529 Chub" "1586A Super-DAQ" "Hart Black Stack" "Fluke 1551A STIK"
  "Brenlow RT-37" "Brenlow RT-32" "Brenlow RT-52" "Martel 3001"
)
specs=()
for i in "${!members[@]}"; do specs+=("${members[$i]}@$dir/tty$i"); done
"$bin/vantrel-sim" --noise 0 "${specs[@]}" >/dev/null &
sim=$!
trap 'kill $sim 2>/dev/null; rm -rf "$dir"' EXIT
for _ in $(seq 50); do [ -e "$dir/tty$((${#members[@]} - 1))" ] && break; sleep 0.1; done
pids=()
for i in "${!members[@]}"; do
  "$bin/vantrel-cli" read "${members[$i]}" "$dir/tty$i" --count 2 --timeout 40 >"$dir/out$i" 2>&1 &
  pids+=($!)
done
fail=0
for i in "${!members[@]}"; do
  if ! wait "${pids[$i]}"; then
    echo "FAILED: ${members[$i]}"; cat "$dir/out$i"; fail=1
  elif ! grep -qE $'\t\+?25(\\.0[0-9]*)?\t' "$dir/out$i"; then
    echo "no reading near 25 from ${members[$i]}:"; cat "$dir/out$i"; fail=1
  fi
done
exit $fail
