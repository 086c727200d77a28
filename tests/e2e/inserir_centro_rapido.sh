#!/usr/bin/env bash
# The centre insertion's "Inserir + 1" under a real window manager, as a fast typist keys a list of
# centres: the description typed, Alt+1 and at once the next description, at 30 ms a key. The
# centre stored has the description typed before Alt+1, nothing of the next one; the next one is
# whole in the box, for the next centre.
#
# Runs the program itself on a virtual X server (Xvfb, 1366x768) with the openbox window manager
# and drives it from outside with xdotool, as a person at the keyboard: Edição > Centros de custo,
# the register's "Inserir" (Alt+I), then in the insertion box, each round typed as one burst:
#   a description, Alt+1 ("Inserir + 1"), the next description;
# the centres stored are read from the company's files, the box's text from the box.
#
#   inserir_centro_rapido.sh LEDRA LEDRA-LAUNCHER LEDRA-EMPRESA PREPARA_RAIZ_FOCO LE_TELA
#
# Every wait is for a window by its title, for the program's process or for a state read from the
# databases, each with a time limit; every process started here ends with the script.
set -uo pipefail
ledra_e2e=inserir_centro
source "$(dirname "${BASH_SOURCE[0]}")/comum.sh" "$@"

nomes_com() { campo "$gerencial" "SELECT \"Descrição\" FROM Centros WHERE \"Descrição\" LIKE '$1%' ORDER BY Centro"; }

inicia_programa

abre_centros                         # Edição > Centros de custo
teclas alt+i                         # Inserir
caixa=$(janela '^Inserir Centros de Custo$') || aborta "a caixa de inserção de centros não apareceu"
ate 100 ativa_e "$caixa" || aborta "a caixa de inserção de centros não ficou ativa"
sleep 1
# The company has no centre of its own yet: the first one's number, then its description.
teclas alt+n
digita 1
teclas Tab
sleep 0.5

# One round: `nome`, Alt+1 and `seguinte` as one burst at 30 ms a key.
rodada() {
  local nome=$1 seguinte=$2 antes lido gravados
  antes=$(centros)
  xdotool type --delay 30 "$nome"
  xdotool key --delay 30 alt+1
  xdotool type --delay 30 "$seguinte"
  ate 100 test "$(centros)" != "$antes" || aborta "$nome: o centro não foi gravado com \"Inserir + 1\""
  sleep 1
  foto "$nome"
  gravados=$(nomes_com "${nome%% *}")
  [ "$gravados" = "$nome" ] || erro "$nome: o centro gravado é \"$gravados\", não \"$nome\""
  ate 50 ativa_e "$caixa" || erro "$nome: a caixa não é a janela ativa depois de \"Inserir + 1\""
  lido=$(texto_digitado)
  [ "$lido" = "$seguinte" ] || erro "$nome: a caixa tem \"$lido\" para o centro seguinte, não \"$seguinte\""
  teclas ctrl+a BackSpace
}

rodada "TESTE A" BCD
rodada BALCAO XYZ
rodada "ZETA NORTE" SUL

teclas Escape
ate 100 sumiu '^Inserir Centros de Custo$' || aborta "a caixa de inserção não fechou com Esc"
ate 100 ativa_e "$cadastro" || aborta "o cadastro não voltou a ficar ativo"

if [ "$falhas" -gt 0 ]; then
  echo "$falhas falha(s)" >&2
  exit 1
fi
echo "ok: o centro gravado com \"Inserir + 1\" tem a descrição digitada antes de Alt+1, e a seguinte fica" \
  "inteira na caixa"
