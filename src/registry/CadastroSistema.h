#pragma once
// The rules of the registry of the three small code tables (user messages, standard histories,
// standard descriptions): codes 1 to 999 with one text each, every change written at the end of
// the cell edit, and the pick handed back to the calling window.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Sessao.h"

namespace ledra {

// The key by which the registries' text order compares: case and accents do not count.
std::string ChaveOrdemTexto(const std::string& t);

// The role of the registry by the command that opened it: 1 messages (41, 134), 2 histories
// (42, 135), 3 descriptions (43, 136); 0 for any other command.
int PapelCadastroSis(long modoFormulario);

class CadastroSistema {
public:
    static constexpr long kCodigos = 999;
    static constexpr long kMaxSelecao = 1000;  // more rows picked at once: message 1350
    static constexpr int kTamanhoTexto = 50;

    // One row of the grid as the window holds it: the code (column 1) and its text (column 2).
    struct Linha {
        long codigo = 0;
        std::string texto;
    };

    CadastroSistema(Sessao& sessao, long modoFormulario);

    int Papel() const { return papel_; }
    // "Mensagens do Usuário", "Histórico Padrão" or "Descrições Padrão".
    const std::string& Legenda() const;
    // "M", "H" or "D".
    const std::string& Prefixo() const;

    // The texts of codes 1 to 999 by one walk of the table; element n is code n's text (element 0
    // unused). A Null text is shown empty, so that typing a text edits that record; codes outside
    // 1 to 999 are left out.
    std::vector<std::string> Carrega();

    // The rows in code order with their texts: what the grid shows at load.
    std::vector<Linha> LinhasIniciais();

    // The end of a cell edit on the text of `codigo`: trims the text, cuts it to the field's size
    // (at most 50 characters), adds, edits or deletes the record (an empty text deletes it, with
    // no question) and answers the text the cell is to show. Nothing is written when the text is
    // unchanged or when an empty text meets no record. A database error is reported through the
    // session's error service and the cell gets `textoAnterior` back; the table keeps what it had.
    // A text `aceita` turns down (one the cell cannot hold) is answered as it would be shown,
    // unwritten.
    std::string GravaTexto(long codigo, std::string texto, const std::string& textoAnterior,
                           const std::function<bool(const std::string&)>& aceita = {});
    // The same write without the unchanged-text check (the letter-case key).
    std::string GravaTextoConvertido(long codigo, const std::string& texto, const std::string& textoAnterior);

    // One picked row: prefix, code in three digits, text ("H012PAGAMENTO").
    std::string ItemSelecao(long codigo, const std::string& texto) const;

    // A pick of `linhas` (ranges in the order the grid reports them, each from its first row to
    // its last). More than 1000 rows: message 1350 and false, the session's hand-over variables
    // unchanged. Otherwise RetornoSelecao, IndiceSelecao and ItensSelecionados are filled and
    // true comes back. An empty pick leaves RetornoSelecao empty.
    bool Seleciona(const std::vector<Linha>& linhas);

    // Closing without a pick.
    void Fecha();

    // The start row from the row remembered for the window: rows outside 1 to 999 give row 1.
    static long LinhaInicial(long lembrada);

    // Ordenar: toggles `ordemAtual` between 1 (code order) and 2 (text order: rows with a text
    // first, by text without regard to case and accents, then the rows without text in code
    // order). The rows move whole.
    static void Ordena(std::vector<Linha>& linhas, int& ordemAtual);
    // The row (1-based) that holds `codigo`; 0 when none does.
    static long LinhaDoCodigo(const std::vector<Linha>& linhas, long codigo);

private:
    db::Tabela& Tabela() const;
    int TamanhoTexto() const;
    std::string Grava(long codigo, std::string texto, const std::string& textoAnterior,
                      const std::function<bool(const std::string&)>& aceita = {});

    Sessao& s_;
    int papel_ = 0;
};

}  // namespace ledra
