#!/usr/bin/env bash
# Takes the README's screenshots under a virtual X display: the list page, the chart page and
# the About dialog over the window, all on the sample log, into docs/.
set -euo pipefail
cd "$(dirname "$0")/.."
# import comes with ImageMagick, xwininfo with x11-utils.
scripts/install-deps.sh imagemagick x11-utils

if [ -z "${VANTOR_IN_XVFB:-}" ]; then
  VANTOR_IN_XVFB=1 exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi

vantor=build-default/src/mainwindow/vantor
log=tests/data/sample-three-weeks.wtmp
mkdir -p docs

# The id of the top-level window titled Vantor, once it is mapped.
window_id() {
  xwininfo -root -tree | awk '/"Vantor": \(/ { print $1; exit }'
}

# shoot VIEW OUTPUT: starts the window with VANTOR_SHOW=VIEW and saves the window's area.
shoot() {
  TZ=UTC VANTOR_SHOW=$1 "$vantor" "$log" &
  local pid=$! id="" tries=0
  until id=$(window_id) && [ -n "$id" ]; do
    tries=$((tries + 1))
    [ "$tries" -lt 100 ] || { echo "screenshots: no window appeared" >&2; kill "$pid"; exit 1; }
    sleep 0.1
  done
  sleep 1.5  # the first paint, the About dialog and the clock's first second
  local geometry
  geometry=$(xwininfo -id "$id" | awk '/Absolute upper-left X/ { x = $NF }
    /Absolute upper-left Y/ { y = $NF } /Width/ { w = $NF } /Height/ { h = $NF }
    END { printf "%dx%d+%d+%d", w, h, x, y }')
  import -window root -crop "$geometry" +repage "$2"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  echo "wrote $2"
}

shoot list docs/window-list.png
shoot chart docs/window-chart.png
shoot about docs/about.png
