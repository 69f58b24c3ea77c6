#!/usr/bin/env bash
# vantrel-cli certificate on the temperature-data file of a calibration run against simulated
# instruments, with no display: the PDF is read back with poppler's pdftotext and pdftoppm, its
# table must carry the very numbers of the CSV, and the CSV those of the run's own means. Then
# the refusals, each with a message, a non-zero exit and no file written.
set -u
bin="$1"
dir="$(mktemp -d)"
sim=""
trap '[ -n "$sim" ] && kill "$sim" 2>/dev/null; rm -rf "$dir"' EXIT
fail=0
for tool in pdftotext pdftoppm pdfinfo; do
  command -v "$tool" >/dev/null || { echo "$tool missing: scripts/packages.sh installs poppler-utils"; exit 1; }
done

. "$(dirname "$0")/simulated_run.sh"
simulated_run "$bin" "$dir" || exit 1

cat >"$dir/budget.txt" <<'BUDGET'
# the reference thermometer's certificate, then the bath, then the last digit each shows
reference -50 50 0.030 2
certificate 2025-117 National Calibration Lab
stability 0.010
uniformity 0.005 rectangular
resolution reference 0.001
resolution unit 0.001
BUDGET

# The laboratory, and what each final certificate is issued with.
cat >"$dir/lab.txt" <<'LAB'
# the calibration laboratory
name=Temperature Lab <Süd> & Co
address=1 Bath Street, Town
country=GB
email=lab@example.org
signer=Ann Signer
role=Head of laboratory
LAB
issue=(--lab "$dir/lab.txt" --customer "ACME & Sons" --customer-address "2 Road, City" --number "2026-0042"
  --received 2026-12-01)

# No display, and a platform that would need one: the certificate must not care.
headless() { env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$@"; }
# bare_certificate EXPECTED_CODE ARGS...: stdout in $dir/out, stderr in $dir/err.
bare_certificate() {
  local want="$1"; shift
  headless "$bin/vantrel-cli" certificate "$@" >"$dir/out" 2>"$dir/err" </dev/null
  local code=$?
  [ "$code" -eq "$want" ] || { echo "certificate $*: exit $code, expected $want ($(head -2 "$dir/err"))"; fail=1; }
}
# certificate EXPECTED_CODE ARGS...: the same with the laboratory, customer, number and date.
certificate() {
  local want="$1"; shift
  bare_certificate "$want" "$@" "${issue[@]}"
}
# table CSV: the certificate's table, the lines after the header lines and the empty line.
table() { sed -n '/^$/,$p' "$1" | tail -n +2; }

certificate 0 "$unit" --budget "$dir/budget.txt" --fit poly --degree 1 --pdf "$dir/cert.pdf" --csv "$dir/cert.csv"
grep -qx $'pdf\t'"$dir/cert.pdf" "$dir/out" && grep -qx $'csv\t'"$dir/cert.csv" "$dir/out" &&
  grep -qx $'certificate\t2026-0042' "$dir/out" || { echo "outputs not listed: $(cat "$dir/out")"; fail=1; }
table "$dir/cert.csv" >"$dir/cert.table"
for line in "certificate number,2026-0042" "Laboratory,Temperature Lab <Süd> & Co" "Customer,ACME & Sons" \
  "Received,2026-12-01" "Authorised by,Ann Signer" "Its certificate,2025-117 National Calibration Lab"; do
  grep -qxF "$line" "$dir/cert.csv" || { echo "no CSV header line '$line'"; fail=1; }
done
[ "$(head -c 5 "$dir/cert.pdf")" = "%PDF-" ] || { echo "not a PDF"; exit 1; }
pages=$(pdfinfo "$dir/cert.pdf" | awk '/^Pages:/ { print $2 }')
[ "${pages:-0}" -ge 2 ] || { echo "$pages pages: the three plots need more than one"; fail=1; }
pdfinfo "$dir/cert.pdf" | grep -q "595 x 842 pts (A4)" || { echo "not A4: $(pdfinfo "$dir/cert.pdf" | grep size)"; fail=1; }

# The CSV: a heading and one line per test point, and each point's numbers are the run's own
# means rounded to U's last decimal place: the error is unit mean - reference mean rounded there,
# the reference is the reference mean rounded there, and the reading is printed so that the
# columns add up.
[ "$(head -1 "$dir/cert.table")" = "point,set-point (°C),reference (°C),unit reading (°C),error (°C),U (°C),k,tolerances" ] ||
  { echo "CSV heading: $(head -1 "$dir/cert.table")"; fail=1; }
[ "$(wc -l <"$dir/cert.table")" -eq 4 ] || { echo "CSV table lines: $(wc -l <"$dir/cert.table")"; fail=1; }
"$bin/vantrel-cli" ctd "$unit" --csv >"$dir/ctd.csv" || { echo "ctd listing failed"; fail=1; }
awk -F, 'NR == 1 { for (i = 1; i <= NF; i++) col[$i] = i; next }
         $col["reading"] == 1 { print $1, $col["set-point"], $col["reference mean"], $col["channel mean"] }' "$dir/ctd.csv" \
  >"$dir/means"
awk -F, 'function abs(x) { return x < 0 ? -x : x }
         NR == FNR { split($0, m, " "); sp[m[1]] = m[2]; ref[m[1]] = m[3]; unit[m[1]] = m[4]; next }
         FNR == 1 { next }
         { k = $1; seen++
           decimals = index($6, ".") ? length($6) - index($6, ".") : 0; half = 0.5 * 10 ^ -decimals + 1e-9
           if ($2 + 0 != sp[k] + 0) { print "point " k ": set-point " $2 ", run " sp[k]; bad = 1 }
           if (abs($3 - ref[k]) > half) { print "point " k ": reference " $3 ", run " ref[k]; bad = 1 }
           if (abs($5 - (unit[k] - ref[k])) > half) { print "point " k ": error " $5 ", by hand " unit[k] - ref[k]; bad = 1 }
           if (abs($4 - $3 - $5) > 1e-9) { print "point " k ": " $4 " - " $3 " is not the error " $5; bad = 1 }
           if ($6 !~ /^[0-9]+(\.[0-9]+)?$/ || $6 + 0 <= 0) { print "point " k ": U " $6; bad = 1 }
           if ($7 !~ /^[0-9]+\.[0-9][0-9]$/ || $7 + 0 < 2) { print "point " k ": k " $7; bad = 1 }
           if ($8 != "met" && $8 != "not met") { print "point " k ": tolerances " $8; bad = 1 } }
         END { if (seen != 3) { print seen " result rows"; bad = 1 }; exit bad }' "$dir/means" "$dir/cert.table" ||
  { echo "the CSV does not carry the run's means"; fail=1; }

# The PDF's table: every CSV row is one line of the PDF's text, field for field.
pdftotext -layout "$dir/cert.pdf" "$dir/cert.txt" || { echo "pdftotext failed"; fail=1; }
tail -n +2 "$dir/cert.table" | tr ',' ' ' | tr -s ' ' >"$dir/want"
sed 's/^ *//; s/ *$//' "$dir/cert.txt" | tr -s ' ' >"$dir/have"
while read -r line; do
  grep -qxF -- "$line" "$dir/have" || { echo "table row '$line' not in the PDF's text"; fail=1; }
done <"$dir/want"
for text in "Calibration Certificate" "Unit under test" "Reference standard" "Fitted coefficients: poly, degree 1" \
  "Uncertainty budget of the point with the largest U" "Reference standard" "Source stability" "Test point plots"; do
  grep -qF "$text" "$dir/cert.txt" || { echo "no '$text' in the PDF"; fail=1; }
done
# The budget's U is the largest U of the table.
largest=$(tail -n +2 "$dir/cert.table" | cut -d, -f6 | sort -g | tail -1)
grep -q "expanded uncertainty U = k·u_c = $largest °C" "$dir/cert.txt" || { echo "budget's U is not the largest, $largest"; fail=1; }

# Every page carries the laboratory, the certificate number and "Page x of y".
for p in $(seq 1 "$pages"); do
  pdftotext -f "$p" -l "$p" "$dir/cert.pdf" - | tr '\n' ' ' >"$dir/page.txt"
  for text in "Temperature Lab <Süd> & Co" "Certificate 2026-0042" "Page $p of $pages"; do
    grep -qF "$text" "$dir/page.txt" || { echo "page $p lacks '$text'"; fail=1; }
  done
done
for text in "Customer" "ACME & Sons" "2025-117 National Calibration Lab" "Authorised by" "Ann Signer" "95.45 %"; do
  grep -qF "$text" "$dir/cert.txt" || { echo "no '$text' in the PDF"; fail=1; }
done

# pdftoppm renders every page; the first is A4 at 50 dpi (414 x 585, rounded up).
pdftoppm -r 50 -png "$dir/cert.pdf" "$dir/page" || { echo "pdftoppm failed"; fail=1; }
[ "$(ls "$dir"/page-*.png 2>/dev/null | wc -l)" -eq "$pages" ] || { echo "rendered $(ls "$dir"/page-*.png | wc -l) of $pages pages"; fail=1; }
first="$(ls "$dir"/page-*.png | head -1)"
u32() { od -An -tu1 -j "$2" -N 4 "$1" | awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4 }'; }
[ "$(u32 "$first" 16)x$(u32 "$first" 20)" = "414x585" ] || { echo "page 1 is $(u32 "$first" 16)x$(u32 "$first" 20)"; fail=1; }

# U recomputed here from the run's scans. The scans each mean was taken over (the record's
# post-stability entries) are found on the store-file's lines, reference and unit side by side.
# The repeatability is that of the error: s/√n of the per-scan differences unit - reference,
# ν = n - 1; with the budget's reference (0.030/2), stability (0.010/√3), uniformity (0.005/√3)
# and resolutions (0.0005/√3 each) it makes u_c, Welch-Satterthwaite gives ν_eff, k is Student's t
# at its whole part for 95.45 % (the closed forms of Abramowitz and Stegun 26.7.3 and 26.7.4) and
# U = k·u_c.
certificate 0 "$unit" --budget "$dir/budget.txt" --pdf "$dir/nofit.pdf" --csv "$dir/nofit.csv"
table "$dir/nofit.csv" >"$dir/nofit.table"
awk -F, 'NR == 1 { for (i = 1; i <= NF; i++) col[$i] = i; next }
         $col["status"] == 2 { print $1, $col["reference"], $col["channel value"] }' "$dir/ctd.csv" >"$dir/scans"
awk -F'\t' 'NR == FNR { line[$0] = 1; next } { split($0, s, " "); key = s[2] " " s[3]; if (!(key in seen)) { seen[key] = 1
           found = 0; for (l in line) { n = split(l, f, "\t"); for (i = 1; i + 5 <= n; i++) {
             a = f[i]; b = f[i + 4]; gsub(/ /, "", a); gsub(/ /, "", b); if (a == s[2] && b == s[3]) found = 1 } }
           if (!found) { print "scan " $0 " is on no store-file line"; bad = 1 } } } END { exit bad }' \
  "$dir/cal.txt" "$dir/scans" || { echo "the record's scans are not the store-file's"; fail=1; }
awk -F, 'function abs(x) { return x < 0 ? -x : x }
         function coverage(t, nu,   th, s, c, term, sum, i) {
           th = atan2(t, sqrt(nu)); s = sin(th); c = cos(th)
           if (nu % 2 == 1) { sum = 0; term = c; if (nu > 1) sum = c
             for (i = 3; i <= nu - 2; i += 2) { term *= c * c * (i - 1) / i; sum += term }
             return 2 / 3.14159265358979 * (th + s * sum) }
           term = 1; sum = 1; for (i = 2; i <= nu - 2; i += 2) { term *= c * c * (i - 1) / i; sum += term }
           return s * sum }
         function k(nu,   lo, hi, mid, i) { if (nu > 2000) return 2; lo = 1; hi = 100
           for (i = 0; i < 100; i++) { mid = (lo + hi) / 2; if (coverage(mid, nu) < 0.9545) lo = mid; else hi = mid }
           return mid }
         NR == FNR { split($0, s, " "); d = s[3] - s[2]; n[s[1]]++; sum[s[1]] += d; sq[s[1]] += d * d; next }
         FNR == 1 { next }
         { p = $1; m = n[p]; mean = sum[p] / m; var = (sq[p] - m * mean * mean) / (m - 1); if (var < 0) var = 0
           urep = sqrt(var / m); others = (0.030 / 2) ^ 2 + (0.010 ^ 2 + 0.005 ^ 2 + 2 * 0.0005 ^ 2) / 3
           uc2 = urep ^ 2 + others; nu = urep > 0 ? int(uc2 ^ 2 / (urep ^ 4 / (m - 1))) : 1e9
           want = k(nu) * sqrt(uc2); decimals = index($6, ".") ? length($6) - index($6, ".") : 0
           if (abs($6 - want) > 0.5 * 10 ^ -decimals + 0.005 * want) { print "point " p ": U " $6 ", by hand " want " (k " k(nu) ", u_rep " urep ")"; bad = 1 }
           checked++ }
         END { if (checked != 3) { print checked " points checked"; bad = 1 }; exit bad }' "$dir/scans" "$dir/nofit.table" ||
  { echo "U is not that of the scans"; fail=1; }
grep -q "resolution was taken from the digits" "$dir/out" && { echo "the budget's resolution lines were not used"; fail=1; }

# The Digital Calibration Certificate of the same run: it validates against the unchanged schemas
# (xmllint, offline), and `vantrel-cli dcc` reads back every number of the CSV's table with its
# unit, U and k.
certificate 0 "$unit" --budget "$dir/budget.txt" --pdf "$dir/d.pdf" --csv "$dir/d.csv" --dcc "$dir/d.xml"
grep -qx $'dcc\t'"$dir/d.xml" "$dir/out" || { echo "DCC not listed: $(cat "$dir/out")"; fail=1; }
schemas="$bin/dcc"
XML_CATALOG_FILES="$schemas/catalog.xml" xmllint --nonet --noout --schema "$schemas/dcc.xsd" "$dir/d.xml" 2>"$dir/xmllint" ||
  { echo "the DCC fails the schema: $(head -3 "$dir/xmllint")"; fail=1; }
"$bin/vantrel-cli" dcc "$dir/d.xml" >"$dir/dcc.out" 2>"$dir/err" || { echo "dcc refused its own DCC: $(cat "$dir/err")"; fail=1; }
grep -qx $'certificate\t2026-0042' "$dir/dcc.out" || { echo "DCC identifier: $(head -1 "$dir/dcc.out")"; fail=1; }
table "$dir/d.csv" | awk -F'\t' 'NR == FNR { if ($1 == "result") { v[$2 "|" $3] = $4; u[$2 "|" $3] = $5; U[$2 "|" $3] = $6; k[$2 "|" $3] = $7 }; next }
  FNR > 1 { split($0, c, ","); p = "Test point " c[1]; n++
    if (v[p "|Set-point"] != c[2] || v[p "|Reference temperature"] != c[3] || v[p "|Unit reading"] != c[4] ||
        v[p "|Error"] != c[5] || U[p "|Error"] != c[6] || k[p "|Error"] != c[7] || u[p "|Error"] != "\\degreecelsius") {
      print p ": DCC " v[p "|Reference temperature"] " " v[p "|Error"] " " U[p "|Error"] " " k[p "|Error"] ", CSV " $0; bad = 1 } }
  END { if (n != 3) { print n " rows"; bad = 1 }; exit bad }' "$dir/dcc.out" FS=, - || { echo "the DCC does not carry the CSV's numbers"; fail=1; }
# A damaged DCC: the schema's own message with its line, exit 1.
sed 's#<dcc:uniqueIdentifier>.*</dcc:uniqueIdentifier>##' "$dir/d.xml" >"$dir/damaged.xml"
"$bin/vantrel-cli" dcc "$dir/damaged.xml" >"$dir/dcc.out" 2>"$dir/err"
code=$?
[ $code -eq 1 ] && grep -q "line [0-9]*: element receiptDate" "$dir/err" && [ ! -s "$dir/dcc.out" ] ||
  { echo "damaged DCC: exit $code, $(head -3 "$dir/err")"; fail=1; }

# Every unit of the run in one call: one certificate each in --out-dir, named after the unit (these
# have no serial: after their temperature-data files), numbered in the order given; when one unit
# cannot be certified, none is written.
mkdir "$dir/certs"
reference="$(ls "$dir"/cal-3-*.ctd | head -1)"
certificate 0 "$reference" "$unit" --budget "$dir/budget.txt" --out-dir "$dir/certs"
[ "$(grep -c $'^certificate\t2026-0042-[12]$' "$dir/out")" -eq 2 ] || { echo "units not numbered: $(grep certificate "$dir/out")"; fail=1; }
for f in "$reference" "$unit"; do
  stem="$(basename "$f" .ctd)"
  for ext in pdf csv xml; do [ -s "$dir/certs/$stem.$ext" ] || { echo "no $stem.$ext"; fail=1; }; done
done
mkdir "$dir/none"
certificate 1 "$unit" "$dir/nothing.ctd" --budget "$dir/budget.txt" --out-dir "$dir/none"
[ -z "$(ls -A "$dir/none")" ] || { echo "a refused run of units wrote $(ls "$dir/none")"; fail=1; }
certificate 2 "$reference" "$unit" --budget "$dir/budget.txt" --pdf "$dir/two-units.pdf"
grep -q "usage: vantrel-cli certificate" "$dir/err" || { echo "two units with --pdf: $(cat "$dir/err")"; fail=1; }

# A statement of conformity: ±0.5 °C, guarded: each result's line follows from its error and U
# by the rule (pass within 0.5 - U, fail beyond 0.5 + U, conditional between).
certificate 0 "$unit" --budget "$dir/budget.txt" --limit 0.5 --rule guarded --pdf "$dir/conf.pdf" --csv "$dir/conf.csv"
grep -qxF "decision rule,\"guarded acceptance (ILAC-G8, guard band w = U): pass when |error| <= limit - U, fail when |error| > limit + U, otherwise conditional\"" \
  "$dir/conf.csv" || { echo "no decision rule line: $(head -4 "$dir/conf.csv")"; fail=1; }
sed -n '/^point,error/,$p' "$dir/conf.csv" | awk -F, 'function abs(x) { return x < 0 ? -x : x }
  NR > 1 { e = abs($2); want = e <= 0.5 - $3 ? "pass" : e > 0.5 + $3 ? "fail" : "conditional"; n++
           if ($4 != "0.500" || $5 != want) { print "conformity line " $0 ", by hand " want; bad = 1 } }
  END { if (n != 3) { print n " conformity lines"; bad = 1 }; exit bad }' || { echo "conformity differs"; fail=1; }
pdftotext "$dir/conf.pdf" - | grep -q "Statement of conformity" || { echo "no statement of conformity in the PDF"; fail=1; }

# Without a budget no final certificate; a draft has no U, no k, says so, and "DRAFT" on every page.
certificate 2 "$unit" --pdf "$dir/plain.pdf" --csv "$dir/plain.csv"
grep -qF "it lacks the expanded uncertainty (--budget)" "$dir/err" || { echo "no budget: $(cat "$dir/err")"; fail=1; }
[ ! -e "$dir/plain.pdf" ] && [ ! -e "$dir/plain.csv" ] || { echo "a refused certificate wrote files"; fail=1; }
certificate 0 "$unit" --draft --pdf "$dir/plain.pdf" --csv "$dir/plain.csv"
grep -qx $'certificate\tDRAFT' "$dir/out" || { echo "draft not listed: $(cat "$dir/out")"; fail=1; }
table "$dir/plain.csv" | awk -F, 'NR > 1 && ($6 != "" || $7 != "") { bad = 1 } END { exit bad }' || { echo "U without a budget"; fail=1; }
grep -q "states no uncertainty" "$dir/out" || { echo "no note of the missing budget: $(cat "$dir/out")"; fail=1; }
draftPages=$(pdfinfo "$dir/plain.pdf" | awk '/^Pages:/ { print $2 }')
[ "$(pdftotext "$dir/plain.pdf" - | grep -c '^DRAFT')" -ge "$draftPages" ] || { echo "not every page says DRAFT"; fail=1; }

# Without the laboratory, the customer or the number: refused by name, nothing written.
bare_certificate 2 "$unit" --budget "$dir/budget.txt" --pdf "$dir/bare.pdf"
for item in "the laboratory (laboratory file)" "the customer (--customer)" "the certificate number (--number)"; do
  grep -qF "it lacks $item" "$dir/err" || { echo "not named: $item in $(cat "$dir/err")"; fail=1; }
done
[ ! -e "$dir/bare.pdf" ] || { echo "a refused certificate wrote its PDF"; fail=1; }

# Two fits, each with its own options: both sections, the first fit's residual in the budgets.
certificate 0 "$unit" --budget "$dir/budget.txt" --fit poly --degree 1 --fit poly --degree 2 --pdf "$dir/two.pdf"
pdftotext "$dir/two.pdf" - | grep -c "Fitted coefficients: poly, degree [12]" | grep -qx 2 ||
  { echo "not two fit sections: $(pdftotext "$dir/two.pdf" - | grep 'Fitted coefficients')"; fail=1; }

# A file whose only point was skipped gives no certificate.
head -c 10064 "$unit" >"$dir/skipped.ctd"
for i in $(seq 0 19); do printf '\003\000\000\000' | dd of="$dir/skipped.ctd" bs=1 seek=$((1300 + 4 * i)) conv=notrunc status=none; done

# Refusals: exit code, a phrase of the message, and no PDF or CSV written over the kept ones.
printf 'reference -50 50 0.030 2\nstability lots\n' >"$dir/damaged.txt"
printf 'stability 0.010\nuniformity 0.005\n' >"$dir/noreference.txt"
printf 'reference -50 50 0.030 2 1e-300\n' >"$dir/lowdof.txt"
printf 'reference 20 50 0.030 2\n' >"$dir/narrow.txt"
ln -s "$unit" "$dir/unit-link.pdf"
cp "$dir/cert.pdf" "$dir/kept.pdf"
cp "$dir/cert.csv" "$dir/kept.csv"
#   expected exit | phrase on stderr | arguments
while IFS='|' read -r code phrase args; do
  eval "set -- $args"
  certificate "$code" "$@"
  grep -qF -- "$phrase" "$dir/err" || { echo "certificate $args: no '$phrase' in: $(cat "$dir/err")"; fail=1; }
  cmp -s "$dir/kept.pdf" "$dir/cert.pdf" && cmp -s "$dir/kept.csv" "$dir/cert.csv" ||
    { echo "certificate $args changed the outputs"; fail=1; cp "$dir/kept.pdf" "$dir/cert.pdf"; cp "$dir/kept.csv" "$dir/cert.csv"; }
done <<TABLE
2|line 2|"$unit" --budget "$dir/damaged.txt" --pdf "$dir/cert.pdf" --csv "$dir/cert.csv"
1|missing.txt|"$unit" --budget "$dir/missing.txt" --pdf "$dir/cert.pdf" --csv "$dir/cert.csv"
2|fit cannot be made|"$unit" --fit poly --degree 3 --pdf "$dir/cert.pdf" --csv "$dir/cert.csv"
2|cvd fit cannot be made|"$unit" --fit poly cvd --pdf "$dir/cert.pdf"
2|no fit model "spline"|"$unit" --fit spline --pdf "$dir/cert.pdf"
2|--fit thermocouple needs --type|"$unit" --fit thermocouple --pdf "$dir/cert.pdf"
2|give it after --fit MODEL|"$unit" --degree 2 --fit poly --pdf "$dir/cert.pdf"
2|usage: vantrel-cli certificate|"$unit" --csv "$dir/cert.csv"
2|is an input of the certificate|"$unit" --pdf "$unit"
2|name the same file|"$unit" --pdf "$dir/cert.pdf" --csv "$dir/cert.pdf"
2|name the same file|"$unit" --pdf "$dir/cert.pdf" --csv "$dir/./cert.pdf"
2|name the same file|"$unit" --pdf "$dir/new.pdf" --csv "$dir/./new.pdf"
2|is an input of the certificate (the temperature-data file)|"$unit" --pdf "$dir/unit-link.pdf"
2|is an input of the certificate (the budget file)|"$unit" --budget "$dir/budget.txt" --pdf "$dir/cert.pdf" --csv "$dir/./budget.txt"
2|no "reference" line|"$unit" --budget "$dir/noreference.txt" --pdf "$dir/cert.pdf" --csv "$dir/cert.csv"
2|degrees of freedom must be 1 or more|"$unit" --budget "$dir/lowdof.txt" --pdf "$dir/cert.pdf" --csv "$dir/cert.csv"
2|no reference range of the budget file holds|"$unit" --budget "$dir/narrow.txt" --pdf "$dir/cert.pdf" --csv "$dir/cert.csv"
2|--budget is given more than once|"$unit" --budget "$dir/budget.txt" --budget "$dir/budget.txt" --pdf "$dir/cert.pdf"
2|--budget needs a file name|"$unit" --budget "" --budget "$dir/budget.txt" --pdf "$dir/cert.pdf"
2|--degree is given more than once for one fit|"$unit" --fit poly --degree 1 --degree 3 --pdf "$dir/cert.pdf"
2|--degree applies to --fit poly and thermocouple only|"$unit" --fit its90 --degree 2 --pdf "$dir/cert.pdf"
2|(a plain decimal number)|"$unit" --fit its90 --rwtp 0x19 --pdf "$dir/cert.pdf"
2|the unit's readings are in ohms|"$unit" --reading-unit ohm --pdf "$dir/cert.pdf" --csv "$dir/cert.csv"
2|--reading-unit K is not one of C, ohm, mV|"$unit" --reading-unit K --pdf "$dir/cert.pdf"
2|--rule needs the acceptance limits|"$unit" --budget "$dir/budget.txt" --rule guarded --pdf "$dir/cert.pdf"
2|--class Q|"$unit" --budget "$dir/budget.txt" --class Q --pdf "$dir/cert.pdf"
2|--limit -1|"$unit" --budget "$dir/budget.txt" --limit -1 --pdf "$dir/cert.pdf"
2|--limit and --class give the acceptance limits once|"$unit" --budget "$dir/budget.txt" --limit 1 --class A --pdf "$dir/cert.pdf"
1|no/such|"$unit" --budget "$dir/budget.txt" --pdf "$dir/cert.pdf" --csv "$dir/no/such/cert.csv"
2|is a calibration result|"$dir/skipped.ctd" --pdf "$dir/cert.pdf" --csv "$dir/cert.csv"
1|nothing.ctd|"$dir/nothing.ctd" --pdf "$dir/cert.pdf"
1|no/such|"$unit" --budget "$dir/budget.txt" --pdf "$dir/no/such/cert.pdf"
TABLE
exit $fail
