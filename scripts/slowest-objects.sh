#!/usr/bin/env bash
# Lists the objects that took longest in the last build, from Ninja's log, so the
# next slow header is found in a minute.
#   bash scripts/slowest-objects.sh [build folder] [count]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/test}
count=${2:-20}
log="$build/.ninja_log"
[ -f "$log" ] || { echo "no Ninja log in $build (build first)" >&2; exit 1; }
# .ninja_log (v5): start end mtime output hash, times in milliseconds. A target
# built twice appears twice; the last line is the last build.
awk -F'\t' '!/^#/ { took[$4] = ($2 - $1) / 1000 }
    END { for (o in took) { total += took[o]; printf "%8.1f s  %s\n", took[o], o }
          printf "%8.1f s  total of %d outputs (summed; runs overlap)\n", total, length(took) > "/dev/stderr" }' "$log" |
  sort -rn | head -n "$count"
