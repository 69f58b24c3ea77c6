# Sourced by the scripts that run vantrel-cli against every member of a family. The caller sets
# `bin` and the array `members` (and may set `dir`, and in the array `paths` a member's port other
# than "$dir/tty<index>"); start_members SILENT_MEMBER serves every member on its own
# pseudo-terminal ($dir/ttyN) and SILENT_MEMBER silent on $silent, the simulated processes 600
# times faster than real time; `fail` collects the outcome. With VANTREL_SIM_VARY=1 in the
# environment every member is served with vary=1: it answers in the other forms its protocol
# allows, and the same checks must pass.
dir="${dir:-$(mktemp -d)}"
silent="$dir/silent"
fail="${fail:-0}"

vary="${VANTREL_SIM_VARY:+,vary=1}"

# member_specs: every member on its own pseudo-terminal ($dir/ttyN), into the array `specs`.
member_specs() {
  specs=()
  for i in "${!members[@]}"; do specs+=("${members[$i]}@$dir/tty$i$vary"); done
}

# serve WAIT_PATH SIM_ARGS...: starts vantrel-sim with SIM_ARGS, stopped (and $dir removed) at
# exit, and waits until WAIT_PATH exists.
serve() {
  local wait_for="$1"; shift
  "$bin/vantrel-sim" "$@" >/dev/null &
  sim=$!
  trap 'kill $sim 2>/dev/null; rm -rf "$dir"' EXIT
  for _ in $(seq 50); do [ -e "$wait_for" ] && break; sleep 0.1; done
}

start_members() {
  member_specs
  specs+=("$1@$silent,fault=silence")
  serve "$silent" --noise 0 --time-scale 600 "${specs[@]}"
}

# Runs one command per member in parallel; $1 names the step, the rest is the command with
# NAME and PATH standing for the member. Output goes to $dir/STEPi.
each() {
  local step="$1"; shift
  local pids=()
  for i in "${!members[@]}"; do
    local args=() path="${paths[$i]:-$dir/tty$i}"
    for a in "$@"; do
      a="${a//NAME/${members[$i]}}"; args+=("${a//PATH/$path}")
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
