#!/usr/bin/env bash
# A save waiting for another station is given up by Esc or Alt+C typed at once as its waiting
# window comes up, before the person activated it ("Cancelar desiste dela"), under a real window
# manager, two processes on one company.
#
# Runs the program itself on a virtual X server (Xvfb, 1366x768) with the openbox window manager
# and drives it from outside with xdotool, as a person at the keyboard. Another process (the
# sqlite3 shell) holds the write of the registers' file while the centre insertion box of the
# centres register (Edição > Centros de custo, "Inserir") stores a new centre by "Inserir + 1"
# (Alt+1): the save waits, and after a second the window "Aguardando para gravar" opens, without
# the keys. Esc, then Alt+C, typed at once on it:
#   - the wait is given up while the other station still writes (the waiting window gone, nothing
#     stored), and nothing is stored after the other station lets go either;
#   - the box stays, with the keys, and nothing reached the register under it (its root centre's
#     name as it was, its grid not in edit).
#
#   espera_desiste_por_tecla.sh LEDRA LEDRA-LAUNCHER LEDRA-EMPRESA PREPARA_RAIZ_FOCO LE_TELA
#
# Every wait is for a window by its title, for the program's process or for a state read from the
# databases, each with a time limit; every process started here ends with the script.
set -uo pipefail
ledra_e2e=espera_desiste_por_tecla
source "$(dirname "${BASH_SOURCE[0]}")/comum.sh" "$@"

# The other station: the sqlite3 shell on the registers' file, fed through a pipe, holding a write
# transaction from `segura` to `solta`.
mkfifo "$trabalho/outra"
sqlite3 "$gerencial" <"$trabalho/outra" >"$trabalho/outra.log" 2>&1 &
pids+=($!)
exec 7>"$trabalho/outra"
segura() {
  echo "BEGIN IMMEDIATE; SELECT 'segura';" >&7
  ate 100 grep -q segura "$trabalho/outra.log" || aborta "$1: a outra estação não segurou os cadastros"
  : >"$trabalho/outra.log"
}
solta() { echo "ROLLBACK;" >&7; }

centro() { campo "$gerencial" "SELECT coalesce((SELECT \"Descrição\" FROM Centros WHERE Centro = '$1'), '(nenhum)')"; }
raiz_centros() { campo "$gerencial" "SELECT Centro || '=' || \"Descrição\" FROM Centros ORDER BY Centro LIMIT 1"; }
ativa() {  # the window given is the active one, made so if the window manager left it behind
  ate 100 ativa_e "$1" || xdotool windowactivate --sync "$1" 2>/dev/null
  sleep 0.5
}

inicia_programa
abre_centros                         # Edição > Centros de custo
raiz=$(raiz_centros)
total=$(centros)
teclas alt+i
caixa=$(janela '^Inserir Centros de Custo$') || aborta "a inserção de centros não apareceu"
ativa "$caixa"

numero=01001
for modo in Escape alt+c; do
  teclas alt+n
  digita "$numero"
  teclas Tab                         # the description
  digita "TESTE"
  segura "$modo"
  teclas alt+1                       # "Inserir + 1": the save waits for the other station
  espera=$(janela '^Aguardando para gravar$') || aborta "$modo: a janela de espera não apareceu"
  ativa_e "$espera" && erro "$modo: a janela de espera tomou as teclas ao abrir"
  teclas "$modo"                     # at once, the waiting window not activated
  ate 50 sumiu '^Aguardando para gravar$' || erro "$modo: a gravação não foi desistida"
  foto "$modo-desistida"
  [ "$(centros)" = "$total" ] || erro "$modo: um centro foi gravado com a outra estação gravando"
  solta
  sleep 2                            # what a held key would do once the save went through
  foto "$modo-depois"
  [ "$(centros)" = "$total" ] || erro "$modo: $(($(centros) - total)) centro(s) gravado(s) numa gravação desistida"
  [ "$(centro "${numero:0:2}.${numero:2}")" = "(nenhum)" ] || erro "$modo: o centro $numero foi gravado"
  [ "$(raiz_centros)" = "$raiz" ] || erro "$modo: o primeiro centro do cadastro mudou para \"$(raiz_centros)\", era \"$raiz\""
  visivel '^Inserir Centros de Custo$' || aborta "$modo: a caixa de inserção fechou"
  ate 50 ativa_e "$caixa" || erro "$modo: a caixa de inserção não voltou a ter as teclas"
  numero=01002
done

teclas Escape
if ate 20 visivel '^Ledra$'; then pergunta descartar alt+s; fi
ate 100 sumiu '^Inserir Centros de Custo$' || aborta "a caixa de inserção não fechou com Esc"
ate 100 ativa_e "$cadastro" || erro "o cadastro não voltou a ficar ativo"
[ "$(raiz_centros)" = "$raiz" ] || erro "o primeiro centro do cadastro mudou para \"$(raiz_centros)\", era \"$raiz\""
[ "$(centros)" = "$total" ] || erro "$(($(centros) - total)) centro(s) gravado(s)"

if [ "$falhas" -gt 0 ]; then
  echo "$falhas falha(s)" >&2
  exit 1
fi
echo "ok: Esc e Alt+C digitados logo que a janela de espera aparece desistem da gravação, e nada chega ao cadastro sob a caixa"
