# Sourced by the shell tests of temperature-data files: a scratch folder $dir removed at exit,
# the failure flag, and records built byte by byte.
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
fail=0

# text FILE OFFSET TEXT : a length-prefixed text at OFFSET.
text() {
  printf "\\$(printf '%03o' "${#3}")%s" "$3" | dd of="$1" bs=1 seek="$2" conv=notrunc status=none
}
# raw FILE OFFSET BYTES(printf escapes)
raw() { printf "$3" | dd of="$1" bs=1 seek="$2" conv=notrunc status=none; }

# record FILE INDEX SETPOINT : appends one current-layout record with two post-stability readings
# that passed both checks (a completed point), unit serial number "SN1".
record() {
  local base=$(( $2 * 10064 ))
  head -c 10064 /dev/zero >>"$1"
  for i in $(seq 0 19); do raw "$1" $(( base + 1300 + 4 * i )) '\377\377\377\377'; done
  raw "$1" $(( base + 1300 )) '\002\000\000\000\002\000\000\000'
  raw "$1" $(( base + 840 )) '\001\001'   # offset flags
  raw "$1" $(( base + 860 )) '\001\001'   # spread flags
  text "$1" $(( base + 9679 )) "SN1"
  text "$1" $(( base + 0 )) "25.011"
  text "$1" $(( base + 21 )) "25.012"
  text "$1" $(( base + 880 )) "0.000"
  text "$1" $(( base + 901 )) "0.001"
  text "$1" $(( base + 3336 )) "25.0115"
  text "$1" $(( base + 3756 )) "0.0005"
  text "$1" $(( base + 4176 )) "$3"
  text "$1" $(( base + 4197 )) "$3"
  text "$1" $(( base + 7146 )) "PRT 1"
  text "$1" $(( base + 7167 )) "2"
  raw "$1" $(( base + 9968 )) '\000\000\000\000\120\120\346\100'   # 45698.5: 2025-02-10 12:00:00
}
