#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

# The cross build first: the native build's Wine tests run what it made.
cmake --preset windows
cmake --build --preset windows

cmake --preset native -DZORVANE_WINDOWS_BUILD="$PWD/build/windows"
cmake --build --preset native
ctest --preset native

# The native tests once more under AddressSanitizer and UndefinedBehaviorSanitizer
# (no Wine tests: the sanitizers watch our own code).
cmake --preset native-sanitize
cmake --build --preset native-sanitize
ctest --preset native-sanitize
