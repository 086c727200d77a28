#!/usr/bin/env bash
# The keys after the undo of a closing refused for its range go into the range's first box, under a
# real window manager.
#
# Runs the program itself on a virtual X server (Xvfb, 1366x768) with the openbox window manager
# and drives it from outside with xdotool, as a person at the keyboard: on a company made by
# ledra-empresa whose January was posted and closed over the accounts 3 to 4.1.4 (two entries of
# batch 992, on 3.1.1 and 4.1.4), the closing window proposes the range 4 to 4.1.4 that a later
# closing left in its settings; "Processo > Apuração de resultado" opens it, Alt+2 takes its undo,
# Alt+E runs it: the box that refuses it (its entry on 3.1.1 lies outside the range) is answered
# with Enter, nothing is undone, and "3.1.1", Enter, "4.1.4", Enter typed next must land in the
# boxes "Inicial" and "Final"; Alt+E then asks, and the undo leaves nothing of January's closing.
#
#   desapuracao_faixa.sh LEDRA LEDRA-LAUNCHER LEDRA-EMPRESA PREPARA_RAIZ_FOCO
#
# Every wait is for a window by its title or for a state read from the X server or the databases,
# each with a time limit; every process started here ends with the script.
set -uo pipefail
ledra_e2e=desapuracao
source "$(dirname "${BASH_SOURCE[0]}")/comum.sh" "$@"

"$prepara" "$raiz" 7 2025 0001 apurado || aborta "janeiro não foi contabilizado e apurado"
lote992() { campo "$lancamentos" 'SELECT count(*) FROM "Lançamentos" WHERE Lote = 992'; }
capa992() { campo "$lancamentos" 'SELECT count(*) FROM CapaLote WHERE Lote = 992'; }
[ "$(lote992)" = 2 ] || aborta "a apuração de janeiro não tem os seus 2 lançamentos: $(lote992)"
# the closing window's settings, in the program's folder, as a closing over 4 to 4.1.4 left them
mkdir -p "$trabalho/programa/Fonte007"
printf '2.1.1\r\n4\r\n4.1.4\r\nAPURACAO DO RESULTADO\r\n' >"$trabalho/programa/Fonte007/Apuracao.Txt"

# ---------------------------------------------------------------- the program

inicia_programa

teclas alt+p Home Return             # Processo > Apuração de resultado
apuracao=$(janela '^Apuração do Resultado$') || aborta "a apuração do resultado não apareceu"
ate 100 ativa_e "$apuracao" || aborta "a apuração do resultado não ficou ativa"
sleep 0.5
teclas alt+2                         # the tab "2. Desapuração"
sleep 0.5
teclas alt+e                         # Executar, with the range proposed
responde_caixa "faixa-recusada" "$apuracao"
[ "$(lote992)" = 2 ] || erro "a desapuração recusada tirou lançamentos da apuração: restam $(lote992)"
[ "$(capa992)" = 1 ] || erro "a desapuração recusada mexeu na capa do lote 992"

digita 3.1.1
teclas Return
sleep 0.5
digita 4.1.4
teclas Return
sleep 0.5
teclas alt+e
pergunta "1178 depois da faixa digitada" alt+s   # Sim
responde_caixa "concluido" "$apuracao"   # 1216
ate 100 test "$(lote992)" = 0
[ "$(lote992)" = 0 ] || erro "a desapuração deixou $(lote992) lançamento(s) da apuração: as teclas não foram às caixas da faixa"
[ "$(capa992)" = 0 ] || erro "a capa do lote 992 ficou"

vivo
if [ "$falhas" -gt 0 ]; then
  echo "$falhas falha(s)" >&2
  exit 1
fi
echo "ok: a faixa digitada depois da recusa foi às caixas Inicial e Final, e a apuração foi desfeita inteira"
