#!/usr/bin/env bash
# How hard the catalogue is, measured by the bots: the perfect bot's first-try wins, and the
# casual bot's first-try wins over the seeds given (1 2 3 by default) as one rate. The levels
# are built for every perfect first try and 60-90 % casual ones.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${BUILD:-build}
SEEDS=("${@:-1 2 3}")
read -r -a SEEDS <<<"${SEEDS[*]}"
bowman="$BUILD/bin/bowman"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

summary() { # <skill> <seed>: "won played" from the catalogue run's summary line
    "$bowman" --headless --fast --autoplay="$1" --seed "$2" --data-dir "$work/$1-$2" 2>/dev/null |
        sed -n "s/^Autoplay $1: \([0-9]*\) of \([0-9]*\) levels won first try.*$/\1 \2/p"
}

read -r won played <<<"$(summary perfect 1)"
echo "perfect: $won of $played levels won first try"

total_won=0
total_played=0
for seed in "${SEEDS[@]}"; do
    read -r won played <<<"$(summary casual "$seed")"
    echo "casual, seed $seed: $won of $played levels won first try"
    total_won=$((total_won + won))
    total_played=$((total_played + played))
done
if [ "$total_played" -gt 0 ]; then
    percent=$(((200 * total_won + total_played) / (2 * total_played)))
    echo "casual first-try wins over seeds ${SEEDS[*]}: $total_won of $total_played ($percent %)"
fi
