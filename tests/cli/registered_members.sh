# Sourced by the scripts that run vantrel-cli against every member of a family: the members come
# from the instruments vantrel-cli knows, never from a list kept by hand. The caller sets `bin`;
# `fail` collects the outcome.
fail="${fail:-0}"

# registered_members FAMILY...: into the array `members`, the instruments of each FAMILY that read a
# port of their own (no switchbox, no camera), in catalogue order.
registered_members() {
  members=()
  local family listed name tab kind placement
  for family in "$@"; do
    if ! listed="$("$bin/vantrel-cli" devices --family "$family" 2>&1)"; then
      echo "FAILED: vantrel-cli devices --family $family: $listed"; fail=1; continue
    fi
    while IFS=$'\t' read -r name tab kind placement; do
      case "$kind" in switchbox|video) continue ;; esac
      members+=("$name")
    done <<<"$listed"
  done
  [ "${#members[@]}" -gt 0 ] || { echo "FAILED: no members in $*"; fail=1; }
}

# members_match FAMILY...: for a list that carries expectations of its own member by member, fails
# unless the names in `members` are exactly the instruments registered_members gives.
members_match() {
  local listed=("${members[@]}") have want
  registered_members "$@"
  want="$(printf '%s\n' "${members[@]}" | sort -u)"
  have="$(printf '%s\n' "${listed[@]}" | sort -u)"
  members=("${listed[@]}")
  if [ "$have" != "$want" ]; then
    echo "FAILED: the members here are not the instruments of $* (< here, > registered):"
    diff <(echo "$have") <(echo "$want")
    fail=1
  fi
}

# tty_of NAME: the pseudo-terminal member_runs.sh serves the first member called NAME on.
tty_of() {
  local i
  for i in "${!members[@]}"; do
    [ "${members[$i]}" = "$1" ] && { echo "$dir/tty$i"; return; }
  done
  echo "$dir/no-member-$1"
}
