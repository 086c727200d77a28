#!/usr/bin/env bash
# Every window the program opens, whole on a 1366x768 screen with the frame a real window manager
# draws: the window test janelas_na_tela_test run on a virtual X server (Xvfb, 1366x768) with the
# openbox window manager, where each window's frame is the one openbox drew.
#
#   janelas_na_tela.sh LEDRA LEDRA-LAUNCHER LEDRA-EMPRESA PREPARA_RAIZ_FOCO LE_TELA
#
# The test is `uitest_janelas_na_tela_test`, built beside `le_tela`. It ends with the script.
set -uo pipefail
ledra_e2e=tela
source "$(dirname "${BASH_SOURCE[0]}")/comum.sh" "$@"
teste="$(dirname "$leitor")/uitest_janelas_na_tela_test"
[ -x "$teste" ] || aborta "falta o teste das janelas (uitest_janelas_na_tela_test) ao lado de le_tela"

QT_QPA_PLATFORM=xcb timeout 600 "$teste" -platform xcb >"$trabalho/teste.log" 2>&1
resultado=$?
grep -v '^QWARN\|^PASS' "$trabalho/teste.log" >&2
[ "$resultado" -eq 0 ] || { echo "o teste das janelas falhou ($resultado)" >&2; exit 1; }
echo "ok: cada janela inteira na tela de 1366x768 com a moldura do openbox"
