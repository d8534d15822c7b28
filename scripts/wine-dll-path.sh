#!/usr/bin/env bash
# scripts/wine-dll-path.sh: the WINEPATH under which the programs of build-mingw find Qt's DLLs
# (and through them its plugins) and the MinGW runtime those DLLs use where they lie, as
# Windows finds DLLs on PATH. The zip carries its own and needs none.
set -euo pipefail
cd "$(dirname "$0")/.."
qt=$(scripts/build-windows-qt.sh shared)
gcc_runtime=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")
path=
for dir in "$qt/bin" "$gcc_runtime" /usr/x86_64-w64-mingw32/lib; do
    path+="${path:+;}Z:${dir//\//\\}"
done
echo "$path"
