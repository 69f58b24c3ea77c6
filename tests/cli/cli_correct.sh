#!/usr/bin/env bash
# vantrel-cli correct: coefficient files of each conversion, fault codes, damaged and missing files.
set -u
bin="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
fail=0

# coeffs NAME LINE... : writes the lines, each ending CR LF.
coeffs() { local name="$1"; shift; printf '%s\r\n' "$@" >"$dir/$name"; }
# expect NAME WANTED VALUE... : the command's output must be WANTED (lines joined by spaces).
expect() {
  local name="$1" wanted="$2"; shift 2
  local got
  got="$("$bin/vantrel-cli" correct "$dir/$name" "$@" 2>"$dir/err" | tr '\n' ' ' | sed 's/ $//')"
  [ "$got" = "$wanted" ] || { echo "$name $*: expected '$wanted', got '$got'"; fail=1; }
}
# near NAME VALUE WANTED TOLERANCE : one corrected value within TOLERANCE of WANTED.
near() {
  local got
  got="$("$bin/vantrel-cli" correct "$dir/$1" "$2" 2>/dev/null)"
  awk -v g="$got" -v w="$3" -v t="$4" 'BEGIN { d = g - w; if (d < 0) d = -d; exit !(g != "" && d <= t) }' ||
    { echo "$1 $2: expected $3 +- $4, got '$got'"; fail=1; }
}

coeffs none.txt 0 0 1 0 0 0 1 0 SN1 0 0 0 0
expect none.txt "12.5 -0.1 -5000" 12.5 -0.1 abc

coeffs curvefit.txt 0 0 1 0.5 0 0 1 1 SN2 0 0 0 0
expect curvefit.txt "10.5 -1.5" 10 -2

# Type K, millivolts, no deviation: 10 mV is about 246.2 degC; the published table's 20.644 mV is 500 degC.
coeffs typek.txt 0 0 0 0 4 0 0 1 SN3 0 0 0 0
near typek.txt 10 246.2 0.05
near typek.txt 20.644 500 0.06

# ITS-90 with Rwtp 25.5 and no deviation: the water triple point is 0.01 degC; R = 0 is a fault.
coeffs its90.txt 0 0 0 0 9 0 1 1 SPRT 0 25.5 0 0
near its90.txt 25.5 0.01 0.00015
expect its90.txt "-2000 -5000" 0 x

# A coefficient that is not a number is reported, and nothing is corrected with a damaged file.
coeffs badcoeff.txt 0 0 x 0 0 0 1 1 SN4 0 0 0 0
expect badcoeff.txt "" 7
grep -q "Invalid Coefficient C" "$dir/err" || { echo "invalid coefficient not reported"; fail=1; }

# Values outside the published range of the chosen function still get the outermost polynomial's
# result, with a warning naming the range as the reference data publish it; values that cannot
# be converted print the fault code and end non-zero.
data="$(dirname "$0")/../../src/thermometry/reference_data"
k_range="$(awk '$1 == "TYPE" && $2 == "K" { if (lo == "") lo = $4; hi = $5 } END { print lo " mV to " hi " mV" }' \
  "$data/tc_inverse_coefficients.txt")"
sprt_range="$(awk '$1 == "FIXEDPOINT" { for (i = 1; i < NF; i++) if ($i == "T90_C") t[++n] = $(i + 1) }
  END { print t[1] " °C to " t[n] " °C" }' "$data/its90_prt.txt")"
outside="lies outside the published range of the"
#   file | value | exit code | the one stderr line (a pattern; empty: nothing on stderr)
while IFS='|' read -r file value code line; do
  "$bin/vantrel-cli" correct "$dir/$file" "$value" >"$dir/out" 2>"$dir/err"
  got=$?
  [ "$got" -eq "$code" ] || { echo "$file $value: exit $got, expected $code"; fail=1; }
  [ -s "$dir/out" ] || { echo "$file $value: no result printed"; fail=1; }
  if [ -z "$line" ]; then
    [ -s "$dir/err" ] && { echo "$file $value: unexpected '$(cat "$dir/err")'"; fail=1; }
  else
    [ "$(wc -l <"$dir/err")" -eq 1 ] && grep -qxE -- "$line" "$dir/err" ||
      { echo "$file $value: '$(cat "$dir/err")', expected /$line/"; fail=1; }
  fi
done <<TABLE
typek.txt|-10|0|vantrel-cli: warning: -10 mV $outside Type K Thermocouple inverse polynomials \($k_range\); the outermost polynomial's result is given
typek.txt|60|0|vantrel-cli: warning: 60 mV $outside Type K Thermocouple inverse polynomials \($k_range\); the outermost polynomial's result is given
typek.txt|10|0|
its90.txt|200|0|vantrel-cli: warning: 4820\.[0-9]+ °C $outside ITS-90 SPRT reference functions \($sprt_range\); the outermost polynomial's result is given
its90.txt|25.5|0|
its90.txt|0|1|vantrel-cli: "0" cannot be converted \(-2000\)
none.txt|abc|1|vantrel-cli: "abc" cannot be converted \(-5000\)
TABLE
[ "$k_range" = " mV to  mV" ] && { echo "no Type K range in the reference data"; fail=1; }

# Short and missing files are refused with a reason.
coeffs short.txt 1 2 3
"$bin/vantrel-cli" correct "$dir/short.txt" 1 >/dev/null 2>"$dir/err" && { echo "short file accepted"; fail=1; }
grep -q "coefficient file" "$dir/err" || { echo "no reason for a short file"; fail=1; }
"$bin/vantrel-cli" correct "$dir/missing.txt" 1 >/dev/null 2>"$dir/err" && { echo "missing file accepted"; fail=1; }
grep -q "cannot open" "$dir/err" || { echo "no reason for a missing file"; fail=1; }
[ -e "$dir/missing.txt" ] && { echo "missing file was created"; fail=1; }
"$bin/vantrel-cli" correct "$dir/none.txt" >/dev/null 2>&1
[ $? -eq 2 ] || { echo "no values: usage expected"; fail=1; }
exit $fail
