#!/usr/bin/env bash
# scripts/dist-windows.sh: vantor-VERSION-windows-x64.zip in the project's root, for a user of
# 64-bit Windows: vantor.exe and vantor-report.exe from the cross build of
# scripts/build-windows.sh, stripped, with every DLL they import that is not part of Windows
# (Qt's, and the MinGW runtime Qt's DLLs use), Qt's Windows platform and style plugins and its
# Chinese translations, the licence texts, how that Qt was built with the offer of its source,
# and 说明.txt. Two runs on
# one commit give the same bytes, wherever the clone lies: every time in the programs and the
# zip is the commit's (SOURCE_DATE_EPOCH), and the zip's entries come in one order with fixed
# attributes. Prints the zip's path as its only line on standard output.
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
SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)} ||
    fail "no SOURCE_DATE_EPOCH given, and no commit to take it from"
export SOURCE_DATE_EPOCH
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
mkdir -p "$stage/platforms" "$stage/styles" "$stage/translations" "$stage/licenses/mingw-w64"
cp "$BUILD/src/mainwindow/vantor.exe" "$BUILD/src/report/vantor-report.exe" "$stage/"
cp "$qt/plugins/platforms/qwindows.dll" "$stage/platforms/"
# Qt's Chinese texts for its dialogs, which vantor.exe loads from beside itself. The shared Qt
# is qtbase alone; a .qm file is the same on every system, and Debian's are of the same Qt.
cp /usr/share/qt6/translations/qtbase_zh_CN.qm "$stage/translations/"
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
    "$strip" --strip-unneeded --enable-deterministic-archives "$lib"
done

# Licences: the project's, the notices of everything the zip holds, and their texts.
[ -d "$qt/licenses/qt" ] || fail "no licence texts in $qt/licenses (scripts/build-windows-qt.sh copies them)"
cp -r "$qt/licenses/qt" "$stage/licenses/"
cp /usr/share/doc/gcc-mingw-w64-base/copyright "$stage/licenses/mingw-w64/gcc-runtime-copyright.txt"
cp /usr/share/doc/mingw-w64-common/copyright \
    "$stage/licenses/mingw-w64/mingw-w64-runtime-copyright.txt"
# The LGPL lets a user put a Qt of their own in place of the DLLs: how this one was built, and
# the offer of its source, lie beside its licence.
qt_package=$(dpkg-query -W -f='${Version}' qt6-base-dev)
{
    echo "How the Qt of this zip was built"
    echo "================================"
    echo
    echo "Source: Debian's source package qt6-base $qt_package, unmodified."
    echo "Compiler: $(x86_64-w64-mingw32-g++-posix --version | head -1) (MinGW-w64, posix threads)."
    echo "Built by scripts/build-windows-qt.sh of Vantor's sources, which runs, in an empty"
    echo "build folder, Qt's configure with the CMake toolchain file below saved as"
    echo "PREFIX/mingw-toolchain.cmake (PREFIX is the folder Qt is installed in):"
    echo
    scripts/build-windows-qt.sh shared --configure-line
    echo
    echo "then cmake --build and cmake --install in that folder."
    echo
    echo "The toolchain file:"
    echo
    cat cmake/mingw-w64-x86_64-compilers.cmake
} | sed 's/\r*$/\r/' >"$stage/licenses/qt/build-options.txt"
# Notepad of every Windows reads CR LF; the read-me is UTF-8 with a byte-order mark, which
# Notepad shows right whatever the system's code page (GBK would only on a Chinese Windows); so
# is the offer of Qt's source, which has a Chinese paragraph.
crlf() { sed 's/\r*$/\r/' "$1" >"$2"; }
crlf LICENSE "$stage/LICENSE.txt"
crlf THIRD-PARTY-NOTICES "$stage/THIRD-PARTY-NOTICES.txt"
{
    printf '\xef\xbb\xbf'
    sed "s/@VERSION@/$version/g" packaging/说明.txt | sed 's/\r*$/\r/'
} >"$stage/说明.txt"
{
    printf '\xef\xbb\xbf'
    sed -e "s/@QT_VERSION@/${qt_package%%+*}/g" -e "s/@QT_PACKAGE_VERSION@/$qt_package/g" \
        packaging/qt-source-offer.txt | sed 's/\r*$/\r/'
} >"$stage/licenses/qt/source-offer.txt"

zip=$PWD/$name.zip
rm -f "$zip"
# Python's zipfile marks a name that is not ASCII as UTF-8, which Explorer reads right. Each
# entry has the commit's time and the same attributes, whatever the files' on this disk.
python3 - "$BUILD/dist" "$name" "$zip" <<'PY'
import os, sys, time, zipfile
root, name, out = sys.argv[1:]
stamp = time.gmtime(max(int(os.environ["SOURCE_DATE_EPOCH"]), 315532800))[:6]
with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as archive:
    for folder, dirs, files in os.walk(os.path.join(root, name)):
        dirs.sort()
        for file in sorted(files):
            path = os.path.join(folder, file)
            entry = zipfile.ZipInfo(os.path.relpath(path, root), stamp)
            entry.compress_type = zipfile.ZIP_DEFLATED
            entry.create_system = 3
            entry.external_attr = 0o100644 << 16
            with open(path, "rb") as data:
                archive.writestr(entry, data.read(), compresslevel=9)
PY
echo "dist-windows: $(du -k "$zip" | cut -f1) KiB, $(find "$stage" -name '*.dll' | wc -l) DLLs" >&2
echo "$zip"
