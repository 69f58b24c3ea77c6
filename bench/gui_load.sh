#!/usr/bin/env bash
# gui_load.sh [--headless] [N...]: starts the program under Xvfb with N simulated instruments (default 16, then
# 32), every device window reading and the datalogger logging "Immediate" with its trend graph
# showing, and prints per run: the time from start to the main window on screen, and at steady
# state the program's CPU share of one core and its resident memory. With --headless it runs
# `vantrel-cli log` over the same instruments instead (no display, no window).
#
# Builds a release build in build-rel/ first (its bin/ is the program folder the bench writes
# "default.int" and "comports.txt" into). Environment: VANTREL_BENCH_WARMUP (s, default 15),
# VANTREL_BENCH_SECONDS (measured window, default 30), VANTREL_BENCH_BUILD (folder, default build-rel).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${VANTREL_BENCH_BUILD:-$root/build-rel}"
warmup="${VANTREL_BENCH_WARMUP:-15}"
seconds="${VANTREL_BENCH_SECONDS:-30}"
headless=0
if [ "${1:-}" = --headless ]; then headless=1; shift; fi
counts=("$@")
((${#counts[@]})) || counts=(16 32)

"$root/scripts/packages.sh" >/dev/null
"$root/scripts/build.sh" "$build" -DCMAKE_BUILD_TYPE=Release -DVANTREL_TESTS=OFF -DVANTREL_BENCH=OFF >/dev/null
bin="$build/bin"
work="$(mktemp -d /tmp/vantrel-gui-bench.XXXXXX)"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Thermometers and readouts that answer at their own pace, taken in turn; a bath is the first device.
profiles=("Dostmann 600" "Anville 415" "Hart 1529 Chub" "Brenlow RT -40" "Hart 1502 Readout"
          "Prema 3040 Precision Thermometer" "AOiP PHP 601" "Jofra DTI-1000")
tick=$(getconf CLK_TCK)

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
rss_mb() { awk '/^VmRSS/ {printf "%.0f", $2 / 1024}' "/proc/$1/status"; }
now_ms() { date +%s%3N; }

display=""
if [ "$headless" = 0 ]; then
  . "$root/scripts/xvfb_display.sh"
  start_xvfb 1600x1000
  pids+=("$XVFB_PID")
  display="$XVFB_DISPLAY"
fi

for n in "${counts[@]}"; do
  run="$work/$n"; mkdir -p "$run"
  sim_args=("Hart 7012 Calibration Bath@$run/tty0"); placements=("$run/tty0=Hart 7012 Calibration Bath")
  for ((i = 1; i < n; i++)); do
    name="${profiles[$(((i - 1) % ${#profiles[@]}))]}"
    sim_args+=("$name@$run/tty$i"); placements+=("$run/tty$i=$name")
  done
  : > "$bin/comports.txt"
  for ((i = 0; i < n; i++)); do printf '%s\r\n' "$run/tty$i" >> "$bin/comports.txt"; done
  "$bin/vantrel-sim" --temp 25.0 --noise 0.003 "${sim_args[@]}" >/dev/null 2>&1 &
  sim=$!; pids+=("$sim")
  for _ in $(seq 100); do [ -e "$run/tty$((n - 1))" ] && break; sleep 0.05; done
  "$bin/vantrel-cli" make-interface "$bin/default.int" "${placements[@]}" >/dev/null

  start=$(now_ms)
  shown=""
  # The program's own lines are kept: when it ends early they say why.
  if [ "$headless" = 1 ]; then
    "$bin/vantrel-cli" log "$bin/default.int" --interval 0 --out "$run/bench" >/dev/null 2>"$run/stderr" &
    app=$!; pids+=("$app")
  else
    DISPLAY="$display" "$bin/vantrel" --log "$run/bench" >/dev/null 2>"$run/stderr" &
    app=$!; pids+=("$app")
  fi
  for _ in $( ((headless)) || seq 2000); do
    if DISPLAY="$display" xwininfo -name "Brenlow Vantrel" 2>/dev/null | grep -q IsViewable; then shown=$(now_ms); break; fi
    kill -0 "$app" 2>/dev/null || break
    sleep 0.005
  done
  sleep "$warmup"
  if ! kill -0 "$app" 2>/dev/null; then
    status=0; wait "$app" || status=$?
    echo "$n instruments: the program ended early with exit status $status$( ((status > 128)) && echo " (signal $((status - 128)))"); it said:" >&2
    tail -n 20 "$run/stderr" >&2
    exit 1
  fi
  t0=$(cpu_ticks "$app"); w0=$(now_ms)
  sleep "$seconds"
  t1=$(cpu_ticks "$app"); w1=$(now_ms)
  lines=$(wc -l < "$run/bench.txt" 2>/dev/null || echo 0)
  awk -v n="$n" -v dt="$((t1 - t0))" -v tick="$tick" -v ms="$((w1 - w0))" -v rss="$(rss_mb "$app")" \
      -v startup="${shown:+$((shown - start))}" -v lines="$lines" -v headless="$headless" 'BEGIN {
    shown = headless ? "" : ", main window shown after " (startup == "" ? "(not seen)" : startup " ms")
    printf "%2d instruments%s: CPU %.1f %% of one core, resident %s MB%s, %d store-file lines\n",
           n, headless ? " (headless log)" : "", 100 * dt / tick / (ms / 1000), rss, shown, lines }'
  kill "$app" "$sim" 2>/dev/null || true
  wait "$app" "$sim" 2>/dev/null || true
done
