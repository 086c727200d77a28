#!/usr/bin/env bash
# Esc closes each picker of the "Seleção" menu and gives the keys back to the main window, under a
# real window manager (a picker's activation is the window manager's).
#
# Runs the program itself on a virtual X server (Xvfb, 1366x768) with the openbox window manager
# and drives it from outside with xdotool, as a person at the keyboard: on a company made by
# ledra-empresa and opened on January, each of "Seleção > Período de lançamento", "Seleção >
# Empresa fonte de trabalho" and "Seleção > Moeda de trabalho" opened, its list with the keys, Down
# and Esc: the picker is gone, the main window is the active window and its menus take the keys
# typed next (Ajuda > Bruvi opens the about box), and the period the program keeps for the user is
# still January of company 7 (nothing was picked).
#
#   esc_nos_seletores.sh LEDRA LEDRA-LAUNCHER LEDRA-EMPRESA PREPARA_RAIZ_FOCO
#
# Every wait is for a window by its title or for a state read from the X server or the files, each
# with a time limit; every process started here ends with the script.
set -uo pipefail
ledra_e2e=esc_seletores
source "$(dirname "${BASH_SOURCE[0]}")/comum.sh" "$@"

inicia_programa

preferencias=$(find "$raiz" -path '*Usuarios*' -type f | head -1)
[ -n "$preferencias" ] || aborta "as preferências do usuário não foram achadas"
periodo() { head -1 "$preferencias" | tr -d '"\r'; }
[ "$(periodo)" = 01/2025-007 ] || aborta "o programa não abriu em janeiro: \"$(periodo)\""

#   esc_no_seletor PASSO LETRA TITULO
esc_no_seletor() {
  local passo=$1 letra=$2 titulo=$3 seletor
  teclas alt+s "$letra"
  seletor=$(janela "$titulo") || aborta "$passo: \"$titulo\" não apareceu"
  ate 100 ativa_e "$seletor" || aborta "$passo: \"$titulo\" não ficou ativa"
  sleep 0.5
  teclas Down Escape
  if ! ate 100 sumiu "$titulo"; then
    erro "$passo: Esc não fechou \"$titulo\""
    foto "$passo-aberto"
    xdotool windowactivate --sync "$seletor" 2>/dev/null
    teclas alt+F4                    # the close box, for the next step
    ate 100 sumiu "$titulo" || aborta "$passo: \"$titulo\" não fechou nem pela caixa de fechar"
  fi
  ate 100 ativa_e "$principal" ||
    erro "$passo: depois do Esc a janela ativa é \"$(xdotool getactivewindow getwindowname 2>/dev/null)\", não a principal"
  barreira                           # the main window's menus take the keys typed next
  [ "$(periodo)" = 01/2025-007 ] || erro "$passo: o período ficou \"$(periodo)\": o Esc escolheu algo"
}

esc_no_seletor período p '^Seleção de Período$'
esc_no_seletor empresa e '^Seleção de Empresas$'
esc_no_seletor moeda m '^Seleção de Moedas$'

vivo
if [ "$falhas" -gt 0 ]; then
  echo "$falhas falha(s)" >&2
  exit 1
fi
echo "ok: Esc fechou os seletores de período, empresa e moeda e as teclas voltaram à janela principal"
