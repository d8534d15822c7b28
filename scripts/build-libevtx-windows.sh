#!/usr/bin/env bash
# scripts/build-libevtx-windows.sh CACHE: cross-builds libevtx for 64-bit Windows with
# MinGW-w64 from Debian's source package (the version Linux's libevtx-dev comes from), as a
# DLL a user can replace, since the library is LGPL-3.0. Installs it into a folder of CACHE
# named by the version and the build options (bin/libevtx-1.dll, include, lib/libevtx.dll.a)
# and prints that folder; a second run finds it there and builds nothing.
#
# Debian's patch changes configure.ac, so the build system is made again first, as Debian's
# own build does. Multi-threading support is left out: its bundled library includes Windows
# headers by capitalised names that MinGW-w64 does not have. The libraries libevtx bundles
# are used, never the host's (no pkg-config search), and winpthread (for clock_gettime) is
# linked in, so the DLL needs nothing but KERNEL32 and msvcrt.
set -euo pipefail
cache=${1:?usage: scripts/build-libevtx-windows.sh CACHE}
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$cache"
cache=$(cd "$cache" && pwd)

"$here/install-deps.sh" mingw windows-libevtx >&2
"$here/add-deb-src.sh" >&2

version=$(dpkg-query -W -f='${source:Version}' libevtx-dev 2>/dev/null || true)
[ -n "$version" ] || version=$(apt-cache showsrc libevtx | awk '/^Version:/ { print $2; exit }')
[ -n "$version" ] || { echo "build-libevtx-windows: no source package of libevtx" >&2; exit 1; }
options=(--host=x86_64-w64-mingw32 --enable-shared --disable-static
  --disable-multi-threading-support --disable-nls --disable-python)
flags=(CC=x86_64-w64-mingw32-gcc-posix "LIBS=-Wl,-Bstatic,-lwinpthread,-Bdynamic")
key=$(printf '%s\n' "$version" "${options[@]}" "${flags[@]}" | sha1sum | cut -c1-12)
prefix=$cache/libevtx-${version//[^A-Za-z0-9.+-]/_}-$key
if [ -f "$prefix/bin/libevtx-1.dll" ]; then
  echo "$prefix"
  exit 0
fi

started=$(date +%s)
work=$(mktemp -d "$cache/libevtx-build.XXXXXX")
trap 'rm -rf "$work"' EXIT
(cd "$work" && apt-get source -q "libevtx=$version") >&2
src=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'libevtx-*' | head -n 1)
[ -n "$src" ] || { echo "build-libevtx-windows: the source did not unpack" >&2; exit 1; }
mkdir "$work/no-pkg-config"
(
  cd "$src"
  autoreconf -fi
  PKG_CONFIG_LIBDIR="$work/no-pkg-config" ./configure "${options[@]}" "${flags[@]}" \
    --prefix="$prefix"
  make -j "${JOBS:-$(nproc)}"
  make install-strip DESTDIR="$work/stage"
) >"$work/build.log" 2>&1 || { tail -n 40 "$work/build.log" >&2; exit 1; }

# Only the DLL's own imports may be asked of Windows.
imports=$(x86_64-w64-mingw32-objdump -p "$work/stage$prefix/bin/libevtx-1.dll" |
  awk '/DLL Name:/ { print $3 }' | LC_ALL=C sort | tr '\n' ' ')
[ "$imports" = "KERNEL32.dll msvcrt.dll " ] ||
  { echo "build-libevtx-windows: the DLL needs other DLLs: $imports" >&2; exit 1; }
mv "$work/stage$prefix" "$prefix"
echo "build-libevtx-windows: libevtx $version built in $(($(date +%s) - started)) s" >&2
echo "$prefix"
