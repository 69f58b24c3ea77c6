#!/usr/bin/env bash
# vantrel-cli reads every thermometer and readout, and every precision thermometer, from its
# simulated instrument over a pseudo-terminal, all at once, and each must print valid readings.
set -u
bin="$1"
source "$(dirname "$0")/registered_members.sh"
registered_members thermometers precision
source "$(dirname "$0")/member_runs.sh"
member_specs
serve "$dir/tty$((${#members[@]} - 1))" --noise 0 "${specs[@]}"
each out read NAME PATH --count 2 --timeout 40
for i in "${!members[@]}"; do
  grep -qE $'\t\+?25(\\.0[0-9]*)?\t' "$dir/out$i" ||
    { echo "no reading near 25 from ${members[$i]}:"; cat "$dir/out$i"; fail=1; }
done
exit $fail
