#!/usr/bin/env bash
# regional-time-separator.sh set SEPARATOR EMULATOR...: copies the Wine prefix WINEPREFIX names
# to WINEPREFIX-regional and stores SEPARATOR there as the user's time separator, the way the
# regional settings store it: in the time format and as the separator of its own. A prefix of its
# own, so that no other program running meanwhile sees the separator.
# regional-time-separator.sh clear EMULATOR...: removes both values and that prefix again.
set -euo pipefail
action=$1
shift
regional=$WINEPREFIX-regional
international='HKCU\Control Panel\International'

if [ "$action" = set ]; then
    separator=$1
    shift
    rm -rf "$regional" "$regional.tar"
    mkdir "$regional"
    # The scratch files of the suites running meanwhile come and go in the user's Temp folder:
    # they are left out, and tar's status 1 (a file that changed while it was read) is no fault.
    tar -C "$WINEPREFIX" --exclude='./drive_c/users/*/Temp/*' -cf "$regional.tar" . ||
        [ $? -eq 1 ]
    tar -C "$regional" -xf "$regional.tar"
    rm -f "$regional.tar"
    WINEPREFIX=$regional "$@" reg add "$international" /v sTimeFormat /t REG_SZ \
        /d "HH${separator}mm${separator}ss" /f
    WINEPREFIX=$regional "$@" reg add "$international" /v sTime /t REG_SZ /d "$separator" /f
else
    for value in sTimeFormat sTime; do
        WINEPREFIX=$regional "$@" reg delete "$international" /v "$value" /f
    done
    WINEPREFIX=$regional wineserver -k || true  # none is left when it stopped on its own
    rm -rf "$regional"
fi
