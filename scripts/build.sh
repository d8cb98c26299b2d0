#!/usr/bin/env bash
# Configures and builds the program, the command-line tool, the tests and the benchmarks in build/.
set -euo pipefail
cd "$(dirname "$0")/.."

# The flags are the "default" preset's (CMakePresets.json); TARVEX_WERROR and TARVEX_BUILD_BENCH override them.
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON
cmake --preset default -DTARVEX_WERROR="${TARVEX_WERROR:-$werror}" -DTARVEX_BUILD_BENCH="${TARVEX_BUILD_BENCH:-ON}" \
    >/dev/null
cmake --build --preset default --parallel "$(nproc)"
