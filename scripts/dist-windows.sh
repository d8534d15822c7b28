#!/usr/bin/env bash
# scripts/dist-windows.sh: vantor-VERSION-windows-x64.zip in the project's root, for a user of
# 64-bit Windows: vantor.exe and vantor-report.exe from the cross build of
# scripts/build-windows.sh, stripped, with every DLL they import that is not part of Windows
# (Qt's, and the MinGW runtime Qt's DLLs use), Qt's Windows platform and style plugins, the
# licence texts and 说明.txt. Prints the zip's path as its only line on standard output.
set -euo pipefail
cd "$(dirname "$0")/.."

JOBS=${JOBS:-$(nproc)}
BUILD=build-mingw
objdump=x86_64-w64-mingw32-objdump
strip=x86_64-w64-mingw32-strip

fail() {
    echo "dist-windows: FAILED: $*" >&2
    exit 1
}

scripts/install-deps.sh mingw dist-windows >&2
JOBS=$JOBS scripts/build-windows.sh >&2
qt=$(scripts/build-windows-qt.sh shared)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$BUILD/CMakeCache.txt")
[ -n "$version" ] || fail "no project version in $BUILD/CMakeCache.txt"
name=vantor-$version-windows-x64
gcc_runtime=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")
# Where a DLL a program imports may come from; whatever none of them holds is Windows' own.
dll_dirs=("$qt/bin" "$gcc_runtime" /usr/x86_64-w64-mingw32/lib)

stage=$BUILD/dist/$name
rm -rf "$BUILD/dist"
mkdir -p "$stage/platforms" "$stage/styles" "$stage/licenses/mingw-w64"
cp "$BUILD/src/mainwindow/vantor.exe" "$BUILD/src/report/vantor-report.exe" "$stage/"
cp "$qt/plugins/platforms/qwindows.dll" "$stage/platforms/"
cp "$qt/plugins/styles/qwindowsvistastyle.dll" "$stage/styles/"

# The DLLs imported by a PE file, as objdump names them.
imports() { "$objdump" -p "$1" | sed -n 's/^\s*DLL Name: //p'; }
find_dll() {
    local dir
    for dir in "${dll_dirs[@]}"; do
        # Windows matches DLL names without regard to case.
        found=$(find "$dir" -maxdepth 1 -iname "$1" -print -quit)
        [ -z "$found" ] || return 0
    done
    return 1
}
# Every program and plugin, and each DLL copied, until nothing new is imported.
pending=("$stage"/*.exe "$stage"/platforms/*.dll "$stage"/styles/*.dll)
while [ ${#pending[@]} -gt 0 ]; do
    file=${pending[0]}
    pending=("${pending[@]:1}")
    for dll in $(imports "$file"); do
        [ -z "$(find "$stage" -maxdepth 1 -iname "$dll" -print -quit)" ] || continue
        find_dll "$dll" || continue
        cp "$found" "$stage/"
        pending+=("$stage/$(basename "$found")")
    done
done
for lib in "$stage"/*.exe "$stage"/*.dll "$stage"/platforms/*.dll "$stage"/styles/*.dll; do
    "$strip" --strip-unneeded "$lib"
done

# Licences: the project's, the notices of everything the zip holds, and their texts.
[ -d "$qt/licenses/qt" ] || fail "no licence texts in $qt/licenses (scripts/build-windows-qt.sh copies them)"
cp -r "$qt/licenses/qt" "$stage/licenses/"
cp /usr/share/doc/gcc-mingw-w64-base/copyright "$stage/licenses/mingw-w64/gcc-runtime-copyright.txt"
cp /usr/share/doc/mingw-w64-common/copyright \
    "$stage/licenses/mingw-w64/mingw-w64-runtime-copyright.txt"
# Notepad of every Windows reads CR LF; the read-me is UTF-8 with a byte-order mark, which
# Notepad shows right whatever the system's code page (GBK would only on a Chinese Windows).
crlf() { sed 's/\r*$/\r/' "$1" >"$2"; }
crlf LICENSE "$stage/LICENSE.txt"
crlf THIRD-PARTY-NOTICES "$stage/THIRD-PARTY-NOTICES.txt"
{
    printf '\xef\xbb\xbf'
    sed "s/@VERSION@/$version/g" packaging/说明.txt | sed 's/\r*$/\r/'
} >"$stage/说明.txt"

zip=$PWD/$name.zip
rm -f "$zip"
# Python's zipfile marks a name that is not ASCII as UTF-8, which Explorer reads right.
python3 - "$BUILD/dist" "$name" "$zip" <<'PY'
import os, sys, zipfile
root, name, out = sys.argv[1:]
with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as archive:
    for folder, dirs, files in os.walk(os.path.join(root, name)):
        dirs.sort()
        for file in sorted(files):
            path = os.path.join(folder, file)
            archive.write(path, os.path.relpath(path, root))
PY
echo "dist-windows: $(du -k "$zip" | cut -f1) KiB, $(find "$stage" -name '*.dll' | wc -l) DLLs" >&2
echo "$zip"
