#!/usr/bin/env bash
# Unattended commands against simulated instruments end non-zero whenever the work asked for
# was not done, each with one line saying what is missing: readings short of the count, no
# device that opened or answered, a run stopped before "Test Complete", set-points the source
# refuses, files that lacked lines. And `log` prints exactly one line per scan it stored.
set -u
bin="$1"
dir="$(mktemp -d)"
# A finished run records itself in the lab's record of the data folder: keep that one in here too.
export XDG_DATA_HOME="$dir/xdg"
trap 'kill $sim 2>/dev/null; rm -rf "$dir"' EXIT
cli="$bin/vantrel-cli"
"$bin/vantrel-sim" --time-scale 60 --noise 0.01 "Hart 7012 Calibration Bath@$dir/bath,tau=20" "Dostmann 600@$dir/p600" \
  "Brenlow RT -40@$dir/rt40,fault=silence" "Haake B7 Liquid Bath@$dir/haake" >/dev/null &
sim=$!
for _ in $(seq 100); do [ -e "$dir/haake" ] && break; sleep 0.1; done
fail=0

# check WANTED_CODE LINE_PATTERN : the last command's exit code ($code) and its last stderr line.
check() {
  [ "$code" -eq "$1" ] || { echo "$what: exit $code, expected $1 ($(tail -2 "$dir/err"))"; fail=1; }
  tail -1 "$dir/err" | grep -qxE -- "$2" || { echo "$what: last line '$(tail -1 "$dir/err")', expected /$2/"; fail=1; }
}

what="read short of its count"
"$cli" read "Dostmann 600" "$dir/p600" --count 1000 --timeout 1 >"$dir/out" 2>"$dir/err"; code=$?
check 3 "vantrel-cli: only [0-9]+ of 1000 readings within 1 s"
what="read of a silent instrument"
"$cli" read "Brenlow RT -40" "$dir/rt40" --count 4 --timeout 1 >/dev/null 2>"$dir/err"; code=$?
check 3 "vantrel-cli: no readable reply from Brenlow RT -40 on $dir/rt40 within 1 s"

"$cli" make-interface "$dir/lab.int" "$dir/bath=Hart 7012 Calibration Bath" "$dir/p600=Dostmann 600" || exit 1
"$cli" make-interface "$dir/silent.int" "$dir/rt40=Brenlow RT -40" || exit 1
"$cli" make-interface "$dir/gone.int" "$dir/gone=Dostmann 600" || exit 1

what="log without a device that opens"
"$cli" log "$dir/gone.int" --interval 0 --out "$dir/gone" --duration 2 >/dev/null 2>"$dir/err"; code=$?
check 1 "vantrel-cli: (no device of $dir/gone.int could be opened|$dir/gone.int holds no device that can be polled)"
# A device that opened is logged, marked invalid, until it answers; one that never does makes no
# log: exit 1 naming it.
what="log of silent devices"
"$cli" log "$dir/silent.int" --interval 0 --out "$dir/silent" --duration 2 >/dev/null 2>"$dir/err"; code=$?
check 1 "vantrel-cli: no device of $dir/silent.int answered; nothing but invalid readings logged"
grep -qx "vantrel-cli: Brenlow RT -40 on $dir/rt40 never answered; its columns hold only -1000" "$dir/err" \
  || { echo "$what: the silent device was not named: $(cat "$dir/err")"; fail=1; }
[ -e "$dir/gone.txt" ] && { echo "gone: a store-file was written"; fail=1; }

# A missing output folder is made; every scan printed is a line of the store-file.
what="log into a new folder"
"$cli" log "$dir/lab.int" --interval 0 --out "$dir/new/sub/run" --duration 3 >"$dir/out" 2>"$dir/err"; code=$?
check 0 ".*"
scans=$(grep -c . "$dir/out")
lines=$(($(wc -l <"$dir/new/sub/run.txt") - 1))
[ "$scans" -ge 2 ] && [ "$scans" -eq "$lines" ] || { echo "log printed $scans scans, the store-file has $lines"; fail=1; }

# A store-file that fails at every write: logging goes on, the end names the file and its lack.
ln -s /dev/full "$dir/full.txt"
what="log into a full disk"
"$cli" log "$dir/lab.int" --interval 0 --out "$dir/full" --duration 3 >"$dir/out" 2>"$dir/err"; code=$?
check 1 "vantrel-cli: $dir/full.txt lacks [0-9]+ lines?"
[ "$(grep -c . "$dir/out")" -ge 2 ] || { echo "logging did not go on after the failed writes"; fail=1; }

# Rows: 1 bath set-point, 2 bath process value, 3 reference (P600 channel 1).
setup=(--setpoint-row 1 --reference-row 3 --stability 2 --readings 2 --interval 15)
"$cli" make-setup "$dir/far.tsu" --setpoints 80,90 "${setup[@]}" || exit 1
what="run stopped by --duration"
"$cli" run "$dir/lab.int" "$dir/far.tsu" --out "$dir/far" --time-scale 60 --duration 2 >/dev/null 2>"$dir/err"; code=$?
check 3 "vantrel-cli: the test was not complete after 2 s; stopped at Point 1 of 2"

what="run interrupted"
"$cli" run "$dir/lab.int" "$dir/far.tsu" --out "$dir/far2" --time-scale 60 >"$dir/out" 2>"$dir/err" &
run=$!
for _ in $(seq 100); do [ -s "$dir/out" ] && break; sleep 0.1; done
kill -INT $run
wait $run; code=$?
check 130 "vantrel-cli: interrupted at Point 1 of 2"

# A set-up written elsewhere with a set-point no source can be sent ("1e308", once turned into
# "-1000"), and one the Haake bath's range refuses: refused before the test starts.
"$cli" make-setup "$dir/odd.tsu" --setpoints 77777,20 "${setup[@]}" || exit 1
sed -i 's/77777/1e308/' "$dir/odd.tsu"
what="run with 1e308"
"$cli" run "$dir/lab.int" "$dir/odd.tsu" --out "$dir/odd" >/dev/null 2>"$dir/err"; code=$?
check 2 "vantrel-cli: $dir/odd.tsu: set-point \"1e308\" is not a plain decimal number \(digits, a sign and one point\)"
"$cli" make-interface "$dir/haake.int" "$dir/haake=Haake B7 Liquid Bath" "$dir/p600=Dostmann 600" || exit 1
"$cli" make-setup "$dir/hot.tsu" --setpoints 20,1200 "${setup[@]}" || exit 1
what="run beyond the bath's range"
"$cli" run "$dir/haake.int" "$dir/hot.tsu" --out "$dir/hot" >/dev/null 2>"$dir/err"; code=$?
check 2 "vantrel-cli: $dir/hot.tsu: set-point \"1200\" cannot be sent to .*: 1200 is outside the bath's set-point range \(-99.99 to 999.99\)."
for base in odd hot; do [ -e "$dir/$base.txt" ] && { echo "$base: the refused test wrote a store-file"; fail=1; }; done

# A test that completes but whose comparison file and one temperature-data file could not be
# written is no success. (The unit's file is named after its label: device 4, channel 2.)
ln -s /dev/full "$dir/near.mpf"
unit_file="$dir/near-4-4 Dost 600  Chan 2 _-.ctd"
mkdir "$unit_file"
"$cli" make-setup "$dir/near.tsu" --setpoints 25,25.5 "${setup[@]}" --spread 1 --offset 1 || exit 1
what="run with a failing comparison file"
timeout 60 "$cli" run "$dir/lab.int" "$dir/near.tsu" --out "$dir/near" --time-scale 60 --duration 40 >"$dir/out" \
  2>"$dir/err"; code=$?
check 1 "vantrel-cli: $dir/near.mpf lacks 2 lines"
grep -qxF "vantrel-cli: $unit_file lacks 2 records" "$dir/err" || { echo "unit file not named: $(cat "$dir/err")"; fail=1; }
[ "$(find "$dir" -maxdepth 1 -type f -name "near-*.ctd" | wc -l)" -eq 3 ] || { echo "the other temperature-data files were not written"; fail=1; }
tail -1 "$dir/out" | grep -qx "Test Complete" || { echo "the test did not complete: $(tail -1 "$dir/out")"; fail=1; }
exit $fail
