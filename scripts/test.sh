#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite. Tests that need a real GL
# context run under a virtual X server; sound tests use OpenAL Soft's null device.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
cd build
export ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}"
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure --parallel "$(nproc)" --timeout 300
