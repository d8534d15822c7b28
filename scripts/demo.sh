#!/usr/bin/env bash
# Starts the window on the sample log: three weeks of an office computer, one session cut off
# without a clean shutdown, the last one still running.
set -euo pipefail
cd "$(dirname "$0")/.."
exec build-default/src/mainwindow/vantor tests/data/sample-three-weeks.wtmp
