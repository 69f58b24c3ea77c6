#!/usr/bin/env bash
# folder_graph.sh [ROOT]: prints the include graph between the program's modules ("from to" per
# line) and fails when it has a cycle or when a module below the program's wiring includes it.
# A module is a folder under src/ with its qt/ layer (src/datalogger and src/datalogger/qt are one);
# sim/ and bench/ count as modules too.
set -euo pipefail
root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
cd "$root"

module_of() {  # path of a file or an include, relative to src/ or the root -> module name
  local p="$1"
  p="${p#src/}"
  case "$p" in
    devices/*) p="${p#devices/}"; echo "devices/${p%%/*}" ;;
    */*) echo "${p%%/*}" ;;
    *) echo "" ;;
  esac
}

edges=$(
  find src sim bench -name '*.h' -o -name '*.cpp' | sort | while read -r file; do
    from=$(module_of "$file")
    # A file without includes (a header that only declares) is no failure.
    { grep -ho '^#include "[^"]*"' "$file" || true; } | sed 's/#include "\(.*\)"/\1/' | while read -r inc; do
      # Includes are rooted at src/ (or the repository for sim/); a bare name is the file's own folder.
      [[ "$inc" == */* ]] || continue
      to=$(module_of "$inc")
      [ -n "$to" ] && [ "$to" != "$from" ] && [ -d "src/$to" -o -d "$to" ] && echo "$from $to"
    done
  done | sort -u
)
echo "$edges"

status=0
# The program's wiring (app) and the command-line tool (cli) are the top: nothing includes them.
if bad=$(echo "$edges" | awk '$2 == "app" || $2 == "cli"') && [ -n "$bad" ]; then
  echo "modules that include the program's top:" >&2
  echo "$bad" >&2
  status=1
fi
# tsort reports a loop on stderr and exits non-zero.
if ! echo "$edges" | tsort >/dev/null; then
  echo "the module graph has a cycle" >&2
  status=1
fi
[ "$status" -eq 0 ] && echo "no cycle: $(echo "$edges" | wc -l) edges between modules"
exit "$status"
