#!/usr/bin/env bash
# Two copies of the program, offscreen: "Server" in one with a serving window's box ticked,
# "Client" in the other; the served row reaches the client's datalogger.
set -u
bin="$1"
dir="$(mktemp -d)"
trap 'kill $server 2>/dev/null; wait $server 2>/dev/null; rm -rf "$dir"' EXIT
export QT_QPA_PLATFORM=offscreen
link="two-copies-$$-$RANDOM"
mkdir -p "$dir/server" "$dir/client"
"$bin/link_copy" server "$dir/server" "$link" >"$dir/sout" 2>"$dir/serr" &
server=$!
for _ in $(seq 100); do grep -q "Server: " "$dir/sout" && break; sleep 0.1; done
fail=0
grep -qx "Brenlow Vantrel Server: Brenlow RT-37" "$dir/sout" || { echo "server caption: $(cat "$dir/sout" "$dir/serr")"; fail=1; }
"$bin/link_copy" client "$dir/client" "$link" >"$dir/cout" 2>"$dir/cerr" || { echo "client: $(cat "$dir/cerr")"; fail=1; }
# The client's datalogger row, and its main caption carrying its address.
grep -q $'^Chan 1\t25\\.125[0-9]*\tBrenlow Vantrel1$' "$dir/cout" || { echo "client row: $(cat "$dir/cout")"; fail=1; }
exit $fail
