#!/usr/bin/env bash
# Installs what is missing, builds, and starts Tarvex on its default tariffs.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
exec build/src/gui/tarvex "$@"
