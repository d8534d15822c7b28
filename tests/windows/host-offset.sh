#!/usr/bin/env bash
# host-offset.sh: prints the minutes east of UTC in force now in the zone TZ names (without TZ,
# in this machine's own), by this machine's zone database.
# host-offset.sh ZONE=MINUTES[/MINUTES...]...: succeeds when one of the zones has one of its
# offsets now; the zone cases under Wine mean something only when the database agrees.
set -euo pipefail

minutes_east() {  # of an offset as date +%z writes it: -0230 is -150
    local m=$((10#${1:1:2} * 60 + 10#${1:3:2}))
    if [ "${1:0:1}" = - ]; then m=$((-m)); fi
    echo "$m"
}

if [ $# -eq 0 ]; then
    minutes_east "$(date +%z)"
    exit 0
fi
for expected in "$@"; do
    zone=${expected%%=*}
    now=$(minutes_east "$(TZ=$zone date +%z)")
    IFS=/ read -ra offsets <<<"${expected#*=}"
    for offset in "${offsets[@]}"; do
        if [ "$now" = "$offset" ]; then
            echo "host-offset: $zone is $now minutes east of UTC now"
            exit 0
        fi
    done
    echo "host-offset: the zone database gives $zone $now minutes now, not ${expected#*=}" >&2
done
exit 1
