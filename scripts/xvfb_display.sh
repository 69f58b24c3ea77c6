# Sourced by the scripts that draw windows without a desktop. start_xvfb WIDTHxHEIGHT starts an X
# server of its own and sets XVFB_DISPLAY (":N") and XVFB_PID. The server picks a display number
# nobody holds (-displayfd): with a number guessed at random, a second script could land on the
# server of a first one and lose its windows, with every program on it, when that one ends.
start_xvfb() {
  local geometry="$1" numbers
  numbers="$(mktemp /tmp/vantrel-xvfb.XXXXXX)"
  Xvfb -displayfd 3 -screen 0 "${geometry}x24" -nolisten tcp 3>"$numbers" >/dev/null 2>&1 &
  XVFB_PID=$!
  # The number is written once the server accepts clients.
  for _ in $(seq 200); do
    [ -s "$numbers" ] && break
    kill -0 "$XVFB_PID" 2>/dev/null || break
    sleep 0.05
  done
  if [ ! -s "$numbers" ]; then
    rm -f "$numbers"
    echo "Xvfb did not start" >&2
    return 1
  fi
  XVFB_DISPLAY=":$(head -n 1 "$numbers")"
  rm -f "$numbers"
}
