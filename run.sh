#!/usr/bin/env bash
# Installs what is missing, builds, creates the demo data root when there is none and starts the
# program through the launcher.
set -euo pipefail
raiz="$(cd "$(dirname "$0")" && pwd)"
"$raiz/scripts/deps.sh"
"$raiz/scripts/build.sh"
exec "${LEDRA_BUILD_DIR:-$raiz/build}/ledra" "$@"
