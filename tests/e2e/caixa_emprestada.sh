#!/usr/bin/env bash
# A box's check runs when the person leaves the box, not when the focus is only lent: what was
# typed stays as it was, and no box of the program pops up, while the person is in another program,
# in F10's calculator, in the box's context menu or while the window is minimised; the check runs
# when the person leaves the box with Tab. Under a real window manager.
#
# Runs the program itself on a virtual X server (Xvfb, 1366x768) with the openbox window manager
# and drives it from outside with xdotool, as a person at the keyboard, on a company made by
# ledra-empresa whose January was posted and closed into batch 992:
#  1. "Processo > Apuração de resultado": in "Conta", "2.1." typed, another program typed into and
#     the closing window activated again, "1" typed: the box reads "2.1.1" (the check of the part
#     typed took it back to the empty text it had); the "Histórico" emptied, another program and
#     back: no box (message 1241) while in it, "Venda" typed after it; emptied again and left by Tab:
#     the box 1241 tells it, as it always did.
#  2. The batch 992's "Resultados" tool of "Funções periódicas": in "Número", a part of an account
#     typed, the focus lent (another program; F10's calculator, closed with Esc; the context menu,
#     closed with Esc; the window minimised and restored), the rest typed: the whole account is
#     there each time (the check of the part typed cleared the box, "Conta Inexistente...");
#     an account unknown left by Tab is cleared, as it always was.
#  3. "Impressão > Balancete periódico", its "Página": a margin ("2," then "5") and the scale ("5"
#     then "0") typed around another program: the spin boxes keep the part typed ("2,5", "50"),
#     where they used to take it back to their value or its full form ("2,00", "100").
# The box's text is read through the clipboard.
#
#   caixa_emprestada.sh LEDRA LEDRA-LAUNCHER LEDRA-EMPRESA PREPARA_RAIZ_FOCO LE_TELA OUTRO_PROGRAMA
#
# Every wait is for a window by its title or for the program's process, each with a time limit;
# every process started here ends with the script.
set -uo pipefail
ledra_e2e=emprestada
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

# No box of the program is up (it would take the activation from where the person is): one that
# came is told as a failure and answered, and `janela` is active again.
sem_caixa() {
  local passo=$1 janela=$2
  sleep 1
  if visivel '^Ledra$'; then
    erro "$passo: uma caixa do programa apareceu com o foco emprestado"
    responde_caixa "$passo" "$janela"
  fi
}

# Another program activated and typed into, then `janela` active again.
outro_programa() {
  local passo=$1 janela=$2
  xdotool windowactivate --sync "$outra"
  sem_caixa "$passo" "$janela"
  if ate 50 ativa_e "$outra"; then
    digita "fora"
    sem_caixa "$passo" "$janela"
  fi
  xdotool windowactivate --sync "$janela"
  ate 100 ativa_e "$janela" || aborta "$passo: a janela não voltou a ficar ativa"
  sleep 0.5
}

# The box's text after the rest typed.
confere() {
  local passo=$1 esperado=$2 lido
  sleep 0.3
  lido=$(texto_digitado)
  [ "$lido" = "$esperado" ] || erro "$passo: a caixa tem \"$lido\", esperado \"$esperado\""
}

# ---------------------------------------------------------------- 1. the closing window

teclas alt+p Home Return             # Processo > Apuração de resultado
apuracao=$(janela '^Apuração do Resultado$') || aborta "a apuração do resultado não apareceu"
ate 100 ativa_e "$apuracao" || aborta "a apuração do resultado não ficou ativa"
sleep 0.5
teclas alt+c                         # "Conta :"
sleep 0.3
digita "2.1."
outro_programa "1a (conta, outro programa)" "$apuracao"
digita "1"
confere "1a (conta, outro programa)" "2.1.1"

teclas alt+h                         # "Histórico :", its text selected
sleep 0.3
teclas BackSpace
outro_programa "1b (histórico vazio, outro programa)" "$apuracao"
digita "Venda"
confere "1b (histórico vazio, outro programa)" "Venda"

# Left by the person, the history's check runs as it always did: an empty history is refused.
teclas ctrl+a BackSpace Tab
responde_caixa "1c (histórico vazio, Tab)" "$apuracao"

teclas Escape
ate 100 sumiu '^Apuração do Resultado$' || aborta "a apuração do resultado não fechou com Esc"
ate 100 ativa_e "$principal" || aborta "a janela principal não voltou a ficar ativa"

# ---------------------------------------------------------------- 2. the results of batch 992

# The tool "Resultados" of the periodic functions' bar, on the batch of the first row (992).
xdotool mousemove --window "$principal" 536 97
sleep 0.2
xdotool click 1
resultados=$(janela '^Resultado da apuração$') || aborta "os resultados do lote 992 não apareceram"
ate 100 ativa_e "$resultados" || aborta "os resultados do lote 992 não ficaram ativos"
sleep 0.5

digita "2.1."
outro_programa "2a (outro programa)" "$resultados"
digita "1"
confere "2a (outro programa)" "2.1.1"

teclas ctrl+a
digita "4.1."
teclas F10
calculadora=$(janela '^Calculadora$') || aborta "2b: a calculadora não apareceu"
ate 100 ativa_e "$calculadora" || aborta "2b: a calculadora não ficou ativa"
sleep 0.5
teclas Escape
ate 100 sumiu '^Calculadora$' || aborta "2b: a calculadora não fechou com Esc"
ate 100 ativa_e "$resultados" || aborta "2b: os resultados não voltaram a ficar ativos"
sleep 0.5
sem_caixa "2b (calculadora)" "$resultados"
digita "4"
confere "2b (calculadora)" "4.1.4"

teclas ctrl+a
digita "3.1."
teclas Menu
sleep 0.8
foto menu
teclas Escape
sleep 0.5
digita "1"
confere "2c (menu de contexto)" "3.1.1"

teclas ctrl+a
digita "2.1."
xdotool windowminimize --sync "$resultados"
sleep 0.5
sem_caixa "2d (minimizada)" "$resultados"
xdotool windowactivate --sync "$resultados"
ate 100 ativa_e "$resultados" || aborta "2d: os resultados não voltaram a ficar ativos"
sleep 0.5
digita "1"
confere "2d (minimizada e restaurada)" "2.1.1"

# Left by the person: an account the chart does not have is cleared, as it always was (a click
# back into the box, the cursor at its end, and a key typed there).
teclas ctrl+a
digita "9.9"
teclas Tab
sleep 0.5
xdotool mousemove --window "$resultados" 228 51
sleep 0.2
xdotool click 1
sleep 0.3
teclas End
digita "x"
confere "2e (conta inexistente, Tab)" "x"

teclas Escape
ate 100 sumiu '^Resultado da apuração$' || aborta "os resultados não fecharam com Esc"
ate 100 ativa_e "$principal" || aborta "a janela principal não voltou a ficar ativa"

# ---------------------------------------------------------------- 3. a report's page setup

teclas alt+i o                       # Impressão > Balancete periódico
barreira
xdotool mousemove --window "$principal" 555 97   # the report window's "Página"
sleep 0.2
xdotool click 1
pagina=$(janela '^Configurar página$') || aborta "a configuração da página não apareceu"
ate 100 ativa_e "$pagina" || aborta "a configuração da página não ficou ativa"
sleep 0.5

xdotool mousemove --window "$pagina" 303 77       # "Margem esquerda"
sleep 0.2
xdotool click 1
sleep 0.3
teclas ctrl+a
digita "2,"
outro_programa "3a (margem, outro programa)" "$pagina"
digita "5"
confere "3a (margem, outro programa)" "2,5"

xdotool mousemove --window "$pagina" 443 307      # the scale, "Ajustar a"
sleep 0.2
xdotool click 1
sleep 0.3
teclas ctrl+a
digita "5"
outro_programa "3b (escala, outro programa)" "$pagina"
digita "0"
confere "3b (escala, outro programa)" "50"

teclas Escape                        # Cancelar
ate 100 sumiu '^Configurar página$' || aborta "a configuração da página não fechou com Esc"

vivo
if [ "$falhas" -gt 0 ]; then
  echo "$falhas falha(s)" >&2
  exit 1
fi
echo "ok: o que foi digitado ficou, sem caixa, com o foco emprestado (outro programa, calculadora, menu de contexto, janela minimizada); Tab conferiu a caixa; as caixas de número da página guardaram o que foi digitado"
