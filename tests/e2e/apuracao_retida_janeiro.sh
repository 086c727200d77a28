#!/usr/bin/env bash
# The closing window opened with January active over a held January closing proposes that
# closing's settings, under a real window manager.
#
# Runs the program itself on a virtual X server (Xvfb, 1366x768) with the openbox window manager
# and drives it from outside with xdotool, as a person at the keyboard: on a company made by
# ledra-empresa whose January was posted, closed, undone and held by a way back (on the 30th, over
# the accounts 3 to 4.1.4 into 2.1.1), while the closing window's settings file holds a later
# closing's range (4 to 4.1.4, history "APURACAO DO RESULTADO"), the program opens on January;
# "Processo > Apuração de resultado" opens the window, and Alt+E runs what it proposes at once:
# January's closing is made again on the 30th over 3 to 4.1.4, as held, and the hold is emptied.
#
#   apuracao_retida_janeiro.sh LEDRA LEDRA-LAUNCHER LEDRA-EMPRESA PREPARA_RAIZ_FOCO
#
# Every wait is for a window by its title or for a state read from the X server or the databases,
# each with a time limit; every process started here ends with the script.
set -uo pipefail
ledra_e2e=apuracao-retida
source "$(dirname "${BASH_SOURCE[0]}")/comum.sh" "$@"

"$prepara" "$raiz" 7 2025 0001 retido || aborta "janeiro não foi apurado, desfeito e retido"
lote992() { campo "$lancamentos" "SELECT count(*) FROM \"Lançamentos\" WHERE Lote = 992 $1"; }
retidas() { campo "$lancamentos" 'SELECT count(*) FROM ApuracaoRetida'; }
[ "$(lote992 '')" = 0 ] || aborta "a apuração de janeiro não foi desfeita: $(lote992 '')"
[ "$(retidas)" = 1 ] || aborta "a apuração de janeiro não ficou retida"
mkdir -p "$trabalho/programa/Fonte007"
printf '2.1.1\r\n4\r\n4.1.4\r\nAPURACAO DO RESULTADO\r\n' >"$trabalho/programa/Fonte007/Apuracao.Txt"

# ---------------------------------------------------------------- the program

inicia_programa

teclas alt+p Home Return             # Processo > Apuração de resultado
apuracao=$(janela '^Apuração do Resultado$') || aborta "a apuração do resultado não apareceu"
ate 100 ativa_e "$apuracao" || aborta "a apuração do resultado não ficou ativa"
sleep 0.5
teclas alt+e                         # Executar, with what the window proposes
pergunta "1177" alt+s                # Sim
pergunta "concluido" Return          # 1216, then at once
pergunta "devolvidos" Return         # 5995
ate 100 test "$(retidas)" = 0
[ "$(retidas)" = 0 ] || erro "a retenção de janeiro ficou"
# over 3 to 4.1.4 the closing has an entry on 3.1.1 and one on 4.1.4; over 4 to 4.1.4, one alone
[ "$(lote992 '')" = 2 ] || erro "a apuração de janeiro não foi feita sobre a faixa retida (3 a 4.1.4): $(lote992 '') lançamento(s)"
[ "$(lote992 'AND Dia <> 30')" = 0 ] || erro "a apuração de janeiro não foi feita no dia 30 retido"

vivo
if [ "$falhas" -gt 0 ]; then
  echo "$falhas falha(s)" >&2
  exit 1
fi
echo "ok: a apuração retida de janeiro foi proposta com a janela aberta em janeiro e feita de novo como retida"
