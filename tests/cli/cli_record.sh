#!/usr/bin/env bash
# vantrel-cli record / history / standards against one record, SQLite or PostgreSQL:
#   cli_record.sh BIN sqlite|postgresql [PG_STATE]
# Files built byte by byte: a unit calibrated three times a year apart whose error at 25 °C grows
# by 0.0100 °C a year; the same file added twice; standards ok, due soon and overdue; a damaged
# and a newer record refused, naming the record.
set -u
bin="$1"; engine="$2"; state="${3:-}"
. "$(dirname "$0")/ctd_records.sh"   # $dir, removed at exit; fail=0; record(), text(), raw()
cli="$bin/vantrel-cli"
if [ "$engine" = postgresql ]; then
  spec="$("$(dirname "$0")/../../scripts/pg_throwaway.sh" createdb "$state" "cli_$$")" ||
    { echo "FAIL: no throw-away PostgreSQL server to test against"; exit 1; }
else
  spec="$dir/lab record.sqlite"
fi
export XDG_DATA_HOME="$dir/xdg"

# stamp FILE INDEX DAYS: the record's time stamp (days since 1899-12-30, little-endian double).
stamp() { perl -e 'print pack("d<", $ARGV[0])' "$3" | dd of="$1" bs=1 seek=$(( $2 * 10064 + 9968 )) conv=notrunc status=none; }
# calibration FILE DAYS UNIT-MEAN: one test point at 25 °C, reference mean 25.0115, model "PT-1",
# reference standard "REF-7".
calibration() {
  record "$1" 0 "25.000"
  text "$1" $(( 3756 )) "$3"
  text "$1" 4596 "PT-1"
  text "$1" 9628 "REF-7"
  stamp "$1" 0 "$2"
}
# 2021-01-01 00:00, 2022-01-01 06:00, 2023-01-01 12:00: 365.25 days apart. Errors +0.0005,
# +0.0105, +0.0205 (unit mean minus 25.0115).
calibration "$dir/a.ctd" 44197 "25.0120"
calibration "$dir/b.ctd" 44562.25 "25.0220"
calibration "$dir/c.ctd" 44927.5 "25.0320"

out="$("$cli" record add "$dir/a.ctd" "$dir/b.ctd" --record "$spec" 2>"$dir/err")" || { echo "record add failed: $(cat "$dir/err")"; fail=1; }
want="record	$spec
recorded	$dir/a.ctd
recorded	$dir/b.ctd"
[ "$out" = "$want" ] || { echo "record add said:"; echo "$out"; fail=1; }
out="$("$cli" record add "$dir/b.ctd" "$dir/c.ctd" --record "$spec" 2>"$dir/err")" || { echo "second add failed: $(cat "$dir/err")"; fail=1; }
echo "$out" | grep -qx "already recorded	$dir/b.ctd" || { echo "b.ctd not found already recorded: $out"; fail=1; }
echo "$out" | grep -qx "recorded	$dir/c.ctd" || { echo "c.ctd not recorded: $out"; fail=1; }

out="$("$cli" record list --unit SN1 --record "$spec")" || { echo "record list failed"; fail=1; }
[ "$(echo "$out" | grep -c '^calibration')" = 3 ] || { echo "list: $out"; fail=1; }
echo "$out" | grep -qP "^calibration\t\d+\t2022-01-01\tSN1\tPT-1\tREF-7\t$dir/b.ctd$" || { echo "no line for b.ctd: $out"; fail=1; }
[ "$("$cli" record list --unit NOBODY --record "$spec" | grep -c '^calibration')" = 0 ] || { echo "another unit listed"; fail=1; }

out="$("$cli" history SN1 --model PT-1 --csv "$dir/h.csv" --plot "$dir/h.png" --record "$spec" 2>"$dir/err")" ||
  { echo "history failed: $(cat "$dir/err")"; fail=1; }
want="record	$spec
point	2021-01-01	25.000	0.0005
point	2022-01-01	25.000	0.0105
point	2023-01-01	25.000	0.0205
drift	25.000	+0.0100"
[ "$out" = "$want" ] || { echo "history said:"; echo "$out"; fail=1; }
head -2 "$dir/h.csv" | tail -1 | grep -qx "2021-01-01,25.000,0.0005" || { echo "history CSV: $(cat "$dir/h.csv")"; fail=1; }
[ "$(head -c 8 "$dir/h.png" | od -An -tx1 | tr -d ' ')" = 89504e470d0a1a0a ] || { echo "no PNG plot"; fail=1; }
"$cli" history NOBODY --record "$spec" >/dev/null 2>"$dir/err" && { echo "history of an unknown unit exited 0"; fail=1; }
grep -q "NOBODY" "$dir/err" || { echo "unknown unit not named: $(cat "$dir/err")"; fail=1; }

today=$(date +%F)
soon=$(date -d "+10 days" +%F); later=$(date -d "+400 days" +%F); past=$(date -d "-1 day" +%F); long_ago=$(date -d "-400 days" +%F)
"$cli" standards add REF-7 --model 5615 --certificate K-1 --issued "$long_ago" --due "$past" --lab "Lab A" --record "$spec" >/dev/null ||
  { echo "standards add failed"; fail=1; }
"$cli" standards add "SPRT'; DROP TABLE standards; --" --model 5681 --certificate K-2 --issued "$today" --due "$soon" --record "$spec" >/dev/null ||
  { echo "standards add of a hostile serial failed"; fail=1; }
"$cli" standards add PRT-3 --model 5626 --certificate K-3 --issued "$today" --due "$later" --record "$spec" >/dev/null ||
  { echo "standards add failed"; fail=1; }
out="$("$cli" standards --record "$spec")" || { echo "standards failed"; fail=1; }
want="record	$spec
standard	PRT-3	5626	K-3	$later	ok
standard	REF-7	5615	K-1	$past	overdue
standard	SPRT'; DROP TABLE standards; --	5681	K-2	$soon	due soon"
[ "$out" = "$want" ] || { echo "standards said:"; echo "$out"; fail=1; }
# A new certificate of REF-7: the latest holds, and it is ok again.
"$cli" standards add REF-7 --model 5615 --certificate K-9 --issued "$today" --due "$later" --record "$spec" >/dev/null
"$cli" standards --record "$spec" | grep -qx "standard	REF-7	5615	K-9	$later	ok" || { echo "new certificate not the one in force"; fail=1; }
"$cli" standards add X --model M --certificate C --issued 2026-02-30 --due 2027-01-01 --record "$spec" >/dev/null 2>&1
[ $? -eq 2 ] || { echo "an impossible date was not refused as an argument"; fail=1; }

# Refusals that name the record and change nothing.
if [ "$engine" = sqlite ]; then
  head -c 4096 /dev/urandom >"$dir/damaged.sqlite"
  cp "$dir/damaged.sqlite" "$dir/damaged.before"
  "$cli" record add "$dir/a.ctd" --record "$dir/damaged.sqlite" >/dev/null 2>"$dir/err" && { echo "damaged record accepted"; fail=1; }
  grep -q "the record $dir/damaged.sqlite" "$dir/err" || { echo "damaged record not named: $(cat "$dir/err")"; fail=1; }
  cmp -s "$dir/damaged.sqlite" "$dir/damaged.before" || { echo "damaged record changed"; fail=1; }
else
  port="$(sed -n 3p "$state")"
  "$cli" record list --record "postgresql://no_such_role@127.0.0.1:$port/postgres" >/dev/null 2>"$dir/err" &&
    { echo "a refused login exited 0"; fail=1; }
  grep -q "the record postgresql://no_such_role@127.0.0.1:$port/postgres" "$dir/err" || { echo "login refusal: $(cat "$dir/err")"; fail=1; }
fi
"$cli" record list --record "postgresql://me:pw@host/db" >/dev/null 2>"$dir/err" && { echo "a password in the URI accepted"; fail=1; }
grep -q "pw" "$dir/err" && { echo "the password was repeated: $(cat "$dir/err")"; fail=1; }
"$cli" record add --record "$spec" >/dev/null 2>&1; [ $? -eq 2 ] || { echo "record add without a file not refused"; fail=1; }

# Certificates numbered from the record in the laboratory's pattern; a second one for the same
# calibration supersedes the first; one made with a standard overdue on the calibration date is
# refused, naming it; the record's certificate of the standard is what the certificate states.
cat >"$dir/budget.txt" <<'BUDGET'
reference -50 50 0.030 2
certificate 2025-117 National Calibration Lab
stability 0.010
uniformity 0.005 rectangular
resolution reference 0.001
resolution unit 0.001
BUDGET
cat >"$dir/lab.txt" <<'LAB'
name=Temperature Lab
address=1 Bath Street, Town
country=GB
email=lab@example.org
signer=Ann Signer
role=Head of laboratory
pattern=TC-{year}-{n:4}
LAB
calibration "$dir/ok.ctd" 44197 "25.0120"
text "$dir/ok.ctd" 9628 "REF-OK"
text "$dir/ok.ctd" 9679 "SN-OK"
calibration "$dir/late.ctd" 44197 "25.0120"
text "$dir/late.ctd" 9628 "REF-OLD"
text "$dir/late.ctd" 9679 "SN-LATE"
"$cli" standards add REF-OK --model 5615 --certificate NCL-77 --issued 2020-01-01 --due 2022-01-01 --lab "NCL" --record "$spec" >/dev/null
"$cli" standards add REF-OLD --model 5615 --certificate NCL-12 --issued 2019-01-01 --due 2020-06-01 --record "$spec" >/dev/null
year=$(date +%Y)
cert=(--budget "$dir/budget.txt" --lab "$dir/lab.txt" --customer ACME --customer-address "2 Road" --reading-unit C --record "$spec")
"$cli" certificate "$dir/ok.ctd" "${cert[@]}" --pdf "$dir/c1.pdf" >"$dir/out" 2>"$dir/err" || { echo "certificate failed: $(cat "$dir/err")"; fail=1; }
grep -qx "certificate	TC-$year-0001" "$dir/out" || { echo "first number: $(cat "$dir/out")"; fail=1; }
"$cli" certificate "$dir/ok.ctd" "${cert[@]}" --pdf "$dir/c2.pdf" >"$dir/out" 2>"$dir/err" || { echo "second certificate failed: $(cat "$dir/err")"; fail=1; }
grep -qx "certificate	TC-$year-0002" "$dir/out" && grep -qx "supersedes	TC-$year-0001" "$dir/out" ||
  { echo "second number: $(cat "$dir/out")"; fail=1; }
pdftotext "$dir/c2.pdf" - | grep -q "NCL-77, NCL, issued 2020-01-01, due 2022-01-01" || { echo "the record's traceability not stated"; fail=1; }
pdftotext "$dir/c2.pdf" - | grep -q "supersedes certificate TC-$year-0001" || { echo "superseding not stated"; fail=1; }
"$cli" certificate "$dir/late.ctd" "${cert[@]}" --pdf "$dir/c3.pdf" >"$dir/out" 2>"$dir/err"
[ $? -eq 2 ] || { echo "a certificate with an overdue standard was not refused"; fail=1; }
grep -q "REF-OLD was overdue on the calibration date 2021-01-01" "$dir/err" || { echo "overdue refusal: $(cat "$dir/err")"; fail=1; }
[ -e "$dir/c3.pdf" ] && { echo "a refused certificate was written"; fail=1; }
"$cli" certificate "$dir/ok.ctd" "${cert[@]}" --pdf "$dir/c4.pdf" >"$dir/out" 2>&1
grep -qx "certificate	TC-$year-0003" "$dir/out" || { echo "a refusal spent a number: $(cat "$dir/out")"; fail=1; }

[ $fail -eq 0 ] && echo "record, history, standards and certificate numbers on $engine"
exit $fail
