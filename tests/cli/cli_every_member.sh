#!/usr/bin/env bash
# vantrel-cli reads every thermometer and readout from its simulated instrument over a
# pseudo-terminal, all at once, and each must print valid readings.
set -u
bin="$1"
members=(
  "Dostmann 600" "Brenlow RT -40" "Dostmann ATP4200" "Dostmann DDM1000"
  "Anville 410" "Anville 415" "Anville 420" "Anville 425"
  "Prema 3040 Precision Thermometer" "AOiP PHP 601" "Jofra DTI-1000"
  "Hart 1502 Readout" "Hart 1529 Chub" "1586A Super-DAQ" "Hart Black Stack" "Fluke 1551A STIK"
  "Brenlow RT-37" "Brenlow RT-32" "Brenlow RT-52" "Martel 3001"
)
source "$(dirname "$0")/member_runs.sh"
member_specs
serve "$dir/tty$((${#members[@]} - 1))" --noise 0 "${specs[@]}"
each out read NAME PATH --count 2 --timeout 40
for i in "${!members[@]}"; do
  grep -qE $'\t\+?25(\\.0[0-9]*)?\t' "$dir/out$i" ||
    { echo "no reading near 25 from ${members[$i]}:"; cat "$dir/out$i"; fail=1; }
done
exit $fail
