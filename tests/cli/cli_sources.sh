#!/usr/bin/env bash
# vantrel-cli against every simulated temperature source over pseudo-terminals: "read" prints
# readings near the starting temperature, "setpoint" sends one set-point and returns once the
# Setpoint row shows it, and refusals and silence end with one clear line and a non-zero code.
set -u
bin="$1"
dir="$(mktemp -d)"
members=(
  "Hart Dry-Well Calibrator" "Fluke 9142P Well" "Fluke Compact Bath" "Fluke Micro Bath" "Hart Furnace"
  "Hart 7012 Calibration Bath" "Hart Surface Probe Calibrator" "Julabo Calibration Bath"
  "Lauda Ecoline Staredition" "Haake B7 Liquid Bath"
)
specs=()
for i in "${!members[@]}"; do specs+=("${members[$i]}@$dir/tty$i"); done
silent="$dir/silent"
specs+=("Haake B7 Liquid Bath@$silent,fault=silence")
"$bin/vantrel-sim" --noise 0 --time-scale 600 "${specs[@]}" >/dev/null &
sim=$!
trap 'kill $sim 2>/dev/null; rm -rf "$dir"' EXIT
for _ in $(seq 50); do [ -e "$silent" ] && break; sleep 0.1; done
fail=0

# Runs one command per member in parallel; $1 names the step, the rest is the command with
# NAME and PATH standing for the member.
each() {
  local step="$1"; shift
  local pids=()
  for i in "${!members[@]}"; do
    local args=()
    for a in "$@"; do
      a="${a//NAME/${members[$i]}}"; args+=("${a//PATH/$dir/tty$i}")
    done
    "$bin/vantrel-cli" "${args[@]}" >"$dir/$step$i" 2>&1 &
    pids+=($!)
  done
  for i in "${!members[@]}"; do
    if ! wait "${pids[$i]}"; then echo "FAILED $step: ${members[$i]}"; cat "$dir/$step$i"; fail=1; fi
  done
}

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
expect() {
  local code="$1" pattern="$2"; shift 2
  local out rc
  out="$("$bin/vantrel-cli" "$@" 2>&1 >/dev/null)"; rc=$?
  if [ "$rc" != "$code" ] || [ "$(printf '%s\n' "$out" | wc -l)" != 1 ] || ! grep -q "$pattern" <<<"$out"; then
    echo "FAILED: vantrel-cli $* gave $rc: $out"; fail=1
  fi
}
expect 4 "range" setpoint "Haake B7 Liquid Bath" "$dir/tty9" 2000
expect 4 "not a valid setpoint" setpoint "Lauda Ecoline Staredition" "$dir/tty8" 12x
expect 4 "too long" setpoint "Hart Furnace" "$dir/tty4" 1234567890123456789
expect 3 "did not show set-point" setpoint "Haake B7 Liquid Bath" "$silent" 30 --timeout 3
expect 2 "takes no set-point" setpoint "Dostmann 600" "$dir/tty0" 30
exit $fail
