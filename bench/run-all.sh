#!/usr/bin/env bash
# Builds the benches in release and runs every one of them in one go, so the
# figures of the README's performance table come from one run on one machine.
# Each program's console table goes to build/bench-results/<program>.txt and
# the machine and its load are written at the top of summary.txt.
# Extra arguments go to every bench program (e.g. --benchmark_repetitions=5).
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/bench-release
out=build/bench-results
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAMVO_TESTS=OFF -DTAMVO_BENCH=ON >/dev/null
cmake --build "$build"
mkdir -p "$out"
{
  echo "date: $(date -u '+%Y-%m-%d %H:%M UTC')"
  echo "cpu: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ //'), $(nproc) cores"
  echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
} >"$out/summary.txt"
for program in "$build"/bench/bench_*; do
  [ -x "$program" ] || continue
  name=$(basename "$program")
  echo "== $name (load $(cut -d' ' -f1 /proc/loadavg))" | tee -a "$out/summary.txt"
  "$program" --benchmark_repetitions=3 --benchmark_report_aggregates_only=true --benchmark_color=false "$@" \
    >"$out/$name.txt" 2>&1 || echo "   $name failed: see $out/$name.txt" | tee -a "$out/summary.txt"
  grep -E "_median|_mean" "$out/$name.txt" | sed 's/^/   /' >>"$out/summary.txt" || true
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)" >>"$out/summary.txt"
for script in bench/*.sh; do
  [ "$script" = bench/run-all.sh ] && continue
  echo "(also: bash $script, run on its own)" >>"$out/summary.txt"
done
cat "$out/summary.txt"
