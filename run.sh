#!/usr/bin/env bash
# Installs what is missing, builds the programs (not the tests: ./test.sh builds those), creates the
# demo data root when there is none and starts the program through the launcher, as the demo user
# with full rights.
#
#   LEDRA_BUILD_DIR  build folder (default: build/)
#   LEDRA_DEMO_DIR   demo data root (default: ~/LedraDemo); a folder that already holds a data
#                    root is used as it is (a root made by ledra-empresa too)
set -euo pipefail
raiz="$(cd "$(dirname "$0")" && pwd)"
"$raiz/scripts/deps.sh"
"$raiz/scripts/build.sh" ledra ledra-launcher ledra-demo ledra-empresa
build="${LEDRA_BUILD_DIR:-$raiz/build}"
demo="${LEDRA_DEMO_DIR:-$HOME/LedraDemo}"
# The user is the one whose preferences the demo root holds (kUsuarioDemo of src/demo/GeradorDemo.h).
"$build/ledra-demo" "$demo"
exec "$build/ledra-launcher" --raiz "$demo" --usuario 0001 --nome "Usuário Demonstração" \
  --direitos-completos --bit 1 --programa "$build/ledra"
