#!/usr/bin/env bash
# Flip scan: one bit flipped in every byte of a vessel profile, a tugs scenario and a tariffs file, one
# estimate each. A damaged input must be refused (exit non-zero) or give the very same estimate; an estimate
# that changes with exit 0 is a failure.
#
#   tests/reliability/flipscan.sh             every byte of each file (the full scan, by hand)
#   tests/reliability/flipscan.sh -n COUNT    about COUNT positions of each file, evenly spread (ctest)
#
# Environment: TARVEX_CLI (the tarvex-cli to test), TARVEX_SAMPLES (data/samples of the repository);
# TARVEX_FLIP_FILES limits the scan to some of: profile scenario tariffs.
set -uo pipefail

perFile=0
[[ ${1:-} == -n ]] && perFile=${2:?-n needs a count}
cli=$(readlink -f "${TARVEX_CLI:?TARVEX_CLI must name the tarvex-cli to test}")
samples=$(readlink -f "${TARVEX_SAMPLES:?TARVEX_SAMPLES must name the sample data folder}")
files=${TARVEX_FLIP_FILES:-profile scenario tariffs}

work=$(mktemp -d "${TMPDIR:-/tmp}/tarvex-flipscan.XXXXXX")
trap 'rm -rf "$work"' EXIT
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share
export XDG_RUNTIME_DIR=$work/home/run TMPDIR=$work/tmp
export TARVEX_REGIONAL='shortdate=dd.MM.yyyy;datesep=.;decimal=.;thousands=,'
export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8
mkdir -p "$HOME/.config" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR" "$TMPDIR" "$work/data" "$work/in"
chmod 0700 "$XDG_RUNTIME_DIR"

in=$work/in data=$work/data
"$cli" tariffs import "$samples/constantza-tariffs.tsv" --scripts "$samples/scripts" --out "$in/A.trf" || exit 1
for t in "$samples"/tugs/*.tsv; do
    "$cli" scenarios import "$t" --out "$data/$(basename "$t" .tsv).tdt" || exit 1
done
cat > "$in/call.json" <<'JSON'
{"efVesselName": "Aegean Star", "efCargoName": "Wheat in bulk", "efCallPeriod": "06.04.2026 - 11.04.2026",
 "vesselType": "B.Carrier <mer>", "efVesselGT": 31250, "efVesselNT": 18540, "efVesselLOA": 189.99,
 "efVesselTCL": 54500, "efVesselHP": 12900, "efVesselBEAM": 32.26, "efSvcWater": 60, "efSvcWaterBH": 3,
 "efResidColl": 12, "TugsAssistance": "T2in", "TugsAssistance2": "T2out"}
JSON
"$cli" estimate --tariffs "$in/A.trf" --call "$in/call.json" --data-dir "$data" --save-profile Scan \
    >/dev/null || exit 1
estimate() { "$cli" estimate --tariffs "$in/A.trf" --profile "$data/Scan.vdt" --data-dir "$data" --json; }
estimate > "$work/reference.json" 2>/dev/null || { echo "the reference estimate failed"; exit 1; }
grand=$(grep -m1 -o 'Grand Total  = *[-0-9.]*' "$work/reference.json")
echo "reference: ${grand:-a grand total}"

failures=0
# scan NAME FILE: flips bit (i mod 8) of byte i, for every STRIDE-th i, and runs the estimate.
scan() {
    local name=$1 file=$2
    local size scanned=0 refused=0 unchanged=0 changed=0 i code byte
    cp "$file" "$work/pristine"
    size=$(stat -c %s "$file")
    local stride=1
    # An odd stride, so that the flipped bit (i mod 8) takes every value along the file.
    (( perFile > 0 && size > perFile )) && stride=$(( (size / perFile) | 1 ))
    for ((i = 0; i < size; i += stride)); do
        cp "$work/pristine" "$file"
        byte=$(od -An -tu1 -j "$i" -N1 "$work/pristine")
        # shellcheck disable=SC2059
        printf "\\$(printf %o $(( byte ^ (1 << (i % 8)) )))" |
            dd of="$file" bs=1 seek="$i" conv=notrunc status=none
        estimate > "$work/out.json" 2>/dev/null
        code=$?
        scanned=$((scanned + 1))
        if ((code != 0)); then
            refused=$((refused + 1))
        elif cmp -s "$work/out.json" "$work/reference.json"; then
            unchanged=$((unchanged + 1))
        else
            changed=$((changed + 1))
            echo "FAIL: $name, bit $((i % 8)) of byte $i: another estimate with exit 0" \
                "($(grep -m1 -o 'Grand Total  = *[-0-9.]*' "$work/out.json"))"
        fi
    done
    cp "$work/pristine" "$file"
    printf '%-9s %7d bytes  scanned %6d  refused %6d  unchanged %6d  changed-with-exit-0 %d\n' \
        "$name" "$size" "$scanned" "$refused" "$unchanged" "$changed"
    failures=$((failures + changed))
}

for f in $files; do
    case $f in
    profile) scan profile "$data/Scan.vdt" ;;
    scenario) scan scenario "$data/T2in.tdt" ;;
    tariffs) scan tariffs "$in/A.trf" ;;
    esac
done
if ((failures > 0)); then
    echo "FAILED: $failures flips changed the estimate with exit 0"
    exit 1
fi
echo "PASSED"
