#!/usr/bin/env bash
# vantrel-cli reads each precision readout from its simulated instrument over a pseudo-terminal:
# the default rows ("A0" in Celsius, "B0" in probe output for the configure-then-measure readouts),
# an expansion card ticked through --setting (its rows carry their own channel's reading), an
# LF-only reply ending that keeps every digit, and a non-zero status that must not pass for a
# reading. With VANTREL_SIM_VARY=1 every instrument answers in the other forms its protocol allows
# (signed values, blanks, bare FETCH numbers) and the same rows must be read.
set -u
bin="$1"
dir="$(mktemp -d)"
vary="${VANTREL_SIM_VARY:+,vary=1}"
specs=(
  "Cropico 3001@$dir/cropico$vary"
  "Techne Accu-Temp ll@$dir/accu$vary"
  "Techne Accu-Temp ll@$dir/accu_lf,ending=lf$vary"
  "Techne Accu-Temp ll@$dir/accu_card$vary"
  "Labfacility Tempmaster@$dir/tempmaster$vary"
  "Labcal Plus@$dir/labcal$vary"
  "Labcal Plus@$dir/labcal_bad,status=3$vary"
  "Brenlow RT-31@$dir/rt31$vary"
)
"$bin/vantrel-sim" --noise 0 "${specs[@]}" >/dev/null &
sim=$!
trap 'kill $sim 2>/dev/null; rm -rf "$dir"' EXIT
for _ in $(seq 50); do [ -e "$dir/rt31" ] && break; sleep 0.1; done

readers=()
read_into() {  # out device port [args...]: runs in the background, its exit code kept beside
  local out="$1"; shift
  ( "$bin/vantrel-cli" read "$@" >"$dir/$out.out" 2>&1; echo $? >"$dir/$out.rc" ) &
  readers+=($!)
}
read_into cropico "Cropico 3001" "$dir/cropico" --count 3 --timeout 40
read_into accu "Techne Accu-Temp ll" "$dir/accu" --count 3 --timeout 40
read_into accu_lf "Techne Accu-Temp ll" "$dir/accu_lf" --count 2 --timeout 40
read_into accu_card "Techne Accu-Temp ll" "$dir/accu_card" --count 2 --timeout 40 \
  --setting "B Expansion Fitted=TRUE" --setting "A0 Probe=Thermocouple"
read_into tempmaster "Labfacility Tempmaster" "$dir/tempmaster" --count 2 --timeout 40 --setting "Input B Units=Kelvin"
read_into labcal "Labcal Plus" "$dir/labcal" --count 2 --timeout 40
read_into labcal_bad "Labcal Plus" "$dir/labcal_bad" --count 1 --timeout 4
read_into rt31 "Brenlow RT-31" "$dir/rt31" --count 2 --timeout 40
wait "${readers[@]}"

fail=0
# Each readout has its own expectations below; together they must be every readout there is.
source "$(dirname "$0")/registered_members.sh"
members=()
for spec in "${specs[@]}"; do members+=("${spec%%@*}"); done
members_match readouts
expect() {  # out rc pattern
  local out="$1" rc="$2" pattern="$3"
  if [ "$(cat "$dir/$out.rc")" != "$rc" ] || ! grep -qP "$pattern" "$dir/$out.out"; then
    echo "FAILED: $out (exit $(cat "$dir/$out.rc"), wanted $rc and /$pattern/):"; cat "$dir/$out.out"; fail=1
  fi
}
expect cropico 0 '^A0\t\+?25\.000\tC$'
expect cropico 0 '^B0\t109\.6442\tProbe$'
expect accu 0 '^A0\t\+?25\.000\tC$'
expect accu 0 '^B0\t109\.6442\tProbe$'
expect accu_lf 0 '^A0\t\+?25\.000\tC$'
expect accu_card 0 '^A0\t\+?25\.000\tC$'
expect tempmaster 0 '^A0\t\+?25\.000\tCEL$'
expect tempmaster 0 '^B0\t\+?298\.200\tKEL$'
expect labcal 0 '^B0\t\+?25\.050\tCEL$'
expect labcal_bad 3 '^A0\t-1000\tCEL$'
expect rt31 0 '^A0\t\+?25\.000\tC$'
expect rt31 0 '^B0\t\+?25\.050\tC$'
exit $fail
