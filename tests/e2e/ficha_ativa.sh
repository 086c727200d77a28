#!/usr/bin/env bash
# The batch's card that stays open after its question at the program's exit is the active window,
# under a real window manager.
#
# Runs the program itself on a virtual X server (Xvfb, 1366x768) with the openbox window manager
# and drives it from outside with xdotool, as a person at the keyboard: batch 001 of January opened
# from the covers window, edit mode on, the card of its first entry opened by a double click, an
# amount typed into its "Valor" and words added at the end of its first history line; then the
# main window closed by the window manager (Alt+F4):
#   a) "Sim" to "Deseja encerrar o sistema?" and "Cancelar" to the card's question whether to save
#      what it holds: the program goes on, and the card is the active window with the focus back in
#      its history line, the cursor where it was and nothing selected, so the key typed next is
#      added to the history (it replaced the line's first characters once); then the amount typed
#      into "Valor" (0) lands there;
#   b) the exit again, "Sim" and "Sim": the save refuses the amount 0 (1139), the card stays, active,
#      with the focus in "Valor", and the amount typed next lands there; its "Ok" stores it in the
#      entry it shows, with the history as typed.
#
#   ficha_ativa.sh LEDRA LEDRA-LAUNCHER LEDRA-EMPRESA PREPARA_RAIZ_FOCO LE_TELA
#
# Every wait is for a window by its title, for the program's process or for a state read from the
# databases, each with a time limit; every process started here ends with the script.
set -uo pipefail
ledra_e2e=ficha
source "$(dirname "${BASH_SOURCE[0]}")/comum.sh" "$@"

inicia_programa

# Batch 001's window in edit mode, and the card of its first entry with an amount typed.
abre_lote_001_em_edicao
clica_duplo 466 131                  # row 1's history: the card of its entry
ficha=$(janela '^Ficha de Lançamento: [0-9]') || aborta "a ficha do lançamento não apareceu"
registro=$(xdotool getwindowname "$ficha" | sed -n 's/^Ficha de Lançamento: 0*\([0-9][0-9]*\) .*/\1/p')
[ -n "$registro" ] || aborta "a ficha não diz o seu lançamento: $(xdotool getwindowname "$ficha")"
valor() { campo "$lancamentos" "SELECT Valor FROM \"Lançamentos\" WHERE Registro = $registro"; }
antes=$(valor)
clica_em "$ficha" 530 44             # its "Valor"
ate 100 ativa_e "$ficha" || aborta "a ficha não ficou ativa com o clique no seu \"Valor\""
teclas ctrl+a
digita 777
sleep 0.5
historico() { campo "$lancamentos" "SELECT HstDebi1 FROM \"Lançamentos\" WHERE Registro = $registro"; }
historico_antes=$(historico)
[ -n "$historico_antes" ] || aborta "o lançamento $registro não tem histórico"
clica_em "$ficha" 100 197             # its debit side's first history line: words added at its end
teclas End
digita " PRAZO"
sleep 0.5

# a) the exit: "Sim" to 1002, "Cancelar" (Esc) to the card's 5590.
xdotool windowactivate --sync "$principal"
ate 100 ativa_e "$principal" || aborta "a janela principal não ficou ativa"
teclas alt+F4
pergunta encerrar alt+s
pergunta ficha-cancelar Escape
sleep 2
kill -0 "$pid_programa" 2>/dev/null || aborta "o programa terminou depois de \"Cancelar\" na pergunta da ficha"
visivel '^Ficha de Lançamento: [0-9]' || aborta "a ficha sumiu depois de \"Cancelar\""
foto depois-do-cancelar
ativa_e "$ficha" || erro "a ficha não é a janela ativa depois de \"Cancelar\" (ativa: $(xdotool getactivewindow getwindowname 2>/dev/null))"
[ "$(valor)" = "$antes" ] || erro "o valor foi gravado sem que se pedisse: $(valor)"

# The key typed now is added to the history line, where the cursor was. (The question's leave of
# the line writes it in the user's case for histories: the letters are compared, not their case.)
esperado="$historico_antes PRAZOZ"
digita Z
sleep 0.3
lido=$(texto_digitado)
[ "${lido,,}" = "${esperado,,}" ] || erro "a linha do histórico tem \"$lido\", não \"$esperado\": a tecla não foi somada ao que foi digitado"

# What is typed in the card's "Valor": an amount the save refuses.
clica_em "$ficha" 530 44
teclas ctrl+a
digita 0
teclas Tab
sleep 0.5

# b) the exit again: "Sim", "Sim", and the refusal of the amount answered; the card stays active
# with the focus in "Valor", where the amount typed next goes.
xdotool windowactivate --sync "$principal"
ate 100 ativa_e "$principal" || aborta "b: a janela principal não ficou ativa"
teclas alt+F4
pergunta encerrar-de-novo alt+s
pergunta ficha-sim alt+s
pergunta recusa-do-valor Return
sleep 2
kill -0 "$pid_programa" 2>/dev/null || aborta "b: o programa terminou: o 0 digitado não chegou à ficha, e o 777 foi gravado"
visivel '^Ficha de Lançamento: [0-9]' || aborta "b: a ficha sumiu depois da gravação recusada"
ativa_e "$ficha" || erro "b: a ficha não é a janela ativa depois da gravação recusada (ativa: $(xdotool getactivewindow getwindowname 2>/dev/null))"
[ "$(valor)" = "$antes" ] || erro "b: o valor foi gravado apesar da recusa: $(valor)"
teclas ctrl+a
digita 555
teclas Tab
sleep 0.5
ativa_e "$ficha" || xdotool windowactivate --sync "$ficha"
clica_em "$ficha" 189 440            # the card's "Ok"
ate 100 sumiu '^Ficha de Lançamento' || erro "a ficha não fechou com o seu \"Ok\""
ate 100 test "$(valor)" = 555.0
[ "$(valor)" = 555.0 ] || erro "o lançamento $registro guarda \"$(valor)\", não 555.0: as teclas não foram para a ficha"
gravado=$(historico)
[ "${gravado,,}" = "${esperado,,}" ] || erro "o lançamento $registro tem o histórico \"$gravado\", não \"$esperado\""

if [ "$falhas" -gt 0 ]; then
  echo "$falhas falha(s)" >&2
  exit 1
fi
echo "ok: a ficha que ficou depois de \"Cancelar\" e da gravação recusada na saída é a janela ativa e recebe as teclas onde estavam"
