#!/usr/bin/env bash
# A twelve-hour seeded headless race, checked to keep scoring to its end: the score of its last hour
# is compared with that of its first. Far down the road float positions used to lose their precision
# (traffic in lock-step, pooled cars gone for good) and the score stopped growing near 1,050 km.
#
#   bench/race/long_run.sh [seconds]        # default 43200; BUILD_DIR, MAP, MODE, SEED as for the runner
#
# The same seed gives the same race however long it is let run, so the first hour and the race up to
# its last hour are separate, shorter runs of the same race; all three run side by side (a few
# minutes). Exits 1 when the last hour scores less than half of what the first did.
set -euo pipefail
cd "$(dirname "$0")/../.."
total=${1:-43200}
bin=${BUILD_DIR:-build}/app/cardrive
map=${MAP:-0} mode=${MODE:-3} seed=${SEED:-7}
hour=3600
[ -x "$bin" ] || { echo "no $bin: run tools/build.sh first" >&2; exit 2; }
[ "$total" -ge $((2 * hour)) ] || { echo "the race must last at least two hours" >&2; exit 2; }

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
pids=()
for s in $hour $((total - hour)) "$total"; do
    "$bin" --headless --autopilot --map "$map" --mode "$mode" --seed "$seed" --seconds "$s" >"$out/$s.json" 2>"$out/$s.err" &
    pids+=($!)
done
for i in "${!pids[@]}"; do
    if ! wait "${pids[$i]}"; then
        echo "FAIL: a runner ended with an error:" >&2
        cat "$out"/*.err >&2
        exit 1
    fi
done

field() { sed -n "s/.*\"$2\":\"\{0,1\}\([^,\"}]*\).*/\1/p" "$out/$1.json"; }
for s in $hour $((total - hour)) "$total"; do echo "$s s: $(cat "$out/$s.json")"; done

first=$(field $hour score)
last=$(( $(field "$total" score) - $(field $((total - hour)) score) ))
first_km=$(field $hour distance_km)
last_km=$(awk -v a="$(field "$total" distance_km)" -v b="$(field $((total - hour)) distance_km)" 'BEGIN { printf "%.3f", a - b }')
echo "first hour: score $first over $first_km km"
echo "last hour:  score $last over $last_km km (from $(field $((total - hour)) distance_km) km on)"

ended=$(field "$total" ended)
if [ "$ended" != seconds ]; then
    echo "FAIL: the race ended by \"$ended\" before its $total s" >&2
    exit 1
fi
if [ $((2 * last)) -lt "$first" ]; then
    echo "FAIL: the last hour scored $last, less than half the first hour's $first" >&2
    exit 1
fi
echo "ok: the last hour scores $(awk -v a="$last" -v b="$first" 'BEGIN { printf "%.2f", a / b }') times the first"
