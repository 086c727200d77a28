#!/usr/bin/env bash
# Text still being typed in a report model's cell survives the program's own question at the exit,
# under a real window manager.
#
# Runs the program itself on a virtual X server (Xvfb, 1366x768) with the openbox window manager
# and drives it from outside with xdotool, as a person at the keyboard: Impressão > Balancete
# periódico, a note typed into a cell of its model and left in edit; then the main window closed by
# the window manager (Alt+F4):
#   a) "Não" to "Deseja encerrar o sistema?": the program goes on, and the note is the model's (the
#      model counts as changed);
#   b) a formula the grid refuses ("=1+(") typed into the cell and left in edit, the exit again:
#      the refusal's box, answered, and the program stays with the edit open and the focus in it,
#      so the keys typed next ("1)") land in the cell and mend the formula;
#   c) the exit again, "Sim": the model's save question comes (it would not for a model the note
#      never reached), "Não" to it, and the program ends. (Were the keys of b) lost, the exit
#      would meet the refused formula again and show its box, not the question.)
# Then the program again, the same note typed and left in edit, and the roads a person who works
# with the keyboard takes while it is open; after each, the keys typed next go on after the note
# (the editor's text read through the clipboard):
#   d) the Alt key alone pressed and released (the menu bar takes the keys), then Esc;
#   e) Alt+S (the Seleção menu opens), then Esc twice;
#   f) the toolbar's calculator clicked (a window of its own), then Esc, which closes it;
#   g) the same with the toolbar's calendar;
#   h) the exit through the menu by the keyboard, Alt+S, F ("Fim de execução do sistema"), "Sim":
#      the model's save question comes, and "Cancelar" (Esc) to it keeps the program as it was:
#      the cell still in edit with the note, the cursor after it;
#   i) the same exit again, "Sim", then "Não" to the model's question: the program ends.
#
#   edicao_aberta.sh LEDRA LEDRA-LAUNCHER LEDRA-EMPRESA PREPARA_RAIZ_FOCO LE_TELA
#
# Every wait is for a window by its title or for the program's process, each with a time limit;
# every process started here ends with the script.
set -uo pipefail
ledra_e2e=edicao
source "$(dirname "${BASH_SOURCE[0]}")/comum.sh" "$@"

inicia_programa

teclas alt+i o                       # Impressão > Balancete periódico
sleep 2
clica 70 221                         # a cell of the model's structure
xdotool type --delay 80 "Nota do auditor"
sleep 0.5

# a) "Não" to 1002: the program stays.
teclas alt+F4
pergunta encerrar-nao alt+n
sleep 1
fim && aborta "a: o programa terminou depois de \"Não\""

# b) a refused formula in edit at the exit: its box, then the keys go on into the cell.
xdotool windowactivate --sync "$principal"
ate 100 ativa_e "$principal" || aborta "b: a janela principal não ficou ativa"
clica 70 221
xdotool type --delay 80 "=1+("
sleep 0.5
teclas alt+F4
pergunta recusa Return
ate 100 ativa_e "$principal" || aborta "b: a janela principal não voltou a ficar ativa"
sleep 1
fim && aborta "b: o programa terminou com a fórmula recusada"
xdotool type --delay 80 "1)"
sleep 0.5

# c) the exit again, "Sim": the model's question follows, then "Não" ends the program.
teclas alt+F4
pergunta encerrar-sim alt+s
sleep 2
if fim; then
  erro "c: o programa terminou sem perguntar se salva o modelo: a nota digitada se perdeu"
else
  pergunta salvar-modelo alt+n
  ate 300 fim || erro "c: o programa não terminou depois de \"Não\" à pergunta do modelo"
fi

# d) to h): the keyboard's road, on the program started again.
ate 100 fim || aborta "o programa não terminou"
inicia_programa
teclas alt+i o                       # Impressão > Balancete periódico
sleep 2
clica 70 221
xdotool type --delay 80 "Nota do auditor"
sleep 0.5
esperado="Nota do auditor"
# The keys typed after a road: they must go on after what the cell's editor holds.
continua() {
  local passo=$1 mais=$2 lido
  ate 100 ativa_e "$principal" || erro "$passo: a janela principal não voltou a ficar ativa"
  sleep 0.5
  xdotool type --delay 80 "$mais"
  esperado="$esperado$mais"
  sleep 0.3
  lido=$(texto_digitado)
  if [ "$lido" != "$esperado" ]; then
    erro "$passo: as teclas não seguiram o que a célula em edição tinha: lido \"$lido\", esperado \"$esperado\""
    esperado=$lido
  fi
}

teclas alt                           # d) Alt alone, then Esc
sleep 0.5
teclas Escape
continua "d (Alt, Esc)" " A"

teclas alt+s                         # e) the Seleção menu, then Esc out of it and of the bar
sleep 0.5
teclas Escape
sleep 0.3
teclas Escape
continua "e (Alt+S, Esc, Esc)" " B"

# f) and g): a tool of the toolbar, which opens a window of its own, closed with Esc. The toolbar's
# buttons by their place in the main window (its fourth group: the text viewer, the calendar, the
# calculator, the status board).
ferramenta() {
  local passo=$1 x=$2 titulo=$3 mais=$4 janela_ferramenta
  clica "$x" 17
  janela_ferramenta=$(janela "$titulo") || aborta "$passo: a janela da ferramenta não apareceu"
  ate 100 ativa_e "$janela_ferramenta" || aborta "$passo: a janela da ferramenta não ficou ativa"
  sleep 0.5
  teclas Escape
  ate 100 sumiu "$titulo" || aborta "$passo: a janela da ferramenta não fechou com Esc"
  continua "$passo" "$mais"
}
ferramenta "f (calculadora)" 510 '^Calculadora$' " K"
ferramenta "g (calendário)" 477 '^Calendário$' " C"

# h) the exit by the keyboard through the menu bar: the note counts, the model's question comes;
# "Cancelar" to it leaves the cell in edit as it was.
teclas alt+s f                       # Seleção > Fim de execução do sistema
pergunta h-encerrar alt+s
sleep 2
fim && aborta "h: o programa terminou sem perguntar se salva o modelo: a nota digitada se perdeu no menu"
pergunta h-salvar-cancelar Escape
sleep 1
fim && aborta "h: o programa terminou depois de \"Cancelar\" à pergunta do modelo"
continua "h (Cancelar à pergunta do modelo)" " H"

# i) the exit again: "Sim", "Não" to the model's question, and the program ends.
teclas alt+s f
pergunta i-encerrar alt+s
sleep 2
if fim; then
  erro "i: o programa terminou sem perguntar se salva o modelo"
else
  pergunta i-salvar-modelo alt+n
  ate 300 fim || erro "i: o programa não terminou depois de \"Não\" à pergunta do modelo"
fi

if [ "$falhas" -gt 0 ]; then
  echo "$falhas falha(s)" >&2
  exit 1
fi
echo "ok: a nota em edição sobreviveu à pergunta da saída, aos menus pelo teclado, às ferramentas e a \"Cancelar\" à pergunta do modelo, e o modelo alterado foi perguntado"
