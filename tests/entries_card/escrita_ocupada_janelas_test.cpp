// The writes windows start, each while another station holds a write on the company: the write's
// transaction cannot start, and each write ends as its own failed write, reported, nothing
// stored, no failure left to cross the window's event handling (the centre deletion throws its
// failure to the register's window, which reports it, as every failure of that write).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Previsto.h"
#include "data/CamposTabelas.h"
#include "data/InicioEscrita.h"
#include "data/Localiza.h"
#include "entries/CapasLote.h"
#include "entries/ComandosGrade.h"
#include "entries/CopiaLotes.h"
#include "entries/Ficha.h"
#include "entries/GradeLancamentos.h"
#include "entries/LancamentosPadrao.h"
#include "entries_card/FichaTeste.h"
#include "platform/db/Db.h"
#include "platform/messages/ServicoMensagens.h"
#include "registry/CadastroEmpresa.h"
#include "registry/CentrosCusto.h"
#include "registry/IndicadoresNatureza.h"
#include "support/EscritaOutraEstacao.h"
#include "taxfiles/DemonstrativoResultado.h"

namespace ledra::teste {
namespace {

using db::Valor;
namespace campos = db::campos;

// The budget copy's period picker: April chosen.
class SeletorAbril : public SeletorPeriodo {
public:
    // Answers at once and ignores both parameters, so the budget copy gets past its period
    // question and reaches the write being tested.
    std::string EscolhePeriodo(Sessao&, bool) override { return "04/2024-007"; }
};

// Gives the cases a filled card to save from and readers that look in the tables for what is
// stored. The checks rest on the tables as well as on what a write answered, so a write that
// reports failure yet leaves something behind is still caught.
class WritesWhileAnotherStationWrites : public FichaTeste {
protected:
    bool TemPadrao(long codigo) { return LocalizaLancaPad(*sessao, 1, codigo, true); }
    // Builds a new entry on batch 7 with both sides filled. The accounts go in through the card's
    // own validation, and side n keeps its history at index 2n - 1: side 1 at 1, side 2 at 3. The
    // checks are EXPECT because ASSERT cannot be used in a function that returns a value.
    std::unique_ptr<Ficha> CartaoComContas() {
        auto f = std::make_unique<Ficha>(*sessao, 7, true);
        f->PrimeiraAtivacao();
        f->Dados.Dia = 9;
        f->Dados.Valor = 25;
        EXPECT_TRUE(f->ValidaContaFicha(1, 2, "10020"));
        EXPECT_TRUE(f->ValidaContaFicha(2, 2, "10050"));
        f->Dados.Historico[1] = "Deb";
        f->Dados.Historico[3] = "Cred";
        return f;
    }
    // Plano() reads the row the chart stands on, so the account has to be located first.
    std::string Aglutinacao(long codigo) {
        EXPECT_TRUE(LocalizaConta(*sessao, Valor(codigo), 3, true));
        return Plano().Campo(campos::Plano::Aglutinacao).ComoTexto();
    }
};

TEST_F(WritesWhileAnotherStationWrites, EachEndsAsItsOwnFailedWriteWithNothingStored) {
    // Questions asked on the way to a write are answered yes; a refusal would end the operation
    // before it met the other station.
    mensagens.respostaPadrao = RespostaSim;
    // The cases fill this by position, so the order of the fields matters. Trailing fields may be
    // left out, but setting a later one means spelling out those before it: the general set case
    // writes 0 and false only to reach geral.
    struct Caso {
        const char* qual;
        std::function<void()> prepara;  // before the other station holds the write
        std::function<void()> escreve;  // the window's write
        std::function<void()> confere;  // what it answered, and nothing stored
        // The whole list in the order shown, so a repeated or additional message fails the case
        // too.
        std::vector<int> mensagens;     // shown by the write
        int erroRegistrado = 0;         // the error reported (0: none)
        bool lanca = false;             // the write throws its failure to its window
        bool geral = false;             // the other station holds the general set's write
    };
    // The lambdas below capture these by reference: what a case prepares or its write answers
    // reaches its check through them. They are not reset between cases, so a write has to assign
    // what its check reads.
    std::unique_ptr<Ficha> f;
    int r = 0;
    std::vector<long> apagados;
    grade::ResultadoTransferencia transferencia;
    std::optional<std::vector<RegistroCapa>> capas;
    long registro = 0;
    cadastro::ValoresEmpresa empresa;
    // Starts as Gravado, so the first register case passes only if the write itself answers
    // Falhou.
    cadastro::ResultadoGravacao gravacao = cadastro::ResultadoGravacao::Gravado;
    std::string erro;
    // The company register's write, held by either of the two writes it takes part in.
    const auto preparaEmpresa = [&] {
        // Loads the stored values and changes one, so the save has a difference to write.
        ASSERT_TRUE(cadastro::CarregaEmpresa(*sessao, empresa));
        empresa[2] = "Outro nome";
    };
    const auto gravaEmpresa = [&] { gravacao = cadastro::GravaEmpresa(*sessao, empresa, erro); };
    const auto confereEmpresa = [&] {
        // The window asks (5001) whether to stay with what was typed, naming why.
        EXPECT_EQ(gravacao, cadastro::ResultadoGravacao::Falhou);
        EXPECT_EQ(erro, "outra estação está gravando nestes dados; tente de novo em instantes.");
        // Read into a second set of values, because empresa still holds the typed name.
        cadastro::ValoresEmpresa gravados;
        ASSERT_TRUE(cadastro::CarregaEmpresa(*sessao, gravados));
        EXPECT_NE(gravados[2], "Outro nome");
    };
    // The cases share one session and run in this order, and what one prepares stays for the next.
    // The card's save checks that code 5 is absent, so it must come before the deletion case,
    // which stores codes 5 and 6.
    const std::vector<Caso> casos = {
        {"company register, the company's files held",
         preparaEmpresa,
         gravaEmpresa,
         confereEmpresa,
         {}},
        {"company register, the general set held",
         preparaEmpresa,
         gravaEmpresa,
         confereEmpresa,
         {},
         0,
         false,
         true},
        {"standard entry saved from the card",
         [&] { f = CartaoComContas(); },
         [&] { r = SalvaLancamentoPadrao(*f, 5); },
         [&] {
             EXPECT_EQ(r, db::ERRO_BLOQUEADO);
             EXPECT_FALSE(TemPadrao(5));
         },
         {1143, MsgEmpresaOcupada}},
        {"standard entries deleted",
         [&] {
             f = CartaoComContas();
             // Stored before the other station takes its write. Without both codes in place, an
             // empty list of deleted codes would prove nothing.
             ASSERT_EQ(SalvaLancamentoPadrao(*f, 5), 0);
             ASSERT_EQ(SalvaLancamentoPadrao(*f, 6), 0);
         },
         [&] { apagados = ApagaLancamentosPadrao(*sessao, {5, 6}); },
         [&] {
             EXPECT_TRUE(apagados.empty());
             EXPECT_TRUE(TemPadrao(5));
             EXPECT_TRUE(TemPadrao(6));
         },
         // told once, not once per code after a wait of its own
         {MsgEmpresaOcupada}},
        {"statement codes of the chart",
         [] {},
         [&] {
             ContaDRE c;
             c.codigoInterno = kCaixa;
             c.codigo = "3.01";
             r = GravaCodigosDRE(*sessao, {c});
         },
         [&] {
             EXPECT_EQ(r, -1);
             EXPECT_EQ(Aglutinacao(kCaixa), "");
         },
         {MsgEmpresaOcupada}},
        {"entries moved to another month from the grid",
         [&] { registro = IncluiLancamento(3, 2, 7, kCaixa, kFornecedores, 10); },
         [&] { transferencia = grade::TransferePeriodo(*sessao, {registro}, [] { return 4; }); },
         [&] {
             EXPECT_FALSE(transferencia.Executada);
             ASSERT_TRUE(LocalizaLancamento(*sessao, 1, registro, 0, 0, -1, true));
             // The entry was made in month 3 and the transfer chose 4, so 3 here means it did not
             // move.
             EXPECT_EQ(sessao->Fonte.TabLancamentos->Campo(campos::Lancamentos::Mes).ComoLong(), 3);
         },
         {MsgEmpresaOcupada}},
        {"grid: selected rows posted",
         [&] { registro = IncluiLancamento(3, 2, 7, kCaixa, kFornecedores, 10); },
         [&] {
             grade::GradeLancamentos g(grade::TipoGrade::Lote);
             // Loading the batch has to succeed while the other station holds its write: only the
             // posting is expected to fail.
             ASSERT_TRUE(g.CarregaLote(*sessao, 7));
             // Rows count from 1, so 1 to LinhasPagina(1) takes in the whole page. The result is
             // cast to fit the shared r.
             r = static_cast<int>(grade::ContabilizaLinhas(*sessao, g, 1, {{1, g.LinhasPagina(1)}}, 1, 7, false));
         },
         [&] {
             EXPECT_EQ(r, -2);
             ASSERT_TRUE(LocalizaLancamento(*sessao, 1, registro, 0, 0, -1, true));
             EXPECT_EQ(sessao->Fonte.TabLancamentos->Campo(campos::Lancamentos::Contabilizado).ComoTexto(), "N");
             EXPECT_EQ(DebitoMarco(kCaixa), 0);
         },
         {MsgEmpresaOcupada}},
        {"grid: a value typed into a cell",
         [&] { registro = IncluiLancamento(3, 2, 7, kCaixa, kFornecedores, 10); },
         [&] {
             grade::GradeLancamentos g(grade::TipoGrade::Lote);
             ASSERT_TRUE(g.CarregaLote(*sessao, 7));
             long linha = 0;
             // The row is found by its record, since earlier cases have added entries to batch 7
             // too. As rows start at 1, linha left at 0 means not found.
             for (long i = 1; i <= g.LinhasPagina(1); ++i)
                 if (g.Linha(1, i).Registro == registro) linha = i;
             ASSERT_GT(linha, 0);
             r = grade::GravaEdicao(*sessao, g, linha, 9, "30,00", 7) ? 1 : 0;
         },
         [&] {
             EXPECT_EQ(r, 0);
             ASSERT_TRUE(LocalizaLancamento(*sessao, 1, registro, 0, 0, -1, true));
             // The cell was given 30,00; the entry must keep the 10 it was created with.
             EXPECT_EQ(sessao->Fonte.TabLancamentos->Campo(campos::Lancamentos::Valor).ComoDouble(), 10.0);
         },
         {MsgEmpresaOcupada}},
        {"batch cover: a description typed into a cell",
         [] {},
         [&] { r = GravaCelulaCapa(*sessao, 8, 2, "Outra").has_value() ? 1 : 0; },
         [&] {
             EXPECT_EQ(r, 0);
             ASSERT_TRUE(LocalizaCapaLote(*sessao, 1, 3, 8, true));
             EXPECT_EQ(sessao->Fonte.TabCapaLote->Campo(campos::CapaLote::Descricao).ComoTexto(), "Lote 8");
         },
         {MsgEmpresaOcupada}},
        {"batches copied to another month",
         [] {},
         [&] {
             std::vector<LinhaCopia> linhas = LinhasCopia({{7, "N"}});
             r = ExecutaCopia(*sessao, 4, false, linhas).Copiou ? 1 : 0;
         },
         [&] {
             EXPECT_EQ(r, 0);
             // Month 4 must not even have the cover of batch 7, which would be a copy half done.
             EXPECT_FALSE(LocalizaCapaLote(*sessao, 1, 4, 7, true));
         },
         {1381, MsgEmpresaOcupada}},
        {"batch covers marked for deletion",
         [] {},
         [&] { capas = MarcaCapasDelecao(*sessao, {8}, "N"); },
         [&] {
             EXPECT_FALSE(capas.has_value());
             ASSERT_TRUE(LocalizaCapaLote(*sessao, 1, 3, 8, true));
             EXPECT_EQ(sessao->Fonte.TabCapaLote->Campo(campos::CapaLote::Deletado).ComoTexto(), "N");
         },
         {MsgEmpresaOcupada}},
        {"natures of the chart typed into their window",
         [&] { DefineConta(kCaixa, campos::Plano::NaturezaSped, Valor(0)); },
         [&] { r = IndicadoresNatureza(*sessao, 2).Grava({{kCaixa, 1}}) ? 1 : 0; },
         [&] {
             EXPECT_EQ(r, 0);
             ASSERT_TRUE(LocalizaConta(*sessao, Valor(kCaixa), 3, true));
             // Preparation set the nature to 0 and the window tried to store 1, so 0 shows the
             // write left no trace.
             EXPECT_EQ(Plano().Campo(campos::Plano::NaturezaSped).ComoDouble(), 0.0);
         },
         {MsgEmpresaOcupada}},
        {"budget copied from another month",
         [] {},
         [&] {
             SeletorAbril abril;
             r = CopiaMesParaPrevisto(*sessao, kPrevistoSaldos, abril) ? 1 : 0;
         },
         [&] { EXPECT_EQ(r, 0); },
         {1351, MsgEmpresaOcupada}},
        {"cost centre deleted",
         [] {},
         [&] { DeletaCentros(*sessao, {"01.004"}); },
         [&] { EXPECT_TRUE(LocalizaCentro(*sessao, "01.004", true)); },
         {},
         0,
         true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.qual);
        c.prepara();
        // An ASSERT inside a lambda leaves only that lambda, so the test has to stop here itself
        // when preparation failed.
        if (HasFatalFailure()) return;
        bool lancou = false;
        {
            // Taken after the preparation, which has writes of its own, and given up at the end of
            // this block, before the check reads the tables.
            EscritaOutraEstacao outra(*sessao, c.geral);
            // If the hold were not in place, the write would simply succeed and the case would
            // test nothing.
            ASSERT_TRUE(outra.Segura());
            // Drops what the preparation showed or reported, so that only the write's own messages
            // and errors are compared.
            mensagens.Limpa();
            erros.registros.clear();
            try {
                c.escreve();
            } catch (const db::ErroBanco& e) {
                lancou = true;
                EXPECT_EQ(e.numero, db::ERRO_BLOQUEADO);
            }
        }
        // Checked both ways: the centre deletion must throw, and the other writes must keep the
        // failure to themselves.
        EXPECT_EQ(lancou, c.lanca);
        EXPECT_EQ(mensagens.Numeros(), c.mensagens);
        if (c.erroRegistrado) {
            ASSERT_EQ(erros.registros.size(), 1u);
            EXPECT_EQ(erros.registros[0].numero, c.erroRegistrado);
        } else {
            EXPECT_TRUE(erros.registros.empty());
        }
        // A transaction left open here would carry over into the next case, which uses the same
        // connection.
        EXPECT_EQ(sessao->Conexao->NivelTransacao(), 0);
        c.confere();
    }
}

}  // namespace
}  // namespace ledra::teste
