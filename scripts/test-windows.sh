#!/usr/bin/env bash
# Cross-builds Vantor for 64-bit Windows with MinGW-w64, the window included, and runs its ctest
# under Wine on a virtual X display, so that no screen is needed and nothing shows on one. The
# cases are the build's own (tests/windows/CMakeLists.txt and tests/gui/CMakeLists.txt name those
# only Wine runs); this script installs, builds, makes a fresh Wine prefix and starts ctest, then
# checks the zip of scripts/dist-windows.sh in a prefix of its own (scripts/test-windows-zip.sh).
# The build is scripts/build-windows.sh's, whose first run also builds a shared Qt for Windows
# (about 25 minutes on two cores). Fails loudly when Wine cannot run a program at all: a Windows
# run that did not happen never counts as passed.
set -euo pipefail
cd "$(dirname "$0")/.."

JOBS=${JOBS:-$(nproc)}
BUILD=build-mingw
LOGS=$BUILD/wine-logs

fail() {
    echo "test-windows: FAILED: $*" >&2
    exit 1
}

if [ -z "${VANTOR_IN_XVFB:-}" ]; then
    # The core's packages for the Linux report compared with, when it is built here.
    scripts/install-deps.sh core wine
    # Every window of a Windows program under Wine needs an X display, even a hidden one.
    VANTOR_IN_XVFB=1 exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi

# The Linux build of `make test` (test-linux runs first); a build of its own otherwise.
linux_report=build-default/src/report/vantor-report
if [ ! -x "$linux_report" ]; then
    cmake -S . -B build-win-native -DVANTOR_BUILD_GUI=OFF >/dev/null
    cmake --build build-win-native --target vantor-report -j "$JOBS" >/dev/null
    linux_report=build-win-native/src/report/vantor-report
fi
JOBS=$JOBS scripts/build-windows.sh -DVANTOR_LINUX_REPORT="$PWD/$linux_report"

# A fresh prefix per run, nothing from an earlier one or from the user's own ~/.wine.
export WINEPREFIX="$PWD/$BUILD/wineprefix" WINEARCH=win64 WINEDEBUG=-all
# The build's programs find Qt's DLLs and the MinGW runtime where they lie.
WINEPATH=$(scripts/wine-dll-path.sh)
export WINEPATH
export WINEDLLOVERRIDES="mscoree,mshtml="  # no Mono or Gecko installer asking for a window
unset WAYLAND_DISPLAY
rm -rf "$WINEPREFIX" "$WINEPREFIX"-* "$LOGS"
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
# One server for all the programs ctest starts, rather than one started again after each.
timeout 300 wineserver -w || fail "the Wine server did not stop after the registry change"
wineserver -p || fail "cannot start a Wine server that stays"
timeout 120 wine cmd /c exit >"$LOGS/server.log" 2>&1 ||
    { cat "$LOGS/server.log" >&2; fail "Wine cannot start a program with the lasting server"; }
echo "test-windows: Wine prefix ready in $(($(date +%s) - started)) s"

started=$(date +%s)
ctest --preset mingw -j "$JOBS"
echo "test-windows: the cases under Wine took $(($(date +%s) - started)) s"

started=$(date +%s)
wineserver -k >/dev/null 2>&1 || true
scripts/test-windows-zip.sh "$PWD/$linux_report"
echo "test-windows: the zip's check took $(($(date +%s) - started)) s"
