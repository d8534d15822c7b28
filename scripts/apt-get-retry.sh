#!/usr/bin/env bash
# apt-get with its arguments, as root (through sudo when needed), tried again for up to ten
# minutes while another apt-get or dpkg holds its lock; any other failure ends it at once.
set -euo pipefail
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
for attempt in $(seq 1 60); do
  if DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=10 "$@" 2>"$log"; then
    cat "$log" >&2
    exit 0
  fi
  if ! grep -qE 'Could not get lock|Unable to acquire the dpkg|Unable to lock' "$log"; then
    cat "$log" >&2
    exit 1
  fi
  echo "apt-get: the package lock is held by another process; waiting (attempt $attempt)" >&2
  sleep 10
done
cat "$log" >&2
exit 1
