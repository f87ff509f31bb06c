#!/usr/bin/env bash
# How hard the catalogue is, measured by the bots: the perfect bot's first-try wins, and the
# casual bot's first-try wins over the seeds given (1 2 3 by default), counted two ways: the
# catalogue played in order (three failures in a row on a level move the bot on to the next) and
# each level on its own from a fresh save. The levels are built for every perfect first try and
# 60-90 % casual ones. JOBS (default 6) runs go at once.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${BUILD:-build}
JOBS=${JOBS:-6}
SEEDS=("${@:-1 2 3}")
read -r -a SEEDS <<<"${SEEDS[*]}"
bowman="$BUILD/bin/bowman"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

summary() { # <skill> <seed>: "won played" from the catalogue run's summary line
    "$bowman" --headless --fast --autoplay="$1" --seed "$2" --data-dir "$work/data-$1-$2" 2>/dev/null |
        sed -n "s/^Autoplay $1: \([0-9]*\) of \([0-9]*\) levels won first try.*$/\1 \2/p"
}
export -f summary
export bowman work

percent() { # <won> <played>
    echo $(((200 * $1 + $2) / (2 * $2)))
}

# The catalogue in order, one run a seed, all at once.
summary perfect 1 >"$work/perfect" &
for seed in "${SEEDS[@]}"; do
    summary casual "$seed" >"$work/casual-$seed" &
done
wait

# Each level from a fresh save: "seed entry won" lines.
entries=$(grep -c '"template": "@Level' content/assets/startup.json)
for seed in "${SEEDS[@]}"; do
    for ((entry = 0; entry < entries; entry++)); do
        echo "$seed $entry"
    done
done | xargs -P "$JOBS" -n 2 bash -c '
    dir="$work/level-$0-$1"
    won=$("$bowman" --headless --fast --autoplay=casual --seed "$0" --level "$1" --levels 1 \
        --data-dir "$dir" 2>/dev/null | grep -c "^Level .*: complete," || true)
    rm -rf "$dir"
    echo "$0 $1 $won"' >"$work/levels"

read -r won played <"$work/perfect"
echo "perfect, in order: $won of $played levels won first try"

total_won=0
total_played=0
for seed in "${SEEDS[@]}"; do
    read -r won played <"$work/casual-$seed"
    level_won=$(awk -v s="$seed" '$1 == s && $3 == 1' "$work/levels" | wc -l)
    echo "casual, seed $seed: $won of $played levels won first try in order," \
        "$level_won of $entries each from a fresh save"
    total_won=$((total_won + won))
    total_played=$((total_played + played))
done
if [ "$total_played" -gt 0 ]; then
    echo "casual first-try wins over seeds ${SEEDS[*]}, in order: $total_won of $total_played" \
        "($(percent "$total_won" "$total_played") %)"
fi
level_total=$(wc -l <"$work/levels")
level_won=$(awk '$3 == 1' "$work/levels" | wc -l)
if [ "$level_total" -gt 0 ]; then
    echo "casual first-try wins over seeds ${SEEDS[*]}, each level from a fresh save:" \
        "$level_won of $level_total ($(percent "$level_won" "$level_total") %)"
    echo "levels the casual bot lost from a fresh save (entry: seeds):"
    awk '$3 == 0 { lost[$2] = lost[$2] " " $1 } END { for (e in lost) print "  " e ":" lost[e] }' \
        "$work/levels" | sort -n
fi
