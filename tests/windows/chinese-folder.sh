#!/usr/bin/env bash
# chinese-folder.sh LOG CHECK... -- EMULATOR PROGRAM...: copies LOG into a folder named 测试 and
# runs CHECK... EMULATOR PROGRAM... PATH (CHECK: output-contains.sh TEXT or main-window-shows.sh)
# with Wine in the locale C.UTF-8: Wine takes the path in UTF-8, and its Windows side is en-US,
# whose ANSI code page 1252 has no character of the folder's name, so only the UTF-16 arguments
# and the wide file calls reach the file. Wine writes the code page of the process's locale into
# the registry, where it is checked.
set -uo pipefail
log=$1
shift
check=()
while [ "$1" != -- ]; do
    check+=("$1")
    shift
done
shift
emulator=$1
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
mkdir "$folder/测试"
cp "$log" "$folder/测试/"
copy="$folder/测试/$(basename "$log")"
export LC_ALL=C.UTF-8
acp=$("$emulator" reg query 'HKLM\System\CurrentControlSet\Control\Nls\CodePage' /v ACP 2>/dev/null |
    tr -d '\r' | awk '$1 == "ACP" { print $3 }')
[ "$acp" = 1252 ] || { echo "chinese-folder: the ANSI code page is '$acp', not 1252" >&2; exit 1; }
"${check[@]}" "$@" "$copy"
