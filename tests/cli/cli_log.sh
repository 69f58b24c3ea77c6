#!/usr/bin/env bash
# Unattended logging: two simulated instruments logged by vantrel-cli log into a store-file, then
# an interrupted log keeps every completed scan, then a bad interval is refused. What `read` and
# `log` print is UTF-8, while the store-file keeps the units' Latin-1 bytes.
set -u
bin="$1"
dir="$(mktemp -d)"
trap 'kill $sim 2>/dev/null; rm -rf "$dir"' EXIT
"$bin/vantrel-sim" --noise 0.01 "Dostmann 600@$dir/p600" "Hart 1502 Readout@$dir/h1502" >/dev/null &
sim=$!
# A block whose units carry a degree sign (Latin-1 0xB0), served apart so that the thermometers
# above do not sit in it.
"$bin/vantrel-sim" --noise 0.01 "Techne Tecal 700@$dir/tecal" "Prema 3040 Precision Thermometer@$dir/prema" >/dev/null &
sim="$sim $!"
for _ in $(seq 50); do [ -e "$dir/h1502" ] && [ -e "$dir/prema" ] && break; sleep 0.1; done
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

# UTF-8 for people and scripts: "°C" as C2 B0, never the bare Latin-1 byte; the file keeps B0.
utf8_only() { iconv -f UTF-8 -t UTF-8 "$1" >/dev/null 2>&1; }
degree=$'\xc2\xb0C'
"$bin/vantrel-cli" read "Techne Tecal 700" "$dir/tecal" --count 2 >"$dir/read.out" 2>"$dir/err" \
  || { echo "read of the block failed: $(cat "$dir/err")"; fail=1; }
grep -q $'\t'"$degree\$" "$dir/read.out" && utf8_only "$dir/read.out" \
  || { echo "read did not print UTF-8 degrees: $(od -c "$dir/read.out" | head -3)"; fail=1; }
"$bin/vantrel-cli" make-interface "$dir/block.int" "$dir/tecal=Techne Tecal 700" >/dev/null || exit 1
"$bin/vantrel-cli" log "$dir/block.int" --interval 0 --out "$dir/block" --duration 3 >"$dir/out" 2>"$dir/err" \
  || { echo "log of the block failed: $(cat "$dir/err")"; fail=1; }
grep -q " $degree" "$dir/out" && utf8_only "$dir/out" \
  || { echo "log did not print UTF-8 degrees: $(od -c "$dir/out" | head -3)"; fail=1; }
LC_ALL=C grep -q $'\t\xb0C' "$dir/block.txt" && ! LC_ALL=C grep -q $'\xc2' "$dir/block.txt" \
  || { echo "the store-file does not keep the Latin-1 degree sign"; fail=1; }

# A Prema 3040 has channel rows only once its settings are applied; the interface file keeps
# none of them, so the load applies its defaults and it is logged (its first channel, "RAR").
"$bin/vantrel-cli" make-interface "$dir/prema.int" "$dir/prema=Prema 3040 Precision Thermometer" >/dev/null || exit 1
"$bin/vantrel-cli" log "$dir/prema.int" --interval 0 --out "$dir/prema-log" --duration 3 >"$dir/out" 2>"$dir/err" \
  || { echo "log of a loaded Prema failed: $(cat "$dir/err")"; fail=1; }
[ "$(grep -c "Prema 3040  RAR $dir/prema"$'\t' "$dir/prema-log.txt" 2>/dev/null)" -ge 1 ] 2>/dev/null \
  || { echo "the Prema is not in its store-file: $(head -3 "$dir/prema-log.txt" 2>/dev/null)"; fail=1; }

"$bin/vantrel-cli" log "$dir/lab.int" --interval 7 --out "$dir/x" 2>"$dir/err" && { echo "7 s accepted"; fail=1; }
grep -q "not every 7 s" "$dir/err" || { echo "no reason for a bad interval"; fail=1; }
exit $fail
