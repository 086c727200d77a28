# What every end-to-end script shares, sourced by each (not a test of its own): the arguments, the
# work folder and its clean-up, the failure reports, a virtual X server (Xvfb, 1366x768) with the
# openbox window manager, a data root with company 7 made by ledra-empresa and prepared for 2025,
# the xdotool helpers, the answer to a message box, and the program's start through the launcher.
#
#   ledra_e2e=NOME; source comum.sh LEDRA LEDRA-LAUNCHER LEDRA-EMPRESA PREPARA_RAIZ_FOCO [LE_TELA]
#
# At its end the display, the window manager and the data root are ready; the program is started
# by `inicia_programa`, once the script has put in the data root what its steps need.
set -uo pipefail

programa=$1
lancador=$2
empresa=$3
prepara=$4
leitor=${5:-}  # reads the clipboard and takes pictures of the screen (le_tela)
for ferramenta in Xvfb openbox xdotool sqlite3; do
  if ! command -v "$ferramenta" >/dev/null; then
    echo "falta $ferramenta: instale-o com scripts/deps.sh" >&2
    exit 1
  fi
done

trabalho=$(mktemp -d "${TMPDIR:-/tmp}/ledra-${ledra_e2e:-e2e}.XXXXXX")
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
# LEDRA_E2E_FOTOS=PASTA keeps a picture of the screen at each failure and step (by le_tela, else
# ImageMagick's import).
foto() {
  [ -n "${LEDRA_E2E_FOTOS:-}" ] || return 0
  mkdir -p "$LEDRA_E2E_FOTOS"
  local arquivo="$LEDRA_E2E_FOTOS/$(date +%H%M%S.%N | cut -c1-10)-$1.png"
  if [ -n "$leitor" ]; then
    "$leitor" foto "$arquivo" 2>/dev/null
  elif command -v import >/dev/null; then
    import -window root "$arquivo" 2>/dev/null
  fi
}
aborta() {
  foto falha
  echo "FALHA: $*" >&2
  # where it stopped: the same wait (a barrier's about box, say) is met from many steps
  local i onde=""
  for ((i = 1; i < ${#FUNCNAME[@]}; i++)); do
    onde+=" ${FUNCNAME[i]} ($(basename "${BASH_SOURCE[i]}"):${BASH_LINENO[i - 1]})"
  done
  echo "em:$onde" >&2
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
# On a real display Qt reaches the session bus through the system's D-Bus library, which keeps an
# allocation of its own until the process ends; the leak check is kept for everything else.
if [[ -n "${ASAN_OPTIONS:-}" ]]; then
  printf 'leak:libdbus-1.so\n' >"$trabalho/lsan.supp"
  export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$trabalho/lsan.supp"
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
pid_gerenciador=$!  # the window manager's process, for a script that holds it still a moment
ate 300 test -e "$trabalho/openbox-pronto" || aborta "o openbox não iniciou: $(cat "$trabalho/openbox.log")"

# The accented letters of Portuguese on keys of their own (the lower-case letter, Shift for the
# capital), in the server's keyboard map before the program starts. A letter the map does not hold
# xdotool binds to a spare key for the moment of its typing and unbinds at once: a program that
# reads the changed map only after the unbinding (a loaded machine) gets a key with no letter, and
# the letter is lost. Bound here, every key the scripts type is in the map the program read as it
# started. The spare keys are those the map names without any symbol.
acentos=(aacute:Aacute eacute:Eacute iacute:Iacute oacute:Oacute uacute:Uacute acircumflex:Acircumflex
         ecircumflex:Ecircumflex ocircumflex:Ocircumflex atilde:Atilde otilde:Otilde ccedilla:Ccedilla
         agrave:Agrave udiaeresis:Udiaeresis)
mapa_teclado="$trabalho/teclado.xkb"
xkbcomp -w 0 -xkb "$DISPLAY" "$mapa_teclado" 2>/dev/null || aborta "o mapa do teclado não foi lido"
mapfile -t teclas_livres < <(comm -23 \
  <(awk '/^xkb_keycodes/,/^};/' "$mapa_teclado" | grep -oP '^\s*<\K[A-Z0-9]+(?=>\s*=)' | sort) \
  <(awk '/^xkb_symbols/,/^};/' "$mapa_teclado" | grep -oP 'key\s+<\K[A-Z0-9+-]+' | sort -u))
# one spare key left unbound, for xdotool's own use
[ "${#teclas_livres[@]}" -gt "${#acentos[@]}" ] || aborta "o mapa do teclado não tem teclas livres para os acentos"
linhas_acentos=""
for i in "${!acentos[@]}"; do
  linhas_acentos+="    key <${teclas_livres[i]}> { [ ${acentos[i]%%:*}, ${acentos[i]##*:} ] };\n"
done
sed -i "/^xkb_symbols/a\\
$linhas_acentos" "$mapa_teclado"
xkbcomp -w 0 "$mapa_teclado" "$DISPLAY" 2>/dev/null || aborta "o mapa do teclado com os acentos foi recusado"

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

# ---------------------------------------------------------------- the program

vivo() { kill -0 "$pid_programa" 2>/dev/null || aborta "o programa terminou"; }
# The first visible top-level window whose title matches, waited for (a minute at most).
janela() { janela_em 60 "$1"; }
# The same, waited for at most the seconds given.
janela_em() {
  # xdotool's search gives up at once when a window it walks goes away under it (a box closing
  # while another opens, on a loaded machine): it is asked again until the time is over.
  local id fim=$((SECONDS + $1))
  shift
  while [ "$SECONDS" -lt "$fim" ]; do
    id=$(timeout $((fim - SECONDS)) xdotool search --sync --onlyvisible --name "$1" 2>/dev/null | head -1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.2
  done
  return 1
}
visivel() { xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; }
sumiu() { ! visivel "$1"; }
ativa_e() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }
teclas() { xdotool key --delay 80 "$@"; }

digita() { xdotool type --delay 80 "$1"; }
# The text of the box that has the keys (a cell's open editor): selected from the cursor back to its
# start, copied, the cursor put back at its end, and read from the clipboard.
texto_digitado() {
  [ -n "$leitor" ] || aborta "falta o leitor da área de transferência (le_tela)"
  teclas shift+Home ctrl+c End
  sleep 0.3
  "$leitor" area
}
fim() { ! kill -0 "$pid_programa" 2>/dev/null; }
# A click in a top-level window of the program (the main window, a box), by its place in it; the
# fourth argument is the button (1 unless given).
#   clica_em JANELA X Y [BOTAO]
clica_em() {
  local x y
  eval "$(xdotool getwindowgeometry --shell "$1")"
  x=$((X + $2))
  y=$((Y + $3))
  xdotool mousemove --sync "$x" "$y"
  sleep 0.2
  xdotool click "${4:-1}"
  sleep 0.3
}
# A click in the main window by its place: the child windows open at the top left corner of the
# window area.
clica() { clica_em "$principal" "$1" "$2"; }
# The same with a double click.
clica_duplo() {
  local x y
  eval "$(xdotool getwindowgeometry --shell "$principal")"
  x=$((X + $1))
  y=$((Y + $2))
  xdotool mousemove --sync "$x" "$y"
  sleep 0.2
  xdotool click --repeat 2 --delay 80 1
  sleep 0.3
}
# Waits until the program has handled every key and click sent so far: the about box asked for
# through the menu after them appears only then. It is closed again, and the main window active.
# A command sent before it may start a run (a report, a batch's entries): while the run's progress
# window is up the program refuses every key but Esc, so the menu keys that came during the run
# are typed again once it is over, the main window still active (the keys were the main window's).
barreira() {
  local sobre="" vez
  for vez in 1 2 3 4; do
    ate 300 sumiu '^Processando' || aborta "uma execução do programa não terminou"
    teclas alt+a b                   # Ajuda > Bruvi
    sobre=$(janela_em 15 '^Sobre o LEDRA$') && break
    vivo
    ativa_e "$principal" || break
  done
  [ -n "$sobre" ] || sobre=$(janela_em 30 '^Sobre o LEDRA$') ||
    aborta "a janela Sobre não apareceu (ativa: $(xdotool getactivewindow getwindowname 2>/dev/null))"
  ate 100 ativa_e "$sobre" || aborta "a janela Sobre não ficou ativa"
  teclas Return
  ate 100 sumiu '^Sobre o LEDRA$' || aborta "a janela Sobre não fechou"
  ate 100 ativa_e "$principal" || aborta "a janela principal não voltou a ficar ativa"
}
# A question in a box titled "Ledra", answered with the keys given; the box is gone after it (the
# next question may take its place at once).
#   pergunta PASSO TECLAS
pergunta() {
  local caixa
  vivo
  caixa=$(janela '^Ledra$') || aborta "$1: a pergunta não apareceu"
  ate 100 ativa_e "$caixa" || xdotool windowactivate --sync "$caixa"
  sleep 0.3
  foto "$1"
  teclas "${@:2}"
  respondida() { ! xdotool search --onlyvisible --name '^Ledra$' 2>/dev/null | grep -qx "$caixa"; }
  ate 100 respondida || aborta "$1: a pergunta não fechou"
}

# Starts the program (again, when a script needs it twice) through the launcher on the data root,
# closes the about box it opens with, and leaves `pid_programa` and `principal` (the main window,
# active) set.
inicia_programa() {
  # The program reads the launcher's hand-off file beside itself: a folder of its own for this run.
  mkdir -p "$trabalho/programa"
  [ -e "$trabalho/programa/ledra" ] || ln "$programa" "$trabalho/programa/ledra" 2>/dev/null ||
    cp "$programa" "$trabalho/programa/ledra"
  "$lancador" --raiz "$raiz" --usuario 0001 --nome "Pessoa Teste" --direitos-completos --bit 1 \
    --programa "$trabalho/programa/ledra" >"$trabalho/programa.log" 2>&1 &
  pids+=($!)
  pid_programa=$!

  local sobre
  sobre=$(janela '^Sobre o LEDRA$') || aborta "a janela Sobre não apareceu"
  principal=$(janela '^LEDRA - Contabilidade Gerencial$') || aborta "a janela principal não apareceu"
  ate 100 ativa_e "$sobre" || xdotool windowactivate --sync "$sobre"
  teclas Return
  ate 100 sumiu '^Sobre o LEDRA$' || aborta "a janela Sobre não fechou"
  ate 100 ativa_e "$principal" || aborta "a janela principal não ficou ativa"
}

# Batch 001's entries in their window, in edit mode: Edição > Lançamentos > Capa de Lotes, a
# double click on the batch's "Débitos", then the window's "Editar" (the demo's layout on a main
# window at its place).
abre_lote_001_em_edicao() {
  teclas alt+e l c
  barreira
  clica_duplo 480 133
  barreira
  clica_em "$principal" 33 76
  sleep 0.5
}

# The journal's entries, by their number: the last one (0 when there is none) and a field of one.
ultimo() { campo "$lancamentos" "SELECT coalesce(MAX(Registro), 0) FROM \"Lançamentos\""; }
lancamento() { campo "$lancamentos" "SELECT $2 FROM \"Lançamentos\" WHERE Registro = $1"; }
minusculas() { tr '[:upper:]' '[:lower:]' <<<"$1"; }
# The insertion card of batch 001 (its window's tool "Inserir"), active, in `ficha`.
abre_ficha() {
  abre_lote_001_em_edicao
  clica_em "$principal" 86 76        # the batch window's tool "Inserir"
  ficha=$(janela '^Ficha de Lançamento: NOVA') || aborta "a ficha de inserção não apareceu"
  ate 100 ativa_e "$ficha" || xdotool windowactivate --sync "$ficha"
  sleep 0.5
}

# The cost centres of the company, and their register (Edição > Centros de custo), active, in
# `cadastro`.
gerencial="$raiz/Ledra/Fonte007/LedraGer.Mdb"
centros() { campo "$gerencial" "SELECT count(*) FROM Centros"; }
abre_centros() {
  teclas alt+e n
  cadastro=$(janela '^Centros de Custo$') || aborta "o cadastro de centros de custo não apareceu"
  ate 100 ativa_e "$cadastro" || xdotool windowactivate --sync "$cadastro"
  sleep 1
}

# The message box of a refusal: waited for by its title, answered with Enter as a person does;
# then the box is gone and the window that asked (the main window unless named) active again
# before the next keys, after a pause.
#   responde_caixa PASSO [JANELA]
responde_caixa() {
  local caixa volta=${2:-$principal}
  vivo
  foto "$1-antes-da-caixa"
  caixa=$(janela '^Ledra$') || aborta "$1: a caixa de mensagem não apareceu"
  ate 100 ativa_e "$caixa" || aborta "a caixa de mensagem não ficou ativa"
  teclas Return
  ate 100 sumiu '^Ledra$' || aborta "a caixa de mensagem não fechou"
  ate 100 ativa_e "$volta" || aborta "$1: a janela que pediu a caixa não voltou a ficar ativa"
  sleep 1
  foto "$1-depois-da-caixa"
}
