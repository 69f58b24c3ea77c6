# Sourced by the scripts that run vantrel-cli against every member of a family. The caller sets
# `bin` and the array `members`; start_members SILENT_MEMBER serves every member on its own
# pseudo-terminal ($dir/ttyN) and SILENT_MEMBER silent on $silent, the simulated processes 600
# times faster than real time; `fail` collects the outcome.
dir="$(mktemp -d)"
silent="$dir/silent"
fail=0

start_members() {
  local specs=()
  for i in "${!members[@]}"; do specs+=("${members[$i]}@$dir/tty$i"); done
  specs+=("$1@$silent,fault=silence")
  "$bin/vantrel-sim" --noise 0 --time-scale 600 "${specs[@]}" >/dev/null &
  sim=$!
  trap 'kill $sim 2>/dev/null; rm -rf "$dir"' EXIT
  for _ in $(seq 50); do [ -e "$silent" ] && break; sleep 0.1; done
}

# Runs one command per member in parallel; $1 names the step, the rest is the command with
# NAME and PATH standing for the member. Output goes to $dir/STEPi.
each() {
  local step="$1"; shift
  local pids=()
  for i in "${!members[@]}"; do
    local args=()
    for a in "$@"; do
      a="${a//NAME/${members[$i]}}"; args+=("${a//PATH/$dir/tty$i}")
    done
    "$bin/vantrel-cli" "${args[@]}" >"$dir/$step$i" 2>&1 &
    pids+=($!)
  done
  for i in "${!members[@]}"; do
    if ! wait "${pids[$i]}"; then echo "FAILED $step: ${members[$i]}"; cat "$dir/$step$i"; fail=1; fi
  done
}

# expect CODE PATTERN ARGS...: vantrel-cli ARGS exits with CODE and says one line matching PATTERN.
expect() {
  local code="$1" pattern="$2"; shift 2
  local out rc
  out="$("$bin/vantrel-cli" "$@" 2>&1 >/dev/null)"; rc=$?
  if [ "$rc" != "$code" ] || [ "$(printf '%s\n' "$out" | wc -l)" != 1 ] || ! grep -q "$pattern" <<<"$out"; then
    echo "FAILED: vantrel-cli $* gave $rc: $out"; fail=1
  fi
}
