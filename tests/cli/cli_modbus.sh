#!/usr/bin/env bash
# vantrel-cli against every simulated Modbus member over pseudo-terminals, and the networked block
# at 127.0.0.1:PORT: "read" prints readings near the starting temperature (the Eurotherm once as
# Modbus, once answering EI-Bisynch), "setpoint" returns once the first row shows the set-point, a
# set-point the register cannot hold is refused with one line, and silence ends non-zero.
set -u
bin="$1"
dir="$(mktemp -d)"
members=(
  "Eurotherm PID" "RKC-FB900" "Accurate Thermal FTB" "Brenlow Liquid Bath" "FFi2" "FFi3" "Brenlow M-Block"
  "Brenlow N-Block" "Eurotherm PID"
)
options=("" "" "" "" "" "" "" "" ",protocol=bisynch")
specs=()
vary="${VANTREL_SIM_VARY:+,vary=1}"  # as member_runs.sh, sourced below
for i in "${!members[@]}"; do specs+=("${members[$i]}@$dir/tty$i${options[$i]}$vary"); done
silent="$dir/silent"
specs+=("RKC-FB900@$silent,fault=silence" "Brenlow Advanced@tcp:0$vary")
"$bin/vantrel-sim" --noise 0 --time-scale 600 "${specs[@]}" >"$dir/sim.out" &
sim=$!
trap 'kill $sim 2>/dev/null; rm -rf "$dir"' EXIT
for _ in $(seq 50); do grep -q "Brenlow Advanced on" "$dir/sim.out" 2>/dev/null && break; sleep 0.1; done
# The networked block takes its address where the others take a port.
block="$(sed -n 's/^Brenlow Advanced on \(127\.0\.0\.1:[0-9]*\).*/\1/p' "$dir/sim.out")"
members+=("Brenlow Advanced")
paths=()
paths[${#members[@]}-1]="$block"
fail=0
. "$(dirname "$0")/member_runs.sh"
# The list carries each member's own options; it must still be every Modbus member there is.
. "$(dirname "$0")/registered_members.sh"
members_match modbus

each read read NAME PATH --count 2 --timeout 40
for i in "${!members[@]}"; do
  grep -qE $'\t25(\\.0+)?\t' "$dir/read$i" || { echo "no reading near 25 from ${members[$i]}:"; cat "$dir/read$i"; fail=1; }
done

each setpoint setpoint NAME PATH 12.5 --timeout 40
for i in "${!members[@]}"; do
  grep -qE $'^(Setpoint|A1-Reg 80)\t12\\.50*\t' "$dir/setpoint$i" ||
    { echo "set-point not shown by ${members[$i]}:"; cat "$dir/setpoint$i"; fail=1; }
done

expect 4 "3276.7" setpoint "RKC-FB900" "$dir/tty1" 3276.8
expect 4 "6553.5" setpoint "Accurate Thermal FTB" "$dir/tty2" -1
expect 3 "did not show set-point" setpoint "RKC-FB900" "$silent" 30 --timeout 3
expect 3 "no readable reply" read "RKC-FB900" "$silent" --timeout 3
exit $fail
