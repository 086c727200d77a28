// The DIRF account list of a centre on the demo data root, driven as a person would: an empty
// list shows its note, accounts picked through "&Inserir" appear in the grid, and a selection is
// removed after the confirmation.
#include "data/Arquivos.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/workbook/Pasta.h"
#include "platform/workbook/ui/GradePlanilha.h"
#include "registry/ui/frmDirf.h"
#include "shell/SelecaoConta.h"
#include "support/SessaoDemoTeste.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace ledra;
using namespace ledra::ui;

namespace {

// Picks the accounts given, as the account picker would hand them back.
class SeletorFixo : public SeletorConta {
public:
    // Texts in the picker's own format, set by the slot before it clicks Inserir; left empty, they
    // stand for a picker closed with no choice.
    std::vector<std::string> itens;
    void MostraSelectConta(Sessao& s) override {
        s.ItensSelecionados = itens;
        s.RetornoSelecao = itens.empty() ? std::string() : ContaDoTexto(itens.front());
    }
};

}  // namespace

// The slot reads accounts with balances, hands them to the window through the fixed picker and
// counts the stored rows itself. The helpers move the current record and index of the session's
// tables, so a result must be taken before another helper is called.
class TesteFrmDirf : public QObject {
    Q_OBJECT

    std::unique_ptr<teste::SessaoDemo> demo_;
    std::unique_ptr<frmDirf> janela_;
    // Lives in the test object because each new session keeps only its address.
    SeletorFixo seletor_;
    const std::string centro_ = "01.001";

    Sessao& S() { return demo_->S(); }
    // Seeks the centre's first balance and walks the index until the centre changes, the table
    // ends or enough codes are found. Fewer than asked may come back.
    std::vector<long> ContasComSaldo(size_t quantas) {
        std::vector<long> r;
        db::Tabela& t = *S().Fonte.TabSaldosCentro;
        t.Index("Centro");
        t.Seek("=", {db::Valor(centro_)});
        for (; !t.NoMatch() && !t.Eof() && t.Campo("Centro").ComoTexto() == centro_ && r.size() < quantas; t.MoveNext())
            r.push_back(t.Campo("Código").ComoLong());
        return r;
    }
    // Builds the text with the program's own formatter, so that ContaDoTexto and the window can
    // read it back.
    std::string Item(long codigo) {
        db::Tabela& plano = *S().Fonte.TabPlano;
        plano.Index("PrimaryKey");
        plano.Seek("=", {db::Valor(codigo)});
        ContaEscolhida c;
        c.tipo = plano.Campo("Tipo").ComoTexto();
        c.codigo = codigo;
        c.reduzido = plano.Campo("Reduzido").ComoTexto();
        c.conta = plano.Campo("Conta").ComoTexto();
        return TextoEscolhaConta(c);
    }
    // Counts in the table instead of the grid, which shows that insertions and removals were
    // really stored.
    long Listadas() {
        long n = 0;
        db::Tabela& t = *S().Fonte.TabCentrosCta;
        t.Index("Centro");
        t.Seek("=", {db::Valor(centro_)});
        for (; !t.NoMatch() && !t.Eof() && t.Campo("Centro").ComoTexto() == centro_; t.MoveNext()) ++n;
        return n;
    }

private slots:
    void init() {
        demo_ = std::make_unique<teste::SessaoDemo>();
        S().Seletor = &seletor_;
        db::Tabela& t = *S().Fonte.TabCentrosCta;
        t.Index("Centro");
        // Empties the list whatever the demo data holds, since the slot begins with the empty
        // note. Going back to the first row each time avoids depending on where a deletion leaves
        // the cursor.
        while (!t.Vazia()) {
            t.MoveFirst();
            t.Delete();
        }
    }
    void cleanup() {
        // The window works on the demo's session, so it is destroyed first.
        janela_.reset();
        demo_.reset();
    }

    void InsereEDeletaPelaJanela() {
        const auto contas = ContasComSaldo(2);
        // Checked before the indexing below, which needs both accounts.
        QCOMPARE(int(contas.size()), 2);
        janela_ = std::make_unique<frmDirf>(S(), centro_);
        janela_->show();
        QVERIFY(QTest::qWaitForWindowExposed(janela_.get()));
        QCOMPARE(janela_->windowTitle(), QStringLiteral("DIRF: Relação de Contas - [Centro 01.001]"));
        QTRY_VERIFY(janela_->RotuloVazio()->isVisible());
        QVERIFY(!janela_->BotaoDeletar()->isEnabled());
        QVERIFY(janela_->BotaoInserir()->isEnabled());

        // Given in the reverse of the order found, so the grid's order is not simply the one in
        // which they were read.
        seletor_.itens = {Item(contas[1]), Item(contas[0])};
        QTest::mouseClick(janela_->BotaoInserir(), Qt::LeftButton);
        QCOMPARE(Listadas(), 2L);
        QVERIFY(!janela_->RotuloVazio()->isVisible());
        QVERIFY(janela_->BotaoDeletar()->isEnabled());
        planilha::Pasta& p = janela_->Grade()->SS();
        // Column 4 carries the internal code, and the lower one is expected in row 1 whichever was
        // picked first.
        QCOMPARE(static_cast<long>(p.NumberRC(1, 4)), std::min(contas[0], contas[1]));

        // Rows 1 to 2, columns 1 to 3: the code column lies outside the selection, yet both
        // accounts must go.
        janela_->Grade()->SetSelection(1, 1, 2, 3);
        // The answer is queued before the click, because the confirmation is asked while the click
        // is being handled.
        demo_->mensagens.respostas = {RespostaSim};
        QTest::mouseClick(janela_->BotaoDeletar(), Qt::LeftButton);
        QCOMPARE(Listadas(), 0L);
        QVERIFY(janela_->RotuloVazio()->isVisible());
        QVERIFY(!janela_->BotaoDeletar()->isEnabled());
        janela_->close();
    }
};

QTEST_MAIN(TesteFrmDirf)
#include "frm_dirf_test.moc"
