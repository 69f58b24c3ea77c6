#!/usr/bin/env bash
# The link area against processes that misbehave: a hung holder of its lock, a notice over an area
# nothing was published into, a server killed with the area open. Every command ends on its own,
# says why, and exits non-zero when it did not do its work; afterwards none of this run's areas or
# locks is left.
set -u
bin="$1"
dir="$(mktemp -d)"
export QT_QPA_PLATFORM=offscreen
pids=()
run="link-area-$$-$RANDOM"
names=("$run-held" "$run-empty" "$run-killed")
uid=$(id -u)

# The system key of a link's area and of its lock: FNV-1a (32 bits) of the bytes of the area name
# "NAME-UID", as ipcs prints it.
key_of() {
  local s="$1-$uid" h=2166136261 i c
  for ((i = 0; i < ${#s}; i++)); do
    printf -v c '%d' "'${s:i:1}"
    h=$((((h ^ c) * 16777619) & 0xffffffff))
  done
  printf '0x%08x' "$h"
}
# This link's segment and semaphore lines in ipcs, if any.
left_of() { { ipcs -m; ipcs -s; } | awk -v k="$(key_of "$1")" '$1 == k'; }
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null; done
  # What a failed run may have left, by this run's keys only.
  for n in "${names[@]}"; do
    ipcrm -M "$(key_of "$n")" 2>/dev/null
    ipcrm -S "$(key_of "$n")" 2>/dev/null
  done
  rm -rf "$dir"
}
trap cleanup EXIT
wait_for() {
  for _ in $(seq 150); do eval "$1" && return 0; sleep 0.1; done
  return 1
}

"$bin/vantrel-sim" --noise 0.01 "Dostmann 600@$dir/p600" >/dev/null &
pids+=($!)
wait_for '[ -e "$dir/p600" ]'
"$bin/vantrel-cli" make-interface "$dir/lab.int" "$dir/p600=Dostmann 600" >/dev/null || exit 1
fail=0

# A process holds the area's lock and tells receiver 2 that a text is there. The receiver and a
# server of that link both stay responsive, end when they were told to, and name the holder.
held="${names[0]}"
"$bin/link_area_peer" hold "$held" 2 >"$dir/hold" 2>"$dir/hold.err" &
holder=$!
pids+=($holder)
wait_for 'grep -q "^held$" "$dir/hold"' || { echo "holder: $(cat "$dir/hold.err")"; fail=1; }
timeout 30 "$bin/vantrel-cli" link serve "$dir/lab.int" --device 1 --duration 6 --link-name "$held" \
  >"$dir/held-serve" 2>"$dir/held-serve.err" &
server=$!
pids+=($server)
timeout 30 "$bin/vantrel-cli" link receive --address 2 --timeout 4 --link-name "$held" \
  >"$dir/held-rows" 2>"$dir/held-receive.err"
code=$?
[ $code -eq 3 ] || { echo "receive under a held lock: exit $code"; fail=1; }
[ ! -s "$dir/held-rows" ] || { echo "receive under a held lock printed: $(cat "$dir/held-rows")"; fail=1; }
grep -qx "vantrel-cli: nothing arrived at address 2 within 4 s. The link area \"$held-$uid\" is held by another process." \
  "$dir/held-receive.err" || { echo "receive under a held lock said: $(cat "$dir/held-receive.err")"; fail=1; }
wait $server
code=$?
[ $code -eq 1 ] || { echo "serve under a held lock: exit $code"; fail=1; }
grep -q "^serving" "$dir/held-serve" && { echo "serve under a held lock claims to serve"; fail=1; }
grep -qx "vantrel-cli: nothing was served: The link area \"$held-$uid\" is held by another process." \
  "$dir/held-serve.err" || { echo "serve under a held lock said: $(cat "$dir/held-serve.err")"; fail=1; }
kill $holder
wait $holder || { echo "holder: $(cat "$dir/hold.err")"; fail=1; }

# A notice over an area nothing was published into: answered, but no rows, so no success.
empty="${names[1]}"
"$bin/vantrel-cli" link receive --address 3 --timeout 3 --link-name "$empty" >"$dir/empty-rows" 2>"$dir/empty.err" &
receiver=$!
pids+=($receiver)
"$bin/link_area_peer" notify "$empty" 3 >"$dir/notify" 2>&1 || { echo "notify: $(cat "$dir/notify")"; fail=1; }
grep -qx "answered" "$dir/notify" || { echo "the receiver did not answer: $(cat "$dir/notify")"; fail=1; }
wait $receiver
code=$?
[ $code -eq 3 ] || { echo "an empty area gave exit $code"; fail=1; }
[ ! -s "$dir/empty-rows" ] || { echo "an empty area printed: $(cat "$dir/empty-rows")"; fail=1; }
grep -qx "vantrel-cli: nothing arrived at address 3 within 3 s" "$dir/empty.err" \
  || { echo "an empty area: $(cat "$dir/empty.err")"; fail=1; }

# A server killed with the area open leaves it; the next server of the user takes it over (a new
# area), serves, and removes it when it stops.
killed="${names[2]}"
"$bin/vantrel-cli" link serve "$dir/lab.int" --device 1 --duration 60 --link-name "$killed" >"$dir/k1" 2>&1 &
first=$!
pids+=($first)
wait_for 'grep -q "^serving" "$dir/k1"' || { echo "first server: $(cat "$dir/k1")"; fail=1; }
kill -KILL $first
wait $first 2>/dev/null
left=$(ipcs -m | awk -v k="$(key_of "$killed")" '$1 == k && $6 == 0 {print $2}')
[ -n "$left" ] || { echo "the killed server left no area to take over"; fail=1; }
"$bin/vantrel-cli" link serve "$dir/lab.int" --device 1 --duration 60 --link-name "$killed" >"$dir/k2" 2>&1 &
second=$!
pids+=($second)
timeout 30 "$bin/vantrel-cli" link receive --address 1 --timeout 20 --link-name "$killed" >"$dir/k-rows" 2>"$dir/k-rows.err" \
  || { echo "receive after a killed server: $(cat "$dir/k-rows.err")"; fail=1; }
grep -q $'^Chan 1\t2[45]\\.[0-9]*\t' "$dir/k-rows" || { echo "rows after a killed server: $(cat "$dir/k-rows")"; fail=1; }
now=$(ipcs -m | awk -v k="$(key_of "$killed")" '$1 == k {print $2}')
[ -n "$now" ] && [ "$now" != "$left" ] || { echo "area $left was not taken over (now: $now)"; fail=1; }
kill $second
wait $second

# Nothing of this run is left once its processes have ended.
for n in "${names[@]}"; do
  [ -z "$(left_of "$n")" ] || { echo "left behind by $n: $(left_of "$n")"; fail=1; }
done
exit $fail
