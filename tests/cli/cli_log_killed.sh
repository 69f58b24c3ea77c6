#!/usr/bin/env bash
# A logging run killed outright (kill -9, as a power cut or a crash would end it) leaves a
# store-file of whole CR LF lines only, and every scan `log` printed before it died is on disk.
# Done twice on the same store-file: the second run continues it after the first one's death.
set -u
bin="$1"
dir="$(mktemp -d)"
log=""
trap '[ -n "$log" ] && kill -9 $log 2>/dev/null; kill $sim 2>/dev/null; rm -rf "$dir"' EXIT
"$bin/vantrel-sim" --noise 0.01 "Dostmann 600@$dir/p600" "Hart 1502 Readout@$dir/h1502" >/dev/null &
sim=$!
for _ in $(seq 100); do [ -e "$dir/h1502" ] && break; sleep 0.1; done
"$bin/vantrel-cli" make-interface "$dir/lab.int" "$dir/p600=Dostmann 600" "$dir/h1502=Hart 1502 Readout" >/dev/null || exit 1
txt="$dir/run.txt"
fail=0

lines_in() { [ -f "$1" ] && wc -l <"$1" || echo 0; }

# Logs until the store-file holds `want` lines (within a generous bound), then kills the logger.
log_and_kill() {
  local want=$1 out=$2
  "$bin/vantrel-cli" log "$dir/lab.int" --interval 0 --out "$dir/run" >"$out" 2>"$dir/err" &
  log=$!
  for _ in $(seq 600); do
    [ "$(lines_in "$txt")" -ge "$want" ] && break
    kill -0 $log 2>/dev/null || break
    sleep 0.05
  done
  kill -9 $log 2>/dev/null
  wait $log 2>/dev/null
  log=""
  [ "$(lines_in "$txt")" -ge "$want" ] || { echo "only $(lines_in "$txt") of $want lines before the kill: $(cat "$dir/err")"; fail=1; }
}

# Whole CR LF lines only: the file ends with CR LF, every line ends with CR, and every line has
# the heading's number of fields.
check_whole_lines() {
  [ "$(tail -c 2 "$txt" | od -An -c | tr -d ' ')" = '\r\n' ] || { echo "the store-file ends inside a line"; fail=1; }
  local bad
  bad=$(awk -F'\t' 'NR == 1 { n = NF } !/\r$/ || NF != n { print NR }' "$txt")
  [ -z "$bad" ] || { echo "torn lines: $bad"; fail=1; }
  [ "$(grep -c '^Time Logged' "$txt")" -eq 1 ] || { echo "heading written more than once"; fail=1; }
}

# Every printed scan ("time<TAB>label = value units<TAB>...") is a store-file line with the same
# label, value and units for every row (each padded to 20 characters), in the printed order. The
# noisy simulated values tell the scans apart; the time is left out, as it is read again when
# the line is written and may have turned to the next second.
check_printed_on_disk() {
  local out=$1 want="$dir/want" line field label rest value units row
  : >"$want"
  while IFS= read -r line; do
    [ -n "$line" ] || continue
    IFS=$'\t' read -r -a fields <<<"$line"
    row=""
    for field in "${fields[@]:1}"; do
      label="${field% = *}"
      rest="${field##* = }"
      value="${rest%% *}"
      units="${rest#* }"
      row+="$(printf '%-20s\t%-20s\t%-20s\t' "$label" "$value" "$units")"
    done
    printf '%s\n' "$row" >>"$want"
  done <"$out"
  local printed
  printed=$(wc -l <"$want")
  [ "$printed" -ge 1 ] || { echo "log printed no scan before it was killed"; fail=1; return; }
  # Walks the store-file once, matching the printed scans in turn.
  local found
  found=$(awk -F'\t' '
      FNR == NR { want[++n] = $0; next }
      k < n {
        m = split(want[k + 1], w, "\t")
        ok = 1
        for (i = 1; i + 2 <= m; i += 3) {
          r = (i - 1) / 3
          if ($(3 + 4 * r) != w[i] || $(4 + 4 * r) != w[i + 1] || $(5 + 4 * r) != w[i + 2]) ok = 0
        }
        if (ok) k++
      }
      END { print k + 0 }' "$want" "$txt")
  [ "$found" -eq "$printed" ] || { echo "only $found of $printed printed scans are in the store-file"; sed -n "$((found + 1))p" "$out"; fail=1; }
}

export LC_ALL=C
log_and_kill 4 "$dir/out1"
check_whole_lines
check_printed_on_disk "$dir/out1"
first=$(lines_in "$txt")

log_and_kill $((first + 3)) "$dir/out2"
check_whole_lines
check_printed_on_disk "$dir/out2"
exit $fail
