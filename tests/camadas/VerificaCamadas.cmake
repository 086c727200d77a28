# The layer table of docs/architecture.md ("who may include whom"), checked on every quoted
# include under <RAIZ> (src/app, the programs, may include anything). Run as
#   cmake -DRAIZ=<folder holding the layer folders> -P VerificaCamadas.cmake
# and fails, listing each offending line, when a file includes what its layer may not.
#
# An include is allowed when its first folder, or the header itself, is in the list of the file's
# layer. An engine file (outside every ui/ folder) never includes a ui/ header. A file under a
# ui/ folder may include what its layer's engine may, its own layer's windows, the windows of
# platform and shell, and the shared windows below; shell/ui, where every window is registered,
# may include the windows of every area.
cmake_policy(SET CMP0057 NEW)
if(NOT DEFINED RAIZ OR NOT IS_DIRECTORY "${RAIZ}")
  message(FATAL_ERROR "RAIZ deve ser a pasta das camadas (recebido: '${RAIZ}')")
endif()

get_filename_component(RAIZ "${RAIZ}" ABSOLUTE)

set(base platform data core shell)
set(permite_platform platform)
# data takes a few of core's pure helpers (texts, numbers, dates, fixed fields, rights)
set(permite_data platform data core/Textos.h core/Numeros.h core/Datas.h core/CamposFixos.h core/Direitos.h)
set(permite_core platform data core)
# the start-up loads the referential chart
set(permite_shell platform data core shell chart/PlanoReferencial.h)
set(areas registry chart entries posting demo)
foreach(area IN LISTS areas)
  set(permite_${area} ${base} ${areas})
endforeach()
set(permite_models ${base} models registry)
set(permite_reports ${base} reports models)
set(permite_periodic ${base} periodic entries chart registry models)
set(permite_transfer ${base} transfer models reports entries posting periodic chart)
set(permite_taxfiles ${base} taxfiles posting models)
set(permite_maintenance ${base} maintenance chart posting registry)
set(permite_tools ${base} tools)
# a register printed on paper expands its header and footer codes as a report does
set(permite_ui_registry models/ExecucaoRelatorio.h)
# windows that other areas' windows open or build on: the centre and system registers, the
# mask editor, the posting run and its period boxes, the synthetic sum, the batch editor and the
# report window (the model and transfer windows are report windows)
set(janelas_comuns
    registry/ui/CadastroCcu.h registry/ui/CadastroSis.h registry/ui/frmMascara.h
    posting/ui/pcsProcessar.h posting/ui/CaixasPeriodo.h chart/ui/frmSomaSintetica.h
    entries/ui/EditarLote.h reports/ui/JanelaRelatorio.h)

set(violacoes "")
set(examinados 0)
file(GLOB_RECURSE arquivos RELATIVE "${RAIZ}" "${RAIZ}/*.h" "${RAIZ}/*.hpp" "${RAIZ}/*.cpp")
foreach(relativo IN LISTS arquivos)
  string(REGEX MATCH "^[^/]+" camada "${relativo}")
  if(camada STREQUAL "app" OR camada STREQUAL relativo)
    continue()
  endif()
  if(NOT DEFINED permite_${camada})
    string(APPEND violacoes "  ${relativo}: pasta fora da tabela de camadas\n")
    continue()
  endif()
  math(EXPR examinados "${examinados} + 1")
  set(janela FALSE)
  if(relativo MATCHES "/ui/")
    set(janela TRUE)
  endif()
  file(STRINGS "${RAIZ}/${relativo}" linhas REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(linha IN LISTS linhas)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*$" "\\1" incluido "${linha}")
    string(REGEX MATCH "^[^/]+" alvo "${incluido}")
    set(deJanela FALSE)
    if(incluido MATCHES "/ui/")
      set(deJanela TRUE)
    endif()
    set(ok FALSE)
    if(NOT janela)
      if(NOT deJanela AND (alvo IN_LIST permite_${camada} OR incluido IN_LIST permite_${camada}))
        set(ok TRUE)
      endif()
    elseif(deJanela)
      if(alvo STREQUAL camada OR alvo STREQUAL "platform" OR alvo STREQUAL "shell" OR camada STREQUAL "shell"
         OR incluido IN_LIST janelas_comuns)
        set(ok TRUE)
      endif()
    elseif(alvo IN_LIST permite_${camada} OR incluido IN_LIST permite_${camada} OR incluido IN_LIST permite_ui_${camada})
      set(ok TRUE)
    endif()
    if(NOT ok)
      string(APPEND violacoes "  ${relativo}: #include \"${incluido}\"\n")
    endif()
  endforeach()
endforeach()

if(examinados EQUAL 0)
  message(FATAL_ERROR "Nenhum arquivo encontrado em ${RAIZ}")
endif()
if(violacoes)
  message(FATAL_ERROR "Inclusões fora da tabela de camadas:\n${violacoes}")
endif()
message(STATUS "${examinados} arquivos incluem só o que a tabela de camadas permite")
