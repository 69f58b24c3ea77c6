#!/usr/bin/env bash
# `vantrel --start-devices --log` with a damaged "interface-p.trn" in its program folder: nobody
# is there to close a box, so the start prints one line naming the file, goes on with the
# built-in texts and logs. Stopped from outside, it names the signal. The program folder is the folder of the program file: the program is
# linked into a scratch folder beside the build's binaries.
set -u
bin="$1"
dir="$(mktemp -d "$bin/../unattended.XXXXXX")" && dir="$(cd "$dir" && pwd -P)" || exit 1
sim=""
app=""
trap 'kill $app $sim 2>/dev/null; wait 2>/dev/null; rm -rf "$dir"' EXIT
ln "$bin/vantrel" "$dir/vantrel" 2>/dev/null || cp "$bin/vantrel" "$dir/vantrel" || exit 1
"$bin/vantrel-sim" --noise 0.01 "Dostmann 600@$dir/p600" >/dev/null &
sim=$!
for _ in $(seq 50); do [ -e "$dir/p600" ] && break; sleep 0.1; done
"$bin/vantrel-cli" make-interface "$dir/default.int" "$dir/p600=Dostmann 600" >/dev/null || exit 1
# The simulator's terminal is no system serial port: the program's port list names it.
printf '%s\r\n' "$dir/p600" >"$dir/comports.txt"
# Not a whole number of 512-byte records.
head -c 700 /dev/zero | tr '\0' 'x' >"$dir/interface-p.trn"
fail=0

QT_QPA_PLATFORM=offscreen "$dir/vantrel" --start-devices --log "$dir/bench" >"$dir/out" 2>"$dir/err" </dev/null &
app=$!
# Logging has begun once the store-file holds its heading and a scan.
for _ in $(seq 300); do
  [ -f "$dir/bench.txt" ] && [ "$(wc -l <"$dir/bench.txt")" -ge 2 ] && break
  kill -0 $app 2>/dev/null || break
  sleep 0.1
done
[ -f "$dir/bench.txt" ] && [ "$(wc -l <"$dir/bench.txt")" -ge 2 ] || { echo "nothing logged: $(cat "$dir/err")"; fail=1; }
[ "$(grep -c "interface-p.trn" "$dir/err")" -eq 1 ] || { echo "the damaged file is not named once: $(cat "$dir/err")"; fail=1; }
grep -qxF "vantrel: Cannot load translation file, using English captions. $dir/interface-p.trn" "$dir/err" \
  || { echo "no one-line report of the damaged file: $(cat "$dir/err")"; fail=1; }
# Ended from outside, the program says so on its way out.
kill -TERM $app
status=0; wait $app || status=$?
app=""
[ "$status" -eq 143 ] || { echo "exit status after SIGTERM: $status"; fail=1; }
grep -qE '^vantrel: ended from outside \(SIGTERM\) after [0-9]+ s$' "$dir/err" \
  || { echo "no line naming the signal: $(cat "$dir/err")"; fail=1; }
exit $fail
