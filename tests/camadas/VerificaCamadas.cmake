# The platform layer includes nothing above it: every quoted include of a file under
# <RAIZ>/platform names another platform header ("platform/..."). Run as
#   cmake -DRAIZ=<folder holding platform/> -P VerificaCamadas.cmake
# and fails, listing each offending line, when a platform file reaches into data, core, shell or
# an area folder.
if(NOT DEFINED RAIZ OR NOT IS_DIRECTORY "${RAIZ}/platform")
  message(FATAL_ERROR "RAIZ deve ser a pasta que contém platform/ (recebido: '${RAIZ}')")
endif()

file(GLOB_RECURSE arquivos "${RAIZ}/platform/*.h" "${RAIZ}/platform/*.hpp" "${RAIZ}/platform/*.cpp")
set(violacoes "")
set(examinados 0)
foreach(arquivo IN LISTS arquivos)
  math(EXPR examinados "${examinados} + 1")
  file(STRINGS "${arquivo}" linhas REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(linha IN LISTS linhas)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*$" "\\1" incluido "${linha}")
    if(NOT incluido MATCHES "^platform/")
      file(RELATIVE_PATH relativo "${RAIZ}" "${arquivo}")
      string(APPEND violacoes "  ${relativo}: #include \"${incluido}\"\n")
    endif()
  endforeach()
endforeach()

if(examinados EQUAL 0)
  message(FATAL_ERROR "Nenhum arquivo encontrado em ${RAIZ}/platform")
endif()
if(violacoes)
  message(FATAL_ERROR "A plataforma inclui camadas acima dela:\n${violacoes}")
endif()
message(STATUS "${examinados} arquivos da plataforma incluem só a plataforma")
