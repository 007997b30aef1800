#!/usr/bin/env bash
# Builds the fuzz targets with clang++-14 (libFuzzer, ASan, UBSan) into fuzz/build and runs one of
# them for SECONDS (default 60) on a working corpus seeded from fuzz/<target>_seeds.
# Findings (crash-*, leak-*, timeout-*) land in fuzz/findings/.
#   fuzz/run.sh [TARGET] [SECONDS] [extra libFuzzer flags...]
# TARGET: receipt (the default), png, jpeg, envelope (the promotion answer's JSON) or promo_xml
# (the promotion configuration XML).
set -euo pipefail
cd "$(dirname "$0")"
target=receipt
case "${1:-}" in receipt | png | jpeg | envelope | promo_xml) target=$1; shift ;; esac
seconds=${1:-60}
shift || true
max_len=8192
case "$target" in png | jpeg) max_len=65536 ;; esac
build=build
cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build"
mkdir -p "corpus/$target" findings
cp -n "${target}_seeds"/* "corpus/$target/" 2>/dev/null || true
"./$build/${target}_fuzz" "corpus/$target" -max_total_time="$seconds" -max_len="$max_len" -artifact_prefix=findings/ \
  -print_final_stats=1 "$@"
