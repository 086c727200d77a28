#!/usr/bin/env bash
# The relation of cost centres to accounts keeps its window where it is while it runs, under a
# real window manager.
#
# Runs the program itself on a virtual X server (Xvfb, 1366x768) with the openbox window manager
# and drives it from outside with xdotool, as a person at the keyboard: on a company made by
# ledra-empresa with one cost centre, "Processo > Relacionar centros de custo" opens its window,
# "Executar" is pressed and confirmed, and when the run's closing message is up the window must
# still stand where it stood before the run (the place the window manager gave it); the relation
# must be stored.
#
#   janela_relacao.sh LEDRA LEDRA-LAUNCHER LEDRA-EMPRESA PREPARA_RAIZ_FOCO
#
# Every wait is for a window by its title or for a state read from the X server or the
# databases, each with a time limit; every process started here ends with the script.
set -uo pipefail
ledra_e2e=relacao
source "$(dirname "${BASH_SOURCE[0]}")/comum.sh" "$@"

# One cost centre in the company's register (the database whose "Centros" is the register).
cadastro=""
for banco in "$raiz"/Ledra/Fonte007/*.Mdb; do
  if [ "$(campo "$banco" "SELECT count(*) FROM pragma_table_info('Centros') WHERE name = 'Logradouro'")" = 1 ]; then
    cadastro=$banco
  fi
done
[ -n "$cadastro" ] || aborta "o cadastro de centros de custo não foi achado"
sqlite3 -cmd ".timeout 10000" "$cadastro" \
  "INSERT INTO Centros (Centro, \"Descrição\") VALUES ('01.001', 'ADMINISTRACAO')" \
  || aborta "o centro de custo não foi incluído"
relacoes() { campo "$plano" "SELECT count(*) FROM Centros"; }
antes_relacoes=$(relacoes)

# ---------------------------------------------------------------- the program

inicia_programa

# Where a window stands on the screen: "X Y" of its top left corner, as the X server has it.
lugar() {
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$1")"
  echo "$X $Y"
}

# ---------------------------------------------------------------- the relation

teclas alt+p r                       # Processo > Relacionar centros de custo
relacao=$(janela '^Relacionar Centros de Custo$') || aborta "a janela de relacionar não apareceu"
ate 100 ativa_e "$relacao" || aborta "a janela de relacionar não ficou ativa"
sleep 1
inicio=$(lugar "$relacao")
foto "relacao-antes"
teclas alt+e                         # "Executar"
caixa=$(janela '^Ledra$') || aborta "a pergunta de confirmação não apareceu"
ate 100 ativa_e "$caixa" || aborta "a pergunta de confirmação não ficou ativa"
teclas Return                        # "Sim"
# the closing message of the run (the counts), another box: the window, still open behind it,
# where it stood
outra_caixa() {
  local id
  id=$(xdotool search --onlyvisible --name '^Ledra$' 2>/dev/null | head -1)
  [ -n "$id" ] && [ "$id" != "$caixa" ]
}
ate 600 outra_caixa || aborta "a mensagem do fim não apareceu"
caixa=$(xdotool search --onlyvisible --name '^Ledra$' | head -1)
sleep 1
foto "relacao-fim"
visivel '^Relacionar Centros de Custo$' || erro "a janela de relacionar sumiu durante a execução"
durante=$(lugar "$relacao")
[ "$durante" = "$inicio" ] || erro "a janela de relacionar saiu do lugar durante a execução: de $inicio para $durante"
xdotool windowactivate --sync "$caixa" 2>/dev/null
teclas Return
ate 100 sumiu '^Ledra$' || aborta "a mensagem do fim não fechou"
ate 100 sumiu '^Relacionar Centros de Custo$' || erro "a janela de relacionar não fechou depois da execução"
depois_relacoes=$(relacoes)
[ "$depois_relacoes" -gt "$antes_relacoes" ] || erro "nenhuma relação foi gravada ($antes_relacoes antes, $depois_relacoes depois)"

vivo
if [ "$falhas" -gt 0 ]; then
  echo "$falhas falha(s)" >&2
  exit 1
fi
echo "ok: a janela de relacionar ficou no seu lugar durante a execução"
