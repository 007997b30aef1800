#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game. Extra arguments go to cardrive.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
tools/build.sh cardrive
exec "${BUILD_DIR:-build}/app/cardrive" "$@"
