#!/usr/bin/env bash
# The window front end's costs under Xvfb, with sound on SDL's dummy audio
# driver (which takes the sound at a device's pace, so the whole sound path
# runs), beside the same intro in DOSBox in the same run:
# - start: wall time from launching `intro` to its first presented frame
#   (the dump of retrace 1 is written right after that frame is presented);
# - CPU and memory over 30 s of the scene (band, pulse and scroller: a new
#   picture every retrace, and the music), the median of three rounds: the
#   window with sound, the window with --mute, DOSBox on INTRO.EXE, and
#   adplay playing the same song on the same FM core (Nuked) at the chip's
#   rate; the window's sound costs its CPU over its --mute CPU, to compare
#   with adplay's. Goals: the window at half of DOSBox's CPU or less, and
#   6 % of a core or less. The CPU time is the scheduler's own count of time
#   on a CPU (/proc/PID/task/*/schedstat), summed over the process's
#   threads: the tick-sampled utime and stime of /proc/PID/stat misjudge a
#   process that wakes 70 times a second for well under a tick; the memory
#   is VmRSS at the end;
# - how the window presents on this display (a renderer, or the window
#   surface), and its cost of presenting one changed frame
#   (bench_window_present);
# - recording in the window: 30 s of virtual time with --video, .mp4 and
#   .mkv: the frames in the file against the retraces the window presented.
# Usage: bench/platform/window/bench_window.sh [path/to/intro] [path/to/INTRO.EXE]
#   (default: build/intro/intro and build/dos/INTRO.EXE; DOSBox and adplay
#   are skipped when missing)
set -euo pipefail
root=$(cd "$(dirname "$0")/../../.." && pwd)
intro=${1:-$root/build/intro/intro}
dos_intro=${2:-$root/build/dos/INTRO.EXE}
seconds=30
warm_up=5  # past the text fade and the logo fades, into the scene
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

# How the window presents on this display, as its present benchmark
# (built beside intro) names it: the same choice, made the same way.
present=$(find "$(dirname "$intro")/.." -name bench_window_present -type f -print -quit 2>/dev/null || true)
if [ -n "$present" ]; then
  "$present" >"$work/present.txt" 2>&1 || true
  presenting=$(head -n1 "$work/present.txt")
  sed -n '2,$p' "$work/present.txt" | sed 's/^/presenting one changed frame, /'
else
  presenting="presented through a way not named (no bench_window_present beside intro)"
fi
# Each thread of process $1 so far: "tid name nanoseconds-on-a-CPU times-scheduled".
thread_times() {
  for task in /proc/"$1"/task/*; do
    echo "${task##*/} $(tr ' ' _ <"$task/comm") $(cut -d' ' -f1,3 "$task/schedstat")"
  done 2>/dev/null
}
# Runs the command in the background and prints "CPU% MiB" over the
# measured seconds after the warm-up; each thread's share and how often it
# was scheduled go to $work/threads.txt.
measure() {
  "$@" >"$work/measured.log" 2>&1 &
  pid=$!
  sleep "$warm_up"
  thread_times "$pid" >"$work/before"
  sleep "$seconds"
  thread_times "$pid" >"$work/after"
  if ! kill -0 "$pid" 2>/dev/null; then
    echo "ended early ($(tail -n1 "$work/measured.log"))" >&2
    : >"$work/threads.txt"
    echo "- -"
    pid=
    return
  fi
  local kib
  kib=$(awk '/^VmRSS/ {print $2}' "/proc/$pid/status")
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  pid=
  awk -v s="$seconds" 'NR == FNR { ns[$1] = $3; times[$1] = $4; next }
    { printf "  thread %s: %.1f%% of one core, scheduled %.0f times a second\n", $2, 100 * ($3 - ns[$1]) / 1e9 / s, ($4 - times[$1]) / s }' \
    "$work/before" "$work/after" >"$work/threads.txt"
  awk -v s="$seconds" -v kib="$kib" 'NR == FNR { ns[$1] = $3; next } { t += $3 - ns[$1] }
    END { printf "%.1f %.0f\n", 100 * t / 1e9 / s, kib / 1024 }' "$work/before" "$work/after"
}
# The subjects, each exec'd so that the process measured is the program.
run_window() { exec "$intro"; }
run_mute() { exec "$intro" --mute; }
run_dosbox() { exec dosbox -conf "$work/dosbox.conf"; }
run_adplay() { exec adplay -e nuked -O sdl -f 49716 --16bit --stereo "$root/music/song.hsc"; }
subjects=(window mute)
if command -v dosbox >/dev/null && [ -f "$dos_intro" ]; then
  mkdir "$work/dos"
  cp "$dos_intro" "$work/dos/INTRO.EXE"
  # DOSBox as it comes (cycles=auto); scripts/run-intro --dos gives it a
  # faster CPU, which costs it more.
  printf '[autoexec]\nmount c "%s"\nc:\nINTRO.EXE\n' "$work/dos" >"$work/dosbox.conf"
  subjects+=(dosbox)
fi
if command -v adplay >/dev/null; then subjects+=(adplay); fi

# The subjects are measured in turn, round after round, so that a change in
# the machine's load falls on all of them alike; each figure is the median
# of its rounds ("-" when a run ended early), with the threads of that run.
rounds=3
declare -A cpu mib median
for round in $(seq "$rounds"); do
  for subject in "${subjects[@]}"; do
    read -r c m < <(measure "run_$subject")
    cpu[$subject]+="$c "
    mib[$subject]+="$m "
    cp "$work/threads.txt" "$work/threads.$subject.$round"
  done
done
# Prints "CPU MiB round" of the subject's median run.
median_run() {
  local -a c m
  read -r -a c <<<"${cpu[$1]}"
  read -r -a m <<<"${mib[$1]}"
  case " ${c[*]} " in *" - "*) echo "- - 1"; return ;; esac
  for i in "${!c[@]}"; do echo "${c[$i]} ${m[$i]} $((i + 1))"; done | sort -g | sed -n "$(((${#c[@]} + 1) / 2))p"
}
report() {
  local c m round
  read -r c m round < <(median_run "$1")
  median[$1]=$c
  echo "$2: $c% of one core, $m MiB (rounds: ${cpu[$1]% })"
  cat "$work/threads.$1.$round"
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

report window "window with sound, $presenting"
report mute "window with --mute"
if [ -n "${cpu[dosbox]:-}" ]; then
  report dosbox "DOSBox on INTRO.EXE"
  if [ "${median[dosbox]}" != - ] && [ "${median[window]}" != - ]; then
    echo "window against DOSBox: $(ratio "${median[window]}" "${median[dosbox]}") of its CPU"
  fi
fi
if [ -n "${cpu[adplay]:-}" ]; then
  report adplay "adplay -e nuked, the same song"
  if [ "${median[adplay]}" != - ] && [ "${median[window]}" != - ] && [ "${median[mute]}" != - ]; then
    echo "the window's sound over --mute against adplay: $(awk -v w="${median[window]}" -v m="${median[mute]}" -v a="${median[adplay]}" \
      'BEGIN { printf "%.1f points, %.2fx", w - m, (w - m) / a }')"
  fi
fi

retraces=2103  # the first retrace at or after 30 s at 70.086 Hz
for kind in mp4 mkv; do
  begin=$(date +%s%N)
  "$intro" --video "$work/recording.$kind" --max-retraces 30s >/dev/null 2>&1 || true
  wall=$(( ($(date +%s%N) - begin) / 1000000 ))
  recorded=$(ffprobe -v error -count_frames -select_streams v -show_entries stream=nb_read_frames -of csv=p=0 \
    "$work/recording.$kind")
  echo "recording .$kind in the window: $recorded frames recorded of $retraces retraces, ${wall} ms of wall time for 30 s of virtual time"
done
