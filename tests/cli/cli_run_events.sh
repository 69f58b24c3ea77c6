#!/usr/bin/env bash
# The event log and the alarm command of an unattended run: instruments that stop answering in the
# middle of a run are logged in BASE-events.txt (UTF-8; time, kind and text a line, tab-separated)
# and the lost reference starts the program folder's alarm command, run without a shell, with its
# own arguments and then the event's kind and text, and the event in its environment. The run
# still ends by its own rules: not complete within --duration, exit 3.
set -u
bin="$1"
dir="$(mktemp -d)"
# A finished run records itself in the lab's record of the data folder: keep that one in here too.
export XDG_DATA_HOME="$dir/xdg"
sim=
trap '[ -n "$sim" ] && kill $sim 2>/dev/null; rm -rf "$dir"' EXIT
# A program folder of its own, so the alarm command is this test's alone: the command is a link
# to the built one (the program folder is where the running file lies).
mkdir "$dir/prog"
ln "$bin/vantrel-cli" "$dir/prog/vantrel-cli" 2>/dev/null || cp "$bin/vantrel-cli" "$dir/prog/vantrel-cli"
cat >"$dir/alarm.sh" <<'EOF'
#!/bin/sh
printf '%s|%s|%s|%s|%s\n' "$#" "$1" "$2" "$3" "$VANTREL_EVENT_KIND" >>"$(dirname "$0")/alarms.log"
EOF
chmod +x "$dir/alarm.sh"
printf '%s\nfirst argument; $(touch %s/pwned)\n' "$dir/alarm.sh" "$dir" >"$dir/prog/alarm-command.txt"

"$bin/vantrel-sim" --time-scale 60 --noise 0.002 "Hart 7012 Calibration Bath@$dir/bath,tau=40" "Dostmann 600@$dir/p600" \
  >/dev/null &
sim=$!
for _ in $(seq 50); do [ -e "$dir/p600" ] && break; sleep 0.1; done
"$bin/vantrel-cli" make-interface "$dir/lab.int" "$dir/bath=Hart 7012 Calibration Bath" "$dir/p600=Dostmann 600" >/dev/null \
  || exit 1
"$bin/vantrel-cli" make-setup "$dir/cal.tsu" --setpoints 30,40 --setpoint-row 1 --reference-row 3 \
  --stability 3 --readings 2 --interval 15 --spread 0.5 --offset 0.5 >/dev/null || exit 1
fail=0

# A budget file that cannot be used is refused before anything runs: no events file, exit 2.
printf 'reference nonsense\n' >"$dir/bad-budget.txt"
"$dir/prog/vantrel-cli" run "$dir/lab.int" "$dir/cal.tsu" --out "$dir/refused" --budget "$dir/bad-budget.txt" \
  >/dev/null 2>"$dir/refused.err"
code=$?
[ "$code" -eq 2 ] || { echo "bad budget: exit $code, want 2: $(cat "$dir/refused.err")"; fail=1; }
[ ! -e "$dir/refused-events.txt" ] || { echo "a refused run logged events"; fail=1; }

timeout 120 "$dir/prog/vantrel-cli" run "$dir/lab.int" "$dir/cal.tsu" --out "$dir/cal" --time-scale 60 --duration 40 \
  >"$dir/out" 2>"$dir/err" &
run=$!
# The instruments go away once the run has logged a while.
for _ in $(seq 300); do [ -s "$dir/cal-events.txt" ] && break; sleep 0.1; done
sleep 8
kill $sim
wait $sim 2>/dev/null
sim=
wait $run
code=$?
[ "$code" -eq 3 ] || { echo "exit $code, want 3 (not complete): $(tail -3 "$dir/err")"; fail=1; }

events="$dir/cal-events.txt"
[ -s "$events" ] || { echo "no event log"; exit 1; }
# Every line: ISO 8601 local time with its offset, a kind of the fixed set, a text.
if bad=$(grep -vnE $'^[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}[+-][0-9]{2}:[0-9]{2}\t(point|skip|silent|lost|back|write-error|operator|complete|alarm)\t[^\t]*$' "$events"); then
  echo "lines not of the form: $bad"; fail=1
fi
head -2 "$events" | cut -f2- | tr '\t' '|' >"$dir/first"
printf 'operator|Start\npoint|Point 1 of 2 (set-point 30) entered\n' | cmp -s - "$dir/first" \
  || { echo "first events: $(cat "$dir/first")"; fail=1; }
grep -q $'\tsilent\t.* is silent$' "$events" || { echo "no silent instrument logged: $(cat "$events")"; fail=1; }
grep -q $'\tlost\tThe reference gives no valid reading' "$events" || { echo "no lost reference logged"; fail=1; }
grep -q 'alarm: lost: The reference gives no valid reading' "$dir/err" || { echo "no alarm on stderr"; fail=1; }

# The command got its own argument as written, then the kind and the text; nothing was run by a shell.
[ -s "$dir/alarms.log" ] || { echo "the alarm command did not run"; exit 1; }
grep -q "^3|first argument; \$(touch $dir/pwned)|lost|The reference gives no valid reading (-1000)|lost\$" "$dir/alarms.log" \
  || { echo "alarm command got: $(cat "$dir/alarms.log")"; fail=1; }
[ ! -e "$dir/pwned" ] || { echo "an argument was run by a shell"; fail=1; }
exit $fail
