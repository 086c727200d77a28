#!/usr/bin/env bash
# What was typed into a box stays, and the keys typed next go on after it, when the focus comes
# back to the box, under a real window manager.
#
# Runs the program itself on a virtual X server (Xvfb, 1366x768) with the openbox window manager
# and drives it from outside with xdotool, as a person at the keyboard: "Processo > Apuração de
# resultado", Alt+H to its "Histórico" (the text it holds selected, so the word typed replaces it),
# "Venda" typed; then the roads that take the focus away from the box for a moment and give it
# back, after each of which the keys typed next must go on after what the box holds (its text read
# through the clipboard):
#   a) another program: its window activated and typed into, then the closing window activated
#      again;
#   b) F10, the program's calculator, closed with Esc;
#   c) the box's context menu (the Menu key), closed with Esc;
#   d) the closing window minimised by the window manager, then restored;
# and e) the person's own Tab out of the box and Shift+Tab back into it: the text is selected, so
# the word typed replaces it.
#
#   caixa_de_volta.sh LEDRA LEDRA-LAUNCHER LEDRA-EMPRESA PREPARA_RAIZ_FOCO LE_TELA OUTRO_PROGRAMA
#
# Every wait is for a window by its title or for the program's process, each with a time limit;
# every process started here ends with the script.
set -uo pipefail
ledra_e2e=volta
outro=${6:?falta o outro programa (outro_programa)}
source "$(dirname "${BASH_SOURCE[0]}")/comum.sh" "$@"

inicia_programa

teclas alt+p Home Return             # Processo > Apuração de resultado
apuracao=$(janela '^Apuração do Resultado$') || aborta "a apuração do resultado não apareceu"
ate 100 ativa_e "$apuracao" || aborta "a apuração do resultado não ficou ativa"
sleep 0.5
teclas alt+h                         # "Histórico", its text selected
sleep 0.3
digita "Venda"
esperado="Venda"
sleep 0.3
lido=$(texto_digitado)
[ "$lido" = "$esperado" ] || aborta "o histórico digitado não substituiu o texto que tinha: lido \"$lido\""

# The keys typed after a road: they must go on after what the box holds.
continua() {
  local passo=$1 mais=$2 lido
  ate 100 ativa_e "$apuracao" || erro "$passo: a apuração do resultado não voltou a ficar ativa"
  sleep 0.5
  digita "$mais"
  esperado="$esperado$mais"
  sleep 0.3
  lido=$(texto_digitado)
  if [ "$lido" != "$esperado" ]; then
    erro "$passo: as teclas não seguiram o que o histórico tinha: lido \"$lido\", esperado \"$esperado\""
    esperado=$lido
  fi
}

# a) another program, typed into, and back.
"$outro" "Outro programa" >/dev/null 2>&1 &
pids+=($!)
outra=$(janela '^Outro programa$') || aborta "a: o outro programa não apareceu"
xdotool windowactivate --sync "$outra"
ate 100 ativa_e "$outra" || aborta "a: o outro programa não ficou ativo"
sleep 0.5
digita "fora"
sleep 0.3
xdotool windowactivate --sync "$apuracao"
continua "a (outro programa)" " 2"

# b) the calculator.
teclas F10
calculadora=$(janela '^Calculadora$') || aborta "b: a calculadora não apareceu"
ate 100 ativa_e "$calculadora" || aborta "b: a calculadora não ficou ativa"
sleep 0.5
teclas Escape
ate 100 sumiu '^Calculadora$' || aborta "b: a calculadora não fechou com Esc"
continua "b (calculadora)" " 3"

# c) the box's context menu.
teclas Menu
sleep 0.8
foto menu
teclas Escape
continua "c (menu de contexto)" " 4"

# d) minimised and restored.
xdotool windowminimize --sync "$apuracao"
sleep 0.5
xdotool windowactivate --sync "$apuracao"
continua "d (minimizada e restaurada)" " 5"

# e) the person's own Tab out and Shift+Tab back: the text selected, replaced by what is typed.
teclas Tab
sleep 0.3
teclas shift+Tab
sleep 0.3
digita "Fim"
sleep 0.3
lido=$(texto_digitado)
[ "$lido" = "Fim" ] || erro "e: voltar à caixa por Shift+Tab não selecionou o seu texto: lido \"$lido\""

vivo
if [ "$falhas" -gt 0 ]; then
  echo "$falhas falha(s)" >&2
  exit 1
fi
echo "ok: as teclas seguiram o histórico depois de outro programa, da calculadora, do menu de contexto e da janela restaurada; Shift+Tab o selecionou"
