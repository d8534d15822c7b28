#!/usr/bin/env bash
# scripts/build-windows-qt.sh [shared|static] [--configure-line]: a Qt for 64-bit Windows, for
# the window's Windows build; with --configure-line, only how it is configured, on one line with
# PREFIX for the folder it is installed in (the zip tells it, for a user who builds Qt anew). Shared (the default) gives Qt as DLLs, which the zip ships beside the programs so that a
# user can put in another Qt, as the LGPL asks; static is the older build, kept for clones that
# still name it.
#
# Cross-builds qtbase (Core, Gui, Widgets, Test and the windows and offscreen platform plugins)
# with MinGW-w64 from Debian's own qt6-base source package, the very version of the host's Qt
# tools (moc, rcc, uic), which the build runs instead of its own. It is installed outside the
# clone, in VANTOR_QT_CACHE (default /var/cache/vantor-qt), under a key made of the version, the
# configure options, the toolchain and the compiler, so a later run on the same machine, from
# any clone, finds it and builds nothing. Prints the installed prefix as its only line on
# standard output; the build's own output goes to a log beside it.
set -euo pipefail
cd "$(dirname "$0")/.."

JOBS=${JOBS:-$(nproc)}
link=${1:-shared}
case $link in
    shared | static) ;;
    *)
        echo "build-windows-qt: usage: $0 [shared|static] [--configure-line]" >&2
        exit 2
        ;;
esac
cache=${VANTOR_QT_CACHE:-/var/cache/vantor-qt}
toolchain=cmake/mingw-w64-x86_64-compilers.cmake

say() { echo "build-windows-qt: $*" >&2; }
fail() {
    say "FAILED: $*"
    exit 1
}

scripts/install-deps.sh mingw windows-qt >&2

version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
# Only what the window and its tests use. Tablet events are off because Debian's source leaves
# out the Wintab headers they need. Direct2D 1.1 only makes a platform plugin of its own; the
# Windows platform keeps the DirectWrite font engine. The bundled libraries stand in for the
# MinGW packages Debian does not have, and pkg-config is off so that nothing of the host's is
# picked up.
options=(
    -"$link" -release -opensource -confirm-license
    -xplatform win32-g++ -no-guess-compiler -qt-host-path /usr
    -nomake examples -nomake tests
    -no-icu -no-dbus -no-opengl -no-feature-vulkan -no-feature-tabletevent
    -no-feature-sql -no-feature-network -no-feature-printsupport -no-feature-concurrent
    -no-feature-xml -no-feature-direct2d1_1 -no-feature-androiddeployqt
    -no-pkg-config -no-zstd -no-libjpeg -no-gif
    -qt-zlib -qt-pcre -qt-libpng -qt-freetype -qt-harfbuzz -qt-doubleconversion
)
key=$({
    printf '%s\n' "$version" "${options[@]}"
    x86_64-w64-mingw32-g++-posix --version | head -1
    cat "$toolchain"
} | sha256sum | cut -c1-12)
prefix=$cache/qt-${version%%+*}-mingw64-$link-$key
# Qt's configure arguments for a build installed into $1.
configure_arguments() {
    printf '%s\n' -prefix "$1" "${options[@]}" -- \
        -DCMAKE_TOOLCHAIN_FILE="$1/mingw-toolchain.cmake" \
        -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
}
if [ "${2:-}" = --configure-line ]; then
    echo "configure $(configure_arguments PREFIX | paste -sd ' ')"
    exit 0
fi

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
if ! mkdir -p "$cache" 2>/dev/null || [ ! -w "$cache" ]; then
    $sudo mkdir -p "$cache"
    $sudo chown "$(id -u):$(id -g)" "$cache"
fi
exec 9>"$prefix.lock"
flock 9  # one build of a key at a time; the second run waits, then finds it done
if [ -f "$prefix/.complete" ]; then
    echo "$prefix"
    exit 0
fi

# apt-get source needs a deb-src entry: the machine's own deb entries for its release, as
# source entries, unless some entry serves the source already.
retrying() {  # "$@", again while another apt-get or dpkg holds the lock it needs
    local try
    for try in 1 2 3 4 5 6 7 8 9 10; do
        "$@" && return 0
        say "$* failed (try $try), retrying in 30 s"
        sleep 30
    done
    return 1
}
if ! apt-cache showsrc qt6-base 2>/dev/null | grep -qx "Version: $version"; then
    scripts/add-deb-src.sh >&2
    apt-cache showsrc qt6-base 2>/dev/null | grep -qx "Version: $version" ||
        fail "the archive has no source of qt6-base $version"
fi

work=$cache/work-$key
log=$prefix.log
rm -rf "$work" "$prefix"
mkdir -p "$work/source" "$work/build" "$prefix"
say "fetching the source of qt6-base $version"
(cd "$work/source" && retrying apt-get source -q "qt6-base=$version") >"$log" 2>&1 ||
    { tail -20 "$log" >&2; fail "apt-get source qt6-base=$version"; }
source_dir=$(find "$work/source" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*' | head -1)
[ -x "$source_dir/configure" ] || fail "no configure in the source of qt6-base"

# The toolchain goes into the prefix: Qt's own toolchain file names it by this path later.
cp "$toolchain" "$prefix/mingw-toolchain.cmake"
say "configuring and building (log: $log); a first build takes a while"
# CPU-seconds of every finished child so far, into cpu_now: times prints them on its second
# line, like "12m3.5s 1m2.0s" (user, system). It runs in this shell, never in a subshell.
children_cpu() {
    times >"$work/times"
    cpu_now=$(awk 'NR == 2 { t = 0; for (i = 1; i <= 2; i++) { split($i, p, /[ms]/); t += p[1] * 60 + p[2] }
                             printf "%.0f", t }' "$work/times")
}
children_cpu
cpu_before=$cpu_now started=$SECONDS
mapfile -t arguments < <(configure_arguments "$prefix")
(cd "$work/build" && "$source_dir/configure" "${arguments[@]}") >>"$log" 2>&1 ||
    { tail -40 "$log" >&2; fail "configure (see $log)"; }
cmake --build "$work/build" --parallel "$JOBS" >>"$log" 2>&1 ||
    { grep -m 20 -B 2 -A 8 'error' "$log" >&2 || tail -40 "$log" >&2; fail "build (see $log)"; }
cmake --install "$work/build" >>"$log" 2>&1 || { tail -20 "$log" >&2; fail "install (see $log)"; }
# The licence texts the Windows zip ships beside the DLLs; the source is not kept.
scripts/qt-licences.sh "$source_dir" "$prefix/licenses" || fail "copying the licences of Qt"
children_cpu
say "built in $((SECONDS - started)) s, $((cpu_now - cpu_before)) CPU-seconds, with $JOBS jobs"
rm -rf "$work"
touch "$prefix/.complete"
echo "$prefix"
