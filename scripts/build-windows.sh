#!/usr/bin/env bash
# Cross-builds Vantor for 64-bit Windows with MinGW-w64 into build-mingw: the core, vantor.exe,
# vantor-report.exe and every test suite. The window is built against the shared Qt (DLLs) of
# scripts/build-windows-qt.sh, which the first run builds into a cache outside the clone (about
# 25 minutes on two cores, 7 with 8 jobs) and later runs find there. Its arguments go to the
# configure, after the project's own.
set -euo pipefail
cd "$(dirname "$0")/.."

JOBS=${JOBS:-$(nproc)}
BUILD=build-mingw

scripts/install-deps.sh core mingw

qt=$(JOBS=$JOBS scripts/build-windows-qt.sh shared)
qt_toolchain=$qt/lib/cmake/Qt6/qt.toolchain.cmake
# A folder configured before with another toolchain (the core alone, or another Qt) starts
# afresh: CMake keeps the toolchain of the first configure.
if [ -f "$BUILD/CMakeCache.txt" ] &&
    ! grep -qx "CMAKE_TOOLCHAIN_FILE:[A-Z]*=$qt_toolchain" "$BUILD/CMakeCache.txt"; then
    rm -rf "$BUILD"
fi
# Qt's own toolchain file finds that Qt and hands over to the project's for everything else.
# Later configures name the toolchain again, unused: --no-warn-unused-cli keeps that quiet.
cmake --preset mingw --no-warn-unused-cli -DVANTOR_BUILD_GUI=ON \
    -DCMAKE_TOOLCHAIN_FILE="$qt_toolchain" \
    -DQT_CHAINLOAD_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" "$@"
cmake --build --preset mingw -j "$JOBS"
