// The insertion card, opened as the batch window's tool opens it, saved with OK while another
// station holds a write on the company: the program goes on, the card stays up with everything
// typed, the person reads that another station is writing and to confirm again, nothing is
// stored; once that station is done, OK again stores the entry and closes the card.
#include "data/CamposTabelas.h"
#include "data/Localiza.h"
#include "entries/ConfiguracaoUsuario.h"
#include "entries/Ficha.h"
#include "entries/ui/LanFicha.h"
#include "entries/ui/LanFichaJanela.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "support/EscritaOutraEstacao.h"
#include "support/JanelaTeste.h"
#include "support/LoteFichaFalso.h"
#include "support/SessaoDemoTeste.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <optional>
#include <vector>

namespace campos = ledra::db::campos;

using namespace ledra;
using namespace ledra::ui;

using LoteFalso = teste::LoteFichaFalso;

// The test drives the card from inside its own modal loop: AbreFichaInsercao does not return until
// the card closes, so the typing, both clicks on OK and the readings between them run in a
// callback armed beforehand. The callback only copies what it sees into locals, and the checks on
// them come after the call returns. initTestCase must have filled reduzidos_ first, since the two
// sides of the entry are typed from it.
class TesteFichaEscritaOcupada : public QObject {
    Q_OBJECT

    std::unique_ptr<teste::SessaoDemo> demo_;
    static constexpr int kLote = 77;
    std::vector<std::string> reduzidos_;  // two analytic accounts without centres

    Sessao& S() { return demo_->S(); }
    // Counts the whole journal, not the batch, so only the difference between two calls means
    // anything.
    long Lancamentos() { return static_cast<long>(S().Fonte.TabLancamentos->RecordCount()); }


private slots:
    void initTestCase() {
        demo_ = std::make_unique<teste::SessaoDemo>(3);
        ConfiguracaoUsuario& cfg = ConfiguracaoDoUsuario(S());
        // The check for "S" in Contabilizado at the end rests on this option.
        cfg.Opcoes.ContabilizaInsercao = true;
        cfg.Opcoes.FormatoTexto = 0;
        db::Tabela& p = *S().Fonte.TabPlano;
        p.Index("PrimaryKey");
        // An account with centres would ask for a split that this test does not type, so those are
        // passed over.
        for (p.MoveFirst(); !p.Eof() && reduzidos_.size() < 2; p.MoveNext())
            if (p.Campo(campos::Plano::Tipo).ComoTexto() == "A" && !p.Campo(campos::Plano::Reduzido).ComoTexto().empty() &&
                p.Campo(campos::Plano::Deletado).ComoTexto() != "S" && p.Campo(campos::Plano::FlagCentro).ComoTexto() != "S")
                reduzidos_.push_back(p.Campo(campos::Plano::Reduzido).ComoTexto());
        // A failure here keeps Qt Test from running the test itself, which reads reduzidos_[0] and
        // [1] unchecked.
        QCOMPARE(reduzidos_.size(), size_t(2));
    }
    void cleanupTestCase() { demo_.reset(); }

    void OkEnquantoOutraEstacaoGravaDeixaAFichaComOQueFoiDigitado() {
        LoteFalso lote;
        const long antes = Lancamentos();
        // A failed QVERIFY in the callback leaves only the callback; feito still false afterwards
        // is what fails the test.
        bool feito = false, visivel = false;
        QString dia, valor, historico1, historico3, reduzido1, reduzido2;
        std::vector<int> numeros;
        std::string texto;
        // No record count is -1, so a reading never taken cannot pass for an unchanged journal.
        long duranteAEspera = -1;
        teste::QuandoModal([&](QWidget* w) {
            auto* f = qobject_cast<LanFichaJanela*>(w);
            QVERIFY(f);
            teste::FechaAoSair fecha{f};
            teste::DigitaEmFoco(f->Dia(), "10");
            teste::DigitaEmFoco(f->Valor(), "123,45");
            teste::DigitaEmFoco(f->Reduzido(1), QString::fromStdString(reduzidos_[0]));
            teste::DigitaEmFoco(f->Historico(1), "Aluguel de marco");
            teste::DigitaEmFoco(f->Reduzido(2), QString::fromStdString(reduzidos_[1]));
            teste::DigitaEmFoco(f->Historico(3), "Aluguel de marco");
            // Leaves the last field typed in before the lock is taken, so that its leave is over
            // when OK is pressed.
            f->Historico(4)->setFocus();
            QCoreApplication::processEvents();
            {
                // The write lasts as long as this object: the inner block ends it before the
                // second OK.
                teste::EscritaOutraEstacao outra(S());
                // Without the lock the first OK would simply store the entry.
                QVERIFY(outra.Segura());
                demo_->mensagens.Limpa();
                QTest::mouseClick(f->Ok(), Qt::LeftButton);
                QCoreApplication::processEvents();
                // Copied now, because the list is cleared before the second OK.
                numeros = demo_->mensagens.Numeros();
                if (!demo_->mensagens.chamadas.empty()) texto = demo_->mensagens.chamadas.back().texto;
                visivel = f->isVisible();
                dia = f->Dia()->text();
                valor = f->Valor()->text();
                reduzido1 = f->Reduzido(1)->text();
                reduzido2 = f->Reduzido(2)->text();
                historico1 = f->Historico(1)->text();
                historico3 = f->Historico(3)->text();
                duranteAEspera = Lancamentos();
            }
            // The other station done: OK again stores the entry and closes the card.
            demo_->mensagens.Limpa();
            // Nothing is typed again, so the values stored prove that the card kept its fields.
            QTest::mouseClick(f->Ok(), Qt::LeftButton);
            feito = true;
        });
        QVERIFY(AbreFichaInsercao(S(), kLote, &lote, nullptr));
        QVERIFY(feito);

        // Comparing the whole list also rules out a second message.
        QCOMPARE(numeros, std::vector<int>{MsgFichaOutraEstacaoGravando});
        QCOMPARE(texto, std::string("Outra estação está gravando nesta empresa e o lançamento não pôde ser gravado agora; "
                                    "nada foi alterado. A ficha continua com o que foi digitado: confirme de novo em "
                                    "instantes."));
        QVERIFY(visivel);
        QCOMPARE(dia, QStringLiteral("10"));
        QCOMPARE(valor, QStringLiteral("123,45"));
        QCOMPARE(reduzido1, QString::fromStdString(reduzidos_[0]));
        QCOMPARE(reduzido2, QString::fromStdString(reduzidos_[1]));
        QCOMPARE(historico1, QStringLiteral("Aluguel de marco"));
        QCOMPARE(historico3, QStringLiteral("Aluguel de marco"));
        QCOMPARE(duranteAEspera, antes);
        // The refusal is an expected answer, not an error to be recorded.
        QVERIFY(demo_->erros.registros.empty());

        // Stored once, by the second OK.
        QCOMPARE(Lancamentos(), antes + 1);
        QCOMPARE(lote.linhas.size(), size_t(1));
        // Also places the table on the entry, whose fields are read below.
        QVERIFY(LocalizaLancamento(S(), 1, lote.linhas[0], 0, 0, -1, true));
        db::Tabela& t = *S().Fonte.TabLancamentos;
        // "123,45" was typed with a decimal comma.
        QCOMPARE(t.Campo(campos::Lancamentos::Valor).ComoDouble(), 123.45);
        QCOMPARE(t.Campo(campos::Lancamentos::Dia).ComoLong(), 10LL);
        QCOMPARE(t.Campo(campos::Lancamentos::Contabilizado).ComoTexto(), std::string("S"));
    }
};

QTEST_MAIN(TesteFichaEscritaOcupada)
#include "lanficha_escrita_ocupada_test.moc"
