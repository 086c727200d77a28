#!/usr/bin/env bash
# A key typed as a box closes reaches the window the keyboard goes back to, under a real window
# manager: the window test teclas_de_caixa_fechada_test run on a virtual X server (Xvfb, 1366x768)
# with openbox, where its key is typed from outside by xdotool and reaches the program through the
# X server, addressed to the box that has the keyboard.
#
#   teclas_de_caixa_fechada.sh LEDRA LEDRA-LAUNCHER LEDRA-EMPRESA PREPARA_RAIZ_FOCO LE_TELA
#
# The test is `uitest_teclas_de_caixa_fechada_test`, built beside `le_tela`. It ends with the script.
set -uo pipefail
ledra_e2e=caixa_fechada
source "$(dirname "${BASH_SOURCE[0]}")/comum.sh" "$@"
teste="$(dirname "$leitor")/uitest_teclas_de_caixa_fechada_test"
[ -x "$teste" ] || aborta "falta o teste (uitest_teclas_de_caixa_fechada_test) ao lado de le_tela"

QT_QPA_PLATFORM=xcb timeout 120 "$teste" -platform xcb >"$trabalho/teste.log" 2>&1
resultado=$?
grep -v '^QWARN\|^PASS' "$trabalho/teste.log" >&2
grep -q '^SKIP' "$trabalho/teste.log" && { echo "o teste foi pulado: não achou o servidor X" >&2; exit 1; }
[ "$resultado" -eq 0 ] || { echo "o teste das teclas de uma caixa fechada falhou ($resultado)" >&2; exit 1; }
echo "ok: a tecla digitada quando a caixa fecha vai para a janela que recebe o teclado de volta"
