#!/usr/bin/env bash
# The emulator ctest runs every Windows program of the cross build through: wine, in the prefix
# WINEPREFIX names (scripts/test-windows.sh makes one). A Windows run that did not happen never
# counts as passed: without Wine or a prefix this fails, and so does a GoogleTest program that
# lists no case or whose run of a case ran none.
set -uo pipefail

fail() {
    echo "wine-emulator: $*" >&2
    exit 1
}

command -v wine >/dev/null || fail "wine is not installed"
if [ -z "${WINEPREFIX:-}" ] || [ ! -d "$WINEPREFIX" ]; then
    fail "no Wine prefix at WINEPREFIX='${WINEPREFIX:-}' (scripts/test-windows.sh makes one)"
fi

mode=program
for arg in "$@"; do
    case $arg in
        --gtest_list_tests) mode=list ;;
        --gtest_filter=*) [ "$mode" = list ] || mode=case ;;
    esac
done

# The program's output goes to files: a process Wine starts on the side (its services, the
# desktop) keeps the streams it was given, and ctest would wait on a pipe for ever.
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
wine "$@" >"$out/stdout" 2>"$out/stderr" &
program=$!
trap 'kill "$program" 2>/dev/null' TERM INT
wait "$program"
rc=$?
[ "$rc" -le 128 ] || { wait "$program"; rc=$?; }
cat "$out/stderr" >&2

case $mode in
    program)
        cat "$out/stdout"
        exit "$rc"
        ;;
    list)
        # The lines end in CR LF on Windows; discovery would keep the CR in each name.
        tr -d '\r' <"$out/stdout"
        [ "$rc" -eq 0 ] || fail "listing the cases of $1 exited $rc"
        grep -q '^  [^ ]' "$out/stdout" || fail "$1 lists no case"
        ;;
    case)
        cat "$out/stdout"
        [ "$rc" -eq 0 ] || exit "$rc"
        grep -Eq '^\[==========\] [1-9][0-9]* tests? from .* ran\.' "$out/stdout" ||
            fail "$1 ran no case"
        ;;
esac
