#!/usr/bin/env bash
# Makes `apt-get source` work: when no deb-src entry is configured yet, adds one beside each
# configured deb entry of this Debian release (same address, suites and components; other
# vendors' entries may have no sources), then refreshes the package lists. Does nothing when a
# deb-src entry and its lists are there already, so several scripts can call it.
set -euo pipefail
here=$(dirname "$0")
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
added=/etc/apt/sources.list.d/vantor-deb-src

configured() {
  grep -qsE '^[[:space:]]*(deb-src[[:space:]]|Types:.*deb-src)' \
    /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources
}

if ! configured; then
  tmp=$(mktemp -d)
  trap 'rm -rf "$tmp"' EXIT
  # deb822 stanzas of type deb for this release, again as deb-src.
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk -v release="$codename" 'BEGIN { RS = ""; ORS = "\n\n" }
      /(^|\n)Types:[^\n]*[ \t]deb([ \t]|\n|$)/ &&
      $0 ~ ("(^|\n)Suites:([^\n]*[ \t])?" release "(-[a-z]+)?([ \t]|\n|$)") {
        sub(/(^|\n)Types:[^\n]*/, "\nTypes: deb-src"); sub(/^\n/, ""); print }' "$f"
  done >"$tmp/src.sources"
  # One-line deb entries for this release, again as deb-src.
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    grep -E "^[[:space:]]*deb[[:space:]].*[[:space:]]$codename(-[a-z]+)?[[:space:]]" "$f" |
      sed 's/^[[:space:]]*deb[[:space:]]/deb-src /' || true
  done >"$tmp/src.list"
  [ -s "$tmp/src.sources" ] || [ -s "$tmp/src.list" ] ||
    { echo "add-deb-src: no deb entry for $codename to copy" >&2; exit 1; }
  # Another caller may have added one meanwhile.
  if ! configured; then
    for kind in sources list; do
      [ -s "$tmp/src.$kind" ] && $sudo cp "$tmp/src.$kind" "$added.$kind"
    done
  fi
fi

# Source lists come only with an update after the entry was added.
if ! ls /var/lib/apt/lists/*_Sources* >/dev/null 2>&1; then
  "$here/apt-get-retry.sh" update -q
fi
