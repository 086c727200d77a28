#pragma once
// Small helpers shared by the user's model builders (list, column, statement, chart).
#include <memory>
#include <string>

#include "platform/Sessao.h"

namespace ledra {

namespace planilha {
class Pasta;
}

// A builder's own stop, with the message it ends with (2069 nothing selected, 1213 stopped by
// the user and already told, 65 the row limit).
struct ParadaModelo {
    int mensagem;
};

// A cell a builder worked out while it held the books, written into the sheet once it let go: a
// number, a text, or (neither) left as the structure has it.
struct CelulaLida {
    int coluna = 0;
    bool numero = false;
    double valor = 0;
    std::string texto;
};

// The field of the recordset's current row as text; "" for a field without value.
std::string TextoDoCampo(const TabelaPtr& tabela, int campo);
// The message through the session's service (OK when there is none).
int MostraMensagemModelo(Sessao& sessao, int numero, const std::string& t1 = "", const std::string& t2 = "");
// `quantos` characters from position `inicio` (1-based) of a fixed-position text, such as a
// picker's row; "" when the text is shorter.
std::string TrechoFixo(const std::string& texto, size_t inicio, size_t quantos);
// An empty model workbook: the sheets "Estrutura", "Relatório" and "Auxiliar", the given title,
// the structure sheet active.
std::shared_ptr<planilha::Pasta> PastaModeloVazia(const std::string& titulo);

}  // namespace ledra
