// The column model over the demo's year (tens of thousands of entries, hundreds of centres): a list
// of the year's entries and a list of the centres read a part at a time, letting go of the books
// between two parts (every so many entries; between two centres, each summing its balance rows of
// every account), and the run ends holding no read.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "models/JanelaModelo.h"
#include "models/ModeloColuna.h"
#include "models/Parametros.h"
#include "platform/Progresso.h"
#include "platform/db/Db.h"
#include "platform/workbook/Pasta.h"
#include "support/EscritaOutraEstacao.h"
#include "support/SessaoDemoTeste.h"

namespace ledra {
namespace {

class ModeloColunaEmPartes : public ::testing::Test {
protected:
    static void SetUpTestSuite() { demo_ = new teste::SessaoDemo(12, 30000, 300); }
    static void TearDownTestSuite() {
        delete demo_;
        demo_ = nullptr;
    }
    static teste::SessaoDemo* demo_;
    Sessao& s = demo_->S();
    ProgressoRoteiro progresso;
    JanelaModelo janela{152, "Modelo Coluna - [", ModeloInternoColuna()};

    void SetUp() override {
        s.BarraProgresso = &progresso;
        s.MaxLinhasRelatorio = 32000;
        janela.NivelAcesso = 1;
    }
    void TearDown() override { s.BarraProgresso = nullptr; }

    // The model of `modo` with the structure `codigos` over the whole year; the report's last row,
    // the pages it asked for, and in `retida` the most it asked for between two let-gos.
    long Executa(int modo, std::initializer_list<const char*> codigos, unsigned& lidas) {
        planilha::Pasta& g = janela.Grade();
        int c = 0;
        for (const char* codigo : codigos) g.SetTextSRC(1, 2, ++c, codigo);
        ParametrosRelatorio& p = s.ParametrosRelatorio;
        p.Relatorio = 152;
        p.Modo = modo;
        DefineParametrosPadrao(s, 152);
        p.Modo = modo;
        p.OpcoesRelatorio.fill(0);
        p.SelecaoContas = p.SelecaoLotes = p.SelecaoCentros = 1;
        p.DataInicial = "01/01/" + std::to_string(demo_->Ano());
        p.DataFinal = "31/12/" + std::to_string(demo_->Ano());
        GravaParametrosModelo(p, g);
        long ultima = -1;
        s.Conexao->LiberaLeituras();
        const unsigned antes = s.Conexao->PaginasLidas();
        s.Conexao->ZeraLeituraRetida();
        MontaRelatorioColuna(s, janela, [] { return true; }, ultima);
        retida = s.Conexao->MaiorLeituraRetida();
        lidas = s.Conexao->PaginasLidas() - antes;
        return ultima;
    }
    unsigned retida = 0;
};
teste::SessaoDemo* ModeloColunaEmPartes::demo_ = nullptr;

TEST_F(ModeloColunaEmPartes, OsLancamentosDoAnoEmPartes) {
    unsigned lidas = 0;
    EXPECT_GT(Executa(3, {"{L001}", "{L002}", "{L003}", "{L007}"}, lidas), 10000);
    EXPECT_LT(retida, lidas / 10) << lidas;
    EXPECT_EQ(teste::OutraEstacaoEscreveODiario(s), 0);
}

TEST_F(ModeloColunaEmPartes, UmCentroDeCadaVez) {
    unsigned lidas = 0;
    EXPECT_GT(Executa(9, {"{C001}", "{C022}"}, lidas), 300);
    EXPECT_LT(retida, lidas / 50) << lidas;
    EXPECT_EQ(teste::OutraEstacaoEscreveODiario(s), 0);
}

}  // namespace
}  // namespace ledra
