#!/usr/bin/env bash
# A window the batch's card opens gives the keys back to the card as it closes, and the balance
# viewer's Shift+Esc gives them to the chart editor, under a real window manager.
#
# Runs the program itself on a virtual X server (Xvfb, 1366x768) with the openbox window manager
# and drives it from outside with xdotool, as a person at the keyboard: batch 001 of January opened
# from the covers window, edit mode on, a click on entry 1's "Valor" and the batch's tool "Ficha";
# in the card, then
#   a) F3 in the debit's "Reduzido": the account picker, closed by Esc, and "40050" typed at once:
#      the card is the active window and its "Reduzido" holds "40050"; Enter, and the entry's
#      amount in the journal is what it was (the keys went into the batch grid's "Valor" once);
#   b) the same with the picker closed by a pick (an account chosen by the arrows and Enter);
#   c) F3 in the debit's first history line: the history picker, closed by Esc, and "40050" and
#      Enter typed at once: the entry's amount is what it was;
#   d) the chart editor's tool "Saldos no ano", the viewer active; Shift+Esc: the main window is
#      the active window, and Down moves the chart's cursor, not the viewer's (the chart's current
#      cell, copied by Ctrl+C, is the next row's, and Up brings back the first).
#
#   teclado_apos_seletor.sh LEDRA LEDRA-LAUNCHER LEDRA-EMPRESA PREPARA_RAIZ_FOCO LE_TELA
#
# Every wait is for a window by its title, for the program's process or for a state read from the
# databases, each with a time limit; every process started here ends with the script.
set -uo pipefail
ledra_e2e=teclado_seletor
source "$(dirname "${BASH_SOURCE[0]}")/comum.sh" "$@"

inicia_programa

abre_lote_001_em_edicao             # batch 001's entries, in edit mode
clica_em "$principal" 1003 131       # row 1's "Valor" in the batch grid
clica_em "$principal" 138 76         # the batch window's tool "Ficha"
ficha=$(janela '^Ficha de Lançamento: [0-9]') || aborta "a ficha do lançamento não apareceu"
registro=$(xdotool getwindowname "$ficha" | sed -n 's/^Ficha de Lançamento: 0*\([0-9][0-9]*\) .*/\1/p')
[ -n "$registro" ] || aborta "a ficha não diz o seu lançamento: $(xdotool getwindowname "$ficha")"
ate 100 ativa_e "$ficha" || aborta "a ficha aberta pela ferramenta não ficou ativa"
valor() { campo "$lancamentos" "SELECT Valor FROM \"Lançamentos\" WHERE Registro = $registro"; }
antes=$(valor)

# The picker the card opens, closed by the keys given; then "40050" typed at once, read back from
# the box that has the keys, and Enter. A box the card shows for the code typed is answered.
#   depois_do_seletor PASSO TITULO TECLAS...
depois_do_seletor() {
  local passo=$1 titulo=$2 seletor lido
  shift 2
  teclas F3
  seletor=$(janela "$titulo") || aborta "$passo: \"$titulo\" não apareceu"
  ate 100 ativa_e "$seletor" || xdotool windowactivate --sync "$seletor"
  sleep 0.5
  teclas "$@"
  digita 40050
  ate 100 sumiu "$titulo" || aborta "$passo: \"$titulo\" não fechou"
  sleep 0.5
  foto "$passo-digitado"
  if ativa_e "$ficha"; then
    lido=$(texto_digitado)
    [ "$lido" = "40050" ] || erro "$passo: a caixa da ficha com as teclas tem \"$lido\", não \"40050\""
  else
    erro "$passo: a ficha não é a janela ativa depois do seletor (ativa: $(xdotool getactivewindow getwindowname 2>/dev/null))"
  fi
  teclas Return
  sleep 1
  if visivel '^Ledra$'; then pergunta "$passo-caixa" Return; fi
  [ "$(valor)" = "$antes" ] || erro "$passo: o valor do lançamento $registro mudou para $(valor) (era $antes): as teclas foram para a grade"
  # the card back to its entry as stored, for the next step
  ativa_e "$ficha" || xdotool windowactivate --sync "$ficha"
  teclas Escape
  if ate 20 visivel '^Ledra$'; then pergunta "$passo-descartar" alt+n; fi
}

# a) the debit's "Reduzido", F3, Esc.
reduzido_do_debito() {
  ate 100 sumiu '^Ficha de Lançamento' || true
  visivel '^Ficha de Lançamento: [0-9]' || {
    clica_em "$principal" 1003 131
    clica_em "$principal" 138 76
    ficha=$(janela '^Ficha de Lançamento: [0-9]') || aborta "a ficha não voltou"
  }
  ate 100 ativa_e "$ficha" || xdotool windowactivate --sync "$ficha"
  teclas alt+v Tab Tab               # "Valor", past "1. Debitar:" to its "Reduzido"
}
reduzido_do_debito
depois_do_seletor a '^Seleção de Conta' Escape

# b) the same, an account picked by Enter (the third row, "CAIXA GERAL": the first two are groups).
reduzido_do_debito
depois_do_seletor b '^Seleção de Conta' Down Down Return

# c) the debit's first history line, F3, Esc.
reduzido_do_debito
teclas Tab Tab                       # "Conta", then the first history line
depois_do_seletor c '^Histórico' Escape

# d) The chart editor's tool "Saldos no ano", and Shift+Esc back to the chart. The chart's current
# cell is read by its own copy (Ctrl+C) before the viewer opens, after Down and after Up again.
ate 100 sumiu '^Ficha de Lançamento' || true
teclas alt+e p                       # Edição > Plano de contas
barreira
copia() {
  teclas ctrl+c
  sleep 0.3
  "$leitor" area
}
linha1=$(copia)
[ -n "$linha1" ] || aborta "d: a cópia da célula atual do plano veio vazia"
clica_em "$principal" 479 76         # its tool "Saldos no ano"
visor=$(janela '^Saldos .*de [0-9]') || aborta "d: o visor de saldos não apareceu"
ate 50 ativa_e "$visor" || erro "d: o visor de saldos aberto pela ferramenta não é a janela ativa"
teclas shift+Escape
ate 50 ativa_e "$principal" || erro "d: Shift+Esc deixou ativa a janela $(xdotool getactivewindow getwindowname 2>/dev/null)"
teclas Down
linha2=$(copia)
teclas Up
de_volta=$(copia)
foto d-depois
[ "$linha2" != "$linha1" ] && [ "$de_volta" = "$linha1" ] ||
  erro "d: as setas não moveram o cursor do plano (célula atual: \"$linha1\", depois de Down: \"$linha2\", depois de Up: \"$de_volta\")"

if [ "$falhas" -gt 0 ]; then
  echo "$falhas falha(s)" >&2
  exit 1
fi
echo "ok: depois dos seletores da ficha as teclas digitadas de imediato vão para a ficha; Shift+Esc no visor dá as teclas ao plano"
