#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game. Extra arguments go to cardrive.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
tools/build.sh cardrive
# A sanitizer build (BUILD_DIR=build-asan SANITIZE=1) checks for leaks at exit; the ones inside
# third-party libraries are suppressed unless LSAN_OPTIONS says otherwise.
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$PWD/tools/lsan.supp:print_suppressions=0}"
exec "${BUILD_DIR:-build}/app/cardrive" "$@"
