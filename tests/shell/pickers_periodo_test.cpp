// The period picker's rules: marking months and years, the period box, the calendar hand-over,
// and closing and reopening months against the result-closing batch 992 of the journal of the
// year and currency slot being changed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/Datas.h"
#include "core/DiarioApuracoes.h"
#include "data/Abertura.h"
#include "data/CamposTabelas.h"
#include "data/CatalogoTabelas.h"
#include "periodic/CaminhoRetido.h"
#include "platform/Caminhos.h"
#include "platform/Sessao.h"
#include "support/OutraEstacao.h"
#include "platform/db/Db.h"
#include "periodic/CaminhoRetido.h"
#include "shell/SelecaoPeriodo.h"
#include "support/EmpresaAbertaTeste.h"

namespace campos = ledra::db::campos;

namespace ledra::teste {
namespace {

namespace fs = std::filesystem;

class SelecaoPeriodoTeste : public EmpresaAbertaTeste {
protected:
    void SetUp() override {
        EmpresaAbertaTeste::SetUp();
        Sessao& s = *sessao;
        s.DireitosUsuario = std::string(1199, ' ');
        s.DireitosUsuario[ID_SELECT_PERIODO - 1] = 'L';
        s.PreferenciasUsuario[1] = "03/2024-007";
        s.PeriodoAtual = "03/2024";
        Esvazia(*s.Fonte.TabLancamentos);
    }

    fs::path ArquivoDiario(int ano) const {
        return PastaEmpresa(*sessao, kEmpresa) / NomeBancoAno("L_", sessao->MoedaAtual, ano);
    }
    // A journal of another year with batch-992 entries in the given months, closed again after.
    void CriaDiario(int ano, const std::vector<int>& meses992) {
        auto banco = sessao->Conexao->AbreBanco(ArquivoDiario(ano), false);
        auto t = banco->AbreTabela(db::CAT_LANCAMENTOS, "Lançamentos");
        for (int m : meses992)
            Insere(*t, {{campos::Lancamentos::Mes, db::Valor(m)},
                        {campos::Lancamentos::Dia, db::Valor(28)},
                        {campos::Lancamentos::Lote, db::Valor(992)}});
        Insere(*t, {{campos::Lancamentos::Mes, db::Valor(1)},
                    {campos::Lancamentos::Dia, db::Valor(5)},
                    {campos::Lancamentos::Lote, db::Valor(3)}});
        t->Fecha();
        banco->Fecha();
    }
    bool DiarioAnexado(int ano) const {
        for (const auto& b : sessao->Conexao->Bancos()) {
            std::error_code ec;
            if (b && b->Aberto() && fs::equivalent(b->Caminho(), ArquivoDiario(ano), ec)) return true;
        }
        return false;
    }
    std::string MesesGravados(int ano) {
        db::Tabela& t = *sessao->TabFechamento;
        t.Index("PrimaryKey");
        t.Seek("=", {kEmpresa, ano, sessao->MoedaAtual});
        return t.NoMatch() ? std::string("(sem linha)") : t.Campo(campos::Fechamento::Meses).ComoTexto();
    }
    // Sets the flags of a year as stored, as if a closing had run.
    void GravaMeses(int ano, const std::string& meses) {
        for (int i = 1; i <= 12; ++i) sessao->MesesFechados[static_cast<size_t>(i)] = meses[static_cast<size_t>(i - 1)] != 'N';
        GravaFechamento(*sessao, ano);
    }
    std::unique_ptr<SelecaoPeriodo> Abre(const std::string& tag = "") {
        sessao->RetornoSelecao = tag;
        auto p = std::make_unique<SelecaoPeriodo>(*sessao);
        p->Carrega();
        p->PrimeiraAtivacao();
        return p;
    }
};

TEST_F(SelecaoPeriodoTeste, PrimeiroMesDoLote992NoDiarioDoAnoEMoeda) {
    IncluiLancamento(5, 31, 992, 1, 1);
    IncluiLancamento(2, 28, 992, 1, 1);
    IncluiLancamento(1, 3, 5, 1, 1);
    EXPECT_EQ(PrimeiroMesLote992(*sessao, kEmpresa, kAno, 0), 2);
    // the session's own journal stays attached, with its shared recordset untouched
    EXPECT_TRUE(DiarioAnexado(kAno));
    EXPECT_TRUE(sessao->Fonte.TabLancamentos->Aberta());

    CriaDiario(2023, {12});
    EXPECT_EQ(PrimeiroMesLote992(*sessao, kEmpresa, 2023, 0), 12);
    EXPECT_FALSE(DiarioAnexado(2023));

    CriaDiario(2022, {});
    EXPECT_EQ(PrimeiroMesLote992(*sessao, kEmpresa, 2022, 0), 0);

    // a journal that does not exist holds no batch 992 and is not created by the look-up
    EXPECT_EQ(PrimeiroMesLote992(*sessao, kEmpresa, 2019, 0), 0);
    EXPECT_FALSE(fs::exists(ArquivoDiario(2019)));
    EXPECT_EQ(PrimeiroMesLote992(*sessao, 55, 2024, 0), 0);  // no company folder either
    EXPECT_FALSE(fs::exists(PastaEmpresa(*sessao, 55)));
}

TEST_F(SelecaoPeriodoTeste, CarregaMarcaOPeriodoDaSessao) {
    auto p = Abre();
    EXPECT_TRUE(sessao->RetornoSelecao.empty());
    EXPECT_EQ(p->MesAtual(), 3);
    EXPECT_EQ(p->AnoMarcado(), 2024);
    EXPECT_EQ(p->Anos().TextRC(1, 2), "2018");
    EXPECT_EQ(p->Anos().TextRC(12, 2), "2029");
    EXPECT_EQ(p->Meses().TextRC(3, 1), "T");
    EXPECT_EQ(p->Meses().TextRC(4, 1), "£");
    EXPECT_EQ(p->Meses().TextRC(3, 2), "Março");
    EXPECT_EQ(p->Anos().TextRC(7, 1), "T");
    EXPECT_EQ(p->TextoPeriodo(), "03/2024");
    EXPECT_EQ(p->Seleciona(), "03/2024-007");
}

TEST_F(SelecaoPeriodoTeste, MarcarMaioDevolveAChaveComOMes) {
    auto p = Abre();
    p->MarcaMes(5);
    EXPECT_EQ(p->Meses().TextRC(3, 1), "£");
    EXPECT_EQ(p->TextoPeriodo(), "05/2024");
    EXPECT_EQ(p->Seleciona(), "05/2024-007");
    EXPECT_EQ(sessao->RetornoSelecao, "05/2024-007");
}

TEST_F(SelecaoPeriodoTeste, CadeadoDoPrimeiroMesDecideEoLote992Recusa) {
    // January and March open, February closed; batch 992 in month `mes992` (0: none)
    struct Caso {
        int mes992;
        bool recusa;
    };
    for (const Caso c : {Caso{0, false}, Caso{1, true}, Caso{2, true}, Caso{3, false}}) {
        SCOPED_TRACE(c.mes992);
        Esvazia(*sessao->Fonte.TabLancamentos);
        if (c.mes992) IncluiLancamento(c.mes992, 31, 992, 1, 1);
        GravaMeses(kAno, "NSNNNNNNNNNN");
        auto p = Abre();
        p->Meses().SetSelection(1, 2, 3, 2);
        mensagens.Limpa();
        const auto r = p->AlternaCadeados();
        if (c.recusa) {
            EXPECT_EQ(r, SelecaoPeriodo::ResultadoCadeado::Lote992);
            // Then asked whether the program undoes the closings now: not answered Sim, nothing done.
            EXPECT_EQ(mensagens.Numeros(), (std::vector<int>{1459, kMsgFazerCaminhoAgora}));
            EXPECT_EQ(MesesGravados(kAno), "NSNNNNNNNNNN");
            EXPECT_FALSE(p->Fechado(1));
            EXPECT_EQ(p->Meses().TextRC(2, 3), "Ñ");
        } else {
            EXPECT_EQ(r, SelecaoPeriodo::ResultadoCadeado::Alterado);
            EXPECT_TRUE(mensagens.Numeros().empty());
            EXPECT_EQ(MesesGravados(kAno), "SSSNNNNNNNNN");
            for (int m = 1; m <= 3; ++m) EXPECT_EQ(p->Meses().TextRC(m, 3), "Ñ");
            EXPECT_EQ(p->Meses().TextRC(4, 3), "");
        }
    }
}

TEST_F(SelecaoPeriodoTeste, Lote992SoEmDezembro) {
    IncluiLancamento(12, 31, 992, 1, 1);
    GravaMeses(kAno, "SSSSSSSSSSSS");
    auto p = Abre();
    p->Meses().SetSelection(1, 2, 11, 2);
    EXPECT_EQ(p->AlternaCadeados(), SelecaoPeriodo::ResultadoCadeado::Alterado);
    EXPECT_EQ(MesesGravados(kAno), "NNNNNNNNNNNS");
    p->Meses().SetSelection(12, 2, 12, 2);
    EXPECT_EQ(p->AlternaCadeados(), SelecaoPeriodo::ResultadoCadeado::Lote992);
    EXPECT_TRUE(mensagens.Mostrou(1459));
    EXPECT_EQ(MesesGravados(kAno), "NNNNNNNNNNNS");
}

// A year closed by quarters whose December closing was undone: the padlock of any month a closing
// holds names every closing of the year, from the latest down to the earliest, the order in which
// the closing window undoes them (it takes only the latest): March, whose closing is the earliest,
// is held by it, and its closing cannot go before the later ones.
TEST_F(SelecaoPeriodoTeste, Lote992NomeiaAsApuracoesQuePrendemOMes) {
    IncluiLancamento(3, 31, 992, 1, 1);
    IncluiLancamento(3, 31, 992, 1, 1);
    IncluiLancamento(6, 30, 992, 1, 1);
    IncluiLancamento(9, 30, 992, 1, 1);
    IncluiLancamento(9, 30, 5, 1, 1);
    GravaMeses(kAno, "SSSSSSSSSSSS");
    for (int mes : {12, 3, 6}) {
        SCOPED_TRACE(mes);
        auto p = Abre();
        p->Meses().SetSelection(mes, 2, mes, 2);
        mensagens.Limpa();
        EXPECT_EQ(p->AlternaCadeados(), SelecaoPeriodo::ResultadoCadeado::Lote992);
        ASSERT_EQ(mensagens.Numeros(), (std::vector<int>{1459, kMsgFazerCaminhoAgora}));
        const std::string mesAno = (mes < 10 ? "0" : "") + std::to_string(mes) + "/2024";
        EXPECT_EQ(mensagens.chamadas.front().texto,
                  "Existe apuração do resultado (lote 992) em mês fechado: a alteração não é permitida.\n\nO cadeado "
                  "não abre um mês fechado que tenha apuração do resultado nele ou antes dele. Para abrir " +
                      mesAno +
                      ", o programa oferece a seguir desfazer, da última para a primeira, as apurações de 30/09/2024, "
                      "30/06/2024 e 31/03/2024, retendo os lançamentos do lote 995 (após apuração) dos seus meses, e "
                      "abrir os meses 03, 04, 05, 06, 07, 08, 09, 10, 11 e 12/2024; depois, feita a alteração, faça de "
                      "novo, nesta ordem, as apurações de 31/03/2024, 30/06/2024 e 30/09/2024 (Processo > Apuração de "
                      "resultado): cada uma traz de volta os lançamentos retidos do seu mês.");
        EXPECT_EQ(MesesGravados(kAno), "SSSSSSSSSSSS");
    }
}

TEST_F(SelecaoPeriodoTeste, FecharMesesAbertosNaoPrecisaDoDiario) {
    IncluiLancamento(1, 31, 992, 1, 1);
    auto p = Abre();
    p->Meses().SetSelection(1, 2, 2, 2);
    p->Meses().AddSelection(6, 2, 6, 2);
    EXPECT_EQ(p->AlternaCadeados(), SelecaoPeriodo::ResultadoCadeado::Alterado);
    EXPECT_EQ(MesesGravados(kAno), "SSNNNSNNNNNN");
}

// The padlock writes the year's other months as stored when it is pressed, not as the window
// read them: a month another station closed, or opened, while the window was open stays so.
TEST_F(SelecaoPeriodoTeste, OCadeadoGuardaOsMesesQueOutraEstacaoMudou) {
    GravaMeses(kAno, "NNNNNNNNNSNN");
    auto p = Abre();
    ASSERT_FALSE(p->Fechado(5));
    // Another station closes May and opens October.
    sessao->Conexao->LiberaLeituras();
    GravaMesesOutraEstacao(raiz, kEmpresa, kAno, 0, "NNNNSNNNNNNN");
    p->Meses().SetSelection(2, 2, 2, 2);
    EXPECT_EQ(p->AlternaCadeados(), SelecaoPeriodo::ResultadoCadeado::Alterado);
    EXPECT_EQ(MesesGravados(kAno), "NSNNSNNNNNNN");
    EXPECT_EQ(p->Meses().TextRC(5, 3), "Ñ");
    EXPECT_EQ(p->Meses().TextRC(10, 3), "");
}

TEST_F(SelecaoPeriodoTeste, OLote992LidoEODoAnoMarcadoNaoODaSessao) {
    // the session year has batch 992 in January, 2023 none: reopening 2023's months is free
    IncluiLancamento(1, 31, 992, 1, 1);
    CriaDiario(2023, {});
    GravaMeses(2023, "SSSSSSSSSSSS");
    auto p = Abre();
    p->MarcaAno(6);
    ASSERT_EQ(p->AnoMarcado(), 2023);
    EXPECT_TRUE(p->Fechado(5));
    p->Meses().SetSelection(5, 2, 5, 2);
    EXPECT_EQ(p->AlternaCadeados(), SelecaoPeriodo::ResultadoCadeado::Alterado);
    EXPECT_EQ(MesesGravados(2023), "SSSSNSSSSSSS");
    EXPECT_FALSE(DiarioAnexado(2023));

    // 2022 has batch 992 in March, the session year none in that month: reopening 2022's April refused
    CriaDiario(2022, {3});
    GravaMeses(2022, "SSSSSSSSSSSS");
    p->MarcaAno(5);
    ASSERT_EQ(p->AnoMarcado(), 2022);
    p->Meses().SetSelection(2, 2, 2, 2);
    EXPECT_EQ(p->AlternaCadeados(), SelecaoPeriodo::ResultadoCadeado::Alterado);
    p->Meses().SetSelection(4, 2, 4, 2);
    EXPECT_EQ(p->AlternaCadeados(), SelecaoPeriodo::ResultadoCadeado::Lote992);
    EXPECT_EQ(MesesGravados(2022), "SNSSSSSSSSSS");

    // a year without a journal file: no batch 992, and no file made by the check
    GravaMeses(2020, "SSSSSSSSSSSS");
    p->AplicaCalendario("01/06/2020");
    ASSERT_EQ(p->AnoMarcado(), 2020);
    p->Meses().SetSelection(12, 2, 12, 2);
    EXPECT_EQ(p->AlternaCadeados(), SelecaoPeriodo::ResultadoCadeado::Alterado);
    EXPECT_FALSE(fs::exists(ArquivoDiario(2020)));
    EXPECT_EQ(MesesGravados(2020), "SSSSSSSSSSSN");
    // the session year's row was never touched
    EXPECT_EQ(MesesGravados(kAno), "NNNNNNNNNNNN");
}

TEST_F(SelecaoPeriodoTeste, SoConsultaEscolhePeriodoMasNaoMexeNoCadeado) {
    sessao->DireitosUsuario[ID_SELECT_PERIODO - 1] = 'C';
    auto p = Abre();
    p->Meses().SetSelection(4, 2, 4, 2);
    EXPECT_EQ(p->AlternaCadeados(), SelecaoPeriodo::ResultadoCadeado::SemPermissao);
    EXPECT_EQ(mensagens.Numeros(), std::vector<int>{153});
    EXPECT_FALSE(p->Fechado(4));
    EXPECT_EQ(MesesGravados(kAno), "NNNNNNNNNNNN");
    p->MarcaMes(4);
    EXPECT_EQ(p->Seleciona(), "04/2024-007");
}

TEST_F(SelecaoPeriodoTeste, PeriodoDigitado) {
    auto p = Abre();
    EXPECT_FALSE(p->DigitaPeriodo("13/2011", "03/2024"));
    EXPECT_EQ(mensagens.Numeros(), std::vector<int>{215});
    EXPECT_EQ(p->TextoPeriodo(), "03/2024");
    EXPECT_EQ(p->AnoMarcado(), 2024);

    GravaMeses(2031, "SNNNNNNNNNNS");
    sessao->MesesFechados = {};
    EXPECT_TRUE(p->DigitaPeriodo("02/2031", "03/2024"));
    EXPECT_EQ(p->TextoPeriodo(), "02/2031");
    EXPECT_EQ(p->Anos().TextRC(1, 2), "2025");
    EXPECT_EQ(p->Anos().TextRC(12, 2), "2036");
    EXPECT_EQ(p->LinhaAnoMarcada(), 7);
    EXPECT_EQ(p->AnoMarcado(), 2031);
    EXPECT_EQ(p->MesAtual(), 2);
    EXPECT_TRUE(p->Fechado(1));
    EXPECT_TRUE(p->Fechado(12));
    EXPECT_FALSE(p->Fechado(2));
    EXPECT_EQ(p->Meses().TextRC(1, 3), "Ñ");
    EXPECT_EQ(p->Seleciona(), "02/2031-007");

    // other refusals and completions
    struct Caso {
        const char* digitado;
        const char* caixa;  // "" refused
    };
    for (const Caso c : {Caso{"00/2024", ""}, Caso{"ab/2024", ""}, Caso{"5/20x4", ""}, Caso{"", ""},
                         Caso{"042025", "04/2025"}, Caso{"11/", "11/2024"}}) {
        SCOPED_TRACE(c.digitado);
        mensagens.Limpa();
        const bool aceito = p->DigitaPeriodo(c.digitado, "02/2031");
        EXPECT_EQ(aceito, *c.caixa != 0);
        EXPECT_EQ(p->TextoPeriodo(), *c.caixa ? c.caixa : "02/2031");
        EXPECT_EQ(mensagens.Mostrou(215), !aceito);
        if (aceito) p->DigitaPeriodo("02/2031", "");
    }

    // a year never seen gets its row with every month open
    EXPECT_TRUE(p->DigitaPeriodo("7/2040", "02/2031"));
    EXPECT_EQ(p->TextoPeriodo(), "07/2040");
    EXPECT_EQ(MesesGravados(2040), "NNNNNNNNNNNN");
}

TEST_F(SelecaoPeriodoTeste, CalendarioAbreNoPrimeiroDiaEAplicaADataDevolvida) {
    auto p = Abre();
    p->MarcaMes(8);
    p->MarcaAno(9);
    EXPECT_EQ(p->SerialCalendario(), DataSerial("01/08/2026"));
    p->AplicaCalendario("");
    EXPECT_EQ(p->AnoMarcado(), 2026);
    p->AplicaCalendario("15/11/2027");
    EXPECT_EQ(p->MesAtual(), 11);
    EXPECT_EQ(p->AnoMarcado(), 2027);
    EXPECT_EQ(p->Anos().TextRC(1, 2), "2021");
    EXPECT_EQ(p->TextoPeriodo(), "11/2027");
}

TEST_F(SelecaoPeriodoTeste, SoMesTravaOsAnosEFecharDevolveVazio) {
    auto p = Abre("só mes");
    EXPECT_TRUE(sessao->RetornoSelecao.empty());
    EXPECT_TRUE(p->AnosTravados());
    EXPECT_FALSE(p->MesesTravados());
    EXPECT_TRUE(p->PeriodoTravado());
    EXPECT_EQ(p->Anos().EstiloSRC(1, 1, 2).corFundo, 0xC0C0C0);
    p->MarcaMes(9);
    EXPECT_EQ(p->Seleciona(), "09/2024-007");
    p->Fecha();
    EXPECT_TRUE(sessao->RetornoSelecao.empty());

    auto q = Abre("só ano");
    EXPECT_TRUE(q->MesesTravados());
    EXPECT_FALSE(q->AnosTravados());
    auto r = Abre("qualquer");
    EXPECT_FALSE(r->PeriodoTravado());
}

}  // namespace
}  // namespace ledra::teste
