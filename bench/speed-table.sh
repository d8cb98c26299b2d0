#!/usr/bin/env bash
# Runs the benchmarks behind the speed table back to back and prints their medians (CPU time; wall time for
# the start-up, which spans another process). With two build folders, the first one's figures come first on
# every row, so that a before/after table comes from one run.
#   bench/speed-table.sh [BUILD_DIR [OTHER_BUILD_DIR]]
set -euo pipefail
cd "$(dirname "$0")/.."
builds=("${1:-build}")
[[ $# -ge 2 ]] && builds+=("$2")
reps=${TARVEX_BENCH_REPETITIONS:-5}

run() { # BUILD BENCH FILTER
    local exe="$1/bench/$2"
    [[ -x "$exe" ]] || { echo "  (no $exe)"; return; }
    QT_QPA_PLATFORM=offscreen "$exe" --benchmark_filter="$3" --benchmark_repetitions="$reps" \
        --benchmark_report_aggregates_only=true 2>/dev/null | awk -v b="$1" '/_median/ {
            name = $1; sub(/_median$/, "", name); sub(/\/iterations:[0-9]+/, "", name); sub(/\/real_time/, "", name)
            extra = ""; for (i = 7; i <= NF; ++i) extra = extra " " $i
            if (name ~ /StartToFirstWindow/) printf "  %-32s %10s %-3s (wall)%s   [%s]\n", name, $2, $3, extra, b
            else printf "  %-32s %10s %-3s%s   [%s]\n", name, $4, $5, extra, b }'
}

for row in "script/bench_script|BM_(Loop|Calls|Nested|Tariff)_(Ours|Lua)$" \
           "tariffs/bench_tariffs|BM_(Load|Save)TariffsFile|BM_MemoryTariffsLoaded" \
           "calc/bench_calc|BM_Estimate(Generated9x2000|SampleTariffs)" \
           "startup/bench_startup|BM_StartToFirstWindow"; do
    for b in "${builds[@]}"; do
        run "$b" "${row%%|*}" "${row#*|}"
    done
done
