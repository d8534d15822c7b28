#!/usr/bin/env bash
# scripts/install-deps.sh SET...: installs the Debian packages of the named sets that are not
# installed yet. A set is scripts/packages/SET.txt, a package a line, # for a comment; every list
# of packages the project needs is one of them.
set -euo pipefail
here=$(dirname "$0")
packages=()
for set in "$@"; do
  [ -f "$here/packages/$set.txt" ] || { echo "install-deps: no package set '$set'" >&2; exit 1; }
  packages+=($(sed 's/#.*//' "$here/packages/$set.txt"))
done
missing=()
for pkg in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
"$here/apt-get-retry.sh" update -q
"$here/apt-get-retry.sh" install -y -q --no-install-recommends "${missing[@]}"
