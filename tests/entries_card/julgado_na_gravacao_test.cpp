// A write judges what it writes about inside its own transaction. Two stations on one company: the
// other station posts, marks, deletes or changes the very entry inside its own write and commits
// it while this station's write (the entry card's save, the batch grid's edit of a value, a day or
// a document) waits for the company, after this station's check read the entry as it was. The write
// refuses as its check would have, with no box shown while its transaction is open; the entry and
// the balances stay as the other station left them, and the balances hold the posted entries.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Contabiliza.h"
#include "core/Textos.h"
#include "data/CamposTabelas.h"
#include "data/Localiza.h"
#include "entries/ComandosGrade.h"
#include "entries/Ficha.h"
#include "entries/GradeLancamentos.h"
#include "entries_card/FichaTeste.h"
#include "platform/db/Db.h"
#include "platform/messages/ServicoMensagens.h"
#include "support/CaixasNaTransacao.h"
#include "support/GravacaoNaEspera.h"
#include "support/OutraEstacao.h"
#include "support/SaldosTeste.h"

namespace ledra::teste {
namespace {

using db::Valor;
namespace lan = db::campos::Lancamentos;

// What the other station does to the entry inside its write.
enum class Acao { Contabiliza, Marca, Exclui, Altera };

const char* Nome(Acao a) {
    switch (a) {
        case Acao::Contabiliza: return "posts it";
        case Acao::Marca: return "marks it for deletion";
        case Acao::Exclui: return "deletes it";
        case Acao::Altera: return "changes it";
    }
    return "";
}

// The entry ("Field=value;" for every field, or nothing when it is gone) and every balance row.
struct Estado {
    std::optional<std::string> lancamento;
    FotoSaldos saldos;
};

std::optional<std::string> LeLancamento(Sessao& s, long registro) {
    if (!LocalizaLancamento(s, 1, registro, 0, 0, -1, true)) return std::nullopt;
    std::string r;
    for (const auto& c : lan::kTodos) {
        const Valor v = s.Fonte.TabLancamentos->Campo(c);
        r += std::string(c.nome) + "=" + (v.Nulo() ? std::string("Null") : v.ComoTexto()) + ";";
    }
    return r;
}

// One field of an entry as LeLancamento writes it.
std::string Campo(const std::optional<std::string>& lancamento, const char* nome) {
    if (!lancamento) return "(gone)";
    const std::string chave = std::string(nome) + "=";
    const size_t i = lancamento->find(chave);
    if (i == std::string::npos) return "(absent)";
    const size_t a = i + chave.size();
    return lancamento->substr(a, lancamento->find(';', a) - a);
}

std::string Texto5051(long registro) {
    return "O lançamento " + ComZeros(registro, 6) +
           " foi contabilizado ou marcado para exclusão depois de aparecer na ficha e não pode ser alterado.\nNada "
           "foi gravado: a ficha mostra o lançamento como está gravado.";
}
std::string Texto5050(long registro) {
    return "O lançamento " + ComZeros(registro, 6) +
           " foi alterado em outra janela depois de aparecer na ficha.\nGravar a ficha por cima dessas alterações?";
}
std::string Texto5720(long registro) {
    return "O lançamento " + ComZeros(registro, 6) +
           " foi alterado em outra janela ou estação depois de aparecer na grade.\nNada foi gravado: a linha mostra o "
           "lançamento como está gravado.";
}

class JulgadoNaGravacao : public FichaTeste {
protected:
    void SetUp() override {
        FichaTeste::SetUp();
        caixas.sessao = sessao.get();
        sessao->Mensagens = &caixas;
    }

    // The other station's act on entry `registro`, inside its write; what it leaves is kept in
    // `deixado` (read inside its own transaction: what it commits).
    std::function<bool(Sessao&)> Age(Acao acao, long registro, int campo, const Valor& alterado) {
        return [=, this](Sessao& b) {
            if (!LocalizaLancamento(b, 1, registro, 0, 0, -1, true)) return false;
            db::Tabela& t = *b.Fonte.TabLancamentos;
            switch (acao) {
                case Acao::Contabiliza:
                    if (!ContabilizaLancamento(b, true, ModoSaldos::Silencioso)) return false;
                    break;
                case Acao::Marca:
                    t.Edit();
                    t.Define(lan::Deletado, Valor("S"));
                    t.Update();
                    break;
                case Acao::Exclui:
                    t.Delete();
                    break;
                case Acao::Altera:
                    t.Edit();
                    t.Define(campo, alterado);
                    t.Update();
                    break;
            }
            deixado = Estado{LeLancamento(b, registro), FotografaSaldos(b)};
            return true;
        };
    }

    // The balances hold the posted entries of March, and nothing else: the cash account, the
    // suppliers' and the cash account's parents.
    void SaldosSaoOsLancamentosContabilizados() {
        double debitoCaixa = 0, creditoFornecedores = 0;
        db::Tabela& t = *sessao->Fonte.TabLancamentos;
        t.Index("PrimaryKey");
        if (!t.Vazia()) {
            for (t.MoveFirst(); !t.Eof(); t.MoveNext()) {
                if (t.Campo(lan::Contabilizado).ComoTexto() != "S" || t.Campo(lan::Mes).ComoLong() != 3) continue;
                if (t.Campo(lan::Debite).ComoLong() == kCaixa) debitoCaixa += t.Campo(lan::Valor).ComoDouble();
                if (t.Campo(lan::Credite).ComoLong() == kFornecedores)
                    creditoFornecedores += t.Campo(lan::Valor).ComoDouble();
            }
        }
        EXPECT_DOUBLE_EQ(DebitoMarco(kCaixa), debitoCaixa);
        EXPECT_DOUBLE_EQ(CreditoMarco(kFornecedores), creditoFornecedores);
        for (long pai : {kSintetica, 2L}) EXPECT_DOUBLE_EQ(DebitoMarco(pai), debitoCaixa) << pai;
    }

    // A new entry typed on the insertion card of batch 7, debit and credit by reduced code.
    std::unique_ptr<Ficha> FichaNova(const std::string& debito, const std::string& credito, double valor) {
        auto f = std::make_unique<Ficha>(*sessao, 7, true);
        f->PrimeiraAtivacao();
        f->Dados.Dia = 9;
        f->Dados.Valor = valor;
        EXPECT_TRUE(f->ValidaContaFicha(1, 2, debito));
        EXPECT_TRUE(f->ValidaContaFicha(2, 2, credito));
        f->Dados.Historico[1] = "Deb";
        f->Dados.Historico[3] = "Cred";
        return f;
    }

    // The card confirmed while the other station does `acao` inside its write and commits it as the
    // save waits for the company (which the test checks).
    ResultadoConfirmacao ConfirmaNaEspera(Ficha& f, const std::function<bool(Sessao&)>& acao) {
        sessao->Conexao->LiberaLeituras();
        ResultadoConfirmacao r = ResultadoConfirmacao::Falhou;
        CampoFicha foco;
        bool naEspera = false;
        OutraGravaNaEspera(
            raiz, kEmpresa, kAno, 0, acao,
            [&] {
                r = f.ConfirmaFicha(foco);
                return r == ResultadoConfirmacao::Gravado;
            },
            &naEspera);
        EXPECT_TRUE(naEspera) << "the other station's write did not come while the save waited";
        return r;
    }

    std::unique_ptr<Ficha> FichaDe(long registro) {
        auto f = std::make_unique<Ficha>(*sessao, 7, false);
        f->PrimeiraAtivacao();
        f->CarregaLoteFicha(registro);
        f->MostraLancamentoFicha();
        return f;
    }

    CaixasNaTransacao caixas;
    Estado deixado;
};

// The one table: each write of this station against each act of the other station.
TEST_F(JulgadoNaGravacao, AnEntryTheOtherStationWroteWhileTheSaveWaitedIsNeverWrittenOver) {
    enum class Escrita { Ficha, FichaContabilizando, GradeValor, GradeDia, GradeDocumento };
    struct Caso {
        const char* nome;
        Escrita escrita;
        int campo;        // the field the other station changes (the grid's: the cell's own)
        Valor alterado;   // what it writes there
    };
    const std::vector<Caso> escritas = {
        {"card, not posted on saving", Escrita::Ficha, lan::Valor, Valor(40.0)},
        {"card, posted on saving", Escrita::FichaContabilizando, lan::Valor, Valor(40.0)},
        {"grid, value cell", Escrita::GradeValor, lan::Valor, Valor(275.0)},
        {"grid, day cell", Escrita::GradeDia, lan::Dia, Valor(12)},
        {"grid, document cell", Escrita::GradeDocumento, lan::Documento, Valor("NF 7")},
    };
    for (const Caso& c : escritas) {
        for (const Acao acao : {Acao::Contabiliza, Acao::Marca, Acao::Exclui, Acao::Altera}) {
            SCOPED_TRACE(std::string(c.nome) + "; the other station " + Nome(acao));
            const bool ficha = c.escrita == Escrita::Ficha || c.escrita == Escrita::FichaContabilizando;
            Config().Opcoes.ContabilizaInsercao = c.escrita == Escrita::FichaContabilizando;
            const long registro = IncluiLancamento(3, 2, 7, kCaixa, kFornecedores, ficha ? 10 : 250);
            std::unique_ptr<Ficha> f;
            grade::GradeLancamentos g(grade::TipoGrade::Lote);
            long linha = 0;
            if (ficha) {
                // The stored 10,00 changed on the card to 25,00.
                f = FichaDe(registro);
                f->Dados.Valor = 25;
                f->Dados.Historico[1] = "Deb";
                f->Dados.Historico[3] = "Cred";
                f->Alterado = true;
            } else {
                ASSERT_TRUE(g.CarregaLote(*sessao, 7));
                linha = g.LinhaDoRegistro(1, registro);
                ASSERT_GT(linha, 0);
                const int coluna = c.escrita == Escrita::GradeValor ? 9 : c.escrita == Escrita::GradeDia ? 3 : 5;
                ASSERT_EQ(grade::IniciaEdicao(*sessao, g, linha, coluna, true), 0);
            }
            sessao->Conexao->LiberaLeituras();
            caixas.Limpa();
            caixas.respostas = {RespostaNao};  // 5050: do not write over the other station's change
            erros.registros.clear();
            ResultadoConfirmacao resultado = ResultadoConfirmacao::Gravado;
            CampoFicha foco;
            bool naEspera = false;
            const bool gravou = OutraGravaNaEspera(
                raiz, kEmpresa, kAno, 0, Age(acao, registro, c.campo, c.alterado),
                [&] {
                    switch (c.escrita) {
                        case Escrita::Ficha:
                        case Escrita::FichaContabilizando:
                            resultado = f->ConfirmaFicha(foco);
                            return resultado == ResultadoConfirmacao::Gravado;
                        case Escrita::GradeValor: return grade::GravaEdicao(*sessao, g, linha, 9, "300,00", 7);
                        case Escrita::GradeDia: return grade::GravaEdicao(*sessao, g, linha, 3, "20", 7);
                        case Escrita::GradeDocumento: return grade::GravaEdicao(*sessao, g, linha, 5, "NF 99", 7);
                    }
                    return false;
                },
                &naEspera);
            EXPECT_TRUE(naEspera) << "the other station's write did not come while this one waited";
            EXPECT_FALSE(gravou);

            // The refusal, as a person reads it, shown with no transaction open.
            int numero = 0;
            std::string texto;
            if (ficha) {
                switch (acao) {
                    case Acao::Contabiliza:
                    case Acao::Marca:
                        numero = MsgFichaBloqueadaFora;
                        texto = Texto5051(registro);
                        EXPECT_EQ(resultado, ResultadoConfirmacao::Recarregado);
                        break;
                    case Acao::Exclui:
                        numero = 1147;
                        texto = "Lançamento não encontrado.";
                        EXPECT_EQ(resultado, ResultadoConfirmacao::Falhou);
                        break;
                    case Acao::Altera:
                        numero = MsgFichaAlteradaFora;
                        texto = Texto5050(registro);
                        EXPECT_EQ(resultado, ResultadoConfirmacao::Cancelado);
                        break;
                }
            } else {
                switch (acao) {
                    case Acao::Contabiliza:
                        numero = 1141;
                        texto = "Lançamento contabilizado não pode ser alterado.";
                        break;
                    case Acao::Marca:
                        numero = 1393;
                        texto = "Lançamento marcado para exclusão não pode ser alterado.";
                        break;
                    case Acao::Exclui:
                        numero = 1147;
                        texto = "Lançamento não encontrado.";
                        break;
                    case Acao::Altera:
                        numero = grade::MSG_LANCAMENTO_ALTERADO_GRADE;
                        texto = Texto5720(registro);
                        break;
                }
            }
            EXPECT_EQ(caixas.Numeros(), std::vector<int>{numero});
            if (!caixas.chamadas.empty()) { EXPECT_EQ(caixas.chamadas.back().texto, texto); }
            EXPECT_TRUE(caixas.ForaDeTransacao()) << "a box was shown inside the write's transaction";
            EXPECT_EQ(sessao->Conexao->NivelTransacao(), 0);
            EXPECT_TRUE(erros.registros.empty());

            // The entry and the balances as the other station left them; the balances are the posted
            // entries.
            EXPECT_EQ(LeLancamento(*sessao, registro), deixado.lancamento);
            EXPECT_TRUE(FotografaSaldos(*sessao) == deixado.saldos) << "the balance rows differ";
            SaldosSaoOsLancamentosContabilizados();

            // The card shows the entry as stored, or keeps what was typed; the grid's row is drawn
            // again from the journal.
            if (ficha) {
                if (acao == Acao::Contabiliza || acao == Acao::Marca) {
                    EXPECT_FALSE(f->Alterado);
                    EXPECT_DOUBLE_EQ(f->Dados.Valor, 10);
                    EXPECT_EQ(f->Dados.Contabilizado, acao == Acao::Contabiliza);
                    EXPECT_EQ(f->Dados.Deletado, acao == Acao::Marca);
                    EXPECT_FALSE(f->Editavel(true));
                } else {
                    EXPECT_TRUE(f->Alterado);
                    EXPECT_DOUBLE_EQ(f->Dados.Valor, 25);
                }
            } else if (acao != Acao::Exclui) {
                const grade::LinhaLancamento& l = g.Linha(1, linha);
                EXPECT_EQ(l.Contabilizado, acao == Acao::Contabiliza ? "S" : "N");
                EXPECT_EQ(l.Deletado, acao == Acao::Marca ? "S" : "N");
                EXPECT_EQ(l.Valor, c.escrita == Escrita::GradeValor && acao == Acao::Altera ? 275.0 : 250.0);
                EXPECT_EQ(l.Dia, c.escrita == Escrita::GradeDia && acao == Acao::Altera ? 12 : 2);
                EXPECT_EQ(l.Documento, c.escrita == Escrita::GradeDocumento && acao == Acao::Altera ? "NF 7" : "");
                EXPECT_EQ(l.Estilo.Tachado[3], acao == Acao::Marca);
            }
            if (HasFatalFailure()) return;
        }
    }
}

// The accounts the card's entry goes to, judged at the write as well: the other station makes the
// debit account synthetic, marks it for deletion or gives it cost centres inside its write, while
// the save of a new entry (posted on saving) waits. The card refuses as its check does, with
// nothing written and the balances as they were.
TEST_F(JulgadoNaGravacao, AnAccountTheOtherStationChangedWhileTheSaveWaitedTakesNoEntry) {
    struct Caso {
        const char* nome;
        int campo;
        int mensagem;
        const char* texto;
    };
    const std::vector<Caso> casos = {
        {"made synthetic", db::campos::Plano::Tipo, 1125, "Conta sintética não pode ser selecionada."},
        {"marked for deletion", db::campos::Plano::Deletado, 1407,
         "Conta marcada para exclusão não pode receber lançamentos."},
        {"given cost centres", db::campos::Plano::FlagCentro, 1336,
         "O valor não pode ficar todo no centro de custo 00.000."},
    };
    Config().Opcoes.ContabilizaInsercao = true;
    Config().Opcoes.SoCentroZero = false;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        auto f = FichaNova("10020", "10050", 25);
        const long antes = ContaLancamentos();
        FotoSaldos saldos;  // as the other station leaves them
        caixas.Limpa();
        const ResultadoConfirmacao r = ConfirmaNaEspera(*f, [&](Sessao& b) {
            if (!LocalizaConta(b, Valor(kCaixa), 3, true)) return false;
            b.Fonte.TabPlano->Edit();
            b.Fonte.TabPlano->Define(c.campo, Valor("S"));
            b.Fonte.TabPlano->Update();
            saldos = FotografaSaldos(b);
            return true;
        });
        EXPECT_EQ(r, ResultadoConfirmacao::Recusado);
        EXPECT_EQ(caixas.Numeros(), std::vector<int>{c.mensagem});
        if (!caixas.chamadas.empty()) { EXPECT_EQ(caixas.chamadas.back().texto, c.texto); }
        EXPECT_TRUE(caixas.ForaDeTransacao());
        EXPECT_EQ(ContaLancamentos(), antes);
        EXPECT_TRUE(FotografaSaldos(*sessao) == saldos) << "the balance rows differ";
        EXPECT_LE(f->Dados.Registro, 0);
        // The account as it was, for the next case.
        ASSERT_TRUE(LocalizaConta(*sessao, Valor(kCaixa), 3, true));
        Plano().Edit();
        Plano().Define(c.campo, Valor(c.campo == db::campos::Plano::Tipo ? "A" : "N"));
        Plano().Update();
    }
}

// The card's entry split to a centre whose balance row of the account another station deletes
// inside its write while the save waits: the split's check refuses it (1129) once the write is
// undone; nothing is written.
TEST_F(JulgadoNaGravacao, ASplitToACentreWhoseRowWentMeanwhileIsRefused) {
    Config().Opcoes.ContabilizaInsercao = true;
    auto f = FichaNova("10030", "10050", 100);
    ASSERT_EQ(f->EnterCentro(1, "01001"), AcaoCentro::Proximo);
    const long antes = ContaLancamentos();
    FotoSaldos saldos;
    const ResultadoConfirmacao r = ConfirmaNaEspera(*f, [&](Sessao& b) {
        if (!LocalizaSaldoCentro(b, 1, kBancos, "01.001", true)) return false;
        b.Fonte.TabSaldosCentro->Delete();
        saldos = FotografaSaldos(b);
        return true;
    });
    EXPECT_EQ(r, ResultadoConfirmacao::Recusado);
    ASSERT_EQ(caixas.Numeros(), std::vector<int>{1129});
    EXPECT_EQ(caixas.chamadas.back().texto, "Registro não encontrado.");
    EXPECT_TRUE(caixas.ForaDeTransacao());
    EXPECT_EQ(ContaLancamentos(), antes);
    EXPECT_TRUE(FotografaSaldos(*sessao) == saldos) << "the balance rows differ";
}

// The card's save meets another station's change of the entry while it waits, and the person,
// asked 5050 once the write is undone, chooses to write over it: the card's entry is stored, posted
// once, as typed.
TEST_F(JulgadoNaGravacao, TheCardAskedAgainAfterAChangeMeanwhileWritesWhatThePersonChose) {
    Config().Opcoes.ContabilizaInsercao = true;
    const long registro = IncluiLancamento(3, 2, 7, kCaixa, kFornecedores, 10);
    auto f = FichaDe(registro);
    f->Dados.Valor = 25;
    f->Dados.Historico[1] = "Deb";
    f->Dados.Historico[3] = "Cred";
    f->Alterado = true;
    caixas.respostas = {RespostaSim};
    const ResultadoConfirmacao r = ConfirmaNaEspera(*f, Age(Acao::Altera, registro, lan::Documento, Valor("NF 7")));
    EXPECT_EQ(r, ResultadoConfirmacao::Gravado);
    ASSERT_EQ(caixas.Numeros(), std::vector<int>{MsgFichaAlteradaFora});
    EXPECT_EQ(caixas.chamadas.back().texto, Texto5050(registro));
    EXPECT_TRUE(caixas.ForaDeTransacao());
    const auto gravado = LeLancamento(*sessao, registro);
    EXPECT_EQ(Campo(gravado, "Valor"), Valor(25.0).ComoTexto());
    EXPECT_EQ(Campo(gravado, "Documento"), "");
    EXPECT_EQ(Campo(gravado, "Contabilizado"), "S");
    EXPECT_DOUBLE_EQ(DebitoMarco(kCaixa), 25);
    SaldosSaoOsLancamentosContabilizados();
}

// The grid's edit of one cell while another station changes another field of the entry: the two
// changes are of different fields, and both stay.
TEST_F(JulgadoNaGravacao, AGridEditKeepsTheOtherStationsChangeOfAnotherField) {
    const long registro = IncluiLancamento(3, 2, 7, kCaixa, kFornecedores, 250);
    grade::GradeLancamentos g(grade::TipoGrade::Lote);
    ASSERT_TRUE(g.CarregaLote(*sessao, 7));
    const long linha = g.LinhaDoRegistro(1, registro);
    sessao->Conexao->LiberaLeituras();
    bool naEspera = false;
    EXPECT_TRUE(OutraGravaNaEspera(
        raiz, kEmpresa, kAno, 0, Age(Acao::Altera, registro, lan::Documento, Valor("NF 7")),
        [&] { return grade::GravaEdicao(*sessao, g, linha, 9, "300,00", 7); }, &naEspera));
    EXPECT_TRUE(naEspera);
    EXPECT_TRUE(caixas.Numeros().empty());
    const auto gravado = LeLancamento(*sessao, registro);
    EXPECT_EQ(Campo(gravado, "Valor"), Valor(300.0).ComoTexto());
    EXPECT_EQ(Campo(gravado, "Documento"), "NF 7");
    EXPECT_EQ(g.Linha(1, linha).Documento, "NF 7");
    EXPECT_EQ(g.Linha(1, linha).Valor, 300.0);
}

// The insertion card's cover removed, or marked for deletion, by the other station while the save
// waits for the company: the save is refused with the cover's text, nothing is written, and the
// card keeps what was typed.
TEST_F(JulgadoNaGravacao, ANewEntryIsNotWrittenIntoABatchWhoseCoverWentMeanwhile) {
    struct Caso {
        const char* nome;
        bool remove;  // removes the cover (else marks it for deletion)
        int mensagem;
        std::string texto;
    };
    const std::vector<Caso> casos = {
        {"cover removed", true, 1118, "Capa de lote não encontrada."},
        {"cover marked", false, MsgFichaCapaMarcada,
         "A capa do lote 007 foi marcada para exclusão depois que a ficha foi aberta, e o lançamento não foi "
         "gravado. A ficha continua com o que foi digitado."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        auto f = FichaNova("10020", "10050", 61.0);
        f->Alterado = true;
        caixas.Limpa();
        const long antes = ContaLancamentos();
        const ResultadoConfirmacao r = ConfirmaNaEspera(*f, [&](Sessao& b) {
            if (!LocalizaCapaLote(b, 1, 3, 7, true)) return false;
            db::Tabela& t = *b.Fonte.TabCapaLote;
            if (c.remove) {
                t.Delete();
            } else {
                t.Edit();
                t.Define(db::campos::CapaLote::Deletado, Valor("S"));
                t.Update();
            }
            return true;
        });
        EXPECT_EQ(r, ResultadoConfirmacao::Recusado);
        ASSERT_EQ(caixas.Numeros(), std::vector<int>{c.mensagem});
        EXPECT_EQ(caixas.chamadas.back().texto, c.texto);
        EXPECT_TRUE(caixas.ForaDeTransacao());
        EXPECT_EQ(ContaLancamentos(), antes);
        EXPECT_EQ(f->Dados.Registro, 0);
        EXPECT_EQ(f->Dados.Valor, 61.0);
        EXPECT_EQ(sessao->Conexao->NivelTransacao(), 0);
        // the cover as it was, for the next case
        if (LocalizaCapaLote(*sessao, 1, 3, 7, true)) {
            db::Tabela& t = *sessao->Fonte.TabCapaLote;
            t.Delete();
        }
        Capa(7, "M");
    }
}

}  // namespace
}  // namespace ledra::teste
