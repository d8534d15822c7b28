#!/usr/bin/env bash
# scripts/qt-licences.sh SOURCE DEST: copies the licence texts of a Qt for Windows build out of
# its source (the qt6-base folder) into DEST, for the Windows zip: Qt's own LGPL (and the GPL it
# builds on), and those of the libraries Qt builds into its DLLs, each in a folder of its name
# with the files its qt_attribution.json names.
set -euo pipefail
source_dir=$1
dest=$2

# What the configure of scripts/build-windows-qt.sh builds into Qt6Core, Qt6Gui and Qt6Widgets:
# the -qt-* libraries, and the code Qt Core and Qt Gui always carry.
bundled=(zlib libpng freetype harfbuzz-ng pcre2 double-conversion md4c tinycbor rfc6234 blake2
         easing)

mkdir -p "$dest/qt"
cp "$source_dir/LICENSES/LGPL-3.0-only.txt" "$source_dir/LICENSES/GPL-3.0-only.txt" "$dest/qt/"
for name in "${bundled[@]}"; do
    dir=$source_dir/src/3rdparty/$name
    mkdir -p "$dest/qt/$name"
    files=$(sed -n 's/.*"LicenseFile": *"\([^"]*\)".*/\1/p' "$dir/qt_attribution.json")
    [ -n "$files" ] || { echo "qt-licences: $name names no licence file" >&2; exit 1; }
    for file in $files; do
        cp "$dir/$file" "$dest/qt/$name/"
    done
done
cp "$source_dir/src/corelib/tools/LICENSE.siphash" "$dest/qt/"
