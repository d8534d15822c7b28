#!/usr/bin/env bash
# installed-files.sh BUILD WITH_GUI: `cmake --install` of the build into an empty folder must put
# every file where a Debian system looks for it: the programs (which run, without the compilers'
# .comment notes), the menu entry and the AppStream metainfo (valid where desktop-file-validate
# and appstreamcli are installed), the icon in each hicolor size at that size, the man pages
# when help2man made them (with the sections a reader looks for and none of the option
# parser's own notation), the bash completion, the changelog, the docs and the licences.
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
for file in share/doc/vantor/copyright share/doc/vantor/changelog.gz share/doc/vantor/README.md \
    share/doc/vantor/report.md share/doc/vantor/report-keys.md \
    share/bash-completion/completions/vantor-report; do
    [ -s "$usr/$file" ] || fail "no $file"
done
grep -q 'MIT License' "$usr/share/doc/vantor/copyright" || fail "the copyright names no licence"
grep -q 'Qt 6 Core' "$usr/share/doc/vantor/copyright" ||
    fail "the copyright does not hold the third-party notices"
gzip -dc "$usr/share/doc/vantor/changelog.gz" | head -1 | grep -q '^vantor (' ||
    fail "the changelog does not start with an entry of vantor"
bash -n "$usr/share/bash-completion/completions/vantor-report" || fail "the completion does not parse"
# The completion of -f offers the formats the installed program's --help names, and of a word
# that starts with a dash its options; bash-completion's helpers are stood in for.
completed() {
    bash -c '
        _init_completion() { cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}; }
        _parse_help() { "$1" --help | grep -o -- "--[a-z-]*" | sort -u; }
        _filedir() { :; }
        source "$1"
        shift
        COMP_WORDS=("$@") COMP_CWORD=$(($# - 1))
        _vantor_report "$1" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
        echo "${COMPREPLY[*]}"' completion "$usr/share/bash-completion/completions/vantor-report" "$@"
}
[ "$(completed "$usr/bin/vantor-report" -f '')" = "table csv json html jsonl" ] ||
    fail "the completion of -f offers '$(completed "$usr/bin/vantor-report" -f '')'"
[ "$(completed "$usr/bin/vantor-report" --fo)" = "--format" ] ||
    fail "the completion of --fo offers '$(completed "$usr/bin/vantor-report" --fo)'"
[ "$(completed "$usr/bin/vantor-report" --su)" = "--summary" ] ||
    fail "the completion of --su offers '$(completed "$usr/bin/vantor-report" --su)'"

programs=vantor-report
[ "$with_gui" = ON ] && programs="vantor-report vantor"
for program in $programs; do
    if readelf -S "$usr/bin/$program" | grep -q '\.comment'; then
        fail "the installed $program keeps its .comment section"
    fi
    grep -q '^VANTOR_HELP2MAN:FILEPATH=/' "$build/CMakeCache.txt" || continue
    page=$usr/share/man/man1/$program.1.gz
    [ -s "$page" ] || fail "no man page of $program"
    text=$(gzip -dc "$page")
    for section in NAME SYNOPSIS DESCRIPTION OPTIONS '"EXIT STATUS"' FILES EXAMPLES '"SEE ALSO"'; do
        grep -q "^\.SH $section\$" <<<"$text" || fail "the man page of $program has no $section"
    done
    # CLI11's notation for a value's type, a check or a conflict means nothing to a reader.
    if grep -E '\<TEXT\>|:NONNEGATIVE|Excludes:|Needs:' <<<"$text"; then
        fail "the man page of $program shows the option parser's notation"
    fi
done

[ "$with_gui" = ON ] || exit 0
[ -x "$usr/bin/vantor" ] || fail "no vantor"
desktop=$usr/share/applications/vantor.desktop
grep -qx 'Name\[zh_CN\]=.*' "$desktop" || fail "the menu entry has no Chinese name"
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$desktop" || fail "the menu entry is not valid"
fi
metainfo=$usr/share/metainfo/com.example.vantor.metainfo.xml
[ -s "$metainfo" ] || fail "no AppStream metainfo"
grep -q '<launchable type="desktop-id">vantor.desktop</launchable>' "$metainfo" ||
    fail "the metainfo does not launch the menu entry"
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --pedantic --no-net "$metainfo" >/dev/null ||
        { appstreamcli validate --pedantic --no-net "$metainfo" >&2; fail "the metainfo is not valid"; }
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
