#!/usr/bin/env bash
# Sets up, builds and starts the game with the default content pack.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
exec build/game/morrowfen "$@"
