#!/usr/bin/env bash
# Our race against a peer on the same software renderer, in one session: frames per second in a real
# X window (one Xvfb, 1280x720) and peak memory. The peer is Debian's extremetuxracer, used only as a
# performance reference: the fastest open-source racing game Debian ships on this kind of machine.
#
#   bench/compare/peer.sh [runs] [seconds]    # default 3 runs of each, 10 s counted; BUILD_DIR as for tools/build.sh
#   CARDRIVE=path/to/cardrive bench/compare/peer.sh    # another build of ours (an older one, for before/after)
#
# Each run starts the game afresh, brings it to a race, lets it settle, then counts the frames handed
# to the window at the buffer swap over the counted seconds (swapcount.c, loaded with LD_PRELOAD, so
# both games are counted the same way) and reads the process's peak memory (VmHWM) at the end.
# The games take turns (ours, theirs, ours, ...) so that a busy machine weighs on both alike, first on
# all cores, then on two (LP_NUM_THREADS=2 taskset -c 0,1). Prints every run and the medians.
#
# Ours: `cardrive --map 0 --mode 3` (a daytime highway where traffic never ends the run) with the
# throttle held by a script. Theirs: lowest detail and no frame cap (its own options file, in a
# temporary HOME), driven with xdotool from its menus into a practice race on its first course, where
# the player slides down by itself. Its race caps itself at 60 frames a second in code, whatever the
# options file says, so the counter lifts that cap too (CARDRIVE_SWAP_UNCAP=1). Installs xvfb, xdotool and extremetuxracer when missing.
# SHOTS=DIR keeps a picture of each run, taken while it is counted. MIRROR=1 races with our rear-view
# mirror on (a setting, off in a new game).
set -euo pipefail
cd "$(dirname "$0")/../.."
runs=${1:-3}
seconds=${2:-10}
settle_ours=15  # seconds in the race before counting: the road fills with traffic, the police join
settle_peer=5   # its race starts with a short fly-in
bin=${CARDRIVE:-$PWD/${BUILD_DIR:-build}/app/cardrive}
peer=/usr/games/etr
[ -x "$bin" ] || { echo "no $bin: run tools/build.sh first" >&2; exit 2; }

missing=()
for p in xvfb xdotool extremetuxracer; do dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p"); done
if [ ${#missing[@]} -gt 0 ]; then
    as_root=()
    [ "$(id -u)" -ne 0 ] && as_root=(sudo)
    echo "installing: ${missing[*]}"
    "${as_root[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

work=$(mktemp -d)
xvfb_pid=
game_pid=
cleanup() {
    [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
cc -O2 -shared -fPIC -o "$work/swapcount.so" bench/compare/swapcount.c -ldl

Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start:" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=:$(cat "$work/display")
export ALSOFT_DRIVERS=null  # no sound card: both play silently
export vblank_mode=0        # Mesa's own frame wait at the swap (about 57 a second under Xvfb) off for both

printf 'at 0.5 key Up down\n' >"$work/drive.script"
if [ "${MIRROR:-0}" = 1 ]; then
    # The rear-view mirror on through the pause page's settings, as a player turns it on.
    printf '%s\n' 'at 3 key Escape down' 'at 3.1 key Escape up' 'at 3.5 press btnShowSet' \
        'at 4 press btnMirrors' 'at 4.5 press btnCloseSet' 'at 5 press btnResume' >>"$work/drive.script"
fi

# Waits up to $2 seconds for a window whose name matches $1.
wait_window() {
    for _ in $(seq $(($2 * 10))); do
        xdotool search --name "$1" >/dev/null 2>&1 && return 0
        kill -0 "$game_pid" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

# Counts one run: $1 ours|theirs, $2 all|two. Prints "fps cpu_ms_per_frame vmhwm_kb", or "fail".
run() {
    local who=$1 cores=$2 tag=$1-$2-$RANDOM
    local out=$work/$tag.out start=$work/$tag.start home=$work/$tag.home
    local pin=()
    [ "$cores" = two ] && pin=(env LP_NUM_THREADS=2 taskset -c 0,1)
    mkdir -p "$home"
    if [ "$who" = ours ]; then
        HOME=$home LD_PRELOAD=$work/swapcount.so CARDRIVE_SWAP_START=$start CARDRIVE_SWAP_OUT=$out \
            CARDRIVE_SWAP_WINDOW=$seconds "${pin[@]}" "$bin" --data-dir "$home/data" --map 0 --mode 3 \
            --script "$work/drive.script" >"$work/$tag.log" 2>&1 &
        game_pid=$!
        wait_window "Car Drive" 30 || { echo fail; return; }
    else
        mkdir -p "$home/.etr"
        # Lowest level of detail, the shortest view, the simplest models, no frame cap.
        cat >"$home/.etr/options.txt" <<'EOF'
[fullscreen] 0
[res_type] 0
[perf_level] 1
[framerate] 0
[forward_clip_distance] 75
[backward_clip_distance] 20
[tree_detail_distance] 20
[tux_sphere_divisions] 3
[tux_shadow_sphere_div] 3
[course_detail_level] 50
[full_skybox] 0
EOF
        HOME=$home LD_PRELOAD=$work/swapcount.so CARDRIVE_SWAP_START=$start CARDRIVE_SWAP_OUT=$out \
            CARDRIVE_SWAP_WINDOW=$seconds CARDRIVE_SWAP_UNCAP=1 "${pin[@]}" "$peer" >"$work/$tag.log" 2>&1 &
        game_pid=$!
        wait_window "Tux Racer" 30 || { echo fail; return; }
        sleep 8                                         # its resources load, then the player page
        xdotool mousemove 640 465 click 1; sleep 1.5    # Enter
        xdotool mousemove 640 352 click 1; sleep 1.5    # Practice
        xdotool mousemove 778 631 click 1; sleep 2      # Race!
    fi
    if [ "$who" = ours ]; then sleep "$settle_ours"; else sleep "$settle_peer"; fi
    touch "$start"
    if [ -n "${SHOTS:-}" ]; then
        sleep $((seconds / 2))
        mkdir -p "$SHOTS"
        import -window root "$SHOTS/$tag.png" 2>/dev/null || true
    fi
    for _ in $(seq $(((seconds + 30) * 10))); do
        [ -s "$out" ] && break
        kill -0 "$game_pid" 2>/dev/null || break
        sleep 0.1
    done
    kill "$game_pid" 2>/dev/null || true
    wait "$game_pid" 2>/dev/null || true
    game_pid=
    if [ -s "$out" ]; then
        sed -n 's/.* fps=\([0-9.]*\) cpu_ms_per_frame=\([0-9.]*\) vmhwm_kb=\([0-9-]*\).*/\1 \2 \3/p' "$out"
    else
        echo fail
    fi
}

median() { sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) print "-"; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

echo "1280x720 under Xvfb, $runs runs each, $seconds s counted after $settle_ours s (ours) or $settle_peer s (peer) in the race"
for cores in all two; do
    : >"$work/ours.$cores" && : >"$work/theirs.$cores"
    for i in $(seq "$runs"); do
        for who in ours theirs; do
            r=$(run "$who" "$cores")
            echo "  $cores cores, run $i, $who: $r (fps, main-thread ms per frame, peak kB)"
            [ "$r" = fail ] || echo "$r" >>"$work/$who.$cores"
        done
    done
done

echo
printf '%-10s %10s %10s %7s %12s %12s %10s %10s\n' cores "ours fps" "peer fps" ratio "ours MiB" "peer MiB" "ours ms" "peer ms"
for cores in all two; do
    of=$(cut -d' ' -f1 "$work/ours.$cores" | median)
    tf=$(cut -d' ' -f1 "$work/theirs.$cores" | median)
    om=$(cut -d' ' -f3 "$work/ours.$cores" | median)
    tm=$(cut -d' ' -f3 "$work/theirs.$cores" | median)
    oc=$(cut -d' ' -f2 "$work/ours.$cores" | median)
    tc=$(cut -d' ' -f2 "$work/theirs.$cores" | median)
    ratio=$(awk -v a="$of" -v b="$tf" 'BEGIN { if (b + 0 > 0 && a != "-") printf "%.2f", a / b; else print "-" }')
    mib() { awk -v k="$1" 'BEGIN { if (k == "-") print "-"; else printf "%.0f", k / 1024 }'; }
    printf '%-10s %10s %10s %7s %12s %12s %10s %10s\n' "$cores" "$of" "$tf" "$ratio" "$(mib "$om")" "$(mib "$tm")" "$oc" "$tc"
done
echo "(medians; ratio = ours / peer; ms = CPU time of the thread that swaps, per frame)"
