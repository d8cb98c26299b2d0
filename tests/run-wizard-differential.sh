#!/usr/bin/env bash
# Longer runs of the wizard's differential test: random operator actions on the real wizard (offscreen),
# the window's figures compared with the engine's on the same inputs after every step.
#
#   tests/run-wizard-differential.sh [STEPS] [SEED...] [--build BUILD_DIR]
#       (defaults: 10000 steps, one random seed, build)
#
# Each seed runs STEPS steps in a fresh program; a difference stops that seed with the seed, the step and
# the actions that led to it, which the same seed replays exactly. The exit status is 1 when any seed
# found a difference.
set -uo pipefail
cd "$(dirname "$0")/.."

build=build
args=()
while (( $# > 0 )); do
    case $1 in
        --build) build=$2; shift 2 ;;
        *) args+=("$1"); shift ;;
    esac
done
steps=${args[0]:-10000}
seeds=("${args[@]:1}")
(( ${#seeds[@]} > 0 )) || seeds=($(( (RANDOM << 15) | RANDOM )))

test_exe=$build/tests/gui/test_gui_wizard_differential
if [[ ! -x $test_exe ]]; then
    echo "no $test_exe: build the target test_gui_wizard_differential first" >&2
    exit 2
fi
# QtTest stops a test function after 5 minutes unless told otherwise.
export QT_QPA_PLATFORM=offscreen TARVEX_TEST_SOURCE_DIR=$PWD TARVEX_DIFF_STEPS=$steps QTEST_FUNCTION_TIMEOUT=86400000
status=0
for seed in "${seeds[@]}"; do
    start=$(date +%s)
    if TARVEX_DIFF_SEED=$seed "$test_exe" randomOperatorAgreesWithTheEngine; then
        echo "seed $seed: $steps steps without a difference in $(( $(date +%s) - start )) s"
    else
        echo "seed $seed: a difference (see above)"
        status=1
    fi
done
exit $status
