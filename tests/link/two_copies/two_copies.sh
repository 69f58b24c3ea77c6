#!/usr/bin/env bash
# Two copies of the program, offscreen: "Server" in one with a serving window's box ticked,
# "Client" in the other; the served row reaches the client's datalogger. Once both have ended,
# their link area and its lock are gone.
set -u
bin="$1"
dir="$(mktemp -d)"
export QT_QPA_PLATFORM=offscreen
link="two-copies-$$-$RANDOM"
# The system key of the link's area and lock: FNV-1a (32 bits) of the area name, as ipcs prints it.
key=$(s="$link-$(id -u)" h=2166136261; for ((i = 0; i < ${#s}; i++)); do printf -v c '%d' "'${s:i:1}"
  h=$((((h ^ c) * 16777619) & 0xffffffff)); done; printf '0x%08x' "$h")
left() { { ipcs -m; ipcs -s; } | awk -v k="$key" '$1 == k'; }
server=
cleanup() {
  [ -n "$server" ] && kill $server 2>/dev/null && wait $server 2>/dev/null
  # What a failed run may have left, by this run's key only.
  ipcrm -M "$key" 2>/dev/null
  ipcrm -S "$key" 2>/dev/null
  rm -rf "$dir"
}
trap cleanup EXIT
mkdir -p "$dir/server" "$dir/client"
"$bin/link_copy" server "$dir/server" "$link" >"$dir/sout" 2>"$dir/serr" &
server=$!
for _ in $(seq 100); do grep -q "Server: " "$dir/sout" && break; sleep 0.1; done
fail=0
grep -qx "Brenlow Vantrel Server: Brenlow RT-37" "$dir/sout" || { echo "server caption: $(cat "$dir/sout" "$dir/serr")"; fail=1; }
"$bin/link_copy" client "$dir/client" "$link" >"$dir/cout" 2>"$dir/cerr" || { echo "client: $(cat "$dir/cerr")"; fail=1; }
# The client's datalogger row, and its main caption carrying its address.
grep -q $'^Chan 1\t25\\.125[0-9]*\tBrenlow Vantrel - Link Receiver 1$' "$dir/cout" || { echo "client row: $(cat "$dir/cout")"; fail=1; }
# Stopped as a desktop session stops it: the copy closes and takes its area with it.
kill $server
wait $server || { echo "server stopped with: $(cat "$dir/serr")"; fail=1; }
server=
[ -z "$(left)" ] || { echo "left behind: $(left)"; fail=1; }
exit $fail
