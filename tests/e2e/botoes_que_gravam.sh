#!/usr/bin/env bash
# The key or click that stores a record is the button's, and every key typed at once after it goes to
# the next record or to the box the button opens, under a real window manager, by every road.
#
# Runs the program itself on a virtual X server (Xvfb, 1366x768) with the openbox window manager
# and drives it from outside with xdotool, as a fast typist: each row of the table below is typed as
# one burst at 30 ms a key (the record, the road to the button, then what comes next), on the
# program started afresh for it, and what it stored is read from the company's files:
#   - the record stored once, exactly as typed before the key or click;
#   - the keys typed after it in the next record, or in the box the button opened, as typed.
# The roads: the button's access key, Space on it after Tab, Enter (on the focused button, where the
# window's Enter leads to it), a click. Also: Space on the entry card's "Inserir + 1" with nothing
# typed after it, then Esc: the card closes (Esc reaches it); the centres register's Alt+I and at
# once a name: the name whole in the box it opens; the masks' save waiting for another station,
# given up by "Cancelar", and at once a key: the cell given up takes it.
#
#   botoes_que_gravam.sh LEDRA LEDRA-LAUNCHER LEDRA-EMPRESA PREPARA_RAIZ_FOCO LE_TELA [LINHA...]
#
# Rows named after the arguments run alone (their names as in the table). Every wait is for a window
# by its title, for the program's process or for a state read from the databases, each with a time
# limit; every process started here ends with the script.
set -uo pipefail
ledra_e2e=botoes_que_gravam
source "$(dirname "${BASH_SOURCE[0]}")/comum.sh" "${@:1:5}"
so_linhas=("${@:6}")

# ---------------------------------------------------------------- the table
#
# One row a line: its name, then the function that types it and its arguments. A storing button
# added to the program gets its rows here (one per road where the roads differ).
tabela=(
  "ficha.tecla           ficha_inserir_mais_um tecla"
  "ficha.espaco          ficha_inserir_mais_um espaco"
  "ficha.enter           ficha_inserir_mais_um enter"
  "ficha.clique          ficha_inserir_mais_um clique"
  "ficha.espaco-esc      ficha_espaco_e_esc"
  "ficha-edicao.tecla    ficha_edicao_proximo tecla"
  "ficha-edicao.clique   ficha_edicao_proximo clique"
  "formulas.tecla        formulas_ordenar tecla"
  "formulas.espaco       formulas_ordenar espaco"
  "formulas.enter        formulas_ordenar enter"
  "formulas.clique       formulas_ordenar clique"
  "formulas.codigos      formulas_codigos"
  "historicos.ordenar    historicos_ordenar"
  "conta.inserir-mais-1  conta_inserir_mais_um"
  "capas.inserir-mais-1  capas_inserir_mais_um"
  "capas.clique          capas_clique_e_capa"
  "padrao.salvar         padrao_salvar"
  "lote995.inserir       lote995_inserir"
  "centro.inserir-mais-1 centro_inserir_mais_um"
  "centros.inserir       centros_inserir_e_nome"
  "dirf.inserir          dirf_inserir"
  "centro00.proximo      centro00_proximo"
  "divisao.rascunho      divisao_rascunho_inserir"
  "divisao.ficha         divisao_ficha_inserir"
  "mascaras.desistencia  mascaras_desistencia_e_tecla"
  "ecd.salvar            ecd_salvar"
  "ecf.salvar            ecf_salvar"
  "naturezas.gravar      naturezas_gravar"
  "dre.gravar            dre_gravar"
  "participantes.inserir participantes_inserir"
  "lalur.conta           lalur_inserir_conta"
  "lalur.movimento       lalur_inserir_movimento"
  "referencial.gravar    referencial_gravar"
  "provisao.inserir      provisao_inserir_contas"
  "grafico.inserir       grafico_inserir"
  "grafico.aplicar       grafico_aplicar"
  # (each of the viewer's rows ends the program with the year's synthetic sums to be made, which
  # the next start would report in a box before anything else: their marks are put back)
  "visor.inserir         visor_inserir tecla 4.1.1 11"
  "visor.inserir-clique  visor_inserir clique 2.1.1 5"
  # "visor.copiar          visor_copiar tecla 4.1.2 12"
  # "visor.copiar-clique   visor_copiar clique 4.1.3 13"
  # Out of the run: under a load of 20-45, about one run in four loses the key typed as the account
  # picker closes. The program never receives that key: as the picker goes, openbox puts the X
  # keyboard focus on a window of its own for a moment before it gives it to the program's main
  # window, and the press typed in that moment goes to openbox's window (seen with xev on it). The
  # viewer is a tool window, so nothing of the program has the keyboard in between. Run the rows by
  # name to see it.
)

# ---------------------------------------------------------------- helpers

# The keysyms that type `texto`, one per character, for a burst of xdotool key.
teclas_de() {
  local t=$1 i c
  for ((i = 0; i < ${#t}; i++)); do
    c=${t:i:1}
    case "$c" in
      " ") printf 'space ' ;;
      ",") printf 'comma ' ;;
      ".") printf 'period ' ;;
      "+") printf 'plus ' ;;
      "-") printf 'minus ' ;;
      *) printf '%s ' "$c" ;;
    esac
  done
}
# One burst of keys at 30 ms a key (a fast typist).
rajada() { xdotool key --delay 30 "$@"; }
# A click at a place of a window (as clica_em), and at once the keys given, in one burst.
clique_e_rajada() {
  local janela=$1 x=$2 y=$3
  shift 3
  eval "$(xdotool getwindowgeometry --shell "$janela")"
  xdotool mousemove --sync $((X + x)) $((Y + y))
  sleep 0.2
  if [ $# -gt 0 ]; then
    xdotool click 1 key --delay 30 "$@"
  else
    xdotool click 1
  fi
}
# The box that has the keys reads `esperado`.
le_caixa() {
  local passo=$1 esperado=$2 lido
  lido=$(texto_digitado)
  [ "$lido" = "$esperado" ] || erro "$passo: a caixa com o teclado tem \"$lido\", não \"$esperado\""
}
ativa() {  # the window given is the active one, made so if the window manager left it behind
  ate 100 ativa_e "$1" || xdotool windowactivate --sync "$1" 2>/dev/null
  sleep 0.5
}

# ---------------------------------------------------------------- the entry card's "Inserir + 1"

quantos() { campo "$lancamentos" "SELECT count(*) FROM \"Lançamentos\""; }

# A whole entry, from its day (by its access key) to the credit's first history line.
lancamento_digitado() {
  echo alt+d 0 3 Tab 1 0 0 Tab Tab 4 0 0 5 0 Tab Tab $(teclas_de PAGO) Tab Tab 1 0 0 2 0 Tab Tab $(teclas_de CAIXA)
}
# The entry typed stored once as typed: one entry more, the day, amount and credit history typed.
confere_lancamento() {
  local passo=$1 antes=$2 quantos_antes=$3 gravado
  ate 100 test "$(ultimo)" != "$antes" || { erro "$passo: o lançamento não foi gravado"; return 1; }
  sleep 0.5
  gravado=$(ultimo)
  [ "$(quantos)" = $((quantos_antes + 1)) ] || erro "$passo: $(($(quantos) - quantos_antes)) lançamentos gravados, não 1"
  [ "$(lancamento "$gravado" Dia)" = 3 ] || erro "$passo: gravado no dia $(lancamento "$gravado" Dia), não 3"
  [ "$(lancamento "$gravado" Valor)" = 100.0 ] || erro "$passo: gravado com o valor $(lancamento "$gravado" Valor), não 100"
  local h
  h=$(lancamento "$gravado" HstCred1)
  [ "$(minusculas "$h")" = caixa ] || erro "$passo: o histórico do crédito gravado é \"$h\", não \"CAIXA\""
  return 0
}
# "Inserir + 1" by a road, then at once the next entry's day and amount: the next entry has them.
ficha_inserir_mais_um() {
  local caminho=$1 antes quantos_antes
  abre_ficha
  antes=$(ultimo)
  quantos_antes=$(quantos)
  local seguinte=(2 5 Tab 1 2 0)
  case "$caminho" in
    tecla) rajada $(lancamento_digitado) alt+i "${seguinte[@]}" ;;
    # Tab from the credit's history line lands on "Inserir + 1"
    espaco) rajada $(lancamento_digitado) Tab space "${seguinte[@]}" ;;
    # the card's Enter in the history line goes on as Tab does, to "Inserir + 1"; Enter on it
    enter) rajada $(lancamento_digitado) Return Return "${seguinte[@]}" ;;
    clique)
      rajada $(lancamento_digitado)
      clique_e_rajada "$ficha" 67 440 "${seguinte[@]}"
      ;;
  esac
  confere_lancamento "$caminho" "$antes" "$quantos_antes" || return
  sleep 1
  ate 50 ativa_e "$ficha" || erro "$caminho: a ficha não é a janela ativa depois de \"Inserir + 1\""
  le_caixa "$caminho (valor do seguinte)" 120
  teclas shift+Tab End
  le_caixa "$caminho (dia do seguinte)" 25
}
# Space on "Inserir + 1", nothing typed after it; then Esc: the card, showing the next entry, closes.
ficha_espaco_e_esc() {
  local antes quantos_antes
  abre_ficha
  antes=$(ultimo)
  quantos_antes=$(quantos)
  rajada $(lancamento_digitado) Tab space
  confere_lancamento espaco-esc "$antes" "$quantos_antes" || return
  sleep 1
  teclas Escape
  ate 100 sumiu '^Ficha de Lançamento' || erro "espaco-esc: a ficha não respondeu ao Esc depois de \"Inserir + 1\" por Espaço"
  [ "$(quantos)" = $((quantos_antes + 1)) ] || erro "espaco-esc: $(($(quantos) - quantos_antes)) lançamentos gravados, não 1"
}

# ---------------------------------------------------------------- the entry card's "Ok+Próximo" in edit

# Batch 001 with three entries, none posted: the demo's two (300 and 120) and a third of 75, as the
# program starts (what a row before added to the batch taken out of it).
tres_lancamentos_no_lote_001() {
  sqlite3 -cmd ".timeout 10000" "$lancamentos" \
    "CREATE TEMP TABLE demo AS SELECT Registro FROM \"Lançamentos\" WHERE Lote = 1 ORDER BY Registro LIMIT 2;
     DELETE FROM \"Lançamentos\" WHERE Lote = 1 AND Registro NOT IN (SELECT Registro FROM demo);
     UPDATE \"Lançamentos\" SET Valor = CASE WHEN Registro = (SELECT min(Registro) FROM demo) THEN 300 ELSE 120 END
       WHERE Registro IN (SELECT Registro FROM demo);
     CREATE TEMP TABLE terceiro AS SELECT * FROM \"Lançamentos\" WHERE Registro = (SELECT min(Registro) FROM demo);
     UPDATE terceiro SET Registro = (SELECT max(Registro) + 1 FROM \"Lançamentos\"), Valor = 75;
     INSERT INTO \"Lançamentos\" SELECT * FROM terceiro;
     UPDATE \"Lançamentos\" SET Contabilizado = 'N' WHERE Lote = 1" ||
    aborta "o terceiro lançamento do lote 001 não foi preparado"
  encerra_programa
  inicia_programa
}
valores_lote_001() {
  campo "$lancamentos" "SELECT group_concat(v, ' ') FROM (SELECT CAST(Valor AS INTEGER) AS v FROM \"Lançamentos\" WHERE Lote = 1 ORDER BY Registro)"
}
# The card of batch 001's first entry (a double click on its row) in edit, its value (Alt+V) typed,
# "Ok+Próximo" by its key (Alt+X) or a click, and at once the second entry's value, "Ok+Próximo"
# again the same way: each press moves the card one entry on, the first entry stored with 210, the
# second with 310, the third untouched, and the card on the third with the keys in its value.
ficha_edicao_proximo() {
  local caminho=$1 ficha primeiro terceiro
  tres_lancamentos_no_lote_001
  primeiro=$(campo "$lancamentos" "SELECT min(Registro) FROM \"Lançamentos\" WHERE Lote = 1")
  terceiro=$(campo "$lancamentos" "SELECT max(Registro) FROM \"Lançamentos\" WHERE Lote = 1")
  abre_lote_001_em_edicao
  clica_duplo 466 131                # row 1's history: the card of its entry
  ficha=$(janela "^Ficha de Lançamento: 0*$primeiro ") || aborta "a ficha do primeiro lançamento não apareceu"
  ativa "$ficha"
  case "$caminho" in
    tecla) rajada alt+v 2 1 0 alt+x 3 1 0 alt+x ;;
    clique)
      rajada alt+v 2 1 0
      clique_e_rajada "$ficha" 67 440 3 1 0
      clique_e_rajada "$ficha" 67 440
      ;;
  esac
  ate 100 visivel "^Ficha de Lançamento: 0*$terceiro " ||
    erro "$caminho: a ficha não chegou ao terceiro lançamento: $(xdotool getwindowname "$ficha")"
  sleep 1
  foto "ficha-edicao-$caminho"
  [ "$(valores_lote_001)" = "210 310 75" ] ||
    erro "$caminho: os valores do lote 001 são \"$(valores_lote_001)\", não 210 no primeiro, 310 no segundo e o terceiro intocado"
  visivel "^Ficha de Lançamento: 0*$terceiro " ||
    erro "$caminho: a ficha foi além do terceiro lançamento: $(xdotool getwindowname "$ficha")"
  ate 50 ativa_e "$ficha" || erro "$caminho: a ficha não é a janela ativa depois de \"Ok+Próximo\""
  # the field with the keys, its whole text copied (Ctrl+A, Ctrl+C), the entry left as it was
  local lido
  teclas ctrl+a ctrl+c
  sleep 0.3
  lido=$("$leitor" area)
  [ "$lido" = 75,00 ] || erro "$caminho: o campo com o teclado na ficha do terceiro tem \"$lido\", não o valor 75,00"
}

# ---------------------------------------------------------------- the covers' "Inserir + 1"

capas() { campo "$lancamentos" "SELECT count(*) FROM CapaLote"; }
capa() {  # the covers of the month with the value given: lote|descrição|valor
  campo "$lancamentos" "SELECT Lote || '|' || trim(\"Descrição\") || '|' || Valor FROM CapaLote WHERE Valor = $1"
}
# The covers' "Inserir registro", a cover's value and description typed, "Inserir + 1"
# (Alt+1) and at once the next cover's value: the cover stored once as typed, the next one's value
# cell in edit with the keys typed after.
capas_inserir_mais_um() {
  local antes caixa c
  teclas alt+e l c                   # Edição > Lançamentos > Capa de Lotes
  barreira
  antes=$(capas)
  clica 60 76                        # the covers' tool "Inserir registro" (Alt+I is the menu's)
  caixa=$(janela '^Inserir Capa de Lote$') || aborta "a inserção de capas não apareceu"
  ativa "$caixa"
  # the cursor on the kind: Down to the value, then the description
  rajada Down Down Down 5 0 0 Down $(teclas_de FOLHA) alt+1 Down Down Down 3 0 0
  ate 100 test "$(capas)" != "$antes"
  sleep 1
  c=$(capa 500)
  [ "${c#*|}" = "FOLHA|500.0" ] || erro "inserir+1: a capa gravada é \"$c\", não de \"FOLHA\" e 500"
  [ "$(capas)" = $((antes + 1)) ] || erro "inserir+1: $(($(capas) - antes)) capas gravadas, não 1"
  ate 50 ativa_e "$caixa" || erro "inserir+1: a inserção de capas não é a janela ativa depois de \"Inserir + 1\""
  foto capas-inserir-mais-um
  le_caixa "inserir+1 (valor da seguinte)" 300
}

# The covers' "Inserir registro" clicked and at once, in the same burst, a cover typed: Down from
# the kind to the value, the value, Down, the description. The box has the keyboard only once the
# window manager gives it, a moment after the click: every key reaches it, its cursor starting on the
# kind (a Down lost put the value in the day, "Dia inválido para o mês."). The box closed by Esc
# (the description's edit) and Esc and opened again the same way, three times, the third cover stored
# by "Inserir" (Alt+I) in the burst.
capas_clique_e_capa() {
  local vez caixa antes c
  teclas alt+e l c                   # Edição > Lançamentos > Capa de Lotes
  barreira
  antes=$(capas)
  for vez in 1 2 3; do
    if [ "$vez" -lt 3 ]; then
      clique_e_rajada "$principal" 60 76 Down Down Down 5 0 "$vez" Down $(teclas_de FOLHA)
    else
      clique_e_rajada "$principal" 60 76 Down Down Down 5 0 "$vez" Down $(teclas_de FOLHA) alt+i
      break
    fi
    caixa=$(janela '^Inserir Capa de Lote$') || { erro "vez $vez: a inserção de capas não apareceu"; return; }
    ate 50 ativa_e "$caixa" || erro "vez $vez: a inserção de capas não é a janela ativa"
    sleep 1
    foto "capas-clique-$vez"
    visivel '^Ledra$' && { erro "vez $vez: uma caixa de mensagem apareceu sobre a inserção de capas"; return; }
    le_caixa "vez $vez (descritivo)" FOLHA
    teclas Escape Escape
    ate 100 sumiu '^Inserir Capa de Lote$' || { erro "vez $vez: a inserção de capas não fechou com Esc"; return; }
    ate 100 ativa_e "$principal" || { erro "vez $vez: a janela principal não voltou a ficar ativa"; return; }
    [ "$(capas)" = "$antes" ] || erro "vez $vez: uma capa foi gravada sem \"Inserir\""
  done
  ate 100 test "$(capas)" != "$antes" || { erro "vez 3: a capa não foi gravada"; return; }
  sleep 1
  foto capas-clique-3
  visivel '^Ledra$' && erro "vez 3: uma caixa de mensagem apareceu"
  c=$(capa 503)
  [ "${c#*|}" = "FOLHA|503.0" ] || erro "vez 3: a capa gravada é \"$c\", não de \"FOLHA\" e 503"
  [ "$(capas)" = $((antes + 1)) ] || erro "vez 3: $(($(capas) - antes)) capas gravadas, não 1"
  sumiu '^Inserir Capa de Lote$' || erro "vez 3: a inserção de capas ficou aberta depois de \"Inserir\""
}

# ---------------------------------------------------------------- the standard entries' "Salvar"

padroes() { campo "$gerencial" "SELECT count(*) FROM LancaPad"; }
padrao() { campo "$gerencial" "SELECT coalesce((SELECT trim(HstCred1) FROM LancaPad WHERE Registro = $1), '(nenhum)')"; }
# An entry typed in the insertion card, its "Padrão" (Alt+P), the code typed in "Registro"
# (Alt+R), "Salvar" (Alt+S) and at once the next code, typed before the question "Confirma a
# gravação do lançamento padrão 005?" is up; the question answered as it shows: the entry stored
# once as standard entry 5, the code box with the next code typed.
padrao_salvar() {
  local w
  abre_ficha
  rajada $(lancamento_digitado)
  teclas alt+p                       # the card's "Padrão"
  w=$(janela '^Lançamentos Padrão$') || aborta "os lançamentos padrão não apareceram"
  ativa "$w"
  rajada alt+r 5 alt+s 8
  pergunta padrao-salvar Return      # "Confirma a gravação do lançamento padrão 005?"
  ate 100 test "$(padrao 5)" != "(nenhum)"
  sleep 1
  foto padrao-salvar
  [ "$(minusculas "$(padrao 5)")" = caixa ] ||
    erro "salvar: o lançamento padrão 005 gravado tem o histórico \"$(padrao 5)\", não \"CAIXA\""
  [ "$(padroes)" = 1 ] || erro "salvar: $(padroes) lançamentos padrão gravados, não 1"
  ate 50 ativa_e "$w" || erro "salvar: os lançamentos padrão não são a janela ativa depois de \"Salvar\""
  le_caixa "salvar (registro seguinte)" 8
}

# ---------------------------------------------------------------- batch 995's "Inserir"

capa995() { campo "$lancamentos" "SELECT count(*) || '|' || coalesce(max(Valor), '') || '|' || coalesce(max(Dia), '') FROM CapaLote WHERE Lote = 995"; }
# The period closed in January (batch 992, its cover and an entry) and no cover of batch 995 yet, as the program
# starts; Processo > Lançamentos após apuração opens the cover of batch 995 over the reserved
# batches. Its value typed, "Inserir" (Alt+I) and at once the keys of the reserved batches' list:
# Down to batch 995's row, its day's cell, a day and Enter: the cover stored once with the value
# typed, then its day as typed after it.
lote995_inserir() {
  local w c
  # batch 992: its cover and an entry (the demo's first, copied into it)
  sqlite3 -cmd ".timeout 10000" "$lancamentos" \
    "INSERT INTO CapaLote VALUES (1, 992, 'Apuração do resultado', 31, 0, 0, 0, 'F', 'N', 'M');
     CREATE TEMP TABLE apuracao AS SELECT * FROM \"Lançamentos\" WHERE Registro = (SELECT min(Registro) FROM \"Lançamentos\");
     UPDATE apuracao SET Registro = (SELECT max(Registro) + 1 FROM \"Lançamentos\"), Lote = 992;
     INSERT INTO \"Lançamentos\" SELECT * FROM apuracao;" ||
    aborta "o lote 992 não foi preparado"
  encerra_programa
  inicia_programa
  teclas alt+p l                     # Processo > Lançamentos após apuração
  w=$(janela '^Lote 995 - Lançamentos após apuração$') || aborta "a capa do lote 995 não apareceu"
  ativa "$w"
  # the cursor on the day: Down to the value
  rajada Down 2 5 0 alt+i Down Right Right 2 8 Return
  ate 100 test "$(capa995)" = "1|250.0|28"
  foto lote995-inserir
  c=$(capa995)
  [ "${c%%|*}" = 1 ] || erro "inserir: ${c%%|*} capas do lote 995 gravadas, não 1"
  c=${c#*|}
  [ "${c%%|*}" = 250.0 ] || erro "inserir: a capa do lote 995 foi gravada com o valor \"${c%%|*}\", não 250"
  [ "${c#*|}" = 28 ] || erro "inserir: o dia digitado depois na lista ficou \"${c#*|}\", não 28"
  sumiu '^Lote 995 - ' || erro "inserir: a capa do lote 995 ficou aberta"
}

# ---------------------------------------------------------------- the formulas' "Ordenar"

basico="$raiz/Ledra/Basico/LedraDbe.Mdb"
formula() { campo "$basico" "SELECT coalesce((SELECT \"$2\" FROM \"Fórmulas\" WHERE \"Código\" = $1), '(nenhuma)')"; }
formulas() { campo "$basico" "SELECT count(*) FROM \"Fórmulas\""; }
sem_formulas() {  # the register empty again, whatever a row before stored
  sqlite3 -cmd ".timeout 10000" "$basico" "DELETE FROM \"Fórmulas\"" || aborta "as fórmulas não foram apagadas"
}

# Formula 003 typed in its cell, "Ordenar" by a road, and at once its explanation in the cell beside
# it (the cursor is on the formula's row after the sort): the formula stored as typed, the
# explanation with it.
formulas_ordenar() {
  local caminho=$1 w
  sem_formulas
  teclas alt+e d f                   # Edição > Dados básico do sistema > Fórmulas
  w=$(janela '^Fórmulas do Usuário$') || aborta "o cadastro de fórmulas não apareceu"
  ativa "$w"
  clica_em "$w" 250 80               # formula 003's cell
  local seguinte=(Right $(teclas_de UM) Return)
  case "$caminho" in
    tecla) rajada 1 plus 1 alt+o "${seguinte[@]}" ;;
    # from "Registro", Tab past "Códigos" and "Localizar" to "Ordenar"
    espaco) rajada 1 plus 1 alt+r Tab Tab Tab space "${seguinte[@]}" ;;
    enter) rajada 1 plus 1 alt+r Tab Tab Tab Return "${seguinte[@]}" ;;
    clique)
      rajada 1 plus 1
      clique_e_rajada "$w" 633 476 "${seguinte[@]}"
      ;;
  esac
  ate 50 test "$(formula 3 Texto2)" = UM
  foto "formulas-$caminho"
  [ "$(formula 3 Descrição)" = 1+1 ] || erro "$caminho: a fórmula 003 gravada é \"$(formula 3 Descrição)\", não \"1+1\""
  [ "$(formula 3 Texto2)" = UM ] || erro "$caminho: o explicativo da fórmula 003 é \"$(formula 3 Texto2)\", não \"UM\""
  [ "$(formulas)" = 1 ] || erro "$caminho: $(formulas) fórmulas gravadas, não 1"
}

# Formula 003 typed in its cell, "Códigos" (Alt+C) and at once the picker's keys (Down to its second
# row, the company's code E001, Enter picks it) and the formula's next keys: the formula stored as
# typed before Alt+C, the code picked after it in the cell, in edit with the keys typed on.
formulas_codigos() {
  local w
  sem_formulas
  teclas alt+e d f                   # Edição > Dados básico do sistema > Fórmulas
  w=$(janela '^Fórmulas do Usuário$') || aborta "o cadastro de fórmulas não apareceu"
  ativa "$w"
  clica_em "$w" 250 80               # formula 003's cell
  rajada 1 plus 1 alt+c Down Return plus 2
  ate 50 test "$(formula 3 Descrição)" = 1+1
  sleep 1
  foto formulas-codigos
  [ "$(formula 3 Descrição)" = 1+1 ] || erro "códigos: a fórmula 003 gravada é \"$(formula 3 Descrição)\", não \"1+1\""
  [ "$(formulas)" = 1 ] || erro "códigos: $(formulas) fórmulas gravadas, não 1"
  sumiu '^Seleção de Código$' || erro "códigos: a seleção de código ficou aberta"
  ate 50 ativa_e "$w" || erro "códigos: o cadastro de fórmulas não é a janela ativa depois da seleção"
  le_caixa "códigos (fórmula 003)" "1+1 E001+2"
}

# ---------------------------------------------------------------- the standard histories' "Ordenar"

historico() { campo "$gerencial" "SELECT coalesce((SELECT \"Descrição\" FROM \"Históricos\" WHERE \"Código\" = $1), '(nenhum)')"; }
historicos() { campo "$gerencial" "SELECT count(*) FROM \"Históricos\" WHERE trim(\"Descrição\") <> ''"; }
# History 001 typed in its cell (the cursor's first place in the empty register), "Ordenar" (Alt+O)
# and at once Down and the next history: 001 stored as typed, the next row (002, the texts first in
# the order by text) stored with the keys typed after.
historicos_ordenar() {
  local w
  teclas alt+e d h                   # Edição > Dados básico do sistema > Históricos
  w=$(janela '^Histórico Padrão$') || aborta "o cadastro de históricos não apareceu"
  ativa "$w"
  rajada $(teclas_de ZETA) alt+o Down $(teclas_de ALFA) Return
  ate 50 test "$(historico 2)" = ALFA
  foto historicos-ordenar
  [ "$(historico 1)" = ZETA ] || erro "ordenar: o histórico 001 gravado é \"$(historico 1)\", não \"ZETA\""
  [ "$(historico 2)" = ALFA ] || erro "ordenar: o histórico 002 gravado é \"$(historico 2)\", não \"ALFA\""
  [ "$(historicos)" = 2 ] || erro "ordenar: $(historicos) históricos gravados, não 2"
}

# ---------------------------------------------------------------- the chart's insertion

abre_plano_em_edicao() {
  teclas alt+e p                     # Edição > Plano de contas
  barreira
  clica 33 105                       # the chart's "Editar"
}

conta() { campo "$plano" "SELECT coalesce((SELECT trim(\"Descrição\") FROM Plano WHERE Conta = '$1'), '(nenhuma)')"; }
contas() { campo "$plano" "SELECT count(*) FROM Plano"; }
# The chart's "Inserir registro", account 4.1.5 typed with its description, "Inserir + 1" (Alt+1)
# and at once the next account's number: 4.1.5 stored once as typed, "4.1.6" in the next number.
conta_inserir_mais_um() {
  local antes caixa
  abre_plano_em_edicao
  clica 119 105                      # the chart's "Inserir registro"
  caixa=$(janela '^Inserir Conta no Plano$') || aborta "a inserção de contas não apareceu"
  ativa "$caixa"
  antes=$(contas)
  rajada 4 period 1 period 5 alt+d $(teclas_de INTERNET) alt+1 4 period 1 period 6
  ate 100 test "$(conta 4.1.5)" != "(nenhuma)"
  [ "$(conta 4.1.5)" = INTERNET ] || erro "inserir+1: a conta 4.1.5 gravada é \"$(conta 4.1.5)\", não \"INTERNET\""
  sleep 1
  [ "$(contas)" = $((antes + 1)) ] || erro "inserir+1: $(($(contas) - antes)) contas gravadas, não 1"
  ate 50 ativa_e "$caixa" || erro "inserir+1: a inserção de contas não é a janela ativa depois de \"Inserir + 1\""
  le_caixa "inserir+1 (número da seguinte)" 4.1.6
}

# ---------------------------------------------------------------- the cost centres

centro() { campo "$gerencial" "SELECT coalesce((SELECT \"Descrição\" FROM Centros WHERE Centro = '$1'), '(nenhum)')"; }

# The centre insertion's "Inserir + 1" (Alt+1): "TESTE A" stored, "BCD" in the next centre's box.
centro_inserir_mais_um() {
  local antes caixa
  abre_centros
  antes=$(centros)
  teclas alt+i
  caixa=$(janela '^Inserir Centros de Custo$') || aborta "a inserção de centros não apareceu"
  ativa "$caixa"
  teclas alt+n
  digita 01001
  teclas Tab                         # the description
  rajada $(teclas_de "TESTE A") alt+1 $(teclas_de BCD)
  ate 100 test "$(centro 01.001)" != "(nenhum)"
  [ "$(centro 01.001)" = "TESTE A" ] || erro "inserir+1: o centro 01.001 gravado é \"$(centro 01.001)\", não \"TESTE A\""
  [ "$(centros)" = $((antes + 1)) ] || erro "inserir+1: $(($(centros) - antes)) centros gravados, não 1"
  sleep 1
  ate 50 ativa_e "$caixa" || erro "inserir+1: a inserção de centros não é a janela ativa depois de \"Inserir + 1\""
  le_caixa "inserir+1 (descrição do seguinte)" BCD
}
# The register's "Inserir" (Alt+I) and at once a name: the box it opens has the whole name.
centros_inserir_e_nome() {
  local caixa
  abre_centros
  rajada alt+i $(teclas_de Filial)
  caixa=$(janela '^Inserir Centros de Custo$') || { erro "inserir: a inserção de centros não apareceu"; return; }
  sleep 1
  ate 50 ativa_e "$caixa" || erro "inserir: a inserção de centros não é a janela ativa"
  le_caixa "inserir (descrição)" Filial
}

# The DIRF accounts of centre 01.001 ("Cadastro" of the centres register, its "DIRF"), "Inserir"
# (Alt+I) and at once the account picker's keys (Down twice to 1.1.1, Enter picks it): the account
# stored once in the centre's list. Centre 01.001 (unless a row before made it), account 1.1.1
# with centres and its balance row for the centre, as the program starts.
dirf_inserir() {
  local dirf
  sqlite3 -cmd ".timeout 10000" "$gerencial" \
    "INSERT OR IGNORE INTO Centros (Centro, \"Descrição\") VALUES ('01', 'FILIAIS'), ('01.001', 'LOJA')" &&
    sqlite3 -cmd ".timeout 10000" "$plano" \
      "UPDATE Plano SET FlagCentro = 'S' WHERE trim(Conta) = '1.1.1';
       INSERT OR IGNORE INTO Centros (\"Código\", Centro, SaldoInicial) SELECT \"Código\", '01.001', 0 FROM Plano WHERE trim(Conta) = '1.1.1'" ||
    aborta "o centro 01.001 não foi preparado"
  encerra_programa
  inicia_programa
  abre_centros
  # the centres in their order (00, 00.000, 01, 01.001): Down to 01.001, its "Cadastro" (Alt+2)
  teclas Down Down Down alt+2 alt+d
  dirf=$(janela '^DIRF: Relação de Contas - \[Centro 01.001\]$') || aborta "as contas da DIRF não apareceram"
  ativa "$dirf"
  rajada alt+i Down Down Return
  ate 100 test -n "$(contas_dirf)"
  sleep 1
  foto dirf-inserir
  [ "$(contas_dirf)" = "01.001|1.1.1" ] || erro "inserir: as contas da DIRF gravadas são \"$(contas_dirf)\", não 1.1.1 de 01.001"
  sumiu '^Seleção de Conta$' || erro "inserir: a seleção de contas ficou aberta"
  ate 50 ativa_e "$dirf" || erro "inserir: as contas da DIRF não são a janela ativa depois da seleção"
}
contas_dirf() {
  sqlite3 -readonly -cmd ".timeout 10000" -cmd "ATTACH '$plano' AS p" "$gerencial" \
    "SELECT c.Centro || '|' || trim(p.Conta) FROM CentrosCta c JOIN p.Plano p ON p.\"Código\" = c.\"Código\""
}

# Centre 00.000's redefinition (the month's entries, their tool "Centro 00.000"): the first entry's
# centre typed, "Ok+Próximo" (Alt+X) and at once the next entry's: the first stored once with the
# centre typed, the next one's centre box with the keys typed after. Entry 1's debit and entry 2's
# credit (account 1.1.1, with centres) on centre 00.000 alone, centre 01.001 and its balance row
# for 1.1.1, as the program starts.
centro00_proximo() {
  local w
  sqlite3 -cmd ".timeout 10000" "$gerencial" \
    "INSERT OR IGNORE INTO Centros (Centro, \"Descrição\") VALUES ('01', 'FILIAIS'), ('01.001', 'LOJA')" &&
    sqlite3 -cmd ".timeout 10000" "$plano" \
      "UPDATE Plano SET FlagCentro = 'S' WHERE \"Código\" = 3;
       INSERT OR IGNORE INTO Centros (\"Código\", Centro, SaldoInicial) VALUES (3, '01.001', 0)" &&
    sqlite3 -cmd ".timeout 10000" "$lancamentos" \
      "INSERT INTO Centros VALUES (1, 'D', '00.000', 300), (2, 'C', '00.000', 120)" ||
    aborta "os lançamentos no centro 00.000 não foram preparados"
  encerra_programa
  inicia_programa
  teclas alt+e l m                   # Edição > Lançamentos > Mês ativo
  barreira
  clica 499 76                       # the tool "Centro 00.000"
  w=$(janela '^Ficha de lançamento: Redefinição de Centro 00.000$') || aborta "a redefinição do centro 00.000 não apareceu"
  ativa "$w"
  rajada 0 1 0 0 1 alt+x 0 1
  ate 100 test "$(centros_lancamento)" != "1|D|00.000 2|C|00.000"
  sleep 1
  foto centro00-proximo
  [ "$(centros_lancamento)" = "1|D|01.001 2|C|00.000" ] ||
    erro "ok+próximo: os centros dos lançamentos são \"$(centros_lancamento)\", não 01.001 no primeiro e 00.000 no segundo"
  ate 50 ativa_e "$w" || erro "ok+próximo: a redefinição não é a janela ativa depois de \"Ok+Próximo\""
  le_caixa "ok+próximo (centro do seguinte)" 01
}
centros_lancamento() {
  campo "$lancamentos" "SELECT group_concat(\"Lançamento\" || '|' || Lado || '|' || Centro, ' ') FROM (SELECT * FROM Centros ORDER BY \"Lançamento\")"
}

# ---------------------------------------------------------------- the split windows' "Inserir"

# The card's centre boxes offered (its "Opcionais", Alt+O, "Centros de custo" no longer turned
# off), an entry typed in the insertion card up to its debit account (4.1.4, with centres), the
# debit's centre box (Alt+T) and its split (F3): the split window, active, in `divisao`. Account
# 4.1.4 with the catch-all centre and 01.001, centre 01.001 in the register, and the person's
# options as a new user has them (the card's and the drafts' are kept together, from one start to
# the next), as the program starts.
centros_da_conta_414() {
  sqlite3 -cmd ".timeout 10000" "$gerencial" \
    "INSERT OR IGNORE INTO Centros (Centro, \"Descrição\") VALUES ('01', 'FILIAIS'), ('01.001', 'LOJA')" &&
    sqlite3 -cmd ".timeout 10000" "$plano" \
      "UPDATE Plano SET FlagCentro = 'S' WHERE trim(Conta) = '4.1.4';
       INSERT OR IGNORE INTO Centros (\"Código\", Centro, SaldoInicial)
         SELECT \"Código\", c.Centro, 0 FROM Plano, (SELECT '00.000' AS Centro UNION SELECT '01.001') c
         WHERE trim(Conta) = '4.1.4'" ||
    aborta "os centros da conta 4.1.4 não foram preparados"
  find "$raiz" -name 'Usovts0.001' -delete
}
abre_divisao_da_ficha() {
  centros_da_conta_414
  encerra_programa
  inicia_programa
  abre_ficha
  local opcionais
  teclas alt+o
  opcionais=$(janela '^Opcionais para lançamento$') || aborta "os opcionais da ficha não apareceram"
  ativa "$opcionais"
  teclas alt+r alt+k                 # "Centros de custo" (under "Desativar") unchecked, "Ok"
  ate 100 sumiu '^Opcionais para lançamento$' || aborta "os opcionais da ficha não fecharam"
  ativa "$ficha"
  rajada alt+d 0 3 Tab 1 0 0 Tab Tab 4 0 0 5 0 Tab
  sleep 0.5
  teclas alt+t F3
  divisao=$(janela '^Distribuição em centros: Débito') || aborta "a distribuição em centros do débito não apareceu"
  ativa "$divisao"
}
# The entry card's split: "Inserir" (Alt+I) and at once the centre picker's keys (Down to 01.001,
# Enter picks it) and the new row's share: the picker closed, the share typed in the new row's cell.
divisao_ficha_inserir() {
  abre_divisao_da_ficha
  rajada alt+i Down Return 5 0
  sleep 1
  foto divisao-ficha-inserir
  sumiu '^Centros de Custo$' || { erro "inserir: o seletor de centros ficou aberto"; return; }
  ate 50 ativa_e "$divisao" || erro "inserir: a distribuição não é a janela ativa depois da seleção"
  le_caixa "inserir (parcela da linha inserida)" 50
}

# A draft of 100 debiting 4.1.4 (with centres) and crediting 1.1.1, as the program starts; the
# drafts' window in edit, the cursor on the draft's debit centres and their split (the window's tool
# "Centros"): "Inserir" (Alt+I) and at once the centre picker's keys
# (Down to 01.001, Enter picks it) and the new row's share: the picker closed, the share typed in
# the new row's cell.
divisao_rascunho_inserir() {
  local w
  centros_da_conta_414
  sqlite3 -cmd ".timeout 10000" "$lancamentos" \
    "INSERT INTO Rascunho (Registro, \"Mês\", Dia, Lote, Documento, Debite, HstDebi1, HstDebi2, Credite, HstCred1,
                           HstCred2, Valor, CentroDebi, CentroCred)
     SELECT coalesce(max(Registro), 0) + 1, 1, 3, 1, '', 15, 'TELEFONE', '', 3, 'CAIXA', '', 100, 'S', 'N' FROM Rascunho" ||
    aborta "o rascunho não foi preparado"
  encerra_programa
  inicia_programa
  teclas alt+e l r                   # Edição > Lançamentos > Rascunho
  barreira
  clica 33 76                        # the drafts' "Editar"
  # the draft's debit centres ("Cc", its tenth column)
  teclas ctrl+Home Right Right Right Right Right Right Right Right Right
  clica 611 76                       # the drafts' tool "Centros"
  w=$(janela '^Distribuição em centros: Débito') || aborta "a distribuição em centros do rascunho não apareceu"
  ativa "$w"
  rajada alt+i Down Return 5 0
  sleep 1
  foto divisao-rascunho-inserir
  sumiu '^Centros de Custo$' || { erro "inserir: o seletor de centros ficou aberto"; return; }
  ate 50 ativa_e "$w" || erro "inserir: a distribuição não é a janela ativa depois da seleção"
  le_caixa "inserir (parcela da linha inserida)" 50
}

# ---------------------------------------------------------------- the masks

mascara9() { campo "$basico" "SELECT coalesce(Mascara9, '') FROM Fontes WHERE Empresa = 7"; }
# The masks stored as the window closes, while another station holds the general set's write: the
# save waits; "Cancelar" and at once "1": nothing stored, the window open, and the cell of group 9,
# where the mask was typed, in edit with "1".
mascaras_desistencia_e_tecla() {
  local m espera antes
  abre_plano_em_edicao
  clica 623 105                      # the chart's "Máscara"
  m=$(janela '^Máscara dos grupos de contas$') || aborta "a janela das máscaras não apareceu"
  ativa "$m"
  antes=$(mascara9)
  mkfifo "$trabalho/outra-basico"
  sqlite3 "$basico" <"$trabalho/outra-basico" >"$trabalho/outra-basico.log" 2>&1 &
  pids+=($!)
  exec 9>"$trabalho/outra-basico"
  echo "BEGIN IMMEDIATE; SELECT 'segura';" >&9
  ate 100 grep -q segura "$trabalho/outra-basico.log" || aborta "a outra estação não segurou a gravação"
  teclas Down Down Down Down Down Down Down Down
  digita 9.99
  teclas Return Escape               # the mask of group 9, then the close, which stores the masks
  espera=$(janela '^Aguardando para gravar$') || aborta "a gravação das máscaras não esperou pela outra estação"
  sleep 0.5
  clique_e_rajada "$espera" 307 91 1 # "Cancelar", and at once "1"
  ate 100 sumiu '^Aguardando para gravar$' || erro "desistência: a janela de espera não fechou com Cancelar"
  sleep 1
  visivel '^Máscara dos grupos de contas$' || { erro "desistência: a janela das máscaras fechou"; return; }
  [ "$(mascara9)" = "$antes" ] || erro "desistência: a máscara do grupo 9 foi gravada: \"$(mascara9)\""
  ate 50 ativa_e "$m" || erro "desistência: a janela das máscaras não voltou a ficar ativa"
  le_caixa "desistência (célula do grupo 9)" 1
  echo "ROLLBACK;" >&9
  exec 9>&-
}

# ---------------------------------------------------------------- the digital bookkeeping's "Salvar"

# "Qualificação:" of tab J930-S typed, Alt+L and at once more letters: the file keeps the text
# typed before Alt+L, the box goes on with the letters after.
ecd_salvar() {
  local ecd configuracao="$raiz/Ledra/Fonte007/Magnetico787.Txt"
  rm -f "$configuracao"
  teclas alt+p e                     # Processo > IN 787/2007 - Escrituração Digital
  ecd=$(janela '^Escrituração Contábil Digital') || aborta "a janela da ECD não apareceu"
  ativa "$ecd"
  clica_em "$ecd" 262 4              # the tab "J930-S"
  clica_em "$ecd" 472 112            # "Qualificação:"
  teclas ctrl+a
  rajada $(teclas_de ADMINISTRADOR) alt+l x y
  confere_qualificacao ecd "$ecd" "$configuracao" 10 ADMINISTRADOR ADMINISTRADORxy
}
# After "Salvar" of an electronic file's settings: the file written, the qualification on its line
# of it as typed before the key, the window still active, its box with the keys typed after.
#   confere_qualificacao PASSO JANELA ARQUIVO LINHA GRAVADA NA_CAIXA
confere_qualificacao() {
  local passo=$1 w=$2 arquivo=$3 linha=$4 gravada=$5 na_caixa=$6 q
  ate 100 test -s "$arquivo" || { erro "$passo: \"Salvar\" não gravou as configurações"; return; }
  sleep 0.5
  q=$(sed -n "${linha}p" "$arquivo" | tr -d '\r')
  [ "$q" = "$gravada" ] || erro "$passo: \"Qualificação\" foi gravada como \"$q\", não $gravada"
  ate 50 ativa_e "$w" || erro "$passo: a janela não é a ativa depois de \"Salvar\""
  le_caixa "$passo (qualificação)" "$na_caixa"
}

# ---------------------------------------------------------------- the ECF's "Salvar"

# The signatory's "Qualificação:" typed (its tab and box by their access keys), Alt+L and at once
# more letters: the file keeps the text typed before Alt+L, the box goes on with the letters after.
ecf_salvar() {
  local ecf configuracao="$raiz/Ledra/Fonte007/MagneticoECF.Txt"
  rm -f "$configuracao"
  teclas alt+p s                     # Processo > Escrituração Contábil Fiscal - ECF
  ecf=$(janela '^Escrituração Contábil Fiscal - ECF$') || aborta "a janela da ECF não apareceu"
  ativa "$ecf"
  teclas alt+s alt+q                 # the tab "J0930-S", its box "Qualificação:"
  rajada $(teclas_de SOCIO) alt+l $(teclas_de ADM)
  # the signatory's qualification is the 43rd line: the tax settings' 40 lines, its name, its CPF
  confere_qualificacao ecf "$ecf" "$configuracao" 43 SOCIO SOCIOADM
}

# ---------------------------------------------------------------- the participants' "Inserir"

# (read past the table's indexes: their collation is the program's own)
participante() { campo "$gerencial" "SELECT coalesce((SELECT Reduzido FROM Participa NOT INDEXED WHERE \"Código\" = $1), '(nenhum)')"; }
participantes() { campo "$gerencial" "SELECT count(*) FROM Participa NOT INDEXED"; }
ultimo_participante() { campo "$gerencial" "SELECT coalesce(MAX(\"Código\"), 0) FROM Participa NOT INDEXED"; }
# A participant's short name typed in its cell, "Inserir" (Alt+I) and at once, in the same burst,
# the next participant's short name, whose last letters reach the program while the question
# "Confirma a inclusão de um novo registro?" is coming up or already up: they were typed before the
# person could read it, so they go with the others to the new participant ("N" and "S" answer
# nothing); the question answered after it (the key typed to it after a pause): the first stored
# with the name typed, one participant more, and the whole next name in the new participant's cell.
participantes_inserir() {
  local w antes p1 p2
  # the register is offered to a company that keeps participants, as the program starts
  sqlite3 -cmd ".timeout 10000" "$basico" "UPDATE Fontes SET PossuiParticipante = 'S' WHERE Empresa = 7" ||
    aborta "a empresa não passou a ter participantes"
  encerra_programa
  inicia_programa
  teclas alt+c p                     # Configuração > Participantes
  w=$(janela '^Cadastro de Particpantes$') || aborta "o cadastro de participantes não apareceu"
  ativa "$w"
  teclas alt+i
  pergunta participante-1 Return
  ate 100 test "$(ultimo_participante)" != 0 || aborta "o primeiro participante não foi incluído"
  p1=$(ultimo_participante)
  antes=$(participantes)
  ativa "$w"
  # the cursor on "Código Livre" of the new participant: Down to "Nome Reduzido"
  rajada Down $(teclas_de ALFA) alt+i Down $(teclas_de NUNES)
  pergunta participante-2 Return
  ate 100 test "$(ultimo_participante)" != "$p1" || { erro "inserir: o segundo participante não foi incluído"; return; }
  p2=$(ultimo_participante)
  sleep 1
  [ "$(participante "$p1")" = ALFA ] ||
    erro "inserir: o participante $p1 foi gravado com o nome \"$(participante "$p1")\", não \"ALFA\""
  [ "$(participantes)" = $((antes + 1)) ] || erro "inserir: $(($(participantes) - antes)) participantes incluídos, não 1"
  ate 50 ativa_e "$w" || erro "inserir: o cadastro não é a janela ativa depois de \"Inserir\""
  foto participantes-inserir
  le_caixa "inserir (nome do seguinte)" NUNES
  teclas Return
  ate 50 test "$(participante "$p2")" = NUNES ||
    erro "inserir: o participante $p2 foi gravado com o nome \"$(participante "$p2")\", não \"NUNES\""
}

# ---------------------------------------------------------------- the LALUR's two "Inserir"

# The window's two "Inserir" share their access key (Alt+I only moves the focus between them): each
# is reached by a click. Both confirm with "Confirma a inclusão de um novo registro?".
lalur_contas() { campo "$gerencial" "SELECT count(*) FROM Lalur NOT INDEXED"; }
lalur_saldos() { campo "$gerencial" "SELECT group_concat(CAST(Saldo AS INTEGER), ' ') FROM (SELECT Saldo FROM Lalur NOT INDEXED ORDER BY Registro)"; }
lalur_historicos() {
  campo "$gerencial" "SELECT group_concat(Historico, '|') FROM (SELECT Historico FROM Periodos NOT INDEXED ORDER BY Data)"
}
abre_lalur() {
  # the register empty again, whatever a row before stored
  sqlite3 -cmd ".timeout 10000" "$gerencial" "DELETE FROM Periodos; DELETE FROM Lalur" ||
    aborta "o Lalur não foi esvaziado"
  teclas alt+e b                     # Edição > Lalur - Parte B
  lalur=$(janela '^Livro de Apuração do Lucro Real - Parte B$') || aborta "o Lalur não apareceu"
  ativa "$lalur"
}
# The first account, made by the list's "Inserir" and answered as the question shows.
lalur_primeira_conta() {
  clica_em "$lalur" 207 340          # the list's "Inserir"
  pergunta lalur-conta-1 alt+s
  ate 100 test "$(lalur_contas)" = 1 || aborta "a primeira conta do Lalur não foi incluída"
  ativa "$lalur"
}
# The first account's balance typed in its cell, the list's "Inserir" clicked and at once, in the
# same burst, Right and the next account's balance: the first stored with 2000, one account more,
# and "500" in the new account's balance (the cursor is on the account just made).
lalur_inserir_conta() {
  abre_lalur
  lalur_primeira_conta
  clica_em "$lalur" 152 41           # the first account's "Débito"
  rajada 2 0 0 0
  clique_e_rajada "$lalur" 207 340 Right 5 0 0
  pergunta lalur-conta-2 alt+s
  ate 100 test "$(lalur_contas)" = 2 || { erro "conta: a segunda conta não foi incluída"; return; }
  sleep 1
  [ "$(lalur_saldos)" = "2000 0" ] || erro "conta: os saldos gravados são \"$(lalur_saldos)\", não \"2000 0\""
  ate 50 ativa_e "$lalur" || erro "conta: o Lalur não é a janela ativa depois de \"Inserir\""
  foto lalur-conta
  le_caixa "conta (saldo da seguinte)" 500
  teclas Return
  ate 50 test "$(lalur_saldos)" = "2000 500" ||
    erro "conta: os saldos gravados são \"$(lalur_saldos)\", não \"2000 500\""
}
# A movement made by the ledger's "Inserir", its history typed, the ledger's "Inserir" clicked and
# at once the next movement's history: the first stored with "ABC", one movement more, and the
# next history in the new movement's cell.
lalur_inserir_movimento() {
  abre_lalur
  lalur_primeira_conta
  clica_em "$lalur" 300 410          # the ledger, whose "Inserir" it enables
  sleep 0.5
  clica_em "$lalur" 50 556           # the ledger's "Inserir"
  pergunta lalur-movimento-1 alt+s
  ate 100 test "$(campo "$gerencial" "SELECT count(*) FROM Periodos")" = 1 ||
    aborta "o primeiro movimento do Lalur não foi incluído"
  ativa "$lalur"
  clica_em "$lalur" 300 428          # the first movement's "Histórico"
  rajada A B C
  clique_e_rajada "$lalur" 50 556 $(teclas_de DEF)
  pergunta lalur-movimento-2 alt+s
  ate 100 test "$(campo "$gerencial" "SELECT count(*) FROM Periodos")" = 2 ||
    { erro "movimento: o segundo movimento não foi incluído"; return; }
  sleep 1
  [ "$(lalur_historicos)" = "ABC|Compensação do prejuízo" ] ||
    erro "movimento: os históricos gravados são \"$(lalur_historicos)\", não \"ABC|Compensação do prejuízo\""
  ate 50 ativa_e "$lalur" || erro "movimento: o Lalur não é a janela ativa depois de \"Inserir\""
  foto lalur-movimento
  le_caixa "movimento (histórico do seguinte)" DEF
  teclas Return
  ate 50 test "$(lalur_historicos)" = "ABC|DEF" ||
    erro "movimento: os históricos gravados são \"$(lalur_historicos)\", não \"ABC|DEF\""
}

# ---------------------------------------------------------------- the natures' "Gravar"

# The nature indicator of the chart's first account (in account order).
natureza_primeira() {
  campo "$plano" "SELECT coalesce(CAST(NaturezaSped AS INTEGER), '') FROM Plano NOT INDEXED ORDER BY Conta COLLATE BINARY LIMIT 1"
}
# The first account's indicator typed in its cell, "Gravar" (Alt+G) and at once Down and the next
# account's indicator: the first stored as typed, the second account's cell in edit with its digit.
naturezas_gravar() {
  local w notas
  teclas alt+c n                     # Configuração > Naturezas
  w=$(janela '^Indicador de natureza - \[ IN 787/2007\]$') || aborta "a janela das naturezas não apareceu"
  # the chart's indicators not yet set: the notes on what to do come over it first, closed by Enter
  notas=$(janela '^ATENÇÃO') || aborta "as notas sobre os indicadores não apareceram"
  ativa "$notas"
  teclas Return
  ate 100 sumiu '^ATENÇÃO' || aborta "as notas sobre os indicadores não fecharam"
  ativa "$w"                         # the cursor on the first account's indicator
  rajada 5 alt+g Down 4
  ate 100 test "$(natureza_primeira)" = 5
  foto naturezas-gravar
  [ "$(natureza_primeira)" = 5 ] || erro "gravar: a natureza da primeira conta é \"$(natureza_primeira)\", não 5"
  ate 50 ativa_e "$w" || erro "gravar: a janela das naturezas não é a ativa depois de \"Gravar\""
  le_caixa "gravar (natureza da segunda conta)" 4
}

# ---------------------------------------------------------------- the referential relation's "Gravar"

referencias() {  # the accounts related to the referential chart: conta|relação
  campo "$plano" "SELECT trim(Conta) || '|' || ReferenciaPLC FROM Plano WHERE coalesce(ReferenciaPLC, '') <> '' ORDER BY Conta"
}
# The first account's relation typed in its cell (the window opens on it), "Gravar" (Alt+G) and at
# once Down and the next account's: the first stored as typed, alone, the second account's cell
# in edit with the keys typed after.
referencial_gravar() {
  local w r
  # the chart's relations blank, not missing (a chart that never had them is told to be
  # diagnosed first), as the program starts
  sqlite3 -cmd ".timeout 10000" "$plano" "UPDATE Plano SET ReferenciaPLC = '' WHERE ReferenciaPLC IS NULL" ||
    aborta "as relações do plano não foram preparadas"
  encerra_programa
  inicia_programa
  teclas alt+f f                     # Ferramentas > Plano referencial
  w=$(janela '^Relacionamento do Plano de Contas Referencial$') || aborta "o relacionamento referencial não apareceu"
  ativa "$w"
  rajada 1 period 0 1 alt+g Down 2 period 0 2
  ate 100 test -n "$(referencias)"
  sleep 1
  foto referencial-gravar
  r=$(referencias)
  [ "${r#*|}" = 1.01 ] || erro "gravar: as relações gravadas são \"$r\", não só a da primeira conta com 1.01"
  ate 50 ativa_e "$w" || erro "gravar: o relacionamento não é a janela ativa depois de \"Gravar\""
  le_caixa "gravar (relação da segunda conta)" 2.02
}

# ---------------------------------------------------------------- the chart model's "Inserir" and "Aplicar"

# Modelos > Gráficos do plano, its tool "Relatório gráfico" and the tab "Contas" (neither has an
# access key), the keys in the accounts' grid (Alt+Z).
abre_contas_do_grafico() {
  teclas alt+m g
  barreira
  clica 159 76                       # the tool "Relatório gráfico"
  grafico=$(janela '^Propriedades Gráficas$') || aborta "as propriedades gráficas não apareceram"
  ativa "$grafico"
  clica_em "$grafico" 110 4          # the tab "Contas"
  teclas alt+z
  sleep 0.5
}
# "Inserir" (Alt+I) and at once the account picker's keys (Down twice to 1.1.1, Enter picks it)
# and the next row's account: the picker closed with the pick, the keys typed after it in the
# second row's cell.
grafico_inserir() {
  abre_contas_do_grafico
  rajada alt+i Down Down Return Down 2 period 1 period 1
  sleep 1
  foto grafico-inserir
  sumiu '^Seleção de Conta$' || { erro "inserir: a seleção de contas ficou aberta"; return; }
  ate 50 ativa_e "$grafico" || erro "inserir: as propriedades gráficas não são a janela ativa depois da seleção"
  le_caixa "inserir (conta da segunda linha)" 2.1.1
}
# An account with balances typed in the first row, "Aplicar" (Alt+A) and at once Down and the next
# row's account: the first applied as typed (an account mistyped has no balances, and the chart
# left without accounts is told), the keys typed after it in the second row's cell.
grafico_aplicar() {
  # balances of the year on the accounts typed, as the program starts (one without any is dropped
  # from the chart)
  sqlite3 -cmd ".timeout 10000" "$plano" "UPDATE Plano SET SaldoInicial = 1000 WHERE trim(Conta) IN ('1.1.1', '2.1.1')" ||
    aborta "os saldos das contas não foram preparados"
  encerra_programa
  inicia_programa
  abre_contas_do_grafico
  rajada 1 period 1 period 1 alt+a Down 2 period 1 period 1
  sleep 1
  foto grafico-aplicar
  visivel '^Ledra$' && { erro "aplicar: uma caixa de mensagem apareceu"; return; }
  ate 50 ativa_e "$grafico" || erro "aplicar: as propriedades gráficas não são a janela ativa depois de \"Aplicar\""
  le_caixa "aplicar (conta da segunda linha)" 2.1.1
}

# ---------------------------------------------------------------- the balance viewer's "Inserir"

# The opening balance of account `conta`'s centre `centro` ("(nenhum)" when the account has no row
# of that centre).
saldo_centro() {
  campo "$plano" "SELECT coalesce((SELECT SaldoInicial FROM Centros WHERE \"Código\" =
    (SELECT \"Código\" FROM Plano WHERE Conta = '$1') AND Centro = '$2'), '(nenhum)')"
}
# The chart in edit on its opening balances, the cursor on `conta` (an account without entries nor
# centres, `descidas` rows below the first), its centres in the balance viewer: the viewer, active,
# in `v`.
abre_visor_da_conta() {
  local descidas=$1
  teclas alt+e p                     # Edição > Plano de contas
  barreira
  clica 173 76                       # the chart's "Saldos Iniciais"
  clica 33 105                       # the chart's "Editar"
  # shellcheck disable=SC2046
  teclas $(for ((i = 0; i < descidas; i++)); do printf 'Down '; done)
  clica 563 76                       # the chart's "Centros"
  v=$(janela '^Centros: ') || aborta "o visor dos centros da conta não apareceu"
  ativa "$v"
}
# The viewer's "Inserir" by its key (Alt+I) or a click, and at once the picker's keys (Down to centre
# 01.001, Enter picks it), then the centre's opening balance and Enter: the centre inserted with the
# catch-all one, its opening balance as typed.
visor_inserir() {
  local caminho=$1 conta=$2 descidas=$3 v
  # the account without an opening balance of its own (a row before may have given it one), as the
  # program starts
  sqlite3 -cmd ".timeout 10000" "$plano" "UPDATE Plano SET SaldoInicial = 0 WHERE trim(Conta) = '$conta'" ||
    aborta "o saldo inicial da conta $conta não foi zerado"
  encerra_programa
  inicia_programa
  # centres to pick: a group and one of its centres
  sqlite3 -cmd ".timeout 10000" "$gerencial" "INSERT OR IGNORE INTO Centros (Centro, \"Descrição\") VALUES ('01', 'LOJAS'), ('01.001', 'LOJA CENTRO')" ||
    aborta "os centros de custo não foram incluídos"
  abre_visor_da_conta "$descidas"
  # the picker opens on its first row: Down to 01.001 (00, 00.000, 01, 01.001)
  local seguinte=(Down Down Down Return 1 5 0 Return)
  case "$caminho" in
    tecla) rajada alt+i "${seguinte[@]}" ;;
    clique) clique_e_rajada "$v" 42 273 "${seguinte[@]}" ;;  # the viewer's "Inserir"
  esac
  ate 100 test "$(saldo_centro "$conta" 01.001)" = 150.0
  foto "visor-inserir-$caminho"
  sumiu '^Centros de Custo$' || erro "inserir ($caminho): o seletor de centros ficou aberto"
  [ "$(saldo_centro "$conta" 01.001)" = 150.0 ] ||
    erro "inserir ($caminho): o saldo inicial do centro 01.001 da conta $conta é \"$(saldo_centro "$conta" 01.001)\", não 150"
  [ "$(saldo_centro "$conta" 00.000)" = 0.0 ] ||
    erro "inserir ($caminho): o saldo inicial do centro 00.000 da conta $conta é \"$(saldo_centro "$conta" 00.000)\", não 0"
  sem_somatoria_pendente
}
# The year's synthetic sums left to be made by a balance typed in the viewer, which the next start
# would report in a box first: the program ended and the marks put back as they were.
sem_somatoria_pendente() {
  kill "$pid_programa" 2>/dev/null
  ate 100 fim
  sqlite3 -cmd ".timeout 10000" "$basico" \
    "UPDATE Somatorias SET Pendente = 'N' WHERE Empresa = 7; UPDATE Fontes SET SomaPendente = 'N' WHERE Empresa = 7" ||
    aborta "as marcas da somatória não foram desfeitas"
}

# The balance viewer's "Copiar": the centres of another account copied to the account shown. The
# chart in edit on its opening balances, the cursor on `conta` (an account without entries nor
# centres), its centres in the viewer; "Copiar" by its key (Alt+C) or a click, and at once the
# account picker's keys (its first row, 1.1.1, the first account with centres: Enter picks it), then
# an opening balance and Enter: the centres of 1.1.1 copied to the account, the balance typed after
# the pick whole on the centre the viewer's cursor is on (01.001, the last row of the centres
# copied). Account 1.1.1 with the catch-all centre and 01.001, as the program starts.
visor_copiar() {
  local caminho=$1 conta=$2 descidas=$3 v
  sqlite3 -cmd ".timeout 10000" "$gerencial" \
    "INSERT OR IGNORE INTO Centros (Centro, \"Descrição\") VALUES ('01', 'LOJAS'), ('01.001', 'LOJA CENTRO')" &&
    sqlite3 -cmd ".timeout 10000" "$plano" \
      "UPDATE Plano SET FlagCentro = 'S' WHERE trim(Conta) = '1.1.1';
       INSERT OR IGNORE INTO Centros (\"Código\", Centro, SaldoInicial)
         SELECT \"Código\", c.Centro, 0 FROM Plano, (SELECT '00.000' AS Centro UNION SELECT '01.001') c
         WHERE trim(Conta) = '1.1.1';
       UPDATE Plano SET SaldoInicial = 0 WHERE trim(Conta) = '$conta'" ||
    aborta "os centros da conta 1.1.1 não foram preparados"
  encerra_programa
  inicia_programa
  abre_visor_da_conta "$descidas"
  case "$caminho" in
    tecla) rajada alt+c Return 1 5 0 Return ;;
    clique) clique_e_rajada "$v" 214 273 Return 1 5 0 Return ;;  # the viewer's "Copiar"
  esac
  ate 100 test "$(saldo_centro "$conta" 01.001)" = 150.0
  sleep 1
  foto "visor-copiar-$caminho"
  sumiu '^Seleção de Conta$' || erro "copiar ($caminho): a seleção de contas ficou aberta"
  [ "$(saldo_centro "$conta" 01.001)" = 150.0 ] ||
    erro "copiar ($caminho): o saldo inicial do centro 01.001 da conta $conta é \"$(saldo_centro "$conta" 01.001)\", não 150"
  [ "$(saldo_centro "$conta" 00.000)" = 0.0 ] ||
    erro "copiar ($caminho): o saldo inicial do centro 00.000 da conta $conta é \"$(saldo_centro "$conta" 00.000)\", não 0"
  sem_somatoria_pendente
}

# ---------------------------------------------------------------- the tax provision's "Inserir contas no grupo"

# Processo > Provisão de impostos, on a new model: section D (the tree's fourth section) gets a group
# ("Inserir grupo de contas", Alt+I), which the tree then shows open and selected. "Inserir contas no
# grupo" (Alt+C) and at once the account picker's keys (Down five times to 2.1.1, Enter picks it),
# then Down to the account inserted, its history box (Alt+H) and a history: the picker closed, the
# account in the group (the history box is offered on an account of the group), the history typed
# after it in its box.
provisao_inserir_contas() {
  local w
  teclas alt+p p                     # Processo > Provisão de impostos
  w=$(janela '^Provisão de Impostos - ') || aborta "a provisão de impostos não apareceu"
  ativa "$w"
  teclas Down Down Down alt+i        # section D, its "Inserir grupo de contas"
  sleep 0.5
  teclas Right Down                  # the group made
  sleep 0.5
  rajada alt+c Down Down Down Down Down Return Down alt+h $(teclas_de ABC)
  sleep 1
  foto provisao-inserir-contas
  sumiu '^Seleção de Conta$' || { erro "inserir contas: a seleção de contas ficou aberta"; return; }
  ate 50 ativa_e "$w" || erro "inserir contas: a provisão não é a janela ativa depois da seleção"
  le_caixa "inserir contas (histórico da conta inserida)" ABC
}

# ---------------------------------------------------------------- the income statement's "Gravar"

aglutinacao() { campo "$plano" "SELECT coalesce((SELECT Aglutinacao FROM Plano WHERE Conta = '$1'), '(nenhuma)')"; }
# On the window with nothing changed yet, a code typed in the cell of 3.1.1 (the cursor starts on
# the first account's, eight rows above), Alt+G at once, without Enter, and at once Down to 4.1.1
# and its code: the first stored as typed, the second in the cell's edit, not stored.
dre_gravar() {
  local w
  # the chart's codes all set (none yet), as a chart made by the program has them: the window then
  # opens for editing
  sqlite3 -cmd ".timeout 10000" "$plano" "UPDATE Plano SET Aglutinacao = '' WHERE Aglutinacao IS NULL" ||
    aborta "os códigos do demonstrativo não foram preparados"
  encerra_programa
  inicia_programa
  teclas alt+c r                     # Configuração > Demonstrativo do resultado
  w=$(janela '^Demonstrativo do Resultado do Exercício') || aborta "a janela do demonstrativo do resultado não apareceu"
  ativa "$w"
  teclas Down Down Down Down Down Down Down Down
  rajada r o b 1 alt+g Down Down Down a p r 1
  ate 100 test "$(aglutinacao 3.1.1)" = ROB1
  foto dre-gravar
  [ "$(aglutinacao 3.1.1)" = ROB1 ] || erro "gravar: o código da conta 3.1.1 é \"$(aglutinacao 3.1.1)\", não ROB1"
  sleep 1
  [ -z "$(aglutinacao 4.1.1)" ] || erro "gravar: a conta 4.1.1 ficou com o código \"$(aglutinacao 4.1.1)\""
  ate 50 ativa_e "$w" || erro "gravar: a janela do demonstrativo não é a ativa depois de \"Gravar\""
  local lido
  lido=$(texto_digitado)
  [ "$(minusculas "$lido")" = apr1 ] || erro "gravar: a célula da conta 4.1.1 tem \"$lido\", não \"apr1\""
}

# ---------------------------------------------------------------- the run

# Each row on the program started afresh (a row that leaves the program stuck decides no other),
# in a shell of its own: its failures are counted by its exit.
encerra_programa() {
  kill "$pid_programa" 2>/dev/null
  wait "$pid_programa" 2>/dev/null
}
falharam=()
for linha in "${tabela[@]}"; do
  read -r nome funcao argumentos <<<"$linha"
  if [ ${#so_linhas[@]} -gt 0 ] && [[ ! " ${so_linhas[*]} " == *" $nome "* ]]; then continue; fi
  inicia_programa
  # shellcheck disable=SC2086
  (
    falhas=0
    # what the row starts besides the program (another station) ends with it
    primeiro=${#pids[@]}
    trap 'for p in "${pids[@]:primeiro}"; do kill "$p" 2>/dev/null; done' EXIT
    $funcao $argumentos
    exit $((falhas > 0))
  )
  resultado=$?
  encerra_programa
  if [ "$resultado" = 0 ]; then
    echo "ok: $nome"
  else
    echo "FALHOU: $nome" >&2
    falharam+=("$nome")
  fi
done

if [ ${#falharam[@]} -gt 0 ]; then
  echo "${#falharam[@]} linha(s) falharam: ${falharam[*]}" >&2
  exit 1
fi
echo "ok: cada botão que grava guarda o registro como digitado antes da tecla ou do clique, e as teclas" \
  "digitadas logo depois vão ao registro seguinte ou à caixa que ele abre"
