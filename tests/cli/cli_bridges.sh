#!/usr/bin/env bash
# vantrel-cli reads every resistance bridge and F-series thermometer from its simulated
# instrument over a pseudo-terminal, all at once; every row printed must carry its own simulated
# channel's value (25 C plus 0.01 per channel index, or that temperature's 100 ohm PRT resistance).
set -u
bin="$1"
members=(
  "Brenlow Olvex" "Brenlow Olvex-SB" "Brenlow Dravik-MS" "Brenlow Dravik-SB"
  "ASL F200 2-Chan" "ASL F200 8-Chan" "ASL F250 Precision Thermometer" "ASL F150 Precision Thermometer"
)
kinds=(ohms ohms celsius celsius f200 f200 f250 f150)
source "$(dirname "$0")/registered_members.sh"
members_match bridges
source "$(dirname "$0")/member_runs.sh"
member_specs
specs[2]="${specs[2]},scanners=1"
serve "$dir/tty$((${#members[@]} - 1))" --noise 0 "${specs[@]}"
each out read NAME PATH --count 4 --timeout 60
for i in "${!members[@]}"; do
  if ! awk -F'\t' -v kind="${kinds[$i]}" '
    function ohms(i) { return 100 * (1 + 0.00385 * (25 + 0.01 * i)) }
    function bridge(n) { return n <= 3 ? n - 1 : 3 + (int(n / 10) - 1) * 8 + n % 10 }
    {
      split($1, part, " "); n = part[2] + 0
      if (kind == "ohms") e = ohms(bridge(n))
      else if (kind == "celsius") e = 25 + 0.01 * bridge(n)
      else if (kind == "f200") e = 25 + 0.01 * (n - 1)
      else if (kind == "f250") e = ($1 == "SA00") ? 25 : ohms(16)
      else e = ($1 == "A0") ? 25 : ohms(1) / 1000
      d = $2 - e; if (d < 0) d = -d
      if ($2 !~ /^[-+]?[0-9]/ || d > 0.001) { print "row " $1 " shows " $2 ", expected " e; bad = 1 }
      rows++
    }
    END { exit (bad || rows < 4) }' "$dir/out$i"; then
    echo "wrong readings from ${members[$i]}:"; cat "$dir/out$i"; fail=1
  fi
done
exit $fail
