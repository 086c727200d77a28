#!/usr/bin/env bash
# The batch's card opened by the person takes the keys at once, under a real window manager.
#
# Runs the program itself on a virtual X server (Xvfb, 1366x768) with the openbox window manager
# and drives it from outside with xdotool, as a person at the keyboard: batch 001 of January opened
# from the covers window, edit mode on, then
#   a) a click on an entry's "Valor" and the batch's tool "Ficha": as soon as the card is up, "07"
#      and Enter typed without a click into it go to the card's day (read back from it: "07"), and
#      the entry's amount is what it was (the keys went into the grid's "Valor" once: the journal
#      held 7,00);
#   b) a click on the batch grid's "Valor" and a digit: the digit goes to the grid (read from its
#      cell's editor, then dropped with Esc), the card stays shown and is not the active window;
#   c) the tool "Ficha" again, the card still shown: "Não" to saving what it holds, and the card
#      is active again, its day selected, and "09" typed goes there;
#   d) the card closed, dropping what it held, and opened again by a double click on the entry's
#      history: "07" and Enter go to its day, the history and the amount stay as they were;
#   e) the toolbar's calendar and calculator, each opened over the batch window, are the active
#      window;
#   f) the chart editor's tool "Saldos no ano": the balance viewer is the active window; hidden with
#      the chart editor behind another child window and shown again as it comes back to the front,
#      the viewer is not activated: the main window keeps the keys.
#
#   ficha_toma_teclado.sh LEDRA LEDRA-LAUNCHER LEDRA-EMPRESA PREPARA_RAIZ_FOCO LE_TELA
#
# Every wait is for a window by its title, for the program's process or for a state read from the
# databases, each with a time limit; every process started here ends with the script.
set -uo pipefail
ledra_e2e=ficha_teclado
source "$(dirname "${BASH_SOURCE[0]}")/comum.sh" "$@"

inicia_programa

abre_lote_001_em_edicao             # batch 001's entries, in edit mode

# The card as it comes up, and the entry it shows (by its title).
ficha_aberta() {
  ficha=$(janela '^Ficha de Lançamento: [0-9]') || aborta "$1: a ficha do lançamento não apareceu"
  registro=$(xdotool getwindowname "$ficha" | sed -n 's/^Ficha de Lançamento: 0*\([0-9][0-9]*\) .*/\1/p')
  [ -n "$registro" ] || aborta "$1: a ficha não diz o seu lançamento: $(xdotool getwindowname "$ficha")"
}
valor() { campo "$lancamentos" "SELECT Valor FROM \"Lançamentos\" WHERE Registro = $registro"; }
historico() { campo "$lancamentos" "SELECT HstDebi1 FROM \"Lançamentos\" WHERE Registro = $registro"; }
# The day the card shows: Shift+Tab back from the field Enter moved to enters the day, its text
# selected, and the text is read through the clipboard.
dia_da_ficha() {
  teclas shift+Tab End
  sleep 0.3
  texto_digitado
}
ferramenta_ficha() { clica_em "$principal" 138 76; }   # the batch window's tool "Ficha"
valor_da_linha() { clica_em "$principal" 1003 131; }    # row 1's "Valor" in the batch grid

# a) The tool "Ficha" from the entry's "Valor", and the day typed at once.
valor_da_linha
ferramenta_ficha
ficha_aberta a
antes=$(valor)
historico_antes=$(historico)
sleep 0.3
digita 07
teclas Return
sleep 1
foto a-digitado
ativa_e "$ficha" || erro "a: a ficha aberta pela ferramenta não é a janela ativa (ativa: $(xdotool getactivewindow getwindowname 2>/dev/null))"
[ "$(valor)" = "$antes" ] || erro "a: o valor do lançamento $registro mudou para $(valor) (era $antes): as teclas foram para a grade"
if ativa_e "$ficha"; then
  lido=$(dia_da_ficha)
  [ "$lido" = "07" ] || erro "a: o dia da ficha tem \"$lido\", não \"07\""
fi

# b) A click on the batch grid and a digit: the grid's.
valor_da_linha
ate 100 ativa_e "$principal" || erro "b: a janela principal não ficou ativa com o clique na grade"
digita 5
sleep 0.5
lido=$(texto_digitado)
[ "$lido" = "5" ] || erro "b: o editor da célula \"Valor\" tem \"$lido\", não \"5\""
teclas Escape
sleep 0.5
visivel '^Ficha de Lançamento: [0-9]' || erro "b: a ficha sumiu com o clique na grade"
ativa_e "$ficha" && erro "b: a ficha voltou a ser a janela ativa depois do clique na grade"
[ "$(valor)" = "$antes" ] || erro "b: o valor do lançamento $registro mudou para $(valor) (era $antes)"

# c) The tool again, the card shown: it loads the entry again ("Não" to saving the day typed in
# a), and is active again, the day selected for what is typed.
ferramenta_ficha
pergunta recarregar alt+n
ate 100 ativa_e "$ficha" || erro "c: a ficha pedida de novo não ficou ativa"
sleep 0.5
digita 09
sleep 0.3
foto c-digitado
lido=$(texto_digitado)
[ "$lido" = "09" ] || erro "c: o dia da ficha pedida de novo tem \"$lido\", não \"09\""

# d) The card closed by Esc (what it held dropped, "Não" to saving it if asked), and opened by a double click on
# the entry's history.
ativa_e "$ficha" || xdotool windowactivate --sync "$ficha"
teclas Escape
if ate 20 visivel '^Ledra$'; then pergunta descartar alt+n; fi
ate 100 sumiu '^Ficha de Lançamento' || aborta "d: a ficha não fechou"
ate 100 ativa_e "$principal" || aborta "d: a janela principal não ficou ativa"
clica_duplo 466 131                  # row 1's history
ficha_aberta d
sleep 0.3
digita 07
teclas Return
sleep 1
foto d-digitado
ativa_e "$ficha" || erro "d: a ficha aberta pelo duplo clique não é a janela ativa (ativa: $(xdotool getactivewindow getwindowname 2>/dev/null))"
[ "$(valor)" = "$antes" ] || erro "d: o valor do lançamento $registro mudou para $(valor) (era $antes)"
[ "$(historico)" = "$historico_antes" ] || erro "d: o histórico do lançamento $registro mudou para \"$(historico)\""
if ativa_e "$ficha"; then
  lido=$(dia_da_ficha)
  [ "$lido" = "07" ] || erro "d: o dia da ficha tem \"$lido\", não \"07\""
fi

# e) The toolbar's calendar and calculator, opened from the batch window (the card closed first).
ativa_e "$ficha" || xdotool windowactivate --sync "$ficha"
teclas Escape
if ate 20 visivel '^Ledra$'; then pergunta descartar-de-novo alt+n; fi
ate 100 sumiu '^Ficha de Lançamento' || aborta "e: a ficha não fechou"
for ferramenta in "477 Calendário" "510 Calculadora"; do
  x=${ferramenta%% *}
  titulo=${ferramenta#* }
  valor_da_linha
  ate 100 ativa_e "$principal" || erro "e: a janela principal não ficou ativa com o clique na grade"
  clica_em "$principal" "$x" 17
  aberta=$(janela "^$titulo\$") || { erro "e: \"$titulo\" não apareceu"; continue; }
  ate 50 ativa_e "$aberta" || erro "e: \"$titulo\", aberta pela barra, não é a janela ativa"
  teclas Escape
  ate 100 sumiu "^$titulo\$" || erro "e: \"$titulo\" não fechou com Esc"
done

# f) The chart editor's tool "Saldos no ano": the balance viewer is the active window. Shown again
# only because the chart editor came back to the front (from the covers window, by the menu), it
# is not: the main window keeps the keys.
teclas alt+e p                       # Edição > Plano de contas
barreira
clica_em "$principal" 479 76         # its tool "Saldos no ano"
visor=$(janela '^Saldos .*de [0-9]') || aborta "f: o visor de saldos não apareceu"
ate 50 ativa_e "$visor" || erro "f: o visor de saldos aberto pela ferramenta não é a janela ativa"
teclas alt+e l c                     # the covers window to the front: the viewer is hidden
barreira
ate 50 sumiu '^Saldos .*de [0-9]' || erro "f: o visor de saldos ficou com o plano atrás"
teclas alt+e p                       # the chart editor again: the viewer with it, the keys not
barreira
ate 50 visivel '^Saldos .*de [0-9]' || erro "f: o visor de saldos não voltou com o plano de contas"
sleep 0.5
ativa_e "$principal" || erro "f: o visor mostrado de novo com o plano tomou as teclas (ativa: $(xdotool getactivewindow getwindowname 2>/dev/null))"

if [ "$falhas" -gt 0 ]; then
  echo "$falhas falha(s)" >&2
  exit 1
fi
echo "ok: a ficha aberta pela ferramenta, pedida de novo ou aberta pelo duplo clique recebe as teclas digitadas de imediato; a grade clicada depois recebe as suas"
