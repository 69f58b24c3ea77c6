#!/usr/bin/env bash
# record_killed.sh BIN sqlite|postgresql [PG_STATE]: a bench recording a finished test is killed
# (SIGKILL) at a random moment, 20 times. After each kill the record opens and every calibration
# in it has all its points; `record sync` then records every file that was left, each once.
set -u
bin="$1"; engine="$2"; state="${3:-}"
. "$(dirname "$0")/../cli/ctd_records.sh"   # $dir, removed at exit; fail=0; record(), text()
if [ "$engine" = postgresql ]; then
  spec="$("$(dirname "$0")/../../scripts/pg_throwaway.sh" createdb "$state" "killed_$$")" ||
    { echo "FAIL: no throw-away PostgreSQL server to test against"; exit 1; }
else
  spec="$dir/record.sqlite"
fi
export XDG_DATA_HOME="$dir/xdg"
pending="$XDG_DATA_HOME/vantrel/record-pending.txt"
template="$dir/template.ctd"
for i in $(seq 0 9); do record "$template" "$i" "$(( i * 10 )).000"; done
rounds=20; per_round=5
for round in $(seq 1 $rounds); do
  files=()
  for k in $(seq 1 $per_round); do
    f="$dir/run-$round-$k.ctd"
    cp "$template" "$f"
    for i in $(seq 0 9); do text "$f" $(( i * 10064 + 9679 )) "K$round-$k"; done
    files+=("$f")
  done
  # The test listed its files when it began; the recording at its end is what is killed.
  "$bin/record_peer" "$spec" queue "$pending" "${files[@]}" || { echo "round $round: files not listed"; fail=1; }
  "$bin/record_peer" "$spec" finish "$pending" "${files[@]}" >/dev/null 2>&1 & peer=$!
  sleep "0.$(( RANDOM % 10 ))$(( RANDOM % 10 ))"
  kill -9 $peer 2>/dev/null
  wait $peer 2>/dev/null
  "$bin/record_peer" "$spec" check >"$dir/check" 2>&1 || { echo "round $round: $(cat "$dir/check")"; fail=1; }
done
"$bin/vantrel-cli" record sync --record "$spec" >"$dir/sync" 2>"$dir/err" || { echo "sync failed: $(cat "$dir/err")"; fail=1; }
grep -qx $'left to record\t0' "$dir/sync" || { echo "sync left files: $(tail -1 "$dir/sync")"; fail=1; }
"$bin/vantrel-cli" record list --record "$spec" >"$dir/list" || { echo "record list failed"; fail=1; }
total=$(( rounds * per_round ))
[ "$(grep -c '^calibration' "$dir/list")" = $total ] || { echo "$(grep -c '^calibration' "$dir/list") calibrations, not $total"; fail=1; }
[ "$(grep '^calibration' "$dir/list" | cut -f4 | sort -u | wc -l)" = $total ] || { echo "not each file recorded once"; fail=1; }
"$bin/record_peer" "$spec" check >"$dir/check" || { echo "after sync: $(cat "$dir/check")"; fail=1; }
[ $fail -eq 0 ] && echo "$rounds kills on $engine: the record whole, sync recorded the rest ($(grep -c '^recorded' "$dir/sync") files)"
exit $fail
