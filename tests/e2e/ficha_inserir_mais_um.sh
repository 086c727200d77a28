#!/usr/bin/env bash
# The keys typed at once after "Inserir + 1" go to the next entry, under a real window manager, as
# a fast typist keys a month's entries: none reaches the entry being stored, and the day typed is
# the day stored.
#
# Runs the program itself on a virtual X server (Xvfb, 1366x768) with the openbox window manager
# and drives it from outside with xdotool, as a person at the keyboard: batch 001 of January opened
# from the covers window, edit mode on, the batch's tool "Inserir"; in the insertion card, then,
# each round:
#   a whole entry typed (day, amount, both accounts and their first histories), Alt+I ("Inserir +
#   1") and, at once, the next entry's day and amount: the entry stored has
#   the credit history typed ("CAIXA", nothing after it), and the card shows the next entry with
#   the day and amount as typed (read back from the card once the keys are handled).
# The last round's entry is then completed and stored by Alt+K: its day and amount are the ones
# typed.
# Then a window that saves and stays open: the digital bookkeeping (ECD), "Qualificação:" of tab
# J930-S typed, Alt+L ("Salvar") and at once more letters: the file keeps the text typed before
# Alt+L.
#
#   ficha_inserir_mais_um.sh LEDRA LEDRA-LAUNCHER LEDRA-EMPRESA PREPARA_RAIZ_FOCO LE_TELA
#
# Every wait is for a window by its title, for the program's process or for a state read from the
# databases, each with a time limit; every process started here ends with the script.
set -uo pipefail
ledra_e2e=ficha_inserir
source "$(dirname "${BASH_SOURCE[0]}")/comum.sh" "$@"

inicia_programa

abre_ficha                           # batch 001's insertion card

# The rest of an entry after its amount: the debit's account and history, the credit's account and
# history, typed as a person does (the field left by Tab at the end).
resto_do_lancamento() {
  teclas Tab Tab                     # past "1. Debitar:" to its "Reduzido"
  digita 40050
  teclas Tab Tab                     # "Conta", then the first history line
  digita "PAGO EM DINHEIRO"
  teclas Tab Tab                     # past "2. Creditar:" to its "Reduzido"
  digita 10020
  teclas Tab Tab                     # "Conta", then the credit's first history line
  digita "CAIXA"
}
# The card's field that has the keys reads `esperado`; then the caret goes on to the next field.
le_campo() {
  local passo=$1 esperado=$2 lido
  lido=$(texto_digitado)
  [ "$lido" = "$esperado" ] || erro "$passo: o campo tem \"$lido\", não \"$esperado\""
}

# The first entry: its day entered by its access key.
teclas alt+d
digita 03
teclas Tab                           # the amount (the document is off in this user's options)
digita 100
resto_do_lancamento

dias=(25 07 14 28)
for ((volta = 0; volta < ${#dias[@]}; volta++)); do
  dia=${dias[volta]}
  antes=$(ultimo)
  # "Inserir + 1" and at once the next entry's day and amount, as one burst
  xdotool key --delay 20 alt+i "${dia:0:1}" "${dia:1:1}" Tab 1 2 0
  ate 100 test "$(ultimo)" != "$antes" || aborta "$volta: o lançamento não foi gravado com \"Inserir + 1\""
  gravado=$(ultimo)
  sleep 1
  foto "$volta-digitado"
  h=$(lancamento "$gravado" HstCred1)
  [ "$(minusculas "$h")" = "caixa" ] || erro "$volta: o histórico do crédito gravado é \"$h\", não \"CAIXA\""
  ate 50 ativa_e "$ficha" || erro "$volta: a ficha não é a janela ativa depois de \"Inserir + 1\""
  le_campo "$volta (valor)" "120"
  teclas shift+Tab End
  le_campo "$volta (dia)" "$dia"
  teclas Tab End
  resto_do_lancamento
done

# The last one stored by Alt+K.
teclas Tab
sleep 0.3
antes=$(ultimo)
teclas alt+k
ate 100 sumiu '^Ficha de Lançamento' || aborta "a ficha de inserção não fechou com Alt+K"
gravado=$(ultimo)
[ "$gravado" != "$antes" ] || aborta "o último lançamento não foi gravado"
[ "$(lancamento "$gravado" Dia)" = "${dias[-1]#0}" ] ||
  erro "o último lançamento foi gravado no dia $(lancamento "$gravado" Dia), não ${dias[-1]}"
[ "$(lancamento "$gravado" Valor)" = "120.0" ] || erro "o último lançamento foi gravado com $(lancamento "$gravado" Valor)"

# The ECD's "Salvar" by its key, and at once more letters, as one burst.
ate 100 ativa_e "$principal" || aborta "a janela principal não voltou a ficar ativa"
configuracao="$raiz/Ledra/Fonte007/Magnetico787.Txt"
rm -f "$configuracao"
teclas alt+p e                       # Processo > IN 787/2007 - Escrituração Digital
ecd=$(janela '^Escrituração Contábil Digital') || aborta "a janela da ECD não apareceu"
ate 100 ativa_e "$ecd" || xdotool windowactivate --sync "$ecd"
clica_em "$ecd" 262 4                # the tab "J930-S"
clica_em "$ecd" 472 112              # "Qualificação:"
teclas ctrl+a
digita ADMINISTRADOR
xdotool key --delay 20 alt+l x y
ate 100 test -s "$configuracao" || aborta "\"Salvar\" não gravou as configurações da ECD"
sleep 0.5
q=$(sed -n 10p "$configuracao" | tr -d '\r')
[ "$q" = ADMINISTRADOR ] || erro "\"Qualificação\" foi gravada como \"$q\", não ADMINISTRADOR"
teclas Escape
ate 100 sumiu '^Escrituração Contábil Digital' || erro "a janela da ECD não fechou"

if [ "$falhas" -gt 0 ]; then
  echo "$falhas falha(s)" >&2
  exit 1
fi
echo "ok: as teclas digitadas logo após \"Inserir + 1\" vão para o lançamento seguinte, como digitadas," \
  "e as digitadas logo após \"Salvar\" não entram no que ele grava"
