#!/usr/bin/env bash
# with-host-offset.sh COMMAND...: runs COMMAND with VANTOR_EXPECTED_OFFSET_MINUTES, unless it is
# set, the offset host-offset.sh gives the zone in force: what the local-offset case expects of
# Wine in the same zone.
set -euo pipefail
VANTOR_EXPECTED_OFFSET_MINUTES=${VANTOR_EXPECTED_OFFSET_MINUTES:-$("$(dirname "$0")/host-offset.sh")}
export VANTOR_EXPECTED_OFFSET_MINUTES
exec "$@"
