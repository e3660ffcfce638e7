#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite. Tests that need a real GL
# context run under a virtual X server; sound tests use OpenAL Soft's null device.
# Then every unit and gui test (label "sanitize") runs again in build-asan/,
# built with AddressSanitizer and UndefinedBehaviorSanitizer (no pack of its
# own, no benchmarks; gl tests need a display and sound tests a device).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
(
  cd build
  export ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}"
  xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure --parallel "$(nproc)" --timeout 300
)

# The pack-dependent tests read the normal build's content pack.
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMF_SANITIZE=ON -DMF_BENCHMARKS=OFF \
      -DMF_PACK_DIR="$PWD/build/game" > /dev/null
cmake --build build-asan --parallel "$(nproc)" --target sanitize_tests
(
  cd build-asan
  # No suppressions: neither our code nor the system libraries it calls
  # (Qt on the offscreen platform, fontconfig) report anything today.
  export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
  export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
  export QT_QPA_PLATFORM=offscreen
  # The battle soak fights with the normal build's content pack.
  export MF_PACK_DIR="$PWD/../build/game"
  # Fewer killed saves: every child starts slower under the sanitizers.
  export MF_SAVE_KILLS=100
  # Fewer random levels for the same reason.
  export MF_RANDOM_LEVELS=1000
  ctest -L sanitize --output-on-failure --parallel "$(nproc)" --timeout 300
)

# Every fuzz target, built with clang into build-fuzz/, runs briefly (20 s
# each, several at once) from the pack's seeds; a crash, hang or sanitizer
# report fails the run and is kept under build/fuzz-findings/.
bash scripts/fuzz.sh "${MF_FUZZ_SECONDS:-20}"
