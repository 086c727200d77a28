#pragma once
// A small company for the import and export tests: a chart under the default mask
// "#.#.#.##.####" (a bank account with cost centres, an account marked for deletion), the cost
// centres 01, 01.001 to 01.003, and helpers that build import models, fixed-position lines and
// files, run an import and count the rows of every table the import writes.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/Textos.h"
#include "data/CamposTabelas.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/text/Codificacao.h"
#include "support/EmpresaAbertaTeste.h"
#include "transfer/Importacao.h"

namespace ledra::teste {

namespace P = db::campos::Plano;
namespace SC = db::campos::SaldoCentros;
namespace L = db::campos::Lancamentos;
namespace CL = db::campos::CentrosLan;
namespace CP = db::campos::CapaLote;
namespace CC = db::campos::Centros;

// A field of a model: its code, start and length; a constant when `constante` is not empty.
struct CampoModelo {
    std::string codigo;
    int inicio = 0;
    int tamanho = 0;
    std::string constante{};
};

inline ModeloImportacao Modelo(int tipo, const std::vector<CampoModelo>& campos) {
    std::vector<ColunaModeloImportacao> colunas;
    for (const CampoModelo& c : campos) {
        ColunaModeloImportacao col;
        char posicao[32];  // room for any two ints
        std::snprintf(posicao, sizeof posicao, "'%03d-%03d", c.inicio, c.inicio + c.tamanho - 1);
        col.Posicao = posicao;
        col.Codigos = c.codigo;
        col.Tamanho = c.tamanho;
        col.Constante = c.constante;
        colunas.push_back(col);
    }
    return MontaModeloImportacao(tipo, colunas);
}

// Text pieces laid out left-aligned in their widths (UTF-8 in, Windows-1252 bytes out).
inline std::string Linha(const std::vector<std::pair<int, std::string>>& pecas) {
    std::string l;
    for (const auto& [largura, t] : pecas) {
        std::string b = texto::ParaWindows1252(t);
        b.resize(static_cast<size_t>(largura), ' ');
        l += b;
    }
    return l;
}

// The models of the tests.
inline ModeloImportacao ModeloCentros() { return Modelo(kImportaCentros, {{"{C001}", 1, 7}, {"{C002}", 8, 20}}); }
inline ModeloImportacao ModeloCapas() {
    return Modelo(kImportaCapas, {{"{T001}", 1, 3}, {"{T004}", 4, 2}, {"{T003}", 6, 2}, {"{T019}", 8, 1}, {"{T002}", 9, 40}});
}
inline std::string LinhaCapa(const std::string& lote, const std::string& mes, const std::string& dia,
                             const std::string& partida, const std::string& descricao) {
    return Linha({{3, lote}, {2, mes}, {2, dia}, {1, partida}, {40, descricao}});
}
inline ModeloImportacao ModeloPlano() {
    return Modelo(kImportaPlano, {{"{P002}", 1, 5}, {"{P003}", 6, 20}, {"{P004}", 26, 40}, {"{P005}", 66, 1},
                                  {"{P006}", 67, 1}, {"{P011}", 68, 14}});
}
inline std::string LinhaConta(const std::string& reduzido, const std::string& conta, const std::string& descricao,
                              const std::string& tipo, const std::string& natureza, const std::string& saldo) {
    return Linha({{5, reduzido}, {20, conta}, {40, descricao}, {1, tipo}, {1, natureza}, {14, saldo}});
}
// Entries: month, day, batch, document, debit account, debit history, credit account, credit
// history, value. `debito`/`credito` say how the accounts are given (L016/L017, L022/L023).
inline ModeloImportacao ModeloLancamentos(const std::string& debito = "L016", const std::string& credito = "L022",
                                          const std::string& documento = "") {
    return Modelo(kImportaLancamentos,
                  {{"{L003}", 1, 2}, {"{L002}", 3, 2}, {"{L013}", 5, 3}, {"{L014}", 8, 7, documento},
                   {"{" + debito + "}", 15, 20}, {"{L019}", 35, 20}, {"{" + credito + "}", 55, 20},
                   {"{L025}", 75, 20}, {"{L028}", 95, 14}});
}
inline std::string LinhaLancamento(const std::string& mes, const std::string& dia, const std::string& lote,
                                   const std::string& debito, const std::string& credito, const std::string& valor,
                                   const std::string& historico = "Historico", const std::string& documento = "DOC") {
    return Linha({{2, mes}, {2, dia}, {3, lote}, {7, documento}, {20, debito}, {20, historico}, {20, credito},
                  {20, historico}, {14, valor}});
}

class TransferenciaTeste : public EmpresaAbertaTeste {
protected:
    // Internal codes of the chart.
    static constexpr long kAtivo = 1, kCirculante = 2, kDisponivel = 3, kCaixa = 4, kBanco = 5, kMarcada = 6,
                          kPassivo = 7, kPassivoCirc = 8, kObrigacoes = 9, kFornecedores = 10;

    void SetUp() override;

    // The import of `linhas` (joined by CR LF) with the model; options by number; the answer to
    // the summary comes from the message script (Yes unless a test says otherwise).
    ResultadoImportacao Importa(const ModeloImportacao& modelo, const std::vector<std::string>& linhas,
                                const std::vector<int>& opcoes = {}, ControleImportacao* controle = nullptr);
    ResultadoImportacao ImportaBytes(const ModeloImportacao& modelo, const std::string& bytes,
                                     const std::vector<int>& opcoes = {}, ControleImportacao* controle = nullptr);

    // Row counts of Centros, CapaLote, Plano, SaldoCentros, Lançamentos and CentrosLan.
    std::array<long long, 6> Contagens();
    // Sum of the opening balances, of the entry values and of the split values: a change that
    // keeps the counts is still seen.
    std::tuple<double, double, double> Somas();

    ParametrosRelatorio parametros;
    int arquivos = 0;
};

}  // namespace ledra::teste
