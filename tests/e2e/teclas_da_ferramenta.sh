#!/usr/bin/env bash
# The companion card's own access keys come before the main window's menus, under a real window
# manager.
#
# Runs the program itself on a virtual X server (Xvfb, 1366x768) with the openbox window manager
# and drives it from outside with xdotool, as a person at the keyboard: batch 001 of January opened
# from the covers window, edit mode on, an entry's card opened by the batch's tool "Ficha", then
#   a) Tab from the card's day to "Documento", and Alt+P: the card's "Padrão" opens the standard
#      entries ("Lançamentos Padrão"), never the main window's menu "Processo" (whose first item,
#      with Enter, would start a closing run); Esc gives the keys back to the card;
#   b) Alt+O from the same box: the card's "Opcionais" ("Opcionais para lançamento"), Esc;
#   c) F10 from the same box: the program's calculator over the card, Esc, and the card active
#      again;
#   d) the card closed, the chart editor's balance viewer, which has no E of its own: Alt+E still opens the main
#      window's "Edição", whose "Lançamentos > Capa de Lotes" brings the covers window to the front
#      (the viewer goes with the chart editor behind it).
#
#   teclas_da_ferramenta.sh LEDRA LEDRA-LAUNCHER LEDRA-EMPRESA PREPARA_RAIZ_FOCO LE_TELA
#
# Every wait is for a window by its title or for the program's process, each with a time limit;
# every process started here ends with the script.
set -uo pipefail
ledra_e2e=teclas_ferramenta
source "$(dirname "${BASH_SOURCE[0]}")/comum.sh" "$@"

inicia_programa

abre_lote_001_em_edicao             # batch 001's entries, in edit mode
clica_em "$principal" 1003 131       # row 1's "Valor" in the batch grid
clica_em "$principal" 138 76         # the batch window's tool "Ficha"
ficha=$(janela '^Ficha de Lançamento: [0-9]') || aborta "a ficha do lançamento não apareceu"
ate 100 ativa_e "$ficha" || aborta "a ficha não ficou ativa"
sleep 0.5

# A box of the card by its access key, answered with Esc; the card active again after it.
#   caixa_da_ficha PASSO TECLA TITULO
caixa_da_ficha() {
  local caixa
  vivo
  ativa_e "$ficha" || aborta "$1: a ficha não é a janela ativa"
  teclas "$2"
  if ! caixa=$(janela "$3"); then
    foto "$1-sem-caixa"
    erro "$1: $2 na ficha não abriu \"$3\" (um menu da janela principal?)"
    teclas Escape Escape
    sleep 0.5
    return
  fi
  ate 100 ativa_e "$caixa" || xdotool windowactivate --sync "$caixa"
  sleep 0.3
  teclas Escape
  ate 100 sumiu "$3" || aborta "$1: \"$3\" não fechou com Esc"
  ate 100 ativa_e "$ficha" || erro "$1: a ficha não voltou a ser a janela ativa"
  sleep 0.3
}

teclas Tab                           # from the day to "Documento"
sleep 0.3
caixa_da_ficha a alt+p '^Lançamentos Padrão$'
caixa_da_ficha b alt+o '^Opcionais para lançamento$'
caixa_da_ficha c F10 '^Calculadora$'

# d) The balance viewer and a letter of the main window's menus.
teclas Escape                        # the card closed, nothing changed on it
if ate 20 visivel '^Ledra$'; then pergunta descartar alt+n; fi
ate 100 sumiu '^Ficha de Lançamento' || aborta "d: a ficha não fechou"
ate 100 ativa_e "$principal" || aborta "d: a janela principal não ficou ativa"
teclas alt+e p                       # Edição > Plano de contas
barreira
clica_em "$principal" 479 76         # its tool "Saldos no ano"
visor=$(janela '^Saldos .*de [0-9]') || aborta "d: o visor de saldos não apareceu"
ate 50 ativa_e "$visor" || xdotool windowactivate --sync "$visor"
sleep 0.3
teclas alt+e l c
barreira
ate 50 sumiu '^Saldos .*de [0-9]' || erro "d: Alt+E do visor de saldos não abriu o menu Edição da janela principal"

if [ "$falhas" -gt 0 ]; then
  echo "$falhas falha(s)" >&2
  exit 1
fi
echo "ok: Alt+P e Alt+O de uma caixa da ficha abrem as janelas da ficha, F10 a calculadora; Alt+E do visor de saldos abre o menu Edição"
