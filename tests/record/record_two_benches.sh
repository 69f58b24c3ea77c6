#!/usr/bin/env bash
# record_two_benches.sh BIN sqlite|postgresql [PG_STATE]: two benches record 200 calibrations each
# and issue 100 certificates each into one record at the same time. Afterwards the record holds
# 400 whole calibrations and 200 certificate numbers, each once, TC-2026-0001 to TC-2026-0200.
set -u
bin="$1"; engine="$2"; state="${3:-}"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
fail=0
if [ "$engine" = postgresql ]; then
  spec="$("$(dirname "$0")/../../scripts/pg_throwaway.sh" createdb "$state" "benches_$$")" ||
    { echo "FAIL: no throw-away PostgreSQL server to test against"; exit 1; }
else
  spec="$dir/record.sqlite"
fi
"$bin/record_peer" "$spec" bulk A 200 100 >"$dir/a" 2>"$dir/a.err" & a=$!
"$bin/record_peer" "$spec" bulk B 200 100 >"$dir/b" 2>"$dir/b.err" & b=$!
wait $a || { echo "bench A failed: $(head -5 "$dir/a.err")"; fail=1; }
wait $b || { echo "bench B failed: $(head -5 "$dir/b.err")"; fail=1; }
[ "$(grep -c '^certificate' "$dir/a")" = 100 ] || { echo "bench A issued $(grep -c '^certificate' "$dir/a")"; fail=1; }
[ "$(grep -c '^certificate' "$dir/b")" = 100 ] || { echo "bench B issued $(grep -c '^certificate' "$dir/b")"; fail=1; }
cut -f2 "$dir/a" "$dir/b" | sort >"$dir/numbers"
seq -f 'TC-2026-%04g' 1 200 >"$dir/expected"
cmp -s "$dir/numbers" "$dir/expected" || { echo "certificate numbers not each of 1 to 200 once:"; diff "$dir/expected" "$dir/numbers" | head; fail=1; }
"$bin/vantrel-cli" record list --record "$spec" >"$dir/list" 2>"$dir/err" || { echo "record list failed: $(cat "$dir/err")"; fail=1; }
[ "$(grep -c '^calibration' "$dir/list")" = 400 ] || { echo "$(grep -c '^calibration' "$dir/list") calibrations, not 400"; fail=1; }
[ "$(cut -f4 "$dir/list" | grep -v '^$' | sort -u | grep -c -- '-')" = 400 ] || { echo "a unit recorded twice or not at all"; fail=1; }
"$bin/record_peer" "$spec" check >"$dir/check" || { echo "check: $(cat "$dir/check")"; fail=1; }
grep -qx $'incomplete\t0' "$dir/check" || { echo "incomplete calibrations: $(cat "$dir/check")"; fail=1; }
[ $fail -eq 0 ] && echo "two benches on $engine: 400 calibrations, 200 distinct numbers"
exit $fail
