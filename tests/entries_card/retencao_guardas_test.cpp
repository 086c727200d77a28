// The posting paths and the hold of a way back: an entry held is never posted by hand (the card,
// the grids' posting tool and the posting process pass it over and say so), an entry saved or
// posted into batch 995 of a month whose closing is held undone is held too, unposted, and a held
// entry eliminated leaves the hold, named.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Datas.h"
#include "core/Retencao.h"
#include "data/CamposTabelas.h"
#include "data/Localiza.h"
#include "entries/ComandosGrade.h"
#include "entries/Ficha.h"
#include "entries/GradeLancamentos.h"
#include "entries_card/FichaTeste.h"
#include "maintenance/Eliminacao.h"
#include "platform/db/Transacao.h"
#include "posting/Processamento.h"
#include "support/RelatorioErrosTeste.h"

namespace campos = ledra::db::campos;

namespace ledra::teste {
namespace {

using db::Valor;

class RetencaoGuardas : public FichaTeste {
protected:
    // March's closing held undone by a way, as its run leaves it.
    void RetemMarco() {
        db::Transacao t(*sessao->Conexao);
        ApuracaoRetida a;
        a.Mes = 3;
        a.Dia = 31;
        a.ContaResultado = "1.1.1.01.0005";
        a.Historico = "Apuração";
        GravaApuracaoRetida(*sessao, a);
        t.Confirma();
    }
    // An entry of batch 995 of March held unposted by the run (it was posted when held).
    long EntradaRetida(double valor) {
        const long r = IncluiLancamento(3, 31, 995, kCaixa, kFornecedores, valor);
        db::Transacao t(*sessao->Conexao);
        LancamentoRetido l;
        l.Registro = r;
        l.Mes = 3;
        l.Dia = 31;
        l.Debito = kCaixa;
        l.Credito = kFornecedores;
        l.Valor = valor;
        l.Contabilizado = true;
        GravaLancamentoRetido(*sessao, l);
        t.Confirma();
        return r;
    }
    // The journal and the hold emptied between two rows.
    void Recomeca() {
        Esvazia(*sessao->Fonte.TabLancamentos);
        Esvazia(*sessao->Fonte.TabCentrosLancamento);
        db::Banco& b = *sessao->Fonte.BancoLancamentos;
        for (const char* t : {"ApuracaoRetida", "LancamentoRetido"})
            if (b.ExisteTabela(t)) sessao->Conexao->Executa("DELETE FROM " + b.NomeQualificado(t));
    }
    std::string Flag(long registro) {
        if (!LocalizaLancamento(*sessao, 1, registro, 0, 0, -1, true)) return "?";
        return sessao->Fonte.TabLancamentos->Campo(campos::Lancamentos::Contabilizado).ComoTexto();
    }
    // A new entry of batch 995 typed on the card: 25,00 on day 9, Caixa against Fornecedores.
    long SalvaNaFicha(bool contabilizar, long registro = 0) {
        Config().Opcoes.ContabilizaInsercao = contabilizar;
        auto f = std::make_unique<Ficha>(*sessao, 995, registro == 0);
        f->PrimeiraAtivacao();
        if (registro) f->CarregaLoteFicha(registro);
        else f->Dados.Dia = 9;
        EXPECT_TRUE(f->ValidaContaFicha(1, 2, "10020"));
        EXPECT_TRUE(f->ValidaContaFicha(2, 2, "10050"));
        f->Dados.Historico[1] = "Deb";
        f->Dados.Historico[3] = "Cred";
        f->Dados.Valor = 25;
        f->Alterado = true;
        CampoFicha foco;
        EXPECT_EQ(f->ConfirmaFicha(foco), ResultadoConfirmacao::Gravado);
        return f->Dados.Registro;
    }
    long PostaNaGrade(long registro) {
        grade::GradeLancamentos g(grade::TipoGrade::Lote);
        EXPECT_TRUE(g.CarregaLote(*sessao, 995));
        long linha = 0;
        for (long r = 1; r <= g.LinhasPagina(1); ++r)
            if (g.Linha(1, r).Registro == registro) linha = r;
        EXPECT_GT(linha, 0);
        return grade::ContabilizaLinhas(*sessao, g, 1, {{linha, linha}}, linha, 995, false);
    }
    void PostaNoProcesso() {
        ParametrosProcesso p;
        p.OpcaoPeriodo = 2;
        p.DataInicial = DataSerial("01/03/2024");
        p.DataFinal = DataSerial("31/03/2024");
        p.LoteInicial = 0;
        p.LoteFinal = 999;
        ContabilizaLancamentos(*sessao, p, true);
    }
};

// One row for each path and what it meets: the entry's flag afterwards, the hold of it (none, or
// whether it comes back posted), and the text the person reads (the box, or the report's line).
TEST_F(RetencaoGuardas, EachPostingPathPassesHeldEntriesOverAndHoldsWhatItSavesIntoAHeldMonth) {
    const std::string retidoAte =
        ": gravado sem contabilizar e retido até a apuração de 03/2024 ser feita de novo, por estar no lote 995 "
        "desse mês. Ele volta ";
    const std::string naoContabilizado =
        ": retido até a apuração de 03/2024 ser feita de novo, não é contabilizado à mão e ficou sem "
        "contabilizar. Ele volta contabilizado quando essa apuração for feita de novo na janela de apuração.";
    struct Caso {
        const char* nome;
        bool marcoRetido;
        bool entradaRetida;  // an entry held by the way (31/03, 10,00) is the one acted on
        // Acts; answers the entry acted on.
        std::function<long(long retida)> faz;
        std::string flag;                  // "S", "N", or "" for an entry gone
        std::optional<bool> retidaVolta;   // held (and whether it comes back posted), or not held
        int mensagem;                      // the box shown, 0 for none
        std::function<std::string(long)> texto;  // what the person reads
    };
    const auto nome = [](long r, const char* resto) {
        char b[16];
        std::snprintf(b, sizeof b, "%06ld", r);
        return std::string("Lançamento ") + b + resto;
    };
    const std::vector<Caso> casos{
        {"card, new entry posted on saving, March held", true, false,
         [this](long) { return SalvaNaFicha(true); }, "N", true, 6006,
         [&](long r) {
             return nome(r, " de 09/03/2024, valor 25,00") + retidoAte +
                    "contabilizado quando essa apuração for feita de novo na janela de apuração.";
         }},
        {"card, new entry saved unposted, March held", true, false,
         [this](long) { return SalvaNaFicha(false); }, "N", false, 6006,
         [&](long r) {
             return nome(r, " de 09/03/2024, valor 25,00") + retidoAte +
                    "sem contabilizar quando essa apuração for feita de novo na janela de apuração.";
         }},
        {"card, held entry changed and saved to post", true, true,
         [this](long retida) { return SalvaNaFicha(true, retida); }, "N", true, 6005,
         [&](long r) { return nome(r, " de 31/03/2024, valor 25,00") + naoContabilizado; }},
        {"card, nothing held: posted as ever", false, false,
         [this](long) { return SalvaNaFicha(true); }, "S", std::nullopt, 0, nullptr},
        {"grid's posting tool, held entry", true, true,
         [this](long retida) {
             EXPECT_EQ(PostaNaGrade(retida), 0);
             return retida;
         },
         "N", true, 6005, [&](long r) { return nome(r, " de 31/03/2024, valor 10,00") + naoContabilizado; }},
        {"grid's posting tool, entry of batch 995 not held, March held", true, false,
         [this](long) {
             const long r = IncluiLancamento(3, 31, 995, kCaixa, kFornecedores, 10.0);
             EXPECT_EQ(PostaNaGrade(r), 0);
             return r;
         },
         "N", true, 6006,
         [&](long r) {
             return nome(r, " de 31/03/2024, valor 10,00") + retidoAte +
                    "contabilizado quando essa apuração for feita de novo na janela de apuração.";
         }},
        // The check before the hold, as in the posting process: an entry the posting unit would
        // refuse (an account not in the chart) is not held to be posted when its closing is made again.
        {"grid's posting tool, entry of batch 995 that fails the check, March held", true, false,
         [this](long) {
             const long r = IncluiLancamento(3, 31, 995, 99999, kFornecedores, 10.0);
             EXPECT_EQ(PostaNaGrade(r), 0);
             return r;
         },
         "N", std::nullopt, 0, nullptr},
        {"posting process, held entry", true, true,
         [this](long retida) {
             PostaNoProcesso();
             return retida;
         },
         "N", true, 1405, [&](long r) { return nome(r, " de 31/03/2024, valor 10,00") + naoContabilizado; }},
        {"elimination, held entry marked", true, true,
         [this](long retida) {
             LocalizaLancamento(*sessao, 1, retida, 0, 0, -1, true);
             db::Tabela& l = *sessao->Fonte.TabLancamentos;
             l.Edit();
             l.Define(campos::Lancamentos::Deletado, Valor("S"));
             l.Update();
             Eliminacao e(*sessao);
             EscopoEliminacao escopo;
             escopo.Opcao = OpcaoMesAtivo;
             EXPECT_TRUE(e.EliminaLancamentos(escopo));
             return retida;
         },
         "", std::nullopt, 6007,
         [](long r) {
             char b[16];
             std::snprintf(b, sizeof b, "%06ld", r);
             return std::string("Deixaram a retenção, por terem sido eliminados: ") + b +
                    " de 31/03/2024, valor 10,00. Não voltam quando a apuração do seu mês for feita de novo.";
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Recomeca();
        if (c.marcoRetido) RetemMarco();
        const long retida = c.entradaRetida ? EntradaRetida(10.0) : 0;
        mensagens.Limpa();
        const long r = c.faz(retida);
        EXPECT_GT(r, 0);
        EXPECT_EQ(Flag(r), c.flag.empty() ? "?" : c.flag);
        const Retencao hold = LeRetencao(*sessao);
        const LancamentoRetido* l = hold.Lancamento(r);
        EXPECT_EQ(l != nullptr, c.retidaVolta.has_value());
        if (l && c.retidaVolta) {
            EXPECT_EQ(l->Contabilizado, *c.retidaVolta);
            // held as it stood when first held: a change made by hand since stays visible
            EXPECT_EQ(l->Valor, c.entradaRetida ? 10.0 : (c.nome[0] == 'c' ? 25.0 : 10.0));
        }
        if (!c.mensagem) {
            EXPECT_TRUE(mensagens.chamadas.empty());
            continue;
        }
        if (c.mensagem == 1405) {
            const std::vector<std::string> linhas = LinhasRelatorioErros(*sessao);
            EXPECT_EQ(linhas.size(), 2u);
            if (linhas.size() == 2) {
                EXPECT_EQ(linhas[1], LinhaErroLancamento(r, 995, 3, 31, c.texto(r)));
            }
            EXPECT_TRUE(mensagens.Mostrou(1405));
            continue;
        }
        EXPECT_FALSE(mensagens.chamadas.empty());
        if (mensagens.chamadas.empty()) continue;
        EXPECT_EQ(mensagens.chamadas.back().numero, c.mensagem);
        EXPECT_EQ(mensagens.chamadas.back().texto, c.texto(r));
    }
}

}  // namespace
}  // namespace ledra::teste
