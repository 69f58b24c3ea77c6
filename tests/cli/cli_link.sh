#!/usr/bin/env bash
# The link between copies from the command line: one process serves a simulated thermometer's
# rows, another receives them; silence, a taken address and a second server are refused.
set -u
bin="$1"
dir="$(mktemp -d)"
pids=()
# A link of this run's own, so that parallel runs and a running program never meet.
name="cli-link-$$-$RANDOM"
uid=$(id -u)
# The system key of the link's area and lock: FNV-1a (32 bits) of the area name, as ipcs prints it.
key=$(s="$name-$uid" h=2166136261; for ((i = 0; i < ${#s}; i++)); do printf -v c '%d' "'${s:i:1}"
  h=$((((h ^ c) * 16777619) & 0xffffffff)); done; printf '0x%08x' "$h")
left() { { ipcs -m; ipcs -s; } | awk -v k="$key" '$1 == k'; }
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null; done
  # What a failed run may have left, by this run's key only.
  ipcrm -M "$key" 2>/dev/null
  ipcrm -S "$key" 2>/dev/null
  rm -rf "$dir"
}
trap cleanup EXIT
"$bin/vantrel-sim" --noise 0.01 "Dostmann 600@$dir/p600" >/dev/null &
pids+=($!)
for _ in $(seq 50); do [ -e "$dir/p600" ] && break; sleep 0.1; done
"$bin/vantrel-cli" make-interface "$dir/lab.int" "$dir/p600=Dostmann 600" >/dev/null || exit 1
fail=0

"$bin/vantrel-cli" link receive --address 3 --count 2 --timeout 30 --link-name "$name" >"$dir/rows" 2>"$dir/rerr" &
receiver=$!
pids+=($receiver)
"$bin/vantrel-cli" link serve "$dir/lab.int" --device 1 --duration 60 --link-name "$name" >"$dir/sout" 2>"$dir/serr" &
server=$!
pids+=($server)
wait $receiver || { echo "receive failed: $(cat "$dir/rerr")"; fail=1; }
# Two texts of the thermometer's two channels, each row name TAB value TAB units.
[ "$(grep -c $'^Chan 1\t2[45]\\.[0-9]*\t' "$dir/rows")" -eq 2 ] || { echo "rows: $(cat "$dir/rows")"; fail=1; }
[ "$(grep -c $'^Chan 2\t' "$dir/rows")" -eq 2 ] || { echo "second channel missing: $(cat "$dir/rows")"; fail=1; }
grep -q "^serving Dostmann 600 on $dir/p600" "$dir/sout" || { echo "server said: $(cat "$dir/sout" "$dir/serr")"; fail=1; }

# One server per link.
"$bin/vantrel-cli" link serve "$dir/lab.int" --device 1 --duration 1 --link-name "$name" 2>"$dir/err" \
  && { echo "second server accepted"; fail=1; }
grep -q "already the link server" "$dir/err" || { echo "second server: $(cat "$dir/err")"; fail=1; }

# One receiver per address.
"$bin/vantrel-cli" link receive --address 5 --timeout 30 --count 1000 --link-name "$name" >/dev/null 2>&1 &
holder=$!
pids+=($holder)
# Address 5 is taken once its socket is there.
for _ in $(seq 100); do [ -S "${TMPDIR:-/tmp}/$name-$uid-5" ] && break; sleep 0.1; done
"$bin/vantrel-cli" link receive --address 5 --timeout 2 --link-name "$name" 2>"$dir/err" \
  && { echo "taken address accepted"; fail=1; }
grep -q "Address 5 is already taken by another receiver" "$dir/err" || { echo "taken: $(cat "$dir/err")"; fail=1; }

# Nothing served: a time-out with one line.
kill $server
wait $server 2>/dev/null
"$bin/vantrel-cli" link receive --address 4 --timeout 1 --link-name "$name" >/dev/null 2>"$dir/err"
code=$?
[ $code -eq 3 ] || { echo "silent link gave exit $code"; fail=1; }
[ "$(wc -l <"$dir/err")" -eq 1 ] && grep -q "nothing arrived at address 4 within 1 s" "$dir/err" \
  || { echo "silent link: $(cat "$dir/err")"; fail=1; }

# A device the file does not have.
"$bin/vantrel-cli" link serve "$dir/lab.int" --device 2 --duration 1 --link-name "$name" 2>"$dir/err" \
  && { echo "device 2 accepted"; fail=1; }
grep -q "has no device 2" "$dir/err" || { echo "device 2: $(cat "$dir/err")"; fail=1; }

# Once every process of the link has ended, its area and lock are gone.
kill $holder
wait $holder 2>/dev/null
[ -z "$(left)" ] || { echo "left behind: $(left)"; fail=1; }
exit $fail
