#!/usr/bin/env bash
# vantrel-cli ctd: a temperature-data file built byte by byte, as text and CSV, then torn,
# missing, shorter than one record and with wrong or repeated arguments.
set -u
bin="$1"
. "$(dirname "$0")/ctd_records.sh"   # $dir, removed at exit; fail=0

file="$dir/run-1-PRT 1-SN1.ctd"
record "$file" 0 "25.000"
record "$file" 1 "50.000"

out="$("$bin/vantrel-cli" ctd "$file" 2>"$dir/err")" || { echo "ctd failed: $(cat "$dir/err")"; fail=1; }
echo "$out" | grep -q "^Records: 2 (current layout" || { echo "no record count: $out"; fail=1; }
echo "$out" | grep -q "^Test point 2: PRT 1$" || { echo "no second test point: $out"; fail=1; }
echo "$out" | grep -q "Time stamp: 2025-02-10 12:00:00" || { echo "wrong time stamp: $out"; fail=1; }
echo "$out" | grep -q "Set-point: 50.000  Reference mean: 25.0115  Channel mean: 0.0005" || { echo "wrong means: $out"; fail=1; }

csv="$("$bin/vantrel-cli" ctd "$file" --csv)" || { echo "csv failed"; fail=1; }
h="test point,label,serial number,time stamp,result,reading,status,set-point,reference,reference mean"
want="$h,channel value,channel mean,recorded,spread within tolerance,offset within limit
1,PRT 1,SN1,2025-02-10 12:00:00,Passed,1,2,25.000,25.011,25.0115,0.000,0.0005,TRUE,TRUE,TRUE
1,PRT 1,SN1,2025-02-10 12:00:00,Passed,2,2,25.000,25.012,,0.001,,TRUE,TRUE,TRUE
2,PRT 1,SN1,2025-02-10 12:00:00,Passed,1,2,50.000,25.011,25.0115,0.000,0.0005,TRUE,TRUE,TRUE
2,PRT 1,SN1,2025-02-10 12:00:00,Passed,2,2,50.000,25.012,,0.001,,TRUE,TRUE,TRUE"
[ "$csv" = "$want" ] || { echo "unexpected CSV:"; echo "$csv"; fail=1; }

# A skipped second point (its two readings status 3): the listing and each of its CSV lines say it
# is no calibration result; the first point's do not.
cp "$file" "$dir/skipped.ctd"
raw "$dir/skipped.ctd" $(( 10064 + 1300 )) '\003\000\000\000\003\000\000\000'
"$bin/vantrel-cli" ctd "$dir/skipped.ctd" | grep -q "^  Skipped: left before the reference was stable" ||
  { echo "skipped point not said in the listing"; fail=1; }
[ "$("$bin/vantrel-cli" ctd "$dir/skipped.ctd" --csv | grep -c '^2,PRT 1,SN1,[^,]*,Skipped: not a calibration result,')" = 2 ] &&
  [ "$("$bin/vantrel-cli" ctd "$dir/skipped.ctd" --csv | grep -c 'Skipped')" = 2 ] ||
  { echo "skipped point not said in its CSV lines"; fail=1; }

# A torn last record: the whole records are listed, the rest is reported.
head -c 100 /dev/urandom >>"$file"
out="$("$bin/vantrel-cli" ctd "$file" --csv 2>"$dir/err")" || { echo "torn file refused"; fail=1; }
[ "$(echo "$out" | wc -l)" -eq 5 ] || { echo "torn file lost records: $out"; fail=1; }
grep -q "last 100 bytes" "$dir/err" || { echo "torn bytes not reported: $(cat "$dir/err")"; fail=1; }

"$bin/vantrel-cli" ctd "$dir/missing.ctd" >/dev/null 2>"$dir/err" && { echo "missing file accepted"; fail=1; }
grep -q "missing.ctd" "$dir/err" || { echo "missing file not named"; fail=1; }

# Files shorter than one record (a text file, an interface file of one 3544-byte record, an empty
# file) are no temperature-data files: refused, never listed as "Records: 0".
printf 'Time Logged\tDate Logged\r\n' >"$dir/notes.ctd"
"$bin/vantrel-cli" make-interface "$dir/lab.ctd" "COM1=Dostmann 600" || { echo "make-interface failed"; fail=1; }
: >"$dir/empty.ctd"
for name in notes lab empty; do
  "$bin/vantrel-cli" ctd "$dir/$name.ctd" >"$dir/out" 2>"$dir/err"
  code=$?
  [ $code -eq 1 ] || { echo "$name.ctd: exit $code, expected 1"; fail=1; }
  [ -s "$dir/out" ] && { echo "$name.ctd listed: $(cat "$dir/out")"; fail=1; }
  size=$(stat -c %s "$dir/$name.ctd")
  want="vantrel-cli ctd: $dir/$name.ctd is not a temperature-data file: $size bytes, less than one record (5560 or 10064 bytes)"
  [ "$(cat "$dir/err")" = "$want" ] || { echo "$name.ctd: '$(cat "$dir/err")'"; fail=1; }
done

# An option given twice is refused with the reason and the usage line, whichever it is.
for repeated in "--csv --csv" "--plot a.png --point 1 --plot b.png" "--point 1 --point 2 --plot a.png"; do
  # shellcheck disable=SC2086
  "$bin/vantrel-cli" ctd "$file" $repeated >/dev/null 2>"$dir/err"
  code=$?
  [ $code -eq 2 ] || { echo "ctd $repeated: exit $code"; fail=1; }
  grep -q "^vantrel-cli: --[a-z]* is given more than once$" "$dir/err" || { echo "ctd $repeated: $(cat "$dir/err")"; fail=1; }
done

"$bin/vantrel-cli" ctd "$file" --tsv >/dev/null 2>&1
[ $? -eq 2 ] || { echo "bad option not refused with the usage"; fail=1; }
"$bin/vantrel-cli" ctd >/dev/null 2>&1
[ $? -eq 2 ] || { echo "missing argument not refused with the usage"; fail=1; }
exit $fail
