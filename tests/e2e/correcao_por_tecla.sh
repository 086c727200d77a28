#!/usr/bin/env bash
# The equity correction started by its access key reads the factor its rates give: Alt+E leaves the
# rate box being typed in as a click on "Executar" does, so the factor is computed before the run
# reads it. Under a real window manager.
#
# Runs the program itself on a virtual X server (Xvfb, 1366x768) with the openbox window manager
# and drives it from outside with xdotool, as a person at the keyboard, on a company made by
# ledra-empresa whose January was posted (1.1.1 "CAIXA GERAL" holds 180,00): "Processo > Correção
# do patrimônio", the accounts 1.1.1 to 1.1.1 against 2.1.1, the rates "Inicial" 1 and "Final" 2
# (factor 100 %) typed and left; then "Final" typed 1,1 and, the focus still in it, Alt+E; the
# question answered "Sim": batch 994 holds one entry of 18,00 (10 % of 180,00), not 180,00.
#
#   correcao_por_tecla.sh LEDRA LEDRA-LAUNCHER LEDRA-EMPRESA PREPARA_RAIZ_FOCO LE_TELA
#
# Every wait is for a window by its title or for the program's process, each with a time limit;
# every process started here ends with the script.
set -uo pipefail
ledra_e2e=correcao
source "$(dirname "${BASH_SOURCE[0]}")/comum.sh" "$@"

"$prepara" "$raiz" 7 2025 0001 contabilizado || aborta "janeiro não foi contabilizado"

inicia_programa

teclas alt+p c                       # Processo > Correção do patrimônio
correcao=$(janela '^Correção do Patrimônio$') || aborta "a correção do patrimônio não apareceu"
ate 100 ativa_e "$correcao" || aborta "a correção do patrimônio não ficou ativa"
sleep 0.5

# The rate "Inicial" (Alt+I), then back to "De" and on through the boxes in their order: "De",
# "Inicial", "Até", "Final", "Resultado".
teclas alt+i
digita "1"
teclas shift+Tab
digita "1.1.1"
teclas Tab Tab
digita "1.1.1"
teclas Tab
digita "2"
teclas Tab
digita "2.1.1"
teclas Tab
sleep 0.5
vivo
if visivel '^Ledra$'; then
  responde_caixa "contas e taxas" "$correcao"
  aborta "uma caixa recusou as contas ou as taxas"
fi

# "Final" typed again (back to it by Shift+Tab: Alt+F is the window's own key, which closes it),
# and the run started by its access key with the focus still in the box.
teclas shift+Tab shift+Tab
sleep 0.3
visivel '^Correção do Patrimônio$' || aborta "a janela fechou em vez de voltar à taxa final"
digita "1,1"
sleep 0.3
foto "final-digitada"
teclas alt+e
pergunta "pergunta da correção" alt+s
responde_caixa "fim da correção" "$correcao"
teclas Escape
ate 100 sumiu '^Correção do Patrimônio$' || aborta "a correção do patrimônio não fechou"

quantos=$(campo "$lancamentos" 'SELECT count(*) FROM "Lançamentos" WHERE Lote = 994')
valor=$(campo "$lancamentos" 'SELECT printf("%.2f", Valor) FROM "Lançamentos" WHERE Lote = 994')
[ "$quantos" = 1 ] || erro "o lote 994 tem $quantos lançamentos, esperado 1"
[ "$valor" = "18.00" ] || erro "o lote 994 lançou $valor, esperado 18.00 (10 % de 180,00)"

exit $((falhas > 0))
