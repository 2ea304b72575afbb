#!/usr/bin/env bash
# Builds every test with AddressSanitizer and UndefinedBehaviorSanitizer and runs them.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup-deps.sh
build=build/test
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g1 -O1" \
  -DTAMVO_SANITIZE=ON -DTAMVO_TESTS=ON -DTAMVO_BENCH=OFF
cmake --build "$build"
cd "$build"
ctest --output-on-failure -j "$(nproc)" "$@"
