#!/usr/bin/env bash
# vantrel-cli ctd --plot: the plot of a test point written as PNG with no display at all, then a
# test point that does not exist and an output that cannot be written.
set -u
bin="$1"
. "$(dirname "$0")/ctd_records.sh"   # $dir, removed at exit; fail=0

# Two test points; the second has a spread tolerance, so its plot has a band.
file="$dir/ice point.ctd"
record "$file" 0 "0.000"
record "$file" 1 "25.000"
text "$file" $(( 10064 + 9736 + 8 * 21 )) "0.010"

# No display, and a platform that would need one: the plot must not care.
headless() { env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$@"; }

# u32 FILE OFFSET : a big-endian 32-bit number (PNG's byte order).
u32() { od -An -tu1 -j "$2" -N 4 "$1" | awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4 }'; }

out="$dir/point 2.png"
headless "$bin/vantrel-cli" ctd "$file" --plot "$out" --point 2 2>"$dir/err" || { echo "plot failed: $(cat "$dir/err")"; fail=1; }
[ "$(od -An -tx1 -N 8 "$out" 2>/dev/null | tr -d ' \n')" = "89504e470d0a1a0a" ] || { echo "not a PNG"; fail=1; }
[ "$(od -An -c -j 12 -N 4 "$out" 2>/dev/null | tr -d ' \n')" = "IHDR" ] || { echo "no IHDR chunk first"; fail=1; }
[ "$(u32 "$out" 16)" = 900 ] || { echo "width $(u32 "$out" 16), not 900"; fail=1; }
[ "$(u32 "$out" 20)" = 560 ] || { echo "height $(u32 "$out" 20), not 560"; fail=1; }

# The options in the other order write the same picture.
headless "$bin/vantrel-cli" ctd "$file" --point 2 --plot "$dir/again.png" 2>/dev/null &&
  cmp -s "$out" "$dir/again.png" || { echo "option order changed the plot"; fail=1; }

# refused ARGS... : exit non-zero with one line on stderr and no image.
refused() {
  rm -f "$dir/bad.png"
  headless "$bin/vantrel-cli" ctd "$file" "$@" >/dev/null 2>"$dir/err" && { echo "accepted: $*"; fail=1; }
  [ "$(wc -l <"$dir/err")" -eq 1 ] || { echo "not one line for $*: $(cat "$dir/err")"; fail=1; }
  [ ! -e "$dir/bad.png" ] || { echo "image written for $*"; fail=1; }
}
for n in 0 3 x -1 ""; do
  refused --plot "$dir/bad.png" --point "$n"
  grep -q "no test point" "$dir/err" || { echo "point '$n' not named: $(cat "$dir/err")"; fail=1; }
done
refused --plot "$dir/missing/bad.png" --point 1
grep -q "missing" "$dir/err" || { echo "unwritable output not named: $(cat "$dir/err")"; fail=1; }

# An existing image stays whole when the new one cannot be made.
cp "$out" "$dir/kept.png"
headless "$bin/vantrel-cli" ctd "$file" --plot "$dir/kept.png" --point 9 2>/dev/null && { echo "point 9 accepted"; fail=1; }
cmp -s "$out" "$dir/kept.png" || { echo "existing image damaged"; fail=1; }

# The plot never replaces the file it is drawn from, whatever name leads to it.
cp "$file" "$dir/file-kept"
ln -s "$file" "$dir/link.ctd"
for target in "$file" "$dir/link.ctd" "$(dirname "$file")/./$(basename "$file")"; do
  headless "$bin/vantrel-cli" ctd "$file" --plot "$target" --point 1 >/dev/null 2>"$dir/err"
  code=$?
  [ $code -eq 2 ] && grep -q "is the temperature-data file being read" "$dir/err" ||
    { echo "--plot $target: exit $code, $(cat "$dir/err")"; fail=1; }
  cmp -s "$file" "$dir/file-kept" || { echo "--plot $target replaced the data file"; fail=1; cp "$dir/file-kept" "$file"; }
done

# --plot needs --point, and neither goes with --csv.
for args in "--plot $dir/bad.png" "--point 1" "--csv --plot $dir/bad.png --point 1"; do
  # shellcheck disable=SC2086
  "$bin/vantrel-cli" ctd "$file" $args >/dev/null 2>&1
  [ $? -eq 2 ] || { echo "'$args' not refused with the usage"; fail=1; }
done
exit $fail
