// The register of standard entries and the masks of the account groups opened while another
// station's save holds the file of their list (two other stations as processes: one reading it,
// the other's save waiting at its commit behind that read). The list kept out is told in the
// program's words and the window closes, never shown short or empty (nine empty masks the close
// would store over the real ones); the save in, the window shows the list.
#include "data/CamposTabelas.h"
#include "entries/ui/LanPadrao.h"
#include "platform/RegistroErros.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/workbook/Pasta.h"
#include "platform/workbook/ui/GradePlanilha.h"
#include "registry/ui/frmMascara.h"
#include "support/ArquivosRetidos.h"
#include "support/SessaoDemoTeste.h"

#include <QDialog>
#include <QTest>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace ledra;
using namespace ledra::ui;
namespace cp = ledra::db::campos;

class TesteListaLeituraRecusada : public QObject {
    Q_OBJECT

    std::unique_ptr<teste::SessaoDemo> demo_;
    Sessao& S() { return demo_->S(); }
    std::vector<std::string> Textos() const {
        std::vector<std::string> r;
        for (const auto& c : demo_->mensagens.chamadas) r.push_back(std::to_string(c.numero) + " " + c.texto);
        return r;
    }
    // One standard entry, code 5, debiting the first analytic account.
    void GravaPadrao() {
        db::Tabela& p = *S().Fonte.TabPlano;
        long conta = 0;
        for (p.MoveFirst(); !p.Eof() && !conta; p.MoveNext())
            if (p.Campo(cp::Plano::Tipo).ComoTexto() == "A") conta = static_cast<long>(p.Campo(cp::Plano::Codigo).ComoLong());
        db::Tabela& t = *S().Fonte.TabLancaPad;
        t.AddNew();
        t.Define(cp::LancaPad::Registro, db::Valor(5));
        t.Define(cp::LancaPad::Documento, db::Valor("DOC5"));
        t.Define(cp::LancaPad::DebCred, db::Valor("D"));
        t.Define(cp::LancaPad::Debite, db::Valor(conta));
        t.Define(cp::LancaPad::HstDebi1, db::Valor("ALUGUEL DO MES"));
        t.Define(cp::LancaPad::HstDebi2, db::Valor(""));
        t.Define(cp::LancaPad::CentroDebi, db::Valor("N"));
        t.Define(cp::LancaPad::Credite, db::Valor(0));
        t.Define(cp::LancaPad::HstCred1, db::Valor(""));
        t.Define(cp::LancaPad::HstCred2, db::Valor(""));
        t.Define(cp::LancaPad::CentroCred, db::Valor("N"));
        t.Define(cp::LancaPad::Valor, db::Valor(150.0));
        t.Update();
    }

private slots:
    void init() {
        demo_ = std::make_unique<teste::SessaoDemo>(3, 60);
        demo_->mensagens.respostaPadrao = RespostaSim;
    }
    void cleanup() { demo_.reset(); }

    void ListaRetidaFechaAJanelaComAMensagem() {
        struct Caso {
            const char* nome;
            teste::ArquivosRetidos::Arquivo arquivo;  // the file of the window's list
            std::function<std::unique_ptr<QDialog>(Sessao&)> cria;
            // the list shown once it is read
            std::function<bool(QDialog&, Sessao&)> mostraALista;
        };
        const std::vector<Caso> casos{
            {"standard entries", teste::ArquivosRetidos::Arquivo::Gerencial,
             [](Sessao& s) { return std::make_unique<LanPadrao>(s, nullptr); },
             [](QDialog& d, Sessao&) {
                 planilha::Pasta& g = static_cast<LanPadrao&>(d).Grade()->SS();
                 return !g.RowHidden(5) && g.TextRC(5, 1) == "DOC5";
             }},
            {"masks of the groups", teste::ArquivosRetidos::Arquivo::Basico,
             [](Sessao& s) { return std::make_unique<frmMascara>(s); },
             [](QDialog& d, Sessao& s) {
                 db::Tabela& f = *s.TabFontes;
                 f.Index("PrimaryKey");
                 f.Seek("=", {db::Valor(static_cast<long>(s.FonteAtual))});
                 const std::string grupo1 = f.Campo(cp::Fontes::Mascara1).ComoTexto();
                 return !grupo1.empty() && static_cast<frmMascara&>(d).Grade()->SS().TextRC(1, 2) == grupo1;
             }},
        };
        for (const Caso& c : casos) {
            init();
            GravaPadrao();
            S().Conexao->LiberaLeituras();
            Sessao onde;
            onde.PastaRaiz = S().PastaRaiz;
            onde.PastaDados = S().PastaDados;
            onde.PastaPrograma = S().PastaPrograma;
            onde.FonteAtual = S().FonteAtual;
            onde.AnoAtual = S().AnoAtual;
            onde.MesAtual = S().MesAtual;
            demo_->FechaSessao();  // nothing of this process open across the forks
            teste::ArquivosRetidos retidos(onde, c.arquivo);
            QVERIFY2(retidos.Prontas(), c.nome);
            demo_->AbreSessao(3);
            demo_->mensagens.respostaPadrao = RespostaSim;
            RegistroErrosArquivo relator(S().PastaRaiz / "Lista.Log", &demo_->mensagens);
            RegistroErros* const erros = S().Erros;
            S().Erros = &relator;
            S().Conexao->LiberaLeituras();
            demo_->mensagens.Limpa();

            QVERIFY2(retidos.Retem(), c.nome);
            std::unique_ptr<QDialog> d = c.cria(S());
            d->show();
            QTRY_VERIFY_WITH_TIMEOUT(!d->isVisible(), 20000);
            d.reset();
            S().Conexao->LiberaLeituras();
            QVERIFY2(retidos.Solta(), c.nome);
            QCOMPARE(Textos(), std::vector<std::string>{teste::kTextoLeituraRecusada});
            S().Erros = erros;

            // the save in, the window shows its list
            demo_->mensagens.Limpa();
            d = c.cria(S());
            d->show();
            d->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(d.get()));
            QVERIFY2(d->isVisible(), c.nome);
            QVERIFY2(c.mostraALista(*d, S()), c.nome);
            QVERIFY(demo_->mensagens.chamadas.empty());
            d.reset();
            cleanup();
        }
    }
};

QTEST_MAIN(TesteListaLeituraRecusada)
#include "lista_leitura_recusada_test.moc"
