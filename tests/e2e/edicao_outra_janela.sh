#!/usr/bin/env bash
# A note still being typed in a report model's cell survives the person going to another child
# window of the program and back, under a real window manager.
#
# Runs the program itself on a virtual X server (Xvfb, 1366x768) with the openbox window manager
# and drives it from outside with xdotool, as a person at the keyboard: Impressão > Lucros ou
# prejuízos, then Impressão > Balancete periódico, whose model's cell A4 gets "Nota B", left in
# edit; then
#   a) Ctrl+Tab: the other model's window has the keys (Ctrl+C there copies its own cell); Ctrl+Tab
#      again: the balance's cell is still in edit with the note, the cursor after it;
#   b) the Janelas menu by the keyboard (Alt+J, the other window's item), then the menu again to
#      the balance's item: the keys are back in the cell's editor, " X" typed goes on after the
#      note;
#   c) Enter stores it: the cell reads "Nota B X";
#   d) Janelas > Horizontal puts the balance's window below the other: "Nota G" typed into its cell
#      A4 (left in edit), a click into the other window's grid, then a click on the balance's
#      title bar to come back: the cell is still in edit with the note, " X" goes on after it;
#   e) "Nota S" typed into A4 (left in edit), then a click on the balance's own tool "Salvar
#      Como", a file named in its dialog: the model saved holds "Nota S".
# The cell's editor and the cells are read through the clipboard (each read after keys that change
# what it would hold, so that a read of nothing is not taken for the text).
#
#   edicao_outra_janela.sh LEDRA LEDRA-LAUNCHER LEDRA-EMPRESA PREPARA_RAIZ_FOCO LE_TELA
#
# Every wait is for a window by its title or for the program's process, each with a time limit;
# every process started here ends with the script.
set -uo pipefail
ledra_e2e=outra_janela
source "$(dirname "${BASH_SOURCE[0]}")/comum.sh" "$@"

inicia_programa

teclas alt+i j                       # Impressão > Lucros ou prejuízos
barreira
teclas alt+i o                       # Impressão > Balancete periódico
barreira
clica 70 221                         # the cell A4 of the model's structure
digita "Nota B"
sleep 0.5

# The clipboard after Ctrl+C in the window that has the keys.
copia() {
  teclas ctrl+c
  sleep 0.3
  "$leitor" area
}
# Back in the balance's window: its cell still in edit with what was typed, the keys after it.
confere() {
  local passo=$1 esperado=$2 lido
  sleep 0.5
  foto "$passo"
  lido=$(texto_digitado)
  [ "$lido" = "$esperado" ] ||
    erro "$passo: a célula em edição tem \"$lido\" ao voltar, esperado \"$esperado\": o que foi digitado se perdeu"
}

# a) Ctrl+Tab to the other window and back.
teclas ctrl+Tab
sleep 1
lido=$(copia)
[ "$lido" = "00001" ] || erro "a: Ctrl+Tab não levou as teclas à outra janela (copiado \"$lido\")"
teclas ctrl+Tab
confere "a (Ctrl+Tab e de volta)" "Nota B"

# b) the Janelas menu: its last items are the windows in the order they opened.
teclas alt+j Up Up Return            # Lucros ou prejuízos
sleep 1
foto "b (na outra janela)"
teclas alt+j Up Return               # Balancete periódico
sleep 0.5
digita " X"
confere "b (menu Janelas e de volta)" "Nota B X"

# c) Enter stores the note in the cell.
teclas Return
sleep 0.5
clica 70 221
lido=$(copia)
[ "$lido" = "Nota B X" ] || erro "c: a célula guardou \"$lido\", esperado \"Nota B X\""

# d) the windows one above the other (the balance's below, its cell A4 at 70,552 and its title bar
#    at y 380); a cell of the other window's grid clicked, then the balance's title bar.
teclas alt+j h                       # Janelas > Horizontal
sleep 1
clica 70 552
digita "Nota G"
sleep 0.3
clica 70 237                         # the other window's cell A5
sleep 0.5
foto "d (na outra janela)"
clica 300 380                        # the balance's title bar
sleep 0.5
digita " X"
confere "d (outra janela e de volta pela barra de título)" "Nota G X"
teclas Return
sleep 0.3

# e) "Salvar Como" on the balance's tool bar, the note still in edit.
clica 70 552
digita "Nota S"
sleep 0.3
clica 915 407                        # the balance's tool "Salvar Como"
dialogo=$(janela '^Salvar Como') || aborta "e: o diálogo Salvar Como não apareceu"
ate 100 ativa_e "$dialogo" || xdotool windowactivate --sync "$dialogo"
sleep 0.3
teclas ctrl+a
digita "$trabalho/nota_salva"
teclas Return
ate 100 sumiu '^Salvar Como' || aborta "e: o diálogo Salvar Como não fechou"
sleep 0.5
salvo=$(ls "$trabalho"/nota_salva.* 2>/dev/null | head -1)
if [ -z "$salvo" ]; then
  erro "e: nenhum modelo foi salvo"
elif ! grep -q "Nota S" "$salvo"; then
  erro "e: o modelo salvo em $salvo não tem a nota digitada \"Nota S\""
fi

if [ "$falhas" -gt 0 ]; then
  echo "$falhas falha(s)" >&2
  exit 1
fi
echo "ok: a nota em edição sobreviveu à troca de janela filha por Ctrl+Tab, pelo menu Janelas e pela barra de título, a célula guardou \"Nota B X\", e \"Salvar Como\" gravou a nota digitada"
