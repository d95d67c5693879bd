#!/usr/bin/env bash
# Takes the screenshots of docs/screenshots at each screen shape we support, in a virtual
# display: 16:9 and 4:3 windows, a 21:9 phone at 400 dpi on its side and upright, and the
# most common phone (844x390 CSS pixels at 3 device pixels each) both ways. A size with @DPI is
# taken as that touch screen would lay it out (the script's display command). The display's
# renderer is a software one, which would get the light tier: the pictures show the full one.
#   tools/screenshots.sh [WxH[@DPI] ...]
set -euo pipefail
cd "$(dirname "$0")/.."
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(1280x720 1024x768 2340x1080@400 1080x2340@400 2532x1170@480 1170x2532@480)
for profile in "${sizes[@]}"; do
  size=${profile%@*}
  data=$(mktemp -d)
  { [ "$size" = "$profile" ] || echo "display ${size%x*} ${size#*x} ${profile#*@} touch"
    sed "s/SIZE/$size/g" tools/screenshots_sizes.txt; } |
    STRADDLE_QUALITY=full STRADDLE_DRAW=screenshots xvfb-run -a -s "-screen 0 2600x2600x24" \
      build/straddle --size "$size" --data-dir "$data" --script - >/dev/null
  rm -rf "$data"
  echo "screenshots at $size written to docs/screenshots/"
done
