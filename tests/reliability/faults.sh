#!/usr/bin/env bash
# Fault injection against the real tarvex-cli: nothing the program writes may ever be lost or half written.
#
#   tests/reliability/faults.sh [ROUNDS]      (ctest runs it with a few rounds; by hand, 100 or more)
#
# Environment: TARVEX_CLI (the tarvex-cli to test), TARVEX_SAMPLES (data/samples of the repository).
#
# Cases:
#   kills     every writer of the command line, killed with SIGKILL at a random moment, ROUNDS times each;
#             the target must afterwards hold its former content or the new one, byte for byte
#   disk full a tmpfs too small for the output (needs root for mount; skipped with a line otherwise)
#   read-only a 0444 target, as its owner, and a target of root's written by an unprivileged user through
#             setpriv (needs root; skipped with a line otherwise): refused, the file unchanged
#   racing    estimates reading a tariffs file that imports keep replacing: every read sees a whole file
#   limits    huge inputs under prlimit: refused with a message, never a crash or an abort
#   damaged   empty, cut-short and random inputs: exit 2 with a message, never an estimate of nothing
#   leftovers scratch folders and temporary files of killed runs: removed by the next start
#   in-place  two `tariffs find --replace --in-place` on one file at once: no edit lost unnoticed
#   links     links planted by another user in a shared folder: never followed (needs root and setpriv)
#   private   the temporary file of a 0600 target, caught mid-write by a kill: never readable by others
#   read-only file system: reported as such (needs root for mount)
#   finals    two `history final` on one issued proforma at once, each entering another line, ROUNDS x 5
#             pairs on an SQLite store (and on PostgreSQL when TARVEX_TEST_PG names a server, as
#             tests/core/history/with-postgres.sh gives one): both amounts kept every time, both exit 0
#
# Prints its figures and fails (exit 1) on any damaged file or wrong exit.
set -uo pipefail

rounds=${1:-3}
cli=${TARVEX_CLI:?TARVEX_CLI must name the tarvex-cli to test}
samples=${TARVEX_SAMPLES:?TARVEX_SAMPLES must name the sample data folder}
cli=$(readlink -f "$cli")
samples=$(readlink -f "$samples")

work=$(mktemp -d "${TMPDIR:-/tmp}/tarvex-faults.XXXXXX")
# Readable by the unprivileged user of the read-only cases.
chmod 0755 "$work"
mounted=""
cleanup() {
    [[ -n $mounted ]] && umount "$mounted" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# Every run is isolated: its own settings, data folder and temporary files, and a fixed date format.
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share
export XDG_RUNTIME_DIR=$work/home/run TMPDIR=$work/tmp
export TARVEX_REGIONAL='shortdate=dd.MM.yyyy;datesep=.;decimal=.;thousands=,'
export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8
mkdir -p "$HOME/.config" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR" "$TMPDIR" "$work/in" "$work/out" "$work/data"
chmod 0700 "$XDG_RUNTIME_DIR"

kills=0 killsMidWrite=0 damaged=0 wrongExits=0 checks=0 skipped=0
scratchLeft=0 scratchRemoved=0 pairs=0 pairsBoth=0 pairsRefused=0 editsLost=0 linksRefused=0
privateTemps=0 openTemps=0 finalPairs=0 lostUpdates=0
failures=()

fail() {
    failures+=("$1")
    echo "FAIL: $1"
}

# expectExit WHAT WANTED ACTUAL [STDERR FILE] [TEXT]: the exit code, and a text the message must hold.
expectExit() {
    local what=$1 wanted=$2 actual=$3 err=${4:-} text=${5:-}
    checks=$((checks + 1))
    if [[ $wanted == nonzero && ( $actual -eq 0 || $actual -ge 128 ) ]] ||
       [[ $wanted != nonzero && $actual -ne $wanted ]]; then
        wrongExits=$((wrongExits + 1))
        fail "$what: exit $actual, expected $wanted${err:+ ($(head -c 300 "$err"))}"
        return 1
    fi
    if [[ -n $text ]] && ! grep -qF -- "$text" "$err"; then
        wrongExits=$((wrongExits + 1))
        fail "$what: the message lacks \"$text\": $(head -c 300 "$err")"
        return 1
    fi
    return 0
}

# expectSame WHAT FILE EXPECTED...: the file equals one of the expected files, byte for byte.
expectSame() {
    local what=$1 file=$2
    shift 2
    checks=$((checks + 1))
    for candidate in "$@"; do
        cmp -s "$file" "$candidate" && return 0
    done
    damaged=$((damaged + 1))
    fail "$what: $(basename "$file") is damaged ($(stat -c %s "$file" 2>/dev/null || echo missing) bytes)"
    return 1
}

# Temporary files a writer left beside its target: ".NAME.XXXXXX.tmp".
leftovers() {
    find "$(dirname "$1")" -maxdepth 1 -name ".$(basename "$1").*.tmp" | wc -l
}

section() { echo "== $1 (at ${SECONDS} s)"; }
section "Inputs"
in=$work/in
cp "$samples/constantza-tariffs.tsv" "$in/tariffs.tsv"
cp -r "$samples/scripts" "$in/scripts"
cp "$samples/tugs/T2in.tsv" "$in/tugs.tsv"
# A tariffs table of about 2 MB: the sample rows many times over, so that a write takes a while.
{ cat "$in/tariffs.tsv"; for _ in $(seq 1 130); do tail -n +2 "$in/tariffs.tsv"; done; } > "$in/big.tsv"
# Another version of the tariffs: the agency fees left out, so its estimates differ.
grep -v '^Agency	' "$in/tariffs.tsv" > "$in/other.tsv"
{ head -1 "$in/tugs.tsv"; for i in $(seq 1 400); do echo "1	$((i % 60))	$((1000 + i))	1"; done; } > "$in/manytugs.tsv"
"$cli" tariffs import "$in/tariffs.tsv" --scripts "$in/scripts" --out "$in/A.trf" || exit 1
"$cli" tariffs import "$in/other.tsv" --scripts "$in/scripts" --out "$in/B.trf" || exit 1
for t in "$samples"/tugs/*.tsv; do
    "$cli" scenarios import "$t" --out "$work/data/$(basename "$t" .tsv).tdt" || exit 1
done
"$cli" scenarios import "$in/manytugs.tsv" --out "$in/manytugs.tdt" || exit 1
# The former file of the big import: as large, with another subject.
"$cli" tariffs import "$in/big.tsv" --scripts "$in/scripts" --subject Mangalia --out "$in/big-old.trf" || exit 1
cat > "$in/call.json" <<'EOF'
{"efVesselName": "Aegean Star", "efCargoName": "Wheat in bulk", "efCallPeriod": "06.04.2026 - 11.04.2026",
 "vesselType": "B.Carrier <mer>", "efVesselGT": 31250, "efVesselNT": 18540, "efVesselLOA": 189.99,
 "efVesselTCL": 54500, "efVesselHP": 12900, "efVesselBEAM": 32.26, "efSvcWater": 60, "efSvcWaterBH": 3,
 "efResidColl": 12, "TugsAssistance": "T2in", "TugsAssistance2": "T2out"}
EOF
estimate=(estimate --tariffs "$in/A.trf" --call "$in/call.json" --data-dir "$work/data")

# The writers: a name, the command (TARGET stands for the output), the former content and the new content.
declare -A command oldOf
add_writer() { command[$1]=$2; oldOf[$1]=$3; }
add_writer tariffs-import "tariffs import $in/big.tsv --scripts $in/scripts --out TARGET" "$in/big-old.trf"
add_writer scenarios-import "scenarios import $in/manytugs.tsv --out TARGET" "$work/data/T1in.tdt"
add_writer tariffs-export "tariffs export $in/A.trf --format json --out TARGET" "$in/tariffs.tsv"
add_writer estimate-text "${estimate[*]} --out TARGET" "$in/tariffs.tsv"
add_writer estimate-json "${estimate[*]} --json --out TARGET" "$in/tariffs.tsv"
for format in pdf txt html doc rtf; do
    add_writer "estimate-$format" "${estimate[*]} --format $format --out TARGET" "$in/tariffs.tsv"
done
writers=(tariffs-import scenarios-import tariffs-export estimate-text estimate-json
         estimate-pdf estimate-txt estimate-html estimate-doc estimate-rtf)

run_writer() { # NAME TARGET: runs the writer in the background, its pid in $!
    local name=$1 target=$2
    # shellcheck disable=SC2086
    "$cli" ${command[$name]//TARGET/$target} >/dev/null 2>"$work/out/$name.err" &
}

section "Clean runs (the new content and the time each writer takes)"
declare -A newOf millis
for name in "${writers[@]}"; do
    target=$work/out/$name.new
    start=$(date +%s%N)
    run_writer "$name" "$target"
    wait $!
    code=$?
    millis[$name]=$(( ($(date +%s%N) - start) / 1000000 ))
    expectExit "clean $name" 0 "$code" "$work/out/$name.err" || exit 1
    # A second run must give the same bytes, or the kills could not tell the new content from damage.
    run_writer "$name" "$target.2"
    wait $!
    cmp -s "$target" "$target.2" || { fail "$name writes different bytes each run"; exit 1; }
    newOf[$name]=$target
    printf '  %-18s %6d ms  %8d bytes\n' "$name" "${millis[$name]}" "$(stat -c %s "$target")"
done

section "Kills: $rounds rounds of ${#writers[@]} writers"
for round in $(seq 1 "$rounds"); do
    (( round % 10 == 0 )) && echo "  round $round: $kills kills, $damaged damaged (at ${SECONDS} s)"
    for name in "${writers[@]}"; do
        target=$work/out/$name.target
        cp "${oldOf[$name]}" "$target"
        run_writer "$name" "$target"
        pid=$!
        # Half the kills anywhere in the run, half near its end, where the file is written. The run's
        # length is learnt as the kills go: a run that ended before its kill was shorter than thought.
        span=${millis[$name]}
        if (( RANDOM % 2 )); then delay=$(( RANDOM % (span + 1) ));
        else delay=$(( span * 3 / 4 + RANDOM % (span / 3 + 1) )); fi
        sleep "$(printf '%d.%03d' $((delay / 1000)) $((delay % 1000)))"
        kill -KILL "$pid" 2>/dev/null
        { wait "$pid"; } 2>/dev/null
        code=$?
        [[ -n ${TARVEX_FAULTS_VERBOSE:-} ]] && echo "  $name: killed after $delay ms of ${millis[$name]}: exit $code"
        if (( code == 0 && delay < span )); then
            millis[$name]=$(( delay * 19 / 20 + 1 ))
        elif (( code == 137 && delay > span * 3 / 4 )); then
            millis[$name]=$(( span + span / 20 + 1 ))
        fi
        if (( code == 137 )); then
            kills=$((kills + 1))
            left=$(leftovers "$target")
            (( left > 0 )) && killsMidWrite=$((killsMidWrite + 1))
            # Its scratch folder, if it made one: the next start removes it (counted at "Leftovers").
            scratchLeft=$(( scratchLeft + $(find "$TMPDIR" -maxdepth 1 -name "TVX-$pid-*" -type d | wc -l) ))
            find "$(dirname "$target")" -maxdepth 1 -name ".$(basename "$target").*.tmp" -delete
        elif (( code != 0 )); then
            expectExit "$name (not killed)" 0 "$code" "$work/out/$name.err"
        fi
        expectSame "$name, round $round, killed after ${delay} ms" "$target" "${oldOf[$name]}" "${newOf[$name]}"
    done
done

section "Read-only targets"
for name in tariffs-import scenarios-import estimate-pdf estimate-text; do
    target=$work/out/$name.readonly
    cp "${oldOf[$name]}" "$target"
    chmod 0444 "$target"
    run_writer "$name" "$target"
    wait $!
    expectExit "$name over a 0444 target" 2 $? "$work/out/$name.err" "Permission denied"
    expectSame "$name over a 0444 target" "$target" "${oldOf[$name]}"
    [[ $(stat -c %a "$target") == 444 ]] || { damaged=$((damaged + 1)); fail "$name: permissions changed"; }
done
if [[ $(id -u) -eq 0 ]] && command -v setpriv >/dev/null && id nobody >/dev/null 2>&1; then
    shared=$work/shared
    mkdir -p "$shared/tmp" "$shared/home"
    cp "$in/A.trf" "$in/tariffs.tsv" "$in/call.json" "$shared/"
    cp -r "$in/scripts" "$shared/scripts"
    cp -r "$work/data" "$shared/data"
    chmod -R a+rwX "$shared"
    # The folder is anyone's to write, the target is root's: the user may not write the target itself.
    for name in tariffs-import estimate-text; do
        target=$shared/$name.trf
        cp "$in/A.trf" "$target"
        chown root:root "$target"
        chmod 0644 "$target"
        case $name in
        tariffs-import) args=(tariffs import "$shared/tariffs.tsv" --scripts "$shared/scripts" --out "$target") ;;
        estimate-text) args=(estimate --tariffs "$shared/A.trf" --call "$shared/call.json" --data-dir "$shared/data"
                             --out "$target") ;;
        esac
        if [[ ! -x $cli ]] || ! setpriv --reuid=nobody --regid=nogroup --clear-groups test -x "$cli"; then
            echo "SKIP read-only as an unprivileged user: nobody may not run $cli"
            skipped=$((skipped + 1))
            break
        fi
        HOME=$shared/home XDG_CONFIG_HOME=$shared/home TMPDIR=$shared/tmp XDG_RUNTIME_DIR=$shared/tmp \
            setpriv --reuid=nobody --regid=nogroup --clear-groups "$cli" "${args[@]}" >/dev/null 2>"$work/out/ro.err"
        expectExit "$name by nobody over root's file" 2 $? "$work/out/ro.err" "Permission denied"
        expectSame "$name by nobody over root's file" "$target" "$in/A.trf"
        [[ $(stat -c %U:%a "$target") == root:644 ]] || { damaged=$((damaged + 1)); fail "$name: owner or mode changed"; }
    done
else
    echo "SKIP read-only as an unprivileged user: needs root, setpriv and the user nobody"
    skipped=$((skipped + 1))
fi

section "Disk full"
full=$work/full
mkdir -p "$full"
if [[ $(id -u) -eq 0 ]] && mount -t tmpfs -o size=200k tmpfs "$full" 2>/dev/null; then
    mounted=$full
    # One writer of each way to a file: the data file, the text outputs, the documents.
    for name in tariffs-import scenarios-import tariffs-export estimate-json estimate-pdf estimate-rtf; do
        for room in 0 8; do
            rm -f "$full"/* "$full"/.[!.]* 2>/dev/null
            target=$full/target
            cp "${oldOf[$name]}" "$target" 2>/dev/null || { head -c 4096 "${oldOf[$name]}" > "$target"; }
            cp "$target" "$work/out/full.old"
            # Fill the disk, then free `room` KB: the output fails at its first write, or part-way.
            dd if=/dev/zero of="$full/filler" bs=4k 2>/dev/null
            (( room > 0 )) && truncate -s "-$((room * 1024))" "$full/filler"
            run_writer "$name" "$target"
            wait $!
            code=$?
            if (( code == 0 )); then
                expectSame "$name with ${room} KB free" "$target" "${newOf[$name]}"
            else
                expectExit "$name with ${room} KB free" 1 "$code" "$work/out/$name.err" "No space left on device"
                expectSame "$name with ${room} KB free" "$target" "$work/out/full.old"
            fi
            (( $(leftovers "$target") == 0 )) || { damaged=$((damaged + 1)); fail "$name: temporary file left on a full disk"; }
        done
    done
    umount "$full" && mounted=""
else
    echo "SKIP disk full: mounting a tmpfs needs root (and a system that allows it)"
    skipped=$((skipped + 1))
fi

section "Readers racing writers"
shared=$work/out/race.trf
cp "$in/A.trf" "$shared"
"$cli" "${estimate[@]}" > "$work/out/race.A" 2>/dev/null
"$cli" estimate --tariffs "$in/B.trf" --call "$in/call.json" --data-dir "$work/data" > "$work/out/race.B" 2>/dev/null
cmp -s "$work/out/race.A" "$work/out/race.B" && { fail "the two tariffs versions give the same estimate"; }
(
    while :; do
        "$cli" tariffs import "$in/tariffs.tsv" --scripts "$in/scripts" --out "$shared" 2>/dev/null
        "$cli" tariffs import "$in/other.tsv" --scripts "$in/scripts" --out "$shared" 2>/dev/null
    done
) &
racer=$!
reads=$(( rounds * 10 ))
for i in $(seq 1 "$reads"); do
    "$cli" estimate --tariffs "$shared" --call "$in/call.json" --data-dir "$work/data" \
        > "$work/out/race.out" 2>"$work/out/race.err"
    expectExit "read $i while the file is replaced" 0 $? "$work/out/race.err" &&
        expectSame "read $i while the file is replaced" "$work/out/race.out" "$work/out/race.A" "$work/out/race.B"
done
kill "$racer" 2>/dev/null
wait "$racer" 2>/dev/null

section "Limits: huge inputs under prlimit"
# Address space of 1 GB: a reader that allocated for one of these inputs would abort, not refuse.
limited() { prlimit --as=$((1 << 30)) -- timeout 120 "$cli" "$@"; }
truncate -s 200M "$in/huge.bin"
{ head -1 "$in/tugs.tsv"; yes "1	60	1200	1" | head -n 150000; } > "$in/rows.tsv"
{ head -1 "$in/tariffs.tsv"; yes "$(sed -n 2p "$in/tariffs.tsv")" | head -n 150000; } > "$in/rows-tariffs.tsv"
head -c $((1024 * 1024 + 1)) /dev/zero | tr '\0' ' ' > "$in/huge.spt"
limit_case() { # WHAT EXIT TEXT ARGS...
    local what=$1 wanted=$2 text=$3
    shift 3
    limited "$@" >/dev/null 2>"$work/out/limit.err"
    expectExit "$what" "$wanted" $? "$work/out/limit.err" "$text"
}
limit_case "200 MB tugs table to scenarios import" 2 "larger than" scenarios import "$in/huge.bin" --out "$work/out/x.tdt"
limit_case "150 000 tug rows to scenarios import" 2 "more than" scenarios import "$in/rows.tsv" --out "$work/out/x.tdt"
limit_case "200 MB data file to datafile dump --json" 2 "larger than" datafile dump "$in/huge.bin" --json
limit_case "200 MB tugs table to script run --tugs" 2 "larger than" script run "$in/scripts/TM40.spt" --tugs "$in/huge.bin"
limit_case "150 000 tug rows to script run --tugs" 2 "more than" script run "$in/scripts/TM40.spt" --tugs "$in/rows.tsv"
limit_case "a script of more than 1 MB" 2 "larger than" script run "$in/huge.spt"
limit_case "150 000 rows of one tariffs section" 2 "more than" tariffs import "$in/rows-tariffs.tsv" --out "$work/out/x.trf"
limit_case "200 MB tariffs table" 2 "larger than" tariffs import "$in/huge.bin" --out "$work/out/x.trf"
limit_case "200 MB tariffs file to estimate" 2 "larger than" \
    estimate --tariffs "$in/huge.bin" --call "$in/call.json" --data-dir "$work/data"

section "Damaged inputs"
: > "$in/empty.trf"
head -c 3000 "$in/A.trf" > "$in/cut.trf"
head -c 20000 /dev/urandom > "$in/random.trf"
for f in empty cut random; do
    "$cli" estimate --tariffs "$in/$f.trf" --call "$in/call.json" --data-dir "$work/data" >"$work/out/d.out" 2>"$work/out/d.err"
    expectExit "estimate on a $f tariffs file" 2 $? "$work/out/d.err" "tariffs"
    [[ -s $work/out/d.out ]] && { wrongExits=$((wrongExits + 1)); fail "estimate on a $f tariffs file printed an estimate"; }
done
for f in cut random; do
    "$cli" datafile dump "$in/$f.trf" >/dev/null 2>"$work/out/d.err"
    expectExit "datafile dump of a $f file" nonzero $? "$work/out/d.err"
done
"$cli" datafile dump "$in/A.trf" >/dev/null 2>"$work/out/d.err"
expectExit "datafile dump of a whole file" 0 $? "$work/out/d.err"
cp "$in/A.trf" "$work/out/self.trf"
"$cli" estimate --tariffs "$work/out/self.trf" --call "$in/call.json" --data-dir "$work/data" \
    --out "$work/out/self.trf" >/dev/null 2>"$work/out/d.err"
expectExit "estimate --out naming its --tariffs" 2 $? "$work/out/d.err" "will not write over"
expectSame "estimate --out naming its --tariffs" "$work/out/self.trf" "$in/A.trf"

section "Leftovers of killed runs"
# Each kill above may have left a scratch folder (a copy of an input); every start removes those of runs
# that are gone, so after one more run none is left.
"$cli" tariffs export "$in/A.trf" --format json >/dev/null 2>&1
remaining=$(find "$TMPDIR" -maxdepth 1 -name 'TVX-*' | wc -l)
scratchRemoved=$(( scratchLeft - remaining ))
checks=$((checks + 1))
(( remaining == 0 )) || { damaged=$((damaged + 1)); fail "$remaining scratch folders of killed runs left"; }

section "In-place replaces racing each other"
# Two replaces of different texts on one file at once: each ends with its edit in the file (exit 0), or
# refused because the file changed since it read it (non-zero, "changed since it was read"). An edit that
# exited 0 and is not in the file was lost.
race=$work/out/inplace.trf
for round in $(seq 1 $(( rounds * 7 ))); do
    cp "$in/A.trf" "$race"
    "$cli" tariffs find "$race" "Port dues" --replace "Harbour dues" --in-place >/dev/null 2>"$work/out/ip1.err" &
    one=$!
    "$cli" tariffs find "$race" "Euro/gtu" --replace "EUR/gtu" --in-place >/dev/null 2>"$work/out/ip2.err" &
    two=$!
    wait "$one"; code1=$?
    wait "$two"; code2=$?
    pairs=$((pairs + 1))
    for w in 1 2; do
        code=$(( w == 1 ? code1 : code2 ))
        text=$([[ $w == 1 ]] && echo "Harbour dues" || echo "EUR/gtu")
        checks=$((checks + 1))
        if (( code == 0 )); then
            "$cli" tariffs find "$race" "$text" >/dev/null 2>&1 ||
                { editsLost=$((editsLost + 1)); fail "in-place round $round: the edit of writer $w is lost"; }
        elif grep -q "changed since it was read" "$work/out/ip$w.err"; then
            pairsRefused=$((pairsRefused + 1))
        else
            expectExit "in-place round $round, writer $w" 0 "$code" "$work/out/ip$w.err"
        fi
    done
    (( code1 == 0 && code2 == 0 )) && pairsBoth=$((pairsBoth + 1))
    "$cli" datafile dump "$race" >/dev/null 2>&1 || { damaged=$((damaged + 1)); fail "in-place round $round: file damaged"; }
done

section "Links planted by another user"
if [[ $(id -u) -eq 0 ]] && command -v setpriv >/dev/null && id nobody >/dev/null 2>&1; then
    asNobody() { setpriv --reuid=nobody --regid=nogroup --clear-groups "$@"; }
    secrets=$work/secrets
    mkdir -p "$secrets"
    chmod 0755 "$secrets"
    for folderMode in 1777 0777; do
        shared=$work/shared-$folderMode
        mkdir -p "$shared"
        chmod "$folderMode" "$shared"
        for kind in file dangling; do
            victim=$secrets/victim-$folderMode-$kind
            rm -f "$victim" "$shared/report.txt"
            [[ $kind == file ]] && { echo private > "$victim"; chmod 0600 "$victim"; }
            asNobody ln -s "$victim" "$shared/report.txt" || { fail "nobody cannot make a link"; continue; }
            "$cli" "${estimate[@]}" --out "$shared/report.txt" >/dev/null 2>"$work/out/link.err"
            code=$?
            what="a $kind link of another user's in a $folderMode folder"
            if [[ $folderMode == 1777 ]]; then
                expectExit "$what" 2 "$code" "$work/out/link.err" "a link another user made" &&
                    linksRefused=$((linksRefused + 1))
            else
                expectExit "$what" 0 "$code" "$work/out/link.err"
                [[ -L $shared/report.txt ]] && fail "$what: the link was followed, not replaced"
            fi
            checks=$((checks + 1))
            if [[ $kind == file ]]; then
                [[ $(cat "$victim") == private && $(stat -c %a "$victim") == 600 ]] ||
                    { damaged=$((damaged + 1)); fail "$what: the file it names was written"; }
            elif [[ -e $victim ]]; then
                damaged=$((damaged + 1)); fail "$what: a file was made where it points"
            fi
        done
    done
else
    echo "SKIP links of another user: needs root, setpriv and the user nobody"
    skipped=$((skipped + 1))
fi

section "Temporary files of a private target"
# The big import over a 0600 target, watched while it writes and killed near its end in every other round:
# every temporary file seen, live or left by the kill, must be the owner's alone; the next run removes what
# a kill left.
span=${millis[tariffs-import]}
for round in $(seq 1 $(( rounds * 4 ))); do
    target=$work/out/private.trf
    cp "$in/big-old.trf" "$target"
    chmod 0600 "$target"
    run_writer tariffs-import "$target"
    pid=$!
    if (( round % 2 )); then
        delay=$(( span * 3 / 4 + RANDOM % (span / 3 + 1) ))
        ( sleep "$(printf '%d.%03d' $((delay / 1000)) $((delay % 1000)))"; kill -KILL "$pid" 2>/dev/null ) &
    fi
    while kill -0 "$pid" 2>/dev/null; do
        find "$work/out" -maxdepth 1 -name '.private.trf.*.tmp' -printf '%m %f\n' 2>/dev/null
    done | sort -u > "$work/out/private.modes"
    { wait "$pid"; } 2>/dev/null
    wait
    find "$work/out" -maxdepth 1 -name '.private.trf.*.tmp' -printf '%m %f\n' >> "$work/out/private.modes"
    while read -r mode name; do
        privateTemps=$((privateTemps + 1))
        checks=$((checks + 1))
        [[ $mode == 600 ]] || { openTemps=$((openTemps + 1)); fail "temporary file $name has mode $mode"; }
    done < <(sort -u "$work/out/private.modes")
    run_writer tariffs-import "$target"
    wait $!
    expectExit "import after round $round" 0 $? "$work/out/tariffs-import.err"
    checks=$((checks + 1))
    (( $(leftovers "$target") == 0 )) || { damaged=$((damaged + 1)); fail "a killed run's temporary file was not removed"; }
    [[ $(stat -c %a "$target") == 600 ]] || { damaged=$((damaged + 1)); fail "the private target lost its mode"; }
done

section "Read-only file system"
rofs=$work/rofs
mkdir -p "$rofs"
if [[ $(id -u) -eq 0 ]] && mount -t tmpfs -o size=1m tmpfs "$rofs" 2>/dev/null; then
    mounted=$rofs
    cp "$in/A.trf" "$rofs/existing.trf"
    mount -o remount,ro "$rofs"
    for target in "$rofs/existing.trf" "$rofs/new.trf"; do
        "$cli" tariffs import "$in/tariffs.tsv" --scripts "$in/scripts" --out "$target" >/dev/null 2>"$work/out/ro.err"
        code=$?
        expectExit "import to $(basename "$target") on a read-only file system" nonzero "$code" "$work/out/ro.err" \
            "Read-only file system"
    done
    umount "$rofs" && mounted=""
else
    echo "SKIP read-only file system: mounting a tmpfs needs root"
    skipped=$((skipped + 1))
fi

section "Two finals at once"
printf 'code\tamount\nPA10\t100.00\n' > "$in/final-a.tsv"
printf 'code\tamount\nQ10\t200.00\n' > "$in/final-b.tsv"
finals_on() { # STORE NAME: pairs of finals on new proformas of STORE
    local store=$1 name=$2 pairs=$((rounds * 5)) id code a b
    for i in $(seq 1 "$pairs"); do
        "$cli" "${estimate[@]}" --record --history-db "$store" >/dev/null 2>"$work/out/rec.err"
        expectExit "$name: record proforma $i" 0 $? "$work/out/rec.err" || continue
        id=$(sed -n 's/.*recorded as issued proforma \([0-9]*\).*/\1/p' "$work/out/rec.err")
        "$cli" history final "$id" --lines "$in/final-a.tsv" --history-db "$store" >/dev/null 2>"$work/out/fa.err" &
        a=$!
        "$cli" history final "$id" --lines "$in/final-b.tsv" --history-db "$store" >/dev/null 2>"$work/out/fb.err" &
        b=$!
        wait "$a"; code=$?
        expectExit "$name: pair $i, first final" 0 "$code" "$work/out/fa.err"
        wait "$b"; code=$?
        expectExit "$name: pair $i, second final" 0 "$code" "$work/out/fb.err"
        "$cli" history variance "$id" --format csv --history-db "$store" > "$work/out/var.csv" 2>/dev/null
        finalPairs=$((finalPairs + 1))
        checks=$((checks + 1))
        if ! grep -q '^line,[^,]*,PA10,.*,100\.00,' "$work/out/var.csv" ||
           ! grep -q '^line,[^,]*,Q10,.*,200\.00,' "$work/out/var.csv"; then
            lostUpdates=$((lostUpdates + 1))
            fail "$name: pair $i lost an update"
        fi
    done
}
finals_on "$work/out/finals.sqlite" "SQLite"
if [[ -n ${TARVEX_TEST_PG:-} ]]; then
    finals_on "$TARVEX_TEST_PG" "PostgreSQL"
else
    echo "SKIP finals on PostgreSQL: no server given (TARVEX_TEST_PG; tests/core/history/with-postgres.sh starts one)"
    skipped=$((skipped + 1))
fi

echo
echo "== Figures (in ${SECONDS} s)"
echo "rounds:                 $rounds"
echo "kills:                  $kills (mid-write, a temporary file left: $killsMidWrite)"
echo "checks:                 $checks"
echo "damaged files:          $damaged"
echo "wrong exits:            $wrongExits"
echo "scratch folders:        $scratchLeft left by kills, $scratchRemoved removed by the next start"
echo "in-place pairs:         $pairs (both applied: $pairsBoth, writers refused: $pairsRefused, edits lost: $editsLost)"
echo "planted links refused:  $linksRefused"
echo "private temporaries:    $privateTemps seen while written or after a kill, $openTemps readable by others"
echo "cases skipped:          $skipped"
echo "finals at once:         $finalPairs pairs, $lostUpdates lost an update"
if (( damaged > 0 || wrongExits > 0 || editsLost > 0 || openTemps > 0 || lostUpdates > 0 || ${#failures[@]} > 0 )); then
    echo "FAILED: ${#failures[@]} failures"
    exit 1
fi
echo "PASSED"
