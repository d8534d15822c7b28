#!/usr/bin/env bash
# scripts/test-windows-zip.sh LINUX_REPORT: the zip of scripts/dist-windows.sh as a user gets it,
# unpacked into an empty folder and run in a fresh Wine prefix that has nothing else (no Qt, no
# MinGW runtime, no WINEPATH): it holds what it must and no path of the build, both programs
# carry their icon, manifest and version (in Chinese and English), vantor-report.exe gives the JSON of the Linux build on the saved XP log, and
# vantor.exe prints its version and shows its main window on that log. Run by
# scripts/test-windows.sh, on its virtual X display.
set -euo pipefail
cd "$(dirname "$0")/.."

linux_report=$1
BUILD=build-mingw
fail() {
    echo "test-windows-zip: FAILED: $*" >&2
    exit 1
}

zip=$(scripts/dist-windows.sh)
unpacked=$PWD/$BUILD/zip-test
rm -rf "$unpacked"
mkdir -p "$unpacked"
python3 -m zipfile -e "$zip" "$unpacked"
dir=$(find "$unpacked" -mindepth 1 -maxdepth 1 -type d)
[ "$(basename "$dir")" = "$(basename "$zip" .zip)" ] || fail "the zip holds no folder of its own name"

for file in vantor.exe vantor-report.exe platforms/qwindows.dll styles/qwindowsvistastyle.dll \
    translations/qtbase_zh_CN.qm \
    Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll LICENSE.txt THIRD-PARTY-NOTICES.txt 说明.txt \
    licenses/qt/LGPL-3.0-only.txt licenses/qt/GPL-3.0-only.txt licenses/qt/build-options.txt \
    licenses/qt/source-offer.txt licenses/mingw-w64/gcc-runtime-copyright.txt; do
    [ -s "$dir/$file" ] || fail "the zip has no $file"
done
# Only what a user runs: nothing of the tests, and no DLL that no program or plugin imports.
[ -z "$(find "$dir" -iname 'Qt6Test.dll' -o -iname 'libevtx*' -o -iname '*_tests.exe')" ] ||
    fail "the zip holds a test's file"
[ "$(head -c 3 "$dir/说明.txt" | od -An -tx1 | tr -d ' ')" = efbbbf ] ||
    fail "说明.txt does not start with the UTF-8 byte-order mark"
grep -q -- '-no-feature-sql' "$dir/licenses/qt/build-options.txt" ||
    fail "build-options.txt does not give Qt's configure line"
if grep -rlF "$PWD" "$dir"; then
    fail "the files above name the folder the zip was built in"
fi
version=$(basename "$zip" | sed 's/^vantor-\(.*\)-windows-x64\.zip$/\1/')
for program in vantor vantor-report; do
    exe=$dir/$program.exe
    # The resource types at the top of the resource directory, as objdump -p lists them: 0xe a
    # group icon (the one Explorer shows), 0x10 the version information.
    types=$(x86_64-w64-mingw32-objdump -p "$exe" |
        sed -n 's/^[0-9a-f]\{3\}   Entry: ID: 0x0*\([0-9a-f]*\),.*/\1/p')
    grep -qx e <<<"$types" || fail "$program.exe carries no icon"
    grep -qx 10 <<<"$types" || fail "$program.exe carries no version information"
    grep -qx 18 <<<"$types" || fail "$program.exe carries no application manifest"
    # The version information's strings are UTF-16: the project's version must be among them.
    x86_64-w64-mingw32-objcopy -O binary -j .rsrc "$exe" "$unpacked/$program.rsrc"
    strings=$(iconv -f UTF-16LE -t UTF-8 -c <"$unpacked/$program.rsrc" 2>/dev/null | tr -d '\0')
    grep -aq "$version" <<<"$strings" || fail "$program.exe carries no version $version"
    grep -aq 080404B0 <<<"$strings" || fail "$program.exe has no Chinese version strings"
    grep -aq '开关机记录' <<<"$strings" || fail "$program.exe has no Chinese product name"
    # The manifest is UTF-8 as it is.
    for setting in '<dpiAwareness[^>]*>PerMonitorV2' '<longPathAware[^>]*>true' \
        'supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"'; do
        grep -aq "$setting" "$unpacked/$program.rsrc" ||
            fail "$program.exe's manifest lacks $setting"
    done
done

export WINEPREFIX=$PWD/$BUILD/wineprefix-zip WINEARCH=win64 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
unset WINEPATH QT_PLUGIN_PATH QT_QPA_PLATFORM
rm -rf "$WINEPREFIX"
trap 'wineserver -k >/dev/null 2>&1 || true' EXIT
timeout 600 wineboot -i >"$unpacked/wineboot.log" 2>&1 ||
    { cat "$unpacked/wineboot.log" >&2; fail "wineboot could not set up $WINEPREFIX"; }
timeout 300 wineserver -w || fail "the Wine server did not settle after wineboot"

shown=$(timeout 120 wine "$dir/vantor.exe" --version 2>/dev/null | tr -d '\r') || true
grep -q "$version" <<<"$shown" || fail "vantor.exe --version printed '$shown'"

real_logs=$(sed -n 's/^real_logs=//p' scripts/real-logs.sh)
xp_log=$real_logs/plaso-winxp-SysEvent.Evt
if [ ! -f "$xp_log" ]; then
    echo "test-windows-zip: skipped the runs on the XP log: no $xp_log"
    exit 0
fi
tests/windows/report-matches-linux.sh "$linux_report" "$xp_log" wine "$dir/vantor-report.exe" ||
    fail "vantor-report.exe of the zip"
tests/windows/main-window-shows.sh wine "$dir/vantor.exe" "$xp_log" || fail "vantor.exe of the zip"
echo "test-windows-zip: the zip's programs run alone in a fresh Wine prefix"
