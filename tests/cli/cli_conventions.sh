#!/usr/bin/env bash
# The three programs answer like Linux programs: --help prints usage on stdout and exits 0,
# --version prints the project's version, a wrong argument prints the usage line of that command
# on stderr and exits 2. The window program answers --help and --version without a display.
set -u
bin="$1"
version="$2"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
fail=0

# run EXPECTED_CODE PROGRAM ARGS... : runs with stdout in $dir/out and stderr in $dir/err.
run() {
  local want="$1"; shift
  "$@" >"$dir/out" 2>"$dir/err" </dev/null
  local code=$?
  [ "$code" -eq "$want" ] || { echo "$*: exit $code, expected $want ($(head -2 "$dir/err"))"; fail=1; }
}

no_display=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)
for program in vantrel vantrel-cli vantrel-sim; do
  run 0 "${no_display[@]}" "$bin/$program" --version
  [ "$(cat "$dir/out")" = "$program $version" ] || { echo "$program --version: '$(cat "$dir/out")'"; fail=1; }
  run 0 "${no_display[@]}" "$bin/$program" --help
  grep -q "^usage: $program" "$dir/out" || { echo "$program --help: no usage line"; fail=1; }
  [ -s "$dir/err" ] && { echo "$program --help wrote to stderr: $(cat "$dir/err")"; fail=1; }
done

# Wrong arguments of the window program and the simulator.
run 2 env QT_QPA_PLATFORM=offscreen "$bin/vantrel" --no-such-option
grep -q "^usage: vantrel " "$dir/err" || { echo "vantrel: no usage line for a wrong argument"; fail=1; }
run 2 "$bin/vantrel-sim" --no-such-option
grep -q "^usage: vantrel-sim " "$dir/err" || { echo "vantrel-sim: no usage line for a wrong argument"; fail=1; }
run 2 "$bin/vantrel-sim" --noise
run 2 "$bin/vantrel-sim"

# vantrel-cli: every command's --help gives its usage line, and a wrong argument of that command
# gives the same line on stderr with exit 2.
#   COMMAND | wrong arguments
while IFS='|' read -r command wrong; do
  run 0 "$bin/vantrel-cli" "$command" --help
  line="$(head -1 "$dir/out")"
  case "$line" in "usage: vantrel-cli $command"*) ;; *) echo "$command --help: '$line'"; fail=1 ;; esac
  "$bin/vantrel-cli" --help | sed 's/^usage: //; s/^ *//' | grep -qxF "${line#usage: }" ||
    { echo "$command: --help and the command list differ"; fail=1; }
  # shellcheck disable=SC2086  # the wrong arguments are words
  run 2 "$bin/vantrel-cli" "$command" $wrong
  [ "$(tail -1 "$dir/err")" = "$line" ] || { echo "$command $wrong: usage line '$(tail -1 "$dir/err")'"; fail=1; }
  [ -s "$dir/out" ] && { echo "$command $wrong wrote to stdout"; fail=1; }
done <<'TABLE'
ports|extra
read|onlydevice
devices|--bogus
interface|
make-interface|
setpoint|device port
correct|file.txt
ctd|file.ctd --xml
log|lab.int --interval 0
make-setup|x.tsu --colour red
run|lab.int
certificate|file.ctd --xml
dcc|
TABLE

run 2 "$bin/vantrel-cli"
grep -q "^usage: vantrel-cli ports" "$dir/err" || { echo "no command: no usage"; fail=1; }
run 2 "$bin/vantrel-cli" no-such-command
grep -q 'unknown command "no-such-command"' "$dir/err" || { echo "unknown command not named"; fail=1; }
exit $fail
