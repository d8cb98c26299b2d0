#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the whole suite in build/, then the core tests and
# the fuzz targets again in build-asan/ with clang, AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)

echo "== Build (warnings are errors) (at ${SECONDS} s)"
# The benchmarks are built by scripts/build.sh for people who measure; nothing here runs them.
TARVEX_WERROR=ON TARVEX_BUILD_BENCH=OFF scripts/build.sh
echo "== Tests (at ${SECONDS} s)"
ctest --test-dir build --output-on-failure --parallel "$jobs"
echo "== Package (.deb made, checked and unpacked in a throw-away folder) (at ${SECONDS} s)"
scripts/package.sh

echo "== Sanitizer build (clang, ASan + UBSan, core tests and fuzzers) (at ${SECONDS} s)"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
    -DTARVEX_WERROR=ON -DTARVEX_SANITIZE=ON -DTARVEX_FUZZ=ON -DTARVEX_FUZZ_SECONDS=10 -DTARVEX_BUILD_GUI=OFF \
    -DTARVEX_BUILD_BENCH=OFF \
    >/dev/null
cmake --build build-asan --parallel "$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build-asan --output-on-failure --parallel "$jobs"
echo "== Done in ${SECONDS} s"
