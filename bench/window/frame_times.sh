#!/usr/bin/env bash
# Frame times of level 0 driven in a 1280x720 window under Xvfb (Mesa's software renderer):
# RUNS runs of bench/window/level_00_drive.txt, each printing the window's --stats line, then
# the medians of p50 and p99 and the worst p99 and draw calls.
#   bench/window/frame_times.sh [BUILD_DIR] [RUNS]
# Pin it for figures that mean something, e.g. LP_NUM_THREADS=5 taskset -c 5-9 bench/window/frame_times.sh
# The window is the game's default 1280x720; extra options to the game go in STRADDLE_ARGS.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../../build}"
runs="${2:-5}"
game="$build/straddle"
[ -x "$game" ] || game="$build/src/app/straddle"
[ -x "$game" ] || { echo "no straddle binary under $build" >&2; exit 2; }
script="$here/level_00_drive.txt"
lines=()
for ((i = 1; i <= runs; i++)); do
    data="$(mktemp -d)"
    # shellcheck disable=SC2086
    line="$(xvfb-run -a -s "-screen 0 1280x720x24" "$game" --scene 4 --script "$script" --data-dir "$data" --stats \
             ${STRADDLE_ARGS:-} 2>/dev/null | grep '^stats:')"
    rm -rf "$data"
    echo "$line"
    lines+=("$line")
done
printf '%s\n' "${lines[@]}" | awk '
    { for (i = 1; i <= NF; i++) {
        if ($i == "p50") p50[NR] = $(i + 1) + 0
        if ($i == "p99") p99[NR] = $(i + 1) + 0
        if ($i == "max") calls[NR] = $(i + 1) + 0 } }
    function median(a, n,   s, i, j, t) {
        for (i = 1; i <= n; i++) s[i] = a[i]
        for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (s[j] < s[i]) { t = s[i]; s[i] = s[j]; s[j] = t }
        return n % 2 ? s[(n + 1) / 2] : (s[n / 2] + s[n / 2 + 1]) / 2 }
    END {
        worst = 0; most = 0
        for (i = 1; i <= NR; i++) { if (p99[i] > worst) worst = p99[i]; if (calls[i] > most) most = calls[i] }
        printf "median of %d runs: p50 %.2f ms, p99 %.2f ms; worst p99 %.2f ms; draw calls max %d\n",
               NR, median(p50, NR), median(p99, NR), worst, most }'
