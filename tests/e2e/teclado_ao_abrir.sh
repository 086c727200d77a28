#!/usr/bin/env bash
# A report model opened from the menu by the keyboard takes the keys at once, under a real window
# manager.
#
# Runs the program itself on a virtual X server (Xvfb, 1366x768) with the openbox window manager
# and drives it from outside with xdotool, as a person at the keyboard: Impressão > Balancete
# periódico by Alt+I and O, then, with no click, "abc" typed: the model's current cell is in edit
# with "abc" (the editor's text read through the clipboard); Down ends that edit and goes to the
# cell below, and "zz" typed there opens its edit with "zz".
#
#   teclado_ao_abrir.sh LEDRA LEDRA-LAUNCHER LEDRA-EMPRESA PREPARA_RAIZ_FOCO LE_TELA
#
# Every wait is for a window by its title or for the program's process, each with a time limit;
# every process started here ends with the script.
set -uo pipefail
ledra_e2e=teclado
source "$(dirname "${BASH_SOURCE[0]}")/comum.sh" "$@"

inicia_programa

teclas alt+i o                       # Impressão > Balancete periódico
sleep 2
digita "abc"
sleep 0.5
lido=$(texto_digitado)
[ "$lido" = "abc" ] || erro "as teclas digitadas ao abrir o modelo não chegaram à célula: lido \"$lido\", esperado \"abc\""

teclas Down
sleep 0.3
digita "zz"
sleep 0.5
lido=$(texto_digitado)
[ "$lido" = "zz" ] || erro "depois de Seta abaixo, as teclas não chegaram à célula de baixo: lido \"$lido\", esperado \"zz\""
vivo

if [ "$falhas" -gt 0 ]; then
  echo "$falhas falha(s)" >&2
  exit 1
fi
echo "ok: o modelo aberto pelo menu recebeu as teclas na célula atual e na de baixo"
