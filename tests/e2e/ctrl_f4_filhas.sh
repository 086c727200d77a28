#!/usr/bin/env bash
# Ctrl+F4 closes every child window as its "Fechar" does under a real window manager, where the
# system's own key for a child window's close is Ctrl+W alone: the window test ctrl_f4_filhas_test
# run on a virtual X server (Xvfb, 1366x768) with the openbox window manager.
#
#   ctrl_f4_filhas.sh LEDRA LEDRA-LAUNCHER LEDRA-EMPRESA PREPARA_RAIZ_FOCO LE_TELA
#
# The test is `uitest_ctrl_f4_filhas_test`, built beside `le_tela`. It ends with the script.
set -uo pipefail
ledra_e2e=ctrl_f4
source "$(dirname "${BASH_SOURCE[0]}")/comum.sh" "$@"
teste="$(dirname "$leitor")/uitest_ctrl_f4_filhas_test"
[ -x "$teste" ] || aborta "falta o teste (uitest_ctrl_f4_filhas_test) ao lado de le_tela"

QT_QPA_PLATFORM=xcb timeout 600 "$teste" -platform xcb >"$trabalho/teste.log" 2>&1
resultado=$?
grep -v '^QWARN\|^PASS\|^QDEBUG' "$trabalho/teste.log" >&2
[ "$resultado" -eq 0 ] || { echo "o teste de Ctrl+F4 falhou ($resultado)" >&2; exit 1; }
echo "ok: cada janela filha fecha por Ctrl+F4 como pelo seu Fechar, com a moldura do openbox"
