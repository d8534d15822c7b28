#!/usr/bin/env bash
# main-window-shows.sh COMMAND...: starts COMMAND (vantor.exe on a log, through the emulator) and
# succeeds once its main window, wider than any message box and titled with the log's file
# name, is mapped on the X display; fails when it ends first or none shows in 30 s.
set -uo pipefail
title="\"Vantor - $(basename "${@: -1}")\": ("
"$@" &
program=$!
width=0
for ((tries = 0; tries < 300 && width < 673; tries++)); do
    kill -0 "$program" 2>/dev/null || break
    sleep 0.1
    width=$(xwininfo -root -tree 2>/dev/null |
        awk -v title="$title" 'index($0, title) { split($(NF - 1), size, "x"); print size[1]; exit }')
    width=${width:-0}
done
kill "$program" 2>/dev/null
wait "$program" 2>/dev/null
[ "$width" -ge 673 ] || { echo "main-window-shows: no main window of $*" >&2; exit 1; }
echo "main-window-shows: a main window $width pixels wide"
