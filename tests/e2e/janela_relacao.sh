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

programa=$1
lancador=$2
empresa=$3
prepara=$4
for ferramenta in Xvfb openbox xdotool sqlite3; do
  if ! command -v "$ferramenta" >/dev/null; then
    echo "falta $ferramenta: instale-o com scripts/deps.sh" >&2
    exit 1
  fi
done

trabalho=$(mktemp -d "${TMPDIR:-/tmp}/ledra-relacao.XXXXXX")
pids=()
encerra() {
  local i
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null; done
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do wait "${pids[i]}" 2>/dev/null; done
  rm -rf "$trabalho"
}
trap encerra EXIT
trap 'exit 1' INT TERM

falhas=0
erro() {
  foto falha
  echo "FALHA: $*" >&2
  falhas=$((falhas + 1))
}
# LEDRA_E2E_FOTOS=PASTA keeps a picture of the screen at each failure and step (ImageMagick's import).
foto() {
  [ -n "${LEDRA_E2E_FOTOS:-}" ] && command -v import >/dev/null || return 0
  mkdir -p "$LEDRA_E2E_FOTOS"
  import -window root "$LEDRA_E2E_FOTOS/$(date +%H%M%S.%N | cut -c1-10)-$1.png" 2>/dev/null
}
aborta() {
  foto falha
  echo "FALHA: $*" >&2
  echo "o programa escreveu:" >&2
  cat "$trabalho/programa.log" >&2 2>/dev/null
  exit 1
}

# Waits (at most `limite` tenths of a second) until the command given succeeds.
ate() {
  local limite=$1
  shift
  local i
  for ((i = 0; i < limite; i++)); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# ---------------------------------------------------------------- the X server and the window manager

export LC_ALL=C.UTF-8
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
# Under the sanitizers: X's keyboard library hands strndup a buffer without a NUL at its end, which
# strict string checks report inside that library as the program connects to the display. Those
# checks stay off for the program on a real display; every other test keeps them on our own code.
if [[ "${ASAN_OPTIONS:-}" == *strict_string_checks=1* ]]; then
  export ASAN_OPTIONS="${ASAN_OPTIONS//strict_string_checks=1/strict_string_checks=0}"
fi
Xvfb -displayfd 3 -screen 0 1366x768x24 -nolisten tcp -noreset 3>"$trabalho/tela" 2>"$trabalho/xvfb.log" &
pids+=($!)
tela_pronta() { grep -q '^[0-9][0-9]*$' "$trabalho/tela" 2>/dev/null; }
ate 300 tela_pronta || aborta "o Xvfb não iniciou: $(cat "$trabalho/xvfb.log")"
DISPLAY=":$(head -1 "$trabalho/tela")"
export DISPLAY
mkdir -p "$trabalho/casa" "$trabalho/xdg"
chmod 700 "$trabalho/xdg"
export HOME="$trabalho/casa" XDG_RUNTIME_DIR="$trabalho/xdg"
openbox --sm-disable --startup "touch $trabalho/openbox-pronto" >"$trabalho/openbox.log" 2>&1 &
pids+=($!)
ate 300 test -e "$trabalho/openbox-pronto" || aborta "o openbox não iniciou: $(cat "$trabalho/openbox.log")"

# ---------------------------------------------------------------- the data root

raiz="$trabalho/raiz"
"$empresa" --raiz "$raiz" --codigo 7 --nome "Comércio Foco Ltda" --cnpj 11.222.333/0001-81 --uf SP \
  || aborta "ledra-empresa recusou a empresa"
"$prepara" "$raiz" 7 2025 0001 || aborta "a raiz não foi preparada"
lancamentos="$raiz/Ledra/Fonte007/L_0_2025.Mdb"
plano="$raiz/Ledra/Fonte007/P_0_2025.Mdb"

campo() {  # banco, consulta: the one value it answers
  sqlite3 -readonly -cmd ".timeout 10000" "$1" "$2"
}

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

# The program reads the launcher's hand-off file beside itself: a folder of its own for this run.
mkdir -p "$trabalho/programa"
ln "$programa" "$trabalho/programa/ledra" 2>/dev/null || cp "$programa" "$trabalho/programa/ledra"
"$lancador" --raiz "$raiz" --usuario 0001 --nome "Pessoa Teste" --direitos-completos --bit 1 \
  --programa "$trabalho/programa/ledra" >"$trabalho/programa.log" 2>&1 &
pids+=($!)
pid_programa=$!

vivo() { kill -0 "$pid_programa" 2>/dev/null || aborta "o programa terminou"; }
# The first visible top-level window whose title matches, waited for (a minute at most).
janela() {
  local id
  id=$(timeout 60 xdotool search --sync --onlyvisible --name "$1" 2>/dev/null | head -1)
  [ -n "$id" ] && echo "$id"
}
visivel() { xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; }
sumiu() { ! visivel "$1"; }
ativa_e() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }
teclas() { xdotool key --delay 80 "$@"; }
# Where a window stands on the screen: "X Y" of its top left corner, as the X server has it.
lugar() {
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$1")"
  echo "$X $Y"
}

sobre=$(janela '^Sobre o LEDRA$') || aborta "a janela Sobre não apareceu"
principal=$(janela '^LEDRA - Contabilidade Gerencial$') || aborta "a janela principal não apareceu"
ate 100 ativa_e "$sobre" || xdotool windowactivate --sync "$sobre"
teclas Return
ate 100 sumiu '^Sobre o LEDRA$' || aborta "a janela Sobre não fechou"
ate 100 ativa_e "$principal" || aborta "a janela principal não ficou ativa"

# ---------------------------------------------------------------- the relation

teclas alt+p r Return                # Processo > Relacionar centros de custo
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
