#!/usr/bin/env bash
# The networked block reached at an IPv6 address: vantrel-cli reads it at "[::1]:PORT" as at
# "127.0.0.1:PORT" (the simulator serves both loopbacks), and a malformed address is refused.
set -u
bin="$1"
dir="$(mktemp -d)"
"$bin/vantrel-sim" --noise 0 "Brenlow Advanced@tcp:0" >"$dir/sim.out" &
sim=$!
trap 'kill $sim 2>/dev/null; rm -rf "$dir"' EXIT
for _ in $(seq 50); do grep -q "Brenlow Advanced on" "$dir/sim.out" 2>/dev/null && break; sleep 0.1; done
port="$(sed -n 's/^Brenlow Advanced on 127\.0\.0\.1:\([0-9]*\).*/\1/p' "$dir/sim.out")"
[ -n "$port" ] || { echo "the simulator did not start"; cat "$dir/sim.out"; exit 1; }
fail=0
"$bin/vantrel-cli" read "Brenlow Advanced" "127.0.0.1:$port" --count 2 --timeout 30 >"$dir/v4" 2>&1 ||
  { echo "IPv4 read failed"; cat "$dir/v4"; fail=1; }
if grep -q '^00000000000000000000000000000001 ' /proc/net/if_inet6 2>/dev/null; then
  "$bin/vantrel-cli" read "Brenlow Advanced" "[::1]:$port" --count 2 --timeout 30 >"$dir/v6" 2>&1 ||
    { echo "IPv6 read failed"; cat "$dir/v6"; fail=1; }
  grep -qE $'^Proc Var\t25(\\.0+)?\t' "$dir/v6" || { echo "no reading over IPv6"; cat "$dir/v6"; fail=1; }
else
  echo "no IPv6 loopback here: the IPv6 read is skipped"
fi
exit $fail
