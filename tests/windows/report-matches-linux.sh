#!/usr/bin/env bash
# report-matches-linux.sh LINUX_REPORT LOG WINDOWS_REPORT...: vantor-report of the Linux build
# and the Windows one (the command after LOG, the emulator first) must exit alike and write the
# same JSON for LOG. The only field allowed to differ: the path as each platform spells it.
set -uo pipefail
linux=$1 log=$2
shift 2
[ -x "$linux" ] ||
    { echo "report-matches-linux: no Linux vantor-report at '$linux' (VANTOR_LINUX_REPORT)" >&2; exit 1; }

normalise() { sed -E 's/("source":\{[^{}]*"path":)"([^"\\]|\\.)*"/\1""/'; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"$linux" --format json --offset 480 "$log" 2>/dev/null | normalise >"$out/linux.json"
linux_rc=${PIPESTATUS[0]}
"$@" --format json --offset 480 "$log" 2>"$out/windows.err" | normalise >"$out/windows.json"
windows_rc=${PIPESTATUS[0]}
if [ "$linux_rc" != "$windows_rc" ]; then
    cat "$out/windows.err" >&2
    echo "report-matches-linux: exits $linux_rc on Linux, $windows_rc on Windows" >&2
    exit 1
fi
if ! cmp "$out/linux.json" "$out/windows.json"; then
    echo "report-matches-linux: the JSON differs between Linux and Windows" >&2
    exit 1
fi
echo "report-matches-linux: both exit $linux_rc with the same JSON"
