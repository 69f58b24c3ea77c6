#!/usr/bin/env bash
# screenshots.sh BIN_DIR [--offscreen] [OUT_DIR]: the main window with simulated instruments
# reading, the datalogger logging, the data viewer and the help viewer, at 800x600, then enlarged
# to 1600x1000, then back to 800x600; then the link windows of a serving and a client copy.
# vantrel-layout-check shows every view at each size, checks that every button is whole,
# reachable and uncovered, and saves OUT_DIR/<size>-<view>.png; the datalogger's run-state line in
# each state (<size>-run-state-<state>.png), its event log and the end-of-run summary window of
# the viewer's run (<size>-event-log.png, <size>-run-summary.png) are checked and saved too
# (default OUT_DIR: BIN_DIR/../screenshots). Runs under Xvfb, or with --offscreen without any
# display (the ctest). Exits non-zero when a check fails.
set -euo pipefail
bin="$(cd "$1" && pwd)"; shift
offscreen=0
if [ "${1:-}" = --offscreen ]; then offscreen=1; shift; fi
out="${1:-$bin/../screenshots}"
mkdir -p "$out"; out="$(cd "$out" && pwd)"
work="$(mktemp -d /tmp/vantrel-screens.XXXXXX)"
pids=()
# The simulator and Xvfb go with the script, and the scratch program folder.
trap 'kill "${pids[@]}" 2>/dev/null; wait 2>/dev/null; rm -rf "$work"' EXIT

# The demo's instruments, on a program folder of their own.
devices=("Dostmann 600" "Anville 415" "Hart 1529 Chub" "Brenlow RT -40" "Hart 7012 Calibration Bath")
sim_args=(); placements=()
for i in "${!devices[@]}"; do
  sim_args+=("${devices[$i]}@$work/tty$i"); placements+=("$work/tty$i=${devices[$i]}")
  printf '%s\r\n' "$work/tty$i" >> "$work/comports.txt"
done
ln -s "$bin/HelpHTML" "$work/HelpHTML"
printf 'ShowEveryInstrument=1\r\n' > "$work/view.txt"
"$bin/vantrel-sim" --temp 25.0 --noise 0.003 "${sim_args[@]}" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -e "$work/tty$((${#devices[@]} - 1))" ] && break; sleep 0.05; done
"$bin/vantrel-cli" make-interface "$work/default.int" "${placements[@]}" >/dev/null

# The data viewer shows a run whose second test point was skipped (left before the reference was
# stable), that point chosen: OUT_DIR/<size>-viewer.png and <size>-viewer-results.png.
export VANTREL_LAYOUT_VIEWER_RUN="$work/viewer-run-1-PRT 1-SN1.ctd"

sizes=(800x600 1600x1000 800x600)
if [ "$offscreen" = 1 ]; then
  QT_QPA_PLATFORM=offscreen "$bin/vantrel-layout-check" "$work" "$out" "${sizes[@]}"
else
  . "$(dirname "$0")/xvfb_display.sh"
  start_xvfb 1600x1000 || exit 1
  pids+=("$XVFB_PID")
  display="$XVFB_DISPLAY"
  DISPLAY="$display" QT_QPA_PLATFORM=xcb "$bin/vantrel-layout-check" "$work" "$out" "${sizes[@]}"
fi

# --- The link windows ----------------------------------------------------------------------------
# Two copies in calibration-service mode, each with a program folder of its own, on a link of their
# own: a serving copy reading a simulated RT-37 with its "I am the server" box ticked and "Server"
# pressed, and a client copy with "Client" pressed. vantrel-link-shots shows the Interface view
# over each link window, presses the link button again and checks that the window comes back in
# front; it saves OUT_DIR/<n>-<size>-link-server.png and -link-client.png.
link_dir="$work/link"
mkdir -p "$link_dir/server" "$link_dir/client"
for copy in server client; do
  printf 'TRUE\r\n' > "$link_dir/$copy/servicemode.txt"
  ln -s "$bin/HelpHTML" "$link_dir/$copy/HelpHTML"
done
"$bin/vantrel-sim" --temp 25.0 --noise 0.003 "Brenlow RT-37@$link_dir/ttyRT37" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -e "$link_dir/ttyRT37" ] && break; sleep 0.05; done
printf '%s\r\n' "$link_dir/ttyRT37" > "$link_dir/server/comports.txt"
"$bin/vantrel-cli" make-interface "$link_dir/server/default.int" "$link_dir/ttyRT37=Brenlow RT-37" >/dev/null
link_name="screens-$$-$RANDOM"
link_copy() {
  if [ "$offscreen" = 1 ]; then QT_QPA_PLATFORM=offscreen "$bin/vantrel-link-shots" "$@"
  else DISPLAY="$display" QT_QPA_PLATFORM=xcb "$bin/vantrel-link-shots" "$@"; fi
}
rm -f "$out/link-server.ready" "$out/link-client.done"
link_copy server "$link_dir/server" "$out" "$link_name" 800x600 1600x1000 &
server_copy=$!
pids+=($server_copy)
for _ in $(seq 400); do
  { [ -e "$out/link-server.ready" ] || ! kill -0 "$server_copy" 2>/dev/null; } && break
  sleep 0.1
done
link_failed=0
link_copy client "$link_dir/client" "$out" "$link_name" 800x600 1600x1000 || link_failed=1
touch "$out/link-client.done"
wait "$server_copy" || link_failed=1
rm -f "$out/link-server.ready" "$out/link-client.done"
[ "$link_failed" = 0 ] || { echo "link windows: a check failed" >&2; exit 1; }
# -------------------------------------------------------------------------------------------------

echo "screenshots in $out"
