#!/usr/bin/env bash
# The keys after a message box stay in the window that asked, under a real window manager.
#
# Runs the program itself on a virtual X server (Xvfb, 1366x768) with the openbox window manager
# and drives it from outside with xdotool, as a person at the keyboard: on a company made by
# ledra-empresa with a January batch, several child windows open (Capa de Lotes, Balancete
# periódico, Diário, Funções periódicas, Lançamentos Rascunho, Plano de Contas), a value is refused
# in a grid cell, the box is answered, and the next keys must reach the cell that was refused:
#   a) the drafts' "Valor" of row 1 refused ("xx"), then 55;
#   b) the drafts' "Valor" of row 2 refused ("abc"), then 12;
#   c) the chart's "Red" of 4.1.4 refused (12345), then 40099;
#   d) the same with the covers window closed, then 40088;
#   e) with the covers window open again, a formula the model's grid refuses in a cell of
#      "Balancete periódico" ("=1+("), then "55" and Enter: refused again, the edit still open;
#      then ")" and Enter, stored, and no cover changed;
#   f) in the card of a new entry of batch 001, "Valor" refused ("yy"), then 34 and the
#      accounts: the entry is stored with 34 and the accounts typed;
#   g) batch 001's card beside its window: a click in its "Valor" makes it the active window, and
#      the amount typed there goes into the entry it shows, no other;
#   h) in the ECD window, a CPF refused on Tab (94), then the CPF typed again: it lands in the CPF
#      box, and "Qualificação", where the Tab had gone, keeps its text;
# and a description typed with capitals and accents into the chart is stored whole. After each
# step the databases must hold the value typed in the asking cell and no other change.
#
#   foco_mensagens.sh LEDRA LEDRA-LAUNCHER LEDRA-EMPRESA PREPARA_RAIZ_FOCO
#
# Every wait is for a window by its title or for a state read from the X server or the
# databases, each with a time limit; every process started here ends with the script.
set -uo pipefail
ledra_e2e=foco
source "$(dirname "${BASH_SOURCE[0]}")/comum.sh" "$@"

# What the windows show, one line per row, tagged with its table: the batch covers, the drafts and
# the entries of the journal database and the chart.
retrato() {
  sqlite3 -readonly -cmd ".timeout 10000" "$lancamentos" \
    "SELECT 'Capa', * FROM CapaLote ORDER BY 2, 3;
     SELECT 'Rascunho', * FROM Rascunho ORDER BY 2;
     SELECT 'Lancamento', * FROM \"Lançamentos\" ORDER BY 2;" || echo "ilegível: $lancamentos"
  sqlite3 -readonly -cmd ".timeout 10000" "$plano" "SELECT 'Plano', * FROM Plano ORDER BY 2;" \
    || echo "ilegível: $plano"
}

# ---------------------------------------------------------------- the program

inicia_programa

# A box that should not be there (the keys went to another window's cell): reported and closed.
sem_caixa() {
  sleep 0.5
  if visivel '^Ledra$'; then
    erro "$1: uma caixa de mensagem inesperada apareceu"
    while visivel '^Ledra$'; do
      xdotool windowactivate --sync "$(xdotool search --onlyvisible --name '^Ledra$' | head -1)" 2>/dev/null
      teclas Return
      ate 50 sumiu '^Ledra$'
    done
  fi
}

# After a step: the asking cell holds what was typed, and nothing else in the databases changed.
#   confere PASSO ANTES PREFIXO-DA-LINHA-QUE-MUDA BANCO CONSULTA ESPERADO
confere() {
  local passo=$1 antes=$2 linha=$3 banco=$4 consulta=$5 esperado=$6
  local obtido depois
  ate 100 test "$(campo "$banco" "$consulta")" = "$esperado"
  obtido=$(campo "$banco" "$consulta")
  [ "$obtido" = "$esperado" ] || erro "$passo: a célula que recusou guarda \"$obtido\", não \"$esperado\""
  depois=$(retrato)
  local outras
  outras=$(diff <(grep -v "^$linha" <<<"$antes") <(grep -v "^$linha" <<<"$depois"))
  [ -z "$outras" ] || erro "$passo: mudou o que outra janela mostra:"$'\n'"$outras"
}

# ---------------------------------------------------------------- the child windows

teclas alt+e l c                     # Edição > Lançamentos > Capa de Lotes
teclas alt+i o                       # Impressão > Balancete periódico
teclas alt+i Home Return             # Impressão > Diário
teclas alt+p Home Return             # Processo > Apuração de resultado: Funções periódicas
janela '^Apuração do Resultado$' >/dev/null || aborta "a apuração do resultado não apareceu"
teclas Escape
ate 100 sumiu '^Apuração do Resultado$' || aborta "a apuração do resultado não fechou"
teclas alt+e l r                     # Edição > Lançamentos > Rascunho
# the drafts' window makes its ten empty drafts of the month when it loads
dez() { [ "$(campo "$lancamentos" 'SELECT count(*) FROM Rascunho WHERE "Mês" = 1')" = 10 ]; }
ate 300 dez || aborta "o rascunho não fez os seus lançamentos vazios"
barreira
primeiro=$(campo "$lancamentos" 'SELECT min(Registro) FROM Rascunho')
segundo=$(campo "$lancamentos" "SELECT min(Registro) FROM Rascunho WHERE Registro > $primeiro")
clica 33 76                          # the drafts' "Editar"

# Each step starts by bringing its window to the front through the menu, as a person would, so
# that a step whose keys went astray does not decide the next one; a click on the window's grid
# below its rows then gives the grid the focus.
ao_rascunho() { teclas alt+e l r; barreira; clica 566 560; }  # Edição > Lançamentos > Rascunho
ao_plano() { teclas alt+e p; barreira; clica 566 560; }       # Edição > Plano de contas
linha_do_plano() {                          # the cursor on row $1 of the chart, column 1
  teclas ctrl+Home
  local i
  for ((i = 1; i < $1; i++)); do teclas Down; done
}

# a) row 1, "Valor"
ao_rascunho
antes=$(retrato)
teclas ctrl+Home Right Right Right Right
digita xx
teclas Return
responde_caixa "a"
digita 55
teclas Return Down
sem_caixa "a"
confere "a" "$antes" "Rascunho|$primeiro|" "$lancamentos" "SELECT Valor FROM Rascunho WHERE Registro = $primeiro" 55.0

# b) row 2, "Valor"
ao_rascunho
antes=$(retrato)
teclas ctrl+Home Down Right Right Right Right
digita abc
teclas Return
responde_caixa "b"
digita 12
teclas Return Up
sem_caixa "b"
confere "b" "$antes" "Rascunho|$segundo|" "$lancamentos" "SELECT Valor FROM Rascunho WHERE Registro = $segundo" 12.0

# c) the chart, "Red" of 4.1.4 (row 15)
ao_plano
clica 33 105                         # the chart's "Editar"
antes=$(retrato)
linha_do_plano 15
digita 12345
teclas Return
responde_caixa "c"
digita 40099
teclas Return
sem_caixa "c"
confere "c" "$antes" "Plano|15|" "$plano" "SELECT Reduzido FROM Plano WHERE Conta = '4.1.4'" 40099

# A description with capitals and accents, typed into 4.1.3's cell (row 14, column 5): stored whole.
ao_plano
antes=$(retrato)
linha_do_plano 14
teclas Right Right Right Right
# capitals as a keyboard types them: Shift held (pressed alone first), then the letter
digita "resultado do Exercicio "
teclas shift+Aacute
digita "gua "
teclas shift+Eacute
teclas Return
sem_caixa "descrição"
confere "descrição" "$antes" "Plano|14|" "$plano" "SELECT Descrição FROM Plano WHERE Conta = '4.1.3'" \
  "  resultado do Exercicio Água É"

# d) the covers window closed: the same refusal in the chart
teclas alt+e l c                     # the covers window to the front, then closed by its frame's button
barreira
clica 1079 49
ao_plano
antes=$(retrato)
linha_do_plano 15
digita 12345
teclas Return
responde_caixa "d"
digita 40088
teclas Return
sem_caixa "d"
confere "d" "$antes" "Plano|15|" "$plano" "SELECT Reduzido FROM Plano WHERE Conta = '4.1.4'" 40088

# e) the covers window open again; a cell of the model "Balancete periódico": the formula "=1+(" is
# refused and the edit stays open; "55" and Enter go on into it (refused again: still no closing
# parenthesis), then ")" and Enter store it. No cover changes meanwhile.
teclas alt+e l c                     # Edição > Lançamentos > Capa de Lotes
barreira
teclas alt+i o                       # Impressão > Balancete periódico, to the front
barreira
antes=$(retrato)
clica 70 221                         # the model's cell A4
digita "=1+("
teclas Return
responde_caixa "e"
digita 55
teclas Return
responde_caixa "e, de novo"
digita ")"
teclas Return
sem_caixa "e"
depois=$(retrato)
[ "$antes" = "$depois" ] || erro "e: mudou o que outra janela mostra:"$'\n'"$(diff <(echo "$antes") <(echo "$depois"))"

# f) the card of a new entry of batch 001, opened from the batch's window in edit mode: "Valor"
# refused ("yy"); the card gives the focus back to it once its window is active again, so the
# retyped amount goes there, then the accounts and histories, and "Ok" stores the entry.
teclas alt+e l c                     # the covers window to the front
barreira
clica_duplo 480 133                  # batch 001's "Débitos": the batch's entries
barreira
clica 33 76                          # the batch window's "Editar"
clica 87 76                          # "Inserir": the card of a new entry
ficha=$(janela '^Ficha de Lançamento: NOVA') || aborta "f: a ficha do lançamento novo não apareceu"
ate 100 ativa_e "$ficha" || aborta "f: a ficha não ficou ativa"
antes=$(retrato)
ultimo=$(campo "$lancamentos" 'SELECT max(Registro) FROM "Lançamentos"')
teclas alt+v                         # "Valor"
digita yy
teclas Tab
responde_caixa "f" "$ficha"
digita 34
teclas Tab Tab                       # past "1. Debitar:" to its "Reduzido"
digita 10020
teclas Tab Tab                       # "Conta", then the first history line
digita VENDA
teclas Tab Tab Tab                   # the second line and "2. Creditar:", to its "Reduzido"
digita 30020
teclas Tab Tab
digita VENDA
teclas Tab
sem_caixa "f"
clica_em "$ficha" 189 440            # the card's "Ok"
ate 100 sumiu '^Ficha de Lançamento' || erro "f: a ficha não fechou"
sem_caixa "f"
# the new entry holds the amount retyped and the accounts typed; the entry stored moves the
# accounts' balances in the chart and the batch's cover, and nothing else changes
novo() { campo "$lancamentos" "SELECT Valor || ' ' || Debite || ' ' || Credite FROM \"Lançamentos\" WHERE Registro > $ultimo"; }
ate 100 test "$(novo)" = "34.0 3 9"
[ "$(novo)" = "34.0 3 9" ] || erro "f: o lançamento novo guarda \"$(novo)\" (valor, débito, crédito), não \"34.0 3 9\""
fora() { grep -v -e "^Plano|" -e "^Capa|1|1|" -e "^Lancamento|$((ultimo + 1))|"; }
outras=$(diff <(fora <<<"$antes") <(retrato | fora))
[ -z "$outras" ] || erro "f: mudou o que outra janela mostra:"$'\n'"$outras"

# g) batch 001's card beside its window, still in edit mode from f, opened by a double click on an
# entry's history: a click in its "Valor", an amount typed and Enter. The card is then the active
# window, seen, with the amount in its box; its "Ok" stores the amount in the entry it shows, and no
# other entry changes.
teclas alt+e l c                     # the covers window to the front
barreira
clica_duplo 480 133                  # batch 001's "Débitos": its batch window to the front
barreira
antes=$(retrato)
clica_duplo 466 131                  # row 1's history: the card of its entry
ficha=$(janela '^Ficha de Lançamento: [0-9]') || aborta "g: a ficha do lançamento não apareceu"
registro=$(xdotool getwindowname "$ficha" | sed -n 's/^Ficha de Lançamento: 0*\([0-9][0-9]*\) .*/\1/p')
[ -n "$registro" ] || aborta "g: a ficha não diz o seu lançamento: $(xdotool getwindowname "$ficha")"
clica_em "$ficha" 530 44             # its "Valor"
ate 100 ativa_e "$ficha" || erro "g: a ficha não ficou ativa com o clique no seu \"Valor\""
teclas ctrl+a
digita 777
teclas Return
sem_caixa "g"
visivel '^Ficha de Lançamento: [0-9]' || erro "g: a ficha sumiu"
ativa_e "$ficha" || erro "g: a ficha não é a janela ativa depois do Enter"
clica_em "$ficha" 189 440            # the card's "Ok"
ate 100 sumiu '^Ficha de Lançamento' || erro "g: a ficha não fechou"
sem_caixa "g"
valor() { campo "$lancamentos" "SELECT Valor FROM \"Lançamentos\" WHERE Registro = $registro"; }
ate 100 test "$(valor)" = 777.0
[ "$(valor)" = 777.0 ] || erro "g: o lançamento $registro guarda \"$(valor)\", não 777.0"
fora() { grep -v -e "^Plano|" -e "^Capa|1|1|" -e "^Lancamento|$registro|"; }
outras=$(diff <(fora <<<"$antes") <(retrato | fora))
[ -z "$outras" ] || erro "g: mudou outro lançamento:"$'\n'"$outras"

# h) the digital bookkeeping (ECD) window: a CPF with a wrong check digit typed into J930-S's
# "CPF ou CNPJ:" and left with Tab is refused (94); once the box is answered, the CPF typed again
# lands in that box and "Qualificação", where the Tab had gone, keeps its text: "Salvar" writes both.
configuracao="$raiz/Ledra/Fonte007/Magnetico787.Txt"
teclas alt+p e                       # Processo > IN 787/2007 - Escrituração Digital
ecd=$(janela '^Escrituração Contábil Digital') || aborta "h: a janela da ECD não apareceu"
ate 100 ativa_e "$ecd" || xdotool windowactivate --sync "$ecd"
clica_em "$ecd" 262 4                # the tab "J930-S"
clica_em "$ecd" 472 112              # "Qualificação:"
teclas ctrl+a
digita ADMINISTRADOR
clica_em "$ecd" 472 84               # "CPF ou CNPJ:"
teclas ctrl+a
digita 111.444.777-36
teclas Tab
responde_caixa "h" "$ecd"
digita 111.444.777-35
teclas Tab
sem_caixa "h"
clica_em "$ecd" 275 469              # "Salvar"
linha() { sed -n "$1p" "$configuracao" 2>/dev/null | tr -d '\r'; }
ate 100 test "$(linha 9)" = 11144477735
[ "$(linha 9)" = 11144477735 ] || erro "h: a caixa do CPF guarda \"$(linha 9)\", não 11144477735"
[ "$(linha 10)" = ADMINISTRADOR ] || erro "h: \"Qualificação\" guarda \"$(linha 10)\", não ADMINISTRADOR"
teclas Escape
ate 100 sumiu '^Escrituração Contábil Digital' || erro "h: a janela da ECD não fechou"

vivo
if [ "$falhas" -gt 0 ]; then
  echo "$falhas falha(s)" >&2
  exit 1
fi
echo "ok: as teclas ficaram na célula que recusou, em cada passo"
