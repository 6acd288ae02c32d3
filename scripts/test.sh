#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
#
# The Wine tests run the i686 product under wine32 where this machine runs
# 32-bit programs, and its x86-64 twin (the windows64 preset, a test build
# that is not shipped) under wine64 where it does not; the choice is made by
# trying (tests/wine/wine_env.sh). ZORVANE_WINE_BUILD=win64 forces the twin,
# win32 the product.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

source tests/wine/wine_env.sh
if wine_env_choose_build; then
  echo "test: the Wine tests run under $ZORVANE_WINE_ARCH"
else
  # Not left out: the Wine tests run anyway and fail with the reason.
  echo "test: no Wine can run the Wine tests here; they will fail" >&2
fi
wine_build=$(wine_env_build_folder)

# The cross builds first: the native build's tests check and run what they
# made. The twin is always built, so that the 64-bit code keeps compiling.
cmake --preset windows
cmake --build --preset windows
cmake --preset windows64
cmake --build --preset windows64

cmake --preset native -DZORVANE_WINDOWS_BUILD="$PWD/build/windows" \
  -DZORVANE_WINE_TEST_BUILD="$PWD/$wine_build"
cmake --build --preset native

# The Wine tests apart and verbose, so that the log shows which build and
# which Wine they ran and each of their steps; every run happens either way.
code=0
ctest --preset native -LE wine || code=$?
ctest --preset native -L wine --no-tests=error --verbose || code=$?

# The native tests once more under AddressSanitizer and UndefinedBehaviorSanitizer
# (no Wine tests: the sanitizers watch our own code).
cmake --preset native-sanitize
cmake --build --preset native-sanitize
ctest --preset native-sanitize || code=$?
exit "$code"
