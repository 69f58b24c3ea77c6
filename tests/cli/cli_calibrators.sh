#!/usr/bin/env bash
# vantrel-cli against every simulated dry-block calibrator, the pressure controller and the Kestra
# over pseudo-terminals: "read" prints readings (near the starting temperature; the controller is
# vented and set to zero at every start), "setpoint" sends 37.5 and returns once the Setpoint row
# shows it, and refusals and silence end with one clear line and a non-zero code.
set -u
bin="$1"
source "$(dirname "$0")/registered_members.sh"
registered_members calibrators
source "$(dirname "$0")/member_runs.sh"
start_members "Brenlow Kestra"

each read read NAME PATH --count 2 --timeout 40
for i in "${!members[@]}"; do
  near=$'\t[+]?25(\\.0+)?\t'
  [ "${members[$i]}" = "Mensor CPC3000" ] && near=$'^Setpoint\t[+]?0(\\.0+)?\t'
  grep -qE "$near" "$dir/read$i" || { echo "no expected reading from ${members[$i]}:"; cat "$dir/read$i"; fail=1; }
done

each setpoint setpoint NAME PATH 37.5 --timeout 40
for i in "${!members[@]}"; do
  grep -qE $'^Setpoint\t[+]?37\\.50*\t' "$dir/setpoint$i" ||
    { echo "set-point not shown by ${members[$i]}:"; cat "$dir/setpoint$i"; fail=1; }
done

# Refused before anything is sent: exit 4 and one line saying why.
expect 4 "between 0" setpoint "Techne Tecal 700" "$(tty_of "Techne Tecal 700")" 700.01
expect 4 "Invalid Temeperature" setpoint "Techne Tecal 700" "$(tty_of "Techne Tecal 700")" warm
expect 4 "four digits" setpoint "ASL Bxxx Block" "$(tty_of "ASL Bxxx Block")" 1000
expect 4 "Please enter a valid number." setpoint "Druck DBC Calibration Block" "$(tty_of "Druck DBC Calibration Block")" 12x
expect 3 "did not show set-point" setpoint "Brenlow Kestra" "$silent" 30 --timeout 3
expect 3 "no readable reply" read "Brenlow Kestra" "$silent" --timeout 3
exit $fail
