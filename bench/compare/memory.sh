#!/usr/bin/env bash
# Where the windowed race's memory goes: runs our race at 1280x720 under its own Xvfb (map 0, the
# mode where traffic never ends the run, throttle held), and after the given seconds prints the
# process's peak (VmHWM) and its resident memory by mapping, grouped by owner.
#
#   bench/compare/memory.sh [seconds]          # default 20; BUILD_DIR or CARDRIVE as for peer.sh
#   LP_NUM_THREADS=2 bench/compare/memory.sh   # llvmpipe settings pass through
#   HEAPTRACK=1 bench/compare/memory.sh        # also the largest heap owners, by call site (heaptrack)
#
# A heap owner is named by the first call site of ours it was allocated under: DrawItems and
# MakeTexture stand for what Mesa allocates inside those GL calls (compiled shaders, textures).
#
# Groups: Mesa's shader compiler (libLLVM, code paged in from the file), Mesa's driver (swrast_dri),
# every other library, the main heap ([heap]: our objects and the driver's small allocations),
# anonymous maps (large allocations: render targets and textures inside llvmpipe, thread arenas),
# the X shared-memory image of the window, thread stacks.
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-20}
bin=${CARDRIVE:-$PWD/${BUILD_DIR:-build}/app/cardrive}
[ -x "$bin" ] || { echo "no $bin: run tools/build.sh first" >&2; exit 2; }
command -v Xvfb >/dev/null || { echo "needs Xvfb (Debian's xvfb)" >&2; exit 2; }
[ "${HEAPTRACK:-0}" = 1 ] && ! command -v heaptrack >/dev/null && { echo "HEAPTRACK=1 needs Debian's heaptrack" >&2; exit 2; }

work=$(mktemp -d)
xvfb_pid=
game_pid=
cleanup() {
    [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(cat "$work/display") ALSOFT_DRIVERS=null vblank_mode=0 HOME=$work
printf 'at 0.5 key Up down\n' >"$work/drive.script"

run=("$bin" --data-dir "$work/data" --map 0 --mode 3 --script "$work/drive.script")
if [ "${HEAPTRACK:-0}" = 1 ]; then
    heaptrack -o "$work/heap" "${run[@]}" >"$work/game.log" 2>&1 &
else
    "${run[@]}" >"$work/game.log" 2>&1 &
fi
game_pid=$!
sleep "$seconds"
pid=$game_pid
# Under heaptrack the game is its child.
[ "${HEAPTRACK:-0}" = 1 ] && pid=$(pgrep -n -P "$game_pid" || pgrep -n -f "$bin --data-dir $work/data")
[ -r "/proc/$pid/smaps" ] || { echo "the game ended early:" >&2; tail -5 "$work/game.log" >&2; exit 1; }
grep -E '^(VmHWM|VmRSS|Threads)' "/proc/$pid/status"
cp "/proc/$pid/smaps" "$work/smaps"

awk '
    /^[0-9a-f]+-[0-9a-f]+ / {
        name = NF >= 6 ? $6 : "";
        group = "anonymous maps";
        if (name ~ /libLLVM/) group = "Mesa shader compiler (libLLVM)";
        else if (name ~ /dri\/|libgallium/) group = "Mesa driver (swrast_dri)";
        else if (name == "[heap]") group = "main heap";
        else if (name ~ /^\[stack/) group = "stacks";
        else if (name ~ /SYSV/) group = "X shared-memory image";
        else if (name ~ /\/app\/cardrive/) group = "our executable";
        else if (name ~ /^\//) group = "other libraries and files";
        else if (name != "") group = "other (" name ")";
        next;
    }
    /^Rss:/ { rss[group] += $2; total += $2 }
    END {
        for (g in rss) if (rss[g] >= 100) printf "%8.1f MiB  %s\n", rss[g] / 1024, g | "sort -rn";
        close("sort -rn");
        printf "%8.1f MiB  resident now\n", total / 1024;
    }' "$work/smaps"

if [ "${HEAPTRACK:-0}" = 1 ]; then
    kill -KILL "$pid" 2>/dev/null || true  # heaptrack keeps what it has; the game would ask first
    wait "$game_pid" 2>/dev/null || true
    game_pid=
    echo
    echo "largest heap owners at the peak (heaptrack), each by the first call site of ours or the library's:"
    heaptrack_print -f "$work/heap.zst" --print-peaks --peak-limit 12 --print-allocators 0 \
        --print-temporary 0 --print-leaks 0 --merge-backtraces 0 2>/dev/null |
        awk '/PEAK MEMORY CONSUMERS/ { on = 1; next }
             on && /peak memory consumed/ { if (size != "") print size "  " (site != "" ? site : lib); size = $1; site = ""; lib = ""; next }
             on && size != "" && site == "" && /^  (engine|content|game|GameProcess|[A-Z][A-Za-z]*::|Make|Draw)/ { sub(/^  /, ""); site = $0 }
             on && size != "" && lib == "" && /^    in / { lib = $2 }
             END { if (size != "") print size "  " (site != "" ? site : lib) }' | cut -c1-140
fi
