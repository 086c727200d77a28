/*
 * Turns a failure number into Portuguese wording for the person at the station. One function
 * covers the three write failures whose cause can be mended and says what to do; the other asks it
 * first and then falls back to a short meaning. Neither throws for an unlisted number: both answer
 * an empty string, which callers test to choose another text.
 */
#include "platform/db/ErroBanco.h"

namespace ledra::db {

// The sentences start in lower case and carry no final stop because TextoFalha in Interno.cpp sets
// them between a context with a colon and the engine's words in brackets.
std::string MotivoFalhaGravacao(int numero) {
    switch (numero) {
        case ERRO_DISCO_CHEIO:
            return "o disco onde ficam os arquivos da empresa está cheio: libere espaço nele e confirme de novo";
        case ERRO_SOMENTE_LEITURA:
            return "o arquivo da empresa não pode ser gravado: veja as permissões do arquivo e da sua pasta (quem "
                   "usa o sistema precisa poder gravar nos dois) e confirme de novo";
        case ERRO_DISCO:
            return "o disco falhou ao ler ou gravar o arquivo da empresa: verifique o disco (ou a rede, se a pasta "
                   "da empresa fica em outro computador) e confirme de novo";
    }
    return {};
}

std::string DescricaoErro(int numero) {
    // Asked first so that a full disk (3026), an unwritable file (3027) or a failed disk (3043)
    // gives the advice; those three therefore have no case in the switch below.
    if (std::string motivo = MotivoFalhaGravacao(numero); !motivo.empty()) return motivo;
    switch (numero) {
        // The cases written as bare numbers have no constant in ErroBanco.h.
        case 5: return "chamada inválida";
        case ERRO_ESTOURO: return "número fora dos limites do campo";
        case ERRO_MEMORIA: return "falta memória";
        case 9: return "índice fora dos limites";
        case 53: return "arquivo não encontrado";
        case 75: return "erro de acesso a um arquivo ou pasta";
        case 321: return "formato de arquivo inválido";
        case ERRO_GERAL: return "falha do banco de dados";
        case ERRO_ARGUMENTO: return "argumento inválido numa operação do banco de dados";
        case ERRO_INDICE_INEXISTENTE: return "índice inexistente na tabela";
        case ERRO_SEM_INDICE: return "busca sem índice definido";
        case ERRO_SEM_EDICAO: return "gravação sem inclusão ou edição iniciada";
        case ERRO_SEM_REGISTRO: return "nenhum registro atual";
        case ERRO_DUPLICADO: return "o registro repetiria a chave de outro; nada foi gravado";
        case ERRO_SEM_TRANSACAO: return "transação inexistente ou já desfeita";
        case ERRO_CAMINHO: return "o caminho do arquivo não é válido";
        case ERRO_EM_USO: return "o arquivo está em uso por outra estação";
        case ERRO_LIMITE_BANCOS: return "arquivos de banco de dados abertos demais";
        case ERRO_CORROMPIDO: return "o arquivo do banco de dados está danificado";
        case ERRO_TABELA_INEXISTENTE: return "a tabela não existe";
        case ERRO_MARCADOR: return "marcador que não indica nenhum registro";
        case ERRO_TEXTO_LONGO: return "texto maior que o campo";
        case ERRO_REGISTRO_EXCLUIDO: return "o registro foi excluído";
        case ERRO_BLOQUEADO: return "os arquivos da empresa estão ocupados por outra estação";
        case ERRO_CAMPO_INEXISTENTE: return "campo inexistente na tabela";
        case ERRO_CAMPO_OBRIGATORIO: return "campo obrigatório sem valor";
        case ERRO_NAO_E_BANCO: return "o arquivo não é um banco de dados";
        case ERRO_FECHADO: return "a tabela ou o banco de dados foi fechado";
        case ERRO_CONVERSAO: return "texto que não é número num campo numérico";
        case ERRO_TIPO_CHAVE: return "chave de busca de tipo diferente do campo do índice";
    }
    // Some numbers that do have a constant also end here, such as ERRO_CANCELADO,
    // ERRO_LEITURA_RECUSADA and ERRO_EXECUCAO_DA_ESTACAO, so an empty answer does not mean that
    // the number is unused.
    return {};
}

}  // namespace ledra::db
