#!/usr/bin/env bash
# Every window the program opens, whole on a 1366x768 screen with the frame a real window manager
# draws: the window test janelas_na_tela_test run on a virtual X server (Xvfb, 1366x768) with the
# openbox window manager, where each window's frame is the one openbox drew, read from the X server.
#
# The window manager frames a window when it gets to it, on a loaded machine now and then halfway:
# the test is given the window manager's process, and each time it shows a long message box it holds
# the window manager still a moment (SIGSTOP, then SIGCONT) between putting the box into the frame it
# has just made and sizing and placing that frame, as a loaded machine does now and then.
#
#   janelas_na_tela.sh LEDRA LEDRA-LAUNCHER LEDRA-EMPRESA PREPARA_RAIZ_FOCO LE_TELA
#
# The test is `uitest_janelas_na_tela_test`, built beside `le_tela`. It ends with the script.
set -uo pipefail
ledra_e2e=tela
source "$(dirname "${BASH_SOURCE[0]}")/comum.sh" "$@"
teste="$(dirname "$leitor")/uitest_janelas_na_tela_test"
[ -x "$teste" ] || aborta "falta o teste das janelas (uitest_janelas_na_tela_test) ao lado de le_tela"

LEDRA_E2E_GERENCIADOR=$pid_gerenciador QT_QPA_PLATFORM=xcb timeout 600 "$teste" -platform xcb >"$trabalho/teste.log" 2>&1
resultado=$?
# a test that ended while it held the window manager still leaves it going again, so that it ends
kill -CONT "$pid_gerenciador" 2>/dev/null
grep -v '^QWARN\|^PASS' "$trabalho/teste.log" >&2
[ "$resultado" -eq 0 ] || { echo "o teste das janelas falhou ($resultado)" >&2; exit 1; }
echo "ok: cada janela inteira na tela de 1366x768 com a moldura do openbox"
