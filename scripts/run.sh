#!/usr/bin/env bash
# Installs what is missing, builds, and starts ZVR from its program folder.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
cd "$BUILD/bin"
exec ./ZVR "$@"
