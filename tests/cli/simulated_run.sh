# Sourced by the shell tests that start from a finished calibration run: a simulated bath steps
# through 30, -10.5 and 0 degC with a reference and a unit under test in it, sped up 60 times.
# simulated_run BIN DIR: writes DIR/lab.int, DIR/cal.tsu and the run's files DIR/cal*, stops the
# simulator again and sets `unit` to the unit's temperature-data file; returns non-zero with a
# line on stdout when any step fails. The caller's EXIT trap kills "$sim" while it is set.
simulated_run() {
  local bin="$1" dir="$2"
  "$bin/vantrel-sim" --time-scale 60 --noise 0.002 "Hart 7012 Calibration Bath@$dir/bath,tau=40" \
    "Dostmann 600@$dir/p600" >/dev/null &
  sim=$!
  for _ in $(seq 50); do [ -e "$dir/p600" ] && break; sleep 0.1; done
  "$bin/vantrel-cli" make-interface "$dir/lab.int" "$dir/bath=Hart 7012 Calibration Bath" "$dir/p600=Dostmann 600" \
    >/dev/null || { echo "make-interface failed"; return 1; }
  # Rows: 1 bath set-point, 2 bath process value, 3 reference (P600 channel 1), 4 unit under test.
  "$bin/vantrel-cli" make-setup "$dir/cal.tsu" --setpoints 30,-10.5,0 --setpoint-row 1 --reference-row 3 \
    --stability 3 --readings 2 --interval 15 --spread 0.5 --offset 0.5 --park 25 >/dev/null \
    || { echo "make-setup failed"; return 1; }
  # The lab's record a finished run keeps stays in DIR.
  XDG_DATA_HOME="$dir/xdg" timeout 150 "$bin/vantrel-cli" run "$dir/lab.int" "$dir/cal.tsu" --out "$dir/cal" --time-scale 60 --duration 120 \
    >"$dir/run" 2>&1 || { echo "run failed: $(tail -3 "$dir/run")"; return 1; }
  kill "$sim" 2>/dev/null
  wait "$sim" 2>/dev/null
  sim=""
  unit="$(ls "$dir"/cal-4-*.ctd 2>/dev/null | head -1)"
  [ -n "$unit" ] || { echo "no temperature-data file of the unit: $(ls "$dir")"; return 1; }
}
