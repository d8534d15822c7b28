#!/usr/bin/env bash
# scripts/test-zip-reproducible.sh: two runs of scripts/dist-windows.sh on this clone's commit,
# each in a clean clone of its own at paths of different lengths, must give the same bytes:
# nothing of where or when it was built may reach the zip. Each clone builds everything anew
# (the shared Qt of the cache is reused), so this takes a few minutes.
set -euo pipefail
cd "$(dirname "$0")/.."

fail() {
    echo "test-zip-reproducible: FAILED: $*" >&2
    exit 1
}

scripts/install-deps.sh mingw dist-windows >&2
# The commit at the start: one made while the clones build must not make them differ.
commit=$(git rev-parse HEAD)
work=$(mktemp -d "${TMPDIR:-/tmp}/vantor-reproducible.XXXXXX")
trap 'rm -rf "$work"' EXIT
zips=()
for clone in "$work/a" "$work/a-longer-path/b"; do
    git clone -q --no-checkout "$PWD" "$clone"
    git -C "$clone" checkout -q "$commit"
    zips+=("$(JOBS=${JOBS:-$(nproc)} "$clone/scripts/dist-windows.sh")") ||
        fail "scripts/dist-windows.sh in $clone"
done
if ! cmp -s "${zips[0]}" "${zips[1]}"; then
    # Which entries differ, to start from.
    python3 - "${zips[@]}" <<'PY' >&2
import sys, zipfile
first, second = (zipfile.ZipFile(z) for z in sys.argv[1:])
a = {i.filename: (i.date_time, i.external_attr, i.CRC) for i in first.infolist()}
b = {i.filename: (i.date_time, i.external_attr, i.CRC) for i in second.infolist()}
if list(a) != list(b):
    print("the entries differ in name or order")
for name in a:
    if name in b and a[name] != b[name]:
        print("differs:", name, a[name], b[name])
PY
    fail "two builds of ${commit:0:7} gave different zips"
fi
echo "test-zip-reproducible: two clean clones gave the same $(basename "${zips[0]}")," \
    "sha256 $(sha256sum "${zips[0]}" | cut -c1-16)"
