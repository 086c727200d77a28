#!/usr/bin/env bash
# The entry card opened to edit (a tool window beside the batch window) moves one entry per
# "Ok+Próximo", by its access key typed at once with the next entries' amounts, and by a click,
# under a real window manager.
#
# Runs the program itself on a virtual X server (Xvfb, 1366x768) with the openbox window manager
# and drives it from outside with xdotool, as a fast typist (30 ms a key): batch 001 (six unposted
# entries: four made beside its two), edit mode on, the card of its first entry opened by a double
# click, the focus in its "Valor":
#   a) `2 1 0 Alt+X 3 1 0 Alt+X` as one burst: 210 stored in the first entry, 310 in the second,
#      the third untouched, the card on the third;
#   b) the card on the fourth entry (a click on its row), `4 5 0`, a click on "Ok+Próximo", a click
#      on "Valor" and `5 5 0`, a click on "Ok+Próximo": 450 in the fourth, 550 in the fifth, the
#      sixth untouched, the card on the sixth.
#
#   ok_proximo_uma_vez.sh LEDRA LEDRA-LAUNCHER LEDRA-EMPRESA PREPARA_RAIZ_FOCO LE_TELA
#
# Every wait is for a window by its title, for the program's process or for a state read from the
# databases, each with a time limit; every process started here ends with the script.
set -uo pipefail
ledra_e2e=ok_proximo
source "$(dirname "${BASH_SOURCE[0]}")/comum.sh" "$@"

rajada() { xdotool key --delay 30 "$@"; }

# Batch 001 with six unposted entries: the two it has and four more made from the second.
for n in 3 4 5 6; do
  sqlite3 -cmd ".timeout 10000" "$lancamentos" \
    "INSERT INTO \"Lançamentos\" SELECT (SELECT MAX(Registro) FROM \"Lançamentos\") + 1, \"Mês\", Dia, Lote, Documento,
       DebCred, Debite, 'LANCAMENTO $n', HstDebi2, CentroDebi, Credite, 'LANCAMENTO $n', HstCred2, CentroCred, ${n}0,
       Usuario, 'N', 'N', Participante, Texto19 FROM \"Lançamentos\" WHERE Lote = 1 ORDER BY Registro DESC LIMIT 1;
     UPDATE CapaLote SET Valor = Valor + ${n}0, TotalDebito = TotalDebito + ${n}0, TotalCredito = TotalCredito + ${n}0
       WHERE Lote = 1 AND \"Mês\" = 1" || aborta "o lançamento $n do lote 001 não foi feito"
done
sqlite3 -cmd ".timeout 10000" "$lancamentos" "UPDATE \"Lançamentos\" SET Contabilizado = 'N' WHERE Lote = 1" ||
  aborta "os lançamentos do lote 001 não ficaram sem contabilizar"
registros=($(sqlite3 -cmd ".timeout 10000" "$lancamentos" \
  "SELECT Registro FROM \"Lançamentos\" WHERE Lote = 1 AND coalesce(Deletado, 'N') <> 'S' ORDER BY Registro"))
[ "${#registros[@]}" = 6 ] || aborta "o lote 001 não tem seis lançamentos: ${registros[*]}"
valor() { campo "$lancamentos" "SELECT Valor FROM \"Lançamentos\" WHERE Registro = $1"; }
vale() { [ "$(valor "$1")" = "$2" ]; }   # entry $1 stores $2 (read again at each turn of a wait)
intocado=$(valor "${registros[2]}")
intocado_b=$(valor "${registros[5]}")

inicia_programa

abre_lote_001_em_edicao
clica_duplo 466 131                  # row 1's history: the card of its entry
ficha=$(janela '^Ficha de Lançamento: [0-9]') || aborta "a ficha do lançamento não apareceu"
registro_da_ficha() { xdotool getwindowname "$ficha" | sed -n 's/^Ficha de Lançamento: 0*\([0-9][0-9]*\) .*/\1/p'; }
na_ficha() { [ "$(registro_da_ficha)" = "$1" ]; }
[ "$(registro_da_ficha)" = "${registros[0]}" ] || aborta "a ficha está no lançamento $(registro_da_ficha), não ${registros[0]}"
clica_em "$ficha" 530 44             # its "Valor"
ate 100 ativa_e "$ficha" || aborta "a ficha não ficou ativa com o clique no seu \"Valor\""
teclas ctrl+a

# a) by the access key, typed at once
rajada 2 1 0 alt+x 3 1 0 alt+x
ate 100 vale "${registros[1]}" 310.0 ||
  erro "a: o segundo lançamento guarda $(valor "${registros[1]}"), não 310"
sleep 2
foto a
[ "$(valor "${registros[0]}")" = 210.0 ] || erro "a: o primeiro lançamento guarda $(valor "${registros[0]}"), não 210"
[ "$(valor "${registros[1]}")" = 310.0 ] || erro "a: o segundo lançamento guarda $(valor "${registros[1]}"), não 310"
[ "$(valor "${registros[2]}")" = "$intocado" ] ||
  erro "a: o terceiro lançamento guarda $(valor "${registros[2]}"), não $intocado (intocado)"
[ "$(registro_da_ficha)" = "${registros[2]}" ] ||
  erro "a: a ficha está no lançamento $(registro_da_ficha), não no terceiro (${registros[2]})"

# b) by clicks, on the fourth entry (its row in the batch window, left of the card)
clica_em "$principal" 150 234
ate 100 na_ficha "${registros[3]}" || aborta "b: a ficha não foi para o quarto lançamento"
clica_em "$ficha" 530 44             # its "Valor"
ate 100 ativa_e "$ficha" || aborta "b: a ficha não ficou ativa com o clique no seu \"Valor\""
teclas ctrl+a
rajada 4 5 0
clica_em "$ficha" 67 440             # its "Ok+Próximo"
ate 100 na_ficha "${registros[4]}" || erro "b: o clique não levou a ficha ao quinto lançamento"
clica_em "$ficha" 530 44
teclas ctrl+a
rajada 5 5 0
clica_em "$ficha" 67 440
ate 100 vale "${registros[4]}" 550.0 ||
  erro "b: o quinto lançamento guarda $(valor "${registros[4]}"), não 550"
sleep 2
foto b
[ "$(valor "${registros[3]}")" = 450.0 ] || erro "b: o quarto lançamento guarda $(valor "${registros[3]}"), não 450"
[ "$(valor "${registros[5]}")" = "$intocado_b" ] ||
  erro "b: o sexto lançamento guarda $(valor "${registros[5]}"), não $intocado_b (intocado)"
[ "$(registro_da_ficha)" = "${registros[5]}" ] ||
  erro "b: a ficha está no lançamento $(registro_da_ficha), não no sexto (${registros[5]})"

if [ "$falhas" -gt 0 ]; then
  echo "$falhas falha(s)" >&2
  exit 1
fi
echo "ok: \"Ok+Próximo\" da ficha em edição anda um lançamento por Alt+X digitado de uma vez e por clique"
