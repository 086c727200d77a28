#!/usr/bin/env bash
# A window left for another program, or minimised, comes back as the person left it: the focus in
# the control that had it, a grid's cursor where it was. Under a real window manager.
#
# Runs the program itself on a virtual X server (Xvfb, 1366x768) with the openbox window manager
# and drives it from outside with xdotool, as a person at the keyboard:
#  1. The batch status ("Somatória" of batch 001's window) opens with the focus on its close
#     button; Tab to its grid, the window minimised and restored: Space then closes nothing (the
#     focus is still in the grid).
#  2. "Configuração > Naturezas" opens with its cursor on the indicator of row 1 (account 1); the
#     cursor taken two columns left, to the account, the focus lent and given back (another program;
#     the window minimised and restored), then "7" and Enter typed and "Gravar": an account's
#     number takes no typing, so account 1 keeps the indicator proposed for it (1), which the store
#     writes (the cursor moved back to the indicator would have written 7).
#  3. The batch 995 cover ("Após apuração" of "Funções periódicas", on a company whose January was
#     posted and closed) opens with its cursor on the day; Down to the control value, "1" typed (the
#     cell's edit opens), the window minimised and restored, "5" typed: the cell's edit reads "15"
#     (the opening done again put the cursor back on the day).
#
#   janela_de_volta.sh LEDRA LEDRA-LAUNCHER LEDRA-EMPRESA PREPARA_RAIZ_FOCO LE_TELA OUTRO_PROGRAMA
#
# Every wait is for a window by its title or for the program's process, each with a time limit;
# every process started here ends with the script.
set -uo pipefail
ledra_e2e=janela
outro=${6:?falta o outro programa (outro_programa)}
source "$(dirname "${BASH_SOURCE[0]}")/comum.sh" "$@"

"$prepara" "$raiz" 7 2025 0001 apurado || aborta "janeiro não foi contabilizado e apurado"

inicia_programa

"$outro" "Outro programa" >/dev/null 2>&1 &
pids+=($!)
outra=$(janela '^Outro programa$') || aborta "o outro programa não apareceu"
xdotool windowactivate --sync "$principal"
ate 100 ativa_e "$principal" || aborta "a janela principal não voltou a ficar ativa"
sleep 0.5

# Another program activated and typed into, then `janela` active again.
outro_programa() {
  local passo=$1 janela=$2
  xdotool windowactivate --sync "$outra"
  ate 100 ativa_e "$outra" || aborta "$passo: o outro programa não ficou ativo"
  sleep 0.5
  digita "fora"
  sleep 0.5
  xdotool windowactivate --sync "$janela"
  ate 100 ativa_e "$janela" || aborta "$passo: a janela não voltou a ficar ativa"
  sleep 0.8
}

# `janela` minimised by the window manager, then restored.
minimiza_e_restaura() {
  local passo=$1 janela=$2
  xdotool windowminimize --sync "$janela"
  sleep 0.5
  xdotool windowactivate --sync "$janela"
  ate 100 ativa_e "$janela" || aborta "$passo: a janela não voltou a ficar ativa"
  sleep 0.8
}

# ---------------------------------------------------------------- 1. the batch status

teclas alt+e l c                     # Edição > Lançamentos > Capa de Lotes
barreira
clica_duplo 480 133                  # batch 001's "Débitos": the batch's entries
barreira
xdotool mousemove --window "$principal" 549 97   # the batch window's "Somatória"
sleep 0.2
xdotool click 1
situacao=$(janela '^Situação do Lote 001$') || aborta "1: a situação do lote não apareceu"
ate 100 ativa_e "$situacao" || aborta "1: a situação do lote não ficou ativa"
sleep 0.5
teclas Tab                           # from its close button to its grid
sleep 0.3
minimiza_e_restaura "1 (minimizada e restaurada)" "$situacao"
teclas space
sleep 1
if visivel '^Situação do Lote 001$'; then
  xdotool mousemove --window "$situacao" 314 26   # its close button
  sleep 0.2
  xdotool click 1
  ate 100 sumiu '^Situação do Lote 001$' || aborta "1: a situação do lote não fechou com o seu botão"
else
  erro "1: restaurada, a situação do lote deu o foco ao seu botão de fechar (o espaço a fechou)"
fi
ate 100 ativa_e "$principal" || aborta "1: a janela principal não voltou a ficar ativa"

# ---------------------------------------------------------------- 2. the natures

natureza() { campo "$plano" "SELECT NaturezaSped FROM Plano WHERE Conta = '1'"; }

teclas alt+c n                       # Configuração > Naturezas
naturezas=$(janela '^Indicador de natureza - \[ IN 787/2007\]$') || aborta "2: as naturezas não apareceram"
# the notes of the indicators never stored, told as the window first opens
notas=$(janela '^ATENÇÃO:') || aborta "2: as notas da conversão não apareceram"
ate 100 ativa_e "$notas" || xdotool windowactivate --sync "$notas"
sleep 0.3
teclas Escape
ate 100 sumiu '^ATENÇÃO:' || aborta "2: as notas não fecharam com Esc"
ate 100 ativa_e "$naturezas" || aborta "2: as naturezas não ficaram ativas"
sleep 0.8

for passo in "2a (outro programa)" "2b (minimizada e restaurada)"; do
  teclas Left Left                   # from the indicator to the account's number
  sleep 0.3
  case $passo in
    2a*) outro_programa "$passo" "$naturezas" ;;
    *) minimiza_e_restaura "$passo" "$naturezas" ;;
  esac
  digita "7"
  teclas Return
  sleep 0.3
  teclas alt+g                       # Gravar
  sleep 1
  if visivel '^Ledra$'; then responde_caixa "$passo" "$naturezas"; fi
  lido=$(natureza)
  lido=${lido%.0}
  if [ "$lido" = 7 ]; then
    erro "$passo: o cursor voltou ao indicador: a conta 1 ficou com a natureza 7"
  elif [ "$lido" != 1 ]; then
    erro "$passo: a conta 1 não ficou com a natureza proposta (1): \"$lido\""
  fi
  # back to row 1's number for the next road
  teclas ctrl+Home
  sleep 0.3
done

# ---------------------------------------------------------------- 3. the batch 995 cover

teclas Escape                        # the natures closed
ate 100 sumiu '^Indicador de natureza' || aborta "3: as naturezas não fecharam com Esc"
ate 100 ativa_e "$principal" || aborta "3: a janela principal não voltou a ficar ativa"
teclas alt+p Home Return             # Processo > Apuração de resultado, over "Funções periódicas"
apuracao=$(janela '^Apuração do Resultado$') || aborta "3: a apuração do resultado não apareceu"
ate 100 ativa_e "$apuracao" || aborta "3: a apuração do resultado não ficou ativa"
sleep 0.5
teclas Escape
ate 100 sumiu '^Apuração do Resultado$' || aborta "3: a apuração do resultado não fechou com Esc"
ate 100 ativa_e "$principal" || aborta "3: a janela principal não voltou a ficar ativa"
sleep 0.5
xdotool mousemove --window "$principal" 134 97   # the periodic functions' "Após apuração"
sleep 0.2
xdotool click 1
capa995=$(janela '^Lote 995 - Lançamentos após apuração$') || aborta "3: a capa do lote 995 não apareceu"
ate 100 ativa_e "$capa995" || aborta "3: a capa do lote 995 não ficou ativa"
sleep 0.5
teclas Down                          # from the day to the control value
digita "1"
sleep 0.3
minimiza_e_restaura "3 (minimizada e restaurada)" "$capa995"
digita "5"
lido=$(texto_digitado)
[ "$lido" = 15 ] || erro "3 (minimizada e restaurada): a célula em edição tem \"$lido\", esperado \"15\""
teclas Escape                        # the cell's edit dropped
sleep 0.5
teclas Escape                        # Cancelar
ate 100 sumiu '^Lote 995' || aborta "3: a capa do lote 995 não fechou com Esc"

vivo
if [ "$falhas" -gt 0 ]; then
  echo "$falhas falha(s)" >&2
  exit 1
fi
echo "ok: a situação do lote, as naturezas e a capa do lote 995 voltaram de outro programa e da janela restaurada como foram deixadas"
