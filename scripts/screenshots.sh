#!/usr/bin/env bash
# Takes the README's screenshots under a virtual X display, into docs/: the list page, the
# chart page and the About dialog over the window, first of the Linux build on the sample log,
# then of the Windows build under Wine on the saved Windows XP log beside the project (when it
# is there), with the frames Wine draws around its windows.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${VANTOR_IN_XVFB:-}" ]; then
  # import comes with ImageMagick, xwininfo with x11-utils.
  scripts/install-deps.sh wine screenshots
  VANTOR_IN_XVFB=1 exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi

mkdir -p docs

# The id of the top-level window titled Vantor (followed by the saved log's file name), once it
# is mapped.
window_id() {
  xwininfo -root -tree 2>/dev/null | awk '/"Vantor( - [^"]*)?": \(/ { print $1; exit }'
}

# shoot VIEW OUTPUT SETTLE PROGRAM...: starts PROGRAM with VANTOR_SHOW=VIEW, waits SETTLE
# seconds after its window appeared and saves the window's area.
shoot() {
  local view=$1 output=$2 settle=$3
  shift 3
  TZ=UTC VANTOR_SHOW=$view "$@" &
  local pid=$! id="" tries=0
  until id=$(window_id) && [ -n "$id" ]; do
    tries=$((tries + 1))
    [ "$tries" -lt 300 ] || { echo "screenshots: no window appeared" >&2; kill "$pid"; exit 1; }
    sleep 0.1
  done
  sleep "$settle"  # the first paint, the About dialog and the clock's first second
  local geometry
  geometry=$(xwininfo -id "$id" | awk '/Absolute upper-left X/ { x = $NF }
    /Absolute upper-left Y/ { y = $NF } /Width/ { w = $NF } /Height/ { h = $NF }
    END { printf "%dx%d+%d+%d", w, h, x, y }')
  import -window root -crop "$geometry" +repage "$output"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  echo "wrote $output"
}

linux=(build-default/src/mainwindow/vantor tests/data/sample-three-weeks.wtmp)
shoot list docs/window-list.png 1.5 "${linux[@]}"
shoot chart docs/window-chart.png 1.5 "${linux[@]}"
shoot about docs/about.png 1.5 "${linux[@]}"
shoot users docs/window-users.png 1.5 "${linux[@]}"

. scripts/real-logs.sh
xp_log=$real_logs/plaso-winxp-SysEvent.Evt
if [ ! -f "$xp_log" ]; then
  echo "screenshots: no $xp_log beside the project, so none of the Windows build" >&2
  exit 0
fi
scripts/build-windows.sh
export WINEPREFIX="$PWD/build-mingw/wineprefix-screenshots" WINEARCH=win64 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="  # no Mono or Gecko installer asking for a window
WINEPATH=$(scripts/wine-dll-path.sh)
export WINEPATH
rm -rf "$WINEPREFIX"
trap 'wineserver -k >/dev/null 2>&1 || true' EXIT
timeout 600 wineboot -i >/dev/null 2>&1
# Wine draws the Windows frames itself, title bars included, rather than leave them to a window
# manager that this display does not have. Their caption buttons take Marlett of fonts-wine,
# put where this Wine finds it; the caption font, missing, is stood in for by one of the system's
# fonts, to which Tahoma links for the characters it lacks, as on a Chinese Windows.
cp /usr/share/wine/fonts/marlett.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f >/dev/null 2>&1
wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' \
  /v Tahoma /t REG_MULTI_SZ /d 'NotoSansCJK-Regular.ttc,Noto Sans CJK SC' /f >/dev/null 2>&1
timeout 300 wineserver -w
# The window names the log it shows: a path of this prefix's own, as on a user's Windows.
mkdir -p "$WINEPREFIX/drive_c/logs"
cp "$xp_log" "$WINEPREFIX/drive_c/logs/"
# The XP log tells of no sign-in: the per-user chart is of the sample log's accounts.
cp tests/data/sample-three-weeks.wtmp "$WINEPREFIX/drive_c/logs/"
windows=(wine build-mingw/src/mainwindow/vantor.exe "C:\\logs\\$(basename "$xp_log")")
shoot list docs/windows-list.png 3 "${windows[@]}"
shoot chart docs/windows-chart.png 3 "${windows[@]}"
shoot about docs/windows-about.png 3 "${windows[@]}"
shoot users docs/windows-users.png 3 wine build-mingw/src/mainwindow/vantor.exe \
  'C:\logs\sample-three-weeks.wtmp'
