#!/usr/bin/env bash
# Walks every screen (tests/layout/screens.txt) at each device profile of
# tests/layout/profiles.txt, headless, and prints what does not fit.
#   tools/layout_check.sh [BUILD_DIR] [PROFILE_NAME ...]
set -uo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
shift || true
status=0
while read -r name display; do
  [[ -z "$name" || "$name" == \#* ]] && continue
  if [ $# -gt 0 ] && [[ " $* " != *" $name "* ]]; then continue; fi
  data=$(mktemp -d)
  out=$( { echo "display $display"; cat tests/layout/screens.txt; } |
         "$build/straddle" --headless --script - --data-dir "$data" 2>&1) || status=1
  rm -rf "$data"
  printf '%s\n' "$out" | grep '^E ' | sed "s/^/$name: /"
done < tests/layout/profiles.txt
exit $status
