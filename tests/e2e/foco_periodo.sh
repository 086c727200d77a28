#!/usr/bin/env bash
# The keys after a refused period stay in the period picker's box, and its padlock acts on the
# period typed, under a real window manager.
#
# Runs the program itself on a virtual X server (Xvfb, 1366x768) with the openbox window manager
# and drives it from outside with xdotool, as a person at the keyboard: on a company made by
# ledra-empresa and opened on January, "Seleção > Período de lançamento" opens the picker;
#   a) Alt+P goes to its box "Período mm/aaaa", "03/2025" typed, then a click on the padlock: March
#      is closed (the table Fechamento), not January, where the month list's cursor was;
#   b) "13/2025" typed, then the padlock: refused (215), nothing else closed or opened;
#   c) Alt+P, "13/2025" left with Tab is refused (215), the box is answered with Enter, and
#      "02/2025" and Enter typed next must select February: the picker closes and the user's
#      preferences hold the new period.
#
#   foco_periodo.sh LEDRA LEDRA-LAUNCHER LEDRA-EMPRESA PREPARA_RAIZ_FOCO
#
# Every wait is for a window by its title or for a state read from the X server or the files, each
# with a time limit; every process started here ends with the script.
set -uo pipefail
ledra_e2e=periodo
source "$(dirname "${BASH_SOURCE[0]}")/comum.sh" "$@"

# ---------------------------------------------------------------- the program

inicia_programa

# The period the program keeps for the user: the first line of the user's preferences, which a
# change of period writes at once.
preferencias=$(find "$raiz" -path '*Usuarios*' -type f | head -1)
[ -n "$preferencias" ] || aborta "as preferências do usuário não foram achadas"
periodo() { head -1 "$preferencias" | tr -d '"\r'; }
[ "$(periodo)" = 01/2025-007 ] || aborta "o programa não abriu em janeiro: \"$(periodo)\""

# ---------------------------------------------------------------- the picker

teclas alt+s p                       # Seleção > Período de lançamento
seletor=$(janela '^Seleção de Período$') || aborta "a seleção de período não apareceu"
ate 100 ativa_e "$seletor" || aborta "a seleção de período não ficou ativa"
# The closed months of company 7, 2025, slot 0 ("S" closed), as the padlocks store them.
fechados() { campo "$raiz/Ledra/Basico/LedraDbe.Mdb" "SELECT Meses FROM Fechamento WHERE Empresa = 7 AND Ano = 2025 AND Moeda = 0"; }
cadeado() { clica_em "$seletor" 21 289; }  # the padlock button, left of the box

# a) the month typed, then the padlock
teclas alt+p
sleep 0.5
digita 03/2025
cadeado
sleep 0.5
ate 50 test "$(fechados)" = NNSNNNNNNNNN
[ "$(fechados)" = NNSNNNNNNNNN ] || erro "a: o cadeado deixou \"$(fechados)\", não março fechado (NNSNNNNNNNNN)"

# b) a month refused, then the padlock: nothing changes
teclas alt+p
sleep 0.5
digita 13/2025
cadeado
responde_caixa "b (215)" "$seletor"
[ "$(fechados)" = NNSNNNNNNNNN ] || erro "b: o cadeado com o período recusado deixou \"$(fechados)\""

# c) the keys after a refusal
teclas alt+p                         # the box "Período mm/aaaa", its text selected
sleep 0.5
digita 13/2025
teclas Tab
responde_caixa "215" "$seletor"
digita 02/2025
teclas Return
ate 100 sumiu '^Seleção de Período$' || erro "a seleção de período não fechou com Enter"
if visivel '^Ledra$'; then
  erro "uma caixa de mensagem inesperada apareceu"
fi
ate 100 test "$(periodo)" = 02/2025-007
[ "$(periodo)" = 02/2025-007 ] || erro "o período ficou \"$(periodo)\", não 02/2025-007: as teclas não foram à caixa"

vivo
if [ "$falhas" -gt 0 ]; then
  echo "$falhas falha(s)" >&2
  exit 1
fi
echo "ok: o cadeado fechou o mês digitado e nada com o período recusado, e o período digitado depois da recusa foi à caixa do período"
