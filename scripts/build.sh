#!/usr/bin/env bash
# Installs what is missing and builds into build/plain (RelWithDebInfo): with no arguments
# everything (the programs, the sample tool, the test programs, the fuzz replay drivers and
# the benchmarks), else only the targets named, for instance
#
#   scripts/build.sh import-benchmark fuzz_containers
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
mkdir -p build
cmake -S . -B build/plain -DCMAKE_BUILD_TYPE=RelWithDebInfo > build/plain.configure.log 2>&1 ||
  { cat build/plain.configure.log; exit 1; }
cmake --build build/plain -j "${JOBS:-$(nproc)}" ${1:+--target "$@"}
