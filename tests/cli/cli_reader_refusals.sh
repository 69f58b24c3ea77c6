#!/usr/bin/env bash
# Files the readers must refuse, through the commands that read them: a pipe nobody writes to, a
# device without end, a folder, a file every read of which fails and a runaway file end each
# command at once, non-zero, with a message naming the file (no waiting, no abort). A torn
# temperature-data file whose size happens to fit the earlier layout is told as torn, exactly as
# one a byte longer is.
set -u
bin="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
fail=0

mkfifo "$dir/pipe"
mkdir "$dir/folder"
truncate -s 2G "$dir/runaway"  # sparse: larger than any kind of file the program reads
places=("$dir/pipe" /dev/zero "$dir/folder" /proc/self/mem "$dir/runaway")

# expect_refusal COMMAND ARGS... : the first argument after the command is the refused path.
expect_refusal() {
  local path="$2"
  timeout 20 "$bin/vantrel-cli" "$@" >"$dir/out" 2>"$dir/err"
  local code=$?
  if [ $code -eq 0 ] || [ $code -eq 124 ] || [ $code -ge 128 ]; then
    echo "vantrel-cli $* ended with $code (refused: non-zero, at once, without a crash)"; fail=1
  fi
  grep -qF "$path" "$dir/err" || { echo "vantrel-cli $*: the message does not name $path: $(cat "$dir/err")"; fail=1; }
}

for place in "${places[@]}"; do
  expect_refusal interface "$place"
  expect_refusal ctd "$place"
  expect_refusal correct "$place" 25
  expect_refusal log "$place" --interval 0 --out "$dir/never" --duration 1
done
[ -e "$dir/never.txt" ] && { echo "a refused interface file still logged"; fail=1; }

# ctd_record FILE SETPOINT : appends a current-layout record (10064 bytes) with its set-point and
# the time stamp the program writes.
ctd_record() {
  local base
  base=$(stat -c %s "$1" 2>/dev/null || echo 0)
  head -c 10064 /dev/zero >>"$1"
  printf "\\$(printf '%03o' "${#2}")%s" "$2" | dd of="$1" bs=1 seek=$((base + 4176)) conv=notrunc status=none
  printf '\000\000\000\000\120\120\346\100' | dd of="$1" bs=1 seek=$((base + 9968)) conv=notrunc status=none
}
ctd_record "$dir/whole.ctd" "25.000"
ctd_record "$dir/whole.ctd" "50.000"
ctd_record "$dir/whole.ctd" "75.000"
# 3 earlier-layout records long (16680 bytes): one whole current record and 6616 torn bytes.
head -c 16680 "$dir/whole.ctd" >"$dir/fits-earlier.ctd"
head -c 16681 "$dir/whole.ctd" >"$dir/fits-neither.ctd"
"$bin/vantrel-cli" ctd "$dir/fits-neither.ctd" >"$dir/out-neither" 2>"$dir/err-neither"
neither=$?
"$bin/vantrel-cli" ctd "$dir/fits-earlier.ctd" >"$dir/out" 2>"$dir/err"
earlier=$?
[ $earlier -eq $neither ] || { echo "torn at a multiple of 5560 bytes ends with $earlier, a byte more with $neither"; fail=1; }
grep -q "^Records: 1 (current layout" "$dir/out" || { echo "torn file not read in its layout: $(head -3 "$dir/out")"; fail=1; }
grep -q "Set-point: 25.000 " "$dir/out" || { echo "the whole record is not listed: $(cat "$dir/out")"; fail=1; }
grep -q "last 6616 bytes of $dir/fits-earlier.ctd" "$dir/err" || { echo "torn bytes not reported: $(cat "$dir/err")"; fail=1; }
[ "$(wc -l <"$dir/err")" -eq 1 ] || { echo "not one line: $(cat "$dir/err")"; fail=1; }

# A lone record torn where an earlier one would end cannot be trusted in either layout.
head -c 5560 "$dir/whole.ctd" >"$dir/lone.ctd"
"$bin/vantrel-cli" ctd "$dir/lone.ctd" >"$dir/out" 2>"$dir/err" && { echo "an untrustworthy file was listed"; fail=1; }
grep -q "^Cannot trust the temperature-data file $dir/lone.ctd" "$dir/err" || { echo "no reason: $(cat "$dir/err")"; fail=1; }
[ -s "$dir/out" ] && { echo "garbage listed: $(head -3 "$dir/out")"; fail=1; }
exit $fail
