#!/usr/bin/env bash
# The centres register's "Inserir" under a real window manager, typed on at once: Alt+I, and in the
# same burst, at 30 ms a key, the new centre's description and Alt+1 ("Inserir + 1" of the box it
# opens). No wait for the box: the first letter is typed while the box is still coming up. Three
# times in a row, each after the box before it was closed by Esc, while other processes keep the
# machine's cores busy. Each centre stored has the description whole, its first letter included.
#
# Runs the program itself on a virtual X server (Xvfb, 1366x768) with the openbox window manager
# and drives it from outside with xdotool, as a person at the keyboard; the centres stored are read
# from the company's files.
#
#   inserir_centro_de_uma_vez.sh LEDRA LEDRA-LAUNCHER LEDRA-EMPRESA PREPARA_RAIZ_FOCO LE_TELA
#
# Every wait is for a window by its title, for the program's process or for a state read from the
# databases, each with a time limit; every process started here ends with the script.
set -uo pipefail
ledra_e2e=inserir_centro_de_uma_vez
source "$(dirname "${BASH_SOURCE[0]}")/comum.sh" "$@"

# The cores kept busy (the loops end with the script): the box comes up late, as on a loaded machine.
for _ in 1 2 3 4; do
  (while :; do :; done) &
  pids+=($!)
done

descricao_de() { campo "$gerencial" "SELECT coalesce((SELECT \"Descrição\" FROM Centros WHERE Centro = '$1'), '(nenhum)')"; }
ultimo_centro() { campo "$gerencial" "SELECT coalesce(MAX(Centro), '') FROM Centros WHERE length(Centro) = 6"; }

# The company has a centre of its own: the box proposes the number after it.
sqlite3 -cmd ".timeout 10000" "$gerencial" \
  "INSERT OR IGNORE INTO Centros (Centro, \"Descrição\") VALUES ('01', 'FILIAIS'), ('01.001', 'LOJA')" ||
  aborta "o centro 01.001 não foi preparado"

inicia_programa
abre_centros                         # Edição > Centros de custo

# One round: Alt+I, the description and Alt+1 as one burst; the centre stored with the description
# typed; then Esc closes the box and the register is active again.
rodada() {
  local nome=$1 antes depois caixa
  antes=$(ultimo_centro)
  xdotool key --delay 30 alt+i $(printf '%s\n' "$nome" | sed 's/./& /g') alt+1
  mudou() { [ "$(ultimo_centro)" != "$antes" ]; }
  ate 300 mudou ||
    aborta "$nome: nenhum centro foi gravado (antes: $antes, agora: $(ultimo_centro); os centros: $(campo "$gerencial" "SELECT group_concat(Centro || '=' || \"Descrição\", ', ') FROM Centros"))"
  depois=$(ultimo_centro)
  [ "$(descricao_de "$depois")" = "$nome" ] ||
    erro "$nome: o centro $depois foi gravado com \"$(descricao_de "$depois")\", não \"$nome\""
  caixa=$(janela '^Inserir Centros de Custo$') || aborta "$nome: a caixa de inserção não está na tela"
  ate 100 ativa_e "$caixa" || aborta "$nome: a caixa de inserção não ficou ativa"
  foto "$nome"
  teclas Escape
  ate 100 sumiu '^Inserir Centros de Custo$' || aborta "$nome: a caixa de inserção não fechou com Esc"
  ate 100 ativa_e "$cadastro" || aborta "$nome: o cadastro não voltou a ficar ativo"
}

rodada BALCAO
rodada QUEIJO
rodada SALGADOS

if [ "$falhas" -gt 0 ]; then
  echo "$falhas falha(s)" >&2
  exit 1
fi
echo "ok: o \"Inserir\" do cadastro de centros digitado de uma vez grava a descrição inteira, três vezes seguidas"
