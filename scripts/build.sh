#!/usr/bin/env bash
# Configures and builds Tevrin. Usage: scripts/build.sh [--sanitize]
# The normal build goes to build/, the sanitizer build to build-asan/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir="$root/build"
extra=()
if [ "${1:-}" = "--sanitize" ]; then
  build_dir="$root/build-asan"
  extra+=(-DTEVRIN_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug)
else
  extra+=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
fi
if [ -n "${CI:-}" ]; then extra+=(-DTEVRIN_WERROR=ON); fi
cmake -S "$root" -B "$build_dir" "${extra[@]}" >/dev/null
cmake --build "$build_dir" -j"$(nproc)"
