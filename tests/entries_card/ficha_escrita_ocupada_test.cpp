// The entry card's save while another station holds a write on the company: the save waits as
// long as the engine waits, then fails like any failed save. The card keeps everything typed, the
// person reads that another station is writing and to confirm again, nothing is written; once the
// other station is done, confirming again saves the entry.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/CamposTabelas.h"
#include "data/Localiza.h"
#include "entries/Ficha.h"
#include "entries_card/FichaTeste.h"
#include "platform/db/Db.h"
#include "platform/messages/ServicoMensagens.h"
#include "support/EscritaOutraEstacao.h"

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

// The rewrite of a stored entry (not posted on saving), then a new one posted on saving.
TEST_F(CardWhileAnotherStationWrites, TheSaveFailsKeepingTheCardAndNothingIsWritten) {
    struct Caso {
        const char* qual;
        bool reescrita;
        bool contabiliza;
    };
    for (const Caso& c : {Caso{"stored entry rewritten", true, false}, Caso{"new entry, posted", false, true}}) {
        SCOPED_TRACE(c.qual);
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

        CampoFicha foco = CampoFicha::Dia;
        ResultadoConfirmacao r;
        {
            EscritaOutraEstacao outra(*sessao);
            ASSERT_TRUE(outra.Segura());
            mensagens.Limpa();
            r = f->ConfirmaFicha(foco);
        }
        EXPECT_EQ(r, ResultadoConfirmacao::Falhou);
        ASSERT_EQ(mensagens.Numeros(), std::vector<int>{MsgFichaOutraEstacaoGravando});
        EXPECT_EQ(mensagens.chamadas.back().texto, kTextoOutraEstacao);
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
        EXPECT_EQ(DebitoMarco(kCaixa), 0);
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
        EXPECT_EQ(DebitoMarco(kCaixa), c.contabiliza ? 25 : 0);
    }
}

}  // namespace
}  // namespace ledra::teste
