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

seed() { # <target> <corpus>: named by content, as libFuzzer names what it adds
    local target=$1 corpus=$2 files
    mkdir -p "$corpus"
    files=$(find fuzz/seeds/"$target" fuzz/regressions/"$target" -type f 2>/dev/null || true)
    case $target in
        content) files+=" $(find content tests/content -name '*.json')" ;;
        script) files+=" app/demo.jsonl" ;;
        wav) files+=" $(find content -name '*.wav')" ;;
    esac
    for f in $files; do
        cp "$f" "$corpus/$(sha1sum <"$f" | cut -c1-40)"
    done
}

status=0
for target in $TARGETS; do
    corpus="$DIR/corpus/$target"
    crashes="$DIR/crashes/$target"
    seed "$target" "$corpus"
    mkdir -p "$crashes"
    log="$DIR/fuzz-$target.log"
    dict=fuzz/json.dict
    [ "$target" = wav ] && dict=fuzz/wav.dict
    echo "== fuzz_$target for ${SECONDS_EACH}s"
    if ! "$DIR/bin/fuzz_$target" "$corpus" -dict="$dict" -max_total_time="$SECONDS_EACH" -rss_limit_mb=2048 -timeout=10 \
        -artifact_prefix="$crashes/" -print_final_stats=1 >"$log" 2>&1; then
        status=1
        echo "fuzz_$target found a fault; its input is in $crashes/ (log: $log)"
    fi
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
    echo "fuzz_$target: $runs executions, corpus $(ls "$corpus" | wc -l) inputs, $(ls "$crashes" | wc -l) crashes"
done
exit $status
