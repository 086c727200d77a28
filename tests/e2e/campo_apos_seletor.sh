#!/usr/bin/env bash
# A box or picker the batch's card opens from a field, answered without a pick, gives the field back
# as the person left it, under a real window manager: what is typed at once goes on after what was
# typed before, and the field's leave afterwards checks and stores what was typed.
#
# Runs the program itself on a virtual X server (Xvfb, 1366x768) with the openbox window manager
# and drives it from outside with xdotool, as a person at the keyboard: batch 001 of January opened
# from the covers window, edit mode on, a click on entry 1's "Valor" and the batch's tool "Ficha";
# in the card, then
#   a) entry 1, the debit's first history line: "COMPRA DE MASCARAS" typed, F3 (the history
#      picker), Esc, " CAIXA 50" typed at once: the line reads "COMPRA DE MASCARAS CAIXA 50"; Tab
#      and Alt+K: the entry's debit history in the journal is that text (in the letter case of the
#      user's options);
#   b) entry 2, the debit's "Reduzido": "40020" typed over the account shown (40050), F3 (the
#      account picker), Esc, Tab and Alt+K: the entry's debit account in the journal is 4.1.1, the
#      one typed;
#   c) the insertion card (the batch's tool "Inserir"), a new entry typed, its debit's first history
#      line "PAGO EM DINHEIRO", Alt+O ("Opcionais", which leaves the field first: the options'
#      letter case makes it "Pago em dinheiro"), Esc, " A VISTA" typed at once: the line reads
#      "Pago em dinheiro A VISTA"; Alt+K: the new entry is stored with that history.
#
# Each card's Ok posts what it saves (the user's options), so each road has an entry of its own.
#
#   campo_apos_seletor.sh LEDRA LEDRA-LAUNCHER LEDRA-EMPRESA PREPARA_RAIZ_FOCO LE_TELA
#
# Every wait is for a window by its title, for the program's process or for a state read from the
# databases, each with a time limit; every process started here ends with the script.
set -uo pipefail
ledra_e2e=campo_seletor
source "$(dirname "${BASH_SOURCE[0]}")/comum.sh" "$@"

inicia_programa

abre_lote_001_em_edicao             # batch 001's entries, in edit mode

registro=
# The card of the entry on grid row Y (its "Valor" cell's place in the main window), opened from the
# batch window's tool, active, the focus in the debit's "Reduzido" (its text selected as the person
# enters it).
reduzido_do_debito() {
  ate 100 sumiu '^Ficha de Lançamento' || true
  clica_em "$principal" 1003 "$1"    # the row's "Valor" in the batch grid
  clica_em "$principal" 138 76       # the batch window's tool "Ficha"
  ficha=$(janela '^Ficha de Lançamento: [0-9]') || aborta "a ficha do lançamento não apareceu"
  registro=$(xdotool getwindowname "$ficha" | sed -n 's/^Ficha de Lançamento: 0*\([0-9][0-9]*\) .*/\1/p')
  [ -n "$registro" ] || aborta "a ficha não diz o seu lançamento: $(xdotool getwindowname "$ficha")"
  ate 100 ativa_e "$ficha" || xdotool windowactivate --sync "$ficha"
  teclas alt+v Tab Tab               # "Valor", past "1. Debitar:" to its "Reduzido"
}
minusculas() { tr '[:upper:]' '[:lower:]' <<<"$1"; }
lancamento() { campo "$lancamentos" "SELECT $1 FROM \"Lançamentos\" WHERE Registro = $registro"; }

# The box or picker (by its title) opened by the keys given, closed by Esc; then the keys typed at
# once.
#   pela_caixa PASSO TITULO TECLA TEXTO
pela_caixa() {
  local passo=$1 titulo=$2 tecla=$3 texto=$4 caixa
  teclas "$tecla"
  caixa=$(janela "$titulo") || aborta "$passo: \"$titulo\" não apareceu"
  ate 100 ativa_e "$caixa" || xdotool windowactivate --sync "$caixa"
  sleep 0.5
  teclas Escape
  [ -n "$texto" ] && digita "$texto"
  ate 100 sumiu "$titulo" || aborta "$passo: \"$titulo\" não fechou"
  sleep 0.5
  foto "$passo-digitado"
  ate 50 ativa_e "$ficha" || erro "$passo: a ficha não é a janela ativa depois da caixa"
}
# The field the keys are in reads `esperado`.
le_campo() {
  local passo=$1 esperado=$2 lido
  lido=$(texto_digitado)
  [ "$lido" = "$esperado" ] || erro "$passo: o campo tem \"$lido\", não \"$esperado\""
}
# Tab out of the field, and the card's Ok (Alt+K): saved and closed.
grava() {
  local passo=$1
  teclas Tab
  sleep 0.3
  teclas alt+k
  ate 100 sumiu '^Ficha de Lançamento' || aborta "$passo: a ficha não fechou com Alt+K"
  sleep 0.5
}

# a) a history typed, F3, Esc, typed on.
reduzido_do_debito 131
teclas Tab Tab                       # "Conta", then the first history line
digita "COMPRA DE MASCARAS"
pela_caixa a '^Histórico' F3 " CAIXA 50"
le_campo a "COMPRA DE MASCARAS CAIXA 50"
grava a
h=$(lancamento HstDebi1)
[ "$(minusculas "$h")" = "compra de mascaras caixa 50" ] || erro "a: o histórico gravado é \"$h\""

# b) a reduced code typed over the one shown, F3, Esc, Tab: the account typed is stored.
reduzido_do_debito 165
digita 40020
pela_caixa b '^Seleção de Conta' F3 ""
le_campo b "40020"
grava b
d=$(lancamento Debite)
[ "$d" = "12" ] || erro "b: a conta de débito gravada é a de código $d, não a 4.1.1 (código 12) digitada"

# c) the insertion card: a history typed, "Opcionais" by its key, Esc, typed on.
ate 100 sumiu '^Ficha de Lançamento' || true
clica_em "$principal" 86 76          # the batch window's tool "Inserir"
ficha=$(janela '^Ficha de Lançamento: NOVA') || aborta "c: a ficha de inserção não apareceu"
ate 100 ativa_e "$ficha" || xdotool windowactivate --sync "$ficha"
teclas alt+v
digita 55
teclas Tab Tab                       # past "1. Debitar:" to its "Reduzido"
digita 40050
teclas Tab Tab                       # "Conta", then the first history line
digita "PAGO EM DINHEIRO"
pela_caixa c '^Opcionais para lançamento' alt+o " A VISTA"
le_campo c "Pago em dinheiro A VISTA"   # as its leave wrote it (the options' letter case), typed on
teclas Tab Tab                       # past "2. Creditar:" to its "Reduzido"
digita 10020
teclas Tab Tab                       # "Conta", then the credit's first history line
digita "CAIXA"
teclas Tab
sleep 0.3
teclas alt+k
ate 100 sumiu '^Ficha de Lançamento' || aborta "c: a ficha de inserção não fechou com Alt+K"
sleep 0.5
registro=$(campo "$lancamentos" "SELECT MAX(Registro) FROM \"Lançamentos\"")
h=$(lancamento HstDebi1)
[ "$(minusculas "$h")" = "pago em dinheiro a vista" ] || erro "c: o histórico gravado é \"$h\""

if [ "$falhas" -gt 0 ]; then
  echo "$falhas falha(s)" >&2
  exit 1
fi
echo "ok: o campo da ficha volta de cada caixa como estava, e o que foi digitado é gravado"
