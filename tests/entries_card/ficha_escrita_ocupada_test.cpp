// The entry card's save while another station holds a write on the company: the save waits as
// long as the engine waits, then fails like any failed save. The card keeps everything typed, the
// person reads that another station is writing and to confirm again, nothing is written; once the
// other station is done, confirming again saves the entry. A save whose wait the person gave up in
// its waiting window (its start, or its commit waiting for another station's read) is the same
// failed save, told by nothing more.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "data/Abertura.h"
#include "data/CamposTabelas.h"
#include "data/EsperaGravacao.h"
#include "data/Localiza.h"
#include "entries/Ficha.h"
#include "entries_card/FichaTeste.h"
#include "platform/JanelaEsperaGravacao.h"
#include "platform/db/Db.h"
#include "platform/messages/ServicoMensagens.h"
#include "support/EscritaOutraEstacao.h"
#include "support/OutraEstacao.h"

namespace ledra::teste {
namespace {

const char* const kTextoOutraEstacao =
    "Outra estação está gravando nesta empresa e o lançamento não pôde ser gravado agora; nada foi alterado. A "
    "ficha continua com o que foi digitado: confirme de novo em instantes.";

class CardWhileAnotherStationWrites : public FichaTeste {
protected:
    std::unique_ptr<Ficha> Abre(int lote, bool insercao) {
        auto f = std::make_unique<Ficha>(*sessao, lote, insercao);
        f->PrimeiraAtivacao();
        return f;
    }
    void Lado(Ficha& f, int lado, const std::string& reduzido, const std::string& historico) {
        ASSERT_TRUE(f.ValidaContaFicha(lado, 2, reduzido));
        f.Dados.Historico[static_cast<size_t>(2 * lado - 1)] = historico;
    }
};

// The waiting window of the save, given up as soon as it shows (Cancelar).
class EsperaDesistida : public JanelaEsperaGravacao {
public:
    void Abre(std::string_view) override { aberta = true; }
    bool Cancelada() override { return aberta; }
    void Fecha() override {}
    bool aberta = false;
};

// The rewrite of a stored entry (not posted on saving), then a new one posted on saving; then the
// rewrite with the save's waiting window, given up by the person: the same, but nothing is told
// after it (the waiting window said what giving up does).
TEST_F(CardWhileAnotherStationWrites, TheSaveFailsKeepingTheCardAndNothingIsWritten) {
    struct Caso {
        const char* qual;
        bool reescrita;
        bool contabiliza;
        bool desiste;
        bool leitura;  // the other station reads the chart instead: the save's commit waits for it
    };
    EsperaDesistida janela;
    for (const Caso& c : {Caso{"stored entry rewritten", true, false, false, false},
                          Caso{"new entry, posted", false, true, false, false},
                          Caso{"stored entry rewritten, its wait given up", true, false, true, false},
                          Caso{"new entry, posted, its commit's wait for a read given up", false, true, true, true}}) {
        SCOPED_TRACE(c.qual);
        janela.aberta = false;
        if (c.desiste) {
            sessao->EsperaGravacao = &janela;
            InstalaEsperaGravacao(*sessao, *sessao->Conexao);
        }
        Config().Opcoes.ContabilizaInsercao = c.contabiliza;
        const long antes = ContaLancamentos();
        long registro = 0;
        std::unique_ptr<Ficha> f;
        if (c.reescrita) {
            registro = IncluiLancamento(3, 2, 7, kCaixa, kFornecedores, 10);
            f = Abre(7, false);
            f->CarregaLoteFicha(registro);
        } else {
            f = Abre(7, true);
        }
        f->Dados.Dia = 9;
        f->Dados.Valor = 25;
        f->Dados.Documento = "NF 12";
        Lado(*f, 1, "10020", "Deb typed");
        Lado(*f, 2, "10050", "Cred typed");
        f->Alterado = true;
        const DadosFicha digitado = f->Dados;
        const long total = ContaLancamentos();
        const double debito = DebitoMarco(kCaixa);

        CampoFicha foco = CampoFicha::Dia;
        ResultadoConfirmacao r;
        {
            std::optional<EscritaOutraEstacao> outra;
            std::optional<OutraEstacao> leitora;
            if (c.leitura) {
                leitora.emplace(raiz, kEmpresa, kAno);
                ASSERT_TRUE(leitora->Aberta() && AbreFonte(leitora->s, false));
                leitora->s.Fonte.TabPlano->Index("PrimaryKey");
                leitora->s.Fonte.TabPlano->MoveFirst();
            } else {
                outra.emplace(*sessao);
                ASSERT_TRUE(outra->Segura());
            }
            mensagens.Limpa();
            r = f->ConfirmaFicha(foco);
        }
        sessao->EsperaGravacao = nullptr;
        EXPECT_EQ(r, ResultadoConfirmacao::Falhou);
        if (c.desiste) {
            EXPECT_TRUE(janela.aberta);
            EXPECT_TRUE(mensagens.Numeros().empty()) << "a box after the save given up: " << mensagens.Numeros()[0];
        } else {
            ASSERT_EQ(mensagens.Numeros(), std::vector<int>{MsgFichaOutraEstacaoGravando});
            EXPECT_EQ(mensagens.chamadas.back().texto, kTextoOutraEstacao);
        }
        // A contention, not an error: nothing in the error log.
        EXPECT_TRUE(erros.registros.empty());
        EXPECT_EQ(sessao->Conexao->NivelTransacao(), 0);

        // The card as typed.
        EXPECT_TRUE(f->Alterado);
        EXPECT_EQ(f->Dados.Registro, digitado.Registro);
        EXPECT_EQ(f->Dados.Dia, 9);
        EXPECT_EQ(f->Dados.Valor, 25);
        EXPECT_EQ(f->Dados.Documento, "NF 12");
        EXPECT_EQ(f->Dados.Codigo, digitado.Codigo);
        EXPECT_EQ(f->Dados.Historico, digitado.Historico);

        // Nothing written.
        EXPECT_EQ(ContaLancamentos(), total);
        EXPECT_EQ(DebitoMarco(kCaixa), debito);
        if (c.reescrita) {
            ASSERT_TRUE(LocalizaLancamento(*sessao, 1, registro, 0, 0, -1, true));
            EXPECT_EQ(sessao->Fonte.TabLancamentos->Campo(db::campos::Lancamentos::Valor).ComoDouble(), 10);
            EXPECT_EQ(sessao->Fonte.TabLancamentos->Campo(db::campos::Lancamentos::Dia).ComoLong(), 2);
        }

        // The other station done, confirming again saves what was typed.
        mensagens.Limpa();
        EXPECT_EQ(f->ConfirmaFicha(foco), ResultadoConfirmacao::Gravado);
        EXPECT_TRUE(mensagens.Numeros().empty());
        EXPECT_EQ(ContaLancamentos(), c.reescrita ? total : antes + 1);
        ASSERT_TRUE(LocalizaLancamento(*sessao, 1, f->Dados.Registro, 0, 0, -1, true));
        EXPECT_EQ(sessao->Fonte.TabLancamentos->Campo(db::campos::Lancamentos::Valor).ComoDouble(), 25);
        EXPECT_EQ(DebitoMarco(kCaixa), debito + (c.contabiliza ? 25 : 0));
    }
}

}  // namespace
}  // namespace ledra::teste
