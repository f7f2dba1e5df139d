#!/usr/bin/env bash
# Builds the libFuzzer targets with clang under AddressSanitizer and UndefinedBehaviorSanitizer
# and fuzzes each one. Any crash, sanitizer report or broken invariant fails the script and
# prints the reproducer, which belongs in fuzz/regressions/<target> with a test before the fix.
#
#   scripts/fuzz.sh              the bounded run that the test command makes: a fixed seed, a
#                                fixed number of executions, and only committed inputs to start
#                                from (fuzz/seeds, fuzz/regressions and seeds cut from the shared
#                                data), so every run of one commit does the same work
#   scripts/fuzz.sh --explore    open-ended search: a random seed, a time limit, and a working
#                                corpus outside the source tree that grows from run to run; then
#                                the random tester of the text area ("area"), which the test
#                                command runs bounded, for many more operations with a random
#                                seed, built with GCC under the same sanitizers
#
# Settings, from the environment:
#   PUSHTALLY_FUZZ_TARGETS  which targets ("level_reader analysis numeric_text collection_reader",
#                           and "area" too when exploring)
#   PUSHTALLY_FUZZ_BUILD    build folder (build/fuzz)
#   PUSHTALLY_FUZZ_SEED     bounded run: libFuzzer's seed (1)
#   PUSHTALLY_FUZZ_RUNS     bounded run: executions per target (each target's own, below)
#   PUSHTALLY_FUZZ_SECONDS  exploration: time per target (1800)
#   PUSHTALLY_FUZZ_CORPUS   exploration: working corpus (~/.cache/pushtally/fuzz-corpus)
#   PUSHTALLY_AREA_OPERATIONS  exploration of the text area: operations (500000)
#   PUSHTALLY_AREA_SEED        exploration of the text area: its seed (random)
#   PUSHTALLY_AREA_BUILD       exploration of the text area: build folder (build/area-explore)
set -euo pipefail
cd "$(dirname "$0")/.."

mode=bounded
case "${1:-}" in
    "") ;;
    --explore) mode=explore ;;
    *) echo "usage: $0 [--explore]" >&2; exit 2 ;;
esac

default_targets="level_reader analysis numeric_text collection_reader"
[[ $mode == explore ]] && default_targets+=" area"
read -r -a chosen <<<"${PUSHTALLY_FUZZ_TARGETS:-$default_targets}"
targets=()
explore_area=false
for target in "${chosen[@]}"; do
    if [[ $target == area ]]; then
        [[ $mode == explore ]] && explore_area=true
    else
        targets+=("$target")
    fi
done
build=${PUSHTALLY_FUZZ_BUILD:-build/fuzz}
data=../shared/data

# Executions per target for about a minute each on a 2-core machine.
declare -A bounded_runs=([level_reader]=240000 [analysis]=120000 [numeric_text]=20000000
                         [collection_reader]=12000)

if ((${#targets[@]})); then
    CC=clang-14 CXX=clang++-14 cmake -S . -B "$build" -G Ninja -DPUSHTALLY_FUZZ=ON \
        -DPUSHTALLY_SANITIZE=ON -DPUSHTALLY_WERROR=ON -DPUSHTALLY_WINDOW=OFF -DPUSHTALLY_CLI=OFF \
        -DPUSHTALLY_TESTS=OFF -DPUSHTALLY_BENCH=OFF >/dev/null
    cmake --build "$build" --parallel 2 --target "${targets[@]/%/_fuzzer}"
fi

same_addresses=()
bounded_flags=()
if [[ $mode == explore ]]; then
    corpus=${PUSHTALLY_FUZZ_CORPUS:-${XDG_CACHE_HOME:-$HOME/.cache}/pushtally/fuzz-corpus}
else
    # A fresh working corpus each time: nothing an earlier run found may change this one.
    corpus=$(mktemp -d)
    trap 'rm -rf "$corpus"' EXIT
    # Where the fuzzer learns from, and what a target does, can depend on addresses: they change
    # with address randomization and with the size of the environment, which holds the paths.
    # So a bounded run has fixed addresses, an empty environment and learns from compared bytes
    # only, not from compared values, which may be addresses.
    same_addresses=(env -i setarch "$(uname -m)" --addr-no-randomize)
    bounded_flags=(-use_cmp=0)
fi
mkdir -p "$corpus"/{level_reader,analysis,numeric_text,collection_reader}

# Seeds from the shared pairs: each level alone and with its solution, the level cut after half
# its lines, the solution cut in half, and a level spliced with the solution of the pair before.
# Every seventh pair of at most 600 letters keeps the set small enough to load in seconds.
shared_seeds() {
    [[ -f $data/index.tsv ]] || return 0
    local name letters n=0 previous=""
    while IFS=$'\t' read -r name _ _ _ letters _; do
        ((letters <= 600 && n++ % 7 == 0)) || continue
        local level=$data/pairs/$name.xsb solution=$data/pairs/$name.lurd
        local stem=${name//\//_} lines
        lines=$(wc -l <"$level")
        cp "$level" "$corpus/level_reader/shared_$stem"
        { cat "$level"; printf '\0'; cat "$solution"; } >"$corpus/analysis/shared_$stem"
        { head -n $((lines / 2)) "$level"; printf '\0'; cat "$solution"; } \
            >"$corpus/analysis/cut_level_$stem"
        { cat "$level"; printf '\0'; head -c $((letters / 2)) "$solution"; } \
            >"$corpus/analysis/cut_solution_$stem"
        if [[ -n $previous ]]; then
            { cat "$level"; printf '\0'; cat "$previous"; } >"$corpus/analysis/spliced_$stem"
        fi
        previous=$solution
    done < <(tail -n +2 "$data/index.tsv")
}
shared_seeds

artifacts=$build/fuzz-artifacts
mkdir -p "$artifacts"
status=0
for target in "${targets[@]}"; do
    if [[ $mode == explore ]]; then
        seconds=${PUSHTALLY_FUZZ_SECONDS:-1800}
        limits=(-max_total_time="$seconds" -seed=0)
        echo "== exploring $target for ${seconds}s, corpus $corpus/$target"
    else
        runs=${PUSHTALLY_FUZZ_RUNS:-${bounded_runs[$target]}}
        limits=(-runs="$runs" -seed="${PUSHTALLY_FUZZ_SEED:-1}")
        echo "== fuzzing $target: $runs executions"
    fi
    inputs=("$corpus/$target" "fuzz/seeds/$target")
    [[ -d fuzz/regressions/$target ]] && inputs+=("fuzz/regressions/$target")
    log=$build/fuzz-$target.log
    rm -f "$artifacts/$target-"*
    if "${same_addresses[@]}" "$build/fuzz/${target}_fuzzer" "${limits[@]}" -max_len=4096 -timeout=60 -reload=0 "${bounded_flags[@]}" \
        -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$artifacts/$target-" \
        "${inputs[@]}" >"$log" 2>&1; then
        grep -E '^#[0-9]+[[:space:]]+DONE|^stat::number_of_executed_units' "$log" || tail -n 3 "$log"
    else
        status=1
        echo "FAILED: $target; the end of its log ($log):"
        grep -v -E '^#[0-9]+[[:space:]]+(NEW|REDUCE|pulse)' "$log" | tail -n 60
        for reproducer in "$artifacts/$target-"*; do
            [[ -f $reproducer ]] || continue
            echo "Reproducer $reproducer, base64:"
            base64 -w 100 "$reproducer"
        done
    fi
done

# The text area's random tester drives a real widget, so it runs under Qt's offscreen platform
# rather than libFuzzer. A finding prints its seed and the operations since the text was last
# shown; its shortest reproduction belongs in tests/window/long_text_area_test.cpp before the fix.
if [[ $explore_area == true ]]; then
    area_build=${PUSHTALLY_AREA_BUILD:-build/area-explore}
    cmake -S . -B "$area_build" -G Ninja -DPUSHTALLY_SANITIZE=ON -DPUSHTALLY_WERROR=ON \
        -DPUSHTALLY_CLI=OFF -DPUSHTALLY_BENCH=OFF >/dev/null
    cmake --build "$area_build" --parallel 2 --target pushtally_long_text_area_model_tests
    operations=${PUSHTALLY_AREA_OPERATIONS:-500000}
    echo "== exploring the text area for $operations operations"
    log=$area_build/explore-area.log
    # Qt's test library stops a test function after five minutes unless told otherwise; an
    # exploration runs for much longer.
    if QT_QPA_PLATFORM=offscreen PUSHTALLY_AREA_OPERATIONS=$operations \
        QTEST_FUNCTION_TIMEOUT=86400000 \
        "$area_build/tests/window/pushtally_long_text_area_model_tests" >"$log" 2>&1; then
        grep -E 'seed|Totals' "$log"
    else
        status=1
        echo "FAILED: area; the end of its log ($log):"
        tail -n 80 "$log"
    fi
fi
exit "$status"
