#!/usr/bin/env bash
# Outputs never land on inputs, and set-ups that cannot pass are refused: `log`/`run --out BASE`
# whose "BASE.txt" is the interface file, the set-up or the --coeffs file (also through a link or
# "dir/..") is refused before anything is written; a spread tolerance of 0 or below (or a
# negative offset limit) can never be met and is refused by make-setup and by run; a set-point
# with more decimals than a set-point keeps is refused, and a source that keeps fewer decimals
# than it was sent says so.
set -u
bin="$1"
dir="$(mktemp -d)"
# A finished run records itself in the lab's record of the data folder: keep that one in here too.
export XDG_DATA_HOME="$dir/xdg"
sim=""
trap 'kill $sim 2>/dev/null; wait 2>/dev/null; rm -rf "$dir"' EXIT
cli="$bin/vantrel-cli"
"$bin/vantrel-sim" --noise 0.01 "Hart 7012 Calibration Bath@$dir/bath" "Dostmann 600@$dir/p600" \
  "Lauda Ecoline Staredition@$dir/lauda" >/dev/null &
sim=$!
for _ in $(seq 100); do [ -e "$dir/lauda" ] && break; sleep 0.1; done
fail=0

# expect CODE PATTERN COMMAND...: the exit code and a line of stderr.
expect() {
  local want="$1" pattern="$2"
  shift 2
  timeout 60 "$cli" "$@" >"$dir/out" 2>"$dir/err"
  local code=$?
  [ $code -eq "$want" ] || { echo "$*: exit $code, expected $want: $(tail -2 "$dir/err")"; fail=1; }
  grep -qE -- "$pattern" "$dir/err" || { echo "$*: stderr '$(cat "$dir/err")', expected /$pattern/"; fail=1; }
}

# An interface file named like a store-file, a set-up and a coefficient file.
"$cli" make-interface "$dir/lab.txt" "$dir/bath=Hart 7012 Calibration Bath" "$dir/p600=Dostmann 600" || exit 1
ln -s lab.txt "$dir/linked.txt"
mkdir "$dir/sub"
"$cli" make-setup "$dir/cal.txt" --setpoints 25,25.5 --setpoint-row 1 --reference-row 3 --stability 2 --readings 2 \
  --interval 15 --spread 1 --offset 1 || exit 1
printf '%s\r\n' 0 0 1 0 0 0 1 0 SN1 0 0 0 0 >"$dir/coeffs.txt"
before=$(cat "$dir/lab.txt" "$dir/cal.txt" "$dir/coeffs.txt" | md5sum)

expect 2 "$dir/lab.txt is $dir/lab.txt, the interface file of the command; choose another --out" \
  log "$dir/lab.txt" --interval 0 --out "$dir/lab" --duration 2
expect 2 "the interface file of the command" log "$dir/lab.txt" --interval 0 --out "$dir/linked" --duration 2
expect 2 "the interface file of the command" log "$dir/lab.txt" --interval 0 --out "$dir/sub/../lab" --duration 2
expect 2 "the interface file of the command" run "$dir/lab.txt" "$dir/cal.txt" --out "$dir/lab" --duration 2
expect 2 "the test set-up file of the command" run "$dir/lab.txt" "$dir/cal.txt" --out "$dir/cal" --duration 2
expect 2 "the reference coefficients file of the command" \
  run "$dir/lab.txt" "$dir/cal.txt" --coeffs "$dir/coeffs.txt" --out "$dir/coeffs" --duration 2
[ "$(cat "$dir/lab.txt" "$dir/cal.txt" "$dir/coeffs.txt" | md5sum)" = "$before" ] \
  || { echo "an input was written to"; fail=1; }

# Tolerances no point can meet.
for spread in 0 0.0 -0.5; do
  expect 2 "--spread: \"$spread\" can never be met" make-setup "$dir/never.tsu" --setpoints 25,30 --setpoint-row 1 \
    --reference-row 3 --spread "$spread"
done
expect 2 "--offset: \"-0.1\" can never be met" make-setup "$dir/never.tsu" --setpoints 25,30 --setpoint-row 1 \
  --reference-row 3 --offset -0.1
[ -e "$dir/never.tsu" ] && { echo "a refused set-up was written"; fail=1; }
# A set-up written elsewhere: the run refuses it before any device opens a test.
"$cli" make-setup "$dir/zero.tsu" --setpoints 25,30 --setpoint-row 1 --reference-row 3 --spread 7.75 || exit 1
sed -i 's/7\.75/0.00/' "$dir/zero.tsu"
expect 2 "spread tolerance \"0.00\" can never be met" run "$dir/lab.txt" "$dir/zero.tsu" --out "$dir/zero" --duration 5
[ -e "$dir/zero.txt" ] && { echo "the refused run wrote a store-file"; fail=1; }

# Set-points keep two decimals: more is refused, trailing zeros are no more.
expect 2 "--setpoints: \"30.125\" has more than the two decimals a set-point keeps \(it would be sent as 30.1[23]\)" \
  make-setup "$dir/fine.tsu" --setpoints 30.125,20 --setpoint-row 1 --reference-row 3
expect 2 "--park: \"25.005\" has more than the two decimals" \
  make-setup "$dir/fine.tsu" --setpoints 30,20 --setpoint-row 1 --reference-row 3 --park 25.005
"$cli" make-setup "$dir/fine.tsu" --setpoints 30.100,20.25 --setpoint-row 1 --reference-row 3 \
  || { echo "30.100 was refused"; fail=1; }
"$cli" make-setup "$dir/fine.tsu" --setpoints 25,33.33 --setpoint-row 1 --reference-row 3 || exit 1
sed -i 's/33\.33/3.333/' "$dir/fine.tsu"
expect 2 "set-point \"3.333\" has more than the two decimals" run "$dir/lab.txt" "$dir/fine.tsu" --out "$dir/fine"

# The Lauda's set-point field keeps one decimal: the set-point goes out rounded, and it is said.
expect 0 "vantrel-cli: Lauda Ecoline Staredition took set-point 25.16 as 25.2: its set-point field keeps 1 decimal" \
  setpoint "Lauda Ecoline Staredition" "$dir/lauda" 25.16 --timeout 40
timeout 60 "$cli" setpoint "Lauda Ecoline Staredition" "$dir/lauda" 25.5 --timeout 40 >"$dir/out" 2>"$dir/err" \
  || { echo "set-point 25.5 failed: $(cat "$dir/err")"; fail=1; }
grep -q "took set-point" "$dir/err" && { echo "a set-point shown as sent was said to be rounded: $(cat "$dir/err")"; fail=1; }
exit $fail
