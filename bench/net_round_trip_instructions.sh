#!/usr/bin/env bash
# Instructions a GET round trip costs the client's thread, through
# net::HttpClient and through a bare libcurl handle, in one process
# (bench_net_round_trip's countedRoundTrips under valgrind's callgrind):
# with the server answering at once and 100 µs after each request.
# Usage: bench/net_round_trip_instructions.sh [bench program] [runs]
set -euo pipefail
program=${1:-build/bench/bench/bench_net_round_trip}
runs=${2:-3}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
requests=1000
for delay in 0 100; do
    for run in $(seq "$runs"); do
        file="$out/callgrind.$delay.$run"
        valgrind --tool=callgrind --callgrind-out-file="$file" "$program" \
            --benchmark_filter="countedRoundTrips/$delay/" >/dev/null 2>&1
        inclusive() {
            callgrind_annotate --inclusive=yes --threshold=100 "$file" |
                awk -v name="$1" 'index($0, name) && !found { gsub(",", "", $1); print $1; found = 1 }'
        }
        client=$(inclusive 'clientBlock')
        bare=$(inclusive 'bareBlock')
        awk -v d="$delay" -v c="$client" -v b="$bare" -v n="$requests" \
            'BEGIN { printf "delay %3d us: client %7.0f, bare %7.0f instructions a request, ratio %.3f\n", d, c / n, b / n, c / b }'
    done
done
