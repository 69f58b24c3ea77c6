#!/usr/bin/env bash
# Unattended logging: two simulated instruments logged by vantrel-cli log into a store-file, then
# an interrupted log keeps every completed scan, then a bad interval is refused.
set -u
bin="$1"
dir="$(mktemp -d)"
trap 'kill $sim 2>/dev/null; rm -rf "$dir"' EXIT
"$bin/vantrel-sim" --noise 0.01 "Dostmann 600@$dir/p600" "Hart 1502 Readout@$dir/h1502" >/dev/null &
sim=$!
for _ in $(seq 50); do [ -e "$dir/h1502" ] && break; sleep 0.1; done
"$bin/vantrel-cli" make-interface "$dir/lab.int" "$dir/p600=Dostmann 600" "$dir/h1502=Hart 1502 Readout" >/dev/null || exit 1
fail=0

# "Immediate" logs whenever the trigger channel's value changes: several scans in a few seconds.
"$bin/vantrel-cli" log "$dir/lab.int" --interval 0 --out "$dir/run" --duration 6 >"$dir/out" 2>"$dir/err" \
  || { echo "log failed: $(cat "$dir/err")"; fail=1; }
txt="$dir/run.txt"
[ -f "$txt" ] || { echo "no store-file"; exit 1; }
lines=$(wc -l <"$txt")
[ "$lines" -ge 3 ] || { echo "expected a heading and at least two scans, got $lines lines"; fail=1; }
head -1 "$txt" | grep -q $'^Time Logged         \tDate Logged         \tChannel             \tValue               \tUnits               \tTime Acquired       \t' \
  || { echo "heading line: $(head -1 "$txt")"; fail=1; }
# Every line ends CR LF and carries the three channels with their labels.
[ "$(grep -c $'\r$' "$txt")" -eq "$lines" ] || { echo "lines without CR LF"; fail=1; }
sed -n 2p "$txt" | grep -q "1 Dost 600  Chan 1 $dir/p600"$'\t' || { echo "first label missing: $(sed -n 2p "$txt")"; fail=1; }
sed -n 2p "$txt" | grep -q "3 HART 1529  " || { echo "Hart 1502 label missing"; fail=1; }
[ "$(grep -c . "$dir/out")" -ge 2 ] || { echo "no progress lines"; fail=1; }

# Ctrl-C: the scans logged so far stay, the heading is not written twice.
"$bin/vantrel-cli" log "$dir/lab.int" --interval 0 --out "$dir/run" >/dev/null 2>&1 &
log=$!
# Interrupt once it has logged (it starts when every device has answered).
for _ in $(seq 200); do [ "$(wc -l <"$txt")" -gt $((lines + 1)) ] && break; sleep 0.1; done
kill -INT $log
wait $log || { echo "interrupted log did not end cleanly"; fail=1; }
[ "$(wc -l <"$txt")" -gt "$lines" ] || { echo "interrupted log added no scans"; fail=1; }
[ "$(grep -c '^Time Logged' "$txt")" -eq 1 ] || { echo "heading written twice"; fail=1; }

"$bin/vantrel-cli" log "$dir/lab.int" --interval 7 --out "$dir/x" 2>"$dir/err" && { echo "7 s accepted"; fail=1; }
grep -q "not every 7 s" "$dir/err" || { echo "no reason for a bad interval"; fail=1; }
exit $fail
