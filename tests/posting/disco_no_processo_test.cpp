// The posting, unposting and resetting runs over a disk that fails for a moment, or fills, in the
// middle of a chunk: what the runs store keeps the balances equal to the posted entries in every
// account and month, chart and centres alike, and the last text the person reads says the cause,
// what to do and what stayed stored.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <map>
#include <string>
#include <tuple>

#include "data/CamposTabelas.h"
#include "platform/db/Transacao.h"
#include "posting/PostingTeste.h"
#include "support/DiscoRecusado.h"
#include "support/ProgressoComGancho.h"

namespace campos = ledra::db::campos;

namespace ledra::teste {
namespace {

using db::ColunaMes;

constexpr long kBloco = 8;
constexpr int kLancamentos = 40;

constexpr const char* kFalhou =
    "o disco falhou ao ler ou gravar o arquivo da empresa: verifique o disco (ou a rede, se a pasta da "
    "empresa fica em outro computador) e confirme de novo (disk I/O error)";
constexpr const char* kCheio =
    "o disco onde ficam os arquivos da empresa está cheio: libere espaço nele e confirme de novo "
    "(database or disk is full)";

class DiscoNoProcesso : public PostingTeste {
protected:
    void SetUp() override {
        disco::Instala();
        PostingTeste::SetUp();
        // March's entries, each among many of February that no run here touches, so that the flags
        // of one chunk lie on several pages of the journal: the chunk writes the file as it goes.
        Sessao& s = *sessao;
        db::Transacao escrita(*s.Conexao);
        for (int i = 0; i < kLancamentos; ++i) {
            const int dia = 1 + i % 28;
            const double valor = 10.0 * (i + 1) + 0.25;
            switch (i % 3) {
                case 0: Entrada(3, dia, 1, "A", kCaixa, kFornecedor, valor); break;
                case 1: Entrada(3, dia, 2, "A", kBanco, kFornecedor, valor); break;
                default: {
                    const long r = Entrada(3, dia, 1, "A", kCentros, kFornecedor, valor);
                    Divide(r, "D", "01.001", valor - 5.0);
                    Divide(r, "D", "00.000", 5.0);
                }
            }
            for (int f = 0; f < 30; ++f) IncluiLancamento(2, 1 + f % 28, 9, kCaixa, kFornecedor, 1.0);
        }
        escrita.Confirma();
        s.Conexao->LiberaLeituras();
        mensagens.Limpa();
    }
    void TearDown() override {
        disco::Conserta();
        PostingTeste::TearDown();
    }

    // Each balance row of March that the posted entries reach, against what they add up to: the
    // account and its parent in the chart; in the centres, a split side's centres on the account
    // and on its parent, and an unsplit side's value on its parent's "00.000" row where the parent
    // has centre rows. "" when every row agrees.
    std::string Desacordos() {
        Sessao& s = *sessao;
        const std::map<long, long> pai = {{kCaixa, kAtivo}, {kBanco, kAtivo}, {kCentros, kAtivo}, {kFornecedor, kPassivo}};
        // (account, centre "" for the chart, column) -> cents
        std::map<std::tuple<long, std::string, int>, long long> esperado;
        const auto soma = [&](long conta, const std::string& centro, ColunaMes c, double v) {
            esperado[{conta, centro, static_cast<int>(c)}] += std::llround(v * 100);
        };
        const std::string lan = s.Fonte.BancoLancamentos->NomeQualificado("Lançamentos");
        const std::string div = s.Fonte.BancoLancamentos->NomeQualificado(s.Fonte.TabCentrosLancamento->Nome());
        for (const auto& l : s.Conexao->Executa("SELECT \"Registro\", \"Debite\", \"Credite\", \"Valor\" FROM " + lan +
                                                " WHERE \"Mês\" = 3 AND \"Contabilizado\" = 'S'")) {
            const long debite = static_cast<long>(l[1].ComoLong()), credite = static_cast<long>(l[2].ComoLong());
            const double valor = l[3].ComoDouble();
            for (long c : {debite, pai.at(debite)}) soma(c, "", ColunaMes::Debito, valor);
            for (long c : {credite, pai.at(credite)}) soma(c, "", ColunaMes::Credito, valor);
            if (debite == kCentros) {
                for (const auto& d : s.Conexao->Executa("SELECT * FROM " + div + " WHERE \"Lançamento\" = ?1", {l[0]}))
                    for (long c : {kCentros, kAtivo})
                        soma(c, d[static_cast<size_t>(campos::CentrosLan::Centro.posicao)].ComoTexto(), ColunaMes::Debito,
                             d[static_cast<size_t>(campos::CentrosLan::Valor.posicao)].ComoDouble());
            } else {
                soma(kAtivo, "00.000", ColunaMes::Debito, valor);
            }
        }
        std::string d;
        for (const auto& [chave, linha] : Fotografa()) {
            const auto [conta, centro] = chave;
            for (ColunaMes c : {ColunaMes::Debito, ColunaMes::Credito}) {
                const int pos = centro.empty() ? db::PosicaoMesPlano(3, c) : db::PosicaoMesSaldoCentros(3, c);
                const long long guardado = std::llround(linha.at(static_cast<size_t>(pos)).ComoDouble() * 100);
                const auto e = esperado.find({conta, centro, static_cast<int>(c)});
                const long long devido = e == esperado.end() ? 0 : e->second;
                if (guardado != devido)
                    d += std::to_string(conta) + "/" + centro + (c == ColunaMes::Debito ? " D " : " C ") +
                         std::to_string(guardado) + " != " + std::to_string(devido) + "\n";
            }
        }
        return d;
    }
    long Contabilizados() {
        return static_cast<long>(
            sessao->Conexao
                ->Executa("SELECT COUNT(*) FROM " + sessao->Fonte.BancoLancamentos->NomeQualificado("Lançamentos") +
                          " WHERE \"Mês\" = 3 AND \"Contabilizado\" = 'S'")[0][0]
                .ComoLong());
    }
    std::string UltimoTexto() const { return mensagens.chamadas.empty() ? "" : mensagens.chamadas.back().texto; }
};

// The disk fails one write of the journal in the middle of a chunk, once, and works again: the
// chunk is undone whole, the chunks before it stay, nothing is reported against an entry, and the
// person reads why the run stopped and how many entries stayed. The same run on the mended disk
// ends the work, the balances equal to the entries all along.
TEST_F(DiscoNoProcesso, UmaFalhaNoMeioDoBlocoParaOProcessoESaldosConferem) {
    Sessao& s = *sessao;
    for (bool contabilizar : {true, false}) {
        SCOPED_TRACE(contabilizar ? "contabilização" : "descontabilização");
        if (!contabilizar) {
            ASSERT_EQ(ContabilizaLancamentos(s, Periodo("01/03/2024", "31/03/2024"), true).Processados, kLancamentos);
        }
        ASSERT_EQ(Desacordos(), "");
        mensagens.Limpa();
        disco::falha = SQLITE_IOERR_WRITE;
        disco::umaSoVez = true;
        // the 31st write of the journal's file: a page of the second chunk's flags, after its first
        // entries (the first chunk committed by then)
        disco::escritasAntes = 30;
        const ResultadoProcesso r =
            ContabilizaLancamentos(s, Periodo("01/03/2024", "31/03/2024"), contabilizar, nullptr, kBloco);
        ASSERT_EQ(disco::falha, SQLITE_OK) << "the disk never failed";
        EXPECT_EQ(Desacordos(), "");
        const long feitos = contabilizar ? Contabilizados() : kLancamentos - Contabilizados();
        // stopped at a later chunk: whole chunks before it stay
        EXPECT_GT(feitos, 0);
        EXPECT_LT(feitos, kLancamentos);
        EXPECT_EQ(feitos % kBloco, 0);
        EXPECT_EQ(r.Processados, feitos);
        EXPECT_EQ(r.Mensagem, 6020);
        EXPECT_EQ(UltimoTexto(), "Erro 3043: Não foi possível gravar os lançamentos: " + std::string(kFalhou) +
                                     "\n\nO processo parou, e a parte que ele gravava não foi gravada. O que ele "
                                     "gravou antes dela continua gravado (" +
                                     std::to_string(feitos) +
                                     " lançamentos). Resolvida a falha, execute o processo de novo para concluir o "
                                     "restante.");
        EXPECT_EQ(Relatorio().size(), 1u);  // the heading alone: no entry was at fault
        EXPECT_EQ(s.Conexao->NivelTransacao(), 0);

        mensagens.Limpa();
        EXPECT_EQ(ContabilizaLancamentos(s, Periodo("01/03/2024", "31/03/2024"), contabilizar).Mensagem, 1309);
        EXPECT_EQ(Contabilizados(), contabilizar ? kLancamentos : 0);
        EXPECT_EQ(Desacordos(), "");
    }
}

// A disk full to its last byte from the run's first write: nothing is stored, and the person
// reads that the disk is full, what to do, and that nothing of the run was stored.
TEST_F(DiscoNoProcesso, DiscoCheioDizQueNadaFoiGravado) {
    Sessao& s = *sessao;
    disco::falha = SQLITE_FULL;
    const ResultadoProcesso r = ContabilizaLancamentos(s, Periodo("01/03/2024", "31/03/2024"), true, nullptr, kBloco);
    disco::falha = SQLITE_OK;
    EXPECT_EQ(Contabilizados(), 0);
    EXPECT_EQ(Desacordos(), "");
    EXPECT_EQ(r.Processados, 0);
    EXPECT_EQ(r.Mensagem, 6021);
    EXPECT_EQ(UltimoTexto(), "Erro 3026: Não foi possível gravar os lançamentos: " + std::string(kCheio) +
                                 "\n\nO processo parou e nada dele foi gravado. Resolvida a falha, execute o "
                                 "processo de novo.");
    EXPECT_EQ(Relatorio().size(), 1u);  // the heading alone: the first entry was no more at fault than the rest
    EXPECT_EQ(s.Conexao->NivelTransacao(), 0);
}

// The reset of March and April, the disk failing as April is reset, once March's month is
// committed: March stays reset, April as it was, the balances equal to the entries, and the text
// says how many entries stayed unposted, April's never among them: the chart's file failing at
// April's first write, or the journal's refusing April's commit alone, after April's entries were
// counted.
TEST_F(DiscoNoProcesso, RecuperacaoParaNoMesQueFalhou) {
    Sessao& s = *sessao;
    const long abril = Entrada(4, 2, 1, "A", kCaixa, kFornecedor, 9.0);
    const struct {
        const char* arquivo;
        bool soNaConfirmacao;
        const char* oQue;
    } casos[] = {
        {"P_0_2024.Mdb", false, "o plano de contas"},
        {"L_0_2024.Mdb", true, "o plano de contas, os saldos das contas em centros de custo e os lançamentos"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.arquivo);
        ASSERT_EQ(ContabilizaLancamentos(s, Periodo("01/03/2024", "30/04/2024"), true).Mensagem, 1309);
        ASSERT_EQ(Contabilizados(), kLancamentos);
        ASSERT_EQ(Flag(abril), "S");
        ASSERT_EQ(Desacordos(), "");
        mensagens.Limpa();
        // March's month committed, the run passes its event pump: the disk fails from there, once.
        ProgressoComGancho bomba;
        bomba.aoBombear = [&] {
            disco::alvo = c.arquivo;
            disco::soNaConfirmacao = c.soNaConfirmacao;
            disco::falha = SQLITE_IOERR_WRITE;
            disco::umaSoVez = true;
            bomba.aoBombear = nullptr;
        };
        s.BarraProgresso = &bomba;
        const ResultadoProcesso r = RecuperaSaldos(s, Periodo("01/03/2024", "30/04/2024"));
        s.BarraProgresso = nullptr;
        ASSERT_EQ(disco::falha, SQLITE_OK) << "the disk never failed";
        disco::Conserta();
        EXPECT_EQ(Contabilizados(), 0);
        EXPECT_EQ(Flag(abril), "S");
        EXPECT_EQ(Desacordos(), "");
        EXPECT_DOUBLE_EQ(Saldo(kCaixa, 4, ColunaMes::Debito), 9.0);
        EXPECT_EQ(r.Processados, kLancamentos);
        EXPECT_EQ(r.Mensagem, 6020);
        EXPECT_EQ(UltimoTexto(), "Erro 3043: Não foi possível gravar " + std::string(c.oQue) + ": " + kFalhou +
                                     "\n\nO processo parou, e a parte que ele gravava não foi gravada. O que ele gravou "
                                     "antes dela continua gravado (40 lançamentos). Resolvida a falha, execute o "
                                     "processo de novo para concluir o restante.");
        EXPECT_EQ(s.Conexao->NivelTransacao(), 0);
    }
}

}  // namespace
}  // namespace ledra::teste
