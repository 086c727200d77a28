#!/usr/bin/env bash
# A save waiting for another station, given up, gives the box the person was typing in back as it
# was typed, under a real window manager: the window manager activates the box's window again only
# after the program has given the box back, and that activation must not select the text (the
# next key would replace it).
#
# Runs the program itself on a virtual X server (Xvfb, 1366x768) with the openbox window manager
# and drives it from outside with xdotool, as a person at the keyboard. Another process (the
# sqlite3 shell) holds the write of the file the box stores into, so that its "Inserir + 1" (Alt+1)
# waits and the window "Aguardando para gravar" opens; the save is then given up:
#   - by a click on the waiting window's "Cancelar";
#   - by a click on the waiting window (the person activates it) and its Alt+C;
# and 0.3 s after the waiting window has gone two letters are typed. The description stays as it
# was typed, the two letters after it, nothing stored. In:
#   a) the centre insertion box (Edição > Centros de custo, "Inserir"), centre 01.001 "CANC UM";
#   b) the account insertion box (Edição > Plano de contas, "Editar", "Inserir registro"), account
#      4.1.5 "CANC UM".
#
#   desistencia_devolve_caixa.sh LEDRA LEDRA-LAUNCHER LEDRA-EMPRESA PREPARA_RAIZ_FOCO LE_TELA
#
# Every wait is for a window by its title, for the program's process or for a state read from the
# databases, each with a time limit; every process started here ends with the script.
set -uo pipefail
ledra_e2e=desistencia_devolve_caixa
source "$(dirname "${BASH_SOURCE[0]}")/comum.sh" "$@"

ativa() {  # the window given is the active one, made so if the window manager left it behind
  ate 100 ativa_e "$1" || xdotool windowactivate --sync "$1" 2>/dev/null
  sleep 0.5
}

# The other station: a sqlite3 shell on a company file, fed through a pipe, holding a write
# transaction from `segura` to `solta`.
mkfifo "$trabalho/centros" "$trabalho/plano"
sqlite3 "$gerencial" <"$trabalho/centros" >"$trabalho/centros.log" 2>&1 &
pids+=($!)
exec 7>"$trabalho/centros"
sqlite3 "$plano" <"$trabalho/plano" >"$trabalho/plano.log" 2>&1 &
pids+=($!)
exec 8>"$trabalho/plano"
segura() {  # FD LOG PASSO
  echo "BEGIN IMMEDIATE; SELECT 'segura';" >&"$1"
  ate 100 grep -q segura "$trabalho/$2.log" || aborta "$3: a outra estação não segurou a gravação"
  : >"$trabalho/$2.log"
}
solta() { echo "ROLLBACK;" >&"$1"; }

# Alt+1 in the box `caixa`, whose description holds `descricao`, the other station holding the
# write; the save given up the way given (clique: "Cancelar" clicked; alt+c: the waiting window
# clicked, then its Alt+C); "zw" 0.3 s after the waiting window has gone. Leaves `descricao` as the
# box should now hold it.
desiste() {  # PASSO CAIXA JEITO
  local passo=$1 caixa=$2 jeito=$3 espera lido
  teclas alt+1
  espera=$(janela '^Aguardando para gravar$') || aborta "$passo: a janela de espera não apareceu"
  sleep 0.5
  foto "$passo-espera"
  eval "$(xdotool getwindowgeometry --shell "$espera")"
  if [ "$jeito" = clique ]; then
    xdotool mousemove --sync --window "$espera" $((WIDTH - 51)) $((HEIGHT - 24))   # its "Cancelar"
    sleep 0.2
    xdotool click 1
  else
    xdotool mousemove --sync --window "$espera" 60 40                               # its text
    sleep 0.2
    xdotool click 1
    ate 50 ativa_e "$espera" || erro "$passo: a janela de espera clicada não ficou ativa"
    teclas alt+c
  fi
  ate 100 sumiu '^Aguardando para gravar$' || aborta "$passo: a janela de espera não fechou"
  sleep 0.3
  xdotool type --delay 80 zw
  descricao="${descricao}zw"
  sleep 1
  foto "$passo-desistida"
  ate 50 ativa_e "$caixa" || erro "$passo: a caixa não voltou a ter as teclas depois da desistência"
  lido=$(texto_digitado)
  [ "$lido" = "$descricao" ] ||
    erro "$passo: depois da desistência e de \"zw\", a descrição tem \"$lido\", não \"$descricao\""
}

inicia_programa

# a) the centre insertion box
centro() { campo "$gerencial" "SELECT count(*) FROM Centros WHERE Centro = '01.001'"; }
abre_centros
teclas alt+i
caixa=$(janela '^Inserir Centros de Custo$') || aborta "a: a inserção de centros não apareceu"
ativa "$caixa"
teclas alt+n
digita 01001
teclas Tab                           # the description
descricao="CANC UM"
digita "$descricao"
segura 7 centros a
desiste a-clique "$caixa" clique
desiste a-alt-c "$caixa" alt+c
solta 7
sleep 0.5
[ "$(centro)" = 0 ] || erro "a: o centro 01.001 foi gravado numa gravação desistida"
teclas Escape
ate 100 sumiu '^Inserir Centros de Custo$' || aborta "a: a inserção de centros não fechou com Esc"
ate 100 ativa_e "$cadastro" || aborta "a: o cadastro não voltou a ficar ativo"
teclas alt+f
ate 100 sumiu '^Centros de Custo$' || aborta "a: o cadastro de centros não fechou"
ate 100 ativa_e "$principal" || aborta "a: a janela principal não voltou a ficar ativa"

# b) the account insertion box
conta() { campo "$plano" "SELECT count(*) FROM Plano WHERE trim(Conta) = '4.1.5'"; }
teclas alt+e p                       # Edição > Plano de contas
barreira
clica 33 105                         # the chart's "Editar"
clica 119 105                        # the chart's "Inserir registro"
caixa=$(janela '^Inserir Conta no Plano$') || aborta "b: a inserção de contas não apareceu"
ativa "$caixa"
digita 4.1.5
teclas alt+d                         # the description
descricao="CANC UM"
digita "$descricao"
segura 8 plano b
desiste b-clique "$caixa" clique
desiste b-alt-c "$caixa" alt+c
solta 8
sleep 0.5
[ "$(conta)" = 0 ] || erro "b: a conta 4.1.5 foi gravada numa gravação desistida"

if [ "$falhas" -gt 0 ]; then
  echo "$falhas falha(s)" >&2
  exit 1
fi
echo "ok: a gravação desistida (Cancelar clicado, Alt+C da janela de espera) devolve a descrição como" \
  "digitada, sob o gerenciador de janelas, e as letras digitadas depois vão depois dela"
