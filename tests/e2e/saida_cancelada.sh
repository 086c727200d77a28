#!/usr/bin/env bash
# "Cancelar" at the program's exit keeps the program, under a real window manager.
#
# Runs the program itself on a virtual X server (Xvfb, 1366x768) with the openbox window manager
# and drives it from outside with xdotool, as a person at the keyboard: the text viewer opened
# (Ferramentas > Visualizador de texto, its Open dialog cancelled) and a line typed into it; then
# the main window closed by the window manager (Alt+F4):
#   a) "Sim" to "Deseja encerrar o sistema?", then "Cancelar" to the viewer's save question: the
#      program goes on, and the text typed is still there to be saved (a later "Sim" writes it);
#   b) closed again, "Sim" and "Sim": the text is written to "NovoArq.Txt" and the program ends.
#
#   saida_cancelada.sh LEDRA LEDRA-LAUNCHER LEDRA-EMPRESA PREPARA_RAIZ_FOCO
#
# Every wait is for a window by its title, for the program's process or for a file, each with a
# time limit; every process started here ends with the script.
set -uo pipefail
ledra_e2e=saida
source "$(dirname "${BASH_SOURCE[0]}")/comum.sh" "$@"

novo="$raiz/Ledra/Textos/NovoArq.Txt"
rm -f "$novo"

inicia_programa

# The viewer: its first activation opens the file dialog, which is cancelled.
teclas alt+f v                       # Ferramentas > Visualizador de texto
dialogo=$(janela ' do Usuário$') || aborta "o diálogo de arquivo do visualizador não apareceu"
ate 100 ativa_e "$dialogo" || xdotool windowactivate --sync "$dialogo"
sleep 0.5
teclas Escape
ate 100 sumiu ' do Usuário$' || aborta "o diálogo de arquivo não fechou"
ate 100 ativa_e "$principal" || aborta "a janela principal não voltou a ficar ativa"
sleep 1
xdotool type --delay 80 "Nada se perde"
sleep 0.5

# a) "Sim" to 1002, "Cancelar" (Esc) to the save question: the program stays.
xdotool windowactivate --sync "$principal"
teclas alt+F4
pergunta encerrar alt+s
pergunta salvar-cancelar Escape
sleep 2
kill -0 "$pid_programa" 2>/dev/null || aborta "o programa terminou depois de \"Cancelar\" na pergunta de salvar"
visivel '^LEDRA - Contabilidade Gerencial$' || erro "a janela principal sumiu depois de \"Cancelar\""
[ ! -e "$novo" ] || erro "o texto foi gravado sem que se pedisse"

# b) the exit again, "Sim" and "Sim": the text typed in a) is written, and the program ends.
xdotool windowactivate --sync "$principal"
ate 100 ativa_e "$principal" || aborta "a janela principal não voltou a ficar ativa"
teclas alt+F4
pergunta encerrar-de-novo alt+s
pergunta salvar alt+s
ate 300 fim || erro "o programa não terminou depois de \"Sim\" e \"Sim\""
ate 100 test -e "$novo" || erro "o texto não foi gravado"
grep -q "Nada se perde" "$novo" 2>/dev/null || erro "o texto gravado não é o digitado: $(cat "$novo" 2>/dev/null)"

if [ "$falhas" -gt 0 ]; then
  echo "$falhas falha(s)" >&2
  exit 1
fi
echo "ok: \"Cancelar\" na saída manteve o programa e o texto digitado"
