// The report parameters dialog opened while another station's save holds the chart (two other
// stations as processes: one reading the chart, the other's save waiting at its commit behind
// that read). The dialog's set-up cannot read the groups: it says so in the program's words and
// closes unconfirmed, never showing the balance sheet's groups unticked or a group missing.
#include "models/Parametros.h"
#include "platform/RegistroErros.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/messages/ServicoMensagens.h"
#include "reports/ui/prnOpcionais.h"
#include "support/ArquivosRetidos.h"
#include "support/SessaoDemoTeste.h"

#include <QApplication>
#include <QCheckBox>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

using namespace ledra;
using namespace ledra::ui;

class TestePrnOpcionaisLeituraRecusada : public QObject {
    Q_OBJECT

    std::unique_ptr<teste::SessaoDemo> demo_;

    Sessao& S() { return demo_->S(); }
    std::vector<std::string> Textos() const {
        std::vector<std::string> r;
        for (const auto& c : demo_->mensagens.chamadas) r.push_back(std::to_string(c.numero) + " " + c.texto);
        return r;
    }

private slots:
    void init() { demo_ = std::make_unique<teste::SessaoDemo>(); }
    void cleanup() { demo_.reset(); }

    void GruposDoBalancoRetidosFechamODialogoComAMensagem() {
        Sessao onde;
        onde.PastaRaiz = S().PastaRaiz;
        onde.PastaDados = S().PastaDados;
        onde.PastaPrograma = S().PastaPrograma;
        onde.FonteAtual = S().FonteAtual;
        onde.AnoAtual = S().AnoAtual;
        onde.MesAtual = S().MesAtual;
        demo_->FechaSessao();  // nothing of this process open across the forks
        teste::ArquivosRetidos retidos(onde, teste::ArquivosRetidos::Arquivo::Plano);
        QVERIFY(retidos.Prontas());
        demo_->AbreSessao(3);
        RegistroErrosArquivo relator(S().PastaRaiz / "Opcionais.Log", &demo_->mensagens);
        RegistroErros* const erros = S().Erros;
        S().Erros = &relator;
        S().ParametrosRelatorio.Relatorio = 117;
        DefineParametrosPadrao(S(), 117);
        S().Confirmado = true;
        auto d = std::make_unique<prnOpcionais>(S());
        S().Conexao->LiberaLeituras();
        demo_->mensagens.Limpa();

        QVERIFY(retidos.Retem());
        d->show();
        QTRY_VERIFY_WITH_TIMEOUT(!d->isVisible(), 20000);
        QVERIFY(retidos.Solta());

        QCOMPARE(Textos(), std::vector<std::string>{teste::kTextoLeituraRecusada});
        QVERIFY(!S().Confirmado);
        d.reset();
        S().Erros = erros;

        // the save in, the dialog shows the balance sheet's groups ticked
        demo_->mensagens.Limpa();
        d = std::make_unique<prnOpcionais>(S());
        d->show();
        QVERIFY(QTest::qWaitForWindowExposed(d.get()));
        QVERIFY(d->isVisible());
        QVERIFY(demo_->mensagens.chamadas.empty());
        auto* grupo1 = d->findChild<QCheckBox*>(QStringLiteral("chkGrupo1"));
        QVERIFY(grupo1);
        QVERIFY(grupo1->isChecked());
    }
};

QTEST_MAIN(TestePrnOpcionaisLeituraRecusada)
#include "prn_opcionais_leitura_recusada_test.moc"
