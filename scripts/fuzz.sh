#!/usr/bin/env bash
# Builds the libFuzzer targets with clang under AddressSanitizer and UndefinedBehaviorSanitizer
# and runs each for a bounded time on its seed corpus: the committed seeds in fuzz/seeds and, when
# the shared data is beside the project, its levels and solutions, whole, cut and spliced. Any
# crash, sanitizer report or broken invariant fails the script and prints the reproducer.
#
# Settings, from the environment:
#   PUSHTALLY_FUZZ_SECONDS  time per target (60)
#   PUSHTALLY_FUZZ_TARGETS  which targets ("level_reader analysis numeric_text collection_reader")
#   PUSHTALLY_FUZZ_BUILD    build folder (build/fuzz)
#   PUSHTALLY_FUZZ_CORPUS   working corpus, grown by the runs (fuzz-corpus)
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${PUSHTALLY_FUZZ_SECONDS:-60}
read -r -a targets <<<"${PUSHTALLY_FUZZ_TARGETS:-level_reader analysis numeric_text collection_reader}"
build=${PUSHTALLY_FUZZ_BUILD:-build/fuzz}
corpus=${PUSHTALLY_FUZZ_CORPUS:-fuzz-corpus}
data=../shared/data

CC=clang-14 CXX=clang++-14 cmake -S . -B "$build" -G Ninja -DPUSHTALLY_FUZZ=ON \
    -DPUSHTALLY_SANITIZE=ON -DPUSHTALLY_WERROR=ON -DPUSHTALLY_WINDOW=OFF -DPUSHTALLY_CLI=OFF \
    -DPUSHTALLY_TESTS=OFF -DPUSHTALLY_BENCH=OFF >/dev/null
cmake --build "$build" --parallel 2 --target "${targets[@]/%/_fuzzer}"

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

mkdir -p "$corpus/level_reader" "$corpus/analysis" "$corpus/numeric_text" "$corpus/collection_reader"
shared_seeds

artifacts=$build/fuzz-artifacts
mkdir -p "$artifacts"
status=0
for target in "${targets[@]}"; do
    echo "== fuzzing $target for ${seconds}s"
    log=$build/fuzz-$target.log
    rm -f "$artifacts/$target-"*
    if "$build/fuzz/${target}_fuzzer" -max_total_time="$seconds" -max_len=4096 -timeout=60 \
        -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$artifacts/$target-" \
        "$corpus/$target" "fuzz/seeds/$target" >"$log" 2>&1; then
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
exit "$status"
