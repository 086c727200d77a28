// The waiting window of a save says what the other station is doing, two stations as processes on
// one company: a save's start that finds the other station writing (its transaction open) waits
// with "outra estação está gravando"; a save's commit that finds it reading waits with "outra
// estação está lendo". Either save goes in once the other station is done. A write refused during
// this station's own run says that, not "outra estação".
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "data/Abertura.h"
#include "data/CamposTabelas.h"
#include "data/InicioEscrita.h"
#include "platform/JanelaEsperaGravacao.h"
#include "platform/db/Transacao.h"
#include "support/EmpresaAbertaTeste.h"
#include "support/ProcessoEstacao.h"

namespace ledra::teste {
namespace {

using std::chrono::milliseconds;

// The waiting window as the person reads it: each text it was opened with.
class EsperaLida : public JanelaEsperaGravacao {
public:
    void Abre(std::string_view texto) override {
        const std::lock_guard<std::mutex> g(m_);
        textos_.emplace_back(texto);
        aberta = true;
    }
    bool Cancelada() override { return false; }
    void Fecha() override {}
    std::vector<std::string> Textos() {
        const std::lock_guard<std::mutex> g(m_);
        return textos_;
    }
    std::atomic<bool> aberta{false};

private:
    std::mutex m_;
    std::vector<std::string> textos_;
};

class EsperaGravacaoTeste : public EmpresaAbertaTeste {
protected:
    // The other station: told 'E' it begins a write of the company (an account added, not
    // committed), told 'L' it reads the chart and keeps the read; told 'F' it commits or lets the
    // read go, answers 'F', and waits to end.
    void OutraEstacaoEm(ProcessoEstacao::Canal& c) {
        Sessao s;
        ServicoMensagensRoteiro m;
        raiz.Prepara(s);
        s.Mensagens = &m;
        s.FonteAtual = kEmpresa;
        s.AnoAtual = kAno;
        if (!AbreGeral(s, false) || !AbreFonte(s, false)) return;
        s.Conexao->LiberaLeituras();
        c.Escreve('P');
        const char o = c.Le();
        if (o == 'E') {
            db::Transacao t(*s.Conexao);
            IncluiConta(s, 40, "00040", "1.04", "Aplicações", "A");
            c.Escreve('E');
            c.Le();
            t.Confirma();
        } else {
            s.Fonte.TabPlano->Index("PrimaryKey");
            s.Fonte.TabPlano->MoveFirst();
            c.Escreve('L');
            c.Le();
        }
        s.Conexao->LiberaLeituras();
        c.Escreve('F');
        c.Le();
    }
};

TEST_F(EsperaGravacaoTeste, TheWaitingWindowSaysWhetherTheOtherStationWritesOrReads) {
    struct Caso {
        char outra;
        const char* texto;
    };
    const Caso casos[] = {
        {'E', "Aguardando para gravar: outra estação está gravando dados da empresa. A gravação continua assim que "
              "ela terminar. Cancelar desiste dela: nada é gravado e a janela fica com o que foi digitado."},
        {'L', "Aguardando para gravar: outra estação está lendo os dados da empresa. A gravação continua assim que "
              "ela terminar. Cancelar desiste dela: nada é gravado e a janela fica com o que foi digitado."},
    };
    long codigo = 50;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.outra == 'E' ? "the other station writing" : "the other station reading");
        // nothing of this process open across the fork
        FechaFonte(*sessao);
        FechaGeral(*sessao);
        sessao->Conexao.reset();
        ProcessoEstacao outra([this](ProcessoEstacao::Canal& c) { OutraEstacaoEm(c); });
        ASSERT_EQ(outra.Resposta(milliseconds(30000)), 'P');
        ASSERT_TRUE(AbreGeral(*sessao, false) && AbreFonte(*sessao, false));
        EsperaLida janela;
        sessao->EsperaGravacao = &janela;
        sessao->Conexao->LiberaLeituras();

        ASSERT_TRUE(outra.Manda(caso.outra));
        ASSERT_EQ(outra.Resposta(milliseconds(30000)), caso.outra);
        // this station's save: an account of the chart, as a window saves it
        bool gravada = false;
        ++codigo;
        std::thread gravacao([&] {
            try {
                db::Transacao t(*sessao->Conexao, IniciaEscrita);
                IncluiConta(codigo, "000" + std::to_string(codigo), "1.0" + std::to_string(codigo), "Conta", "A");
                t.Confirma();
                gravada = true;
            } catch (const std::exception&) {
            }
            sessao->Conexao->LiberaLeituras();
        });
        for (int i = 0; i < 1000 && !janela.aberta; ++i) std::this_thread::sleep_for(milliseconds(10));
        ASSERT_TRUE(outra.Manda('F'));
        EXPECT_EQ(outra.Resposta(milliseconds(30000)), 'F');
        gravacao.join();
        sessao->EsperaGravacao = nullptr;
        EXPECT_TRUE(gravada);
        EXPECT_EQ(janela.Textos(), std::vector<std::string>{caso.texto});
        db::Tabela& p = Plano();
        p.Index("PrimaryKey");
        p.Seek("=", {db::Valor(codigo)});
        EXPECT_FALSE(p.NoMatch()) << "the save is not in the books";
        sessao->Conexao->LiberaLeituras();
    }
}

// The person gives the save's wait up ("Cancelar" in the waiting window) while the other station
// writes: nothing begun, nothing written, and nothing told or logged after it, by either start of a
// window's write (a start with a failure message of its own, as the entry card's, included): the
// waiting window said what giving up does, and the window keeps what was typed.
TEST_F(EsperaGravacaoTeste, ASaveGivenUpInItsWaitTellsNothingMore) {
    // The waiting window as the person answers it: given up as soon as it is shown.
    struct EsperaDesistida : JanelaEsperaGravacao {
        void Abre(std::string_view) override { aberta = true; }
        bool Cancelada() override { return aberta; }
        void Fecha() override {}
        bool aberta = false;
    };
    struct Caso {
        const char* nome;
        std::function<int(Sessao&)> grava;  // the start's failure number, 0 when it began
    };
    const Caso casos[] = {
        {"a start with a failure message of its own",
         [](Sessao& s) { return ComecaEscrita(s, *s.Conexao, MsgEmpresaOcupada, 5054); }},
        {"the scope transaction's start, reported by its handler",
         [](Sessao& s) {
             try {
                 db::Transacao t(*s.Conexao, IniciaEscrita);
                 return 0;
             } catch (const std::exception& e) {
                 RelataFalhaEscrita(s, e);
                 const auto* b = dynamic_cast<const db::ErroBanco*>(&e);
                 return b ? b->numero : -1;
             }
         }},
    };
    FechaFonte(*sessao);
    FechaGeral(*sessao);
    sessao->Conexao.reset();
    ProcessoEstacao outra([this](ProcessoEstacao::Canal& c) { OutraEstacaoEm(c); });
    ASSERT_EQ(outra.Resposta(milliseconds(30000)), 'P');
    ASSERT_TRUE(AbreGeral(*sessao, false) && AbreFonte(*sessao, false));
    sessao->Conexao->LiberaLeituras();
    ASSERT_TRUE(outra.Manda('E'));
    ASSERT_EQ(outra.Resposta(milliseconds(30000)), 'E');
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        EsperaDesistida janela;
        sessao->EsperaGravacao = &janela;
        mensagens.Limpa();
        erros.registros.clear();
        EXPECT_EQ(caso.grava(*sessao), db::ERRO_CANCELADO);
        sessao->EsperaGravacao = nullptr;
        EXPECT_TRUE(janela.aberta);
        EXPECT_EQ(sessao->Conexao->NivelTransacao(), 0);
        EXPECT_TRUE(mensagens.Numeros().empty()) << "a box told the save given up: " << mensagens.Numeros()[0];
        EXPECT_TRUE(erros.registros.empty());
        sessao->Conexao->LiberaLeituras();
    }
    ASSERT_TRUE(outra.Manda('F'));
    EXPECT_EQ(outra.Resposta(milliseconds(30000)), 'F');
}

// A window's write started while a run of this station lets events through inside its own
// transaction (a click on another window's Ok during a grid command's pump) is refused before
// anything is written, and told as what it is, by either start of a window's write: not another
// station (there is none), nothing logged.
TEST_F(EsperaGravacaoTeste, AWriteRefusedDuringThisStationsOwnRunSaysSo) {
    db::Conexao& con = *sessao->Conexao;
    con.BeginTrans();
    const bool antes = con.MarcaEventosDaExecucao(true);
    mensagens.Limpa();
    EXPECT_NE(ComecaEscrita(*sessao, con), 0);
    try {
        db::Transacao t(con, IniciaEscrita);
        ADD_FAILURE() << "the write began inside the run's transaction";
    } catch (const std::exception& e) {
        RelataFalhaEscrita(*sessao, e);
    }
    con.MarcaEventosDaExecucao(antes);
    EXPECT_EQ(con.NivelTransacao(), 1);
    con.Rollback();
    const std::string texto =
        "Um processo desta estação está em andamento em outra janela, e a gravação não foi feita: nada foi "
        "alterado, e a janela continua com o que foi digitado. Confirme de novo quando o processo terminar.";
    ASSERT_EQ(mensagens.chamadas.size(), 2u);
    for (const auto& c : mensagens.chamadas) {
        EXPECT_EQ(c.numero, 5822);
        EXPECT_EQ(c.texto, texto);
    }
    EXPECT_TRUE(erros.registros.empty());
}

}  // namespace
}  // namespace ledra::teste
