#!/usr/bin/env bash
# vantrel-cli setpoint refuses, before anything is sent, a set-point outside the source's range or
# wider than its field: exit 4 and one line naming the value and the range, and the simulated
# source keeps the set-point it had (25, the starting temperature).
set -u
bin="$1"
members=(
  "Hart 7012 Calibration Bath" "Brenlow Kestra" "Julabo Calibration Bath" "Mensor CPC3000" "Eurotherm PID"
  "Techne Block"
)
source "$(dirname "$0")/member_runs.sh"
member_specs
serve "$dir/tty$((${#members[@]} - 1))" --noise 0 "${specs[@]}"

# A slip of several digits, and what a field of nine characters would show cut ("+123456.7").
expect 4 "99999999 is outside the set-point range of HART 7012 Bath (-200 to 1200)" \
  setpoint "Hart 7012 Calibration Bath" "$dir/tty0" 99999999
expect 4 "123456.78 does not fit the calibrator's 9-character set-point field" \
  setpoint "Brenlow Kestra" "$dir/tty1" 123456.78
expect 4 "100 does not fit the calibrator's 9-character set-point field" setpoint "Brenlow Kestra" "$dir/tty1" 100
expect 4 "1200.5 is outside the set-point range" setpoint "Julabo Calibration Bath" "$dir/tty2" 1200.5
expect 4 "273.15 is outside the set-point range" setpoint "Julabo Calibration Bath" "$dir/tty2" -273.15
expect 4 "200000 is outside the set-point range of Mensor CPC3000 (-1000 to 100000)" \
  setpoint "Mensor CPC3000" "$dir/tty3" 200000
expect 4 "5000 is outside the set-point range" setpoint "Eurotherm PID" "$dir/tty4" 5000
expect 4 "9999.99 is outside the set-point range" setpoint "Techne Block" "$dir/tty5" 9999.99

# Nothing reached the instruments: each still shows the set-point it started with (the Mensor is
# vented to zero at every start, and the Techne shows only its block temperature).
each read read NAME PATH --count 2 --timeout 40
for i in 0 1 2 4; do
  grep -qE $'^Setpoint\t[+]?25(\\.0+)?\t' "$dir/read$i" ||
    { echo "set-point changed on ${members[$i]}:"; cat "$dir/read$i"; fail=1; }
done
exit $fail
