#!/usr/bin/env bash
# Configures and builds the program, the command-line tool, the tests and the benchmarks in build/.
set -euo pipefail
cd "$(dirname "$0")/.."

werror=OFF
[ "${CI:-}" = "true" ] && werror=ON
cmake -S . -B build -G Ninja -DTARVEX_WERROR="${TARVEX_WERROR:-$werror}" -DTARVEX_BUILD_BENCH="${TARVEX_BUILD_BENCH:-ON}" \
    >/dev/null
cmake --build build --parallel "$(nproc)"
