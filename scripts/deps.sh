#!/usr/bin/env bash
# Installs, through apt-get, whatever the build and the tests need and this machine lacks.
set -euo pipefail
pacotes=(
  build-essential cmake ninja-build ccache pkg-config
  libsqlite3-dev nlohmann-json3-dev libxlsxwriter-dev
  qt6-base-dev qt6-charts-dev libqt6opengl6-dev libgl-dev qt6-translations-l10n adwaita-icon-theme
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libreoffice-calc-nogui
  poppler-utils
  xvfb openbox xdotool sqlite3 libxcb1-dev
)
if [ "${LEDRA_DEPS_EXTRA:-}" != "" ]; then
  read -r -a extra <<<"$LEDRA_DEPS_EXTRA"
  pacotes+=("${extra[@]}")
fi
faltam=()
for p in "${pacotes[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || faltam+=("$p")
done
if [ ${#faltam[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -q
  $sudo apt-get install -y -q --no-install-recommends "${faltam[@]}"
fi
