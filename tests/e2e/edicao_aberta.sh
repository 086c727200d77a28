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
#   b) a formula the grid refuses ("=1+(") typed into the cell and left in edit, the exit again:
#      the refusal's box, answered, and the program stays with the edit open and the focus in it,
#      so the keys typed next ("1)") land in the cell and mend the formula;
#   c) the exit again, "Sim": the model's save question comes (it would not for a model the note
#      never reached), "Não" to it, and the program ends. (Were the keys of b) lost, the exit
#      would meet the refused formula again and show its box, not the question.)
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

# b) a refused formula in edit at the exit: its box, then the keys go on into the cell.
xdotool windowactivate --sync "$principal"
ate 100 ativa_e "$principal" || aborta "b: a janela principal não ficou ativa"
clica 70 221
xdotool type --delay 80 "=1+("
sleep 0.5
teclas alt+F4
pergunta recusa Return
ate 100 ativa_e "$principal" || aborta "b: a janela principal não voltou a ficar ativa"
sleep 1
fim && aborta "b: o programa terminou com a fórmula recusada"
xdotool type --delay 80 "1)"
sleep 0.5

# c) the exit again, "Sim": the model's question follows, then "Não" ends the program.
teclas alt+F4
pergunta encerrar-sim alt+s
sleep 2
if fim; then
  erro "c: o programa terminou sem perguntar se salva o modelo: a nota digitada se perdeu"
else
  pergunta salvar-modelo alt+n
  ate 300 fim || erro "c: o programa não terminou depois de \"Não\" à pergunta do modelo"
fi

if [ "$falhas" -gt 0 ]; then
  echo "$falhas falha(s)" >&2
  exit 1
fi
echo "ok: a nota em edição sobreviveu à pergunta da saída, e o modelo alterado foi perguntado"
