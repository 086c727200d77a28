#!/usr/bin/env bash
# A storing button pressed with Space (the keyboard road the window's own focus order gives) stores,
# is up again and leaves the keyboard to what comes next, under a real window manager.
#
# Runs the program itself on a virtual X server (Xvfb, 1366x768) with the openbox window manager
# and drives it from outside with xdotool, as a person at the keyboard:
#   a) batch 001 of January in edit mode, the batch's tool "Inserir"; in the insertion card a whole
#      entry typed, Enter in the credit's history (the card moves to "Inserir + 1"), Space and at
#      once the next entry's day, as one burst at 30 ms a key: the entry stored as typed, the day
#      in the next entry. That one typed whole, Enter, Space and nothing after: the entry stored,
#      and Esc then closes the card.
#   b) Edição > Fórmulas: a formula typed in its cell and stored, the focus moved to "Ordenar" by
#      Tab, Space and at once a formula and Enter: the rows sorted, the formula typed after Space
#      stored in the record the cursor is on.
#
#   tecla_espaco_guarda.sh LEDRA LEDRA-LAUNCHER LEDRA-EMPRESA PREPARA_RAIZ_FOCO LE_TELA
#
# Every wait is for a window by its title, for the program's process or for a state read from the
# databases, each with a time limit; every process started here ends with the script.
set -uo pipefail
ledra_e2e=tecla_espaco
source "$(dirname "${BASH_SOURCE[0]}")/comum.sh" "$@"

inicia_programa

# ---------------------------------------------------------------- a) the insertion card
abre_ficha

# The rest of an entry after its amount, the credit's first history last.
resto_do_lancamento() {
  teclas Tab Tab
  digita 40050
  teclas Tab Tab
  digita "PAGO EM DINHEIRO"
  teclas Tab Tab
  digita 10020
  teclas Tab Tab
  digita "CAIXA"
}

teclas alt+d
digita 03
teclas Tab
digita 100
resto_do_lancamento
# Enter in the credit's history (the card moves on as Tab does, to "Inserir + 1"), then
# Space and at once the next day: one burst.
antes=$(ultimo)
xdotool key --delay 30 Return space 2 5
ate 100 test "$(ultimo)" != "$antes" || aborta "a: Espaço em \"Inserir + 1\" não gravou o lançamento"
gravado=$(ultimo)
sleep 1
foto a-espaco
h=$(lancamento "$gravado" HstCred1)
[ "$(minusculas "$h")" = "caixa" ] || erro "a: o histórico do crédito gravado é \"$h\", não \"CAIXA\""
[ "$(lancamento "$gravado" Valor)" = "100.0" ] || erro "a: o valor gravado é $(lancamento "$gravado" Valor)"
ate 50 ativa_e "$ficha" || erro "a: a ficha não é a janela ativa depois do Espaço"
lido=$(texto_digitado)
[ "$lido" = "25" ] || erro "a: o dia do lançamento seguinte tem \"$lido\", não \"25\""

# That entry whole, Space on "Inserir + 1" and nothing after it: stored; Esc closes the card.
teclas Tab
digita 120
resto_do_lancamento
antes=$(ultimo)
xdotool key --delay 30 Return space
ate 100 test "$(ultimo)" != "$antes" || aborta "a: o segundo Espaço em \"Inserir + 1\" não gravou o lançamento"
gravado=$(ultimo)
[ "$(lancamento "$gravado" Dia)" = "25" ] || erro "a: o dia gravado é $(lancamento "$gravado" Dia), não 25"
[ "$(lancamento "$gravado" Valor)" = "120.0" ] || erro "a: o valor gravado é $(lancamento "$gravado" Valor)"
sleep 1
teclas Escape
ate 100 sumiu '^Ficha de Lançamento' || erro "a: a ficha não fechou com Esc depois do Espaço"
barreira

# ---------------------------------------------------------------- b) the formulas' "Ordenar"
basico="$raiz/Ledra/Basico/LedraDbe.Mdb"
formula() { campo "$basico" "SELECT \"Descrição\" FROM \"Fórmulas\" WHERE \"Código\" = $1"; }
teclas alt+e d f                     # Edição > Dados básico do sistema > Fórmulas
formulas=$(janela '^Fórmulas do Usuário$') || aborta "b: o cadastro de fórmulas não apareceu"
ate 100 ativa_e "$formulas" || xdotool windowactivate --sync "$formulas"
sleep 1
teclas alt+r                         # "Registro": the grid's cursor to formula 3
digita 3
# Tab past "Códigos" and "Localizar" to "Ordenar", Space, and at once formula 3's text and Enter.
xdotool key --delay 30 Tab Tab Tab space
xdotool type --delay 30 XYZ
xdotool key --delay 30 Return
ate 100 test "$(formula 3)" = XYZ || erro "b: a fórmula 3 gravada é \"$(formula 3)\", não XYZ"
foto b-ordenar
teclas Escape
ate 100 sumiu '^Fórmulas do Usuário$' || erro "b: o cadastro de fórmulas não fechou com Esc"

if [ "$falhas" -gt 0 ]; then
  echo "$falhas falha(s)" >&2
  exit 1
fi
echo "ok: o botão que grava, apertado com Espaço, grava e deixa o teclado ao que vem depois"
