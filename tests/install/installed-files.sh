#!/usr/bin/env bash
# installed-files.sh BUILD WITH_GUI: `cmake --install` of the build into an empty folder must put
# every file where a Debian system looks for it: the programs (which run), the menu entry (valid
# where desktop-file-validate is installed), the icon in each hicolor size at that size, the
# man pages when help2man made them, the bash completion and the licences.
set -euo pipefail
build=$1 with_gui=$2
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
fail() {
    echo "installed-files: $*" >&2
    exit 1
}

DESTDIR=$root cmake --install "$build" --prefix /usr --strip >/dev/null
usr=$root/usr

"$usr/bin/vantor-report" --version | grep -q '^vantor-report [0-9]' ||
    fail "the installed vantor-report does not print its version"
for file in share/doc/vantor/LICENSE share/doc/vantor/THIRD-PARTY-NOTICES \
    share/doc/vantor/copyright share/bash-completion/completions/vantor-report; do
    [ -s "$usr/$file" ] || fail "no $file"
done
grep -q 'MIT License' "$usr/share/doc/vantor/copyright" || fail "the copyright names no licence"
bash -n "$usr/share/bash-completion/completions/vantor-report" || fail "the completion does not parse"
if grep -q '^VANTOR_HELP2MAN:FILEPATH=/' "$build/CMakeCache.txt"; then
    [ -s "$usr/share/man/man1/vantor-report.1.gz" ] || fail "no man page of vantor-report"
fi

[ "$with_gui" = ON ] || exit 0
[ -x "$usr/bin/vantor" ] || fail "no vantor"
desktop=$usr/share/applications/vantor.desktop
grep -qx 'Name\[zh_CN\]=.*' "$desktop" || fail "the menu entry has no Chinese name"
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$desktop" || fail "the menu entry is not valid"
fi
for size in 16 24 32 48 64 128 256; do
    icon=$usr/share/icons/hicolor/${size}x$size/apps/vantor.png
    [ -f "$icon" ] || fail "no icon of $size pixels"
    # A PNG's width and height are the big-endian words at bytes 16 and 20.
    read -r w1 w2 w3 w4 h1 h2 h3 h4 < <(od -An -tu1 -j16 -N8 "$icon")
    width=$(((w1 << 24) | (w2 << 16) | (w3 << 8) | w4))
    height=$(((h1 << 24) | (h2 << 16) | (h3 << 8) | h4))
    [ "$width.$height" = "$size.$size" ] || fail "the $size-pixel icon is ${width}x$height"
done
echo "installed-files: every file in place"
