#!/usr/bin/env bash
# Plays 300 levels with the casual bot under AddressSanitizer and UndefinedBehaviorSanitizer
# (any report fails), then, in the normal build, compares the peak resident memory of a
# 300-level run with a 30-level run and prints it as a `ratio` line (at most 1.05 passes).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${BUILD:-build}
ASAN=${ASAN:-build-asan}
JOBS=${JOBS:-4}
LEVELS=${SOAK_LEVELS:-300}
BASE_LEVELS=${SOAK_BASE_LEVELS:-30}

cmake --build "$BUILD" -j "$JOBS" --target bowman
if ! "$BUILD/bin/bowman" --help 2>&1 | grep -q -- '--autoplay'; then
    echo "soak: this bowman has no --autoplay yet; nothing to soak" >&2
    exit 2
fi
if [ ! -f "$ASAN/build.ninja" ]; then
    cmake -S . -B "$ASAN" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBOWMAN_SANITIZE=ON ${CMAKE_ARGS:-}
fi
cmake --build "$ASAN" -j "$JOBS" --target bowman

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
run() { # <bowman> <levels> <name>: runs headless, prints the peak resident KiB
    python3 - "$@" "$work" <<'PY'
import re, resource, subprocess, sys
exe, levels, name, work = sys.argv[1:5]
log = f"{work}/{name}.log"
with open(log, "w") as out:
    code = subprocess.call([exe, "--headless", "--fast", "--autoplay=casual", "--levels", levels,
                            "--data-dir", f"{work}/{name}-data"],
                           stdout=out, stderr=subprocess.STDOUT)
text = open(log, errors="replace").read()
results = re.findall(r"^Level \d+ \(entry \d+, \w+\): (\w+)", text, re.M)
reports = text.count("ERROR: AddressSanitizer") + text.count("ERROR: LeakSanitizer") + text.count("runtime error:")
counts = ", ".join(f"{results.count(r)} {r}" for r in sorted(set(results)))
sys.stderr.write(f"soak: {name}: {len(results)} level results ({counts}), {reports} sanitizer reports, exit {code}\n")
# A run that ends early (a stalled level ends it) has not soaked what it was asked to.
if code != 0 or reports or len(results) != int(levels) or "stalled" in results:
    sys.stderr.write(f"soak: {name} failed; the end of its log:\n{text[-4000:]}\n")
    sys.exit(1)
print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)
PY
}

echo "soak: $LEVELS levels under AddressSanitizer and UndefinedBehaviorSanitizer"
ASAN_OPTIONS=detect_leaks=1:halt_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    run "$ASAN/bin/bowman" "$LEVELS" asan >/dev/null

base=$(run "$BUILD/bin/bowman" "$BASE_LEVELS" base)
long=$(run "$BUILD/bin/bowman" "$LEVELS" long)
python3 - "$base" "$long" "$BASE_LEVELS" "$LEVELS" <<'PY'
import sys
base, long, b, l = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3], sys.argv[4]
ratio = long / base
print(f"ratio {ratio:.3f} peak resident memory after level {l} ({long} KiB) / after level {b} ({base} KiB)")
sys.exit(0 if ratio <= 1.05 else 1)
PY
