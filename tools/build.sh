#!/usr/bin/env bash
# Configures and builds into $BUILD_DIR (default build/). SANITIZE=1 builds with AddressSanitizer
# and UndefinedBehaviorSanitizer; WERROR=1 turns every warning into an error (CI).
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${BUILD_DIR:-build}
sanitize=OFF
[ "${SANITIZE:-0}" = 1 ] && sanitize=ON
werror=OFF
[ "${WERROR:-0}" = 1 ] && werror=ON
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCARDRIVE_SANITIZE="$sanitize" \
  -DCARDRIVE_WERROR="$werror" >/dev/null
cmake --build "$build_dir" -- "$@"
