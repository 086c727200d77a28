/*
 * Builds and runs a modal tabbed window that collects the settings of the SPED digital bookkeeping
 * file (ECD), saves them and generates the file. The constructor creates the widgets in Monta and
 * then fills them in Carrega. Settings live in c_: MostraTela copies them to the widgets and
 * ColheTela copies the widgets back, which has to happen before c_ is saved, run or has its rows
 * changed. Two row lists share one set of boxes for whichever row linha_ names. The access level,
 * the auxiliary-book flag and the chosen book decide which controls are open, and carregando_
 * holds back the handlers until the load is done.
 */
#include "taxfiles/ui/pcsMagnetico_RFB787.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/Direitos.h"
#include "data/CamposTabelas.h"
#include "data/Empresa.h"
#include "data/RelatorioErros.h"
#include "platform/Progresso.h"
#include "platform/RegistroErros.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/text/Formato.h"
#include "platform/ui/SelecaoAoEntrar.h"
#include "platform/ui/TeclasRetidas.h"
#include "shell/ui/JanelaSeletor.h"
#include "shell/ui/MDISistema.h"
#include "shell/ui/SelectVts.h"
#include "taxfiles/Ecd.h"
#include "taxfiles/RegrasJanelaEcd.h"
#include "taxfiles/ui/ProgressoEcd.h"

namespace ledra::ui {


namespace {

// Both directions go through UTF-8, so accented text in the settings survives the trip to a widget
// and back.
QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& q) { return q.toStdString(); }
// With no message service in the session nothing is shown and the answer is 0, so callers need no
// check of their own.
int Mostra(Sessao& s, int n, const std::string& t1 = "") { return s.Mensagens ? s.Mensagens->MostraMensagem(n, t1) : 0; }

// The main window is looked up among the application's top-level widgets at the moment of the
// call; the result is null when there is none, and callers have to allow for that.
MDISistema* Principal() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* m = qobject_cast<MDISistema*>(w)) return m;
    return nullptr;
}

// Position 0 is January, so a combo filled from here gives the month number as its index plus 1.
const char* const kMeses[] = {"Janeiro", "Fevereiro", "Março",    "Abril",   "Maio",     "Junho",
                              "Julho",   "Agosto",    "Setembro", "Outubro", "Novembro", "Dezembro"};
// The order must match the radio buttons in optEscritura_, because EscolheLivro uses one index for
// both: 0 is 'G' and 3 is 'A'.
const char kLivros[] = {'G', 'B', 'R', 'A', 'S'};

}  // namespace

// Monta has to run before Carrega, which writes straight into the widgets, and ano_ has to be set
// before either, since the load takes the states of the year from it.
pcsMagnetico_RFB787::pcsMagnetico_RFB787(Sessao& sessao, QWidget* pai) : JanelaExecucao(sessao, pai), s_(sessao) {
    setObjectName(QStringLiteral("pcsMagnetico_RFB787"));
    setWindowTitle(QStringLiteral("Escrituração Contábil Digital - IN 787/2007"));
    ano_ = s_.AnoAtual;
    Monta();
    Carrega();
}

// Defined here, where ProgressoEcd is a complete type through its include, as deleting the object
// held by progresso_ requires.
pcsMagnetico_RFB787::~pcsMagnetico_RFB787() = default;

// Creates the widgets and connects them without reading any settings. The line edits are made
// first, in whole arrays, because one array is spread over several tabs; the layouts then give
// them their place and parent.
void pcsMagnetico_RFB787::Monta() {
    auto* v = new QVBoxLayout(this);
    picTab_ = new QWidget(this);
    auto* vt = new QVBoxLayout(picTab_);
    vt->setContentsMargins(0, 0, 0, 0);
    ssTabs_ = new QTabWidget(picTab_);
    vt->addWidget(ssTabs_);
    v->addWidget(picTab_);
    // The pointer is taken by reference, so the call fills the member itself. The type and index
    // passed here set the maximum length and must agree with those SaiDaCaixa uses for the check,
    // and the event filter is what leads a lost focus there.
    auto caixa = [this](QLineEdit*& e, CaixaEcd tipo, size_t i = 0) {
        e = new QLineEdit(this);
        e->setMaxLength(TamanhoCaixaEcd(tipo, static_cast<int>(i)));
        ConfereAoDeixar(e);  // checked as it is left
        e->installEventFilter(this);
        return e;
    };
    for (size_t i = 0; i < txtI030_.size(); ++i) caixa(txtI030_[i], CaixaEcd::I030, i);
    for (size_t i = 0; i < txtI012_.size(); ++i) caixa(txtI012_[i], CaixaEcd::I012, i);
    for (size_t i = 0; i < txtJ930_.size(); ++i) caixa(txtJ930_[i], CaixaEcd::J930, i);
    caixa(txtHash_, CaixaEcd::Hash);
    caixa(txtCSCP_, CaixaEcd::CSCP);
    caixa(txtCdgMuni_, CaixaEcd::Municipio);

    // 1 "IN 7&87"
    auto* t1 = new QWidget;
    auto* g1 = new QGridLayout(t1);
    auto* frmEscritura = new QGroupBox(QStringLiteral("Escrituração"), t1);
    auto* ve = new QVBoxLayout(frmEscritura);
    const char* const legendas[] = {"&G. Livro Diário Completo", "&B. Livro Balancete", "&R. Livro Diário Resumido",
                                    "A. Livro Diário Au&xiliar", "&S. Escrituração SCP"};
    for (int i = 0; i < 5; ++i) {
        optEscritura_[static_cast<size_t>(i)] = new QRadioButton(QString::fromUtf8(legendas[i]), frmEscritura);
        ve->addWidget(optEscritura_[static_cast<size_t>(i)]);
        // The clicked signal comes from the user's choice and not from setChecked, so EscolheLivro
        // can tick the button itself without being called again.
        connect(optEscritura_[static_cast<size_t>(i)], &QRadioButton::clicked, this, [this, i] { EscolheLivro(i); });
    }
    lblBalancete_ = new QLabel(QStringLiteral("Somente Instituições Financeiras"), frmEscritura);
    ve->addWidget(lblBalancete_);
    g1->addWidget(frmEscritura, 0, 0, 3, 1);
    auto* frmData = new QGroupBox(QStringLiteral("Período"), t1);
    auto* fd = new QFormLayout(frmData);
    // Slots 1 and 2 are the first and the last month; slot 0 is not filled, so loops over cmbMes_
    // must start at 1.
    for (int i = 1; i <= 2; ++i) {
        cmbMes_[static_cast<size_t>(i)] = new QComboBox(frmData);
        for (const char* m : kMeses) cmbMes_[static_cast<size_t>(i)]->addItem(QString::fromUtf8(m));
        fd->addRow(i == 1 ? QStringLiteral("&De :") : QStringLiteral("A&té :"), cmbMes_[static_cast<size_t>(i)]);
    }
    // Connected after the months are added, as the first item added already changes the index.
    // Only the last month has a handler, because the file name and the year-end closing depend on
    // it and not on the first month.
    connect(cmbMes_[2], &QComboBox::currentIndexChanged, this, [this] {
        // Carrega sets the month before the access level and the book are known; it makes these
        // two calls itself once they are.
        if (carregando_) return;
        MontaNomeArquivo();
        VerificaApuracaoDRE();
    });
    g1->addWidget(frmData, 0, 1);
    auto* frmBalanco = new QGroupBox(QStringLiteral("Balanço Patrimonial"), t1);
    auto* vb = new QVBoxLayout(frmBalanco);
    chkApuracao_ = new QCheckBox(QStringLiteral("Incluir De&monstração do Resultado do Exercício"), frmBalanco);
    chkDRE_ = new QCheckBox(QStringLiteral("&Utilizar Configuração do D.R.E. do Usuário"), frmBalanco);
    vb->addWidget(chkApuracao_);
    vb->addWidget(chkDRE_);
    // The toggled signal also fires when code changes the tick, so unticking the closing in
    // HabilitaApuracao clears the user's D.R.E. option by this same path.
    connect(chkApuracao_, &QCheckBox::toggled, this, [this](bool marcado) {
        if (!marcado) chkDRE_->setChecked(false);
        chkDRE_->setEnabled(PermiteDREUsuario(s_, marcado, existeApuracao_, cmbMes_[2]->currentIndex() + 1));
    });
    g1->addWidget(frmBalanco, 1, 1);
    // The stored value is the position and not the code in the text: "03 = Financeiras" is kept as
    // 2. Inserting an entry in the middle would shift the meaning of saved settings.
    cmbPCR_ = new QComboBox(t1);
    for (const char* p : {"01 = PJ em Geral", "02 = PJ em Geral - Lucro Presumido", "03 = Financeiras", "04 = Seguradoras",
                          "05 = Imunes e Isentas em Geral", "06 = Financeiras - Imunes/Isentas",
                          "07 = Seguradoras - Imunes/Isentas", "08 = Entidades Fechadas de Previdência Complementar",
                          "09 = Partidos Políticos", "10 = Financeiras - Lucro Presumido"})
        cmbPCR_->addItem(QString::fromUtf8(p));
    checkPCR_ = new QCheckBox(QStringLiteral("Levar registro I051 - Plano de Contas Referencial"), t1);
    checkPCR_->setChecked(true);
    chknAno_ = new QCheckBox(QStringLiteral("Gerar arquivo compatível com FCONT, independente do período."), t1);
    g1->addWidget(cmbPCR_, 2, 1);
    g1->addWidget(checkPCR_, 3, 1);
    g1->addWidget(chknAno_, 4, 0, 1, 2);
    ssTabs_->addTab(t1, QStringLiteral("IN 7&87"));

    // the row lists of 0007 (1) and I012 (2)
    auto lista = [this](int n, QFormLayout* f) {
        auto* h = new QHBoxLayout;
        txtSetas_[static_cast<size_t>(n)] = new QLineEdit(QStringLiteral("01"), this);
        txtSetas_[static_cast<size_t>(n)]->setReadOnly(true);
        txtSetas_[static_cast<size_t>(n)]->setMaximumWidth(50);
        h->addWidget(txtSetas_[static_cast<size_t>(n)]);
        const char* const setas[] = {"|<", "<", ">", ">|"};
        for (int k = 0; k < 4; ++k) {
            // Numbers the arrows of both lists in one run: list 1 has 0 to 3 and list 2 has 4 to
            // 7. For n = 2 and k = 1 the result is 5, which Move reads back as list 2, previous
            // row.
            const int seta = (n - 1) * 4 + k;
            ssSetas_[static_cast<size_t>(seta)] = new QPushButton(QString::fromLatin1(setas[k]), this);
            connect(ssSetas_[static_cast<size_t>(seta)], &QPushButton::clicked, this, [this, seta] { Move(seta); });
            h->addWidget(ssSetas_[static_cast<size_t>(seta)]);
        }
        // Slots 1 and 2 belong to the row lists; slot 0 of the same arrays is used for the
        // accounts list on a later tab.
        ssMais_[static_cast<size_t>(n)] = new QPushButton(QStringLiteral("+"), this);
        ssMenos_[static_cast<size_t>(n)] = new QPushButton(QStringLiteral("-"), this);
        connect(ssMais_[static_cast<size_t>(n)], &QPushButton::clicked, this, [this, n] { Inclui(n); });
        connect(ssMenos_[static_cast<size_t>(n)], &QPushButton::clicked, this, [this, n] { Exclui(n); });
        h->addWidget(ssMais_[static_cast<size_t>(n)]);
        h->addWidget(ssMenos_[static_cast<size_t>(n)]);
        f->addRow(h);
    };
    auto* t2 = new QGroupBox(QStringLiteral("Registro 0007 - Outras Inscrições"));
    auto* f2 = new QFormLayout(t2);
    // Boxes 5 and 6 of the I030 array are shown on this tab and hold the current row of list 1,
    // which is why the I030 tab below skips those two numbers.
    f2->addRow(QStringLiteral("Código da &instituição responsável:"), txtI030_[5]);
    f2->addRow(QStringLiteral("Código cadastral do empresári&o:"), txtI030_[6]);
    lista(1, f2);
    ssTabs_->addTab(t2, QStringLiteral("000&7"));
    auto* t3 = new QGroupBox(QStringLiteral("Registro I012 - Livros Auxiliares ao Diário"));
    auto* f3 = new QFormLayout(t3);
    f3->addRow(QStringLiteral("Número de &ordem associado"), txtI012_[0]);
    f3->addRow(QStringLiteral("Nature&za do livro associado"), txtI012_[1]);
    f3->addRow(QStringLiteral("&Tipo de escrituração"), txtI012_[2]);
    txtI012_[2]->setToolTip(QStringLiteral("0 = Digital e 1 = Outros"));
    f3->addRow(QStringLiteral("Código Hash"), txtI012_[3]);
    txtI012_[3]->setToolTip(QStringLiteral("Só é fornecido após a validação do Diário Auxiliar pelo SPED Contábil"));
    lista(2, f3);
    ssTabs_->addTab(t3, QStringLiteral("I01&2"));
    auto* t4 = new QGroupBox(QStringLiteral("Registro I030 - Termo de Abertura do Livro"));
    auto* f4 = new QFormLayout(t4);
    const std::pair<int, const char*> i030[] = {{0, "Número de &ordem de escrituração"}, {1, "Nature&za do livro"},
                                                {2, "&NIRE - Identificação da Empresa"},
                                                {3, "Data arquivamento: Atos cons&titutivos"},
                                                {4, "&Data arquivamento - Sociedade empresária"},
                                                {7, "Data de encerramento do exercício social"},
                                                {8, "Nome do auditor independente"},
                                                {9, "Registro do auditor independente no CVM"}};
    for (const auto& [i, legenda] : i030) f4->addRow(QString::fromUtf8(legenda), txtI030_[static_cast<size_t>(i)]);
    ssTabs_->addTab(t4, QStringLiteral("I0&30"));
    // Builds a signatory tab from two runs of five boxes in txtJ930_. The signatory passes 0 and
    // 10 and gets 0 to 4 and 10 to 14; the accountant passes 5 and 15 and gets 5 to 9 and 15 to
    // 19. The runs must not overlap, as a widget can sit in one layout only.
    auto signatario = [this](const char* titulo, int base, int extra, QCheckBox** responsavel, const char* cpf) {
        auto* t = new QGroupBox(QString::fromUtf8(titulo));
        auto* f = new QFormLayout(t);
        f->addRow(base == 5 ? QStringLiteral("&Nome do Contador:") : QStringLiteral("&Nome do Signatário:"),
                  txtJ930_[static_cast<size_t>(base)]);
        f->addRow(QString::fromUtf8(cpf), txtJ930_[static_cast<size_t>(base + 1)]);
        f->addRow(QStringLiteral("&Qualificação:"), txtJ930_[static_cast<size_t>(base + 2)]);
        f->addRow(QStringLiteral("Có&digo qualificação:"), txtJ930_[static_cast<size_t>(base + 3)]);
        f->addRow(QStringLiteral("Número C&RC:"), txtJ930_[static_cast<size_t>(base + 4)]);
        const char* const extras[] = {"Email:", "Telefone", "UF:", "No.Sequencial:", "Data Validade CRC:"};
        for (int k = 0; k < 5; ++k) f->addRow(QString::fromUtf8(extras[k]), txtJ930_[static_cast<size_t>(extra + k)]);
        // The check box is handed back through the pointer so that the caller's member can be read
        // later; a null pointer leaves the row out.
        if (responsavel) {
            *responsavel = new QCheckBox(QStringLiteral("Identificação do Signatário Responsável (S/N)"), t);
            f->addRow(*responsavel);
        }
        return t;
    };
    ssTabs_->addTab(signatario("Registro J930 - Signatário", 0, 10, &chkRespo1_, "C&PF ou CNPJ:"), QStringLiteral("J&930-S"));
    ssTabs_->addTab(signatario("Registro J930 - Contador", 5, 15, &chkRespo2_, "C&PF:"), QStringLiteral("J93&0-C"));

    // 7 "Ad. &1"
    auto* t7 = new QWidget;
    auto* g7 = new QGridLayout(t7);
    auto* frmContas = new QGroupBox(QStringLiteral("I015: &Identificação de contas"), t7);
    auto* vc = new QVBoxLayout(frmContas);
    vc->addWidget(new QLabel(QStringLiteral("Contas analíticas do Livro\r\nDiário Resumido que recebe\r\nos lançamentos globais."),
                             frmContas));
    lstContas_ = new QListWidget(frmContas);
    vc->addWidget(lstContas_);
    ssMais_[0] = new QPushButton(QStringLiteral("+"), frmContas);
    ssMenos_[0] = new QPushButton(QStringLiteral("-"), frmContas);
    connect(ssMais_[0], &QPushButton::clicked, this, [this] { Inclui(0); });
    connect(ssMenos_[0], &QPushButton::clicked, this, [this] { Exclui(0); });
    auto* hc = new QHBoxLayout;
    hc->addWidget(ssMais_[0]);
    hc->addWidget(ssMenos_[0]);
    vc->addLayout(hc);
    g7->addWidget(frmContas, 0, 0, 8, 1);
    chkSituacao_ = new QCheckBox(QStringLiteral("Situação Especial ==============>"), t7);
    // Entry i fills cmbSE_[i], and the position inside an entry is the value stored in c_.SE. The
    // index is not checked, so cmbSE_ must not have more elements than there are lists here.
    const std::vector<std::vector<const char*>> listas = {
        {"0 = Abertura (<=2012)", "1 = Cisão", "2 = Fusão", "3 = Incorporação", "4 = Extinção"},
        {"0 = Normal", "1 = Abertura", "2 = Cisão/Fusão", "3 = Inicio no Ano"},
        {"0 = Não Possui NIRE", "1 = Possui NIRE"},
        {"0 = Original", "1 = Substituta"},
        {"0 = Não é Grande Porte/Não Sujeita a Auditoria", "1 = Grande Porte/Sujeita a Auditoria"},
        {"0 = ECD de Não Participante de SCP", "1 = ECD de Participante de SCP", "2 = ECD da SCP"}};
    for (size_t i = 0; i < cmbSE_.size(); ++i) {
        cmbSE_[i] = new QComboBox(t7);
        for (const char* x : listas[i]) cmbSE_[i]->addItem(QString::fromUtf8(x));
    }
    // The activated signal reports a choice by the user, so EscolheSituacao can put the old
    // position back without triggering itself.
    connect(cmbSE_[0], &QComboBox::activated, this, [this](int p) { EscolheSituacao(p); });
    connect(chkSituacao_, &QCheckBox::toggled, this, [this](bool marcado) {
        cmbSE_[0]->setEnabled(marcado);
        // After 2012 the opening entry at position 0 gives way to the remembered position, which
        // comes from the loaded settings or from the last choice EscolheSituacao accepted.
        if (ano_ > 2012 && cmbSE_[0]->currentIndex() == 0) cmbSE_[0]->setCurrentIndex(situacaoAnterior_);
    });
    g7->addWidget(chkSituacao_, 0, 1);
    g7->addWidget(cmbSE_[0], 0, 2);
    auto* cmdPastaMuni = new QPushButton(QStringLiteral("..."), t7);
    connect(cmdPastaMuni, &QPushButton::clicked, this, [this] { EscolheMunicipio(); });
    lblCdgMuni_ = new QLabel(t7);
    // With its box as buddy the "&" is the access key, not a character shown.
    auto* lblMunicipio = new QLabel(QStringLiteral("Código do &município"), t7);
    lblMunicipio->setBuddy(txtCdgMuni_);
    g7->addWidget(lblMunicipio, 1, 1);
    auto* hm = new QHBoxLayout;
    hm->addWidget(txtCdgMuni_);
    hm->addWidget(cmdPastaMuni);
    hm->addWidget(lblCdgMuni_);
    g7->addLayout(hm, 1, 2);
    const char* const rotulos[] = {"", "Indicador de Situação no Início Período: ", "Indicador de Existência de NIRE: ",
                                   "Indicador de Finalidade da Escrituração: ", "Indicador Gde Porte/Auditoria: ",
                                   "Indicador Tipo de ECD: "};
    // Starts at 1 because combo 0 already stands beside its check box. Combo i goes to grid row i
    // + 1, so the five take rows 2 to 6, below the municipality and above the hash in row 7.
    for (int i = 1; i <= 5; ++i) {
        g7->addWidget(new QLabel(QString::fromUtf8(rotulos[i]), t7), 1 + i, 1);
        g7->addWidget(cmbSE_[static_cast<size_t>(i)], 1 + i, 2);
    }
    g7->addWidget(new QLabel(QStringLiteral("Hash da Escrituração Substituída: "), t7), 7, 1);
    g7->addWidget(txtHash_, 7, 2);
    g7->addWidget(new QLabel(QStringLiteral("Identificação da SCP:"), t7), 8, 1);
    g7->addWidget(txtCSCP_, 8, 2);
    chkConsolidadas_ = new QCheckBox(QStringLiteral("Consolidadas"), t7);
    g7->addWidget(chkConsolidadas_, 9, 2);
    ssTabs_->addTab(t7, QStringLiteral("Ad. &1"));

    auto* t8 = new QGroupBox(QStringLiteral("Registro J932 - Signatário Substituição"));
    auto* f8 = new QFormLayout(t8);
    // Uses the boxes of txtJ930_ left free by the two signatory tabs: 25 to 29 for the person and
    // 20 to 24 for the contact data. The auditor's tab then takes 30 to 32.
    const std::pair<int, const char*> j932[] = {{25, "&Nome do Signatário:"}, {26, "C&PF ou CNPJ:"}, {27, "&Qualificação:"},
                                                {28, "Có&digo qualificação:"}, {29, "Número C&RC:"}, {20, "Email:"},
                                                {21, "Telefone"}, {22, "UF:"}, {23, "No.Sequencial:"},
                                                {24, "Data Validade CRC:"}};
    for (const auto& [i, legenda] : j932) f8->addRow(QString::fromUtf8(legenda), txtJ930_[static_cast<size_t>(i)]);
    ssTabs_->addTab(t8, QStringLiteral("&J932"));
    auto* t9 = new QGroupBox(QStringLiteral("Registro J935 - Auditores Independentes"));
    auto* f9 = new QFormLayout(t9);
    f9->addRow(QStringLiteral("&Nome do Auditor:"), txtJ930_[30]);
    f9->addRow(QStringLiteral("C&PF ou CNPJ:"), txtJ930_[31]);
    f9->addRow(QStringLiteral("Número C&VM:"), txtJ930_[32]);
    ssTabs_->addTab(t9, QStringLiteral("J93&5"));
    connect(ssTabs_, &QTabWidget::currentChanged, this, [this] { AjustaBotoes(); });

    auto* frmArquivo = new QGroupBox(QStringLiteral("Arquivo Magnético"), this);
    auto* va = new QVBoxLayout(frmArquivo);
    lblArquivo_ = new QLabel(frmArquivo);
    picProgresso_ = new QProgressBar(frmArquivo);
    picProgresso_->setRange(0, 100);
    picProgresso_->setVisible(false);
    // A link has no access key: an "&" in its rich text would be shown as it stands.
    lblErros_ = new QLabel(QStringLiteral("<a href=\"#\">Ver a lista de erros</a>"), frmArquivo);
    lblErros_->setVisible(false);
    connect(lblErros_, &QLabel::linkActivated, this, [this] { MostraRelatorioErros(s_); });
    va->addWidget(lblArquivo_);
    va->addWidget(picProgresso_);
    va->addWidget(lblErros_);
    v->addWidget(frmArquivo);
    auto* hb = new QHBoxLayout;
    ssExecutar_ = new QPushButton(QStringLiteral("&Executar"), this);
    // Every access key of the window is its own: the books' nature boxes hold G, B, R, S and X, the
    // signatory's and the accountant's tabs their 9 and 0; the save takes the L.
    ssSalvar_ = new QPushButton(QStringLiteral("Sa&lvar"), this);
    ssAgrupar_ = new QPushButton(QStringLiteral("&Agrupar"), this);
    ssAgrupar_->setToolTip(QStringLiteral("Agrupa Txt's de Escrituração"));
    ssFCONT_ = new QPushButton(QStringLiteral("F&CONT"), this);
    ssCancel_ = new QPushButton(QStringLiteral("Cancelar"), this);
    for (QPushButton* b : {ssExecutar_, ssSalvar_, ssAgrupar_, ssFCONT_, ssCancel_}) {
        b->setAutoDefault(false);
        hb->addWidget(b);
    }
    v->addLayout(hb);
    connect(ssExecutar_, &QPushButton::clicked, this, [this] { Executa(); });
    // The keys typed on after Alt+L are not part of the settings saved (the box being typed in has
    // them until the button acts): held until the save is over, then typed on in that box; dropped
    // when it was refused.
    AcaoQueSegue(ssSalvar_, [this] { return Salva(); });
    auto abre = [this](const char* nome) {
        // The catalogue is asked at the click and not while the window is built. A missing main
        // window and an unknown name both end in message 5000.
        const auto* m = Principal() ? Principal()->Catalogo().Modal(nome) : nullptr;
        if (m) (*m)(this);
        else Mostra(s_, 5000);
    };
    connect(ssAgrupar_, &QPushButton::clicked, this, [abre] { abre("FrmAgrupaSped"); });
    connect(ssFCONT_, &QPushButton::clicked, this, [abre] { abre("FrmFCONT"); });
    // With the fields missing from the database the user is told once more on leaving. The
    // qualified call runs QDialog's own reject directly, without virtual dispatch.
    connect(ssCancel_, &QPushButton::clicked, this, [this] {
        if (semCampos_) Mostra(s_, 1004);
        QDialog::reject();
    });
    // Made last because it works on the bar created above; Executa lends it to the session for the
    // length of a run.
    progresso_ = std::make_unique<ProgressoEcd>(picProgresso_);
}

void pcsMagnetico_RFB787::Carrega() {
    // The load: defaults, the states of the session year, the databases' fields, the rights.
    const EstadosAnoEcd e = EstadosDoAnoEcd(ano_);
    for (int i = 1; i <= 4; ++i) cmbSE_[static_cast<size_t>(i)]->setEnabled(e.Indicadores);
    txtHash_->setEnabled(e.Indicadores);
    cmbSE_[5]->setEnabled(e.TipoEcd);
    txtCSCP_->setEnabled(e.TipoEcd);
    optEscritura_[4]->setEnabled(e.TipoEcd);
    chknAno_->setEnabled(e.FCONT);
    // The session month is forced into 1 to 12 before becoming an index: 0 gives January at index
    // 0 and 13 gives December at index 11.
    for (int i = 1; i <= 2; ++i) cmbMes_[static_cast<size_t>(i)]->setCurrentIndex(std::clamp(s_.MesAtual, 1, 12) - 1);
    semCampos_ = BaseSemCamposSped(s_);
    // Without the fields the window still opens, but at consultation level, so AjustaBotoes closes
    // saving and running. The source table is not read on this path.
    if (semCampos_) {
        Mostra(s_, 1004);
        chkDRE_->setEnabled(false);
        nivel_ = AcessoConsulta;
    } else {
        nivel_ = AcessoOpcao(s_, kId);
        // The source record has to be positioned before its field is read; exactly "S" turns the
        // window into one for the auxiliary book.
        PosicionaFonte(s_);
        auxiliar_ = s_.TabFontes->Campo(db::campos::Fontes::EscrituracaoAuxiliar).ComoTexto() == "S";
    }
    // Set before MostraTela because AjustaBotoes, called from there, already looks at the book.
    // EscolheLivro sets it again once the settings are read.
    c_.Livro = auxiliar_ ? 'A' : 'G';
    // The first three books and the auxiliary one exclude each other: an auxiliary source opens
    // button 3 alone of these four, another source opens 0 to 2, and both need full access.
    for (int i = 0; i < 3; ++i) optEscritura_[static_cast<size_t>(i)]->setEnabled(!auxiliar_ && nivel_ == AcessoTotal);
    optEscritura_[3]->setEnabled(auxiliar_ && nivel_ == AcessoTotal);
    // The first activation's work: the file name, the settings, the closing's state.
    LeConfiguracoes(s_, c_);
    // Gives EscolheSituacao a position to return to if the user's first choice is refused.
    situacaoAnterior_ = c_.SE[0];
    MostraTela();
    EscolheLivro(auxiliar_ ? 3 : 0);
    MontaNomeArquivo();
    // The month combo's handler was held back during the load, so the state of the closing has to
    // be worked out here for the first time.
    VerificaApuracaoDRE();
    // From here on a change of month and the leaving of a box are acted upon.
    carregando_ = false;
}

// Copies c_ into the widgets. The row lists come after the plain arrays because MostraLinha
// overwrites the shared boxes with row 1, and the buttons come last because they depend on the
// number of rows and accounts.
void pcsMagnetico_RFB787::MostraTela() {
    for (size_t i = 0; i < txtI030_.size(); ++i) txtI030_[i]->setText(Q(c_.I030[i]));
    for (size_t i = 0; i < txtI012_.size(); ++i) txtI012_[i]->setText(Q(c_.I012[i]));
    for (size_t i = 0; i < txtJ930_.size(); ++i) txtJ930_[i]->setText(Q(c_.J930[i]));
    chkSituacao_->setChecked(c_.Situacao);
    // Setting a tick to the value it already has emits no signal, so the combo's state is set here
    // too instead of being left to the toggled handler.
    cmbSE_[0]->setEnabled(c_.Situacao);
    for (size_t i = 0; i < cmbSE_.size(); ++i) cmbSE_[i]->setCurrentIndex(c_.SE[i]);
    txtCdgMuni_->setText(Q(c_.CodigoMunicipio));
    lblCdgMuni_->setText(Q(c_.NomeMunicipio));
    lstContas_->clear();
    for (const auto& conta : c_.Contas) lstContas_->addItem(Q(conta));
    // Selecting the first account gives Exclui something to act on right away.
    if (lstContas_->count()) lstContas_->setCurrentRow(0);
    txtHash_->setText(Q(c_.Hash));
    chkConsolidadas_->setChecked(c_.Consolidadas);
    chkRespo1_->setChecked(c_.Responsavel1);
    chkRespo2_->setChecked(c_.Responsavel2);
    cmbPCR_->setCurrentIndex(c_.PlanoReferencial);
    MostraLinha(1, 1);
    MostraLinha(2, 1);
    AjustaBotoes();
}

// Copies the widgets into c_ in one pass, including the row on display. It relies on linha_
// holding valid row numbers counted from 1, as they are used less 1 as indexes without a check.
void pcsMagnetico_RFB787::ColheTela() {
    for (size_t i = 0; i < txtI030_.size(); ++i) c_.I030[i] = S(txtI030_[i]->text());
    for (size_t i = 0; i < txtI012_.size(); ++i) c_.I012[i] = S(txtI012_[i]->text());
    for (size_t i = 0; i < txtJ930_.size(); ++i) c_.J930[i] = S(txtJ930_[i]->text());
    // The boxes of the lists write back into their current rows.
    c_.Registros0007[static_cast<size_t>(linha_[1] - 1)] = {c_.I030[5], c_.I030[6]};
    c_.LivrosI012[static_cast<size_t>(linha_[2] - 1)] = c_.I012;
    // The single fields always end up with row 1, whatever row is on display. With row 3 shown,
    // the boxes go to Registros0007[2] and these two fields are then refilled from
    // Registros0007[0].
    c_.I030[5] = c_.Registros0007[0][0];
    c_.I030[6] = c_.Registros0007[0][1];
    c_.I012 = c_.LivrosI012[0];
    c_.Situacao = chkSituacao_->isChecked();
    for (size_t i = 0; i < cmbSE_.size(); ++i) c_.SE[i] = cmbSE_[i]->currentIndex();
    c_.CodigoMunicipio = S(txtCdgMuni_->text());
    c_.NomeMunicipio = S(lblCdgMuni_->text());
    c_.Contas.clear();
    for (int i = 0; i < lstContas_->count(); ++i) c_.Contas.push_back(S(lstContas_->item(i)->text()));
    c_.Hash = S(txtHash_->text());
    c_.CSCP = S(txtCSCP_->text());
    c_.Consolidadas = chkConsolidadas_->isChecked();
    c_.Responsavel1 = chkRespo1_->isChecked();
    c_.Responsavel2 = chkRespo2_->isChecked();
    c_.PlanoReferencial = cmbPCR_->currentIndex();
    c_.LevaI051 = checkPCR_->isChecked();
    c_.MesInicial = cmbMes_[1]->currentIndex() + 1;
    c_.MesFinal = cmbMes_[2]->currentIndex() + 1;
    c_.Apuracao = chkApuracao_->isChecked();
    c_.DREUsuario = chkDRE_->isChecked();
    c_.ModoFCONT = chknAno_->isChecked();
}

// Shows row n, counted from 1, and makes it the current one. A number outside the list changes
// nothing, which Move relies on at the end of a list. The boxes are overwritten without being
// stored, so callers that may have typed text in them call ColheTela first.
void pcsMagnetico_RFB787::MostraLinha(int lista, int n) {
    if (n < 1 || n > LinhasEcd(c_, lista)) return;
    linha_[static_cast<size_t>(lista)] = n;
    if (lista == 1) {
        txtI030_[5]->setText(Q(c_.Registros0007[static_cast<size_t>(n - 1)][0]));
        txtI030_[6]->setText(Q(c_.Registros0007[static_cast<size_t>(n - 1)][1]));
    } else {
        for (size_t i = 0; i < 4; ++i) txtI012_[i]->setText(Q(c_.LivrosI012[static_cast<size_t>(n - 1)][i]));
    }
    txtSetas_[static_cast<size_t>(lista)]->setText(Q(Format(n, "00")));
}

void pcsMagnetico_RFB787::AjustaBotoes() {
    const bool total = nivel_ == AcessoTotal;
    for (int lista = 1; lista <= 2; ++lista) {
        // With a single row the arrows and the "-" stay closed, so the user cannot empty a list
        // and leave linha_ without a row. List 2 is also closed for an auxiliary source.
        const bool varias = LinhasEcd(c_, lista) > 1 && total && (lista == 1 || !auxiliar_);
        for (int k = 0; k < 4; ++k) ssSetas_[static_cast<size_t>((lista - 1) * 4 + k)]->setEnabled(varias);
        ssMenos_[static_cast<size_t>(lista)]->setEnabled(varias);
    }
    if (auxiliar_) {
        ssMais_[2]->setEnabled(false);
        txtI012_[3]->setEnabled(false);
        txtSetas_[2]->setEnabled(false);
    }
    // The accounts list is open for books other than the full diary 'G'. The "-" also needs an
    // entry to remove, so this has to run again after each account added or removed.
    const bool contas = c_.Livro != 'G' && total;
    lstContas_->setEnabled(contas);
    ssMais_[0]->setEnabled(contas);
    ssMenos_[0]->setEnabled(contas && lstContas_->count() > 0);
    // These controls are switched off here without a matching switch back on, which fits an access
    // level settled once during the load.
    if (!total) {
        for (QWidget* w : {static_cast<QWidget*>(ssSalvar_), static_cast<QWidget*>(ssExecutar_),
                           static_cast<QWidget*>(ssMais_[1]), static_cast<QWidget*>(ssMais_[2])})
            w->setEnabled(false);
        for (int i = 0; i < 4; ++i) optEscritura_[static_cast<size_t>(i)]->setEnabled(false);
        ssTabs_->tabBar()->setEnabled(false);
    }
}

// The path depends on the book and the last month, so it has to be renewed when either changes.
void pcsMagnetico_RFB787::MontaNomeArquivo() {
    lblArquivo_->setText(Q(CaminhoArquivoEcd(s_, c_.Livro, cmbMes_[2]->currentIndex() + 1).string()));
}

// A closing box the window disables is also unticked: a tick the user can no longer see as his
// choice would only make the run refuse the file for a closing the last month lacks.
void pcsMagnetico_RFB787::HabilitaApuracao() {
    chkApuracao_->setEnabled(c_.Livro != 'A' && existeApuracao_);
    // If the box was ticked, this fires its toggled handler, which clears the user's D.R.E. option
    // and works out anew whether it is open.
    if (!chkApuracao_->isEnabled()) chkApuracao_->setChecked(false);
}

// The order matters: existeApuracao_ is read by HabilitaApuracao, and the tick that may be cleared
// there is then an input to the rule for the user's D.R.E.
void pcsMagnetico_RFB787::VerificaApuracaoDRE() {
    existeApuracao_ = ExisteApuracaoEcd(s_, cmbMes_[2]->currentIndex() + 1);
    HabilitaApuracao();
    chkDRE_->setEnabled(PermiteDREUsuario(s_, chkApuracao_->isChecked(), existeApuracao_, cmbMes_[2]->currentIndex() + 1));
    if (!chkDRE_->isEnabled()) chkDRE_->setChecked(false);
}

// Takes the position of the radio button, 0 to 4, and brings everything that depends on the book
// into line. For 3 the book becomes 'A', the closing is shut and the I012 tab is opened.
void pcsMagnetico_RFB787::EscolheLivro(int i) {
    c_.Livro = kLivros[i];
    optEscritura_[static_cast<size_t>(i)]->setChecked(true);
    MontaNomeArquivo();
    HabilitaApuracao();
    lblBalancete_->setEnabled(i == 1);
    // Tab 2 is I012, counting from 0 in the order the tabs are added in Monta; a tab inserted
    // before it would need this number changed. The full diary has no auxiliary books to list.
    ssTabs_->setTabEnabled(2, i != 0);
    AjustaBotoes();
}

// An accepted position is remembered; a refused one gives a beep and the combo returns to the last
// accepted one.
void pcsMagnetico_RFB787::EscolheSituacao(int posicao) {
    if (AceitaSituacaoEspecial(ano_, posicao)) {
        situacaoAnterior_ = posicao;
        return;
    }
    QApplication::beep();
    cmbSE_[0]->setCurrentIndex(situacaoAnterior_);
}

void pcsMagnetico_RFB787::EscolheMunicipio() {
    s_.TabelaVtsEspecial = true;
    // The selection window takes its request through the session: the prefix "MUNI" followed by
    // the code now in the box.
    s_.RetornoSelecao = "MUNI" + S(txtCdgMuni_->text());
    const std::string r = MostraSelectVts(s_, this);
    if (!r.empty()) {
        // The first 8 characters of the answer are the code and the rest is the name: 20
        // characters give 8 and 12. An answer of 8 or fewer clears the name, and an empty one
        // leaves both fields as they were.
        txtCdgMuni_->setText(Q(r.substr(0, std::min<size_t>(8, r.size()))));
        lblCdgMuni_->setText(r.size() > 8 ? Q(r.substr(8)) : QString());
    }
}

// Finds the box by comparing pointers, runs the check for its type and index, and puts the text
// the check returns back into it. Boxes belonging to a row list are also stored in the current
// row.
void pcsMagnetico_RFB787::SaiDaCaixa(QLineEdit* e) {
    auto confere = [&](CaixaEcd caixa, int i) { e->setText(Q(ConfereCaixaEcd(s_, caixa, i, S(e->text())))); };
    for (size_t i = 0; i < txtI030_.size(); ++i)
        if (e == txtI030_[i]) {
            confere(CaixaEcd::I030, static_cast<int>(i));
            // Stored after the check, so the row gets the text as the check left it. Both boxes
            // are written because a 0007 row is the pair.
            if (i == 5 || i == 6)
                c_.Registros0007[static_cast<size_t>(linha_[1] - 1)] = {S(txtI030_[5]->text()), S(txtI030_[6]->text())};
        }
    for (size_t i = 0; i < txtI012_.size(); ++i)
        if (e == txtI012_[i]) {
            confere(CaixaEcd::I012, static_cast<int>(i));
            c_.LivrosI012[static_cast<size_t>(linha_[2] - 1)][i] = S(e->text());
        }
    for (size_t i = 0; i < txtJ930_.size(); ++i)
        if (e == txtJ930_[i]) confere(CaixaEcd::J930, static_cast<int>(i));
    if (e == txtHash_) confere(CaixaEcd::Hash, 0);
    if (e == txtCSCP_) confere(CaixaEcd::CSCP, 0);
    if (e == txtCdgMuni_) confere(CaixaEcd::Municipio, 0);
}

void pcsMagnetico_RFB787::Inclui(int lista) {
    if (Mostra(s_, 82) != RespostaSim) return;
    // Stores what was typed in the current row before the boxes are handed to the new one.
    ColheTela();
    if (lista == 0) {
        if (lstContas_->count() >= kMaxLinhasListaEcd) {
            Mostra(s_, 92, "16.300");
            return;
        }
        // No message service or a blank answer gives an empty text after trimming, and nothing is
        // added.
        const std::string conta = s_.Mensagens ? s_.Mensagens->PedeTexto(1309, "", "Digite o número da conta Analítica:") : "";
        const QString t = Q(conta).trimmed();
        if (t.isEmpty()) return;
        // The account goes into the widget alone; c_.Contas follows at the next ColheTela, which
        // every run and save makes.
        lstContas_->addItem(t);
        lstContas_->setCurrentRow(lstContas_->count() - 1);
        AjustaBotoes();
        return;
    }
    // The result is the number of the new row, counted from 1. Anything not above 0 leaves the
    // current row on display.
    const int n = IncluiLinhaEcd(s_, c_, lista);
    if (n > 0) MostraLinha(lista, n);
    AjustaBotoes();
}

void pcsMagnetico_RFB787::Exclui(int lista) {
    if (lista == 0) {
        QListWidgetItem* item = lstContas_->currentItem();
        if (!item) return (void)Mostra(s_, 1486);
        if (Mostra(s_, 1487, S(item->text())) != RespostaSim) return;
        // takeItem passes ownership to the caller, so the item has to be deleted here; its text
        // was read for the question before that.
        delete lstContas_->takeItem(lstContas_->row(item));
        if (lstContas_->count()) lstContas_->setCurrentRow(0);
        AjustaBotoes();
        return;
    }
    if (Mostra(s_, 210) != RespostaSim) return;
    ColheTela();
    // The row returned must be shown at once. The boxes still hold the deleted row's text, and the
    // next ColheTela would otherwise write it over the row that linha_ then names.
    MostraLinha(lista, ExcluiLinhaEcd(c_, lista, linha_[static_cast<size_t>(lista)]));
    AjustaBotoes();
}

// Undoes the numbering made in Monta: 6 is list 2 because it is not below 4, and 6 % 4 = 2 means
// the next row. The boxes are stored first, as the move overwrites them.
void pcsMagnetico_RFB787::Move(int seta) {
    const int lista = seta < 4 ? 1 : 2;
    ColheTela();
    const int r = linha_[static_cast<size_t>(lista)];
    switch (seta % 4) {
        case 0: MostraLinha(lista, 1); break;
        case 1: if (r >= 2) MostraLinha(lista, r - 1); break;
        // On the last row r + 1 is outside the list, and MostraLinha then leaves everything as it
        // is.
        case 2: MostraLinha(lista, r + 1); break;
        default: MostraLinha(lista, LinhasEcd(c_, lista)); break;
    }
}

// The screen is gathered and written inside the callback, whose result tells the caller whether
// the settings were stored.
bool pcsMagnetico_RFB787::Salva() {
    // Alt+L leaves the box being typed in as a click does: a text its check refuses is not saved.
    return SalvaEContinua(ssSalvar_, [this] {
        ColheTela();
        return GravaConfiguracoes(s_, c_);
    });
}

void pcsMagnetico_RFB787::Executa() {
    // The run button lies outside picTab_ and stays enabled during a run, so a second press that
    // gets through is turned away here.
    if (executando_) return;
    // Its access key presses the button without the focus a click gives it: the box being typed
    // in is left here as the click leaves it, so that its own check runs before the boxes are read.
    if (RecusaAoDeixar(s_, ssExecutar_)) return;
    ColheTela();
    ssTabs_->setCurrentIndex(0);
    lblErros_->setVisible(false);
    executando_ = true;
    // Each run starts with a fresh control object. GeraEcd gets its address, so it is a member and
    // not a temporary.
    controle_ = {};
    picTab_->setEnabled(false);
    // The session's previous bar is kept and put back after the run. Otherwise the session would
    // go on pointing at progresso_, which is destroyed with this window.
    ledra::Progresso* anterior = s_.BarraProgresso;
    s_.BarraProgresso = progresso_.get();
    // Declared outside the try because it is read after it, also when the generation ended in an
    // exception.
    ResultadoEcd r;
    try {
        r = GeraEcd(s_, c_, &controle_);
    } catch (const std::exception& e) {
        // A standard exception ends here as a log entry, so the steps below still give back the
        // bar and the tabs and clear executando_.
        if (s_.Erros) s_.Erros->RegistraErro(0, e.what());
    }
    progresso_->Fecha();
    s_.BarraProgresso = anterior;
    // Enabling the parent again does not open children that were disabled individually, so the
    // restrictions set by AjustaBotoes survive the run.
    picTab_->setEnabled(true);
    executando_ = false;
    lblErros_->setVisible(r.Problemas > 0);
}

// Watches the line edits made in Monta for two things: losing the focus, which runs the check of
// the box, and F3 in the municipality box. A loss of focus is passed on afterwards, because the
// edit still needs the event itself.
bool pcsMagnetico_RFB787::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::FocusOut)
        if (auto* caixa = qobject_cast<QLineEdit*>(o); caixa && !carregando_ && CaixaDeixada(caixa, e)) {
            // a refused text keeps the focus in its box
            const ConferenciaCaixa conferencia(caixa);
            // The guard above is a named object, so it lives until this call has returned; an
            // unnamed one would be gone before the check ran.
            SaiDaCaixa(caixa);
        }
    if (e->type() == QEvent::KeyPress && o == txtCdgMuni_) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Plain F3 opens the municipality selection; with Shift, Ctrl or Alt the key goes on to
        // the box.
        if (k->key() == Qt::Key_F3 && k->modifiers() == Qt::NoModifier) {
            EscolheMunicipio();
            // Moving the focus away makes the box lose it, so the chosen code passes through the
            // same check as a typed one. Returning true then keeps the key from reaching the box.
            ssExecutar_->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}




// The window lives on the stack and exec blocks until it is closed, so settings that were not
// saved go with it when the function returns.
void MostraPcsMagnetico_RFB787(Sessao& sessao, QWidget* dono) {
    pcsMagnetico_RFB787 janela(sessao, dono);
    janela.exec();
}

}  // namespace ledra::ui
