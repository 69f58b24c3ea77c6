#!/usr/bin/env bash
# Inputs the command line refuses before it opens a port or writes a file: counts that are not
# whole, times the timers cannot hold, set-points no source or file can take, coefficient files
# that are missing or damaged, outputs that cannot be written. Each gives its exit code and one
# line naming the value and the reason.
set -u
bin="$1"
dir="$(mktemp -d)"
# A finished run records itself in the lab's record of the data folder: keep that one in here too.
export XDG_DATA_HOME="$dir/xdg"
trap 'rm -rf "$dir"' EXIT
fail=0
cli="$bin/vantrel-cli"

# expect CODE MESSAGE ARGS... : vantrel-cli ARGS exits CODE and its first stderr line is MESSAGE
# (a wrong value is followed by the usage line of its command).
expect() {
  local want="$1" message="$2"; shift 2
  "$cli" "$@" >"$dir/out" 2>"$dir/err" </dev/null
  local code=$?
  [ "$code" -eq "$want" ] || { echo "$*: exit $code, expected $want"; fail=1; }
  [ "$(head -1 "$dir/err")" = "$message" ] || { echo "$*: message '$(head -1 "$dir/err")', expected '$message'"; fail=1; }
  if [ "$want" -eq 2 ]; then
    grep -q "^usage: vantrel-cli $1 " "$dir/err" || { echo "$*: no usage line"; fail=1; }
  fi
}

# Counts and times: refused before the port (which does not exist) is tried.
port="$dir/no-port"
count_reason="is not a whole number from 1 to 1000000"
time_reason="is not a time from 0.001 to 2147483 seconds"
while IFS='|' read -r option value reason; do
  expect 2 "vantrel-cli: $option $value $reason" read "Dostmann 600" "$port" "$option" "$value"
done <<TABLE
--count|0.5|$count_reason
--count|1e10|$count_reason
--count|0|$count_reason
--count|-3|$count_reason
--count|4x|$count_reason
--timeout|2147484|$time_reason
--timeout|0|$time_reason
--timeout|nan|$time_reason
--timeout|inf|$time_reason
TABLE
expect 2 "vantrel-cli: --timeout 2147484 $time_reason" setpoint "Hart 7012 Calibration Bath" "$port" 20 --timeout 2147484
printf 'x' >"$dir/lab.int"
expect 2 "vantrel-cli: --duration 1e9 $time_reason" log "$dir/lab.int" --interval 0 --out "$dir/log" --duration 1e9
expect 2 "vantrel-cli: --time-scale 0.5 is not a number from 1 to 10000" run "$dir/lab.int" "$dir/x.tsu" --out "$dir/r" \
  --time-scale 0.5
# The largest time that is still accepted reaches the port.
"$cli" read "Dostmann 600" "$port" --count 1000000 --timeout 2147483 >/dev/null 2>"$dir/err"
[ $? -eq 1 ] && grep -q "^vantrel-cli: cannot open $port: " "$dir/err" || { echo "largest values: $(cat "$dir/err")"; fail=1; }

# Set-points: plain decimals that fit the set-up file and the temperature-data record.
setup=(--setpoint-row 1 --reference-row 3)
# Each option once: the one under test is not among the others.
others() {
  local option="$1" kept=(--setpoints 20,30 "${setup[@]}") i
  for ((i = 0; i < ${#kept[@]}; i += 2)); do [ "${kept[i]}" = "$option" ] || printf '%s\n' "${kept[i]}" "${kept[i + 1]}"; done
}
while IFS='|' read -r option value reason; do
  mapfile -t rest < <(others "$option")
  expect 2 "vantrel-cli: $option: \"$value\" $reason" make-setup "$dir/cal.tsu" "${rest[@]}" "$option" "$value"
  [ -e "$dir/cal.tsu" ] && { echo "$option $value: a set-up file was written"; fail=1; rm -f "$dir/cal.tsu"; }
done <<'TABLE'
--setpoints|1e308|is not a plain decimal number (digits, a sign and one point)
--setpoints|-1e308|is not a plain decimal number (digits, a sign and one point)
--setpoints|inf|is not a plain decimal number (digits, a sign and one point)
--setpoints|12345678901|is longer than the 10 characters a test set-up holds
--park|1e308|is not a plain decimal number (digits, a sign and one point)
TABLE
"$cli" make-setup "$dir/cal.tsu" --setpoints 20,-10.5 "${setup[@]}" --park 25 || { echo "good set-up refused"; fail=1; }

# Coefficient files: missing ones are never created, damaged ones never used.
coeffs() { local name="$1"; shift; printf '%s\r\n' "$@" >"$dir/$name"; }
coeffs good.txt 0 0 1 0 0 0 1 0 SN1 0 0 0 0
coeffs option.txt 0 0 0 0 K 0 0 1 SN2 0 0 0 0
coeffs units.txt 0 0 0 0 4 0 7 1 SN3 0 0 0 0
coeffs switch.txt 0 0 0 0 4 0 0 yes SN4 0 0 0 0
coeffs its90.txt 0 0 0 0 9 0 1 1 SPRT 0 x 0 0
coeffs short.txt 0 0 1 0 0
#   file | message after "FILE: "
while IFS='|' read -r file message; do
  expect 1 "vantrel-cli: $dir/$file: $message" correct "$dir/$file" 1
  [ -s "$dir/out" ] && { echo "$file: values printed from a damaged file"; fail=1; }
done <<'TABLE'
option.txt|line 5 "K" is not a conversion from 0 to 9
units.txt|line 7 "7" is not output units from 0 to 2
switch.txt|line 8 "yes" is not 0 or 1 (conversion off or on)
its90.txt|Invalid Coefficient B
short.txt|has 5 lines; a coefficient file has 13
TABLE
expect 1 "vantrel-cli: cannot open $dir/missing.txt: No such file or directory" correct "$dir/missing.txt" 1
expect 1 "vantrel-cli: $dir: not a regular file" correct "$dir" 1

# A run refuses a missing or damaged --coeffs file before anything is opened or written.
"$cli" make-interface "$dir/lab.int" "$port=Dostmann 600" || exit 1
expect 1 "vantrel-cli: cannot open $dir/typo.txt: No such file or directory" run "$dir/lab.int" "$dir/cal.tsu" \
  --out "$dir/runs/cal" --coeffs "$dir/typo.txt"
[ -e "$dir/typo.txt" ] && { echo "run created the --coeffs file"; fail=1; }
expect 1 "vantrel-cli: $dir/option.txt: line 5 \"K\" is not a conversion from 0 to 9" run "$dir/lab.int" "$dir/cal.tsu" \
  --out "$dir/runs/cal" --coeffs "$dir/option.txt"
[ -e "$dir/runs" ] && { echo "a refused run made its output folder"; fail=1; }

# Outputs that cannot be written are refused in one line, before the (missing) port is tried.
touch "$dir/plain"
mkdir -p "$dir/taken.txt"
for command in log run; do
  if [ "$command" = log ]; then args=(log "$dir/lab.int" --interval 0); else args=(run "$dir/lab.int" "$dir/cal.tsu" --coeffs "$dir/good.txt"); fi
  expect 1 "vantrel-cli: cannot write $dir/plain/sub: Not a directory" "${args[@]}" --out "$dir/plain/sub/base"
  [ "$(wc -l <"$dir/err")" -eq 1 ] || { echo "$command: more than one line: $(cat "$dir/err")"; fail=1; }
  expect 1 "vantrel-cli: cannot write $dir/taken.txt: Is a directory" "${args[@]}" --out "$dir/taken"
  [ "$(wc -l <"$dir/err")" -eq 1 ] || { echo "$command: more than one line: $(cat "$dir/err")"; fail=1; }
done
# An option given twice is refused by every command, before anything is opened or written,
# rather than one of its values being kept.
twice="is given more than once"
expect 2 "vantrel-cli: --count $twice" read "Dostmann 600" "$port" --count 2 --count 3
expect 2 "vantrel-cli: --timeout $twice" read "Dostmann 600" "$port" --timeout 2 --count 1 --timeout 3
expect 2 "vantrel-cli: --out $twice" log "$dir/lab.int" --interval 0 --out "$dir/a" --out "$dir/b"
expect 2 "vantrel-cli: --duration $twice" run "$dir/lab.int" "$dir/cal.tsu" --out "$dir/a" --duration 5 --duration 6
expect 2 "vantrel-cli: --timeout $twice" setpoint "Hart 7012 Calibration Bath" "$port" 20 --timeout 5 --timeout 6
expect 2 "vantrel-cli: --reference $twice" still "$dir/still" --reference a --reference b
expect 2 "vantrel-cli: --device $twice" link serve "$dir/lab.int" --device 1 --device 2
expect 2 "vantrel-cli: --address $twice" link receive --address 1 --address 2
expect 2 "vantrel-cli: --model $twice" fit "$dir/x.ctd" --model poly --model cvd
expect 2 "vantrel-cli: --park $twice" make-setup "$dir/twice.tsu" --setpoints 20,30 "${setup[@]}" --park 25 --park 30
[ -e "$dir/twice.tsu" ] && { echo "make-setup with a repeated option wrote its file"; fail=1; }
for made in "$dir/a.txt" "$dir/a.mpf" "$dir/b.txt" "$dir/still"*; do
  [ -e "$made" ] && { echo "a refused command made $made"; fail=1; }
done
# read's --setting gathers a list: given twice it is no repetition.
"$cli" read "Dostmann 600" "$port" --setting a=1 --setting b=2 >/dev/null 2>"$dir/err"
[ $? -eq 2 ] && grep -q 'has no setting a accepting "1"' "$dir/err" || { echo "--setting list: $(cat "$dir/err")"; fail=1; }
# The order of --setting is free: an address the FFi2 shows only once its highest address is chosen
# is taken before that choice too; the command goes on to the port (exit 1), past the settings.
"$cli" read FFi2 "$port" --setting "Address 3=TRUE" --setting "Select Highest Address:=3" >/dev/null 2>"$dir/err"
[ $? -eq 1 ] && ! grep -q 'has no setting' "$dir/err" || { echo "--setting order: $(cat "$dir/err")"; fail=1; }

# make-setup reads its counts and rows as the other commands do: whole numbers, nothing around.
while IFS='|' read -r option value range; do
  mapfile -t rest < <(others "$option")
  expect 2 "vantrel-cli: $option $value is not a whole number from $range" make-setup "$dir/n.tsu" "${rest[@]}" \
    "$option" "$value"
done <<'TABLE'
--stability|+5|2 to 20
--stability| 5|2 to 20
--readings|5.0|2 to 20
--readings|21|2 to 20
--reference-row|0|1 to 1000
--setpoint-row|1e2|0 to 1000
TABLE
expect 2 "vantrel-cli: --interval 7s is not a number of seconds" make-setup "$dir/n.tsu" --setpoints 20,30 "${setup[@]}" \
  --interval 7s
expect 2 "vantrel-cli: the datalogger logs at 0 (Immediate), 15, 30, 60 seconds or 5 to 60 minutes in steps of 5 (300 ... 3600 seconds), not every 7 s" \
  make-setup "$dir/n.tsu" --setpoints 20,30 "${setup[@]}" --interval 7
expect 2 "vantrel-cli: --spread: \"0,5\" is not a plain decimal number (digits, a sign and one point)" \
  make-setup "$dir/n.tsu" --setpoints 20,30 "${setup[@]}" --spread 0,5
[ -e "$dir/n.tsu" ] && { echo "a refused make-setup wrote its file"; fail=1; }

# make-interface without a single PORT=DEVICE would write a file no load accepts.
expect 2 "vantrel-cli: make-interface needs at least one PORT=DEVICE" make-interface "$dir/none.int"
[ -e "$dir/none.int" ] && { echo "make-interface wrote a file without devices"; fail=1; }
exit $fail
