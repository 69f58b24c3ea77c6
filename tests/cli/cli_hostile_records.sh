#!/usr/bin/env bash
# Hostile inputs to the commands that read temperature-data files, and to the link:
# - a file shorter than one record is refused by ctd, fit and certificate alike: exit 1 and the
#   same message;
# - a record's ESC, BEL and NUL bytes and its 8-bit bytes never reach the terminal as they are:
#   ctd and fit print printable UTF-8 ("\xHH" for a control byte);
# - the link's sockets are in the user's own runtime folder, so names another user created in
#   /tmp first do not block it, and a runtime folder others may enter is refused with the cause.
set -u
bin="$1"
. "$(dirname "$0")/ctd_records.sh"   # $dir, removed at exit; fail=0
cli="$bin/vantrel-cli"

# --- Shorter than one record.
printf 'Time Logged\tDate Logged\r\n' >"$dir/notes.ctd"
: >"$dir/empty.ctd"
for name in notes empty; do
  size=$(stat -c %s "$dir/$name.ctd")
  for command in "ctd" "fit --model poly --degree 1" "certificate --pdf $dir/out.pdf"; do
    set -- $command
    verb=$1
    shift
    "$cli" "$verb" "$dir/$name.ctd" "$@" >"$dir/out" 2>"$dir/err"
    code=$?
    [ $code -eq 1 ] || { echo "$verb $name.ctd: exit $code, expected 1: $(cat "$dir/err")"; fail=1; }
    want="vantrel-cli $verb: $dir/$name.ctd is not a temperature-data file: $size bytes, less than one record (5560 or 10064 bytes)"
    [ "$(cat "$dir/err")" = "$want" ] || { echo "$verb $name.ctd: '$(cat "$dir/err")', expected '$want'"; fail=1; }
  done
done
[ -e "$dir/out.pdf" ] && { echo "a certificate was written for no temperature-data file"; fail=1; }

# --- Control bytes and 8-bit bytes in a record. Serial ESC "[1m", BEL, NUL, e-acute (Latin-1
# 0xE9), "Z" (the field's 8 bytes); the second point is skipped (status 3) and its set-point text holds an ESC
# sequence that would clear the screen.
file="$dir/run-1-PRT 1-SN1.ctd"
record "$file" 0 "25.000"
record "$file" 1 "50.000"
raw "$file" 9679 '\010\033[1m\007\000\351Z'
raw "$file" $((10064 + 1300)) '\003\000\000\000\003\000\000\000'
raw "$file" $((10064 + 4176)) '\0065\033[2J\007'

# printable FILE WHAT: no control byte but TAB and LF, and valid UTF-8.
printable() {
  if LC_ALL=C grep -qP '[\x00-\x08\x0B-\x1F\x7F]' "$1"; then
    echo "$2 printed control bytes: $(od -c "$1" | grep -m3 -E '033|007|\\0')"
    fail=1
  fi
  iconv -f UTF-8 -t UTF-8 "$1" >/dev/null 2>&1 || { echo "$2 printed invalid UTF-8"; fail=1; }
}
"$cli" ctd "$file" >"$dir/out" 2>"$dir/err" || { echo "ctd failed: $(cat "$dir/err")"; fail=1; }
printable "$dir/out" "ctd"
grep -qF 'Serial number: \x1B[1m\x07\x00éZ' "$dir/out" || { echo "serial not shown escaped: $(grep Serial "$dir/out")"; fail=1; }
grep -qF 'Set-point: 5\x1B[2J\x07' "$dir/out" || { echo "set-point not shown escaped: $(grep Set-point "$dir/out")"; fail=1; }
"$cli" ctd "$file" --csv >"$dir/out" 2>"$dir/err" || { echo "ctd --csv failed: $(cat "$dir/err")"; fail=1; }
printable "$dir/out" "ctd --csv"
grep -qF ',\x1B[1m\x07\x00éZ,' "$dir/out" || { echo "CSV serial not escaped: $(sed -n 2p "$dir/out")"; fail=1; }
"$cli" fit "$file" --model poly --degree 1 >"$dir/out" 2>"$dir/err"
printable "$dir/out" "fit"
printable "$dir/err" "fit (stderr)"
grep -qF 'left out point 2 (set-point 5\x1B[2J\x07)' "$dir/err" || { echo "fit: left-out point not escaped: $(cat "$dir/err")"; fail=1; }

# --- The link's sockets. Names of this run's own link taken in /tmp first (as another user
# would) do not block it when the runtime folder is the user's.
name="hostile-link-$$-$RANDOM"
uid=$(id -u)
key=$(s="$name-$uid" h=2166136261; for ((i = 0; i < ${#s}; i++)); do printf -v c '%d' "'${s:i:1}"
  h=$((((h ^ c) * 16777619) & 0xffffffff)); done; printf '0x%08x' "$h")
squat=("/tmp/$name-$uid-server" "/tmp/$name-$uid-3")
mkdir "$dir/run"
chmod 0700 "$dir/run"
mkdir "${squat[@]}"
cleanup_link() { rmdir "${squat[@]}" 2>/dev/null; ipcrm -M "$key" 2>/dev/null; ipcrm -S "$key" 2>/dev/null; }
trap 'cleanup_link; rm -rf "$dir"' EXIT
"$bin/vantrel-sim" --noise 0.01 "Dostmann 600@$dir/p600" >/dev/null &
sim=$!
trap 'kill $sim 2>/dev/null; wait 2>/dev/null; cleanup_link; rm -rf "$dir"' EXIT
for _ in $(seq 50); do [ -e "$dir/p600" ] && break; sleep 0.1; done
"$cli" make-interface "$dir/lab.int" "$dir/p600=Dostmann 600" >/dev/null || exit 1
XDG_RUNTIME_DIR="$dir/run" "$cli" link receive --address 3 --count 1 --timeout 30 --link-name "$name" \
  >"$dir/rows" 2>"$dir/rerr" &
receiver=$!
XDG_RUNTIME_DIR="$dir/run" timeout 60 "$cli" link serve "$dir/lab.int" --device 1 --duration 40 --link-name "$name" \
  >"$dir/sout" 2>"$dir/serr" &
server=$!
wait $receiver || { echo "receive was blocked: $(cat "$dir/rerr")"; fail=1; }
kill $server 2>/dev/null
wait $server 2>/dev/null
grep -q $'^Chan 1\t' "$dir/rows" || { echo "no rows received: $(cat "$dir/rows" "$dir/rerr" "$dir/serr")"; fail=1; }

# A runtime folder other users may enter is not used; the message names it and why.
mkdir "$dir/open"
chmod 0777 "$dir/open"
XDG_RUNTIME_DIR="$dir/open" timeout 30 "$cli" link receive --address 4 --count 1 --timeout 2 --link-name "$name" \
  >/dev/null 2>"$dir/err"
code=$?
[ $code -ne 0 ] || { echo "receive in an open runtime folder: exit 0"; fail=1; }
grep -q "$dir/open (XDG_RUNTIME_DIR) may be entered by other users (mode 0777, not 0700)" "$dir/err" \
  || { echo "the open runtime folder was not named: $(cat "$dir/err")"; fail=1; }
grep -q "Unknown error" "$dir/err" && { echo "the cause was not named: $(cat "$dir/err")"; fail=1; }
[ -z "$(ls -A "$dir/open")" ] || { echo "a socket was made in the open folder: $(ls "$dir/open")"; fail=1; }
exit $fail
