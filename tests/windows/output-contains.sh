#!/usr/bin/env bash
# output-contains.sh TEXT COMMAND...: COMMAND must exit 0 and write TEXT on its standard output.
set -uo pipefail
text=$1
shift
out=$("$@")
rc=$?
printf '%s\n' "$out"
[ "$rc" -eq 0 ] || { echo "output-contains: $* exited $rc" >&2; exit 1; }
grep -qF -- "$text" <<<"$out" || { echo "output-contains: no '$text' in the output" >&2; exit 1; }
