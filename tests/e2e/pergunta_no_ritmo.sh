#!/usr/bin/env bash
# The participants' "Inserir" asks "Confirma a inclusão de um novo registro?" first. A person types
# the next participant's short name on at an ordinary pace (300 ms a key) right after Alt+I, the
# question coming up in the middle of it: none of its letters ("N" is Não's key, "S" Sim's) answers
# the question; a plain "s" typed after a pause does, and the whole name is in the new participant.
#
# Runs the program itself on a virtual X server (Xvfb, 1366x768) with the openbox window manager
# and drives it from outside with xdotool, as a person at the keyboard; what was stored is read from
# the company's files.
#
#   pergunta_no_ritmo.sh LEDRA LEDRA-LAUNCHER LEDRA-EMPRESA PREPARA_RAIZ_FOCO LE_TELA
#
# Every wait is for a window by its title, for the program's process or for a state read from the
# databases, each with a time limit; every process started here ends with the script.
set -uo pipefail
ledra_e2e=pergunta_no_ritmo
source "$(dirname "${BASH_SOURCE[0]}")/comum.sh" "$@"

basico="$raiz/Ledra/Basico/LedraDbe.Mdb"
participante() { campo "$gerencial" "SELECT coalesce((SELECT Reduzido FROM Participa NOT INDEXED WHERE \"Código\" = $1), '(nenhum)')"; }
ultimo_participante() { campo "$gerencial" "SELECT coalesce(MAX(\"Código\"), 0) FROM Participa NOT INDEXED"; }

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
# its short name (Down from "Código Livre" to "Nome Reduzido"), then Alt+I and the next name at
# 300 ms a key, with no wait for the question
xdotool key --delay 80 Down A L F A
xdotool key --delay 300 alt+i Down N U N E S
sleep 1.5                            # the person reads the question
caixa=$(janela '^Ledra$') || aborta "a pergunta não apareceu, ou uma letra do nome a respondeu"
ate 100 ativa_e "$caixa" || aborta "a pergunta não ficou ativa"
foto pergunta
xdotool key s
segundo_incluido() { [ "$(ultimo_participante)" != "$p1" ]; }
ate 100 segundo_incluido || aborta "o \"s\" digitado depois da pausa não respondeu Sim"
p2=$(ultimo_participante)
ate 50 ativa_e "$w" || erro "o cadastro não é a janela ativa depois da resposta"
sleep 1
foto nome-seguinte
lido=$(texto_digitado)
[ "$lido" = NUNES ] || erro "o participante novo tem \"$lido\" em edição, não \"NUNES\""
teclas Return
gravado_nunes() { [ "$(participante "$p2")" = NUNES ]; }
ate 50 gravado_nunes || erro "o participante $p2 foi gravado com \"$(participante "$p2")\", não \"NUNES\""
[ "$(participante "$p1")" = ALFA ] || erro "o participante $p1 tem \"$(participante "$p1")\", não \"ALFA\""

if [ "$falhas" -gt 0 ]; then
  echo "$falhas falha(s)" >&2
  exit 1
fi
echo "ok: o nome seguinte digitado a 300 ms por tecla não respondeu a pergunta, e o \"s\" depois da pausa respondeu"
