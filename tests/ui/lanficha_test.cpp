// The insertion card on the demo company, with the centre boxes shown: a two-sided entry with a
// split typed as a person would, saved posted; the journal, the split rows and the balances of the
// account, its parents and its centres hold it. A posting that fails leaves nothing.
#include "core/Contas.h"
#include "data/Arquivos.h"
#include "data/CamposTabelas.h"
#include "data/CatalogoTabelas.h"
#include "data/Localiza.h"
#include "entries/ConfiguracaoUsuario.h"
#include "entries/ui/LanFicha.h"
#include "entries/ui/LanCentro.h"
#include "entries/ui/LanFichaJanela.h"
#include "entries/ui/LanOpcionais.h"
#include "entries/ui/LanPadrao.h"
#include "registry/ui/CadastroSis.h"
#include "platform/ui/TeclasDaJanela.h"
#include "platform/ui/VoltaDoTeclado.h"
#include "platform/workbook/ui/GradePlanilha.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "support/JanelaTeste.h"
#include "support/SeletorContaFixo.h"
#include "support/LoteFichaFalso.h"
#include "support/ProgressoComGancho.h"
#include "support/SessaoDemoTeste.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QTableWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace campos = ledra::db::campos;

using namespace ledra;
using namespace ledra::ui;
using db::Valor;

using LoteFalso = teste::LoteFichaFalso;

class TesteLanFicha : public QObject {
    Q_OBJECT

    std::unique_ptr<teste::SessaoDemo> demo_;
    static constexpr int kLote = 77;
    static constexpr int kMes = 3;

    Sessao& S() { return demo_->S(); }

    struct Conta {
        long codigo = 0;
        std::string reduzido, numero;
        std::vector<std::string> centros;  // its balance rows other than "00.000"
    };
    Conta comCentros_, semCentros_;

    double Campo(long codigo, int campo) {
        if (!LocalizaConta(S(), Valor(codigo), 3, true)) return -1;
        return S().Fonte.TabPlano->Campo(campo).ComoDouble();
    }
    double Debito(long codigo) { return Campo(codigo, db::PosicaoMesPlano(kMes, db::ColunaMes::Debito)); }
    double Credito(long codigo) { return Campo(codigo, db::PosicaoMesPlano(kMes, db::ColunaMes::Credito)); }
    double DebitoCentro(long codigo, const std::string& centro) {
        if (!LocalizaSaldoCentro(S(), 1, codigo, centro, true)) return -1;
        return S().Fonte.TabSaldosCentro->Campo(db::PosicaoMesSaldoCentros(kMes, db::ColunaMes::Debito)).ComoDouble();
    }
    long Pai(long codigo) {
        if (!LocalizaConta(S(), Valor(codigo), 3, true)) return 0;
        std::string n = S().Fonte.TabPlano->Campo(campos::Plano::Conta).ComoTexto();
        while (true) {
            const auto p = n.rfind('.');
            if (p == std::string::npos) return 0;
            n = n.substr(0, p);
            if (LocalizaConta(S(), Valor(n), 1, true))
                return S().Fonte.TabPlano->Campo(campos::Plano::Codigo).ComoLong();
        }
    }
    long Lancamentos() { return static_cast<long>(S().Fonte.TabLancamentos->RecordCount()); }


    // Types the whole entry on the insertion card (past its day and amount when they are typed).
    void DigitaLancamento(LanFichaJanela* f, bool diaEValor = true) {
        if (diaEValor) {
            teste::DigitaEmFoco(f->Dia(), "10");
            teste::DigitaEmFoco(f->Valor(), "100,00");
        }
        teste::DigitaEmFoco(f->Reduzido(1), QString::fromStdString(comCentros_.reduzido));
        teste::DigitaEmFoco(f->Historico(1), "Rateio de despesas");
        QComboBox* c = f->Centro(1);
        for (int k = 0; k < 3; ++k) {
            c->setFocus();
            QCoreApplication::processEvents();
            c->lineEdit()->selectAll();
            QTest::keyClicks(c->lineEdit(), QString::fromStdString(comCentros_.centros[static_cast<size_t>(k)]));
            QTest::keyClick(c->lineEdit(), Qt::Key_Return);
        }
        teste::DigitaEmFoco(f->Reduzido(2), QString::fromStdString(semCentros_.reduzido));
        teste::DigitaEmFoco(f->Historico(3), "Rateio de despesas");
        f->Historico(4)->setFocus();
        QCoreApplication::processEvents();
    }

    // The account picker of these tests on the screen: a modal window of its own (the card lends
    // it the keys), which answers with `conta` when accepted and with nothing when closed.
    struct SeletorNaTela : SeletorConta {
        Conta conta;
        void MostraSelectConta(Sessao& s) override {
            QDialog janela(QApplication::activeWindow());
            janela.setWindowTitle(QStringLiteral("Seleção de Conta"));
            if (janela.exec() != QDialog::Accepted) {
                s.RetornoSelecao.clear();
                return;
            }
            teste::SeletorContaFixo fixo;
            fixo.conta = conta.numero;
            fixo.reduzido = conta.reduzido;
            fixo.codigo = conta.codigo;
            fixo.MostraSelectConta(s);
        }
    };

    // Runs `passo` on the next modal window over the card `ficha` once it is up and active.
    static QTimer* QuandoSobre(QWidget* ficha, std::function<void(QWidget*)> passo) {
        auto* t = new QTimer;
        t->setInterval(10);
        QObject::connect(t, &QTimer::timeout, [t, ficha, passo] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w || w == ficha || !w->isVisible()) return;
            t->stop();
            t->deleteLater();
            w->activateWindow();
            (void)QTest::qWaitForWindowActive(w);
            passo(w);
        });
        t->start();
        return t;
    }
    // A key pressed in the box `caixa` as a person does, once the box has the keys.
    static void TeclaNaCaixa(QWidget* caixa, Qt::Key tecla) {
        const auto naCaixa = [caixa] {
            QWidget* w = QApplication::focusWidget();
            return w && w->window() == caixa;
        };
        (void)QTest::qWaitFor(naCaixa, 2000);
        QTest::keyClick(naCaixa() ? QApplication::focusWidget() : caixa, tecla);
    }
    // A button of the card by its caption or its tip, on the row of `perto` when given.
    static QPushButton* BotaoDaFicha(LanFichaJanela* f, const QString& texto, QWidget* perto = nullptr) {
        for (QPushButton* b : f->findChildren<QPushButton*>()) {
            if (b->text() != texto && !b->toolTip().startsWith(texto)) continue;
            if (!perto || (b->parentWidget() == perto->parentWidget() &&
                           std::abs(b->geometry().center().y() - perto->geometry().center().y()) < perto->height() / 2))
                return b;
        }
        return nullptr;
    }
    // The caret put `n` characters into the field, as a person does with Home and the arrows.
    static void CursorEm(QLineEdit* e, int n) {
        QTest::keyClick(e, Qt::Key_Home);
        for (int k = 0; k < n; ++k) QTest::keyClick(e, Qt::Key_Right);
    }
    // The window the companion card belongs to, as the program's main window is the batch window's:
    // with an owner the card is a tool window, whose access keys the window's own rule presses
    // (platform/ui/TeclasDaJanela.h), as on the screen.
    std::unique_ptr<QWidget> dono_;
    QWidget* Dono() {
        if (!dono_) {
            dono_ = std::make_unique<QWidget>();
            dono_->setWindowTitle(QStringLiteral("LEDRA - Contabilidade Gerencial"));
            dono_->resize(900, 600);
        }
        if (!dono_->isVisible()) dono_->show();
        return dono_.get();
    }
    // The companion card of the batch in edit, on its entry `atual`, active (null when it is not).
    LanFichaJanela* FichaAtivaEmEdicao(LoteFalso& lote, long atual) {
        lote.atual = atual;
        lote.edicao = true;
        AbreFichaCompanheira(S(), kLote, &lote, Dono());
        LanFichaJanela* f = FichaDoLote(kLote);
        if (!f) return nullptr;
        f->activateWindow();
        return QTest::qWaitForWindowActive(f) ? f : nullptr;
    }
    void GravaHistorico(long codigo, const std::string& texto) {
        db::Tabela& t = *S().Fonte.TabHistoricos;
        t.Index("PrimaryKey");
        t.Seek("=", {Valor(codigo)});
        if (!t.NoMatch()) t.Delete();
        t.AddNew();
        t.Define(campos::Historicos::Codigo, Valor(codigo));
        t.Define(campos::Historicos::Descricao, Valor(texto));
        t.Update();
    }

private slots:
    void initTestCase() {
        // the keys go back to the card as a box over it closes, and a chord of Alt from a field is
        // the card's, as in the program
        InstalaVoltaDoTeclado();
        InstalaRegraDasTeclas();
        demo_ = std::make_unique<teste::SessaoDemo>(kMes);
        ConfiguracaoUsuario& cfg = ConfiguracaoDoUsuario(S());
        cfg.Opcoes.DesativaCentros = false;
        cfg.Opcoes.ContabilizaInsercao = true;
        cfg.Opcoes.PermiteDiferenca = true;
        cfg.Opcoes.FormatoTexto = 0;
        // An analytic account with three centres, and one without centres, both with reduced codes.
        db::Tabela& p = *S().Fonte.TabPlano;
        p.Index("PrimaryKey");
        std::vector<Conta> analiticas;
        for (p.MoveFirst(); !p.Eof(); p.MoveNext()) {
            if (p.Campo(campos::Plano::Tipo).ComoTexto() != "A" ||
                p.Campo(campos::Plano::Reduzido).ComoTexto().empty() ||
                p.Campo(campos::Plano::Deletado).ComoTexto() == "S")
                continue;
            Conta c{static_cast<long>(p.Campo(campos::Plano::Codigo).ComoLong()),
                    p.Campo(campos::Plano::Reduzido).ComoTexto(),
                    p.Campo(campos::Plano::Conta).ComoTexto(),
                    {}};
            if (p.Campo(campos::Plano::FlagCentro).ComoTexto() == "S") c.centros.push_back("S");
            analiticas.push_back(c);
        }
        for (Conta& c : analiticas) {
            const bool temCentros = !c.centros.empty();
            c.centros.clear();
            if (temCentros) {
                db::Tabela& sc = *S().Fonte.TabSaldosCentro;
                if (LocalizaSaldoCentro(S(), 1, c.codigo, "", true))
                    for (; !sc.Eof() && sc.Campo(campos::SaldoCentros::Codigo).ComoLong() == c.codigo; sc.MoveNext())
                        if (sc.Campo(campos::SaldoCentros::Centro).ComoTexto() != "00.000" &&
                            sc.Campo(campos::SaldoCentros::Centro).ComoTexto().size() == 6)
                            c.centros.push_back(sc.Campo(campos::SaldoCentros::Centro).ComoTexto());
                if (c.centros.size() >= 3 && comCentros_.codigo == 0) comCentros_ = c;
            } else if (semCentros_.codigo == 0) {
                semCentros_ = c;
            }
        }
        QVERIFY(comCentros_.codigo > 0);
        QVERIFY(semCentros_.codigo > 0);
    }
    void cleanup() {
        // the owner of the companion cards is the program's main window only while a card is tested
        if (dono_) dono_->hide();
    }
    void cleanupTestCase() {
        dono_.reset();
        demo_.reset();
    }

    void InsercaoComDivisaoContabilizada() {
        LoteFalso lote;
        const long antes = Lancamentos();
        const long pai = Pai(comCentros_.codigo);
        QVERIFY(pai > 0);
        const double debConta = Debito(comCentros_.codigo), debPai = Debito(pai);
        const double credConta = Credito(semCentros_.codigo);
        std::map<std::string, double> centros;
        for (int k = 0; k < 3; ++k) centros[comCentros_.centros[k]] = DebitoCentro(comCentros_.codigo, comCentros_.centros[k]);
        const double geral = DebitoCentro(comCentros_.codigo, "00.000");
        const double paiCentro = DebitoCentro(pai, comCentros_.centros[0]);

        bool feito = false;
        teste::QuandoModal([&](QWidget* w) {
            auto* f = qobject_cast<LanFichaJanela*>(w);
            QVERIFY(f);
            teste::FechaAoSair fecha{f};
            QCOMPARE(f->windowTitle(), QString("Ficha de Lançamento: NOVA - [Lote 077]"));
            QVERIFY(f->Centro(1)->isVisibleTo(f));
            DigitaLancamento(f);
            QCOMPARE(f->Centro(1)->count(), 3);
            QTest::mouseClick(f->Ok(), Qt::LeftButton);
            feito = true;
        });
        QVERIFY(AbreFichaInsercao(S(), kLote, &lote, nullptr));
        QVERIFY(feito);
        QVERIFY(lote.inseridos);
        QCOMPARE(Lancamentos(), antes + 1);
        QCOMPARE(lote.linhas.size(), size_t(1));
        const long registro = lote.linhas[0];
        QVERIFY(LocalizaLancamento(S(), 1, registro, 0, 0, -1, true));
        db::Tabela& t = *S().Fonte.TabLancamentos;
        QCOMPARE(t.Campo(campos::Lancamentos::Lote).ComoLong(), (long long)kLote);
        QCOMPARE(t.Campo(campos::Lancamentos::Dia).ComoLong(), 10LL);
        QCOMPARE(t.Campo(campos::Lancamentos::DebCred).ComoTexto(), std::string("A"));
        QCOMPARE(t.Campo(campos::Lancamentos::Debite).ComoLong(), (long long)comCentros_.codigo);
        QCOMPARE(t.Campo(campos::Lancamentos::Credite).ComoLong(), (long long)semCentros_.codigo);
        QCOMPARE(t.Campo(campos::Lancamentos::CentroDebi).ComoTexto(), std::string("S"));
        QCOMPARE(t.Campo(campos::Lancamentos::Contabilizado).ComoTexto(), std::string("S"));
        QCOMPARE(t.Campo(campos::Lancamentos::Valor).ComoDouble(), 100.0);

        // Split rows: the catch-all takes the cent the three equal parts leave.
        std::map<std::string, double> divisao;
        db::Tabela& c = *S().Fonte.TabCentrosLancamento;
        QVERIFY(LocalizaCentroLancamento(S(), 1, registro, "D", "", true));
        for (; !c.Eof() && c.Campo(campos::CentrosLan::Lancamento).ComoLong() == registro &&
               c.Campo(campos::CentrosLan::Lado).ComoTexto() == "D";
             c.MoveNext())
            divisao[c.Campo(campos::CentrosLan::Centro).ComoTexto()] = c.Campo(campos::CentrosLan::Valor).ComoDouble();
        QCOMPARE(divisao.size(), size_t(4));
        QCOMPARE(divisao["00.000"], 0.01);
        for (const auto& [k, v] : centros) QCOMPARE(divisao[k], 33.33);

        // Balances: the account, its parent and its centres.
        QCOMPARE(Debito(comCentros_.codigo), debConta + 100);
        QCOMPARE(Debito(pai), debPai + 100);
        QCOMPARE(Credito(semCentros_.codigo), credConta + 100);
        for (const auto& [k, v] : centros) QCOMPARE(DebitoCentro(comCentros_.codigo, k), v + 33.33);
        QCOMPARE(DebitoCentro(comCentros_.codigo, "00.000"), geral + 0.01);
        // A parent without that centre's row gets it from the posting.
        QCOMPARE(DebitoCentro(pai, comCentros_.centros[0]), (paiCentro < 0 ? 0 : paiCentro) + 33.33);
    }

    // Each field entered by Tab selects from its start as many characters as the card's table
    // gives it (2 of the day, 7 of the document, 20 of the value, 5 of a reduced code, 20 of an
    // account, 50 of a history line), here the whole of what it holds: a text typed over it
    // replaces it, and "Ok" stores the typed text alone (a history of 28 characters overtyped
    // "NOVO" was stored "NOVO" and the old text's last 8 characters).
    void CampoEntradoPorTabSelecionaOQueATabelaDa() {
        struct Caso {
            const char* qual;
            QLineEdit* (*campo)(LanFichaJanela*);
            QString antes, depois;
            int selecionados;
        };
        const QString conta = QString::fromStdString(semCentros_.numero);
        // the value and the account keep what the entry has (its split and its side rest on them)
        const Caso casos[] = {
            {"dia", [](LanFichaJanela* f) { return f->Dia(); }, "15", "12", 2},
            {"documento", [](LanFichaJanela* f) { return f->Documento(); }, "NF12345", "AB", 7},
            {"valor", [](LanFichaJanela* f) { return f->Valor(); }, "100,00", "100", 6},
            {"histórico 1", [](LanFichaJanela* f) { return f->Historico(1); }, "DIVIDENDOS A PAGAR AO SOCIO", "NOVO", 27},
            {"histórico 2", [](LanFichaJanela* f) { return f->Historico(2); },
             "COMPLEMENTO DO HISTORICO DE VENDA A PRAZO", "NOVO 2", 41},
            {"conta 2", [](LanFichaJanela* f) { return f->Conta(2); }, conta, conta, static_cast<int>(conta.size())},
            {"histórico 3", [](LanFichaJanela* f) { return f->Historico(3); }, "NOVO HISTORICO DE MERCADORIAS", "NOVO 3", 29},
            {"histórico 4", [](LanFichaJanela* f) { return f->Historico(4); },
             QString(50, QLatin1Char('H')), "NOVO 4", 50},
        };
        // the document and the second history lines shown
        OpcoesFicha& opcoes = ConfiguracaoDoUsuario(S()).Opcoes;
        const OpcoesFicha antes = opcoes;
        opcoes.DesativaDocumento = false;
        opcoes.DesativaHistorico2 = false;
        const auto volta = qScopeGuard([&] { opcoes = antes; });
        LoteFalso lote;
        bool feito = false;
        teste::QuandoModal([&](QWidget* w) {
            auto* f = qobject_cast<LanFichaJanela*>(w);
            QVERIFY(f);
            teste::FechaAoSair fecha{f};
            DigitaLancamento(f);
            for (const Caso& c : casos) teste::DigitaEmFoco(c.campo(f), c.antes);
            f->Dia()->setFocus();
            QCoreApplication::processEvents();
            for (const Caso& c : casos) {
                QLineEdit* campo = c.campo(f);
                // into the field by Tab, from the control before it
                campo->setFocus();
                QCoreApplication::processEvents();
                QTest::keyClick(campo, Qt::Key_Backtab);
                QTRY_VERIFY2(!campo->hasFocus(), c.qual);
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                QTRY_VERIFY2(campo->hasFocus(), c.qual);
                QCOMPARE(campo->selectionStart(), 0);
                QCOMPARE(campo->selectedText().size(), c.selecionados);
                QTest::keyClicks(campo, c.depois);
                QCOMPARE(campo->text(), c.depois);
            }
            QTest::mouseClick(f->Ok(), Qt::LeftButton);
            feito = true;
        });
        QVERIFY(AbreFichaInsercao(S(), kLote, &lote, nullptr));
        QVERIFY(feito);
        QCOMPARE(lote.linhas.size(), size_t(1));
        QVERIFY(LocalizaLancamento(S(), 1, lote.linhas[0], 0, 0, -1, true));
        db::Tabela& t = *S().Fonte.TabLancamentos;
        QCOMPARE(t.Campo(campos::Lancamentos::Dia).ComoLong(), 12LL);
        QCOMPARE(t.Campo(campos::Lancamentos::Documento).ComoTexto(), std::string("AB"));
        QCOMPARE(t.Campo(campos::Lancamentos::Valor).ComoDouble(), 100.0);
        QCOMPARE(t.Campo(campos::Lancamentos::Credite).ComoLong(), (long long)semCentros_.codigo);
        QCOMPARE(t.Campo(campos::Lancamentos::HstDebi1).ComoTexto(), std::string("NOVO"));
        QCOMPARE(t.Campo(campos::Lancamentos::HstDebi2).ComoTexto(), std::string("NOVO 2"));
        QCOMPARE(t.Campo(campos::Lancamentos::HstCred1).ComoTexto(), std::string("NOVO 3"));
        QCOMPARE(t.Campo(campos::Lancamentos::HstCred2).ComoTexto(), std::string("NOVO 4"));
    }

    // A bad value is answered as the person leaves its field (Tab or Enter, whatever comes next),
    // and the focus goes back to that field; nothing is stored.
    void ValorRecusadoAoSairVoltaAoCampo() {
        struct Caso {
            const char* qual;
            QLineEdit* (*campo)(LanFichaJanela*);
            const char* digitado;
            Qt::Key saida;
        };
        const Caso casos[] = {
            {"valor", [](LanFichaJanela* f) { return f->Valor(); }, "xx", Qt::Key_Tab},
            {"valor com Enter", [](LanFichaJanela* f) { return f->Valor(); }, "1,2,3", Qt::Key_Return},
            {"reduzido", [](LanFichaJanela* f) { return f->Reduzido(1); }, "99999", Qt::Key_Tab},
            {"conta", [](LanFichaJanela* f) { return f->Conta(2); }, "9.9.9", Qt::Key_Tab},
        };
        const long antes = Lancamentos();
        for (const Caso& c : casos) {
            LoteFalso lote;
            bool feito = false;
            teste::QuandoModal([&](QWidget* w) {
                auto* f = qobject_cast<LanFichaJanela*>(w);
                QVERIFY(f);
                teste::FechaAoSair fecha{f};
                QLineEdit* campo = c.campo(f);
                teste::DigitaEmFoco(campo, QString::fromUtf8(c.digitado));
                demo_->mensagens.Limpa();
                QTest::keyClick(campo, c.saida);
                QTRY_VERIFY2(!demo_->mensagens.Numeros().empty(), c.qual);
                QTRY_VERIFY2(campo->hasFocus(), c.qual);
                QTest::qWait(20);
                QVERIFY2(campo->hasFocus(), c.qual);
                QCOMPARE(demo_->mensagens.Numeros().size(), size_t(1));
                feito = true;
            });
            AbreFichaInsercao(S(), kLote, &lote, nullptr);
            QVERIFY2(feito, c.qual);
        }
        QCOMPARE(Lancamentos(), antes);
    }

    // The insertion card closed by its close box (Alt+F4 does the same) asks 5590 when a field
    // differs from what it showed as it opened: "Cancelar" keeps the card and what was typed, "Não"
    // drops it, "Sim" inserts the entry, and a save refused keeps the card and what was typed. As it
    // opened it asks nothing; its "Cancelar" button and Esc drop what was typed without a question.
    void InsercaoFechadaPelaMolduraPergunta() {
        enum Digitado { Nada, SoValor, Tudo };
        enum Fecho { Moldura, BotaoCancelar, Esc };
        struct Caso {
            const char* nome;
            Digitado digitado;
            Fecho fecho;
            std::vector<int> respostas;  // to 5590, and to a refusal of the save
            bool pergunta, fica, insere;
        };
        const Caso casos[] = {
            {"como abriu", Nada, Moldura, {}, false, false, false},
            {"Cancelar", Tudo, Moldura, {RespostaCancelar}, true, true, false},
            {"Não", Tudo, Moldura, {RespostaNao}, true, false, false},
            {"Sim", Tudo, Moldura, {RespostaSim}, true, false, true},
            {"Sim com a gravação recusada", SoValor, Moldura, {RespostaSim, RespostaOk}, true, true, false},
            {"botão Cancelar", Tudo, BotaoCancelar, {}, false, false, false},
            {"Esc", Tudo, Esc, {}, false, false, false},
        };
        for (const Caso& c : casos) {
            LoteFalso lote;
            const long antes = Lancamentos();
            bool feito = false, ficou = false;
            QString dia, valor;
            teste::QuandoModal([&](QWidget* w) {
                auto* f = qobject_cast<LanFichaJanela*>(w);
                QVERIFY(f);
                teste::FechaAoSair fecha{f};
                if (c.digitado == Tudo) {
                    DigitaLancamento(f);
                } else if (c.digitado == SoValor) {
                    teste::DigitaEmFoco(f->Dia(), "12");
                    teste::DigitaEmFoco(f->Valor(), "55,00");  // no account: the save is refused
                }
                demo_->mensagens.Limpa();
                demo_->mensagens.respostas.assign(c.respostas.begin(), c.respostas.end());
                if (c.fecho == Moldura) f->close();
                else if (c.fecho == BotaoCancelar) QTest::mouseClick(f->Cancela(), Qt::LeftButton);
                else QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                QCoreApplication::processEvents();
                ficou = f->isVisible();
                dia = f->Dia()->text();
                valor = f->Valor()->text();
                feito = true;
            });
            QCOMPARE(AbreFichaInsercao(S(), kLote, &lote, nullptr), c.insere);
            QVERIFY2(feito, c.nome);
            const std::vector<int> mostradas = demo_->mensagens.Numeros();
            QVERIFY2(!mostradas.empty() == c.pergunta, c.nome);
            if (c.pergunta) {
                QCOMPARE(mostradas.front(), MsgFichaFechar);
                QCOMPARE(demo_->mensagens.chamadas.front().texto, MontaTextoMensagem(MsgFichaFechar));
            }
            QVERIFY2(ficou == c.fica, c.nome);
            if (c.fica && c.digitado == SoValor) {
                QCOMPARE(dia, QStringLiteral("12"));
                QCOMPARE(valor, QStringLiteral("55,00"));
            }
            QCOMPARE(Lancamentos(), antes + (c.insere ? 1 : 0));
            QVERIFY2(lote.inseridos == c.insere, c.nome);
        }
    }

    // The card drawn again from the engine while the person is still in a field: a credit history
    // typed (not left by Tab), then the credit side unticked and ticked again by its access key
    // (Alt+2: the tick takes the focus as the program moves it, not as a Tab or a click does) or by
    // the mouse, the debit side unticked and ticked again by Alt+1, the history's own mark clicked
    // twice or its key Alt+F pressed twice (the mark takes no focus), or an account picked for the
    // debit side through its "..." (which takes no focus). The history is taken first, as leaving
    // it by Tab would: it stays on the card, and the keys typed next go on after it (in the
    // history, or once the person is back in it).
    void RedesenhoGuardaOCampoEmDigitacao_data() {
        QTest::addColumn<QString>("caminho");
        QTest::addColumn<bool>("continuaNoCampo");  // the focus stayed in the history
        QTest::newRow("Alt+2 twice") << QStringLiteral("alt2") << false;
        QTest::newRow("credit side clicked twice") << QStringLiteral("clique") << false;
        QTest::newRow("Alt+1 twice") << QStringLiteral("alt1") << false;
        QTest::newRow("the history's mark clicked twice") << QStringLiteral("marca") << true;
        QTest::newRow("Alt+F twice") << QStringLiteral("altF") << true;
        QTest::newRow("debit account picked by its \"...\"") << QStringLiteral("conta") << false;
    }
    void RedesenhoGuardaOCampoEmDigitacao() {
        QFETCH(QString, caminho);
        QFETCH(bool, continuaNoCampo);
        const QString historico = QStringLiteral("Venda a prazo");
        // a batch of multiple entries, whose card ticks the sides
        constexpr int kLoteMultiplo = 78;
        if (!LocalizaCapaLote(S(), 1, kMes, kLoteMultiplo, true)) {
            db::Tabela& capas = *S().Fonte.TabCapaLote;
            capas.AddNew();
            capas.Define(campos::CapaLote::Mes, Valor(kMes));
            capas.Define(campos::CapaLote::Lote, Valor(kLoteMultiplo));
            capas.Define(campos::CapaLote::Descricao, Valor("VENDAS A PRAZO"));
            capas.Define(campos::CapaLote::Dia, Valor(5));
            capas.Define(campos::CapaLote::Deletado, Valor("N"));
            capas.Define(campos::CapaLote::Partida, Valor("M"));
            capas.Update();
        }
        LoteFalso lote;
        teste::SeletorContaFixo seletor;  // the account picker answers with the account with centres
        seletor.conta = comCentros_.numero;
        seletor.reduzido = comCentros_.reduzido;
        seletor.codigo = comCentros_.codigo;
        S().Seletor = &seletor;
        bool feito = false;
        QString depois, digitado;
        teste::QuandoModal([&](QWidget* w) {
            auto* f = qobject_cast<LanFichaJanela*>(w);
            QVERIFY(f);
            teste::FechaAoSair fecha{f};
            QLineEdit* h = f->Historico(3);
            teste::DigitaEmFoco(h, historico);
            QVERIFY(h->hasFocus());
            // keys through the window, as the window system delivers them, so that access keys work
            const auto alt = [f](Qt::Key k) { QTest::keyClick(f->windowHandle(), k, Qt::AltModifier); };
            if (caminho == QStringLiteral("alt2") || caminho == QStringLiteral("alt1")) {
                const Qt::Key k = caminho == QStringLiteral("alt2") ? Qt::Key_2 : Qt::Key_1;
                QCheckBox* lado = f->LadoDC(k == Qt::Key_2 ? 2 : 1);
                alt(k);
                QTRY_VERIFY(!lado->isChecked());
                alt(k);
                QTRY_VERIFY(lado->isChecked());
            } else if (caminho == QStringLiteral("clique")) {
                const QPoint caixa(8, f->LadoDC(2)->height() / 2);  // on the tick's square
                QTest::mouseClick(f->LadoDC(2), Qt::LeftButton, {}, caixa);
                QVERIFY(!f->LadoDC(2)->isChecked());
                QTest::mouseClick(f->LadoDC(2), Qt::LeftButton, {}, caixa);
                QVERIFY(f->LadoDC(2)->isChecked());
            } else if (caminho == QStringLiteral("marca")) {
                // the 8 x 8 square on the history's row
                QWidget* marca = nullptr;
                for (QWidget* m : h->parentWidget()->findChildren<QWidget*>())
                    if (m->size() == QSize(8, 8) && m->isVisible() &&
                        std::abs(m->geometry().center().y() - h->geometry().center().y()) < h->height() / 2)
                        marca = m;
                QVERIFY(marca);
                QTest::mouseClick(marca, Qt::LeftButton);
                QTest::mouseClick(marca, Qt::LeftButton);
            } else if (caminho == QStringLiteral("altF")) {
                alt(Qt::Key_F);
                alt(Qt::Key_F);
            } else {
                QPushButton* reticencias = nullptr;
                for (QPushButton* b : f->findChildren<QPushButton*>())
                    if (b->toolTip().startsWith(QStringLiteral("Selecionar a conta")) &&
                        f->Conta(1)->parentWidget()->isAncestorOf(b))
                        reticencias = b;
                QVERIFY(reticencias);
                QTest::mouseClick(reticencias, Qt::LeftButton);
                QCOMPARE(f->Reduzido(1)->text(), QString::fromStdString(comCentros_.reduzido));
            }
            QCoreApplication::processEvents();
            depois = h->text();
            if (!continuaNoCampo) {
                h->setFocus(Qt::MouseFocusReason);
                QCoreApplication::processEvents();
                h->deselect();
                h->end(false);
            }
            QTRY_VERIFY(h->hasFocus());
            QTest::keyClicks(h, QStringLiteral(" 2"));
            digitado = h->text();
            feito = true;
        });
        AbreFichaInsercao(S(), kLoteMultiplo, &lote, nullptr);
        S().Seletor = nullptr;
        QVERIFY(feito);
        QCOMPARE(depois, historico);
        QCOMPARE(digitado, historico + QStringLiteral(" 2"));
    }

    // A picker or a box the card opens from a field, answered without a pick (Esc, its close),
    // gives the field back as it was: text, caret, nothing selected, and "55" typed at once goes
    // in where the caret was. A field left for the box ("Padrão", "Opcionais", the centres) comes
    // back as its leave left it. A pick puts its text in and enters the field: "55" replaces only
    // what the pick put there. A refused text stays selected.
    void CampoDeVoltaDaCaixa() {
        enum Fecho { Esc, Fechar, Escolha, Nenhuma /* no box opens */ };
        enum Caminho { F3, Reticencias, ReticenciasOutraLinha, ReticenciasDaConta, AltP, CliquePadrao, AltO, Centros };
        struct Caso {
            const char* qual;
            int campo;  // 1 the debit's first history line, 2 its reduced code, 3 the value, 5 its centre box
            Caminho caminho;
            Fecho fecho;
            int comFoco;  // the field with the keys after: as `campo`, 4 the second history line
            const char* esperado;  // its text after "55"
        };
        const std::string red = semCentros_.reduzido;
        const std::string redDigitado = red.substr(0, 2) + "55" + red.substr(2);
        const Caso casos[] = {
            {"F3 no histórico, Esc", 1, F3, Esc, 1, "COMPRA55 DE MASCARAS"},
            {"F3 no histórico, fechado", 1, F3, Fechar, 1, "COMPRA55 DE MASCARAS"},
            {"F3 no histórico, escolhido", 1, F3, Escolha, 1, "55"},
            {"\"...\" do histórico, Esc", 1, Reticencias, Esc, 1, "COMPRA55 DE MASCARAS"},
            {"\"...\" do histórico, escolhido", 1, Reticencias, Escolha, 1, "55"},
            {"\"...\" de outra linha, Esc", 1, ReticenciasOutraLinha, Esc, 1, "COMPRA55 DE MASCARAS"},
            {"\"...\" de outra linha, fechado", 1, ReticenciasOutraLinha, Fechar, 1, "COMPRA55 DE MASCARAS"},
            {"\"...\" de outra linha, escolhido", 1, ReticenciasOutraLinha, Escolha, 4, "55"},
            {"F3 no reduzido, Esc", 2, F3, Esc, 2, redDigitado.c_str()},
            {"F3 no reduzido, fechado", 2, F3, Fechar, 2, redDigitado.c_str()},
            {"F3 no reduzido, escolhido", 2, F3, Escolha, 2, "55"},
            {"\"...\" da conta no reduzido, Esc", 2, ReticenciasDaConta, Esc, 2, redDigitado.c_str()},
            {"\"...\" da conta no histórico, Esc", 1, ReticenciasDaConta, Esc, 2, "55"},
            {"\"...\" da conta no histórico, escolhido", 1, ReticenciasDaConta, Escolha, 2, "55"},
            {"Alt+P, Esc", 1, AltP, Esc, 1, "COMPRA55 DE MASCARAS"},
            {"Alt+P, fechado", 1, AltP, Fechar, 1, "COMPRA55 DE MASCARAS"},
            {"\"Padrão\" clicado, Esc", 1, CliquePadrao, Esc, 1, "COMPRA55 DE MASCARAS"},
            {"Alt+O, Esc", 1, AltO, Esc, 1, "COMPRA55 DE MASCARAS"},
            {"Alt+O, fechado", 1, AltO, Fechar, 1, "COMPRA55 DE MASCARAS"},
            {"Alt+O, Ok", 1, AltO, Escolha, 1, "COMPRA55 DE MASCARAS"},
            {"centros, Esc", 1, Centros, Esc, 1, "COMPRA55 DE MASCARAS"},
            {"centros, fechado", 1, Centros, Fechar, 1, "COMPRA55 DE MASCARAS"},
            {"centros, Ok", 1, Centros, Escolha, 1, "COMPRA55 DE MASCARAS"},
            {"F3 no centro, Esc", 5, F3, Esc, 5, "0551"},
            {"F3 no centro, fechado", 5, F3, Fechar, 5, "0551"},
            {"valor recusado, Alt+P", 3, AltP, Nenhuma, 3, "55"},
            {"valor recusado, Alt+O", 3, AltO, Nenhuma, 3, "55"},
        };
        GravaHistorico(1, "PAGO EM DINHEIRO");
        S().LinhaPorFormulario[42] = 1;
        SeletorNaTela seletor;
        seletor.conta = comCentros_;
        S().Seletor = &seletor;
        const auto semSeletor = qScopeGuard([this] { S().Seletor = nullptr; });
        QStringList falhas;  // every case that fails, named
        for (const Caso& c : casos) {
            LoteFalso lote;
            bool feito = false, abriu = false;
            teste::QuandoModal([&](QWidget* w) {
                auto* f = qobject_cast<LanFichaJanela*>(w);
                QVERIFY(f);
                teste::FechaAoSair fecha{f};
                // an entry with a value and, for the centres, a debit account with centres
                teste::DigitaEmFoco(f->Valor(), QStringLiteral("100,00"));
                if (c.caminho == Centros || c.campo == 5) {
                    teste::DigitaEmFoco(f->Reduzido(1), QString::fromStdString(comCentros_.reduzido));
                    QTest::keyClick(f->Reduzido(1), Qt::Key_Tab);
                }
                const auto linha = [f](int n) {
                    return n == 1 ? f->Historico(1) : n == 2 ? f->Reduzido(1) : n == 4 ? f->Historico(2)
                                                       : n == 5                ? f->Centro(1)->lineEdit()
                                                                               : f->Valor();
                };
                QLineEdit* campo = linha(c.campo);
                QWidget* caixaDoCampo = c.campo == 5 ? static_cast<QWidget*>(f->Centro(1)) : campo;
                if (c.campo == 1) {
                    teste::DigitaEmFoco(campo, QStringLiteral("COMPRA DE MASCARAS"));
                    CursorEm(campo, 6);
                } else if (c.campo == 2) {
                    teste::DigitaEmFoco(campo, QString::fromStdString(red));
                    CursorEm(campo, 2);
                } else if (c.campo == 5) {
                    caixaDoCampo->setFocus();
                    QCoreApplication::processEvents();
                    campo->selectAll();
                    QTest::keyClicks(campo, QStringLiteral("01"));
                    CursorEm(campo, 1);
                } else {
                    teste::DigitaEmFoco(campo, QStringLiteral("12x"));
                }
                S().AbertoParaEdicao = false;
                const QPointer<QTimer> vigia = QuandoSobre(f, [&](QWidget* caixa) {
                    abriu = true;
                    if (c.fecho == Fechar || c.fecho == Nenhuma) {
                        caixa->close();
                    } else if (c.fecho == Esc) {
                        TeclaNaCaixa(caixa, Qt::Key_Escape);
                    } else if (auto* h = qobject_cast<CadastroSis*>(caixa)) {
                        QTest::mouseClick(h->BotaoSelecionar(), Qt::LeftButton);
                    } else if (auto* o = qobject_cast<LanOpcionais*>(caixa)) {
                        QTest::mouseClick(o->BotaoOk(), Qt::LeftButton);
                    } else if (auto* l = qobject_cast<LanCentro*>(caixa)) {
                        QTest::mouseClick(l->Botao("Ok"), Qt::LeftButton);
                    } else if (auto* d = qobject_cast<QDialog*>(caixa)) {
                        d->accept();
                    }
                    // a box that did not close on its own key is closed, and the case fails
                    QTimer::singleShot(500, caixa, [caixa] {
                        if (caixa->isVisible()) caixa->close();
                    });
                });
                demo_->mensagens.Limpa();
                const auto alt = [f](Qt::Key k) { QTest::keyClick(f->windowHandle(), k, Qt::AltModifier); };
                switch (c.caminho) {
                    case F3: QTest::keyClick(caixaDoCampo, Qt::Key_F3); break;
                    case Reticencias:
                        QTest::mouseClick(BotaoDaFicha(f, QStringLiteral("Selecionar o histórico"), campo), Qt::LeftButton);
                        break;
                    case ReticenciasOutraLinha:
                        QTest::mouseClick(BotaoDaFicha(f, QStringLiteral("Selecionar o histórico"), f->Historico(2)),
                                          Qt::LeftButton);
                        break;
                    case ReticenciasDaConta:
                        QTest::mouseClick(BotaoDaFicha(f, QStringLiteral("Selecionar a conta"), f->Conta(1)), Qt::LeftButton);
                        break;
                    case AltP: alt(Qt::Key_P); break;
                    case CliquePadrao: QTest::mouseClick(BotaoDaFicha(f, QStringLiteral("&Padrão")), Qt::LeftButton); break;
                    case AltO: alt(Qt::Key_O); break;
                    case Centros: QTest::mouseClick(f->BotaoCentro(1), Qt::LeftButton); break;
                }
                if (c.fecho == Nenhuma) {
                    // the refusal said, by the button's own press: a box it opened would have been
                    // shown and closed by now
                    QTRY_VERIFY2(!demo_->mensagens.Numeros().empty(), c.qual);
                    QCoreApplication::processEvents();
                    delete vigia.data();
                    if (abriu) {
                        feito = true;
                        falhas << QStringLiteral("%1: a caixa abriu depois da recusa").arg(QString::fromUtf8(c.qual));
                        return;
                    }
                } else {
                    QTRY_VERIFY2(abriu, c.qual);
                }
                QTRY_VERIFY2(QApplication::activeModalWidget() == f, c.qual);
                QLineEdit* comFoco = linha(c.comFoco);
                QWidget* focado = c.comFoco == 5 ? static_cast<QWidget*>(f->Centro(1)) : comFoco;
                feito = true;
                if (!QTest::qWaitFor([focado] { return focado->hasFocus(); }, 2000)) {
                    falhas << QStringLiteral("%1: as teclas não estão no campo").arg(QString::fromUtf8(c.qual));
                    return;
                }
                QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("55"));
                const QString depois = comFoco->text(), texto = f->Historico(1)->text();
                if (depois != QString::fromUtf8(c.esperado))
                    falhas << QStringLiteral("%1: \"%2\"").arg(QString::fromUtf8(c.qual), depois);
                // a pick into another line leaves the line typed in as typed
                if (c.comFoco == 4 && texto != QStringLiteral("COMPRA DE MASCARAS"))
                    falhas << QStringLiteral("%1: a linha digitada ficou \"%2\"").arg(QString::fromUtf8(c.qual), texto);
            });
            AbreFichaInsercao(S(), kLote, &lote, nullptr);
            QVERIFY2(feito, c.qual);
        }
        QVERIFY2(falhas.isEmpty(), qPrintable(falhas.join(QStringLiteral("; "))));
    }

    // What was typed before a picker answered by Esc is what the field's leave checks and the card
    // stores: a history typed, F3, Esc, Tab and Alt+K; a reduced code typed over the account shown,
    // F3, Esc, Tab: the card's side is the account typed, and so is the entry saved. A pick over a
    // code typed shows the account picked, also the one the side held.
    void DigitadoAntesDoSeletorEGravado() {
        SeletorNaTela seletor;
        seletor.conta = comCentros_;
        S().Seletor = &seletor;
        const auto semSeletor = qScopeGuard([this] { S().Seletor = nullptr; });
        LoteFalso lote;
        bool feito = false;
        long naFicha = 0;
        teste::QuandoModal([&](QWidget* w) {
            auto* f = qobject_cast<LanFichaJanela*>(w);
            QVERIFY(f);
            teste::FechaAoSair fecha{f};
            const auto escapa = [f] {
                QuandoSobre(f, [](QWidget* caixa) { TeclaNaCaixa(caixa, Qt::Key_Escape); });
            };
            teste::DigitaEmFoco(f->Valor(), QStringLiteral("100,00"));
            // the debit's account first, then the code of another one typed over it
            teste::DigitaEmFoco(f->Reduzido(1), QString::fromStdString(comCentros_.reduzido));
            teste::DigitaEmFoco(f->Historico(1), QStringLiteral("VENDA"));
            // picked over a code typed, the account the side holds already is what the side shows
            teste::DigitaEmFoco(f->Reduzido(1), QString::fromStdString(semCentros_.reduzido));
            QuandoSobre(f, [](QWidget* caixa) { static_cast<QDialog*>(caixa)->accept(); });
            QTest::keyClick(f->Reduzido(1), Qt::Key_F3);
            QTRY_VERIFY(f->Reduzido(1)->hasFocus());
            QCOMPARE(f->Reduzido(1)->text(), QString::fromStdString(comCentros_.reduzido));
            QCOMPARE(f->Motor().Dados.Codigo[1], comCentros_.codigo);
            // typed again, and the picker given up: the code typed is the side's once left
            teste::DigitaEmFoco(f->Reduzido(1), QString::fromStdString(semCentros_.reduzido));
            escapa();
            QTest::keyClick(f->Reduzido(1), Qt::Key_F3);
            QTRY_VERIFY(f->Reduzido(1)->hasFocus());
            QTest::keyClick(f->Reduzido(1), Qt::Key_Tab);
            QTRY_VERIFY(!f->Reduzido(1)->hasFocus());
            QCOMPARE(f->Reduzido(1)->text(), QString::fromStdString(semCentros_.reduzido));
            naFicha = f->Motor().Dados.Codigo[1];
            teste::DigitaEmFoco(f->Historico(1), QStringLiteral("COMPRA DE MASCARAS"));
            escapa();
            QTest::keyClick(f->Historico(1), Qt::Key_F3);
            QTRY_VERIFY(f->Historico(1)->hasFocus());
            QTest::keyClicks(f->Historico(1), QStringLiteral(" DESCARTAVEIS"));
            QTest::keyClick(f->Historico(1), Qt::Key_Tab);
            teste::DigitaEmFoco(f->Reduzido(2), QString::fromStdString(semCentros_.reduzido));
            teste::DigitaEmFoco(f->Historico(3), QStringLiteral("CAIXA"));
            QTest::keyClick(f->windowHandle(), Qt::Key_K, Qt::AltModifier);
            feito = true;
        });
        QVERIFY(AbreFichaInsercao(S(), kLote, &lote, nullptr));
        QVERIFY(feito);
        QCOMPARE(naFicha, semCentros_.codigo);
        QCOMPARE(lote.linhas.size(), size_t(1));
        QVERIFY(LocalizaLancamento(S(), 1, lote.linhas[0], 0, 0, -1, true));
        db::Tabela& t = *S().Fonte.TabLancamentos;
        QCOMPARE(t.Campo(campos::Lancamentos::Debite).ComoLong(), (long long)semCentros_.codigo);
        QCOMPARE(t.Campo(campos::Lancamentos::HstDebi1).ComoTexto(), std::string("COMPRA DE MASCARAS DESCARTAVEIS"));
    }

    // A field given back by a picker answered by Esc, or entered by a pick, stays so until the
    // person types or clicks: the selection lost while the card waited for the window system's
    // activation (a window manager on a slow machine) is the field's again once the card is active,
    // and the code typed then replaces the one shown instead of going after it.
    void CampoDevolvidoAteACartaAtiva() {
        SeletorNaTela seletor;
        seletor.conta = comCentros_;
        S().Seletor = &seletor;
        const auto semSeletor = qScopeGuard([this] { S().Seletor = nullptr; });
        const QString codigo = QString::fromStdString(comCentros_.reduzido);
        const QString outro = QString::fromStdString(semCentros_.reduzido);
        struct Caso {
            const char* qual;
            bool escolhe;
        };
        for (const Caso c : {Caso{"Esc", false}, Caso{"escolhida", true}}) {
            LoteFalso lote;
            bool feito = false;
            teste::QuandoModal([&](QWidget* w) {
                auto* f = qobject_cast<LanFichaJanela*>(w);
                QVERIFY(f);
                teste::FechaAoSair fecha{f};
                teste::DigitaEmFoco(f->Valor(), QStringLiteral("100,00"));
                teste::DigitaEmFoco(f->Reduzido(1), codigo);
                QTest::keyClick(f->Reduzido(1), Qt::Key_Tab);
                QTest::keyClick(f->Conta(1), Qt::Key_Backtab);  // entered by the person: selected
                QTRY_VERIFY(f->Reduzido(1)->hasFocus());
                QCOMPARE(f->Reduzido(1)->selectedText(), codigo);
                QuandoSobre(f, [&c](QWidget* caixa) {
                    if (c.escolhe) static_cast<QDialog*>(caixa)->accept();
                    else TeclaNaCaixa(caixa, Qt::Key_Escape);
                });
                QTest::keyClick(f->Reduzido(1), Qt::Key_F3);
                QTRY_VERIFY2(QApplication::activeModalWidget() == f && f->Reduzido(1)->hasFocus(), c.qual);
                QCOMPARE(f->Reduzido(1)->selectedText(), codigo);
                // the activation elsewhere for a moment, the selection lost meanwhile, and back
                QWidget outra(f, Qt::Window);
                new QLineEdit(&outra);  // the keys' place there
                outra.show();
                QApplication::setActiveWindow(&outra);
                QTRY_VERIFY(!f->Reduzido(1)->hasFocus());
                f->Reduzido(1)->deselect();
                QApplication::setActiveWindow(f);
                QTRY_VERIFY(f->Reduzido(1)->hasFocus());
                QTest::keyClicks(f->Reduzido(1), outro);
                QCOMPARE(f->Reduzido(1)->text(), outro);
                // typed, the person's own: the next return of the activation leaves it be
                QApplication::setActiveWindow(&outra);
                QTRY_VERIFY(!f->Reduzido(1)->hasFocus());
                f->Reduzido(1)->selectAll();
                QApplication::setActiveWindow(f);
                QTRY_VERIFY(f->Reduzido(1)->hasFocus());
                QCOMPARE(f->Reduzido(1)->selectedText(), outro);
                feito = true;
            });
            AbreFichaInsercao(S(), kLote, &lote, nullptr);
            QVERIFY2(feito, c.qual);
        }
    }

    void PadraoSalvoDaFichaEAplicado() {
        // An empty register opened from the card: only "&Salvar" works, on code 001.
        db::Tabela& lp = *S().Fonte.TabLancaPad;
        while (!lp.Vazia()) {
            lp.MoveFirst();
            lp.Delete();
        }
        LoteFalso lote;
        demo_->mensagens.Limpa();
        demo_->mensagens.respostas = {RespostaSim};
        bool aplicado = false;
        teste::QuandoModal([&](QWidget* w) {
            auto* f = qobject_cast<LanFichaJanela*>(w);
            QVERIFY(f);
            teste::FechaAoSair fecha{f};
            DigitaLancamento(f);
            teste::QuandoModal([&](QWidget* p) {
                auto* r = qobject_cast<LanPadrao*>(p);
                QVERIFY(r);
                teste::FechaAoSair fechaRegistro{r};
                QVERIFY(r->Vazio()->isVisible());
                QVERIFY(!r->Grade()->isVisible());
                QVERIFY(!r->Copiar()->isEnabled());
                QVERIFY(!r->Apagar()->isEnabled());
                QCOMPARE(r->Registro()->text(), QString("001"));
                QTest::mouseClick(r->Salvar(), Qt::LeftButton);
                QCoreApplication::processEvents();  // the turn of the event loop after a click, as in the program
                QVERIFY(r->Grade()->isVisible());
                QVERIFY(r->Copiar()->isEnabled());
                r->Grade()->setFocus();
                QTest::keyClick(r->Grade()->Visao(), Qt::Key_Return);  // "C&opiar" the row just saved
            });
            // The card's entry is replaced by the standard entry chosen (the same entry here).
            f->Valor()->setText("0,00");
            f->Valor()->setFocus();
            QCoreApplication::processEvents();
            f->Historico(1)->setFocus();
            QPushButton* padrao = nullptr;
            for (QPushButton* b : f->findChildren<QPushButton*>())
                if (b->text() == "&Padrão") padrao = b;
            QVERIFY(padrao);
            QTest::mouseClick(padrao, Qt::LeftButton);
            QCoreApplication::processEvents();
            aplicado = f->Valor()->text() == "100,00" && f->Centro(1)->currentText() == "4 Centros";
            QTest::mouseClick(f->Cancela(), Qt::LeftButton);
        });
        QVERIFY(!AbreFichaInsercao(S(), kLote, &lote, nullptr));
        QVERIFY(demo_->mensagens.Mostrou(1143));
        QVERIFY(LocalizaLancaPad(S(), 1, 1, true));
        QCOMPARE(lp.Campo(campos::LancaPad::Debite).ComoLong(), (long long)comCentros_.codigo);
        QCOMPARE(lp.Campo(campos::LancaPad::CentroDebi).ComoTexto(), std::string("S"));
        QVERIFY(aplicado);
    }

    void LimiteDeLinhasDoLote() {
        // 16,299 lines: the insertion card takes exactly one entry, then says 92 "16.300" and closes.
        LoteFalso lote;
        lote.linhas.assign(16299, 0);
        const long antes = Lancamentos();
        demo_->mensagens.Limpa();
        teste::QuandoModal([&](QWidget* w) {
            auto* f = qobject_cast<LanFichaJanela*>(w);
            QVERIFY(f);
            teste::FechaAoSair fecha{f};
            DigitaLancamento(f);
            QTest::mouseClick(f->Proximo(), Qt::LeftButton);
        });
        QVERIFY(AbreFichaInsercao(S(), kLote, &lote, nullptr));
        QCOMPARE(Lancamentos(), antes + 1);
        QCOMPARE(lote.linhas.size(), size_t(16300));
        QVERIFY(demo_->mensagens.Mostrou(92));
        QCOMPARE(demo_->mensagens.chamadas.back().textos[0], std::string("16.300"));
        // A full batch opens no card at all.
        demo_->mensagens.Limpa();
        QVERIFY(!AbreFichaInsercao(S(), kLote, &lote, nullptr));
        QCOMPARE(demo_->mensagens.Numeros(), std::vector<int>{92});
    }

    // A fast typist on a busy machine keys the next entry at once after "Inserir + 1": the day
    // right after Alt+I (the button acts a moment later), the rest while the save lets events
    // through (a slow pump). None of it reaches the entry being stored; the next entry gets it all,
    // in order, once it is shown with the focus in its day, so the day and amount typed are the
    // ones stored. The batch window is not activated under the card meanwhile (it would take the
    // keys): it moves to its last line and takes the keys once the card has closed.
    void InserirMaisUmComOSeguinteDigitadoDeUmaVez() {
        struct LoteQueVigia : LoteFalso {
            bool ativadaSobAFicha = false;
            void LancamentosInseridos() override {
                LoteFalso::LancamentosInseridos();
                ativadaSobAFicha = ativadaSobAFicha || QApplication::activeModalWidget() != nullptr;
            }
        } lote;
        teste::ProgressoComGancho bomba;
        int bombeadas = -1;  // counted from Alt+I
        bomba.aoBombear = [&bombeadas] {
            QThread::msleep(2);  // a loaded machine
            // the rest of the next entry, typed while the save lets the events through
            if (bombeadas >= 0 && bombeadas++ == 0) {
                for (int k = 0; k < 2; ++k) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);  // past the document
                QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("120"));
            }
            QCoreApplication::processEvents();
        };
        S().BarraProgresso = &bomba;
        const auto semBomba = qScopeGuard([this] { S().BarraProgresso = nullptr; });
        bool feito = false;
        teste::QuandoModal([&](QWidget* w) {
            auto* f = qobject_cast<LanFichaJanela*>(w);
            QVERIFY(f);
            teste::FechaAoSair fecha{f};
            DigitaLancamento(f);  // the focus left in the credit's second history line
            QWidget* campo = QApplication::focusWidget();
            QCOMPARE(campo, f->Historico(4));
            bombeadas = 0;
            QTest::keyClick(campo, Qt::Key_I, Qt::AltModifier);
            QTest::keyClicks(campo, QStringLiteral("25"));
            QTRY_COMPARE(lote.linhas.size(), size_t(1));
            QTRY_COMPARE(f->Valor()->text(), QStringLiteral("120"));
            QVERIFY(bombeadas > 0);
            QCOMPARE(f->Dia()->text(), QStringLiteral("25"));
            QVERIFY(f->Valor()->hasFocus());
            QVERIFY(!lote.inseridos);
            QCOMPARE(lote.atual, 1L);  // the batch grid on its last line
            DigitaLancamento(f, false);
            QTest::mouseClick(f->Ok(), Qt::LeftButton);
            feito = true;
        });
        QVERIFY(AbreFichaInsercao(S(), kLote, &lote, nullptr));
        QVERIFY(feito);
        QVERIFY(lote.inseridos);
        QVERIFY(!lote.ativadaSobAFicha);
        QCOMPARE(lote.linhas.size(), size_t(2));
        db::Tabela& t = *S().Fonte.TabLancamentos;
        QVERIFY(LocalizaLancamento(S(), 1, lote.linhas[0], 0, 0, -1, true));
        QCOMPARE(t.Campo(campos::Lancamentos::Dia).ComoLong(), 10LL);
        QCOMPARE(t.Campo(campos::Lancamentos::Valor).ComoDouble(), 100.0);
        QCOMPARE(t.Campo(campos::Lancamentos::HstCred2).ComoTexto(), std::string());
        QVERIFY(LocalizaLancamento(S(), 1, lote.linhas[1], 0, 0, -1, true));
        QCOMPARE(t.Campo(campos::Lancamentos::Dia).ComoLong(), 25LL);
        QCOMPARE(t.Campo(campos::Lancamentos::Valor).ComoDouble(), 120.0);
    }

    // "Inserir + 1" refused (no account typed): the key typed at once after Alt+I was meant for a
    // next entry that does not come. It is dropped, not put into the field the refusal gives back
    // (the day), and what the person types once the refusal is shown goes there alone.
    void InserirMaisUmRecusadoDescartaAsTeclasSeguintes() {
        LoteFalso lote;
        bool feito = false;
        teste::QuandoModal([&](QWidget* w) {
            auto* f = qobject_cast<LanFichaJanela*>(w);
            QVERIFY(f);
            teste::FechaAoSair fecha{f};
            teste::DigitaEmFoco(f->Dia(), "10");
            teste::DigitaEmFoco(f->Valor(), "2000");
            demo_->mensagens.Limpa();
            QTest::keyClick(f->Valor(), Qt::Key_I, Qt::AltModifier);
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("5"));
            QTRY_VERIFY(demo_->mensagens.Mostrou(1140));
            QTRY_VERIFY(!f->Proximo()->isDown());
            QTRY_COMPARE(QApplication::focusWidget(), f->Dia());
            // typed after the refusal: behind any key still held, so it shows what they did
            QTest::keyClicks(f->Dia(), QStringLiteral("7"));
            QTRY_VERIFY(f->Dia()->text().endsWith(QLatin1Char('7')));
            QCOMPARE(f->Dia()->text(), QStringLiteral("7"));
            QVERIFY(lote.linhas.empty());
            feito = true;
        });
        AbreFichaInsercao(S(), kLote, &lote, nullptr);
        QVERIFY(feito);
        QVERIFY(lote.linhas.empty());
    }

    // "Inserir + 1" reached by each road a person takes to it, the next entry's day typed at once
    // after: the entry typed is stored once, as typed, and the day goes to the next entry. Space
    // and Enter on the button: the card's Enter in the credit's last history line moves to it.
    void InserirMaisUmPorCadaCaminho_data() {
        QTest::addColumn<int>("caminho");
        QTest::newRow("Alt+I") << 0;
        QTest::newRow("Espaço no botão") << 1;
        QTest::newRow("Enter no botão") << 2;
        QTest::newRow("clique") << 3;
    }
    void InserirMaisUmPorCadaCaminho() {
        QFETCH(int, caminho);
        LoteFalso lote;
        bool feito = false;
        teste::QuandoModal([&](QWidget* w) {
            auto* f = qobject_cast<LanFichaJanela*>(w);
            QVERIFY(f);
            teste::FechaAoSair fecha{f};
            DigitaLancamento(f);
            QWidget* campo = QApplication::focusWidget();
            QCOMPARE(campo, f->Historico(4));
            if (caminho == 0) {
                QTest::keyClick(campo, Qt::Key_I, Qt::AltModifier);
            } else if (caminho == 3) {
                QTest::mouseClick(f->Proximo(), Qt::LeftButton);
            } else {
                QTest::keyClick(campo, Qt::Key_Return);
                QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f->Proximo()));
                QTest::keyClick(f->Proximo(), caminho == 1 ? Qt::Key_Space : Qt::Key_Return);
            }
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("25"));
            QTRY_COMPARE(lote.linhas.size(), size_t(1));
            QTRY_COMPARE(f->Dia()->text(), QStringLiteral("25"));
            QVERIFY(!f->Proximo()->isDown());
            feito = true;
        });
        QVERIFY(AbreFichaInsercao(S(), kLote, &lote, nullptr));
        QVERIFY(feito);
        QCOMPARE(lote.linhas.size(), size_t(1));
        db::Tabela& t = *S().Fonte.TabLancamentos;
        QVERIFY(LocalizaLancamento(S(), 1, lote.linhas[0], 0, 0, -1, true));
        QCOMPARE(t.Campo(campos::Lancamentos::Dia).ComoLong(), 10LL);
        QCOMPARE(t.Campo(campos::Lancamentos::Valor).ComoDouble(), 100.0);
        QCOMPARE(t.Campo(campos::Lancamentos::HstCred2).ComoTexto(), std::string());
    }

    // Space on "Inserir + 1" and nothing typed after it: the entry is stored, the button is up
    // again and the card takes the next key (Esc closes it), no click needed.
    void EspacoEmInserirMaisUmDeixaAFichaComOTeclado() {
        LoteFalso lote;
        bool fechou = false;
        teste::QuandoModal([&](QWidget* w) {
            auto* f = qobject_cast<LanFichaJanela*>(w);
            QVERIFY(f);
            teste::FechaAoSair fecha{f};
            DigitaLancamento(f);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f->Proximo()));
            QTest::keyClick(f->Proximo(), Qt::Key_Space);
            QTRY_COMPARE(lote.linhas.size(), size_t(1));
            QTRY_VERIFY(!f->Proximo()->isDown());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            QTRY_VERIFY(!f->isVisible());
            fechou = true;
        });
        AbreFichaInsercao(S(), kLote, &lote, nullptr);
        QVERIFY(fechou);
        QCOMPARE(lote.linhas.size(), size_t(1));
    }

    void FichaCompanheiraSegueOCursor() {
        LoteFalso lote;
        const long a = 1, b = 2;
        S().Fonte.TabLancamentos->Index("PrimaryKey");
        S().Fonte.TabLancamentos->MoveFirst();
        lote.linhas = {static_cast<long>(S().Fonte.TabLancamentos->Campo(campos::Lancamentos::Registro).ComoLong())};
        S().Fonte.TabLancamentos->MoveNext();
        lote.linhas.push_back(
            static_cast<long>(S().Fonte.TabLancamentos->Campo(campos::Lancamentos::Registro).ComoLong()));
        lote.atual = b;
        lote.edicao = false;
        AbreFichaCompanheira(S(), kLote, &lote, Dono());
        QVERIFY(FichaAberta(kLote));
        QVERIFY(!lote.novo);
        LanFichaJanela* f = FichaDoLote(kLote);
        QVERIFY(f);
        QVERIFY(f->windowTitle().startsWith("Ficha de Lançamento: 0"));
        QVERIFY(f->windowTitle().endsWith(" - [Lote 077]"));
        QVERIFY(!f->Dia()->isEnabled());  // outside edit mode nothing can be changed
        QVERIFY(f->Proximo()->isEnabled());
        QCOMPARE(f->Motor().Dados.Registro, lote.linhas[1]);
        // Ok+Próximo on the last line goes back to line 1; the batch window then reloads the card.
        QTest::mouseClick(f->Proximo(), Qt::LeftButton);
        QCOMPARE(lote.atual, a);
        AtualizaFicha(kLote);
        QCOMPARE(f->Motor().Dados.Registro, lote.linhas[0]);
        MostraOcultaFicha(kLote, false);
        QVERIFY(!f->isVisible());
        MostraOcultaFicha(kLote, true);
        QVERIFY(f->isVisible());
        FechaFicha(kLote);
        QVERIFY(!FichaAberta(kLote));
        QVERIFY(!lote.novo);  // "ID_01" follows the edit mode, which is off
    }

    // The companion card follows the batch window's cursor while a history is still being typed
    // in it (the person clicked another row: the card lost the activation, not the field). What
    // the field holds counts as a change: 5052 asks before the other entry is drawn over it.
    void FichaCompanheiraPerguntaPeloCampoEmDigitacao() {
        LoteFalso lote;
        db::Tabela& t = *S().Fonte.TabLancamentos;
        t.Index("PrimaryKey");
        // two entries the card may change: shown as not posted while the card is open (the card
        // saves nothing here: "Não" to its question)
        const auto marcaContabilizado = [&](const char* flag) {
            for (long registro : lote.linhas) {
                QVERIFY(LocalizaLancamento(S(), 1, registro, 0, 0, -1, true));
                t.Edit();
                t.Define(campos::Lancamentos::Contabilizado, Valor(flag));
                t.Update();
            }
        };
        for (t.MoveFirst(); !t.Eof() && lote.linhas.size() < 2; t.MoveNext())
            if (t.Campo(campos::Lancamentos::Deletado).ComoTexto() != "S")
                lote.linhas.push_back(static_cast<long>(t.Campo(campos::Lancamentos::Registro).ComoLong()));
        QCOMPARE(lote.linhas.size(), size_t(2));
        marcaContabilizado("N");
        LanFichaJanela* f = FichaAtivaEmEdicao(lote, 1);
        QVERIFY(f);
        QVERIFY(f->Historico(1)->isEnabled());
        teste::DigitaEmFoco(f->Historico(1), QStringLiteral("Historico mudado"));
        demo_->mensagens.Limpa();
        demo_->mensagens.respostas = {RespostaNao};
        lote.atual = 2;
        AtualizaFicha(kLote);
        QCOMPARE(demo_->mensagens.Numeros(), std::vector<int>{MsgFichaDescartar});
        QCOMPARE(f->Motor().Dados.Registro, lote.linhas[1]);
        FechaFicha(kLote);
        QVERIFY(!FichaAberta(kLote));
        marcaContabilizado("S");
    }

    // The companion card's "Ok+Próximo" by its key (Alt+X), and what is typed at once (the button
    // acts a moment after its key): the entry shown is stored as typed before the key, and the keys
    // go to the next entry, which the batch window's cursor loads, in the field that had them.
    void OkProximoComOSeguinteDigitadoDeUmaVez() {
        struct LoteQueRecarrega : LoteFalso {
            void MoveLinha(long l) override {
                LoteFalso::MoveLinha(l);
                AtualizaFicha(kLote);  // as the batch window's own selection handling does
            }
        } lote;
        db::Tabela& t = *S().Fonte.TabLancamentos;
        t.Index("PrimaryKey");
        for (t.MoveFirst(); !t.Eof() && lote.linhas.size() < 2; t.MoveNext())
            if (t.Campo(campos::Lancamentos::Deletado).ComoTexto() != "S")
                lote.linhas.push_back(static_cast<long>(t.Campo(campos::Lancamentos::Registro).ComoLong()));
        QCOMPARE(lote.linhas.size(), size_t(2));
        std::vector<std::pair<std::string, std::string>> antes;  // flag and history, put back at the end
        for (long registro : lote.linhas) {
            QVERIFY(LocalizaLancamento(S(), 1, registro, 0, 0, -1, true));
            antes.emplace_back(t.Campo(campos::Lancamentos::Contabilizado).ComoTexto(),
                               t.Campo(campos::Lancamentos::HstDebi1).ComoTexto());
            t.Edit();
            t.Define(campos::Lancamentos::Contabilizado, Valor("N"));
            t.Update();
        }
        const auto devolve = qScopeGuard([&] {
            for (size_t i = 0; i < lote.linhas.size(); ++i) {
                if (!LocalizaLancamento(S(), 1, lote.linhas[i], 0, 0, -1, true)) continue;
                t.Edit();
                t.Define(campos::Lancamentos::Contabilizado, Valor(antes[i].first));
                t.Define(campos::Lancamentos::HstDebi1, Valor(antes[i].second));
                t.Update();
            }
        });
        LanFichaJanela* f = FichaAtivaEmEdicao(lote, 1);
        QVERIFY(f);
        teste::DigitaEmFoco(f->Historico(1), QStringLiteral("Primeiro"));
        QTest::keyClick(f->Historico(1), Qt::Key_X, Qt::AltModifier);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Segundo"));
        QTRY_COMPARE(f->Motor().Dados.Registro, lote.linhas[1]);
        QTRY_COMPARE(f->Historico(1)->text(), QStringLiteral("Segundo"));
        QVERIFY(LocalizaLancamento(S(), 1, lote.linhas[0], 0, 0, -1, true));
        QCOMPARE(t.Campo(campos::Lancamentos::HstDebi1).ComoTexto(), std::string("Primeiro"));
        demo_->mensagens.respostas = {RespostaNao};
        FechaFicha(kLote);
        QVERIFY(!FichaAberta(kLote));
    }

    // "Ok+Próximo" of the companion card (a tool window beside the batch window) by each road a
    // person takes to it, the next entry typed at once after it, and the button taken again the
    // same way: each press moves the batch cursor once and stores the entry shown as typed before
    // it, and the keys typed on reach the same field of the next entry, entered as the card's reload
    // enters it (its text selected, so that they replace it). After a click, or Space or Enter on
    // the button, that field is the one the person left for the button.
    void OkProximoPorCadaCaminho_data() {
        QTest::addColumn<int>("caminho");
        QTest::newRow("Alt+X") << 0;
        QTest::newRow("clique") << 1;
        QTest::newRow("Espaço no botão") << 2;
        QTest::newRow("Enter no botão") << 3;
    }
    void OkProximoPorCadaCaminho() {
        QFETCH(int, caminho);
        struct LoteQueConta : LoteFalso {
            int movidas = 0;
            void MoveLinha(long l) override {
                ++movidas;
                LoteFalso::MoveLinha(l);
                AtualizaFicha(kLote);  // as the batch window's own selection handling does
            }
        } lote;
        namespace lan = campos::Lancamentos;
        db::Tabela& t = *S().Fonte.TabLancamentos;
        t.Index("PrimaryKey");
        // three entries of both sides without centres, shown as not posted while the card is open
        for (t.MoveFirst(); !t.Eof() && lote.linhas.size() < 3; t.MoveNext())
            if (t.Campo(lan::Deletado).ComoTexto() != "S" && t.Campo(lan::DebCred).ComoTexto() == "A" &&
                t.Campo(lan::CentroDebi).ComoTexto() != "S" && t.Campo(lan::CentroCred).ComoTexto() != "S")
                lote.linhas.push_back(static_cast<long>(t.Campo(lan::Registro).ComoLong()));
        QCOMPARE(lote.linhas.size(), size_t(3));
        struct Guardado {
            std::string contabilizado, historico;
            double valor;
        };
        std::vector<Guardado> antes;
        for (long registro : lote.linhas) {
            QVERIFY(LocalizaLancamento(S(), 1, registro, 0, 0, -1, true));
            antes.push_back({t.Campo(lan::Contabilizado).ComoTexto(), t.Campo(lan::HstCred2).ComoTexto(),
                             t.Campo(lan::Valor).ComoDouble()});
            t.Edit();
            t.Define(lan::Contabilizado, Valor("N"));
            t.Update();
        }
        const auto devolve = qScopeGuard([&] {
            if (FichaAberta(kLote)) {
                demo_->mensagens.respostas = {RespostaNao};
                FechaFicha(kLote);
            }
            for (size_t i = 0; i < lote.linhas.size(); ++i) {
                if (!LocalizaLancamento(S(), 1, lote.linhas[i], 0, 0, -1, true)) continue;
                t.Edit();
                t.Define(lan::Contabilizado, Valor(antes[i].contabilizado));
                t.Define(lan::HstCred2, Valor(antes[i].historico));
                t.Define(lan::Valor, Valor(antes[i].valor));
                t.Update();
            }
        });
        const auto gravado = [&](size_t i) -> QString {
            if (!LocalizaLancamento(S(), 1, lote.linhas[i], 0, 0, -1, true)) return QStringLiteral("(nenhum)");
            if (caminho <= 1) return QString::number(t.Campo(lan::Valor).ComoDouble());
            return QString::fromStdString(t.Campo(lan::HstCred2).ComoTexto()).trimmed().toUpper();
        };
        const QString terceiroAntes = gravado(2);

        LanFichaJanela* f = FichaAtivaEmEdicao(lote, 1);
        QVERIFY(f);
        QVERIFY(f->windowType() == Qt::Tool && f->parentWidget());
        // The button's key and the click come from the value; Space and Enter on the button from the
        // credit's last history line, whose Enter moves on to the button.
        QLineEdit* campo = caminho <= 1 ? f->Valor() : f->Historico(4);
        QVERIFY(campo->isVisible() && campo->isEnabled());
        const QString primeiro = caminho <= 1 ? QStringLiteral("210") : QStringLiteral("ABC");
        const QString segundo = caminho <= 1 ? QStringLiteral("310") : QStringLiteral("DEF");
        const auto aperta = [&] {
            switch (caminho) {
                case 0: QTest::keyClick(f->windowHandle(), Qt::Key_X, Qt::AltModifier); break;
                case 1: QTest::mouseClick(f->Proximo(), Qt::LeftButton); break;
                default:
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                    QTest::keyClick(QApplication::focusWidget(), caminho == 2 ? Qt::Key_Space : Qt::Key_Return);
            }
        };
        teste::DigitaEmFoco(campo, primeiro);
        aperta();
        QTest::keyClicks(QApplication::focusWidget(), segundo);
        // the pointer's second press comes once what was typed is on the screen; keys are typed on
        if (caminho == 1) QTRY_COMPARE(campo->text(), segundo);
        aperta();

        QTRY_COMPARE(f->Motor().Dados.Registro, lote.linhas[2]);
        QTRY_VERIFY(!f->Proximo()->isDown());
        QCOMPARE(lote.movidas, 2);
        QCOMPARE(lote.atual, 3L);
        QCOMPARE(gravado(0), caminho <= 1 ? QStringLiteral("210") : primeiro);
        QCOMPARE(gravado(1), caminho <= 1 ? QStringLiteral("310") : segundo);
        QCOMPARE(gravado(2), terceiroAntes);
        // the third entry waits in the same field, its text selected for what is typed next
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(campo));
        QVERIFY(!campo->text().isEmpty());
        QCOMPARE(campo->selectedText(), campo->text());
        FechaFicha(kLote);
        QVERIFY(!FichaAberta(kLote));
        QCOMPARE(lote.movidas, 2);
    }

    // The card opened by the person takes the keys in its day, the day's text selected, so that a
    // day typed at once replaces it; asked for again while it is shown, with the keys left in
    // another of its fields, it does the same, and the batch window draws nothing new.
    void FichaPedidaEntraNoDia() {
        LoteFalso lote;
        db::Tabela& t = *S().Fonte.TabLancamentos;
        t.Index("PrimaryKey");
        std::map<long, std::string> flags;
        for (t.MoveFirst(); !t.Eof() && lote.linhas.size() < 2; t.MoveNext())
            if (t.Campo(campos::Lancamentos::Deletado).ComoTexto() != "S")
                lote.linhas.push_back(static_cast<long>(t.Campo(campos::Lancamentos::Registro).ComoLong()));
        QCOMPARE(lote.linhas.size(), size_t(2));
        // entries the card may change while it is open, shown as they were afterwards
        const auto marca = [&](bool abertos) {
            for (long registro : lote.linhas) {
                QVERIFY(LocalizaLancamento(S(), 1, registro, 0, 0, -1, true));
                if (abertos) flags[registro] = t.Campo(campos::Lancamentos::Contabilizado).ComoTexto();
                t.Edit();
                t.Define(campos::Lancamentos::Contabilizado, Valor(abertos ? std::string("N") : flags[registro]));
                t.Update();
            }
        };
        marca(true);
        auto volta = qScopeGuard([&] {
            FechaFicha(kLote);
            marca(false);
        });
        lote.atual = 1;
        lote.edicao = true;
        AbreFichaCompanheira(S(), kLote, &lote, Dono());
        LanFichaJanela* f = FichaDoLote(kLote);
        QVERIFY(f);
        QVERIFY(QTest::qWaitForWindowActive(f));
        QTRY_VERIFY(f->Dia()->hasFocus());
        QVERIFY(!f->Dia()->text().isEmpty());
        QCOMPARE(f->Dia()->selectedText(), f->Dia()->text());
        // the person goes to the history, and asks for the card again
        QTest::mouseClick(f->Historico(1), Qt::LeftButton);
        QTRY_VERIFY(f->Historico(1)->hasFocus());
        AbreFichaCompanheira(S(), kLote, &lote, Dono());
        QCOMPARE(FichaDoLote(kLote), f);
        QTRY_VERIFY(f->Dia()->hasFocus());
        QCOMPARE(f->Dia()->selectedText(), f->Dia()->text());
        QTest::keyClicks(f->Dia(), QStringLiteral("07"));
        QCOMPARE(f->Dia()->text(), QStringLiteral("07"));
    }

    // The companion card's entry marked for deletion elsewhere while a change is typed on the card:
    // OK shows 5051 and reloads the card, and the batch window behind it draws that row again from
    // the journal, so that it shows the mark the card now shows.
    void FichaRecarregadaRedesenhaALinhaDoLote() {
        LoteFalso lote;
        db::Tabela& t = *S().Fonte.TabLancamentos;
        t.Index("PrimaryKey");
        for (t.MoveFirst(); !t.Eof() && lote.linhas.size() < 2; t.MoveNext())
            if (t.Campo(campos::Lancamentos::Deletado).ComoTexto() != "S")
                lote.linhas.push_back(static_cast<long>(t.Campo(campos::Lancamentos::Registro).ComoLong()));
        QCOMPARE(lote.linhas.size(), size_t(2));
        const long registro = lote.linhas[1];
        const auto define = [&](int campo, const char* flag) {
            QVERIFY(LocalizaLancamento(S(), 1, registro, 0, 0, -1, true));
            t.Edit();
            t.Define(campo, Valor(flag));
            t.Update();
        };
        const auto marca = [&](const char* flag) { define(campos::Lancamentos::Deletado, flag); };
        // shown as not posted while the card is open (the card saves nothing here)
        QVERIFY(LocalizaLancamento(S(), 1, registro, 0, 0, -1, true));
        const std::string contabilizado = t.Campo(campos::Lancamentos::Contabilizado).ComoTexto();
        define(campos::Lancamentos::Contabilizado, "N");
        LanFichaJanela* f = FichaAtivaEmEdicao(lote, 2);
        QVERIFY(f);
        teste::DigitaEmFoco(f->Historico(1), QStringLiteral("Historico mudado"));
        marca("S");
        demo_->mensagens.Limpa();
        lote.redesenhadas.clear();
        QTest::mouseClick(f->Ok(), Qt::LeftButton);
        QCOMPARE(demo_->mensagens.Numeros(), std::vector<int>{MsgFichaBloqueadaFora});
        QCOMPARE(lote.redesenhadas, std::vector<long>{2});
        QCOMPARE(lote.linhas[1], registro);
        FechaFicha(kLote);
        marca("N");
        define(campos::Lancamentos::Contabilizado, contabilizado.c_str());
    }

    void PostagemQueFalhaNaoDeixaNada() {
        // The parent of the debit account is made analytic: the posting must refuse the entry.
        const long pai = Pai(comCentros_.codigo);
        QVERIFY(LocalizaConta(S(), Valor(pai), 3, true));
        db::Tabela& p = *S().Fonte.TabPlano;
        p.Edit();
        p.Define(campos::Plano::Tipo, Valor("A"));
        p.Update();
        LoteFalso lote;
        const long antes = Lancamentos();
        const double debConta = Debito(comCentros_.codigo);
        const double centro0 = DebitoCentro(comCentros_.codigo, comCentros_.centros[0]);
        demo_->mensagens.Limpa();
        bool ficouAberta = false;
        teste::QuandoModal([&](QWidget* w) {
            auto* f = qobject_cast<LanFichaJanela*>(w);
            QVERIFY(f);
            teste::FechaAoSair fecha{f};
            DigitaLancamento(f);
            QTest::mouseClick(f->Ok(), Qt::LeftButton);
            ficouAberta = f->isVisible();
            QTest::mouseClick(f->Cancela(), Qt::LeftButton);
        });
        QVERIFY(!AbreFichaInsercao(S(), kLote, &lote, nullptr));
        QVERIFY(ficouAberta);
        QVERIFY(demo_->mensagens.Mostrou(1390));
        QVERIFY(demo_->mensagens.Mostrou(MsgFichaPostagemFalhou));
        QCOMPARE(Lancamentos(), antes);
        QVERIFY(lote.linhas.empty());
        QCOMPARE(Debito(comCentros_.codigo), debConta);
        QCOMPARE(DebitoCentro(comCentros_.codigo, comCentros_.centros[0]), centro0);
        QVERIFY(LocalizaConta(S(), Valor(pai), 3, true));
        p.Edit();
        p.Define(campos::Plano::Tipo, Valor("S"));
        p.Update();
    }
};

QTEST_MAIN(TesteLanFicha)
#include "lanficha_test.moc"
