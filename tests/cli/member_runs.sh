# Sourced by the command-line tests that run vantrel-cli once per simulated member. Needs `bin`,
# `dir`, the array `members` and `fail`; the array `paths` may give a member's port (default
# "$dir/tty<index>").

# Runs one command per member in parallel; $1 names the step, the rest is the command with NAME
# and PATH standing for the member.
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

# expect CODE PATTERN ARGS...: vantrel-cli ARGS ends with CODE and one line matching PATTERN.
expect() {
  local code="$1" pattern="$2"; shift 2
  local out rc
  out="$("$bin/vantrel-cli" "$@" 2>&1 >/dev/null)"; rc=$?
  if [ "$rc" != "$code" ] || [ "$(printf '%s\n' "$out" | wc -l)" != 1 ] || ! grep -q "$pattern" <<<"$out"; then
    echo "FAILED: vantrel-cli $* gave $rc: $out"; fail=1
  fi
}
