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
#      preferences hold the new period;
#   d) "01/20" typed in the box, F3 (the calendar), Esc, and "25" and Enter at once: 01/2025 is
#      selected, the year typed on, not completed before the calendar and replaced;
#   e) "2/2025", Home, F3, Esc, and "1" and Enter at once: 12/2025, the box not selected whole as
#      the focus came back from the calendar.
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

# d) and e) the calendar is the box's own picker, not a leave of the box: closed by Esc, the box is
# as it was typed, and the keys typed at once go on from where they were.
#   d) "01/20", F3, Esc, "25": 01/2025 (no check completing the year before the calendar, "25" over it)
#   e) "2/2025", Home, F3, Esc, "1": 12/2025 (the box not selected whole as the focus came back)
calendario_e() {  # etapa, digitado, teclas antes de F3, digitado depois, período esperado
  teclas alt+s p
  seletor=$(janela '^Seleção de Período$') || aborta "$1: a seleção de período não apareceu"
  ate 100 ativa_e "$seletor" || aborta "$1: a seleção de período não ficou ativa"
  teclas alt+p
  sleep 0.5
  digita "$2"
  [ -z "$3" ] || teclas $3
  teclas F3
  local calendario
  calendario=$(janela '^Seleção de Data$') || { erro "$1: o calendário não apareceu"; return; }
  ate 100 ativa_e "$calendario" || erro "$1: o calendário não ficou ativo"
  teclas Escape
  digita "$4"
  teclas Return
  ate 100 sumiu '^Seleção de Período$' || erro "$1: a seleção de período não fechou com Enter"
  if visivel '^Ledra$'; then
    erro "$1: uma caixa de mensagem inesperada apareceu"
    responde_caixa "$1" "$seletor"
  fi
  if visivel '^Seleção de Período$'; then
    teclas Escape
    ate 100 sumiu '^Seleção de Período$' || aborta "$1: a seleção de período não fechou com Esc"
  fi
  ate 100 test "$(periodo)" = "$5"
  [ "$(periodo)" = "$5" ] || erro "$1: o período ficou \"$(periodo)\", não $5"
}
calendario_e d 01/20 "" 25 01/2025-007
calendario_e e 2/2025 Home 1 12/2025-007

vivo
if [ "$falhas" -gt 0 ]; then
  echo "$falhas falha(s)" >&2
  exit 1
fi
echo "ok: o cadeado fechou o mês digitado e nada com o período recusado, o período digitado depois da recusa foi à caixa do período, e o calendário fechado com Esc devolveu a caixa como estava"
