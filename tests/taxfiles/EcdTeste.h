#pragma once
// A small company for the digital bookkeeping file: company 7 of a chosen year, slot 0 (its
// register with the name, CNPJ, state, city and address the ECD and the ECF write), with a
// chart of assets, liabilities, equity and result accounts (one kept by cost centre), a
// participant, a year of entries posted through the posting core (a split with a negative "00.000"
// remainder in a month with a positive one on the same account, a batch-992 closing in December
// whose amounts are stored in the closing columns), and an unposted and a marked entry.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/RegistroErros.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/messages/ServicoMensagens.h"
#include "support/MoedaFuncionalTeste.h"
#include "support/RaizTemporaria.h"
#include "taxfiles/ConfiguracaoEcd.h"
#include "taxfiles/Ecd.h"

namespace ledra::teste {

class EcdTeste : public ::testing::Test {
public:
    // Internal codes of the chart.
    static constexpr long kAtivo = 1, kCirculante = 2, kDisponivel = 3, kCaixa = 4, kBanco = 5, kPassivo = 6,
                          kCirculanteP = 7, kFornecedores = 8, kFornecedor = 9, kPL = 10, kReservas = 11,
                          kLucros = 12, kResultado = 13, kReceitas = 14, kReceitaBruta = 15, kVendas = 16,
                          kDespesas = 17, kAdministrativas = 18, kAluguel = 19, kMarcada = 20;

    void TearDown() override;

    // Opens company 7 of `ano` bare (no default records in the chart and the journal).
    void Abre(int ano);
    // The whole company described above, posted.
    void MontaEmpresa(int ano);

    long Conta(long codigo, const std::string& conta, const std::string& descricao, const std::string& tipo,
               const std::string& natureza, double naturezaSped, const std::string& flag = "N");
    void SaldoCentro(long conta, const std::string& centro);
    void DefinePlano(long conta, int campo, const db::Valor& v);
    void DefineCentro(long conta, const std::string& centro, int campo, const db::Valor& v);
    using Divisao = std::vector<std::pair<std::string, double>>;
    long Lancamento(int mes, int dia, int lote, const std::string& debCred, long debite, long credite, double valor,
                    const Divisao& divDebito = {}, const Divisao& divCredito = {}, long participante = 0,
                    long registro = 0);  // 0: the next number
    void DefineLancamento(long registro, int campo, const db::Valor& v);
    // An entry of batch 995 (after the closing) typed and posted as the entry card does in a
    // closed month; answers its number.
    long LancamentoAposApuracao(int mes, int dia, long debite, long credite, double valor);
    void Contabiliza(int mesDe = 1, int mesAte = 12);
    // The cover of a closing batch of `mes` on `dia`, as the closing window makes it; December's
    // on 31/12.
    void CapaApuracao(int mes, int dia);
    void CapaApuracaoDezembro();
    // A company whose chart keeps equity as a group of its own: asset 1, liability 2, equity 3,
    // revenue 4, expense 5 (the company's groups "1245"), every account of four levels below its
    // group, the natures declared as they are (SPED 01 to 04; MPS/SRP 1, 2, 3, 5 and 4). Cash
    // 1.000,00 and capital 1.000,00 at the opening; a sale of 1.500,00 and a rent of 300,00 in
    // cash, 250,00 from a supplier, all posted; the year's result closed on 31/12 into
    // "3.2.01.0001", its amounts in the closing columns. At the end: assets 2.450,00, liabilities
    // 250,00 and equity 2.200,00.
    void MontaEmpresaPatrimonioProprio(int ano);
    static constexpr long kCaixaPP = 4, kFornecedorPP = 8, kPatrimonioPP = 9, kCapitalPP = 12, kLucrosPP = 15,
                          kVendasPP = 19, kAluguelPP = 23;

    // The closing of month `mes` on day `dia`, accounts `de` to `ate` into `resultado`, and its
    // undo, through the closing window's checks and runs (questions answered yes); a refusal or a
    // failure is kept in `mensagens` and answers false. A closing keeps what was typed in the
    // window's settings file, as the window does.
    bool Apura(int mes, int dia, const std::string& resultado, const std::string& de, const std::string& ate);
    bool Desapura(int mes, const std::string& de, const std::string& ate);
    // Months `de` to 12 opened with the padlock of the period window (Seleção > Período de
    // lançamento), as the closing's undo leaves them closed.
    void AbreMeses(int de);

    // The chart's cash account under the assets, the retained earnings under liabilities and
    // equity, and the result's group with its revenue group ("1" to "3.1"), for a company of a
    // few result accounts that adds its own below.
    void ContasAteReceitas();

    ConfiguracaoEcd Configuracao(char livro = 'G') const;
    // Runs the file and answers its bytes ("" when none was made).
    std::string Gera(const ConfiguracaoEcd& c, ResultadoEcd* resultado = nullptr);
    std::string Relatorio() const;
    // Another station on the same data root: a session of its own (user 0002, Beatriz) with the
    // company open shared, talking through `mensagensOutra`.
    std::unique_ptr<Sessao> OutraEstacao();
    ServicoMensagensRoteiro mensagensOutra;
    RegistroErrosMemoria errosOutra;

    std::unique_ptr<RaizTemporaria> raiz;
    ServicoMensagensRoteiro mensagens;
    // the session's messages: every question answered by `mensagens` (Yes), the functional
    // currency's No
    MoedaFuncionalTeste moeda{mensagens};
    RegistroErrosMemoria erros;
    TerminadorTeste fim;
    std::unique_ptr<Sessao> sessao;
    int ano = 0;
    std::vector<long> lancamentos;  // the entries of MontaEmpresa, in the order written
};

std::string LeArquivo(const std::filesystem::path& p);
// A file's lines (without CR LF), the lines of one kind, the fields of a line (the kind first),
// whether a whole line is there, and a list of problems as one text.
std::vector<std::string> Linhas(const std::string& arquivo);
std::vector<std::string> Registros(const std::string& arquivo, const std::string& reg);
std::vector<std::string> Campos(const std::string& linha);
bool Tem(const std::string& arquivo, const std::string& linha);
std::string Juntos(const std::vector<std::string>& v);

}  // namespace ledra::teste
