#!/usr/bin/env bash
# A register closed with a cell still being typed in, under a real window manager: the window's
# close (the window manager's, Alt+F4, as the title bar's button; the window's own "Fechar" by
# Alt+F) stores what was typed as Enter would, and a value the row refuses keeps the window on the
# cell with the text.
#
# Runs the program itself on a virtual X server (Xvfb, 1366x768) with the openbox window manager
# and drives it from outside with xdotool, as a person at the keyboard: Edição > Empresa,
#   a) "BELO HORIZONTE" typed into "Cidade" and left in edit, the window closed by the window
#      manager: the company's city is the one typed;
#   b) the register again, "3013" typed into "CEP" and left in edit, the window manager's close:
#      the refusal's box (a CEP has eight digits), answered, and the register stays with the cell in
#      edit, "3013" in it and the keys going on in it ("9" typed next: "30139"); Esc drops the edit
#      and Alt+F closes the register: the company's CEP is as it was;
#   c) the register again, "CONTAGEM" typed into "Cidade" and left in edit, Alt+F: the city is the
#      one typed;
#   d) the register again, "3013" typed into "CEP" and left by the Down arrow: the refusal's box,
#      answered, and the cursor stays on the CEP with "3013" in edit ("9" typed next: "30139", never
#      a "9" in "Cidade"); Esc and Alt+F: the CEP and the city as they were;
#   e) the register again, "BH" typed into "Cidade", then Alt+Q (a letter no control of the window
#      takes) and Enter: the city is "BH", the chord typed nothing;
#   f) the register again, "3013" typed into "CEP" and left by Ctrl+End: the CEP's refusal box,
#      answered, and the cursor stays on the CEP with "3013" in edit ("9" typed next: "30139"),
#      never on the last row, whose Sim/Não rule would have stored "Não" as the CEP; Esc and Alt+F:
#      the CEP as it was;
#   g) the register again, "30130010" typed into "CEP" and left by Ctrl+End, then Alt+F: the CEP is
#      the one typed.
#
#   fechar_cadastro.sh LEDRA LEDRA-LAUNCHER LEDRA-EMPRESA PREPARA_RAIZ_FOCO LE_TELA
#
# Every wait is for a window by its title or for the program's process, each with a time limit;
# every process started here ends with the script.
set -uo pipefail
ledra_e2e=fechar_cadastro
source "$(dirname "${BASH_SOURCE[0]}")/comum.sh" "$@"

geral="$raiz/Geral/GeralDbe.Mdb"
[ -e "$geral" ] || aborta "a base geral não está em $geral"
empresa() { campo "$geral" "SELECT \"$1\" FROM Empresas WHERE \"Código\" = 7"; }

inicia_programa

# Edição > Empresa; the register opens on its first value row, or on the row it was left on.
abre_cadastro() {
  teclas alt+e e
  cadastro=$(janela '^Empresa fonte de trabalho$') || aborta "$1: o cadastro da empresa não abriu"
  ate 100 ativa_e "$cadastro" || aborta "$1: o cadastro da empresa não ficou ativo"
  sleep 1
}
fechado() { sumiu '^Empresa fonte de trabalho$'; }

# a) the window manager's close with "Cidade" (row 10; the register opens on row 2) in edit.
abre_cadastro a
teclas Down Down Down Down Down Down Down Down
digita "BELO HORIZONTE"
sleep 0.5
teclas alt+F4
ate 100 fechado || aborta "a: o cadastro não fechou"
ate 100 ativa_e "$principal" || aborta "a: a janela principal não voltou a ficar ativa"
[ "$(empresa Cidade)" = "BELO HORIZONTE" ] || erro "a: a cidade gravada é \"$(empresa Cidade)\", não a digitada"

# b) a CEP the row refuses (row 9, one above where the register was left), the window manager's close.
cep_antes=$(empresa CEP)
abre_cadastro b
teclas Up
digita "3013"
sleep 0.5
teclas alt+F4
responde_caixa cep "$cadastro"
visivel '^Empresa fonte de trabalho$' || aborta "b: o cadastro fechou com o CEP recusado"
digita "9"
sleep 0.3
lido=$(texto_digitado)
[ "$lido" = "30139" ] || erro "b: a célula do CEP tem \"$lido\" depois da recusa e do \"9\" (esperado: \"30139\")"
teclas Escape
sleep 0.3
teclas alt+f
ate 100 fechado || aborta "b: o cadastro não fechou com Alt+F depois do Esc"
[ "$(empresa CEP)" = "$cep_antes" ] || erro "b: o CEP gravado mudou para \"$(empresa CEP)\""

# c) the window's own "Fechar" by its key with "Cidade" in edit (one row below where it was left).
ate 100 ativa_e "$principal" || aborta "c: a janela principal não voltou a ficar ativa"
abre_cadastro c
teclas Down
digita "CONTAGEM"
sleep 0.5
teclas alt+f
ate 100 fechado || aborta "c: o cadastro não fechou"
[ "$(empresa Cidade)" = "CONTAGEM" ] || erro "c: a cidade gravada é \"$(empresa Cidade)\", não a digitada"

# d) a CEP the row refuses, left by the Down arrow (the register opens on "Cidade", where c left it).
ate 100 ativa_e "$principal" || aborta "d: a janela principal não voltou a ficar ativa"
abre_cadastro d
teclas Up
digita "3013"
sleep 0.5
teclas Down
responde_caixa d "$cadastro"
digita "9"
sleep 0.3
lido=$(texto_digitado)
[ "$lido" = "30139" ] || erro "d: depois da recusa pela seta e do \"9\", a célula em edição tem \"$lido\" (esperado: \"30139\", no CEP)"
teclas Escape
sleep 0.3
teclas alt+f
ate 100 fechado || aborta "d: o cadastro não fechou com Alt+F depois do Esc"
[ "$(empresa CEP)" = "$cep_antes" ] || erro "d: o CEP gravado mudou para \"$(empresa CEP)\""
[ "$(empresa Cidade)" = "CONTAGEM" ] || erro "d: a cidade gravada mudou para \"$(empresa Cidade)\""

# e) Alt+Q into the city being typed (the register opens on the CEP, where d left it).
ate 100 ativa_e "$principal" || aborta "e: a janela principal não voltou a ficar ativa"
abre_cadastro e
teclas Down
digita "BH"
sleep 0.3
teclas alt+q
sleep 0.3
teclas Return
sleep 0.5
teclas alt+f
ate 100 fechado || aborta "e: o cadastro não fechou"
[ "$(empresa Cidade)" = "BH" ] || erro "e: a cidade gravada é \"$(empresa Cidade)\", não \"BH\""

# f) a CEP the row refuses, left by Ctrl+End (the register opens on "Cidade", where e left it).
ate 100 ativa_e "$principal" || aborta "f: a janela principal não voltou a ficar ativa"
abre_cadastro f
teclas Up
digita "3013"
sleep 0.5
teclas ctrl+End
responde_caixa f "$cadastro"
digita "9"
sleep 0.3
lido=$(texto_digitado)
[ "$lido" = "30139" ] || erro "f: depois da recusa por Ctrl+End e do \"9\", a célula em edição tem \"$lido\" (esperado: \"30139\", no CEP)"
teclas Escape
sleep 0.3
teclas alt+f
ate 100 fechado || aborta "f: o cadastro não fechou com Alt+F depois do Esc"
[ "$(empresa CEP)" = "$cep_antes" ] || erro "f: o CEP gravado mudou para \"$(empresa CEP)\""

# g) a good CEP left by Ctrl+End (the register opens on the CEP, where f left it).
ate 100 ativa_e "$principal" || aborta "g: a janela principal não voltou a ficar ativa"
abre_cadastro g
digita "30130010"
sleep 0.5
teclas ctrl+End
sleep 0.5
teclas alt+f
ate 100 fechado || aborta "g: o cadastro não fechou"
[ "$(empresa CEP)" = "30130010" ] || erro "g: o CEP gravado é \"$(empresa CEP)\", não \"30130010\""

exit "$falhas"
