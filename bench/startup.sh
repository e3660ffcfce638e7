#!/usr/bin/env bash
# Start-up time of the game against an empty OpenGL window of the same size,
# both started the same way under one virtual display, several times each.
# Prints the median times to the first presented frame of the visible window,
# their ratio, and the game's median resident memory at that moment.
#
#   bench/startup.sh [build folder (default: build)] [runs (default: 7)]
set -euo pipefail
build=${1:-build}
runs=${2:-7}
build=$(cd "$build" && pwd)
game="$build/game/morrowfen"
empty="$build/bench/emptywindow"
for exe in "$game" "$empty"; do
    [[ -x $exe ]] || { echo "missing $exe: build first" >&2; exit 1; }
done

# One display for every run.
if [[ -z ${MF_STARTUP_IN_XVFB:-} ]]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24" env MF_STARTUP_IN_XVFB=1 "$0" "$build" "$runs"
fi

# "<ms> <kB>": milliseconds from the launch to the stamp the program prints,
# and the resident memory it reports then (0 when it does not).
measure() {
    local start out stamp
    start=$(date +%s%N)
    out=$(MF_STARTUP_PROBE=1 "$@" 2>/dev/null) || true
    stamp=$(awk '/^visible /{print $2}' <<<"$out")
    [[ -n $stamp ]] || { echo "no frame from $1" >&2; exit 1; }
    echo "$(( (stamp - start) / 1000000 )) $(awk '/^visible /{print ($4 == "" ? 0 : $4)}' <<<"$out")"
}

median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }

# A run of each first: the file cache and the shader cache warm up.
measure "$game" >/dev/null
measure "$empty" >/dev/null

game_ms=() empty_ms=() game_rss=()
for ((i = 0; i < runs; ++i)); do
    read -r ms kb < <(measure "$game")
    game_ms+=("$ms")
    game_rss+=("$kb")
    read -r ms kb < <(measure "$empty")
    empty_ms+=("$ms")
done

g=$(median "${game_ms[@]}")
e=$(median "${empty_ms[@]}")
echo "game runs (ms):         ${game_ms[*]}"
echo "empty window runs (ms): ${empty_ms[*]}"
echo "median game:         $g ms"
echo "median empty window: $e ms"
awk -v g="$g" -v e="$e" 'BEGIN {printf "ratio:               %.2f\n", g / e}'
echo "game resident memory at the main menu (median): $(median "${game_rss[@]}" | awk '{printf "%d", $1 / 1024}') MB"
