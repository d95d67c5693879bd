#!/usr/bin/env bash
# Takes the screenshots of docs/screenshots at each screen shape we support, in a virtual
# display: 16:9, 4:3, a 21:9 phone on its side and the same phone held upright. The display's
# renderer is a software one, which would get the light tier: the pictures show the full one.
#   tools/screenshots.sh [WxH ...]
set -euo pipefail
cd "$(dirname "$0")/.."
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(1280x720 1024x768 2340x1080 1080x2340)
for size in "${sizes[@]}"; do
  data=$(mktemp -d)
  sed "s/SIZE/$size/g" tools/screenshots_sizes.txt |
    STRADDLE_QUALITY=full xvfb-run -a -s "-screen 0 2400x2400x24" build/straddle --size "$size" --data-dir "$data" --script - >/dev/null
  rm -rf "$data"
  echo "screenshots at $size written to docs/screenshots/"
done
