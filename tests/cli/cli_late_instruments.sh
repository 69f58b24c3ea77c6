#!/usr/bin/env bash
# A device that opened is never left out of `log`: one silent for its first 15 s (a unit still in
# its own start sequence) and one that never answers both have their columns in the store-file
# from the first scan, marked invalid (-1000) while they have not answered; the late one's
# readings appear once it answers, and the command names the devices that have not answered.
set -u
bin="$1"
dir="$(mktemp -d)"
sim=""
trap 'kill $sim 2>/dev/null; wait 2>/dev/null; rm -rf "$dir"' EXIT
cli="$bin/vantrel-cli"
"$bin/vantrel-sim" --noise 0.01 "Dostmann 600@$dir/prompt" "Dostmann 600@$dir/late,first-reply-delay=15" \
  "Dostmann 600@$dir/never,fault=silence" >/dev/null &
sim=$!
for _ in $(seq 100); do [ -e "$dir/never" ] && break; sleep 0.1; done
"$cli" make-interface "$dir/lab.int" "$dir/prompt=Dostmann 600" "$dir/late=Dostmann 600" "$dir/never=Dostmann 600" \
  || exit 1
fail=0

# Immediate logging: the prompt thermometer's readings take a scan at each change, so there are
# scans before and after the late one answers, whenever that is.
timeout 120 "$cli" log "$dir/lab.int" --interval 0 --out "$dir/logged" --duration 20 >"$dir/out" 2>"$dir/err"
code=$?
[ $code -eq 0 ] || { echo "log: exit $code: $(cat "$dir/err")"; fail=1; }
[ -s "$dir/logged.txt" ] || { echo "no store-file: $(cat "$dir/err")"; exit 1; }

# field LINE N: the Nth tab-separated field of a store-file line, blanks trimmed.
field() { printf '%s' "$1" | tr -d '\r' | cut -f "$2" | sed 's/ *$//'; }
# Columns: time, date, then label, value, units, time acquired per row; rows 1-2 prompt,
# 3-4 late, 5-6 never.
first=$(sed -n 2p "$dir/logged.txt")
for row in 1 2 3 4 5 6; do
  label=$(field "$first" $((3 + 4 * (row - 1))))
  case $row in 1 | 2) port=prompt ;; 3 | 4) port=late ;; *) port=never ;; esac
  want="$row Dost 600  Chan $(((row + 1) % 2 + 1)) $dir/$port"
  [ "$label" = "$want" ] || { echo "first scan, row $row: '$label', expected '$want'"; fail=1; }
done

# invalid VALUE: the invalid mark, in the row's format ("-1000.000000").
invalid() { [[ "$1" =~ ^-1000(\.0+)?$ ]]; }
# The never-answering device: every value of its two columns is the invalid mark, never a blank.
bad=$(tail -n +2 "$dir/logged.txt" | while IFS= read -r line; do
  for row in 5 6; do v=$(field "$line" $((4 + 4 * (row - 1)))); invalid "$v" || echo "'$v'"; done; done | head -3)
[ -z "$bad" ] || { echo "the silent device's columns hold $bad, not -1000"; fail=1; }

# The late one: -1000 until it answers, then readings near 25, and it stays answering.
values=$(tail -n +2 "$dir/logged.txt" | while IFS= read -r line; do field "$line" 12; done)
answered=$(printf '%s\n' "$values" | grep -n -m1 -E '^2[45]\.[0-9]+$' | cut -d: -f1)
[ -n "$answered" ] || { echo "the late device's readings never appeared: $(printf '%s\n' "$values" | sort | uniq -c)"; fail=1; }
if [ -n "$answered" ]; then
  before=$(printf '%s\n' "$values" | head -n $((answered - 1)) | while IFS= read -r v; do invalid "$v" || echo "'$v'"; done)
  [ -z "$before" ] || { echo "before its first reading the late device's column held $before"; fail=1; }
  printf '%s\n' "$values" | tail -1 | grep -qE '^2[45]\.[0-9]+$' || { echo "the late device's readings stopped"; fail=1; }
fi

# The command names what has not answered.
grep -q "Dostmann 600 on $dir/never has not answered yet" "$dir/err" \
  || { echo "the silent device was not named at the start: $(cat "$dir/err")"; fail=1; }
grep -q "Dostmann 600 on $dir/never never answered" "$dir/err" \
  || { echo "the silent device was not named at the end: $(cat "$dir/err")"; fail=1; }
grep -q "late.*never answered" "$dir/err" && { echo "the late device was named as silent: $(cat "$dir/err")"; fail=1; }
exit $fail
