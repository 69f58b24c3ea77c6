#!/usr/bin/env bash
# An unattended calibration run against simulated instruments, sped up: a bath steps through
# three set-points (one below 0 degC) while a reference thermometer and a unit under test sit in
# it; every test point must reach the temperature-data files, the comparison file and the
# store-file, and the bath must be parked at the end.
set -u
bin="$1"
dir="$(mktemp -d)"
# A finished run records itself in the lab's record of the data folder: keep that one in here too.
export XDG_DATA_HOME="$dir/xdg"
trap 'kill $sim 2>/dev/null; rm -rf "$dir"' EXIT
"$bin/vantrel-sim" --time-scale 60 --noise 0.002 "Hart 7012 Calibration Bath@$dir/bath,tau=40" "Dostmann 600@$dir/p600" \
  >/dev/null &
sim=$!
for _ in $(seq 50); do [ -e "$dir/p600" ] && break; sleep 0.1; done
"$bin/vantrel-cli" make-interface "$dir/lab.int" "$dir/bath=Hart 7012 Calibration Bath" "$dir/p600=Dostmann 600" >/dev/null \
  || exit 1
# Rows: 1 bath set-point, 2 bath process value, 3 reference (P600 channel 1), 4 unit under test.
"$bin/vantrel-cli" make-setup "$dir/cal.tsu" --setpoints 30,-10.5,0 --setpoint-row 1 --reference-row 3 \
  --stability 3 --readings 2 --interval 15 --spread 0.5 --offset 0.5 --park 25 || exit 1
fail=0
# A length-prefixed text of FILE at OFFSET.
text_at() {
  local n
  n=$(od -An -tu1 -j "$2" -N1 "$1" | tr -d ' ')
  dd if="$1" bs=1 skip=$(($2 + 1)) count="$n" 2>/dev/null
}

printf 'reference -50 200 0.020 2\n' >"$dir/budget.txt"
timeout 150 "$bin/vantrel-cli" run "$dir/lab.int" "$dir/cal.tsu" --out "$dir/cal" --time-scale 60 --duration 120 \
  --budget "$dir/budget.txt" \
  >"$dir/out" 2>"$dir/err" || { echo "run failed: $(tail -3 "$dir/err")"; fail=1; }
tail -1 "$dir/out" | grep -qx "Test Complete" || { echo "no completion: $(tail -2 "$dir/out")"; fail=1; }
grep -q $'Point 2 of 3\tsetpoint -10.500000' "$dir/out" || { echo "second point not at -10.5"; fail=1; }
# The summary comes before "Test Complete": a heading, then a line per point of every unit (the
# reference's own file is left out), each a result here with its U from the budget file.
grep -qx $'unit\tserial\tpoint\tset-point\terror (\xc2\xb0C)\tU (\xc2\xb0C)\tresult' "$dir/out" || { echo "no summary heading"; fail=1; }
[ "$(grep -c $'^4 Dost 600  Chan 2 /\t\t[123]\t[-0-9.]*\t-\\?0\\.[0-9]*\t0\\.[0-9]*\ttolerances met$' "$dir/out")" -eq 3 ] \
  || { echo "unit summary: $(grep $'^4 Dost' "$dir/out")"; fail=1; }
grep -q $'^3 Dost 600  Chan 1 /\t' "$dir/out" && { echo "the reference is summarised as a unit"; fail=1; }
# The event log beside the files ends with the completion and the parking.
tail -1 "$dir/cal-events.txt" | grep -q $'\tcomplete\tTest Complete: parked at 25;' \
  || { echo "event log ends: $(tail -1 "$dir/cal-events.txt")"; fail=1; }

# One 10064-byte record per test point in each channel's file.
count=0
for f in "$dir"/cal-*.ctd; do
  count=$((count + 1))
  [ "$(stat -c %s "$f")" -eq $((3 * 10064)) ] || { echo "$f: $(stat -c %s "$f") bytes"; fail=1; }
done
[ "$count" -eq 4 ] || { echo "expected 4 temperature-data files, got $count"; fail=1; }
ref="$(ls "$dir"/cal-3-3*.ctd)"
# Set-point entry 0 of each record (offset 4176, length-prefixed) and the device type (9732, 100).
for k in 0 1 2; do
  sp=$(text_at "$ref" $((k * 10064 + 4176)))
  want=$(echo "30.000000 -10.500000 0.000000" | cut -d' ' -f$((k + 1)))
  [ "$sp" = "$want" ] || { echo "record $((k + 1)) set-point '$sp', want $want"; fail=1; }
  [ "$(od -An -td4 -j $((k * 10064 + 9732)) -N4 "$ref" | tr -d ' ')" = 100 ] || { echo "record $((k + 1)) device type"; fail=1; }
  # Status entry 0 (offset 1300): the point ended after its post-stability readings.
  [ "$(od -An -td4 -j $((k * 10064 + 1300)) -N4 "$ref" | tr -d ' ')" = 2 ] || { echo "record $((k + 1)) status"; fail=1; }
done
"$bin/vantrel-cli" ctd "$ref" --csv >"$dir/csv" || { echo "ctd listing failed"; fail=1; }
# Reference means near their set-points (within the offset limit) at every post-stability reading,
# and every test point has such readings.
awk -F, 'NR == 1 { for (i = 1; i <= NF; i++) col[$i] = i; next }
         $col["status"] == 2 {
           seen[$1] = 1; m = $col["reference mean"]; d = m - $col["set-point"]
           if (m !~ /^-?[0-9]+(\.[0-9]+)?$/ || d > 0.5 || d < -0.5) {
             print "point " $1 ": reference mean " m " at set-point " $col["set-point"]; bad = 1 } }
         END { for (k = 1; k <= 3; k++) if (!(k in seen)) { print "point " k ": no post-stability reading"; bad = 1 }
               exit bad }' "$dir/csv" || { echo "reference means off their set-points"; fail=1; }

# Every post-stability reference mean is the mean of the reference readings in the store-file:
# the readings of a record are a run of the store-file's reference column (row 3's "Value"), and
# its mean at a reading averages that reading and the ones before it, 2 of them after stability
# (--readings 2), 3 when the reading before was not yet post-stability (--stability 3).
awk -F'\t' 'NR > 1 { v = $12; gsub(/ /, "", v); print v }' "$dir/cal.txt" >"$dir/store-refs"
# Without a reference correction the reference's value column is the reading as the thermometer
# gave it: the "Raw Standard" column, the store-file's last, taken before any arithmetic.
awk -F'\t' 'NR > 1 { v = $12; r = $NF; gsub(/[ \r]/, "", v); gsub(/[ \r]/, "", r)
                     d = v - r; if (v == "" || r == "" || d > 0.0000005 || d < -0.0000005) {
                       print "line " NR ": reference " v ", raw standard " r; bad = 1 } }
         END { exit bad }' "$dir/cal.txt" || { echo "the reference column is not the raw reading"; fail=1; }
# The first scan already carries every row: the bath's set-point and process value, the reference
# and the unit, each a number.
first_values=$(sed -n 2p "$dir/cal.txt" | tr -d '\r' | awk -F'\t' '{ for (r = 0; r < 4; r++) { v = $(4 + 4 * r); gsub(/ /, "", v); printf "%s ", v } }')
number='^-?[0-9]+\.[0-9]+$'
for v in $first_values; do
  [[ "$v" =~ $number ]] || { echo "first scan values: '$first_values'"; fail=1; break; }
done
[ "$(echo $first_values | wc -w)" -eq 4 ] || { echo "first scan values: '$first_values'"; fail=1; }
awk -F, 'FNR == NR { S[++n] = $1 + 0; next }
         FNR == 1 { for (i = 1; i <= NF; i++) col[$i] = i; next }
         { k = $1; j = $col["reading"]; R[k, j] = $col["reference"] + 0; M[k, j] = $col["reference mean"]
           T[k, j] = $col["status"]; if (j > cnt[k]) cnt[k] = j; if (k > points) points = k }
         END {
           for (k = 1; k <= points; k++) {
             at = 0   # store-file line of reading 1, the newest
             for (p = cnt[k]; p <= n && !at; p++) {
               same = 1
               for (j = 1; j <= cnt[k] && same; j++) if (S[p - j + 1] != R[k, j]) same = 0
               if (same) at = p
             }
             if (!at) { print "point " k ": its reference readings are not a run of the store-file"; bad = 1; continue }
             for (j = 1; j <= cnt[k]; j++) {
               if (T[k, j] != 2) continue
               N = T[k, j + 1] >= 2 ? 2 : 3
               if (j + N - 1 > cnt[k]) continue
               sum = 0; for (t = 0; t < N; t++) sum += S[at - j + 1 - t]
               d = M[k, j] - sum / N
               if (d > 0.000001 || d < -0.000001) {
                 printf "point %d reading %d: reference mean %s, store-file readings give %.6f\n", k, j, M[k, j], sum / N
                 bad = 1 }
               checked++
             }
           }
           if (checked < 3) { print "only " checked + 0 " post-stability means checked"; bad = 1 }
           exit bad }' "$dir/store-refs" "$dir/csv" || { echo "reference means differ from the store-file's readings"; fail=1; }

# The comparison file: two heading lines and one line per test point, CR LF.
[ "$(wc -l <"$dir/cal.mpf")" -eq 5 ] || { echo "comparison file: $(wc -l <"$dir/cal.mpf") lines"; fail=1; }
sed -n 3p "$dir/cal.mpf" | grep -q $'^30                  \t29\\.' || { echo "comparison line 1: $(sed -n 3p "$dir/cal.mpf")"; fail=1; }
[ "$(grep -c $'\r$' "$dir/cal.mpf")" -eq 5 ] || { echo "comparison lines without CR LF"; fail=1; }
# The store-file has a heading and a line per scan.
[ "$(wc -l <"$dir/cal.txt")" -ge 10 ] || { echo "store-file too short"; fail=1; }

# The bath was parked at 25.
"$bin/vantrel-cli" read "Hart 7012 Calibration Bath" "$dir/bath" --count 2 --timeout 10 >"$dir/parked" 2>/dev/null
grep -q $'^Setpoint\t25' "$dir/parked" || { echo "bath not parked: $(cat "$dir/parked")"; fail=1; }
exit $fail
