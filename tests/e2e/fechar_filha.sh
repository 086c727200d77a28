#!/usr/bin/env bash
# A child window closed by its title bar's button with a cell still being typed in, as the only
# child window, under a real window manager: what was typed is stored as Enter would store it, and a
# value the window refuses keeps the window on the cell with the text.
#
# Runs the program itself on a virtual X server (Xvfb, 1366x768) with the openbox window manager
# and drives it from outside with xdotool, as a person with the mouse and the keyboard: Edição >
# Lançamentos > Capa de Lotes, batch 001 of January,
#   a) "CAPA DIGITADA" typed into the cover's description and left in edit, the window's title bar
#      button: the window closes and the cover's description is the one typed;
#   b) the covers again, "45" typed into its day (January has 31) and left in edit, the title bar
#      button: the refusal's box ("Dia inválido para o mês."), answered, and the window stays with
#      the cell in edit, the keys going on in it ("45" rubbed out and "7" typed), the title bar
#      button again: the day is 7;
#   c) the covers again, the batch's entries opened from it (a double click), the covers closed, so
#      that the batch's window is the only child window; "Editar", "360" typed into the first
#      entry's "Valor" and left in edit, the window's title bar button: the entry's amount is 360;
#   d) the covers again, "CAPA POR CTRL F4" typed into the description and left in edit, Ctrl+F4:
#      the description typed is stored by the close itself (before any other command could end
#      the edit), and the window is gone: a letter and Enter typed after it land in no cover.
#
#   fechar_filha.sh LEDRA LEDRA-LAUNCHER LEDRA-EMPRESA PREPARA_RAIZ_FOCO LE_TELA
#
# The child windows are no windows of the display (xdotool does not see them): what they did is read
# from the databases. Every wait is for a window by its title, for the program's process or for a
# state read from the databases, each with a time limit; every process started here ends with the
# script.
set -uo pipefail
ledra_e2e=fechar_filha
source "$(dirname "${BASH_SOURCE[0]}")/comum.sh" "$@"

capa() { campo "$lancamentos" "SELECT \"$1\" FROM CapaLote WHERE \"Mês\" = 1 AND Lote = 1"; }
valor() { campo "$lancamentos" 'SELECT printf("%.2f", Valor) FROM "Lançamentos" WHERE Registro = 1'; }
[ "$(valor)" = "300.00" ] || aborta "o primeiro lançamento do lote 001 não vale 300,00: $(valor)"

inicia_programa

# The covers window opens at the top left of the window area, its title bar's button at (1079, 49)
# of the main window; batch 001's row at y 133, its description at x 166 and its day at x 327.
abre_capas() {
  teclas alt+e l c                   # Edição > Lançamentos > Capa de Lotes
  barreira
}
fecha_capas() {
  clica 1079 49
  barreira
}

# a) the description typed, the title bar's button.
abre_capas a
clica 166 133
digita "CAPA DIGITADA"
sleep 0.5
foto a-digitado
fecha_capas
ate 100 test "$(capa Descrição)" = "CAPA DIGITADA"
[ "$(capa Descrição)" = "CAPA DIGITADA" ] ||
  erro "a: a descrição gravada é \"$(capa Descrição)\", não a digitada: o fechamento pela barra de título a perdeu"

# b) a day the month has not, the title bar's button: the refusal keeps the window and the edit,
# where the keys go on.
abre_capas b
clica 327 133
digita "45"
sleep 0.5
foto b-digitado
clica 1079 49
if ! caixa=$(janela '^Ledra$'); then
  erro "b: o dia recusado não foi dito: a capa de lotes fechou sem uma palavra"
else
  ate 100 ativa_e "$caixa" || xdotool windowactivate --sync "$caixa"
  teclas Return
  ate 100 sumiu '^Ledra$' || aborta "b: a caixa da recusa não fechou"
  ate 100 ativa_e "$principal" || aborta "b: a janela principal não voltou a ficar ativa"
  sleep 1
  teclas BackSpace BackSpace
  digita "7"
  sleep 0.5
  fecha_capas
  ate 100 test "$(capa Dia)" = 7
  [ "$(capa Dia)" = 7 ] || erro "b: o dia gravado é \"$(capa Dia)\", não o corrigido (7): a edição recusada não ficou aberta"
fi

# c) the batch's window as the only child window: its title bar's button at (1059, 49), the first
# entry's "Valor" at (1002, 131), its "Editar" at (33, 76).
abre_capas c
clica_duplo 480 133                  # batch 001's "Débitos": the batch's entries
barreira
abre_capas c                         # the covers to the front, and closed
fecha_capas
clica 33 76                          # the batch window's "Editar"
clica 1002 131
digita "360"
sleep 0.5
foto c-digitado
clica 1059 49
barreira
ate 100 test "$(valor)" = "360.00"
[ "$(valor)" = "360.00" ] ||
  erro "c: o valor do lançamento é $(valor), não o digitado (360,00): o fechamento pela barra de título o perdeu"

# d) the description typed, Ctrl+F4 from the cell being typed in.
abre_capas d
clica 166 133
digita "CAPA POR CTRL F4"
sleep 0.5
foto d-digitado
teclas ctrl+F4
# no menu or box before the look: a command would end the edit itself, Ctrl+F4 dead or not
ate 100 test "$(capa Descrição)" = "CAPA POR CTRL F4"
[ "$(capa Descrição)" = "CAPA POR CTRL F4" ] ||
  erro "d: a descrição gravada é \"$(capa Descrição)\", não a digitada: Ctrl+F4 com a célula em edição não fechou a janela ou a perdeu"
# the covers closed, the keys have no cover to go to: were it still open, its description cell,
# still in edit, would take "Z" and Enter would store it
digita "Z"
teclas Return
barreira
[ "$(capa Descrição)" = "CAPA POR CTRL F4" ] ||
  erro "d: a capa de lotes continuou aberta depois de Ctrl+F4: a descrição passou a \"$(capa Descrição)\""

if [ "$falhas" -gt 0 ]; then
  echo "$falhas falha(s)" >&2
  exit 1
fi
echo "ok: a capa de lotes e a janela do lote, únicas janelas filhas, fechadas pela barra de título e por Ctrl+F4 gravaram o que se digitava, e o dia recusado manteve a janela com a célula em edição"
