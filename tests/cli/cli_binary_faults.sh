#!/usr/bin/env bash
# The binary instruments (Jofra DTI-1000, Dostmann ATP4200 and DDM1000) read over a
# pseudo-terminal from a simulator that damages every reply: whatever the fault, `read` prints
# only the values the instrument really has or the invalid code -1000, never bytes read as a
# float; with no fault it reads. Random garbage is left to the seeded in-process tests, where
# a status byte matching by chance cannot make the result depend on timing.
set -u
bin="$1"
dir="$(mktemp -d)"
members=("Jofra DTI-1000" "Dostmann ATP4200" "Dostmann DDM1000")
faults=(none silence truncate overlong split)
sims=()
trap 'kill "${sims[@]}" 2>/dev/null; rm -rf "$dir"' EXIT
for fault in "${faults[@]}"; do
  specs=()
  for i in "${!members[@]}"; do specs+=("${members[$i]}@$dir/$fault$i"); done
  "$bin/vantrel-sim" --noise 0 --fault "$fault" "${specs[@]}" >/dev/null &
  sims+=($!)
done
for _ in $(seq 100); do [ -e "$dir/split2" ] && [ -e "$dir/none2" ] && break; sleep 0.1; done

pids=()
for fault in "${faults[@]}"; do
  for i in "${!members[@]}"; do
    # A damaged line gives no reading: its runs end at the time-out, long enough for several replies.
    timeout=6
    [ "$fault" = none ] && timeout=20
    "$bin/vantrel-cli" read "${members[$i]}" "$dir/$fault$i" --count 1 --timeout $timeout >"$dir/out-$fault$i" 2>&1 &
    pids+=($!)
  done
done
codes=()
for pid in "${pids[@]}"; do wait "$pid"; codes+=($?); done

# The simulated channels read 25.00 and 25.01 degrees; resistances are those of a Pt100 there.
real_values='^(-1000|25\.00|25\.01|109\.74|25\.0000|109\.7385)$'
fail=0
k=0
for fault in "${faults[@]}"; do
  for i in "${!members[@]}"; do
    out="$dir/out-$fault$i"
    readings=0
    while IFS=$'\t' read -r row value units; do
      [ -n "$units" ] || continue  # messages, not readings
      [[ "$value" =~ $real_values ]] || { echo "${members[$i]} with fault $fault shows $row $value $units"; fail=1; }
      [ "$value" = -1000 ] || readings=$((readings + 1))
    done <"$out"
    if [ "$fault" = none ]; then
      [ "${codes[$k]}" -eq 0 ] && [ "$readings" -ge 1 ] \
        || { echo "${members[$i]} without fault: exit ${codes[$k]}"; cat "$out"; fail=1; }
    fi
    k=$((k + 1))
  done
done
exit $fail
