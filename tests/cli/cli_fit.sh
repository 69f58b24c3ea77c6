#!/usr/bin/env bash
# vantrel-cli fit on the temperature-data file of a calibration run against simulated
# instruments: the unit's correction line, its residuals as the run's own means give them, the
# "ReferenceCoeffs.txt" that makes the unit a reference (checked through vantrel-cli correct),
# and the refusals, each with a message and a non-zero exit.
set -u
bin="$1"
dir="$(mktemp -d)"
sim=""
trap '[ -n "$sim" ] && kill "$sim" 2>/dev/null; rm -rf "$dir"' EXIT
fail=0

. "$(dirname "$0")/simulated_run.sh"
simulated_run "$bin" "$dir" || exit 1

# fit EXPECTED_CODE ARGS...: runs vantrel-cli fit with stdout in $dir/out and stderr in $dir/err.
fit() {
  local want="$1"; shift
  "$bin/vantrel-cli" fit "$@" >"$dir/out" 2>"$dir/err" </dev/null
  local code=$?
  [ "$code" -eq "$want" ] || { echo "fit $*: exit $code, expected $want ($(head -2 "$dir/err"))"; fail=1; }
}

# A straight line through the three points: A and B stay 0, one degree of freedom is left.
fit 0 "$unit" --model poly
cp "$dir/out" "$dir/line"
[ "$(cut -f1 "$dir/line" | head -4 | tr '\n' ' ')" = "A B C D " ] || { echo "coefficient lines: $(head -4 "$dir/line")"; fail=1; }
grep -qx $'A\t0' "$dir/line" && grep -qx $'B\t0' "$dir/line" || { echo "A, B not 0 for a line"; fail=1; }
[ "$(grep -c $'^residual\tpoint [123]\t' "$dir/line")" -eq 3 ] || { echo "residual lines: $(grep residual "$dir/line")"; fail=1; }
grep -qx $'degrees of freedom\t1' "$dir/line" || { echo "degrees of freedom: $(tail -2 "$dir/line")"; fail=1; }
grep -q $'^standard deviation\t' "$dir/line" || { echo "no standard deviation line"; fail=1; }

# Each residual is C·x + D minus the reference mean, from the means the run's file lists.
"$bin/vantrel-cli" ctd "$unit" --csv >"$dir/csv" || { echo "ctd listing failed"; fail=1; }
awk -F, 'NR == 1 { for (i = 1; i <= NF; i++) col[$i] = i; next }
         $col["reading"] == 1 { print $1, $col["channel mean"], $col["reference mean"] }' "$dir/csv" >"$dir/means"
[ "$(wc -l <"$dir/means")" -eq 3 ] || { echo "means of $(wc -l <"$dir/means") points"; fail=1; }
awk -F'\t' 'NR == FNR { if ($1 == "C") c = $2; if ($1 == "D") d = $2; if ($1 == "residual") { split($2, p, " "); r[p[2]] = $3 }; next }
            { want = c * $2 + d - $3; diff = want - r[$1]; if (diff < 0) diff = -diff
              if (diff > 1e-9) { print "point " $1 ": residual " r[$1] ", by hand " want; bad = 1 } }
            END { exit bad }' "$dir/line" FS=' ' "$dir/means" || { echo "residuals differ from the means"; fail=1; }

# The standard uncertainties of C and D, by the textbook formulas of a straight line through the
# three means: s² = Σr² / (n - 2), u(C) = s / √Sxx, u(D) = s·√(1/n + x̄²/Sxx); A and B are not fitted.
grep -q $'^u(A)	' "$dir/line" && { echo "u(A) of a coefficient the line does not fit"; fail=1; }
awk -F'	' 'NR == FNR { if ($1 == "u(C)") uc = $2; if ($1 == "u(D)") ud = $2; if ($1 == "residual") { split($2, p, " "); r[p[2]] = $3 }; next }
            { x[++n] = $2; ss += r[$1] * r[$1] }
            END { for (i = 1; i <= n; i++) m += x[i] / n; for (i = 1; i <= n; i++) sxx += (x[i] - m) ^ 2
                  s = sqrt(ss / (n - 2)); wc = s / sqrt(sxx); wd = s * sqrt(1 / n + m * m / sxx)
                  if (uc == "" || ud == "") { print "no u(C) or u(D) line"; exit 1 }
                  if ((uc - wc) ^ 2 > (1e-9 * wc) ^ 2 || (ud - wd) ^ 2 > (1e-9 * wd) ^ 2) {
                    print "u(C) " uc ", u(D) " ud "; by hand " wc ", " wd; exit 1 } }' "$dir/line" FS=' ' "$dir/means" ||
  { echo "coefficient uncertainties differ from the hand-worked ones"; fail=1; }

# --out: a "ReferenceCoeffs.txt" of the curve-fit column; the datalogger's correction of the
# unit's means gives back the reference means within each point's residual.
fit 0 "$unit" --model poly --out "$dir/ReferenceCoeffs.txt"
[ "$(wc -l <"$dir/ReferenceCoeffs.txt")" -eq 13 ] || { echo "ReferenceCoeffs.txt: $(wc -l <"$dir/ReferenceCoeffs.txt") lines"; fail=1; }
[ "$(grep -c $'\r$' "$dir/ReferenceCoeffs.txt")" -eq 13 ] || { echo "ReferenceCoeffs.txt lines without CR LF"; fail=1; }
[ "$(sed -n 5p "$dir/ReferenceCoeffs.txt")" = $'0\r' ] || { echo "conversion line: $(sed -n 5p "$dir/ReferenceCoeffs.txt")"; fail=1; }
[ "$(sed -n 8p "$dir/ReferenceCoeffs.txt")" = $'1\r' ] || { echo "conversion not switched on"; fail=1; }
"$bin/vantrel-cli" correct "$dir/ReferenceCoeffs.txt" $(cut -d' ' -f2 "$dir/means") >"$dir/corrected" 2>"$dir/err" ||
  { echo "correct failed: $(cat "$dir/err")"; fail=1; }
paste -d' ' "$dir/means" "$dir/corrected" | awk -F'\t' 'NR == FNR { if ($1 == "residual") { split($2, p, " "); r[p[2]] = $3 }; next }
  { split($0, f, " "); diff = f[4] - f[3]; if (diff < 0) diff = -diff; lim = r[f[1]] < 0 ? -r[f[1]] : r[f[1]]
    if (diff > lim + 1e-6) { print "point " f[1] ": corrected " f[4] ", reference " f[3] ", residual " r[f[1]]; bad = 1 } }
  END { exit bad }' "$dir/line" - || { echo "the correction does not give back the reference means"; fail=1; }

# Refusals of the data: exit 2, the reason on stderr, nothing on stdout, and an existing
# --out file left as it was.
cp "$dir/ReferenceCoeffs.txt" "$dir/kept"
#   expected exit | phrase on stderr | arguments after the file
while IFS='|' read -r code phrase args; do
  # shellcheck disable=SC2086  # the arguments are words
  fit "$code" "$unit" $args --out "$dir/ReferenceCoeffs.txt"
  grep -qF -- "$phrase" "$dir/err" || { echo "fit $args: no '$phrase' in: $(cat "$dir/err")"; fail=1; }
  [ -s "$dir/out" ] && { echo "fit $args wrote results: $(head -2 "$dir/out")"; fail=1; }
  cmp -s "$dir/kept" "$dir/ReferenceCoeffs.txt" || { echo "fit $args changed the --out file"; fail=1; }
done <<'TABLE'
2|3 usable test points for 4 coefficients|--model poly --degree 3
2|cannot be a resistance in ohms|--model its90 --rwtp 100
2|not the emf in mV|--model thermocouple --type K
2|usage: vantrel-cli fit|--model spline
2|--rwtp applies to --model its90 only|--model poly --rwtp 25.5
2|--model thermocouple needs --type|--model thermocouple
2|--type Q is not one of|--model thermocouple --type Q
2|--degree 4 is not a whole number from 1 to 3|--model poly --degree 4
2|no column in "ReferenceCoeffs.txt"|--model cvd
2|--rwtp 0x19 is not a resistance in ohms above 0 (a plain decimal number)|--model its90 --rwtp 0x19
2|--degree applies to --model poly and thermocouple only|--model its90 --degree 2
TABLE

# An output never replaces an input: not by its name, nor through a link or "./".
cp "$unit" "$dir/unit-kept.ctd"
ln -s "$unit" "$dir/link.ctd"
for out in "$unit" "$dir/link.ctd" "$(dirname "$unit")/./$(basename "$unit")"; do
  fit 2 "$unit" --model poly --out "$out"
  grep -qF "is the temperature-data file being fitted" "$dir/err" || { echo "--out $out: $(cat "$dir/err")"; fail=1; }
  cmp -s "$unit" "$dir/unit-kept.ctd" || { echo "--out $out replaced the temperature-data file"; fail=1; cp "$dir/unit-kept.ctd" "$unit"; }
done

fit 2 "$unit"
grep -q -- "--model is required" "$dir/err" || { echo "no --model: $(cat "$dir/err")"; fail=1; }
fit 1 "$dir/none.ctd" --model poly
grep -q "none.ctd" "$dir/err" || { echo "missing file not named: $(cat "$dir/err")"; fail=1; }
fit 1 "$unit" --model poly --out "$dir/no/such/folder/ReferenceCoeffs.txt"
[ -s "$dir/err" ] || { echo "an unwritten --out file was not reported"; fail=1; }
exit $fail
