#!/usr/bin/env bash
# Formats every C++ file of the repository with the root .clang-format.
#   bash scripts/format.sh           rewrites files in place
#   bash scripts/format.sh --check   lists the files that differ and fails if any do
set -euo pipefail
cd "$(dirname "$0")/.."
command -v clang-format >/dev/null || bash scripts/setup-deps.sh
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = "--check" ]; then
  # Each difference is a warning naming its file.
  mapfile -t differ < <(printf '%s\0' "${files[@]}" |
    xargs -0 -n 50 -P "$(nproc)" clang-format --dry-run 2>&1 | sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: warning:.*/\1/p' | sort -u)
  if [ ${#differ[@]} -gt 0 ]; then
    echo "These files differ from clang-format (run bash scripts/format.sh):"
    printf '  %s\n' "${differ[@]}"
    exit 1
  fi
  echo "formatting: ${#files[@]} files as clang-format has them"
  exit 0
fi
printf '%s\0' "${files[@]}" | xargs -0 -n 50 -P "$(nproc)" clang-format -i
