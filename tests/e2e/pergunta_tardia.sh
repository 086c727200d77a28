#!/usr/bin/env bash
# The participants' "Inserir" asks "Confirma a inclusão de um novo registro?" first. Brought up late
# (the window manager held still across Alt+I for about a second, as on a loaded machine), the
# question counts its reading time from the moment it was shown and activated, read from the X
# server, not from Alt+I: an "n" typed 0.2 s after the box is active (1.2 s after Alt+I) does not
# answer Não. The question is still up; a plain "s" after a pause answers Sim, and the "n" is in the
# new participant, typed on, stored by Return; the participant before it untouched.
#
# Runs the program itself on a virtual X server (Xvfb, 1366x768) with the openbox window manager
# and drives it from outside with xdotool, as a person at the keyboard; what was stored is read from
# the company's files.
#
#   pergunta_tardia.sh LEDRA LEDRA-LAUNCHER LEDRA-EMPRESA PREPARA_RAIZ_FOCO LE_TELA
#
# Every wait is for a window by its title, for the program's process or for a state read from the
# databases, each with a time limit; every process started here ends with the script.
set -uo pipefail
ledra_e2e=pergunta_tardia
source "$(dirname "${BASH_SOURCE[0]}")/comum.sh" "$@"

basico="$raiz/Ledra/Basico/LedraDbe.Mdb"
participante() { campo "$gerencial" "SELECT coalesce((SELECT Reduzido FROM Participa NOT INDEXED WHERE \"Código\" = $1), '(nenhum)')"; }
ultimo_participante() { campo "$gerencial" "SELECT coalesce(MAX(\"Código\"), 0) FROM Participa NOT INDEXED"; }
participantes() { campo "$gerencial" "SELECT count(*) FROM Participa NOT INDEXED"; }

# the register is offered to a company that keeps participants
sqlite3 -cmd ".timeout 10000" "$basico" "UPDATE Fontes SET PossuiParticipante = 'S' WHERE Empresa = 7" ||
  aborta "a empresa não passou a ter participantes"
inicia_programa
teclas alt+c p                       # Configuração > Participantes
w=$(janela '^Cadastro de Particpantes$') || aborta "o cadastro de participantes não apareceu"
ate 100 ativa_e "$w" || xdotool windowactivate --sync "$w"
sleep 0.5
teclas alt+i
pergunta primeiro Return
primeiro_incluido() { [ "$(ultimo_participante)" != 0 ]; }
ate 100 primeiro_incluido || aborta "o primeiro participante não foi incluído"
p1=$(ultimo_participante)
ate 100 ativa_e "$w" || xdotool windowactivate --sync "$w"
sleep 0.5
xdotool key --delay 80 Down A L F A Return
gravado_alfa() { [ "$(participante "$p1")" = ALFA ]; }
ate 50 gravado_alfa || aborta "o participante $p1 foi gravado com \"$(participante "$p1")\", não \"ALFA\""
antes=$(participantes)

# Alt+I with the window manager held still: the box is mapped and activated once it goes on.
kill -STOP "$pid_gerenciador"
xdotool key alt+i
sleep 1
kill -CONT "$pid_gerenciador"
caixa=$(janela '^Ledra$') || aborta "a pergunta não apareceu"
ate 100 ativa_e "$caixa" || aborta "a pergunta não ficou ativa"
sleep 0.2
xdotool key n
sleep 1.5
foto pergunta-depois-do-n
xdotool search --onlyvisible --name '^Ledra$' 2>/dev/null | grep -qx "$caixa" ||
  erro "o \"n\" digitado 0,2 s depois de a pergunta ficar ativa a respondeu"
[ "$(participantes)" = "$antes" ] || erro "um participante foi incluído antes da resposta"
if visivel '^Ledra$'; then
  xdotool key s                      # the answer, after a pause
  incluido() { [ "$(participantes)" != "$antes" ]; }
  ate 100 incluido || aborta "o \"s\" depois da pausa não respondeu Sim"
  p2=$(ultimo_participante)
  ate 50 ativa_e "$w" || erro "o cadastro não é a janela ativa depois da resposta"
  sleep 1
  foto registro-novo
  lido=$(texto_digitado)
  [ "$lido" = n ] || erro "o participante novo tem \"$lido\" em edição, não \"n\""
  teclas Return
  sleep 1
fi
[ "$(participante "$p1")" = ALFA ] || erro "o participante $p1 tem \"$(participante "$p1")\", não \"ALFA\""

if [ "$falhas" -gt 0 ]; then
  echo "$falhas falha(s)" >&2
  exit 1
fi
echo "ok: a pergunta trazida tarde conta a leitura desde que ficou ativa: o \"n\" 0,2 s depois não a respondeu e foi para o participante novo"
