#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the whole suite in build/, then the core tests and
# the fuzz targets again in build-asan/ with clang, AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)

echo "== Format of the lines changed since ${TARVEX_FORMAT_BASE:-the main branch} (at ${SECONDS} s)"
scripts/check-format.sh
echo "== Build (warnings are errors) (at ${SECONDS} s)"
# The "ci" preset: the benchmarks are built by scripts/build.sh for people who measure; nothing here runs them.
cmake --preset ci >/dev/null
cmake --build --preset ci --parallel "$jobs"
echo "== Tests (at ${SECONDS} s)"
ctest --test-dir build --output-on-failure --parallel "$jobs"
echo "== Package (.deb made, checked and unpacked in a throw-away folder) (at ${SECONDS} s)"
scripts/package.sh

echo "== Sanitizer build (clang, ASan + UBSan, core tests and fuzzers) (at ${SECONDS} s)"
# The flags and the sanitizers' options are the "asan" preset's (CMakePresets.json).
cmake --preset asan >/dev/null
cmake --build --preset asan --parallel "$jobs"
ctest --preset asan --parallel "$jobs"
echo "== Done in ${SECONDS} s"
