#!/usr/bin/env bash
# Longer fuzzing: runs every fuzz target for a given time, keeping its corpus between runs, and prints each
# target's executions and coverage.
#
#   fuzz/run.sh [SECONDS_PER_TARGET] [BUILD_DIR] [TARGET...]   (defaults: 1800 seconds, build-asan, all)
#
# Targets named run alone, so several copies of the script can fuzz different targets side by side.
# The targets are those of the sanitizer build (scripts/test.sh builds them with -DTARVEX_FUZZ=ON). Each
# corpus lives in $TARVEX_FUZZ_CORPUS/NAME (default .cache/fuzz/NAME in the repository, outside build/), so
# the next run starts from what this one found. An input that crashes a target is copied into its seeds,
# fuzz/seeds/NAME, which the short fuzz run of every sanitizer build replays from then on; add it to the
# unit test of the code that failed as a permanent row as well.
set -uo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-1800}
build=${2:-build-asan}
corpus_root=${TARVEX_FUZZ_CORPUS:-$PWD/.cache/fuzz}
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

shift $(( $# < 2 ? $# : 2 ))
mapfile -t targets < <(find "$build/fuzz" -type f -executable -name 'fuzz_*' 2>/dev/null | sort)
if (( $# > 0 )); then
    wanted=" $* "
    for i in "${!targets[@]}"; do
        [[ $wanted == *" $(basename "${targets[$i]}") "* ]] || unset 'targets[i]'
    done
    targets=("${targets[@]}")
fi
if (( ${#targets[@]} == 0 )); then
    echo "no fuzz targets in $build/fuzz: build them first (scripts/test.sh, or cmake -DTARVEX_FUZZ=ON with clang)"
    exit 2
fi

crashed=0
summary=()
for target in "${targets[@]}"; do
    name=$(basename "$target")
    corpus=$corpus_root/$name
    findings=$corpus_root/findings/$name
    seeds=(fuzz/seeds/"$name")
    [[ $name == fuzz_script ]] && seeds=(tests/data/scripts fuzz/seeds/"$name")
    mkdir -p "$corpus" "$findings" "fuzz/seeds/$name"
    echo "== $name: $seconds s, corpus $corpus"
    log=$findings/last-run.log
    "$target" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 \
        -artifact_prefix="$findings/" "$corpus" "${seeds[@]}" >"$log" 2>&1
    code=$?
    done_line=$(grep -E '^#[0-9]+[[:space:]]+DONE' "$log" | tail -1)
    execs=$(grep -oE 'stat::number_of_executed_units: *[0-9]+' "$log" | grep -oE '[0-9]+$' | tail -1)
    cov=$(sed -nE 's/.*cov: ([0-9]+).*/\1/p' <<<"$done_line")
    ft=$(sed -nE 's/.*ft: ([0-9]+).*/\1/p' <<<"$done_line")
    units=$(find "$corpus" -type f | wc -l)
    result=ok
    if (( code != 0 )); then
        result="CRASH (exit $code, see $log)"
        crashed=$((crashed + 1))
        for artifact in "$findings"/crash-* "$findings"/leak-* "$findings"/timeout-* "$findings"/oom-*; do
            [[ -f $artifact ]] || continue
            mkdir -p "fuzz/seeds/$name"
            cp "$artifact" "fuzz/seeds/$name/"
            echo "  kept $(basename "$artifact") as a seed in fuzz/seeds/$name: add it as a test row too"
        done
    fi
    summary+=("$(printf '%-18s %12s executions  cov %6s  ft %6s  corpus %6s  %s' \
        "$name" "${execs:-?}" "${cov:-?}" "${ft:-?}" "$units" "$result")")
done

echo
echo "== Fuzzing, $seconds s per target"
printf '%s\n' "${summary[@]}"
(( crashed == 0 ))
