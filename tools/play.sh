#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game. Extra arguments go to cardrive.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
tools/build.sh cardrive
# A sanitizer build (BUILD_DIR=build-asan SANITIZE=1) checks for leaks at exit; the ones inside
# third-party libraries are suppressed unless LSAN_OPTIONS says otherwise, and the check is kept from
# GCC 12's misreading of thread-local blocks (tests/CMakeLists.txt says more).
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$PWD/tools/lsan.supp:print_suppressions=0}"
export ASAN_OPTIONS="${ASAN_OPTIONS:-intercept_tls_get_addr=0}"
exec "${BUILD_DIR:-build}/app/cardrive" "$@"
