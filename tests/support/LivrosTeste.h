#pragma once
// A small company for the tests of the books: an empty chart and journal to fill with accounts,
// month figures and posted entries, and a report window run headless through its shell (the
// parameters step answered by a callback that sets the run's parameters).
#include <functional>
#include <memory>
#include <string>

#include "models/JanelaModelo.h"
#include "platform/ParametrosRelatorio.h"
#include "platform/Progresso.h"
#include "reports/JanelaRelatorio.h"
#include "support/EmpresaAbertaTeste.h"
#include "support/ProgressoComGancho.h"

namespace ledra::teste {

class AcoesParametros : public AcoesJanelaRelatorio {
public:
    std::function<void()> parametros;
    // Once the parameters were accepted, before the builder runs.
    std::function<void()> aoRodar;
    void MostraParametros() override {
        if (parametros) parametros();
        if (aoRodar) aoRodar();
    }
};

// A run's choice of one account (its number) and one centre; an empty one leaves that choice as
// it was.
void EscolheContaECentro(ParametrosRelatorio& p, const std::string& conta, const std::string& centro);

class LivrosTeste : public EmpresaAbertaTeste {
protected:
    using Construtor = std::function<void(ShellRelatorio&, long&)>;
    void SetUp() override;

    // An account with every amount 0 but its opening balance.
    void Conta(long codigo, const std::string& reduzido, const std::string& conta, const std::string& descricao,
               const std::string& tipo, const std::string& natureza, double saldoInicial = 0);
    // The stored debits and credits of one month of an account.
    void Mes(long codigo, int mes, double debito, double credito);
    void DefinePlano(long codigo, int campo, const db::Valor& valor);
    // A journal line (posted unless told otherwise) with its debit history; its number.
    long Lanc(int mes, int dia, int lote, long debite, long credite, double valor, bool contabilizado = true,
              const std::string& historico1 = "", const std::string& historico2 = "");

    void DefineLancamento(long registro, int campo, const db::Valor& valor);
    // `quantas` posted lines of batch 0 from `debite` to `credite`, without centres, in one write
    // (line i on month mes(i), day 1 + i % 28, of amount valor(i)); the reads let go after.
    void LinhasPostadas(long quantas, long debite, long credite, const std::function<int(long)>& mes,
                        const std::function<double(long)>& valor);
    // A cost-centre split row of an entry's side ("D" or "C").
    void Divisao(long registro, const std::string& lado, const std::string& centro, double valor);

    static void Periodo(ParametrosRelatorio& p, const std::string& inicio, const std::string& fim);
    // Runs report `id` with its built-in model and builder: every option off, all accounts and
    // batches, then `ajusta`. `linhas` takes the builder's result.
    void Roda(int id, std::shared_ptr<planilha::Pasta> modelo, Construtor construtor,
              const std::function<void(ParametrosRelatorio&)>& ajusta);

    planilha::Pasta& Grade() { return janela->Grade(); }
    // Cells of the report sheet.
    std::string T(int r, int c);
    double N(int r, int c);
    // The height of row r of a sheet.
    long Altura(int folha, int r);

    ProgressoRoteiro progresso;
    AcoesParametros acoes;
    std::unique_ptr<JanelaModelo> janela;
    std::unique_ptr<ShellRelatorio> shell;
    long linhas = -1;
};

// The books run beside other stations of the same company, forked as processes: the progress
// hooked (`gancho`) to act at the run's own moments.
class LivrosEstacoesTeste : public LivrosTeste {
protected:
    void TearDown() override;
    // Another station of this company, its session on March.
    void Como(Sessao& como) const;
    // Nothing of this process open while the other stations are forked; opened again after.
    void FechaParaEstacoes();
    bool ReabreDepoisDasEstacoes();

    ProgressoComGancho gancho;
};

}  // namespace ledra::teste
