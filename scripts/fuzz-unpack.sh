#!/usr/bin/env bash
# Fuzzes the ZIP control's unpacking: arbitrary bytes as "tmp.zip" on the
# simulated machine, with AddressSanitizer and UndefinedBehaviorSanitizer.
#
#   scripts/fuzz-unpack.sh [seconds]     (default 60)
#
# Builds with clang and libFuzzer into build/fuzz (its own build folder),
# seeds from the hostile archives of the tests, keeps the growing corpus in
# build/fuzz/corpus across runs, and leaves any input that broke a promise in
# build/fuzz/findings/. Ends with libFuzzer's exit code.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-60}"
build="$PWD/build/fuzz"

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DZORVANE_FUZZ=ON -DZORVANE_TESTS=OFF >/dev/null
cmake --build "$build" --target unpack_fuzzer write_unpack_seeds -- -j"${ZORVANE_JOBS:-4}"

rm -rf "$build/seeds"
mkdir -p "$build/seeds" "$build/corpus" "$build/findings"
"$build/tests/zip/write_unpack_seeds" "$build/seeds"

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
exec "$build/tests/zip/unpack_fuzzer" \
  -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 \
  -artifact_prefix="$build/findings/" -dict=tests/zip/zip.dict \
  "$build/corpus" "$build/seeds"
