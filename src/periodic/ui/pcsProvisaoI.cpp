/*
 * Edits a tax-provision model shown as a tree, calculates it, and posts, removes, prints, saves or
 * loads the result. The model holds the data and the tree is a view of it: MostraModelo rebuilds
 * the items and AtualizaTextos refreshes them in place. Selecting a node runs NoClicado, which
 * picks the page of commands and fills the posting-line panel. Printing and posting need both
 * calculation flags of the model, so the calculations come first. mostrando_ mutes the selection
 * and checkbox handlers while code changes the tree or the boxes.
 */
#include "periodic/ui/pcsProvisaoI.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QSet>
#include <QVBoxLayout>

#include <filesystem>
#include <map>
#include <system_error>

#include "core/Textos.h"
#include "data/ApoioRotinas.h"
#include "data/Arquivos.h"
#include "data/RelatorioErros.h"
#include "periodic/Periodicos.h"
#include "periodic/ui/NotasProcesso.h"
#include "periodic/provision/LancamentoProvisao.h"
#include "platform/Progresso.h"
#include "platform/Sessao.h"
#include "platform/text/Codificacao.h"
#include "platform/ui/SelecaoAoEntrar.h"
#include "platform/ui/ServicoMensagensQt.h"
#include "platform/ui/TeclasRetidas.h"
#include "platform/workbook/ui/ImpressaoPlanilha.h"
#include "registry/ui/CadastroSis.h"

namespace ledra::ui {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }

// Item data role that holds the node's key, the one link from a tree item back to its node in the
// model.
constexpr int kPapelChave = Qt::UserRole;

// The lowest byte is red and the third is blue: 0x000080 gives red 128, while 0x800000 gives blue
// 128. Reading the number as an ordinary RGB value would swap the two.
QColor CorBgr(int c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// The "=" in the prefixes matters: "AAA=1" does not begin with "AA=", so groups and accounts are
// told apart. A text shorter than the prefix compares as different.
bool Comeca(const std::string& t, std::string_view p) { return t.compare(0, p.size(), p) == 0; }

}  // namespace

pcsProvisaoI::pcsProvisaoI(Sessao& sessao, QWidget* pai)
    : QDialog(pai), s_(sessao), modelo_(HistoricoPadraoProvisao(sessao)), pasta_(PastaProvisaoPadrao()) {
    setObjectName(QStringLiteral("pcsProvisaoI"));
    setModal(true);

    tree_ = new QTreeWidget(this);
    tree_->setObjectName(QStringLiteral("Tree"));
    tree_->setHeaderHidden(true);
    tree_->setMinimumHeight(170);
    tree_->installEventFilter(this);
    // Runs for the user's own moves through the tree. Code that moves the selection raises
    // mostrando_ and calls NoClicado itself when the page must follow; a null item, as when
    // nothing is current, is ignored.
    connect(tree_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* atual, QTreeWidgetItem*) {
        if (!mostrando_ && atual) NoClicado();
    });
    // Opening or closing a branch swaps the icon of that one item without a full refresh. Only
    // sections carry the folder pair, so groups keep the icon that AtualizaTextos gave them.
    connect(tree_, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* i) {
        const NoProvisao* n = modelo_.No(S(i->data(0, kPapelChave).toString()));
        if (n && n->Secao()) i->setIcon(0, style()->standardIcon(QStyle::SP_DirOpenIcon));
    });
    connect(tree_, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* i) {
        const NoProvisao* n = modelo_.No(S(i->data(0, kPapelChave).toString()));
        if (n && n->Secao()) i->setIcon(0, style()->standardIcon(QStyle::SP_DirClosedIcon));
    });

    ssTabs_ = new QStackedWidget(this);
    ssTabs_->setObjectName(QStringLiteral("ssTabs"));
    // Pages are named from 1 to 8 while the stack counts from 0; Pagina() and NoClicado convert
    // between the two.
    for (int i = 1; i <= 8; ++i) {
        auto* p = new QWidget(ssTabs_);
        p->setObjectName(QStringLiteral("Pagina%1").arg(i));
        ssTabs_->addWidget(p);
    }
    // Box 0 is the exempt amount, 1 the rate of B, 2 the rate of C and 3 the percentage of a group
    // of A. They are made before the pages, whose layouts take them in later.
    for (int i = 0; i <= 3; ++i) {
        auto* t = new QLineEdit(this);
        t->setObjectName(QStringLiteral("txtPorcento%1").arg(i));
        t->setMaxLength(i == 0 ? 14 : 9);
        t->setAlignment(Qt::AlignRight);
        SelecionaAoEntrar(t);
        t->installEventFilter(this);
        txtPorcento_[static_cast<size_t>(i)] = t;
    }
    txtPorcento_[0]->setText(Q(modelo_.Isencao));
    // These texts are only proposals. A rate in a box reaches the model when its "Definir" button
    // is pressed, not when it is typed.
    txtPorcento_[1]->setText(QStringLiteral("15,00000"));
    txtPorcento_[2]->setText(QStringLiteral("10,00000"));
    txtPorcento_[3]->setText(QStringLiteral("32,00000"));

    // Page 1: section A.
    {
        auto* frm = new QGroupBox(QStringLiteral("A. Base de Cálculo"), ssTabs_->widget(0));
        frm->setObjectName(QStringLiteral("frmA_BaseCalculo"));
        auto* periodo = new QGroupBox(QStringLiteral("Período"), frm);
        periodo->setObjectName(QStringLiteral("frmA_Periodo"));
        auto* gp = new QGridLayout(periodo);
        const char* nomes[] = {"", "&1o. Trimestre", "&2o. Trimestre", "&3o. Trimestre", "&4o. Trimestre",
                               "&Mensal", "&Anual", "Ac&umulado"};
        for (int i = 1; i <= 7; ++i) {
            auto* o = new QRadioButton(QString::fromUtf8(nomes[i]), periodo);
            o->setObjectName(QStringLiteral("optA_Periodo%1").arg(i));
            // Only the choice is recorded; "Definir período" is what applies it to the selected
            // node.
            connect(o, &QRadioButton::clicked, this, [this, i] { modelo_.PeriodoEscolhido = i; });
            // Four rows to a column: button 5 lands on row 0 of column 1 and button 7 on row 2,
            // which leaves row 3 free for the opening-balance box.
            gp->addWidget(o, (i - 1) % 4, (i - 1) / 4);
            optPeriodo_[static_cast<size_t>(i)] = o;
        }
        optPeriodo_[5]->setChecked(true);
        chkSaldoInicial_ = new QCheckBox(QStringLiteral("Incluir &saldo inicial"), periodo);
        chkSaldoInicial_->setObjectName(QStringLiteral("chkSaldoInicial"));
        connect(chkSaldoInicial_, &QCheckBox::toggled, this, [this](bool b) {
            // toggled also fires when MostraCamposDoModelo sets the box from a file; without this
            // test the value just read would be sent back as an edit.
            if (mostrando_) return;
            modelo_.DefineSaldoInicial(b);
            AtualizaTextos();
        });
        gp->addWidget(chkSaldoInicial_, 3, 1);
        auto* grupo = new QGroupBox(QStringLiteral("Grupo de contas"), frm);
        grupo->setObjectName(QStringLiteral("frmA_Grupo"));
        auto* gg = new QVBoxLayout(grupo);
        const char* sinais[] = {"", "Adici&onar", "Su&btrair"};
        for (int i = 1; i <= 2; ++i) {
            auto* o = new QRadioButton(QString::fromUtf8(sinais[i]), grupo);
            o->setObjectName(QStringLiteral("optA_Sinal%1").arg(i));
            // Kept in the model for groups still to be inserted; a click here does not touch the
            // selected group.
            connect(o, &QRadioButton::clicked, this, [this, i] { modelo_.SinalNovoGrupo = i; });
            gg->addWidget(o);
            optSinal_[static_cast<size_t>(i)] = o;
        }
        optSinal_[1]->setChecked(true);
        auto* l = new QGridLayout(frm);
        l->addWidget(periodo, 0, 0);
        l->addWidget(grupo, 0, 1);
        l->addWidget(NovoBotao("cmdA_Periodo", QStringLiteral("&Definir período")), 1, 0);
        l->addWidget(NovoBotao("cmdA_Grupo", QStringLiteral("&Inserir grupo")), 1, 1);
        (new QVBoxLayout(ssTabs_->widget(0)))->addWidget(frm);
    }
    // Pages 2 and 3: the rates of B and C, the exempt amount of C.
    auto rotuloPorcento = [this](const char* nome, QLineEdit* campo, QWidget* dono) {
        auto* l = new QLabel(QStringLiteral("&Porcentagem:"), dono);
        l->setObjectName(QString::fromLatin1(nome));
        l->setBuddy(campo);
        return l;
    };
    {
        auto* frm = new QGroupBox(QStringLiteral("B. Cálculo do Imposto"), ssTabs_->widget(1));
        frm->setObjectName(QStringLiteral("frmB_BaseCalculo"));
        auto* indice = new QGroupBox(QStringLiteral("Índice"), frm);
        indice->setObjectName(QStringLiteral("frmB_Porcento"));
        auto* gi = new QHBoxLayout(indice);
        gi->addWidget(rotuloPorcento("lblB_Porcento", txtPorcento_[1], indice));
        gi->addWidget(txtPorcento_[1]);
        gi->addWidget(new QLabel(QStringLiteral("%"), indice));
        gi->addWidget(NovoBotao("cmdB_Definir", QStringLiteral("&Definir")));
        auto* l = new QVBoxLayout(frm);
        l->addWidget(NovoBotao("cmdB_Calcular", QStringLiteral("Calcular Imposto")));
        l->addWidget(indice);
        (new QVBoxLayout(ssTabs_->widget(1)))->addWidget(frm);
    }
    {
        auto* frm = new QGroupBox(QStringLiteral("C. Adicional sobre a Base de Cálculo"), ssTabs_->widget(2));
        frm->setObjectName(QStringLiteral("frmC_Adicional"));
        auto* isencao = new QGroupBox(QStringLiteral("Isenção"), frm);
        isencao->setObjectName(QStringLiteral("frmC_Isencao"));
        auto* gi = new QHBoxLayout(isencao);
        auto* lv = new QLabel(QStringLiteral("&Valor adicional acima de:"), isencao);
        lv->setObjectName(QStringLiteral("lblC_Valor"));
        lv->setBuddy(txtPorcento_[0]);
        gi->addWidget(lv);
        gi->addWidget(txtPorcento_[0]);
        auto* moeda = new QLabel(QStringLiteral("R$"), isencao);
        moeda->setObjectName(QStringLiteral("lblC_Moeda"));
        gi->addWidget(moeda);
        auto* indice = new QGroupBox(QStringLiteral("Índice"), frm);
        indice->setObjectName(QStringLiteral("frmC_Porcento"));
        auto* gp = new QHBoxLayout(indice);
        gp->addWidget(rotuloPorcento("lblC_Porcento", txtPorcento_[2], indice));
        gp->addWidget(txtPorcento_[2]);
        gp->addWidget(new QLabel(QStringLiteral("%"), indice));
        gp->addWidget(NovoBotao("cmdC_Definir", QStringLiteral("&Definir")));
        auto* l = new QVBoxLayout(frm);
        l->addWidget(isencao);
        l->addWidget(indice);
        (new QVBoxLayout(ssTabs_->widget(2)))->addWidget(frm);
    }
    // Page 4: the groups of D and E.
    {
        // One frame serves both D and E. NoClicado changes its title, and the commands work on
        // whichever node is selected.
        frmDE_ = new QGroupBox(this);
        frmDE_->setObjectName(QStringLiteral("frmDE_AdicaoDeducao"));
        auto* l = new QVBoxLayout(frmDE_);
        l->addWidget(NovoBotao("cmdDE_Inserir", QStringLiteral("&Inserir grupo de contas")));
        l->addWidget(NovoBotao("cmdDE_InserirCta", QStringLiteral("Inserir &contas no grupo")));
        l->addWidget(NovoBotao("cmdDE_Remover", QStringLiteral("Remover &grupo de contas")));
        (new QVBoxLayout(ssTabs_->widget(3)))->addWidget(frmDE_);
    }
    // Page 5: section G.
    {
        auto* frm = new QGroupBox(QStringLiteral("G. Provisionar Impostos"), ssTabs_->widget(4));
        frm->setObjectName(QStringLiteral("frmG_Provisao"));
        auto* lote = new QGroupBox(QStringLiteral("Lote 993"), frm);
        lote->setObjectName(QStringLiteral("frmG_Lote993"));
        auto* gl = new QVBoxLayout(lote);
        const char* modos[] = {"", "&Um único lançamento [ F ]", "&Vários lançamentos [B C D E ]"};
        for (int i = 1; i <= 2; ++i) {
            auto* o = new QRadioButton(QString::fromUtf8(modos[i]), lote);
            o->setObjectName(QStringLiteral("optG_Provisao%1").arg(i));
            // The mode is kept as the text "1" or "2", and MostraCamposDoModelo compares it in
            // that form.
            connect(o, &QRadioButton::clicked, this, [this, i] { modelo_.ModoLancamento = std::to_string(i); });
            gl->addWidget(o);
            optProvisao_[static_cast<size_t>(i)] = o;
        }
        optProvisao_[1]->setChecked(true);
        auto* l = new QVBoxLayout(frm);
        l->addWidget(NovoBotao("cmdG_Executar", QStringLiteral("&Executar o processo")));
        l->addWidget(lote);
        l->addWidget(NovoBotao("cmdG_Salvar", QStringLiteral("&Salvar memória de cálculo")));
        (new QVBoxLayout(ssTabs_->widget(4)))->addWidget(frm);
    }
    // Page 6: section F.
    {
        auto* frm = new QGroupBox(QStringLiteral("F. Imposto Devido"), ssTabs_->widget(5));
        frm->setObjectName(QStringLiteral("frmF_Imposto"));
        auto* l = new QVBoxLayout(frm);
        l->addWidget(NovoBotao("cmdF_Calcular", QStringLiteral("Calcular &imposto devido")));
        l->addWidget(NovoBotao("cmdF_Imprimir", QStringLiteral("Imprimir &memória de cálculo")));
        (new QVBoxLayout(ssTabs_->widget(5)))->addWidget(frm);
    }
    // Page 7: a group of A.
    {
        auto* frm = new QGroupBox(QStringLiteral("Grupo de Contas"), ssTabs_->widget(6));
        frm->setObjectName(QStringLiteral("frmX_Grupo"));
        auto* indice = new QGroupBox(QStringLiteral("Índice"), frm);
        indice->setObjectName(QStringLiteral("frmAA_Indice"));
        auto* gi = new QHBoxLayout(indice);
        gi->addWidget(rotuloPorcento("lblAA_Porcento", txtPorcento_[3], indice));
        gi->addWidget(txtPorcento_[3]);
        gi->addWidget(new QLabel(QStringLiteral("%"), indice));
        gi->addWidget(NovoBotao("cmdAA_Porcento", QStringLiteral("&Definir")));
        auto* l = new QVBoxLayout(frm);
        l->addWidget(indice);
        l->addWidget(NovoBotao("cmdAA_Inserir", QStringLiteral("Inserir &contas no grupo")));
        l->addWidget(NovoBotao("cmdAA_Remover", QStringLiteral("Remover &grupo de contas")));
        (new QVBoxLayout(ssTabs_->widget(6)))->addWidget(frm);
    }
    // Page 8: an account.
    {
        auto* frm = new QGroupBox(QStringLiteral("Conta Selecionada"), ssTabs_->widget(7));
        frm->setObjectName(QStringLiteral("frmX_Conta"));
        (new QVBoxLayout(frm))->addWidget(NovoBotao("cmdAAA_Remover", QStringLiteral("Remover co&nta")));
        (new QVBoxLayout(ssTabs_->widget(7)))->addWidget(frm);
    }

    // The posting-line panel.
    picContas_ = new QFrame(this);
    picContas_->setObjectName(QStringLiteral("picContas"));
    picContas_->setFrameStyle(QFrame::Box | QFrame::Sunken);
    {
        auto* g = new QGridLayout(picContas_);
        auto* lados = new QButtonGroup(picContas_);
        // Radio buttons under one parent normally force one of them to stay marked. The
        // non-exclusive group allows both to be clear, which section G needs, and leaves the
        // exclusion to the click handler below.
        lados->setExclusive(false);
        const char* nomes[] = {"", "&1. Debite", "&2. Credite"};
        for (int i = 1; i <= 2; ++i) {
            auto* o = new QRadioButton(QString::fromUtf8(nomes[i]), picContas_);
            o->setObjectName(QStringLiteral("optDC%1").arg(i));
            lados->addButton(o);
            connect(o, &QRadioButton::clicked, this, [this, i] {
                // 3 - i is the other side: 2 for button 1, 1 for button 2.
                optDC_[static_cast<size_t>(3 - i)]->setChecked(false);
                // In a non-exclusive group a click on a marked button clears it, so the mark is
                // put back.
                optDC_[static_cast<size_t>(i)]->setChecked(true);
                // The side goes to the selected node at once, with no confirming button.
                modelo_.DefineLado(ChaveSelecionada(), i == 1 ? "D" : "C");
            });
            g->addWidget(o, 0, i - 1);
            optDC_[static_cast<size_t>(i)] = o;
        }
        const char* rotulos[] = {"", "contra &Partida:", "&Histórico:"};
        const char* dicas[] = {"", "Selecionar conta  [F3]", "Selecionar descrição do histórico [F3]"};
        for (int i = 1; i <= 2; ++i) {
            auto* t = new QLineEdit(picContas_);
            t->setObjectName(QStringLiteral("txtConta%1").arg(i));
            // The same 18 and 50 characters that NoClicado cuts from a node's tag for the account
            // and the history.
            t->setMaxLength(i == 1 ? 18 : 50);
            SelecionaAoEntrar(t);
            t->installEventFilter(this);
            txtConta_[static_cast<size_t>(i)] = t;
            auto* l = new QLabel(QString::fromUtf8(rotulos[i]), picContas_);
            l->setObjectName(QStringLiteral("lblConta%1").arg(i));
            l->setBuddy(t);
            lblConta_[static_cast<size_t>(i)] = l;
            auto* b = new QToolButton(picContas_);
            b->setObjectName(QStringLiteral("cmdPasta%1").arg(i));
            b->setText(QStringLiteral("..."));
            b->setToolTip(QString::fromUtf8(dicas[i]));
            // The focus stays in the box while the button is pressed, so opening the picker does
            // not run SaiDoCampo on a half-typed text.
            b->setFocusPolicy(Qt::NoFocus);
            connect(b, &QToolButton::pressed, this, [this, i] { i == 1 ? EscolheContaLinha() : EscolheHistorico(); });
            cmdPasta_[static_cast<size_t>(i)] = b;
            g->addWidget(l, i, 0);
            g->addWidget(t, i, 1);
            g->addWidget(b, i, 2);
        }
    }

    // The bottom row.
    ssRemocao_ = NovoBotao("ssRemocao", QStringLiteral("&Remoção"));
    auto* ler = NovoBotao("cmdF_Ler", QStringLiteral("&Ler modelo"));
    auto* fechar = NovoBotao("ssFechar", QStringLiteral("Fechar"));
    lblErros_ = new QLabel(QStringLiteral("<a href=\"#\">Ver a lista de erros</a>"), this);
    lblErros_->setObjectName(QStringLiteral("lblErros"));
    lblErros_->setCursor(Qt::PointingHandCursor);
    lblErros_->setVisible(false);
    connect(lblErros_, &QLabel::linkActivated, this, [this] { MostraRelatorioErros(s_, ""); });
    connect(fechar, &QPushButton::clicked, this, &pcsProvisaoI::reject);

    auto* botoes = new QHBoxLayout;
    botoes->addWidget(ler);
    botoes->addWidget(ssRemocao_);
    botoes->addWidget(lblErros_);
    botoes->addStretch(1);
    botoes->addWidget(fechar);
    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(tree_, 1);
    raiz->addWidget(ssTabs_);
    raiz->addWidget(picContas_);
    raiz->addLayout(botoes);

    // The commands. Each leaves the box being typed in first, as a click on its button does, so that
    // an access key reaches the model with the exemption, the account or the history as typed;
    // a refusal of that box stops the command.
    auto liga = [this](const char* nome, auto f) {
        // The button is found by object name, so the names used below must match those given to
        // NovoBotao; an unknown name yields null.
        QPushButton* b = Botao(nome);
        connect(b, &QPushButton::clicked, this, [this, b, f] {
            if (!RecusaAoDeixar(s_, b)) f();
        });
    };
    liga("cmdA_Periodo", [this] {
        // The pattern in these commands: an edit that only alters existing nodes calls
        // AtualizaTextos, and one that adds or removes nodes needs MostraModelo to rebuild the
        // tree.
        if (modelo_.DefinePeriodo(ChaveSelecionada())) AtualizaTextos();
    });
    liga("cmdA_Grupo", [this] {
        // The new group's key comes back, or an empty text when none was inserted. The tree has to
        // be rebuilt before that key can be selected.
        const std::string g = modelo_.InsereGrupoA(ChaveSelecionada());
        if (g.empty()) return;
        MostraModelo();
        SelecionaNo(g);
    });
    liga("cmdAA_Porcento", [this] {
        if (modelo_.DefinePorcentagemGrupo(ChaveSelecionada(), S(txtPorcento_[3]->text()))) AtualizaTextos();
    });
    // The commands that open the account picker: the keys typed at once after them are the
    // picker's, then the tree's; a refusal of the box left drops them (it showed why).
    auto ligaAoSeletor = [this](const char* nome, bool grupoA) {
        QPushButton* b = Botao(nome);
        AcaoQueSegue(b, [this, b, grupoA] {
            if (RecusaAoDeixar(s_, b)) return false;
            InsereContasGrupo(grupoA);
            return true;
        });
    };
    ligaAoSeletor("cmdAA_Inserir", true);
    liga("cmdAA_Remover", [this] { RemoveSelecionado(true); });
    liga("cmdAAA_Remover", [this] { RemoveSelecionado(false); });
    liga("cmdB_Definir", [this] {
        if (modelo_.DefineTaxa("B", S(txtPorcento_[1]->text()))) AtualizaTextos();
    });
    liga("cmdC_Definir", [this] {
        if (modelo_.DefineTaxa("C", S(txtPorcento_[2]->text()))) AtualizaTextos();
    });
    liga("cmdDE_Inserir", [this] {
        const std::string sel = ChaveSelecionada();
        if (modelo_.InsereGrupoDE(sel).empty()) return;
        // The selection is not moved to the new group: MostraModelo restores the section or group
        // that was selected, so several groups can be inserted in a row.
        MostraModelo();
    });
    ligaAoSeletor("cmdDE_InserirCta", false);
    liga("cmdDE_Remover", [this] { RemoveSelecionado(true); });
    liga("cmdB_Calcular", [this] { CalculaImposto(); });
    liga("cmdF_Calcular", [this] { CalculaDevido(); });
    liga("cmdF_Imprimir", [this] { Imprime(); });
    liga("cmdG_Executar", [this] { Executa(); });
    liga("cmdG_Salvar", [this] { SalvaModelo(); });
    liga("cmdF_Ler", [this] { LeModelo(); });
    liga("ssRemocao", [this] { Remove(); });

    // Window 52's rights.
    acesso_.Verifica(s_, kJanela);
    Botao("cmdG_Salvar")->setEnabled(!acesso_.Consulta());
    Botao("cmdG_Executar")->setEnabled(false);
    ssRemocao_->setEnabled(!acesso_.Consulta());
    AtualizaCaption();
    // Has to come after the buttons and the error label exist, because it ends in AtualizaTextos,
    // which looks them up.
    MostraModelo();
    resize(420, 560);
}

pcsProvisaoI::~pcsProvisaoI() = default;

QPushButton* pcsProvisaoI::NovoBotao(const char* nome, const QString& texto) {
    auto* b = new QPushButton(texto, this);
    // The name is what Botao searches for later, so it must be unique within the dialog.
    b->setObjectName(QString::fromLatin1(nome));
    // Push buttons in a QDialog are auto-default, so Enter could otherwise press one of these
    // commands.
    b->setAutoDefault(false);
    return b;
}

QPushButton* pcsProvisaoI::Botao(const char* nome) const {
    return findChild<QPushButton*>(QString::fromLatin1(nome));
}

QWidget* pcsProvisaoI::PainelContas() const { return picContas_; }

int pcsProvisaoI::Pagina() const { return ssTabs_->currentIndex() + 1; }

void pcsProvisaoI::AtualizaCaption() {
    setWindowTitle(QStringLiteral("Provisão de Impostos - [") +
                   (nomeModelo_.empty() ? QStringLiteral("vazio") : Q(nomeModelo_)) + QStringLiteral("]"));
}

std::string pcsProvisaoI::ChaveSelecionada() const {
    QTreeWidgetItem* i = tree_->currentItem();
    // Empty when nothing is selected; callers rely on the model or on a prefix test to reject that
    // key.
    return i ? S(i->data(0, kPapelChave).toString()) : std::string();
}

// The tree from the model: every node with its text, icon and colour; the selection and the
// open sections kept.
void pcsProvisaoI::MostraModelo() {
    const std::string selecionada = ChaveSelecionada();
    QSet<QString> abertos;
    // Open branches are noted by key, since the items themselves are about to be deleted. Two
    // levels are read, the top one and the one beneath it.
    for (int i = 0; i < tree_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* t = tree_->topLevelItem(i);
        if (t->isExpanded()) abertos.insert(t->data(0, kPapelChave).toString());
        for (int j = 0; j < t->childCount(); ++j)
            if (t->child(j)->isExpanded()) abertos.insert(t->child(j)->data(0, kPapelChave).toString());
    }
    // Clearing the tree changes its current item, and the handler must not react while the items
    // are being replaced.
    mostrando_ = true;
    tree_->clear();
    std::map<std::string, QTreeWidgetItem*> itens;
    for (const NoProvisao& n : modelo_.Nos()) {
        // A child hangs from an item already made, so the model has to list a parent before its
        // children. A node whose parent has not been seen is left out of the tree.
        QTreeWidgetItem* pai = n.pai.empty() ? nullptr : (itens.count(n.pai) ? itens[n.pai] : nullptr);
        if (!n.pai.empty() && !pai) continue;
        auto* item = pai ? new QTreeWidgetItem(pai) : new QTreeWidgetItem(tree_);
        item->setData(0, kPapelChave, Q(n.chave));
        itens[n.chave] = item;
    }
    for (auto& [chave, item] : itens)
        if (abertos.contains(Q(chave))) item->setExpanded(true);
    mostrando_ = false;
    // Fills the new items, which carry only a key so far. At this point the selection has not been
    // restored, so the commands tied to F and G are settled by the second call below.
    AtualizaTextos();
    if (itens.count(selecionada)) {
        // Restored silently: the node is the same as before, so the page and the posting-line
        // panel stay as they are. When the key has gone from the model, no selection is put back,
        // and callers that remove nodes choose the next one.
        mostrando_ = true;
        tree_->setCurrentItem(itens[selecionada]);
        mostrando_ = false;
        AtualizaTextos();
    }
}

// Brings text, font, colour and icon of the existing items in line with the model, then settles
// the two commands that depend on the calculation. It adds and removes no items.
void pcsProvisaoI::AtualizaTextos() {
    QTreeWidgetItemIterator it(tree_);
    for (; *it; ++it) {
        QTreeWidgetItem* item = *it;
        const NoProvisao* n = modelo_.No(S(item->data(0, kPapelChave).toString()));
        if (!n) continue;
        item->setText(0, Q(n->texto));
        QFont f = item->font(0);
        f.setBold(n->Secao());
        item->setFont(0, f);
        const int cor = n->Cor();
        // The default colour is taken from the palette instead of a fixed value, so it follows the
        // desktop's theme; other values are unpacked by CorBgr.
        item->setForeground(0, cor == kCorPadrao ? palette().brush(QPalette::Text) : QBrush(CorBgr(cor)));
        QStyle::StandardPixmap icone = QStyle::SP_FileIcon;
        // The model chooses the image number, using the open or closed state that only the tree
        // knows. Numbers without a case keep the file icon.
        switch (n->Imagem(item->isExpanded())) {
            case 3: icone = QStyle::SP_DirOpenIcon; break;
            case 4: icone = QStyle::SP_DirClosedIcon; break;
            case 5: icone = QStyle::SP_ArrowUp; break;
            case 6: icone = QStyle::SP_ArrowDown; break;
            case 8: icone = QStyle::SP_FileDialogDetailedView; break;
            default: break;
        }
        item->setIcon(0, style()->standardIcon(icone));
    }
    // Executar and the memory follow the calculation; an edit that clears it also hides the
    // label of the error report.
    if (!modelo_.BaseCalculada && !modelo_.DevidoCalculado) lblErros_->setVisible(false);
    // Each command needs its own section selected as well as both calculations: F for printing, G
    // for posting. Calling this after a selection change is therefore as necessary as after an
    // edit.
    const std::string k = ChaveSelecionada();
    const bool calculado = modelo_.BaseCalculada && modelo_.DevidoCalculado;
    Botao("cmdF_Imprimir")->setEnabled(k == "F" && calculado);
    Botao("cmdG_Executar")->setEnabled(k == "G" && calculado && !acesso_.Consulta());
}

// Selects a node by key and always refreshes the page, even when the node was already current.
// That is why the signal is muted and NoClicado called once by hand. An unknown key changes
// nothing.
void pcsProvisaoI::SelecionaNo(const std::string& chave) {
    QTreeWidgetItemIterator it(tree_);
    for (; *it; ++it) {
        if (S((*it)->data(0, kPapelChave).toString()) != chave) continue;
        mostrando_ = true;
        // A node inside a closed branch would be selected out of sight.
        if ((*it)->parent()) (*it)->parent()->setExpanded(true);
        tree_->setCurrentItem(*it);
        tree_->scrollToItem(*it);
        mostrando_ = false;
        NoClicado();
        return;
    }
}

// Turns the selected key into a page from 1 to 8, then fills the posting-line panel from the
// node's tag. One-letter keys are sections, two letters and "=" are groups, three letters and "="
// are accounts. It also sets which boxes and commands are open, so it must run whenever the
// selection changes what is shown.
void pcsProvisaoI::NoClicado() {
    const std::string k = ChaveSelecionada();
    const NoProvisao* n = modelo_.No(k);
    if (!n) return;
    // Starts from the page in view, so a key that matches none of the cases below leaves it there.
    int pagina = Pagina();
    if (k == "D" || k == "E") {
        pagina = 4;
        frmDE_->setTitle(QString::fromUtf8(ModeloProvisao::TitulosSecoes[k == "D" ? 4 : 5]));
    } else if (k == "G") {
        pagina = 5;
    } else if (k.size() == 1) {
        // A, B, C and F give 1, 2, 3 and 6. D, E and G are handled before because their letters
        // would give 4, 5 and 7, while D and E share page 4 and G stands on page 5.
        pagina = k[0] - 'A' + 1;
    }
    if (Comeca(k, "AA=")) pagina = 7;
    if (Comeca(k, "AAA=") || Comeca(k, "DDD=") || Comeca(k, "EEE=")) pagina = 8;
    if (Comeca(k, "DD=") || Comeca(k, "EE=")) {
        pagina = 4;
        frmDE_->setTitle(QString::fromUtf8(ModeloProvisao::TitulosSecoes[k[0] == 'D' ? 4 : 5]));
        // Accounts can be inserted only into a group; the section itself, selected in D or E,
        // disables the command further down.
        Botao("cmdDE_InserirCta")->setEnabled(true);
    }
    ssTabs_->setCurrentIndex(pagina - 1);
    // The panel belongs to nodes with a posting line: B, C, F, G and the accounts of D and E. For
    // an account of A, page 8 shows without it.
    const bool painel = pagina == 2 || pagina == 3 || pagina == 5 || pagina == 6 || (pagina == 8 && k[0] != 'A');
    picContas_->setVisible(painel);
    picContas_->setEnabled(painel);
    const std::string& t = n->tag;
    // The first character of the tag is the side. With neither "D" nor "C" both buttons end up
    // clear, and enabling them undoes what section G did.
    auto lado = [&] {
        optDC_[1]->setChecked(texto::Esquerda(t, 1) == "D");
        optDC_[2]->setChecked(texto::Esquerda(t, 1) == "C");
        optDC_[1]->setEnabled(true);
        optDC_[2]->setEnabled(true);
    };
    if (k == "B" || k == "C" || k == "F" || k == "G") {
        // The tag is a fixed-width record: the account takes 18 characters from position 7, so the
        // history begins at 25 and takes 50. Trimming drops the padding.
        txtConta_[1]->setText(Q(TiraEspacos(texto::Meio(t, 7, 18))));
        txtConta_[2]->setText(Q(TiraEspacos(texto::Meio(t, 25, 50))));
        if (k == "G") {
            // No side can be chosen on G, so both marks are cleared and locked; this works because
            // the button group is not exclusive.
            optDC_[1]->setChecked(false);
            optDC_[2]->setChecked(false);
            optDC_[1]->setEnabled(false);
            optDC_[2]->setEnabled(false);
        } else {
            lado();
        }
        txtConta_[1]->setEnabled(true);
        cmdPasta_[1]->setEnabled(true);
        lblConta_[1]->setEnabled(true);
        // The same box serves two purposes, and on G the label says so.
        lblConta_[1]->setText(k == "G" ? QStringLiteral("&Provisão em:") : QStringLiteral("contra &Partida:"));
    } else if (Comeca(k, "DDD=") || Comeca(k, "EEE=")) {
        txtConta_[1]->setText(Q(texto::Meio(t, 7, 18)));
        txtConta_[2]->setText(Q(texto::Meio(t, 25, 50)));
        lado();
        // For an account of D or E the box only shows the account of the node; side and history
        // stay editable. Disabling the button also stops F3, which tests it.
        txtConta_[1]->setEnabled(false);
        cmdPasta_[1]->setEnabled(false);
        lblConta_[1]->setEnabled(false);
    }
    if (k == "D" || k == "E") Botao("cmdDE_InserirCta")->setEnabled(false);
    // Last, because the print and posting commands depend on the node now selected.
    AtualizaTextos();
}

// The boxes that show the model's settings, after a file was read.
void pcsProvisaoI::MostraCamposDoModelo() {
    // Keeps the checkbox handler from writing back to the model the setting being shown. The radio
    // buttons need no such care, since setChecked raises no clicked.
    mostrando_ = true;
    // A file without a rate leaves the box with the text it had.
    if (!modelo_.TaxaImposto.empty()) txtPorcento_[1]->setText(Q(modelo_.TaxaImposto));
    if (!modelo_.TaxaAdicional.empty()) txtPorcento_[2]->setText(Q(modelo_.TaxaAdicional));
    txtPorcento_[0]->setText(Q(modelo_.Isencao));
    chkSaldoInicial_->setChecked(modelo_.SaldoInicial);
    const int p = modelo_.PeriodoEscolhido;
    // No button is marked for a choice outside 1 to 7 or when the model reports no period, so the
    // earlier mark remains.
    if (p >= 1 && p <= 7 && modelo_.Periodo() > 0) optPeriodo_[static_cast<size_t>(p)]->setChecked(true);
    // Any text other than "1" counts as several entries.
    const int m = modelo_.ModoLancamento == "1" ? 1 : 2;
    optProvisao_[static_cast<size_t>(m)]->setChecked(true);
    mostrando_ = false;
}

void pcsProvisaoI::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (acesso_.FechaSeRecusada(this)) return;
    if (!primeiraAtivacao_) return;
    primeiraAtivacao_ = false;
    mostrando_ = true;
    // The first section is made current without NoClicado, so the page and the hidden panel are
    // set by hand below.
    if (tree_->topLevelItemCount() > 0) tree_->setCurrentItem(tree_->topLevelItem(0));
    mostrando_ = false;
    // The calculation sheet is kept as the current sheet of the workbook; Imprime puts it back
    // after printing.
    pasta_.SetSheet(kFolhaCalculo);
    picContas_->setVisible(false);
    picContas_->setEnabled(false);
    ssTabs_->setCurrentIndex(0);
}

// ---------------------------------------------------------------- model edits

void pcsProvisaoI::InsereContasGrupo(bool grupoA) {
    const std::string k = ChaveSelecionada();
    // The caller names the kind of group it serves, and the selected key must agree: "AA=" for
    // section A, "DD=" or "EE=" otherwise. Any other selection ends here, before the picker opens.
    if (grupoA ? !Comeca(k, "AA=") : !(Comeca(k, "DD=") || Comeca(k, "EE="))) return;
    const bool escolheu = grupoA ? EscolheConta(s_, true, true, false, false, false, true)
                                 : EscolheConta(s_, true, false, false, false, false, false);
    if (!escolheu) return;
    modelo_.InsereContas(k, s_.ItensSelecionados);
    MostraModelo();
    // Runs NoClicado on the group again, and the branch is then opened so that the inserted
    // accounts can be seen.
    SelecionaNo(k);
    if (QTreeWidgetItem* i = tree_->currentItem()) i->setExpanded(true);
}

void pcsProvisaoI::RemoveSelecionado(bool grupo) {
    const std::string k = ChaveSelecionada();
    const NoProvisao* n = modelo_.No(k);
    // grupo tells which button was pressed, so a group is not removed by the account command, nor
    // an account by the group command.
    if (!n || (grupo ? !n->Grupo() : !n->Conta())) return;
    // Any answer other than 6 keeps the node.
    if (apoio::Mostra(s_, 1119) != 6) return;
    // The removed key can no longer be selected, so the model returns the parent's key and the
    // selection moves there after the rebuild.
    const std::string pai = modelo_.Remove(k);
    MostraModelo();
    SelecionaNo(pai);
}

void pcsProvisaoI::EscolheContaLinha() {
    // Taken before the picker opens, so the account goes to the node it was opened for.
    const std::string k = ChaveSelecionada();
    if (EscolheConta(s_, true, false, false, false, false, false)) {
        // A choice that ContaProvisaoEscolhida cannot turn into an account leaves both model and
        // box unchanged.
        if (const auto c = ContaProvisaoEscolhida(s_)) {
            modelo_.DefineConta(k, c->reduzido, c->conta);
            txtConta_[1]->setText(Q(TiraEspacos(c->conta)));
        }
    }
    // The button was pressed when the picker took over, so it is raised by code.
    cmdPasta_[1]->setDown(false);
    txtConta_[1]->setFocus();
}

void pcsProvisaoI::EscolheHistorico() {
    const std::string k = ChaveSelecionada();
    s_.ModoFormulario = 43;
    s_.AbertoParaEdicao = false;
    // Emptied first, so that an empty text afterwards means nothing was chosen rather than showing
    // an earlier selection.
    s_.RetornoSelecao.clear();
    MostraCadastroSis(s_, this);
    // The mode was lent to the register window and is set back before anything else uses it.
    s_.ModoFormulario = 37;
    if (!s_.RetornoSelecao.empty()) {
        // The description starts at position 5 of the returned text; what precedes it is dropped.
        const std::string h = texto::Meio(s_.RetornoSelecao, 5);
        modelo_.DefineHistorico(k, h);
        txtConta_[2]->setText(Q(TiraEspacos(h)));
    }
    cmdPasta_[2]->setDown(false);
    txtConta_[2]->setFocus();
}

// Checks the box being left against the text remembered on entry. Account, history and exemption
// go straight to the model, while the rates are only normalised in their box and wait for
// "Definir".
void pcsProvisaoI::SaiDoCampo(QLineEdit* campo) {
    const std::string anterior = lembrado_;
    lembrado_.clear();
    const std::string atual = S(campo->text());
    const std::string k = ChaveSelecionada();
    if (campo == txtConta_[1] || campo == txtConta_[2]) {
        const std::string t = TiraEspacos(atual);
        // An empty or unchanged text sends nothing to the model. Both sides are trimmed, so added
        // blanks do not count as an edit.
        if (t.empty() || t == TiraEspacos(anterior)) return;
        if (campo == txtConta_[1]) {
            const auto c = ContaProvisaoDigitada(s_, t);
            if (!c) {
                // An account that cannot be resolved gives way to the text the box held on entry,
                // and the node keeps its account.
                campo->setText(Q(anterior));
                return;
            }
            // The box shows the resolved account, which may differ from what was typed, and the
            // model receives the short code along with it.
            campo->setText(Q(TiraEspacos(c->conta)));
            modelo_.DefineConta(k, c->reduzido, c->conta);
        } else {
            const std::string h = HistoricoProvisaoDigitado(s_, t);
            campo->setText(Q(h));
            modelo_.DefineHistorico(k, h);
        }
        return;
    }
    if (campo == txtPorcento_[0]) {
        campo->setText(Q(IsencaoProvisaoDigitada(atual, anterior)));
        // Read back from the box, not from the typed text, so that the model holds exactly what is
        // displayed.
        modelo_.DefineIsencao(S(campo->text()));
        AtualizaTextos();
        return;
    }
    campo->setText(Q(TaxaProvisaoDigitada(atual, anterior)));
}

bool pcsProvisaoI::eventFilter(QObject* o, QEvent* e) {
    // The filter also sits on the tree; the cast yields null there, and those events go on to
    // QDialog.
    auto* campo = qobject_cast<QLineEdit*>(o);
    if (campo) {
        // The remembered text is the one from a real entry: a focus-in that FocoDeVolta recognises
        // leaves it as it was.
        if (e->type() == QEvent::FocusIn && !FocoDeVolta(campo, e)) {
            lembrado_ = S(campo->text());
        } else if (CaixaDeixada(campo, e)) {
            // a refused text keeps the focus in its box
            const ConferenciaCaixa conferencia(campo);
            SaiDoCampo(campo);
        } else if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            if (k->key() == Qt::Key_F3 && k->modifiers() == Qt::NoModifier) {
                // Respects the lock that NoClicado puts on the account of a D or E node. The key
                // is consumed in the percentage boxes too, where it opens nothing.
                if (campo == txtConta_[1] && cmdPasta_[1]->isEnabled()) EscolheContaLinha();
                if (campo == txtConta_[2]) EscolheHistorico();
                return true;
            }
            if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && k->modifiers() == Qt::NoModifier) {
                // Enter walks through the boxes and does not reach the dialog's own handling.
                focusNextChild();
                return true;
            }
        }
    }
    return QDialog::eventFilter(o, e);
}

// ---------------------------------------------------------------- calculations and runs

void pcsProvisaoI::CalculaImposto() {
    lblErros_->setVisible(false);
    // The callback lets the calculation bring section A into view, so it may move the selection
    // before returning.
    CalculaBaseProvisao(s_, modelo_, tabela_, [this] { SelecionaNo("A"); });
    // The sheet is rewritten from tabela_ after each calculation, so that the workbook and the
    // table in memory stay in step.
    EscreveFolhaCalculo(pasta_, tabela_);
    AtualizaTextos();
}

// Calculates the tax due and, on success, leads the user to G, where posting becomes available. On
// failure the selection stays where the calculation left it and only the texts are refreshed.
void pcsProvisaoI::CalculaDevido() {
    lblErros_->setVisible(false);
    const bool ok = CalculaDevidoProvisao(s_, modelo_, tabela_, [this] { SelecionaNo("A"); });
    // Written before the result is tested, so the sheet also follows a calculation that stopped
    // short.
    EscreveFolhaCalculo(pasta_, tabela_);
    if (!ok) {
        AtualizaTextos();
        return;
    }
    // The whole tree is rebuilt here, not just refreshed, before section G is selected in it.
    MostraModelo();
    SelecionaNo("G");
    optDC_[1]->setChecked(false);
    optDC_[2]->setChecked(false);
    NoClicado();
    // The next decision is one entry or several, so the keyboard is placed there.
    optProvisao_[1]->setFocus();
}

void pcsProvisaoI::Executa() {
    // The button is already disabled under consultation; the test also covers a call that does not
    // come from it.
    if (acesso_.Consulta()) return;
    ExecucaoEmCurso vez(executando_);
    if (!vez.Obtida()) return;
    // Works from the table left by the calculations, which is why AtualizaTextos opens the button
    // only while both flags stand.
    const ResultadoLancamentoProvisao r = LancaProvisao(s_, modelo_, tabela_);
    lblErros_->setVisible(r.mostraErros);
    // Brings the tree and the two commands in line with the model as the run left it.
    AtualizaTextos();
}

void pcsProvisaoI::Remove() {
    if (acesso_.Consulta()) return;
    ExecucaoEmCurso vez(executando_);
    if (!vez.Obtida()) return;
    // Works from the session alone, so neither the model nor the tree needs refreshing afterwards.
    RemoveProvisao(s_);
}

void pcsProvisaoI::Imprime() {
    // The same condition that enables the button; without both calculations the report sheet would
    // be built from an incomplete table.
    if (!modelo_.BaseCalculada || !modelo_.DevidoCalculado) {
        apoio::Mostra(s_, 1454);
        return;
    }
    MontaMemoriaCalculo(s_, modelo_, tabela_, pasta_);
    ProcessaEventos(s_);
    try {
        ImprimeComDialogo(pasta_, kFolhaRelatorio, true, this);
    } catch (const std::exception&) {
    }
    // Reached after a failed print as well, so the workbook does not stay on the report sheet.
    pasta_.SetSheet(kFolhaCalculo);
    Botao("cmdF_Imprimir")->setFocus();
}

void pcsProvisaoI::LeModelo() {
    std::error_code erro;
    // The error code form does not throw: an existing folder is no error, and a folder that cannot
    // be made still lets the user choose another place.
    std::filesystem::create_directories(std::filesystem::path(s_.PastaPrograma) / "Modelos", erro);
    const std::string caminho = EscolheArquivoModelo(s_, true, nomeModelo_, "PRV");
    // An empty path means no file was chosen; model, title and tree stay untouched.
    if (caminho.empty()) return;
    const bool lido = LeModeloProvisao(s_, modelo_, pasta_, caminho);
    if (lido) {
        // Only the file name is kept, for the window title and as the name handed to the file
        // chooser next time.
        nomeModelo_ = std::filesystem::path(caminho).filename().string();
        AtualizaCaption();
        MostraCamposDoModelo();
    }
    // Emptied before the rebuild so that MostraModelo finds no selection or open branches to carry
    // over from the previous model. This and the steps below also run after a failed read, so the
    // tree matches whatever the model then holds.
    tree_->clear();
    MostraModelo();
    SelecionaNo("A");
    lblErros_->setVisible(false);
}

void pcsProvisaoI::SalvaModelo() {
    if (acesso_.Consulta()) return;
    // The model is written into the workbook before the file is chosen, because the workbook is
    // what gets saved with it. Cancelling the choice leaves the workbook updated and no file
    // written.
    modelo_.GravaNaPasta(pasta_);
    ProcessaEventos(s_);
    std::error_code erro;
    std::filesystem::create_directories(std::filesystem::path(s_.PastaPrograma) / "Modelos", erro);
    const std::string caminho = EscolheArquivoModelo(s_, false, nomeModelo_, "PRV");
    if (caminho.empty()) return;
    // The name in the title changes only after a save that succeeded.
    if (!SalvaModeloProvisao(s_, modelo_, pasta_, caminho)) return;
    nomeModelo_ = std::filesystem::path(caminho).filename().string();
    AtualizaCaption();
}

// ---------------------------------------------------------------- keys and closing

void pcsProvisaoI::keyPressEvent(QKeyEvent* e) {
    if (TeclaDeProcesso(this, e)) return;
    QDialog::keyPressEvent(e);
}

void pcsProvisaoI::reject() {
    if (executando_) return;
    // Closing sets Confirmado whether or not anything was posted; closeEvent does the same for the
    // title bar.
    s_.Confirmado = true;
    QDialog::reject();
}

void pcsProvisaoI::closeEvent(QCloseEvent* e) {
    // A run in progress refuses to close, since the posting or removal still uses the members of
    // this window.
    if (executando_) {
        e->ignore();
        return;
    }
    s_.Confirmado = true;
    QDialog::closeEvent(e);
}

void MostraPcsProvisaoI(Sessao& sessao, QWidget* dono) { MostraJanelaProcesso<pcsProvisaoI>(sessao, dono); }

}  // namespace ledra::ui
