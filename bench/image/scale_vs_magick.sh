#!/usr/bin/env bash
# The game's bilinear scaler against ImageMagick's triangle (bilinear) filter on the same picture in
# the same run: a 2048 x 2048 picture down to 1280 x 720 and back up to 2048 x 2048.
#
#   bench/image/scale_vs_magick.sh [runs]     # default 5 ImageMagick runs per size; BUILD_DIR as for tools/build.sh
#
# Installs Debian's imagemagick when it is missing, builds bench_image, makes one picture with
# ImageMagick, and times:
#   - ours: bench_image (Google Benchmark, wall time, the copy of the picture not counted);
#   - ImageMagick, the plain command `convert IN -filter Triangle -resize 1280x720! OUT` (PNG in and
#     out, so decoding and encoding are in its figure), median wall time of the runs;
#   - ImageMagick's resize alone: raw RGBA in from the page cache, the result thrown away (null:),
#     which is the fair comparison with ours, whose figure holds no file work.
# ImageMagick uses every core (OpenMP), as ours does. Prints each time and the ratios.
set -euo pipefail
cd "$(dirname "$0")/../.."
runs=${1:-5}
build=${BUILD_DIR:-build}

# Debian's ImageMagick 6, by its own name (another `convert` may come first on the PATH).
magick=/usr/bin/convert-im6.q16
if [ ! -x "$magick" ]; then
    as_root=()
    [ "$(id -u)" -ne 0 ] && as_root=(sudo)
    "${as_root[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends imagemagick
fi

BUILD_DIR=$build tools/build.sh bench_image >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A picture with detail at every scale, so neither side meets a flat input.
"$magick" -size 2048x2048 -seed 7 plasma:fractal -swirl 90 -depth 8 "$work/in.png"
"$magick" "$work/in.png" -depth 8 "rgba:$work/in.rgba"
"$magick" "$work/in.png" -filter Triangle -resize '1280x720!' -depth 8 "rgba:$work/small.rgba"

median_ms() {  # median wall time in ms of `runs` runs of the command
    local times=()
    for _ in $(seq "$runs"); do
        local t0 t1
        t0=$(date +%s%N)
        "$@" >/dev/null
        t1=$(date +%s%N)
        times+=($(((t1 - t0) / 1000)))
    done
    printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {printf "%.1f", a[int((NR+1)/2)]/1000}'
}

im_cmd_down=$(median_ms "$magick" "$work/in.png" -filter Triangle -resize '1280x720!' "$work/out.png")
im_cmd_up=$(median_ms "$magick" "$work/out.png" -filter Triangle -resize '2048x2048!' "$work/back.png")
im_down=$(median_ms "$magick" -size 2048x2048 -depth 8 "rgba:$work/in.rgba" -filter Triangle -resize '1280x720!' null:)
im_up=$(median_ms "$magick" -size 1280x720 -depth 8 "rgba:$work/small.rgba" -filter Triangle -resize '2048x2048!' null:)
# Start-up and the raw read alone, taken off the figures above for the resize's own cost.
io_big=$(median_ms "$magick" -size 2048x2048 -depth 8 "rgba:$work/in.rgba" null:)
io_small=$(median_ms "$magick" -size 1280x720 -depth 8 "rgba:$work/small.rgba" null:)
net_down=$(awk -v a="$im_down" -v b="$io_big" 'BEGIN {printf "%.1f", a - b}')
net_up=$(awk -v a="$im_up" -v b="$io_small" 'BEGIN {printf "%.1f", a - b}')

json=$(CARDRIVE_SCALE_INPUT="$work/in.png" "$build/bench/image/bench_image" --benchmark_format=json \
    --benchmark_filter='BM_Bilinear(Down|Up)' --benchmark_min_time=1 2>/dev/null)
ours=$(python3 -c '
import json, sys
d = {b["name"].split("/")[0]: b["real_time"] for b in json.load(sys.stdin)["benchmarks"]}
print("%.1f %.1f" % (d["BM_BilinearDown"], d["BM_BilinearUp"]))' <<<"$json")
read -r ours_down ours_up <<<"$ours"

echo "2048x2048 -> 1280x720 -> 2048x2048, $(nproc) processors"
printf '%-44s %10s %10s %10s\n' "" "down ms" "up ms" "total ms"
row() { printf '%-44s %10s %10s %10s\n' "$1" "$2" "$3" "$(awk -v a="$2" -v b="$3" 'BEGIN {printf "%.1f", a + b}')"; }
row "TextureScale::Bilinear" "$ours_down" "$ours_up"
row "ImageMagick resize alone (raw in, null out)" "$im_down" "$im_up"
row "ImageMagick start-up and raw read alone" "$io_big" "$io_small"
row "ImageMagick resize, start-up and read off" "$net_down" "$net_up"
row "ImageMagick command (PNG in and out)" "$im_cmd_down" "$im_cmd_up"
awk -v o="$ours_down" -v p="$ours_up" -v m="$net_down" -v n="$net_up" -v c="$im_cmd_down" -v d="$im_cmd_up" 'BEGIN {
    printf "ratio ImageMagick resize / ours:  down %.2f, up %.2f, total %.2f\n", m / o, n / p, (m + n) / (o + p)
    printf "ratio ImageMagick command / ours: down %.2f, up %.2f, total %.2f\n", c / o, d / p, (c + d) / (o + p)
}'
