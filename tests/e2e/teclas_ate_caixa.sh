#!/usr/bin/env bash
# The keys typed at once after a button that opens a box go to the box, under a real window
# manager: typed between the button's key and the box's activation by the window manager, none is
# lost and none reaches the window under the box.
#
# Runs the program itself on a virtual X server (Xvfb, 1366x768) with the openbox window manager
# and drives it from outside with xdotool, as a person at the keyboard:
#   a) Edição > Centros de custo; Alt+I ("Inserir") and at once a centre's description, at 30 ms a
#      key, as one burst: the insertion box opens with the description whole; Alt+I in the box
#      stores it, read from the company's files.
#
#   teclas_ate_caixa.sh LEDRA LEDRA-LAUNCHER LEDRA-EMPRESA PREPARA_RAIZ_FOCO LE_TELA
#
# Every wait is for a window by its title, for the program's process or for a state read from the
# databases, each with a time limit; every process started here ends with the script.
set -uo pipefail
ledra_e2e=teclas_ate_caixa
source "$(dirname "${BASH_SOURCE[0]}")/comum.sh" "$@"

nome_de() { campo "$gerencial" "SELECT \"Descrição\" FROM Centros WHERE \"Descrição\" LIKE '$1%'"; }

inicia_programa

abre_centros                         # Edição > Centros de custo

# Alt+I and `texto` as one burst; the box has it whole, and Alt+I in it stores it.
na_caixa() {
  local passo=$1 texto=$2 numero=$3 caixa lido antes
  antes=$(centros)
  xdotool key --delay 30 alt+i
  xdotool type --delay 30 "$texto"
  caixa=$(janela '^Inserir Centros de Custo$') || aborta "$passo: a caixa de inserção de centros não apareceu"
  ate 100 ativa_e "$caixa" || aborta "$passo: a caixa de inserção de centros não ficou ativa"
  sleep 1
  foto "$passo"
  lido=$(texto_digitado)
  [ "$lido" = "$texto" ] || erro "$passo: a caixa tem \"$lido\", não \"$texto\""
  teclas alt+n                       # its number (the company has no centre of its own yet)
  digita "$numero"
  teclas alt+i                       # the box's "Inserir": stored, the box closed
  ate 100 sumiu '^Inserir Centros de Custo$' || aborta "$passo: a caixa de inserção não fechou com Alt+I"
  ate 100 ativa_e "$cadastro" || aborta "$passo: o cadastro não voltou a ficar ativo"
  ate 100 test "$(centros)" != "$antes" || erro "$passo: o centro não foi gravado"
  [ "$(nome_de "$texto")" = "$texto" ] || erro "$passo: o centro gravado é \"$(nome_de "$texto")\", não \"$texto\""
  sleep 0.5
}

# a) Alt+I from the register's grid, and at once the description.
na_caixa a Filial 1
na_caixa a2 Deposito 2

if [ "$falhas" -gt 0 ]; then
  echo "$falhas falha(s)" >&2
  exit 1
fi
echo "ok: as teclas digitadas logo após o botão que abre a caixa vão inteiras para a caixa"
