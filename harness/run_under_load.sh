#!/usr/bin/env bash
# Runs one end-to-end test binary over and over on two processors kept busy,
# as a loaded 2-core CI machine is, to tell how often a rare failure comes.
#
#   harness/run_under_load.sh OUT BINARY FILTER COPIES RUNS [CORES]
#
# COPIES loops run at once, each running BINARY --gtest_filter=FILTER RUNS
# times, all pinned to CORES (default 0,1) beside one busy loop per core.
# Each run has a folder OUT/cK-rN, its working folder, kept if it failed
# (with its output and whatever record the test left); OUT/results.txt
# holds one line per run: copy, run, exit status, seconds.
set -u
if [ $# -lt 5 ]; then
  sed -n '2,12p' "$0" >&2
  exit 2
fi
out=$1 binary=$(realpath "$2") filter=$3 copies=$4 runs=$5 cores=${6:-0,1}
mkdir -p "$out"
load=()
for core in ${cores//,/ }; do
  taskset -c "$core" bash -c 'while :; do :; done' &
  load+=($!)
done
trap 'kill "${load[@]}" 2>/dev/null' EXIT

loop() {
  local copy=$1 run folder start status
  for ((run = 1; run <= runs; run++)); do
    folder="$out/c$copy-r$run"
    mkdir -p "$folder"
    start=$(date +%s)
    (cd "$folder" && taskset -c "$cores" "$binary" --gtest_filter="$filter" >output.txt 2>&1)
    status=$?
    echo "c$copy r$run status=$status $(($(date +%s) - start))s" >>"$out/results.txt"
    [ "$status" -eq 0 ] && rm -rf "$folder"
  done
}

loops=()
for ((copy = 1; copy <= copies; copy++)); do
  loop "$copy" &
  loops+=($!)
done
wait "${loops[@]}"
echo "$(grep -c 'status=0 ' "$out/results.txt") of $((copies * runs)) runs passed" | tee -a "$out/results.txt"
