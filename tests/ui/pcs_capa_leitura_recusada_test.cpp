// The equity correction and the conversion by a divisor opened while another station's save holds
// the journal (two other stations as processes: one reading it, the other's save waiting at its
// commit behind that read). Each window looks at its batch's cover as it opens: a look kept out is
// told in the program's words and the window closes, never opened as if the batch were not there.
#include "data/CamposTabelas.h"
#include "periodic/Periodicos.h"
#include "periodic/ui/pcsMoedaFator.h"
#include "periodic/ui/pcsPatrimonio.h"
#include "platform/RegistroErros.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "support/ArquivosRetidos.h"
#include "support/SessaoDemoTeste.h"

#include <QApplication>
#include <QDialog>
#include <QTabBar>
#include <QTest>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace ledra;
using namespace ledra::ui;

class TestePcsCapaLeituraRecusada : public QObject {
    Q_OBJECT

    std::unique_ptr<teste::SessaoDemo> demo_;
    Sessao& S() { return demo_->S(); }
    std::vector<std::string> Textos() const {
        std::vector<std::string> r;
        for (const auto& c : demo_->mensagens.chamadas) r.push_back(std::to_string(c.numero) + " " + c.texto);
        return r;
    }
    void InsereCapa(int lote) {
        db::Tabela& c = *S().Fonte.TabCapaLote;
        namespace CP = db::campos::CapaLote;
        c.AddNew();
        c.Define(CP::Mes, db::Valor(3));
        c.Define(CP::Lote, db::Valor(lote));
        c.Define(CP::Descricao, db::Valor("Lote"));
        c.Define(CP::Dia, db::Valor(31));
        c.Define(CP::Situacao, db::Valor("F"));
        c.Define(CP::Deletado, db::Valor("N"));
        c.Define(CP::Partida, db::Valor("S"));
        c.Update();
    }

private slots:
    void init() {
        demo_ = std::make_unique<teste::SessaoDemo>(3, 120);
        demo_->mensagens.respostaPadrao = RespostaSim;
    }
    void cleanup() { demo_.reset(); }

    void CapaRetidaFechaAJanelaComAMensagem() {
        struct Caso {
            const char* nome;
            int lote;
            std::function<std::unique_ptr<QDialog>(Sessao&)> cria;
            // the tab of the batch, enabled once its cover is read
            std::function<bool(QDialog&)> abaDoLote;
        };
        const std::vector<Caso> casos{
            {"equity correction", kLotePatrimonio,
             [](Sessao& s) { return std::make_unique<pcsPatrimonio>(s); },
             [](QDialog& d) { return static_cast<pcsPatrimonio&>(d).Abas()->isTabEnabled(1); }},
            {"conversion by a divisor", kLoteMoedaFator,
             [](Sessao& s) { return std::make_unique<pcsMoedaFator>(s); },
             [](QDialog& d) { return static_cast<pcsMoedaFator&>(d).Abas()->isTabEnabled(1); }},
        };
        for (const Caso& c : casos) {
            init();
            InsereCapa(c.lote);
            S().Conexao->LiberaLeituras();
            Sessao onde;
            onde.PastaRaiz = S().PastaRaiz;
            onde.PastaDados = S().PastaDados;
            onde.PastaPrograma = S().PastaPrograma;
            onde.FonteAtual = S().FonteAtual;
            onde.AnoAtual = S().AnoAtual;
            onde.MesAtual = S().MesAtual;
            demo_->FechaSessao();  // nothing of this process open across the forks
            teste::ArquivosRetidos retidos(onde, teste::ArquivosRetidos::Arquivo::Diario);
            QVERIFY2(retidos.Prontas(), c.nome);
            demo_->AbreSessao(3);
            demo_->mensagens.respostaPadrao = RespostaSim;
            RegistroErrosArquivo relator(S().PastaRaiz / "Capa.Log", &demo_->mensagens);
            RegistroErros* const erros = S().Erros;
            S().Erros = &relator;
            demo_->mensagens.Limpa();

            QVERIFY2(retidos.Retem(), c.nome);
            std::unique_ptr<QDialog> d = c.cria(S());
            d->show();
            QTRY_VERIFY_WITH_TIMEOUT(!d->isVisible(), 20000);
            S().Conexao->LiberaLeituras();
            QVERIFY2(retidos.Solta(), c.nome);
            QCOMPARE(Textos(), std::vector<std::string>{teste::kTextoLeituraRecusada});
            d.reset();
            S().Erros = erros;

            // the save in, the window opens on its batch's tab
            demo_->mensagens.Limpa();
            d = c.cria(S());
            d->show();
            QVERIFY(QTest::qWaitForWindowExposed(d.get()));
            QVERIFY2(d->isVisible(), c.nome);
            QVERIFY2(c.abaDoLote(*d), c.nome);
            QVERIFY(demo_->mensagens.chamadas.empty());
            d.reset();
            cleanup();
        }
    }
};

QTEST_MAIN(TestePcsCapaLeituraRecusada)
#include "pcs_capa_leitura_recusada_test.moc"
