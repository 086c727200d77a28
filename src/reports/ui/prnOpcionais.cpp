/*
 * Shows the print parameters dialog, with one page for the data range, one for options and one for
 * additional information. The rules and values live in a DialogoOpcionais, while the widgets
 * mirror it: events change the state, then Preenche, AtualizaHabilitados or AtualizaArvore bring
 * the screen back in line. The constructor only builds the widgets; the state is configured at the
 * first show, and that must come before anything is filled in. "Executar" copies the boxes into
 * the state and has it store the parameters. The caller learns the outcome from the session's
 * Confirmado, which is true only after an accepted run.
 */
#include "reports/ui/prnOpcionais.h"

#include <algorithm>
#include <optional>

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "data/Arquivos.h"
#include "platform/RegistroErros.h"
#include "platform/Sessao.h"
#include "platform/db/ErroBanco.h"
#include "platform/ui/SelecaoAoEntrar.h"
#include "registry/ui/CadastroCcu.h"
#include "shell/ui/JanelaSeletor.h"
#include "shell/ui/SelectData.h"
#include "shell/ui/SelectLote.h"

namespace ledra::ui {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }

// The options tree shows its ticks as icons drawn here instead of Qt's own item check boxes, so a
// node changes only through AlternaNo and the state, never by the tree itself.
QIcon IconeCaixa(bool marcada) {
    QPixmap p(14, 14);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setPen(Qt::black);
    g.setBrush(Qt::white);
    g.drawRect(1, 1, 11, 11);
    if (marcada) {
        g.setPen(QPen(Qt::black, 2));
        g.drawLine(3, 7, 6, 10);
        g.drawLine(6, 10, 11, 3);
    }
    return QIcon(p);
}

}  // namespace

prnOpcionais::prnOpcionais(Sessao& sessao, QWidget* pai)
    : QDialog(pai), s_(sessao), estado_(std::make_unique<DialogoOpcionais>(sessao)) {
    setObjectName("prnOpcionais");
    setWindowTitle(QStringLiteral("Parâmetros para impressão"));
    // Cleared before anything else, so that every way out of the dialog other than a successful
    // Executa leaves the answer unconfirmed.
    s_.Confirmado = false;
    auto* raiz = new QVBoxLayout(this);
    abas_ = new QTabWidget(this);
    abas_->setObjectName("ssTabs");
    raiz->addWidget(abas_);

    // Makes one text box and files it under its index, which is the same in campos_, tags_ and the
    // state's Campos. A size of 0 leaves Qt's default length. The event filter is what gives the
    // box its check on leaving and its F3. Indices for which no box is made, such as 7 or 10, stay
    // null, hence the null tests in the loops over campos_.
    auto campo = [this](int indice, QWidget* pai, int tamanho) {
        auto* e = new QLineEdit(pai);
        e->setObjectName(QStringLiteral("txtDados%1").arg(indice));
        if (tamanho > 0) e->setMaxLength(tamanho);
        SelecionaAoEntrar(e, {.logo = true});
        e->installEventFilter(this);
        campos_[static_cast<size_t>(indice)] = e;
        return e;
    };

    // page 1 "&Base de dados"
    auto* base = new QWidget;
    auto* g1 = new QGridLayout(base);
    frmPeriodo_ = new QGroupBox(QStringLiteral("Período dos lançamentos"), base);
    {
        auto* l = new QHBoxLayout(frmPeriodo_);
        l->addWidget(new QLabel(QStringLiteral("De"), frmPeriodo_));
        l->addWidget(campo(4, frmPeriodo_, 10));
        l->addWidget(new QLabel(QStringLiteral("Até"), frmPeriodo_));
        l->addWidget(campo(5, frmPeriodo_, 10));
    }
    frmPagina_ = new QGroupBox(QStringLiteral("Página inicial"), base);
    (new QHBoxLayout(frmPagina_))->addWidget(campo(6, frmPagina_, 5));
    frmContas_ = new QGroupBox(QStringLiteral("Seleção de contas"), base);
    {
        auto* l = new QGridLayout(frmContas_);
        // The modes count from 1, so entry 0 is a filler and option i sits in grid row i - 1.
        const char* textos[] = {"", "&Todos os registros", "&Lista :", "&De :", "&Contas marcadas (selecionadas)",
                                "&Grupos marcados (selecionados)"};
        for (int i = 1; i <= 5; ++i) {
            auto* b = new QRadioButton(QString::fromUtf8(textos[i]), frmContas_);
            b->setObjectName(QStringLiteral("optPlano%1").arg(i));
            b->installEventFilter(this);
            // The click goes to the state first and the enabling is then worked out from it:
            // choosing option 2 opens box 1, choosing option 3 opens boxes 2 and 3.
            connect(b, &QRadioButton::clicked, this, [this, i] {
                if (preenchendo_) return;
                estado_->EscolheModoContas(i);
                AtualizaHabilitados();
            });
            optPlano_[static_cast<size_t>(i)] = b;
            l->addWidget(b, i - 1, 0);
        }
        // Placed beside the option each box belongs to: the list box spans both columns in the row
        // of option 2, the two range boxes share the row of option 3.
        l->addWidget(campo(1, frmContas_, 0), 1, 1, 1, 2);
        l->addWidget(campo(2, frmContas_, 18), 2, 1);
        l->addWidget(campo(3, frmContas_, 18), 2, 2);
    }
    frmGrupos_ = new QGroupBox(QStringLiteral("Seleção de grupos"), base);
    picGrau_ = new QGroupBox(QStringLiteral("Grau"), base);
    picApuracao_ = new QGroupBox(QStringLiteral(" Saldo antes  da Apuração"), base);
    {
        auto* lg = new QHBoxLayout(frmGrupos_);
        auto* lgr = new QGridLayout(picGrau_);
        auto* la = new QHBoxLayout(picApuracao_);
        lgr->addWidget(new QLabel(QStringLiteral("Inicial"), picGrau_), 0, 0);
        lgr->addWidget(new QLabel(QStringLiteral("Final "), picGrau_), 1, 0);
        for (int g = 1; g <= 9; ++g) {
            auto* c = new QCheckBox(QStringLiteral("&%1").arg(g), frmGrupos_);
            c->setObjectName(QStringLiteral("chkGrupo%1").arg(g));
            connect(c, &QCheckBox::toggled, this, [this, g](bool b) {
                // toggled is also emitted by setChecked, so without this test Preenche would send
                // its own values back to the state as if the user had ticked them.
                if (preenchendo_) return;
                estado_->MarcaGrupo(g, b);
                AtualizaHabilitados();
            });
            chkGrupo_[static_cast<size_t>(g)] = c;
            lg->addWidget(c);
            // Each group has two degree boxes, the initial one under g and the final one under g +
            // 10. For group 3 these are txtGrau3 in row 0 and txtGrau13 in row 1, both in column
            // 3.
            for (int k : {g, g + 10}) {
                auto* e = new QLineEdit(picGrau_);
                e->setObjectName(QStringLiteral("txtGrau%1").arg(k));
                e->setMaxLength(1);
                e->setFixedWidth(24);
                ConfereAoDeixar(e);
                e->installEventFilter(this);
                graus_[static_cast<size_t>(k)] = e;
                lgr->addWidget(e, k == g ? 0 : 1, g);
            }
            auto* a = new QCheckBox(QStringLiteral("---->"), picApuracao_);
            a->setObjectName(QStringLiteral("chkAntes%1").arg(g));
            connect(a, &QCheckBox::toggled, this, [this, g](bool b) {
                // No refresh is needed after this write: no rule in AtualizaHabilitados depends on
                // these marks.
                if (!preenchendo_) estado_->SaldoAntesMarcado[static_cast<size_t>(g)] = b;
            });
            chkAntes_[static_cast<size_t>(g)] = a;
            la->addWidget(a);
        }
    }
    frmSelecao_ = new QGroupBox(QStringLiteral("Seleção de dados"), base);
    {
        auto* l = new QGridLayout(frmSelecao_);
        const char* textos[] = {"", "&Todos os registros", "&Lista :", "&De :"};
        for (int i = 1; i <= 3; ++i) {
            auto* b = new QRadioButton(QString::fromUtf8(textos[i]), frmSelecao_);
            b->setObjectName(QStringLiteral("optSelecao%1").arg(i));
            connect(b, &QRadioButton::clicked, this, [this, i] {
                if (preenchendo_) return;
                estado_->EscolheModoSelecao(i);
                AtualizaHabilitados();
            });
            optSelecao_[static_cast<size_t>(i)] = b;
            l->addWidget(b, i - 1, 0);
        }
        l->addWidget(campo(13, frmSelecao_, 0), 1, 1, 1, 2);
        l->addWidget(campo(14, frmSelecao_, 6), 2, 1);
        l->addWidget(campo(15, frmSelecao_, 6), 2, 2);
    }
    g1->addWidget(frmPeriodo_, 0, 0);
    g1->addWidget(frmPagina_, 0, 1);
    g1->addWidget(frmContas_, 1, 0, 1, 2);
    g1->addWidget(frmGrupos_, 2, 0, 1, 2);
    g1->addWidget(picGrau_, 3, 0, 1, 2);
    g1->addWidget(picApuracao_, 4, 0, 1, 2);
    g1->addWidget(frmSelecao_, 5, 0, 1, 2);
    abas_->addTab(base, QStringLiteral("&Base de dados"));

    // page 2 "&Opcionais"
    arvore_ = new QTreeWidget;
    arvore_->setObjectName("Tree");
    arvore_->setHeaderHidden(true);
    arvore_->installEventFilter(this);
    // A click on the node the previous click selected toggles it; a first click only selects.
    connect(arvore_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) {
        if (preenchendo_) return;
        const int no = arvore_->indexOfTopLevelItem(item);
        // indexOfTopLevelItem gives -1 for an item that is not at the top level, and ultimoNo_
        // could hold that same value, so the index is tested before the two are compared.
        cliqueAlternou_ = no >= 0 && no == ultimoNo_;
        ultimoNo_ = no;
        if (cliqueAlternou_) AlternaNo(no);
    });
    // A double click begins with a click: when that click toggled the node, the double click
    // has nothing left to do, so that it toggles its node once.
    connect(arvore_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item, int) {
        if (preenchendo_) return;
        // Double click on node 3 while another was selected: the click only stored 3, so the node
        // is toggled here. With node 3 already selected the click has toggled it, and this step is
        // skipped. The mark is used up either way, so it cannot swallow a later double click.
        const bool jaAlternado = cliqueAlternou_;
        cliqueAlternou_ = false;
        if (!jaAlternado) AlternaNo(arvore_->indexOfTopLevelItem(item));
    });
    abas_->addTab(arvore_, QStringLiteral("&Opcionais"));

    // page 3 "&Informações adicionais"
    auto* info = new QWidget;
    auto* l3 = new QVBoxLayout(info);
    frmArquivo_ = new QGroupBox(QStringLiteral("Seleção de Arquivo"), info);
    (new QHBoxLayout(frmArquivo_))->addWidget(campo(12, frmArquivo_, 0));
    frmFormato_ = new QGroupBox(QStringLiteral("Formatação de Campos"), info);
    {
        auto* l = new QHBoxLayout(frmFormato_);
        cmbFormatacao_ = new QComboBox(frmFormato_);
        cmbFormatacao_->addItems({QStringLiteral("Zeros a esquerda"), QStringLiteral("Brancos a esquerda")});
        cmbSeparador_ = new QComboBox(frmFormato_);
        cmbSeparador_->addItems({QStringLiteral("Nenhum"), QStringLiteral("Tabulação"), QStringLiteral("Vírgula"),
                                 QStringLiteral("Ponto e vírgula")});
        // each label names its box: its letter underlined, Alt and the letter go to the box
        auto* numeros = new QLabel(QStringLiteral("&Números :"), frmFormato_);
        numeros->setBuddy(cmbFormatacao_);
        auto* separador = new QLabel(QStringLiteral("&Separador de campos:"), frmFormato_);
        separador->setBuddy(cmbSeparador_);
        l->addWidget(numeros);
        l->addWidget(cmbFormatacao_);
        l->addWidget(separador);
        l->addWidget(cmbSeparador_);
    }
    frmResultado_ = new QGroupBox(QStringLiteral("Conta resultado"), info);
    (new QHBoxLayout(frmResultado_))->addWidget(campo(8, frmResultado_, 18));
    frmAcumulado_ = new QGroupBox(QStringLiteral("Acumulado"), info);
    (new QHBoxLayout(frmAcumulado_))->addWidget(campo(9, frmAcumulado_, 10));
    for (QWidget* w : {static_cast<QWidget*>(frmArquivo_), static_cast<QWidget*>(frmFormato_),
                       static_cast<QWidget*>(frmResultado_), static_cast<QWidget*>(frmAcumulado_)})
        l3->addWidget(w);
    l3->addStretch(1);
    abas_->addTab(info, QStringLiteral("&Informações adicionais"));

    auto* botoes = new QHBoxLayout;
    executar_ = new QPushButton(QStringLiteral("&Executar"), this);
    executar_->setObjectName("ssExecutar");
    fechar_ = new QPushButton(QStringLiteral("Fechar"), this);
    fechar_->setObjectName("ssFechar");
    // Push buttons in a QDialog are auto-default, so Enter in a box could press one of them. Here
    // Enter in a field means going on to the next control.
    executar_->setAutoDefault(false);
    fechar_->setAutoDefault(false);
    botoes->addStretch(1);
    botoes->addWidget(executar_);
    botoes->addWidget(fechar_);
    raiz->addLayout(botoes);
    connect(executar_, &QPushButton::clicked, this, [this] { Executa(); });
    connect(fechar_, &QPushButton::clicked, this, [this] {
        s_.RetornoSelecao.clear();
        s_.Confirmado = false;
        reject();
    });
    // Until the state is configured nothing may be typed; AtualizaHabilitados later opens the
    // boxes the report uses.
    for (auto* e : campos_)
        if (e) e->setEnabled(false);
}

prnOpcionais::~prnOpcionais() = default;

// Null both for an index out of range and for one that has no box, so the caller must test the
// result.
QLineEdit* prnOpcionais::Campo(int indice) const {
    return indice >= 0 && indice < 21 ? campos_[static_cast<size_t>(indice)] : nullptr;
}

QLineEdit* prnOpcionais::CampoGrau(int indice) const {
    return indice >= 0 && indice < 20 ? graus_[static_cast<size_t>(indice)] : nullptr;
}

void prnOpcionais::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (configurado_) return;
    // Set before the reading starts, so a dialog that is hidden and shown again keeps what the
    // user entered, and a failed reading is not tried a second time.
    configurado_ = true;
    try {
        estado_->Configura();
    } catch (const std::exception& e) {
        // A read that failed (another station's save holding the company's files among them) is
        // told, and the dialog closes unconfirmed: never shown with groups missing or unticked.
        const auto* b = dynamic_cast<const db::ErroBanco*>(&e);
        // Only a database error carries a number; any other exception is recorded under 0. The
        // session may have no error log, hence the test.
        if (s_.Erros) s_.Erros->RegistraErro(b ? b->numero : 0, e.what());
        s_.Confirmado = false;
        // Put off until the event loop runs: exec() starts its loop only after the show has ended,
        // and a reject from inside the show would come too early to end it.
        QTimer::singleShot(0, this, &QDialog::reject);
        return;
    }
    Preenche();
}

// Copies the whole state to the widgets, after Configura and again after each pick. Text in a box
// that the state does not hold is overwritten. While preenchendo_ is set the handlers ignore the
// signals these assignments cause, so a half-filled screen never reaches the state.
void prnOpcionais::Preenche() {
    preenchendo_ = true;
    DialogoOpcionais& d = *estado_;
    setWindowTitle(Q(d.Titulo));
    for (size_t i = 1; i < campos_.size(); ++i)
        if (campos_[i]) campos_[i]->setText(Q(d.Campos[i]));
    for (size_t i = 1; i < graus_.size(); ++i)
        if (graus_[i]) graus_[i]->setText(Q(d.CamposGrau[i]));
    // Qt refuses to uncheck the checked button of an exclusive group, so going from mode 1 to 3
    // the false for option 1 has no effect and the true for option 3 releases it. A mode outside 1
    // to 5 would leave the earlier choice standing.
    for (int i = 1; i <= 5; ++i) optPlano_[static_cast<size_t>(i)]->setChecked(d.ModoContas == i);
    for (int i = 1; i <= 3; ++i) optSelecao_[static_cast<size_t>(i)]->setChecked(d.ModoSelecao == i);
    for (size_t g = 1; g <= 9; ++g) {
        chkGrupo_[g]->setChecked(d.GrupoMarcado[g]);
        chkAntes_[g]->setChecked(d.SaldoAntesMarcado[g]);
    }
    frmSelecao_->setTitle(d.TituloSelecao.empty() ? QStringLiteral("Seleção de dados") : Q(d.TituloSelecao));
    // The limits are the first and last entries of each box, so a value out of range falls on the
    // nearest one: a Separador of 7 selects entry 3, and -1 selects entry 0. An entry added to a
    // box needs its limit raised here.
    cmbFormatacao_->setCurrentIndex(std::clamp(d.Formatacao, 0, 1));
    cmbSeparador_->setCurrentIndex(std::clamp(d.Separador, 0, 3));
    // The page numbers follow the order of the addTab calls. AbaSelecionada counts from 1 and the
    // tab widget from 0, so 2 opens the options page.
    abas_->setTabVisible(0, d.AbaBase);
    abas_->setTabVisible(1, d.AbaOpcoes);
    abas_->setTabVisible(2, d.AbaInformacoes);
    abas_->setCurrentIndex(d.AbaSelecionada - 1);
    // The two rows exclude each other: a report that asks for the balance before closing shows
    // those marks in place of the degrees.
    picApuracao_->setVisible(d.SaldoAntes);
    picGrau_->setVisible(!d.SaldoAntes);
    AtualizaArvore();
    AtualizaHabilitados();
    preenchendo_ = false;
}

// Works out every enabled flag anew from the state and changes nothing in it, so it can be called
// after any change, in any order. Frame and boxes are both set, because Qt keeps a child of a
// disabled frame disabled whatever its own flag.
void prnOpcionais::AtualizaHabilitados() {
    const DialogoOpcionais& d = *estado_;
    auto liga = [](QWidget* w, bool b) {
        if (w) w->setEnabled(b);
    };
    liga(frmPeriodo_, d.Periodo);
    liga(campos_[4], d.Periodo);
    liga(campos_[5], d.Periodo);
    liga(frmPagina_, d.Pagina);
    liga(campos_[6], d.Pagina);
    liga(frmContas_, d.Contas);
    // With SoContasMarcadas only option 4, the marked accounts, can be chosen; the others stay
    // visible but disabled.
    for (int i = 1; i <= 5; ++i) liga(optPlano_[static_cast<size_t>(i)], d.Contas && (!d.SoContasMarcadas || i == 4));
    liga(campos_[1], d.Contas && d.ModoContas == 2);
    liga(campos_[2], d.Contas && d.ModoContas == 3);
    liga(campos_[3], d.Contas && d.ModoContas == 3);
    // GruposSoExibe leaves the frame enabled so the groups read normally, while the check boxes
    // inside are disabled and cannot be changed.
    liga(frmGrupos_, d.Grupos || d.GruposSoExibe);
    for (size_t g = 1; g <= 9; ++g) {
        liga(chkGrupo_[g], d.GrupoHabilitado[g] && !d.GruposSoExibe);
        // A degree can be typed only for a group that is both available and ticked, so unticking
        // group 3 closes boxes 3 and 13 together.
        liga(graus_[g], d.Graus && d.GrupoHabilitado[g] && d.GrupoMarcado[g]);
        liga(graus_[g + 10], d.Graus && d.GrupoHabilitado[g] && d.GrupoMarcado[g]);
        // When the report offers no choice of groups, the group's tick is not asked for; otherwise
        // an unticked group closes its mark too.
        liga(chkAntes_[g], d.SaldoAntes && d.SaldoAntesHabilitado[g] && (!d.Grupos || d.GrupoMarcado[g]));
    }
    liga(picGrau_, d.Graus);
    liga(frmSelecao_, d.Selecao);
    liga(campos_[13], d.Selecao && d.ModoSelecao == 2);
    liga(campos_[14], d.Selecao && d.ModoSelecao == 3);
    liga(campos_[15], d.Selecao && d.ModoSelecao == 3);
    liga(frmArquivo_, d.Arquivo);
    liga(campos_[12], d.Arquivo);
    liga(frmFormato_, d.Formato);
    liga(frmResultado_, d.Resultado);
    liga(campos_[8], d.Resultado);
    liga(frmAcumulado_, d.Acumulado);
    liga(campos_[9], d.Acumulado);
}

void prnOpcionais::AtualizaArvore() {
    // The earlier setting is kept and put back at the end, so a caller that had already blocked
    // the signals still finds them blocked. Only the tree's own signals are held: the item model
    // still tells the view, so the changes are painted.
    const bool bloqueia = arvore_->blockSignals(true);
    const auto n = static_cast<int>(estado_->Opcoes.size());
    // A toggle changes the nodes where they are: the tree rebuilt under the mouse would take the
    // second press of a double click for a new click.
    if (arvore_->topLevelItemCount() != n) {
        // clear() loses the current item, so its row is noted first and selected again if the new
        // list still reaches that far.
        const int atual = arvore_->currentIndex().row();
        arvore_->clear();
        for (const NoOpcao& no : estado_->Opcoes) {
            auto* item = new QTreeWidgetItem(arvore_, {Q(no.texto)});
            item->setData(0, Qt::UserRole, Q(no.chave));
        }
        if (atual >= 0 && atual < n) arvore_->setCurrentItem(arvore_->topLevelItem(atual));
    }
    // Runs for new and existing items alike. Row i must always stand for Opcoes[i], as AlternaNo
    // passes the row on as the index into the state.
    for (int i = 0; i < n; ++i) {
        const NoOpcao& no = estado_->Opcoes[static_cast<size_t>(i)];
        QTreeWidgetItem* item = arvore_->topLevelItem(i);
        item->setText(0, Q(no.texto));
        item->setData(0, Qt::UserRole, Q(no.chave));
        item->setIcon(0, IconeCaixa(no.ligada));
        item->setForeground(0, no.vermelha ? QBrush(QColor(255, 0, 0)) : QBrush(Qt::black));
    }
    arvore_->blockSignals(bloqueia);
}

// Toggles one node in the state and then redraws them all, so a change the state makes to other
// nodes at the same time also shows. A negative row, as given when the tree has no current item,
// is ignored.
void prnOpcionais::AlternaNo(int no) {
    if (no < 0) return;
    estado_->AlternaOpcao(static_cast<size_t>(no));
    AtualizaArvore();
}

// Checks a field being left, giving the state both its present text and the text it had on entry,
// and shows the text the state answers with. True lets the focus go on; false means a field was
// refused and the focus is being sent back.
bool prnOpcionais::SaiCampo(int indice) {
    QLineEdit* e = campos_[static_cast<size_t>(indice)];
    if (!e || verificando_) return true;
    std::string novo;
    {
        // A message raised during the check takes the focus and would start the check again from
        // focus-out; while this mark is set, such a nested call returns at once. The small struct
        // clears the mark even when the check throws, as otherwise no field would be checked
        // again.
        verificando_ = true;
        struct Fim {
            bool& b;
            ~Fim() { b = false; }
        } fim{verificando_};
        novo = estado_->SaiCampo(indice, S(e->text()), S(tags_[static_cast<size_t>(indice)]));
    }
    e->setText(Q(novo));
    if (estado_->CampoRecusado == 0) return true;
    FocaRecusado();
    return false;
}

// Works on the field the state names, which need not be the one just left: "Executar" can be
// refused over a box on another page. With 0 or an index without a box nothing happens.
void prnOpcionais::FocaRecusado() {
    const int i = estado_->CampoRecusado;
    QLineEdit* e = i > 0 && i < static_cast<int>(campos_.size()) ? campos_[static_cast<size_t>(i)] : nullptr;
    if (!e) return;
    // A box on a hidden page cannot take the focus, so its page is brought to the front first.
    for (int t = 0; t < abas_->count(); ++t)
        if (abas_->widget(t)->isAncestorOf(e)) abas_->setCurrentIndex(t);
    // after the focus change under way (a click or Tab into another control) has ended, and past
    // the window system's activation once the message box is gone
    VoltaACaixaRecusada(e);
}

void prnOpcionais::Picker(int indice) {
    // A field's own picker is no leave of the field: it opens without the field's check, on what
    // the field shows. Answered without a pick, the field comes back as it was, what was typed
    // checked as it is left or before "Executar"; a pick fills the fields it names.
    DialogoOpcionais& d = *estado_;
    QLineEdit* campo = indice > 0 && indice < static_cast<int>(campos_.size()) ? campos_[static_cast<size_t>(indice)] : nullptr;
    // Stays empty for an index without a box, such as 20, and semEscolha then has nothing to give
    // back.
    std::optional<CaixaComoEstava> comoEstava;
    if (campo) comoEstava.emplace(campo);
    const auto semEscolha = [&] {
        if (comoEstava) comoEstava->Devolve();
    };
    // The box that gets the focus after a pick. It starts as the one asked for, and the state may
    // name another when the answer fills more than that box.
    int foco = indice;
    switch (indice) {
        case CampoLista:
        case CampoArquivo:
        case CampoListaSelecao: {
            const std::string r = EscolheArquivoModelo(s_, true, campo ? S(campo->text()) : d.Campos[static_cast<size_t>(indice)], "Txt");
            if (r.empty()) return semEscolha();
            d.Campos[static_cast<size_t>(indice)] = r;
            break;
        }
        case CampoContaInicial:
        case CampoContaFinal:
        case CampoResultado:
            if (!EscolheConta(s_, true, true, false, true, false, true)) return semEscolha();
            // The state spreads the answer over its fields, and the screen follows only at the
            // Preenche below.
            foco = d.RespostaContas(indice, s_.RetornoSelecao, s_.ItensSelecionados);
            break;
        case CampoDataInicial:
        case CampoDataFinal:
        case CampoAcumulado: {
            // Opens the calendar on the date now in the box, typed text included, rather than on
            // the last one stored in the state.
            s_.IndiceSelecao = d.SerialInicialData(campo ? S(campo->text()) : d.Campos[static_cast<size_t>(indice)]);
            s_.ParametroForm = 365;
            const std::string r = MostraSelectData(s_, this);
            if (r.empty()) return semEscolha();
            d.RespostaData(indice, r);
            // A date box holds 10 characters, so an answer of 20 fills both ends of the period and
            // the focus goes to the final date. A shorter answer leaves it on the box the calendar
            // was opened from.
            if ((indice == CampoDataInicial || indice == CampoDataFinal) && r.size() == 20) foco = CampoDataFinal;
            break;
        }
        case CampoSelecaoInicial:
        case CampoSelecaoFinal:
            if (d.SelecaoDeLotes) {
                MostraSelectLote(s_, this);
            } else if (d.SelecaoDeCentros) {
                s_.AbertoParaEdicao = false;
                s_.AbertoParaImpressao = false;
                MostraCadastroCcu(s_, this);
            } else {
                return;
            }
            if (s_.RetornoSelecao.empty()) return semEscolha();
            foco = d.RespostaSelecao(indice, s_.ItensSelecionados);
            break;
        // Not a text box: this opens the choice of accounts for the "Contas marcadas" option. No
        // field is filled by it, so it returns before Preenche.
        case 20:
            EscolheConta(s_, false, true, false, true, s_.ParametrosRelatorio.Relatorio == 115, true);
            return;
        default: return;
    }
    Preenche();
    if (QLineEdit* e = campos_[static_cast<size_t>(foco)]) {
        e->setFocus();
        // The picked text becomes the entry text. This is done by hand because a box that already
        // has the focus gets no new FocusIn to record it.
        tags_[static_cast<size_t>(foco)] = e->text();
    }
}

void prnOpcionais::Executa() {
    // Alt+E leaves the field being typed in as a click does: a field or a degree is checked first
    if (RecusaAoDeixar(s_, executar_)) return;
    // Boxes are copied whether enabled or not, and all before GravaParametros, which works on the
    // state and not on the widgets.
    for (size_t i = 1; i < campos_.size(); ++i)
        if (campos_[i]) estado_->Campos[i] = S(campos_[i]->text());
    for (size_t i = 1; i < graus_.size(); ++i)
        if (graus_[i]) estado_->CamposGrau[i] = S(graus_[i]->text());
    estado_->Formatacao = cmbFormatacao_->currentIndex();
    estado_->Separador = cmbSeparador_->currentIndex();
    // On a refusal the dialog stays open with Confirmado still false and the focus sent to the
    // refused field, so the user can correct it and run again.
    if (!estado_->GravaParametros()) {
        FocaRecusado();
        return;
    }
    // Set before accept(), so the answer is in place by the time exec() returns to the caller.
    s_.Confirmado = true;
    accept();
}

// Serves the text boxes, the degree boxes, the account options and the tree. It first finds which
// box the event belongs to, then handles entry, leaving and keys in that order. Returning true
// consumes the key; events not dealt with here go on to QDialog.
bool prnOpcionais::eventFilter(QObject* o, QEvent* e) {
    int indice = -1;
    for (size_t i = 1; i < campos_.size(); ++i)
        if (campos_[i] == o) indice = static_cast<int>(i);
    int grau = -1;
    for (size_t i = 1; i < graus_.size(); ++i)
        if (graus_[i] == o) grau = static_cast<int>(i);
    QLineEdit* caixa = indice > 0 ? campos_[static_cast<size_t>(indice)] : grau > 0 ? graus_[static_cast<size_t>(grau)] : nullptr;
    // Notes the text on entry, which the check on leaving receives as the earlier value. A return
    // of focus recognised by FocoDeVolta is left out, so the box keeps the entry text from before.
    if (caixa && e->type() == QEvent::FocusIn && !FocoDeVolta(caixa, e)) {
        if (indice > 0) tags_[static_cast<size_t>(indice)] = caixa->text();
        else tagsGrau_[static_cast<size_t>(grau)] = caixa->text();
    } else if (caixa && CaixaDeixada(caixa, e)) {
        // Catches the ways of leaving that no key announces, such as a mouse click. The result is
        // not needed here, since a refused field fetches the focus back by itself.
        if (indice > 0) SaiCampo(indice);
        else caixa->setText(Q(estado_->SaiGrau(grau, S(caixa->text()), S(tagsGrau_[static_cast<size_t>(grau)]))));
    } else if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const bool semModificador = (k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == 0;
        // The caption "Fechar" has no marked letter, so Qt gives it no shortcut and Alt+F is
        // answered here.
        if (k->key() == Qt::Key_F && (k->modifiers() & Qt::AltModifier)) {
            s_.Confirmado = false;
            reject();
            return true;
        }
        if (k->key() == Qt::Key_F3 && semModificador) {
            if (indice == 1 || indice == 2 || indice == 3 || indice == 4 || indice == 5 || indice == 9) {
                Picker(indice);
                return true;
            }
            // F3 on an option opens the picker that belongs to it: the list, the first account of
            // the range, or the marking of accounts. On anything else the key is left to the
            // control.
            if (o == optPlano_[2]) Picker(CampoLista);
            else if (o == optPlano_[3]) Picker(CampoContaInicial);
            else if (o == optPlano_[4]) Picker(20);
            else return false;
            return true;
        }
        // Leaving a field by the keyboard: its value is checked before the focus moves, so that a
        // refused one keeps the focus (checked on focus-out, the message would come up with the
        // focus already in the next field).
        const bool avanca = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        if ((avanca || k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) && indice > 0) {
            if (!SaiCampo(indice)) return true;
            // The focus-out that follows checks the field once more; with the tag renewed, that
            // check gets the same text as both earlier and present value.
            tags_[static_cast<size_t>(indice)] = campos_[static_cast<size_t>(indice)]->text();
            // Tab and Backtab are passed on, so Qt moves the focus in the right direction. Enter
            // would move nothing, so the step to the next control is made here and the key
            // consumed.
            if (!avanca) return false;
            focusNextChild();
            return true;
        }
        if (o == arvore_ && k->key() == Qt::Key_Space) {
            AlternaNo(arvore_->currentIndex().row());
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

// Runs the dialog modally and returns when it is closed. The result of exec() is dropped: the
// caller reads Confirmado in the session.
void MostraPrnOpcionais(Sessao& sessao, QWidget* pai) {
    prnOpcionais d(sessao, pai);
    d.exec();
}

}  // namespace ledra::ui
