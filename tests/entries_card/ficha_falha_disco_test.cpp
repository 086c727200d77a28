// The card's save on a disk that refuses it: full, a journal file that cannot be written, a disk
// that fails. The person reads in Portuguese what failed and what to do, the card keeps what was
// typed, and the same save confirmed again once the disk is mended stores the entry once.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <string>

#include "data/Abertura.h"
#include "data/CamposTabelas.h"
#include "data/Localiza.h"
#include "entries/Ficha.h"
#include "entries/LancamentosPadrao.h"
#include "entries_card/FichaTeste.h"
#include "platform/RegistroErros.h"
#include "platform/db/Db.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/text/Codificacao.h"
#include "support/DiscoRecusado.h"

namespace campos = ledra::db::campos;

namespace ledra::teste {
namespace {

class CardDisco : public FichaTeste {
protected:
    void SetUp() override {
        disco::Instala();
        FichaTeste::SetUp();
        // The program's own error reporter: the log in the data root, the box through the messages.
        relator = std::make_unique<RegistroErrosArquivo>(raiz.Raiz() / "Ledra.Log", &mensagens);
        sessao->Erros = relator.get();
    }
    void TearDown() override {
        disco::Conserta();
        FichaTeste::TearDown();
    }
    std::string Log() const {
        std::ifstream f(raiz.Raiz() / "Ledra.Log", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    }
    long LancamentosDeValor(double valor) {
        long n = 0;
        db::Tabela& t = *sessao->Fonte.TabLancamentos;
        for (t.MoveFirst(); !t.Eof(); t.MoveNext())
            if (t.Campo(campos::Lancamentos::Valor).ComoDouble() == valor) ++n;
        sessao->Conexao->LiberaLeituras();
        return n;
    }
    std::unique_ptr<RegistroErrosArquivo> relator;
};

TEST_F(CardDisco, ASaveTheDiskRefusesSaysWhyAndStoresOnceWhenConfirmedAgain) {
    struct Caso {
        const char* nome;
        int falha;             // what the disk answers each write of the year's journal
        bool somenteLeitura;   // the file opened for reading only
        int numero;            // the failure as reported
        const char* motivo;    // what the person reads of its cause and what to do
        const char* motor;     // the engine's own words after it
    };
    const Caso casos[] = {
        {"disco cheio", SQLITE_FULL, false, db::ERRO_DISCO_CHEIO,
         "o disco onde ficam os arquivos da empresa está cheio: libere espaço nele e confirme de novo",
         " (database or disk is full)"},
        {"sem permissão de gravar", SQLITE_OK, true, db::ERRO_SOMENTE_LEITURA,
         "o arquivo da empresa não pode ser gravado: veja as permissões do arquivo e da sua pasta (quem usa o "
         "sistema precisa poder gravar nos dois) e confirme de novo",
         ""},
        {"falha do disco", SQLITE_IOERR_WRITE, false, db::ERRO_DISCO,
         "o disco falhou ao ler ou gravar o arquivo da empresa: verifique o disco (ou a rede, se a pasta da "
         "empresa fica em outro computador) e confirme de novo",
         " (disk I/O error)"},
    };
    double valor = 40;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        valor += 1;
        if (c.somenteLeitura) {
            disco::somenteLeitura = true;
            ASSERT_TRUE(AbreFonte(*sessao, false));
        }
        const long antes = ContaLancamentos();
        auto f = std::make_unique<Ficha>(*sessao, 7, true);
        f->PrimeiraAtivacao();
        f->Dados.Dia = 9;
        f->Dados.Valor = valor;
        ASSERT_TRUE(f->ValidaContaFicha(1, 2, "10020"));
        ASSERT_TRUE(f->ValidaContaFicha(2, 2, "10050"));
        f->Dados.Historico[1] = "Hist";
        f->Dados.Historico[3] = "Hist";
        f->Alterado = true;
        mensagens.Limpa();
        disco::falha = c.falha;
        CampoFicha foco;
        EXPECT_EQ(f->ConfirmaFicha(foco), ResultadoConfirmacao::Falhou);
        disco::falha = SQLITE_OK;

        // What the person read: the failure with its cause, then the card's own word.
        ASSERT_EQ(mensagens.chamadas.size(), 2u);
        const std::string caixa = mensagens.chamadas[0].texto;
        // what failed (what was being saved; the file, when the file itself refuses writing), then the
        // cause and what to do
        const std::string oQue = c.somenteLeitura ? "Não foi possível gravar no arquivo " +
                                                        (raiz.Dados() / "Fonte007" / "L_0_2024.Mdb").string()
                                                  : std::string("Não foi possível gravar os lançamentos");
        EXPECT_EQ(caixa, "Erro " + std::to_string(c.numero) + ": " + oQue + ": " + c.motivo + c.motor);
        EXPECT_EQ(mensagens.chamadas[1].numero, MsgFichaGravacaoFalhou);
        EXPECT_NE(Log().find(texto::ParaWindows1252(caixa.substr(caixa.find(": ") + 2))), std::string::npos);

        // Nothing stored, the card as typed.
        EXPECT_EQ(sessao->Conexao->NivelTransacao(), 0);
        EXPECT_EQ(ContaLancamentos(), antes);
        EXPECT_LE(f->Dados.Registro, 0);
        EXPECT_TRUE(f->Alterado);
        EXPECT_EQ(f->Dados.Dia, 9);
        EXPECT_DOUBLE_EQ(f->Dados.Valor, valor);
        EXPECT_EQ(f->Dados.Codigo[1], kCaixa);
        EXPECT_EQ(f->Dados.Codigo[2], kFornecedores);

        // The disk mended (the file writable again, opened anew), the same card confirmed again.
        if (c.somenteLeitura) {
            disco::somenteLeitura = false;
            ASSERT_TRUE(AbreFonte(*sessao, false));
        }
        mensagens.Limpa();
        ASSERT_EQ(f->ConfirmaFicha(foco), ResultadoConfirmacao::Gravado);
        EXPECT_TRUE(mensagens.chamadas.empty());
        EXPECT_EQ(ContaLancamentos(), antes + 1);
        EXPECT_EQ(LancamentosDeValor(valor), 1);
    }
}

// The chart's file that the disk cannot read as the card's save begins: the person reads what
// failed, in which folder, and why, the card keeps what was typed, and the same confirmation goes through once
// the disk reads again.
TEST_F(CardDisco, ACheckTheDiskCannotReadSaysWhyAndTheCardKeepsTheEntry) {
    disco::alvo = "P_0_2024.Mdb";
    const long antes = ContaLancamentos();
    auto f = std::make_unique<Ficha>(*sessao, 7, true);
    f->PrimeiraAtivacao();
    f->Dados.Dia = 9;
    f->Dados.Valor = 57;
    ASSERT_TRUE(f->ValidaContaFicha(1, 2, "10020"));
    ASSERT_TRUE(f->ValidaContaFicha(2, 2, "10050"));
    f->Dados.Historico[1] = "Hist";
    f->Dados.Historico[3] = "Hist";
    f->Alterado = true;
    sessao->Conexao->LiberaLeituras();
    mensagens.Limpa();
    disco::falhaLeitura = true;
    CampoFicha foco;
    EXPECT_EQ(f->ConfirmaFicha(foco), ResultadoConfirmacao::Falhou);
    disco::falhaLeitura = false;
    ASSERT_FALSE(mensagens.chamadas.empty());
    const std::string caixa = mensagens.chamadas[0].texto;
    const std::string motivo =
        "o disco falhou ao ler ou gravar o arquivo da empresa: verifique o disco (ou a rede, se a pasta da empresa "
        "fica em outro computador) e confirme de novo";
    EXPECT_EQ(caixa, "Erro 3043: Não foi possível iniciar a gravação nos arquivos da pasta " +
                         (raiz.Dados() / "Fonte007").string() + ": " + motivo);
    EXPECT_NE(caixa.find(motivo), std::string::npos) << caixa;
    EXPECT_EQ(ContaLancamentos(), antes);
    EXPECT_TRUE(f->Alterado);
    EXPECT_DOUBLE_EQ(f->Dados.Valor, 57);

    mensagens.Limpa();
    ASSERT_EQ(f->ConfirmaFicha(foco), ResultadoConfirmacao::Gravado);
    EXPECT_TRUE(mensagens.chamadas.empty());
    EXPECT_EQ(LancamentosDeValor(57), 1);
}

// The card's entry saved as a standard entry on a full disk: told the same way, nothing stored, and
// stored once when saved again.
TEST_F(CardDisco, AStandardEntrySaveOnAFullDiskSaysWhy) {
    disco::alvo = "LedraGer.Mdb";
    auto f = std::make_unique<Ficha>(*sessao, 7, true);
    f->PrimeiraAtivacao();
    f->Dados.Valor = 100;
    ASSERT_TRUE(f->ValidaContaFicha(1, 2, "10020"));
    ASSERT_TRUE(f->ValidaContaFicha(2, 2, "10050"));
    f->Dados.Historico = {"", "deb 1", "", "cred 1", ""};
    mensagens.Limpa();
    mensagens.respostas = {RespostaSim};
    disco::falha = SQLITE_FULL;
    EXPECT_EQ(SalvaLancamentoPadrao(*f, 4), db::ERRO_DISCO_CHEIO);
    disco::falha = SQLITE_OK;
    ASSERT_FALSE(mensagens.chamadas.empty());
    const std::string caixa = mensagens.chamadas.back().texto;
    const std::string motivo =
        "o disco onde ficam os arquivos da empresa está cheio: libere espaço nele e confirme de novo";
    EXPECT_EQ(caixa, "Erro 3026: Não foi possível gravar os lançamentos padrão: " + motivo +
                         " (database or disk is full)");
    EXPECT_EQ(sessao->Conexao->NivelTransacao(), 0);
    EXPECT_FALSE(LocalizaLancaPad(*sessao, 1, 4, true));

    mensagens.respostas = {RespostaSim};
    ASSERT_EQ(SalvaLancamentoPadrao(*f, 4), 0);
    ASSERT_TRUE(LocalizaLancaPad(*sessao, 1, 4, true));
    EXPECT_EQ(sessao->Fonte.TabLancaPad->Campo(campos::LancaPad::HstDebi1).ComoTexto(), "deb 1");
    sessao->Conexao->LiberaLeituras();
}

}  // namespace
}  // namespace ledra::teste
