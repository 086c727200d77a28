#!/usr/bin/env bash
# Text still being typed in a report model's cell survives the program's own question at the exit,
# under a real window manager.
#
# Runs the program itself on a virtual X server (Xvfb, 1366x768) with the openbox window manager
# and drives it from outside with xdotool, as a person at the keyboard: Impressão > Balancete
# periódico, a note typed into a cell of its model and left in edit; then the main window closed by
# the window manager (Alt+F4):
#   a) "Não" to "Deseja encerrar o sistema?": the program goes on, and the note is the model's (the
#      model counts as changed);
#   b) the exit again, "Sim": the model's save question comes (it would not for a model the note
#      never reached), "Não" to it, and the program ends.
#
#   edicao_aberta.sh LEDRA LEDRA-LAUNCHER LEDRA-EMPRESA PREPARA_RAIZ_FOCO
#
# Every wait is for a window by its title or for the program's process, each with a time limit;
# every process started here ends with the script.
set -uo pipefail
ledra_e2e=edicao
source "$(dirname "${BASH_SOURCE[0]}")/comum.sh" "$@"

inicia_programa

teclas alt+i o                       # Impressão > Balancete periódico
sleep 2
clica 70 221                         # a cell of the model's structure
xdotool type --delay 80 "Nota do auditor"
sleep 0.5

# a) "Não" to 1002: the program stays.
teclas alt+F4
pergunta encerrar-nao alt+n
sleep 1
fim && aborta "a: o programa terminou depois de \"Não\""

# b) the exit again, "Sim": the model's question follows, then "Não" ends the program.
xdotool windowactivate --sync "$principal"
ate 100 ativa_e "$principal" || aborta "b: a janela principal não ficou ativa"
teclas alt+F4
pergunta encerrar-sim alt+s
sleep 2
if fim; then
  erro "b: o programa terminou sem perguntar se salva o modelo: a nota digitada se perdeu"
else
  pergunta salvar-modelo alt+n
  ate 300 fim || erro "b: o programa não terminou depois de \"Não\" à pergunta do modelo"
fi

if [ "$falhas" -gt 0 ]; then
  echo "$falhas falha(s)" >&2
  exit 1
fi
echo "ok: a nota em edição sobreviveu à pergunta da saída, e o modelo alterado foi perguntado"
