#!/usr/bin/env bash
# Sets everything up on a fresh Debian 12 machine and runs the demo: simulated instruments on
# pseudo-terminals and the program with a demo interface that reads them. Without a desktop it
# says so and runs the headless demo (the same instruments read by vantrel-cli).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/packages.sh"
"$root/scripts/build.sh" "$root/build" -DCMAKE_BUILD_TYPE=Release -DVANTREL_TESTS=OFF -DVANTREL_BENCH=OFF
bin="$root/build/bin"
links="${VANTREL_DEMO_DIR:-/tmp/vantrel-demo}"
mkdir -p "$links"

# The demo instruments: catalogue name and the link the program opens.
devices=(
  "Dostmann 600|$links/ttyP600"
  "Anville 415|$links/ttyANV415"
  "Hart 1529 Chub|$links/ttyHART1529"
  "Brenlow RT -40|$links/ttyRT40"
  "Hart 7012 Calibration Bath|$links/ttyBATH"
)
# The bath is the set-point provider: its process value follows a new set-point with a time
# constant of two minutes, run this many times faster than real time.
time_scale="${VANTREL_DEMO_TIME_SCALE:-4}"
sim_args=()
placements=()
: > "$bin/comports.txt"
for d in "${devices[@]}"; do
  name="${d%%|*}"; link="${d##*|}"
  sim_args+=("$name@$link")
  placements+=("$link=$name")
  printf '%s\r\n' "$link" >> "$bin/comports.txt"
done

"$bin/vantrel-sim" --temp 25.0 --noise 0.003 --time-scale "$time_scale" "${sim_args[@]}" &
sim_pid=$!
trap 'kill $sim_pid 2>/dev/null || true' EXIT
for _ in $(seq 50); do [ -e "${devices[-1]##*|}" ] && break; sleep 0.1; done

# The demo instruments sit on makers' tabs the palette keeps out of sight at first: show them all
# (View > Show every instrument).
printf 'ShowEveryInstrument=1\r\n' > "$bin/view.txt"
# A demo laboratory, so that the certificates the demo's runs make are whole ones (a lab's own
# "laboratory.txt" is left as it is).
[ -e "$bin/laboratory.txt" ] || printf '%s\n' "name=Demo Calibration Laboratory" "address=1 Bath Street, Demo Town" \
  "country=GB" "email=lab@example.org" "signer=Demo Signer" "role=Head of laboratory" > "$bin/laboratory.txt"

# Start the program with the demo interface as its default interface.
"$bin/vantrel-cli" make-interface "$bin/default.int" "${placements[@]}"

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ "${VANTREL_HEADLESS:-0}" != 1 ]; then
  # The bath heads for 40 degC, and the thermometers in it follow: the trend graph climbs.
  "$bin/vantrel-cli" setpoint "${devices[-1]%%|*}" "${devices[-1]##*|}" 40.0 --timeout 20 >/dev/null || true
  echo "Starting Brenlow Vantrel with the demo interface (simulated instruments in $links)."
  echo "Every device window starts reading and the datalogger logs in \"Immediate\" mode to $links/demo.txt;"
  echo "see its \"Trend Graph\" page. Type a set-point into the bath's Setpoint field and press Send,"
  echo "or choose the bath's Setpoint row as SP and a thermometer as Ref in the datalogger for a test."
  echo "A finished test records itself in the lab's record; afterwards: $bin/vantrel-cli record list"
  "$bin/vantrel" --log "$links/demo"
else
  echo "No desktop found (DISPLAY is not set): running the headless demo instead."
  echo "The simulated instruments are read with the program's own engines by vantrel-cli:"
  for d in "${devices[@]}"; do
    name="${d%%|*}"; link="${d##*|}"
    echo "== $name on $link"
    "$bin/vantrel-cli" read "$name" "$link" --count 4 --timeout 20 || true
  done
  bath="${devices[-1]%%|*}"; bath_link="${devices[-1]##*|}"
  echo "== $bath: new set-point 40.0 through the bath's Send, then its process value"
  "$bin/vantrel-cli" setpoint "$bath" "$bath_link" 40.0 --timeout 20 || true
  "$bin/vantrel-cli" read "$bath" "$bath_link" --count 6 --timeout 20 || true
  echo "== The datalogger without windows: every instrument logged to $links/demo.txt for 15 s"
  "$bin/vantrel-cli" log "$bin/default.int" --interval 0 --out "$links/demo" --duration 15 || true
  # Rows of the demo's channel table: 1 the Dostmann 600's first channel (the reference), 15 the
  # RT -40's first channel (the unit), 17 the bath's set-point.
  echo "== A calibration test of the RT -40 in the bath at 40 and 35 degC (a few minutes), recorded in the lab's record"
  "$bin/vantrel-cli" make-setup "$links/demo.tsu" --setpoints 40,35 --setpoint-row 17 --reference-row 1 \
    --stability 3 --readings 2 --interval 15 --spread 0.5 --offset 0.5 >/dev/null
  "$bin/vantrel-cli" run "$bin/default.int" "$links/demo.tsu" --out "$links/cal" --time-scale "$time_scale" \
    --unit 15=DEMO-RT40 --record "$links/demo-record.sqlite" --duration 600 >/dev/null || true
  "$bin/vantrel-cli" record list --record "$links/demo-record.sqlite" || true
  "$bin/vantrel-cli" history DEMO-RT40 --record "$links/demo-record.sqlite" || true
  echo "To see the windows, run this script from a desktop session (or under xvfb-run)."
fi
