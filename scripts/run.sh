#!/usr/bin/env bash
# Installs what is missing, builds ZVR, idforge and the program folder (the
# sample files and the user's guide), and starts ZVR from that folder. The
# tests and benchmarks are built by test.sh.
set -euo pipefail
BUILD_TARGETS=(ZVR idforge)
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
cd "$BUILD/bin"
exec ./ZVR "$@"
