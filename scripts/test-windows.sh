#!/usr/bin/env bash
# Cross-builds Vantor for 64-bit Windows with MinGW-w64, the window included, and runs it under
# Wine on a virtual X display, so that no screen is needed and nothing shows on one: the core
# suite, the suites against the Windows API (the local-offset and zone-rule cases once per time
# zone, each in a process of its own, since Wine reads TZ when a process starts), the window's
# GUI suite on the Windows platform with its window frames, vantor.exe on a saved log, and
# vantor-report.exe against the Linux build of the same report, the saved .evtx logs among them.
# The build is scripts/build-windows.sh's, whose first run also builds a static Qt for Windows
# (about 25 minutes on two cores) and libevtx as a DLL. Fails loudly when Wine cannot run a
# program at all: a Windows run that did not happen never counts as passed.
set -euo pipefail
cd "$(dirname "$0")/.."

JOBS=${JOBS:-$(nproc)}
BUILD=build-mingw
LOGS=$BUILD/wine-logs
passed=0

fail() {
    echo "test-windows: FAILED: $*" >&2
    exit 1
}

if [ -z "${VANTOR_IN_XVFB:-}" ]; then
    # libevtx's packages for the Linux report compared with, when it is built here.
    scripts/install-deps.sh wine wine64 tzdata xvfb xauth x11-utils fonts-noto-cjk pkg-config \
        libevtx-dev libbfio-dev
    # Every window of a Windows program under Wine needs an X display, even a hidden one.
    VANTOR_IN_XVFB=1 exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi

JOBS=$JOBS scripts/build-windows.sh

# A fresh prefix per run, nothing from an earlier one or from the user's own ~/.wine.
export WINEPREFIX="$PWD/$BUILD/wineprefix" WINEARCH=win64 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="  # no Mono or Gecko installer asking for a window
unset WAYLAND_DISPLAY
rm -rf "$WINEPREFIX" "$LOGS"
mkdir -p "$LOGS"
trap 'wineserver -k >/dev/null 2>&1 || true' EXIT

started=$(date +%s)
timeout 600 wineboot -i >"$LOGS/wineboot.log" 2>&1 ||
    { cat "$LOGS/wineboot.log" >&2; fail "wineboot could not set up $WINEPREFIX"; }
# wineboot returns before the prefix's services have settled; a window made earlier may hang.
timeout 300 wineserver -w || fail "the Wine server did not settle after wineboot"
hello=$(timeout 120 wine cmd /c echo wine-runs 2>"$LOGS/hello.log" | tr -d '\r') || true
[ "$hello" = wine-runs ] || { cat "$LOGS/hello.log" >&2; fail "Wine cannot start a Windows program"; }
# This display has no window manager: Wine is to manage the windows and draw their frames
# itself rather than wait, at every window shown, for a manager to take it.
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1 ||
    fail "cannot change Managed in the Wine registry"
echo "test-windows: Wine prefix ready in $(($(date +%s) - started)) s"

# Runs a GoogleTest program under Wine; it must exit 0 and have run at least one case.
# Usage: run_suite NAME PROGRAM [ARGS...]; extra environment comes from the caller.
run_suite() {
    local name=$1 log=$LOGS/$1.log
    shift
    if ! timeout 900 wine "$@" >"$log" 2>&1; then
        cat "$log" >&2
        fail "$name failed under Wine"
    fi
    local count
    count=$(sed -n 's/^\[  PASSED  \] \([0-9][0-9]*\) tests\{0,1\}\..*/\1/p' "$log" | tail -n 1)
    [ -n "$count" ] && [ "$count" -gt 0 ] || { cat "$log" >&2; fail "$name ran no test"; }
    passed=$((passed + count))
    echo "test-windows: $name: $count passed"
}

# Minutes east of UTC now in zone $1 (without one: in the zone this script runs in), as the C
# library of this machine computes them.
offset_of() {
    local z
    if [ $# -gt 0 ]; then z=$(TZ=$1 date +%z); else z=$(date +%z); fi
    local minutes=$((10#${z:1:2} * 60 + 10#${z:3:2}))
    [ "${z:0:1}" = - ] && minutes=$((-minutes))
    echo "$minutes"
}

if [ -n "${TZ+set}" ]; then own_offset=$(offset_of "$TZ"); else own_offset=$(offset_of); fi
started=$(date +%s)
for suite in "$BUILD"/tests/*_tests.exe "$BUILD"/tests/*/*_tests.exe; do
    [ -f "$suite" ] || continue
    name=$(basename "$suite" .exe)
    [ "$name" != vantor_gui_tests ] || continue  # below, in the zone its times are written for
    VANTOR_EXPECTED_OFFSET_MINUTES=$own_offset run_suite "$name" "$suite"
done

# The window: its GUI suite, and vantor.exe itself on the saved XP log until its main window
# (wider than any message box) is up.
gui_suite=$BUILD/tests/gui/vantor_gui_tests.exe
[ -f "$gui_suite" ] || fail "$gui_suite was not built"
TZ=UTC run_suite vantor_gui_tests "$gui_suite"
xp_log=../shared/fixtures/real/plaso-winxp-SysEvent.Evt
if [ -f "$xp_log" ]; then
    wine "$BUILD/src/mainwindow/vantor.exe" "$xp_log" >"$LOGS/vantor.log" 2>&1 &
    vantor=$!
    width=0
    for ((tries = 0; tries < 300 && width < 673; tries++)); do
        kill -0 "$vantor" 2>/dev/null || break
        sleep 0.1
        width=$(xwininfo -root -tree 2>/dev/null |
            awk '/"Vantor": \(/ { split($(NF - 1), size, "x"); print size[1]; exit }')
        width=${width:-0}
    done
    kill "$vantor" 2>/dev/null || true
    wait "$vantor" 2>/dev/null || true
    [ "$width" -ge 673 ] || { cat "$LOGS/vantor.log" >&2; fail "vantor.exe showed no main window"; }
    passed=$((passed + 1))
    echo "test-windows: vantor.exe: its main window on $(basename "$xp_log")"
fi
windows_suite=$BUILD/tests/windows/vantor_windows_tests.exe
[ -f "$windows_suite" ] || fail "$windows_suite was not built"

# Zones without daylight saving must give their fixed offset; the others whatever is in force.
declare -A fixed=([Asia/Shanghai]=480 [Asia/Kolkata]=330 [Asia/Kathmandu]=345 [UTC]=0)
zones=(Asia/Shanghai Asia/Kolkata Asia/Kathmandu UTC America/St_Johns)
case $(offset_of America/St_Johns) in
    -210 | -150) ;;
    *) fail "tzdata gives America/St_Johns an offset other than -03:30 or -02:30" ;;
esac
# One of the two is in daylight saving on any day of the year.
if [ "$(offset_of Europe/Berlin)" = 120 ]; then
    zones+=(Europe/Berlin)
elif [ "$(offset_of Australia/Sydney)" = 660 ]; then
    zones+=(Australia/Sydney)
else
    fail "neither Europe/Berlin nor Australia/Sydney is in daylight saving today"
fi
for zone in "${zones[@]}"; do
    expected=$(offset_of "$zone")
    if [ -n "${fixed[$zone]:-}" ] && [ "$expected" != "${fixed[$zone]}" ]; then
        fail "tzdata gives $zone $expected minutes, not ${fixed[$zone]}"
    fi
    TZ=$zone VANTOR_EXPECTED_OFFSET_MINUTES=$expected run_suite "offset-${zone//\//-}" \
        "$windows_suite" '--gtest_filter=LocalOffset.*:LocalClockPlatform.*'
    grep -q '^\[       OK \] LocalOffset\.' "$LOGS/offset-${zone//\//-}.log" ||
        fail "the local-offset case did not run for $zone"
done

# Each record by the zone rules of its own date: January and July records in zones on both
# sides of the equator, with and without daylight saving, against the offsets the test writes
# down for each.
for zone in America/New_York Europe/Berlin Asia/Shanghai Australia/Adelaide UTC; do
    TZ=$zone run_suite "zone-rules-${zone//\//-}" "$windows_suite" '--gtest_filter=ZoneRules.*'
    grep -q '^\[       OK \] ZoneRules\.JanuaryAndJuly' "$LOGS/zone-rules-${zone//\//-}.log" ||
        fail "the zone-rule cases did not run for $zone"
done

# The user's own time separator, stored the way the regional settings store it: in the time
# format and as the separator of its own.
international='HKCU\Control Panel\International'
for value in 'sTimeFormat HH.mm.ss' 'sTime .'; do
    set -- $value
    wine reg add "$international" /v "$1" /t REG_SZ /d "$2" /f >/dev/null 2>&1 ||
        fail "cannot change $1 in the Wine registry"
done
VANTOR_EXPECTED_TIME_SEPARATOR=. run_suite separator-dot "$windows_suite" \
    '--gtest_filter=RegionalTimeSeparator.*'
for value in sTimeFormat sTime; do
    wine reg delete "$international" /v "$value" /f >/dev/null 2>&1 || true
done

# vantor-report.exe: empty figures from the (empty) System log of Wine, and the same JSON as
# the Linux build for every saved log at hand.
report_exe=$BUILD/src/report/vantor-report.exe
if [ -f "$report_exe" ]; then
    rc=0
    out=$(timeout 300 wine "$report_exe" 2>"$LOGS/report-local.err") || rc=$?
    [ "$rc" = 0 ] ||
        { cat "$LOGS/report-local.err" >&2; fail "vantor-report.exe without a file exited $rc"; }
    grep -qF '平均:0(小时/次)' <<<"$out" ||
        { echo "$out" >&2; fail "vantor-report.exe without a file did not show the empty figures"; }
    passed=$((passed + 1))

    # The Linux build of `make test` (test-linux runs first); a build of its own otherwise.
    linux_report=build-default/src/report/vantor-report
    if [ ! -x "$linux_report" ]; then
        cmake -S . -B build-win-native -DVANTOR_BUILD_GUI=OFF >/dev/null
        cmake --build build-win-native --target vantor-report -j "$JOBS" >/dev/null
        linux_report=build-win-native/src/report/vantor-report
    fi
    echo "test-windows: comparing with $linux_report"

    # The only field allowed to differ: the path as each platform spells it.
    normalise() { sed -E 's/("source":\{[^{}]*"path":)"([^"\\]|\\.)*"/\1""/'; }
    compared=0
    for fixture in ../shared/fixtures/real/* tests/data/*; do
        [ -f "$fixture" ] || continue
        set +e
        "$linux_report" --format json --offset 480 "$fixture" 2>/dev/null | normalise >"$LOGS/linux.json"
        linux_rc=${PIPESTATUS[0]}
        timeout 300 wine "$report_exe" --format json --offset 480 "$fixture" 2>/dev/null |
            normalise >"$LOGS/windows.json"
        windows_rc=${PIPESTATUS[0]}
        set -e
        [ "$linux_rc" = "$windows_rc" ] ||
            fail "vantor-report exits $linux_rc on Linux, $windows_rc on Windows for $fixture"
        cmp -s "$LOGS/linux.json" "$LOGS/windows.json" ||
            { cmp "$LOGS/linux.json" "$LOGS/windows.json" >&2 || true
              fail "vantor-report JSON differs between Linux and Windows for $fixture"; }
        compared=$((compared + 1))
    done
    passed=$((passed + compared))
    echo "test-windows: vantor-report.exe: the empty figures, and $compared logs as on Linux"
fi

echo "test-windows: suites under Wine took $(($(date +%s) - started)) s"
echo "test-windows: $passed passed, 0 failed"
