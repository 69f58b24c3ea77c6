#!/usr/bin/env bash
# vantrel-cli against every simulated temperature source over pseudo-terminals: "read" prints
# readings near the starting temperature, "setpoint" sends one set-point and returns once the
# Setpoint row shows it, and refusals and silence end with one clear line and a non-zero code.
set -u
bin="$1"
source "$(dirname "$0")/registered_members.sh"
registered_members sources
source "$(dirname "$0")/member_runs.sh"
start_members "Haake B7 Liquid Bath"

each read read NAME PATH --count 2 --timeout 40
for i in "${!members[@]}"; do
  grep -qE $'\t25(\\.0+)?\t' "$dir/read$i" || { echo "no reading near 25 from ${members[$i]}:"; cat "$dir/read$i"; fail=1; }
done

each setpoint setpoint NAME PATH -12.5 --timeout 40
for i in "${!members[@]}"; do
  grep -qE $'^Setpoint\t-12\\.50*\t' "$dir/setpoint$i" ||
    { echo "set-point not shown by ${members[$i]}:"; cat "$dir/setpoint$i"; fail=1; }
done

# Refused before anything is sent: exit 4 and one line saying why.
expect 4 "range" setpoint "Haake B7 Liquid Bath" "$(tty_of "Haake B7 Liquid Bath")" 2000
expect 4 "not a valid setpoint" setpoint "Lauda Ecoline Staredition" "$(tty_of "Lauda Ecoline Staredition")" 12x
expect 4 "too long" setpoint "Hart Furnace" "$(tty_of "Hart Furnace")" 1234567890123456789
expect 3 "did not show set-point" setpoint "Haake B7 Liquid Bath" "$silent" 30 --timeout 3
expect 2 "takes no set-point" setpoint "Dostmann 600" "$dir/tty0" 30
exit $fail
