#!/usr/bin/env bash
# An account being typed into the chart model's list keeps its cell's editor open while the person
# is in another program, under a real window manager.
#
# Runs the program itself on a virtual X server (Xvfb, 1366x768) with the openbox window manager
# and drives it from outside with xdotool, as a person at the keyboard and the mouse: Modelos >
# Gráficos do plano, its "Relatório gráfico" (the properties of the chart), the tab "Contas",
# Alt+Z to the list, "1.1." typed over the first account; then another program's window
# activated and typed into, and the properties activated again; "1" typed: the cell's editor holds
# "1.1.1" (the keys went on after what was typed; a closed editor would have started a new edit
# with "1" alone, which Enter would store as account 1). Enter stores it: F2 on the cell opens it
# again with "1.1.1". Then F2, "2" and Alt+F: the key of the properties reaches them from the
# account being typed, and they close.
#
#   edicao_de_itens.sh LEDRA LEDRA-LAUNCHER LEDRA-EMPRESA PREPARA_RAIZ_FOCO LE_TELA
#
# The other program is `outro_programa`, built beside `le_tela`. Every wait is for a window by its
# title or for the program's process, each with a time limit; every process started here ends
# with the script.
set -uo pipefail
ledra_e2e=itens
source "$(dirname "${BASH_SOURCE[0]}")/comum.sh" "$@"
outro="$(dirname "$leitor")/outro_programa"
[ -x "$outro" ] || aborta "falta o outro programa (outro_programa) ao lado de le_tela"

inicia_programa

teclas alt+m g                       # Modelos > Gráficos do plano
sleep 3
clica 159 76                         # its tool "Relatório gráfico"
propriedades=$(janela '^Propriedades Gráficas$') || aborta "as propriedades do gráfico não apareceram"
ate 100 ativa_e "$propriedades" || aborta "as propriedades do gráfico não ficaram ativas"
sleep 0.5
clica_em "$propriedades" 110 4       # the tab "Contas"
teclas alt+z                         # the list of accounts
sleep 0.3
digita "1.1."
sleep 0.5

# Another program, typed into, and back.
"$outro" "Outro programa" >/dev/null 2>&1 &
pids+=($!)
outra=$(janela '^Outro programa$') || aborta "o outro programa não apareceu"
xdotool windowactivate --sync "$outra"
ate 100 ativa_e "$outra" || aborta "o outro programa não ficou ativo"
sleep 0.5
digita "fora"
sleep 0.3
foto outro-programa
xdotool windowactivate --sync "$propriedades"
ate 100 ativa_e "$propriedades" || aborta "as propriedades do gráfico não voltaram a ficar ativas"
sleep 0.5

digita "1"
sleep 0.3
lido=$(texto_digitado)
[ "$lido" = "1.1.1" ] ||
  erro "as teclas não seguiram a conta que a célula em edição tinha: lido \"$lido\", esperado \"1.1.1\""
teclas Return
sleep 0.5
teclas F2
sleep 0.3
lido=$(texto_digitado)
[ "$lido" = "1.1.1" ] || erro "a célula não guardou a conta digitada: lido \"$lido\", esperado \"1.1.1\""
teclas Escape
sleep 0.3

# Alt+F from an account being typed: the cell types nothing, the properties close.
teclas F2
sleep 0.3
digita "2"
sleep 0.3
teclas alt+f
ate 100 sumiu '^Propriedades Gráficas$' || erro "Alt+F com uma conta em edição não fechou as propriedades do gráfico"

vivo
if [ "$falhas" -gt 0 ]; then
  echo "$falhas falha(s)" >&2
  exit 1
fi
echo "ok: a conta em edição na lista do gráfico sobreviveu a outro programa, as teclas seguiram o que foi digitado, e Alt+F fechou as propriedades"
