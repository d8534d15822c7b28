#!/usr/bin/env bash
# chinese-folder.sh LOG CHECK... -- EMULATOR PROGRAM...: copies LOG into a folder named 测试 and
# runs CHECK... EMULATOR PROGRAM... PATH (CHECK: output-contains.sh TEXT or main-window-shows.sh)
# with Wine in the C locale, whose ANSI code page is 1252: no character of the folder's name is
# in it, so only the UTF-16 arguments and the wide file calls reach the file.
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
export LC_ALL=C
acp=$("$emulator" reg query 'HKLM\System\CurrentControlSet\Control\Nls\CodePage' /v ACP 2>/dev/null |
    tr -d '\r' | awk '$1 == "ACP" { print $3 }')
[ "$acp" = 1252 ] || { echo "chinese-folder: the ANSI code page is '$acp', not 1252" >&2; exit 1; }
"${check[@]}" "$@" "$copy"
