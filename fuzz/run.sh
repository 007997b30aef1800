#!/usr/bin/env bash
# Builds the fuzz targets with clang++-14 (libFuzzer, ASan, UBSan) into fuzz/build and runs the
# receipt target for SECONDS (default 60) on a working corpus seeded from fuzz/receipt_seeds.
# Findings (crash-*, leak-*, timeout-*) land in fuzz/findings/.
#   fuzz/run.sh [SECONDS] [extra libFuzzer flags...]
set -euo pipefail
cd "$(dirname "$0")"
seconds=${1:-60}
shift || true
build=build
cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build"
mkdir -p corpus/receipt findings
cp -n receipt_seeds/* corpus/receipt/ 2>/dev/null || true
"./$build/receipt_fuzz" corpus/receipt -max_total_time="$seconds" -max_len=8192 -artifact_prefix=findings/ \
  -print_final_stats=1 "$@"
