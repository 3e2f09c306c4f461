#!/usr/bin/env bash
# The window front end's costs under Xvfb with the dummy audio driver:
# - start: wall time from launching `intro` to its first presented frame
#   (the dump of retrace 1 is written right after that frame is presented);
# - CPU: share of one core used by `intro` over 30 s of the scene (band,
#   pulse and scroller: a new picture every retrace, and the music), from
#   utime + stime in /proc/PID/stat. bench_window_present gives the part
#   the window itself takes per frame;
# - recording in the window: 30 s of virtual time with --video, .mp4 and
#   .mkv: the frames in the file against the retraces the window presented
#   (every retrace is presented, at its wall time; a window held back by the
#   encoder would take longer than the virtual time to show them).
# Usage: bench/platform/window/bench_window.sh [path/to/intro]   (default: build/intro/intro)
set -euo pipefail
root=$(cd "$(dirname "$0")/../../.." && pwd)
intro=${1:-$root/build/intro/intro}
seconds=30
work=$(mktemp -d)
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
cleanup() { kill "$xvfb" 2>/dev/null || true; kill "${pid:-}" 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=:$(head -n1 "$work/display") SDL_AUDIODRIVER=dummy

starts=()
for run in 1 2 3 4 5; do
  rm -f "$work/first.png"
  begin=$(date +%s%N)
  "$intro" --dump "1:$work/first.png" --max-retraces 2 >/dev/null 2>&1 || true
  shown=$(stat -c %.9Y "$work/first.png" | tr -d .)
  starts+=($(( (shown - begin) / 1000000 )))
done
echo "start to first presented frame: ${starts[*]} ms (5 runs)"

"$intro" >/dev/null 2>&1 &
pid=$!
hz=$(getconf CLK_TCK)
sleep 5  # past the text fade and the logo fades, into the scene
cpu() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
before=$(cpu)
sleep "$seconds"
after=$(cpu)
echo "CPU during ${seconds} s of the scene: $(awk -v t=$((after - before)) -v hz="$hz" -v s="$seconds" \
  'BEGIN { printf "%.1f%% of one core", 100 * t / hz / s }')"

retraces=2103  # the first retrace at or after 30 s at 70.086 Hz
for kind in mp4 mkv; do
  begin=$(date +%s%N)
  "$intro" --video "$work/recording.$kind" --max-retraces 30s >/dev/null 2>&1 || true
  wall=$(( ($(date +%s%N) - begin) / 1000000 ))
  recorded=$(ffprobe -v error -count_frames -select_streams v -show_entries stream=nb_read_frames -of csv=p=0 \
    "$work/recording.$kind")
  echo "recording .$kind in the window: $recorded frames recorded of $retraces retraces, ${wall} ms of wall time for 30 s of virtual time"
done
