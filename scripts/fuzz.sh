#!/usr/bin/env bash
# Builds the libFuzzer programs with clang under AddressSanitizer and UndefinedBehaviorSanitizer
# and runs each for FUZZ_S seconds (60 unless set), starting from the shipped files, the test
# fixtures and the kept regressions. Crashes land in $DIR/crashes/<target>/; each one found
# belongs, once fixed, in fuzz/regressions/<target>/, which `make test` replays.
# Installs clang and its fuzzer runtime (apt) when missing: only this script needs them.
set -euo pipefail
cd "$(dirname "$0")/.."
DIR=${FUZZ_BUILD:-build-fuzz}
SECONDS_EACH=${FUZZ_S:-60}
JOBS=${JOBS:-4}
TARGETS=${FUZZ_TARGETS:-"save content script wav"}

if ! command -v clang++ >/dev/null || ! ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1; then
    apt-get install -y --no-install-recommends clang libclang-rt-dev
fi

if [ ! -f "$DIR/build.ninja" ]; then
    CC=clang CXX=clang++ cmake -S . -B "$DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBOWMAN_FUZZ=ON \
        ${CMAKE_ARGS:-}
fi
cmake --build "$DIR" -j "$JOBS" --target fuzzers

seed() {
    local target=$1 corpus=$2
    mkdir -p "$corpus"
    cp -n fuzz/seeds/"$target"/* fuzz/regressions/"$target"/* "$corpus"/ 2>/dev/null || true
    case $target in
        content) find content tests/content -name '*.json' -exec cp -n --backup=numbered {} "$corpus"/ \; ;;
        script) cp -n app/demo.jsonl "$corpus"/ ;;
        wav) find content -name '*.wav' -exec cp -n {} "$corpus"/ \; ;;
    esac
}

status=0
for target in $TARGETS; do
    corpus="$DIR/corpus/$target"
    crashes="$DIR/crashes/$target"
    seed "$target" "$corpus"
    mkdir -p "$crashes"
    log="$DIR/fuzz-$target.log"
    echo "== fuzz_$target for ${SECONDS_EACH}s"
    if ! "$DIR/bin/fuzz_$target" "$corpus" -max_total_time="$SECONDS_EACH" -rss_limit_mb=2048 -timeout=10 \
        -artifact_prefix="$crashes/" -print_final_stats=1 >"$log" 2>&1; then
        status=1
        echo "fuzz_$target found a fault; its input is in $crashes/ (log: $log)"
    fi
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
    echo "fuzz_$target: $runs executions, corpus $(ls "$corpus" | wc -l) inputs, $(ls "$crashes" | wc -l) crashes"
done
exit $status
