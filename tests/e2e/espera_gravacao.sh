#!/usr/bin/env bash
# A save that waits for another station's write takes none of the keys typed on, under a real
# window manager, two processes on one company.
#
# Runs the program itself on a virtual X server (Xvfb, 1366x768) with the openbox window manager
# and drives it from outside with xdotool, as a person at the keyboard. Another process (the
# sqlite3 shell) holds the write of the company's journal while batch 001's window saves entry 2's
# "Valor" (120,00): the save waits, and after a second the window "Aguardando para gravar" opens.
#   a) "55", Enter and "7777" at once: the waiting window opens without taking the keys (the main
#      window stays the active one), and "7777" reaches nothing while the save waits; once the
#      other station lets go, the save stores 55 and "7777" lands in the cell the Enter moved to,
#      as it does without a wait (the cell read back: "7777");
#   b) "66" and Enter, and while it waits letters, Space, Enter, Esc and Alt+C typed on: none gives
#      the save up (the window stays, nothing stored); a click on "Cancelar" does: nothing stored,
#      the cell in edit with "66" and the caret at its end ("1" typed makes it "661"), the keys
#      typed meanwhile dropped;
#   c) "77" and Enter; the person activates the waiting window with a click on it, and then its
#      own Esc gives the save up: nothing stored, the cell in edit with "77";
#   d) in the batch's card, the day typed and Alt+K, the save given up by "Cancelar": no box after
#      it, the day box with what was typed, the caret at its end;
#   e) in the covers window's grid, batch 001's description typed over and Enter, the save given
#      up by "Cancelar": nothing stored, the cell in edit with what was typed, the caret at its end;
#   f) "88" and Enter, then the main window's close by the window manager (Alt+F4) while the save
#      waits: no question in the wait, the waiting window stays; the other station lets go: 88 is
#      stored, and then "Deseja encerrar o sistema?" is asked ("Não" keeps the program);
#   g) "99" and Enter, the close by the title bar's button while the save waits, then "Cancelar":
#      nothing stored, nothing asked, the cell in edit with "99";
#   h) a modal register (Edição > Dados básico do sistema > Históricos), the other station holding
#      its file: a history typed and Enter; the waiting window opens in front of the register
#      without taking its keys, stays in front of it after a click on the register, and a click on
#      its "Cancelar" gives the save up: nothing stored, the cell in edit with what was typed;
#      again, the waiting window activated by a click on it and Alt+C: given up the same way.
#
#   espera_gravacao.sh LEDRA LEDRA-LAUNCHER LEDRA-EMPRESA PREPARA_RAIZ_FOCO LE_TELA
#
# Every wait is for a window by its title, for the program's process or for a state read from the
# databases, each with a time limit; every process started here ends with the script.
set -uo pipefail
ledra_e2e=espera_gravacao
source "$(dirname "${BASH_SOURCE[0]}")/comum.sh" "$@"

inicia_programa

abre_lote_001_em_edicao             # batch 001's entries, in edit mode

valor() { campo "$lancamentos" "SELECT Valor FROM \"Lançamentos\" WHERE Registro = 2"; }
valor_da_linha2() { clica_em "$principal" 1003 "${y_linha2:-165}"; }   # row 2's "Valor" in the batch grid

# The other station: the sqlite3 shell on the journal, fed through a pipe, holding a write
# transaction from `segura` to `solta`; another one on the registers' file (`segura_cadastros`).
mkfifo "$trabalho/outra" "$trabalho/outra-cadastros"
sqlite3 "$lancamentos" <"$trabalho/outra" >"$trabalho/outra.log" 2>&1 &
pids+=($!)
exec 7>"$trabalho/outra"
gerencial="$raiz/Ledra/Fonte007/LedraGer.Mdb"
sqlite3 "$gerencial" <"$trabalho/outra-cadastros" >"$trabalho/outra-cadastros.log" 2>&1 &
pids+=($!)
exec 8>"$trabalho/outra-cadastros"
segura() {
  echo "BEGIN IMMEDIATE; SELECT 'segura';" >&7
  ate 100 grep -q segura "$trabalho/outra.log" || aborta "$1: a outra estação não segurou a gravação"
  : >"$trabalho/outra.log"
}
solta() { echo "ROLLBACK;" >&7; }
segura_cadastros() {
  echo "BEGIN IMMEDIATE; SELECT 'segura';" >&8
  ate 100 grep -q segura "$trabalho/outra-cadastros.log" || aborta "$1: a outra estação não segurou os cadastros"
  : >"$trabalho/outra-cadastros.log"
}
solta_cadastros() { echo "ROLLBACK;" >&8; }

espera=""
espera_aberta() {
  espera=$(janela '^Aguardando para gravar$') || aborta "$1: a janela de espera não apareceu"
  sleep 0.5
  foto "$1-espera"
  ativa_e "$espera" && erro "$1: a janela de espera tomou as teclas ao abrir"
}

# A click in the waiting window by its place in it.
clica_na_espera() {
  xdotool mousemove --sync --window "$espera" "$1" "$2"
  sleep 0.2
  xdotool click 1
  sleep 0.3
}

antes=$(valor)
[ "$antes" = "120.0" ] || aborta "o lançamento 2 vale $antes, não 120"

# The place the keys go after "Valor" and Enter without a wait: "7777" read back from the editor
# that has them, then dropped.
valor_da_linha2
digita 120
teclas Return
digita 7777
sleep 1
sem_espera=$(texto_digitado)
teclas Escape
sleep 0.5
[ "$sem_espera" = "7777" ] || aborta "sem espera, \"7777\" foi para um editor com \"$sem_espera\""
[ "$(valor)" = "$antes" ] || aborta "sem espera, o valor mudou para $(valor)"

# a) "55" Enter "7777": stored once the other station lets go, "7777" where it goes without a wait.
segura a
valor_da_linha2
digita 55
teclas Return
digita 7777
espera_aberta a
sleep 1
[ "$(valor)" = "$antes" ] || erro "a: o valor mudou para $(valor) com a outra estação gravando"
visivel '^Aguardando para gravar$' || erro "a: a janela de espera fechou sem a gravação"
solta
ate 100 sumiu '^Aguardando para gravar$' || aborta "a: a janela de espera não fechou com a gravação"
ate 100 test "$(valor)" = "55.0" || erro "a: o valor gravado é $(valor), não 55"
sleep 1
foto a-depois
ativa_e "$principal" || erro "a: a janela principal não tem as teclas depois da gravação"
lido=$(texto_digitado)
[ "$lido" = "7777" ] || erro "a: a célula que tem as teclas depois da gravação tem \"$lido\", não \"7777\""
teclas Escape
sleep 0.5
[ "$(valor)" = "55.0" ] || erro "a: o valor mudou para $(valor) depois da gravação"

# The save given up: nothing stored, and the cell in edit with what was typed, the caret at its
# end ("1" typed goes after it), none of the keys held meanwhile in it.
desistida() {
  ate 100 sumiu '^Aguardando para gravar$' || aborta "$1: a janela de espera não fechou"
  sleep 1
  foto "$1-desistida"
  celula_mantida "$1" "$2"
}
# What a give-up leaves: the value stored still $3 (55.0 unless given), the cell in edit with $2.
celula_mantida() {
  local guardado=${3:-55.0}
  [ "$(valor)" = "$guardado" ] || erro "$1: o valor mudou para $(valor) numa gravação desistida"
  ate 50 ativa_e "$principal" || erro "$1: a janela principal não voltou a ter as teclas"
  digita 1
  sleep 0.3
  lido=$(texto_digitado)
  [ "$lido" = "${2}1" ] || erro "$1: depois da desistência, \"1\" digitado deixa \"$lido\" na célula, não \"${2}1\""
  teclas Escape
  sleep 0.5
  [ "$(valor)" = "$guardado" ] || erro "$1: o valor mudou para $(valor) com Esc na célula"
}

# b) "66" Enter; typing on never gives the save up; a click on "Cancelar" does.
segura b
valor_da_linha2
digita 66
teclas Return
espera_aberta b
for tecla in "digita ab" "teclas space" "digita cd" "teclas Return" "teclas Escape" "teclas alt+c" "teclas space"; do
  $tecla
  sleep 0.5
  visivel '^Aguardando para gravar$' || { erro "b: \"$tecla\" desistiu da gravação"; break; }
  ativa_e "$espera" && erro "b: a janela de espera tomou as teclas com \"$tecla\""
done
[ "$(valor)" = "55.0" ] || erro "b: o valor mudou para $(valor) com a outra estação gravando"
if visivel '^Aguardando para gravar$'; then
  eval "$(xdotool getwindowgeometry --shell "$espera")"
  clica_na_espera $((WIDTH - 51)) $((HEIGHT - 24))   # its "Cancelar"
fi
desistida b 66
solta

# c) "77" Enter; the person activates the waiting window with a click on its text, and its Esc
# gives the save up.
segura c
valor_da_linha2
digita 77
teclas Return
espera_aberta c
clica_na_espera 60 40
ate 50 ativa_e "$espera" || erro "c: a janela de espera clicada não ficou ativa"
teclas Escape
desistida c 77
solta

# f) "88" Enter; the main window's close by the window manager (Alt+F4, which openbox takes) while
# the save waits: nothing asked in the wait; the other station lets go: 88 stored, then 1002.
segura f
valor_da_linha2
digita 88
teclas Return
espera_aberta f
teclas alt+F4
sleep 2
foto f-fechamento
visivel '^Ledra$' && erro "f: uma pergunta apareceu durante a espera"
visivel '^Aguardando para gravar$' || erro "f: a janela de espera fechou sem a gravação"
[ "$(valor)" = "55.0" ] || erro "f: o valor mudou para $(valor) com a outra estação gravando"
solta
ate 100 test "$(valor)" = "88.0" || erro "f: depois que a outra estação soltou, o valor é $(valor), não 88"
pergunta f-encerrar alt+n
sleep 1
fim && aborta "f: o programa terminou depois de \"Não\""
ate 100 ativa_e "$principal" || erro "f: a janela principal não voltou a ter as teclas"

# g) "99" Enter; the close by the main window's title bar button while the save waits, then
# "Cancelar": nothing stored, nothing asked, the cell in edit with "99".
segura g
valor_da_linha2
digita 99
teclas Return
espera_aberta g
eval "$(xdotool getwindowgeometry --shell "$principal")"
xdotool mousemove --sync $((X + WIDTH - 11)) $((Y - 10))   # the frame's close button
sleep 0.2
xdotool click 1
sleep 2
foto g-fechamento
visivel '^Ledra$' && erro "g: uma pergunta apareceu durante a espera"
if visivel '^Aguardando para gravar$'; then
  eval "$(xdotool getwindowgeometry --shell "$espera")"
  clica_na_espera $((WIDTH - 51)) $((HEIGHT - 24))   # its "Cancelar"
else
  erro "g: a janela de espera fechou sem a gravação"
fi
ate 100 sumiu '^Aguardando para gravar$' || aborta "g: a janela de espera não fechou"
sleep 2
solta
visivel '^Ledra$' && { erro "g: a pergunta apareceu depois da desistência"; pergunta g-encerrar alt+n; }
fim && aborta "g: o programa terminou"
celula_mantida g 99 88.0

# d) The batch's card: entry 2's day typed ("09") and Alt+K while the other station writes, the
# save given up by "Cancelar": nothing stored, the card keeps the day typed in its box, the caret
# at its end (BackSpace leaves "0").
dia() { campo "$lancamentos" "SELECT Dia FROM \"Lançamentos\" WHERE Registro = 2"; }
valor_da_linha2
clica_em "$principal" 138 76         # the batch window's tool "Ficha"
ficha=$(janela '^Ficha de Lançamento: [0-9]') || aborta "d: a ficha do lançamento não apareceu"
ate 100 ativa_e "$ficha" || aborta "d: a ficha não ficou ativa"
sleep 0.5
segura d
digita 09
teclas alt+k
espera_aberta d
ativa_e "$ficha" || erro "d: a ficha perdeu as teclas para a janela de espera"
eval "$(xdotool getwindowgeometry --shell "$espera")"
clica_na_espera $((WIDTH - 51)) $((HEIGHT - 24))   # its "Cancelar"
ate 100 sumiu '^Aguardando para gravar$' || aborta "d: a janela de espera não fechou"
sleep 1
foto d-desistida
solta
[ "$(dia)" = "5" ] || erro "d: o dia mudou para $(dia) numa gravação desistida"
ate 50 ativa_e "$ficha" || erro "d: a ficha não voltou a ter as teclas"
teclas BackSpace                     # the day takes two digits: the caret's place told by a BackSpace
sleep 0.3
lido=$(texto_digitado)
[ "$lido" = "0" ] || erro "d: depois da desistência, BackSpace deixa \"$lido\" no dia da ficha, não \"0\""
foto d-fim
teclas Escape
if ate 20 visivel '^Ledra$'; then pergunta descartar alt+n; fi
ate 100 sumiu '^Ficha de Lançamento' || aborta "d: a ficha não fechou"
[ "$(dia)" = "5" ] || erro "d: o dia mudou para $(dia) com a ficha fechada sem gravar"

# e) The covers window's grid: batch 001's description typed over ("ABC") and Enter while the
# other station writes, the save given up by "Cancelar": nothing stored, the cell in edit with
# "ABC", the caret at its end.
descricao() { campo "$lancamentos" "SELECT \"Descrição\" FROM CapaLote WHERE \"Mês\" = 1 AND Lote = 1"; }
teclas alt+e l c                     # Edição > Lançamentos > Capa de Lotes
barreira
foto e-capas
segura e
clica 300 133                        # batch 001's description
digita ABC
teclas Return
espera_aberta e
eval "$(xdotool getwindowgeometry --shell "$espera")"
clica_na_espera $((WIDTH - 51)) $((HEIGHT - 24))   # its "Cancelar"
ate 100 sumiu '^Aguardando para gravar$' || aborta "e: a janela de espera não fechou"
sleep 1
foto e-desistida
solta
[ "$(descricao)" = "MOVIMENTO DE JANEIRO" ] || erro "e: a descrição mudou para \"$(descricao)\" numa gravação desistida"
digita 1
sleep 0.3
lido=$(texto_digitado)
[ "$lido" = "ABC1" ] || erro "e: depois da desistência, \"1\" digitado deixa \"$lido\" na célula, não \"ABC1\""
teclas Escape
sleep 0.5
[ "$(descricao)" = "MOVIMENTO DE JANEIRO" ] || erro "e: a descrição mudou para \"$(descricao)\" com Esc na célula"

# h) The histories' register, run modal over the main window, the other station holding the
# registers' file: a history typed in its first row and Enter; the waiting window is in front of
# the register and leaves it the keys; a click on the register leaves it in front; a click on its
# "Cancelar" gives the save up: nothing stored, the cell in edit with what was typed ("1" goes
# after it). Then the same save given up by the waiting window's own Alt+C once activated.
historico() { campo "$gerencial" "SELECT count(*) FROM \"Históricos\" WHERE \"Descrição\" LIKE 'XYZ%'"; }
na_frente() {  # whether the waiting window lies above the window given in the window manager's stacking
  local pilha
  pilha=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*#//; s/,/ /g')
  local i=0 pe=-1 pj=-1 w
  for w in $pilha; do
    [ $((w)) -eq "$espera" ] && pe=$i
    [ $((w)) -eq "$1" ] && pj=$i
    i=$((i + 1))
  done
  [ "$pe" -gt "$pj" ] && [ "$pj" -ge 0 ]
}
teclas alt+e d h
registro=$(janela '^Histórico Padrão$') || aborta "h: o cadastro de históricos não abriu"
ate 100 ativa_e "$registro" || aborta "h: o cadastro de históricos não ficou ativo"
sleep 0.5
for modo in cancelar alt+c; do
  segura_cadastros "h-$modo"
  digita XYZ
  teclas Return
  espera_aberta "h-$modo"
  ativa_e "$registro" || erro "h-$modo: o cadastro perdeu as teclas para a janela de espera"
  na_frente "$registro" || erro "h-$modo: a janela de espera não está na frente do cadastro"
  clica_em "$registro" 300 400       # a click on the register's grid: refused, the wait in front
  sleep 0.5
  na_frente "$registro" || erro "h-$modo: a janela de espera foi para trás do cadastro com um clique nele"
  eval "$(xdotool getwindowgeometry --shell "$espera")"
  if [ "$modo" = cancelar ]; then
    clica_na_espera $((WIDTH - 51)) $((HEIGHT - 24))   # its "Cancelar"
  else
    clica_na_espera 60 40            # its text: the person activates it
    ate 50 ativa_e "$espera" || erro "h-$modo: a janela de espera clicada não ficou ativa"
    teclas alt+c
  fi
  ate 50 sumiu '^Aguardando para gravar$' || erro "h-$modo: a gravação não foi desistida"
  sleep 1
  foto "h-$modo-desistida"
  solta_cadastros
  sleep 0.5
  [ "$(historico)" = "0" ] || erro "h-$modo: o histórico digitado foi gravado numa gravação desistida"
  ate 50 ativa_e "$registro" || erro "h-$modo: o cadastro não voltou a ter as teclas"
  digita 1
  sleep 0.3
  lido=$(texto_digitado)
  [ "$lido" = "XYZ1" ] || erro "h-$modo: depois da desistência, \"1\" digitado deixa \"$lido\" na célula, não \"XYZ1\""
  teclas Escape
  sleep 0.5
done
[ "$(historico)" = "0" ] || erro "h: o histórico digitado foi gravado com Esc na célula"

if [ "$falhas" -gt 0 ]; then
  echo "$falhas falha(s)" >&2
  exit 1
fi
echo "ok: a gravação em espera não toma as teclas, só o clique em Cancelar a desiste (também sobre um cadastro modal), e o fechamento pedido na espera espera a gravação"
