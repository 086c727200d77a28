/*
 * Runs the three disk functions from one modal window, each tab standing for one engine with its
 * own options and destination. modo_ is the current tab counted from 1 and indexes the arrays that
 * keep each tab's destination, which ClicaAba loads into the shared boxes. Processa leaves the box
 * being typed, checks the destination and hands the options to the engine of the tab. The engine
 * calls back AntesDaExecucao, which puts the window into its run state, and DepoisDaExecucao takes
 * it out once the engine has returned.
 */
#include "maintenance/ui/frmCopiar.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/ApoioRotinas.h"
#include "data/Moedas.h"
#include "data/RelatorioErros.h"
#include "maintenance/ui/FechaJanelas.h"
#include "platform/Sessao.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/text/Formato.h"
#include "platform/ui/SelecaoAoEntrar.h"
#include "shell/ui/SelectEmpresa.h"

namespace ledra::ui {

namespace {

QString Q(const std::string& t) { return QString::fromStdString(t); }

// The text is escaped because it is placed inside the rich text of picOBS_, where a "<" or "&" of
// the message would be read as markup. Without a message service in the session the text is built
// directly.
QString Msg(Sessao& s, int numero) {
    return Q(s.Mensagens ? s.Mensagens->TextoMensagem(numero) : MontaTextoMensagem(numero)).toHtmlEscaped();
}

// The order matters: the pointer is tested before it is used, and the table must be open before it
// is asked whether it is empty. A missing or closed table counts as having no rows.
bool TemLinhas(const TabelaPtr& t) { return t && t->Aberta() && !t->Vazia(); }

// The list of the ten currency slots ("n - symbol"), read with MoedaAtual set to each slot and
// put back on every path.
QStringList ListaMoedas(Sessao& s) {
    QStringList lista;
    const int atual = s.MoedaAtual;
    // LeMoedas leaves its result in TextosMoeda, so the texts of the current slot have to be saved
    // along with its number.
    const auto textos = s.TextosMoeda;
    for (int m = 0; m <= 9; ++m) {
        s.MoedaAtual = m;
        try {
            LeMoedas(s);
            lista << QStringLiteral("%1 - %2").arg(m).arg(Q(s.TextosMoeda[0]));
        } catch (const std::exception&) {
            // A slot that cannot be read still gets a line, with its number and no symbol.
            // Position and slot number must stay equal, since the combo's index is used as the
            // slot: index 3 is slot 3.
            lista << QStringLiteral("%1 - ").arg(m);
        }
    }
    s.MoedaAtual = atual;
    s.TextosMoeda = textos;
    return lista;
}

// The session's messages passed on while it lives, the number of the last one kept: the check of
// the destination names the box it refuses by its message.
class MensagemLembrada : public ServicoMensagens {
public:
    // servico_ takes the previous service in the initialiser list, before the body puts this
    // object in its place. Taken afterwards, it would point to this object and every message would
    // forward to itself without end.
    explicit MensagemLembrada(Sessao& s) : s_(s), servico_(s.Mensagens) { s.Mensagens = this; }
    ~MensagemLembrada() override { s_.Mensagens = servico_; }
    // A copy would put the old service back when destroyed, while the first object was still meant
    // to be listening.
    MensagemLembrada(const MensagemLembrada&) = delete;
    MensagemLembrada& operator=(const MensagemLembrada&) = delete;

    // Zero means that no numbered message has been shown since construction.
    int numero = 0;

    // Only this method records a number; the others just forward. With no service behind it the
    // answer is RespostaOk, so the caller goes on as if the person had pressed OK.
    int MostraMensagem(int n, const std::string& t1, const std::string& t2, const std::string& t3) override {
        numero = n;
        return servico_ ? servico_->MostraMensagem(n, t1, t2, t3) : RespostaOk;
    }
    std::string TextoMensagem(int n, const std::string& t1, const std::string& t2, const std::string& t3) override {
        // The base class is named explicitly: an unqualified call would come back to this
        // override.
        return servico_ ? servico_->TextoMensagem(n, t1, t2, t3) : ServicoMensagens::TextoMensagem(n, t1, t2, t3);
    }
    std::string PedeTexto(int n, const std::string& padrao, const std::string& t1, const std::string& t2,
                          const std::string& t3, int tamanhoMaximo) override {
        return servico_ ? servico_->PedeTexto(n, padrao, t1, t2, t3, tamanhoMaximo) : std::string();
    }
    int MostraTextoFixo(const std::string& texto, TipoMensagem tipo, BotoesMensagem botoes, const std::string& titulo,
                        int padrao) override {
        return servico_ ? servico_->MostraTextoFixo(texto, tipo, botoes, titulo, padrao) : RespostaOk;
    }

private:
    Sessao& s_;
    ServicoMensagens* servico_;
};

}  // namespace

frmCopiar::frmCopiar(Sessao& sessao, QWidget* dono)
    : JanelaManutencao(dono), s_(sessao), transporte_(sessao), dados_(sessao), plano_(sessao) {
    setObjectName(QStringLiteral("frmCopiar"));
    setWindowTitle(QString::fromUtf8(kTituloFuncoesDisco));
    // The caller passes the wanted tab in IndiceSelecao. A value outside the range from
    // CopiaSaldos to CopiaPlanoDeContas opens the transport's tab.
    modo_ = s_.IndiceSelecao >= CopiaSaldos && s_.IndiceSelecao <= CopiaPlanoDeContas ? static_cast<int>(s_.IndiceSelecao)
                                                                                        : CopiaSaldos;
    // The request is consumed here because the same field later brings back the company chosen in
    // the picker (Seletor).
    s_.IndiceSelecao = 0;
    s_.RetornoSelecao.clear();

    auto* geral = new QVBoxLayout(this);
    ssTabs_ = new QTabBar(this);
    ssTabs_->setObjectName(QStringLiteral("ssTabs"));
    for (const char* aba : kAbasFuncoesDisco) ssTabs_->addTab(QString::fromUtf8(aba));
    geral->addWidget(ssTabs_);

    // From --> to: company, year, currency.
    auto* dePara = new QGroupBox(this);
    auto* grade = new QGridLayout(dePara);
    grade->addWidget(new QLabel(QStringLiteral("Copiar:    De    -->"), dePara), 0, 0, 1, 2);
    grade->addWidget(new QLabel(QStringLiteral("Para"), dePara), 0, 2);
    const char* rotulos[3] = {"&Empresa fonte :", "&Ano ativo :", "&Moeda corrente :"};
    // Each row is a pair of labels: [0] is the caption, [1] the value of the source. The loop
    // fills the members through these pointers, so the grid row is i + 1, row 0 being the
    // headings.
    std::array<QLabel*, 2>* linhas[3] = {&lblFte_, &lblAno_, &lblMda_};
    for (int i = 0; i < 3; ++i) {
        (*linhas[i])[0] = new QLabel(QString::fromUtf8(rotulos[i]), dePara);
        (*linhas[i])[1] = new QLabel(dePara);
        grade->addWidget((*linhas[i])[0], i + 1, 0);
        grade->addWidget((*linhas[i])[1], i + 1, 1);
    }
    lblFte_[1]->setText(Q(Format(s_.FonteAtual, "000")));
    lblAno_[1]->setText(QString::number(s_.AnoAtual));
    lblMda_[1]->setText(QStringLiteral("%1 - %2").arg(s_.MoedaAtual).arg(Q(s_.TextosMoeda[0])));
    for (int i = 0; i < 2; ++i) {
        txtPara_[static_cast<size_t>(i)] = new QLineEdit(dePara);
        txtPara_[static_cast<size_t>(i)]->setObjectName(QStringLiteral("txtPara%1").arg(i));
        txtPara_[static_cast<size_t>(i)]->setMaxLength(i == 0 ? 3 : 4);
        SelecionaAoEntrar(txtPara_[static_cast<size_t>(i)]);
        // The filter is what notices that a box was entered or left, and so what stores its text
        // for the tab. It also turns Enter into a move to the next field.
        txtPara_[static_cast<size_t>(i)]->installEventFilter(this);
    }
    txtPara_[0]->setAlignment(Qt::AlignCenter);
    // The captions carry the shortcuts, and the buddy sends Alt plus the underlined letter to the
    // destination box in the same row.
    lblFte_[0]->setBuddy(txtPara_[0]);
    lblAno_[0]->setBuddy(txtPara_[1]);
    cmdPasta_ = new QToolButton(dePara);
    cmdPasta_->setObjectName(QStringLiteral("cmdPasta"));
    cmdPasta_->setText(QStringLiteral("..."));
    cmdPasta_->setFocusPolicy(Qt::NoFocus);
    // The picker opens on the press, not on the release, so Seletor has to raise the button itself
    // afterwards.
    connect(cmdPasta_, &QToolButton::pressed, this, [this] { Seletor(); });
    auto* empresa = new QHBoxLayout;
    empresa->addWidget(txtPara_[0]);
    empresa->addWidget(cmdPasta_);
    grade->addLayout(empresa, 1, 2);
    grade->addWidget(txtPara_[1], 2, 2);
    cmbMoeda_ = new QComboBox(dePara);
    cmbMoeda_->setObjectName(QStringLiteral("cmbMoeda"));
    cmbMoeda_->addItems(ListaMoedas(s_));
    cmbMoeda_->setCurrentIndex(s_.MoedaAtual);
    cmbMoeda_->installEventFilter(this);
    lblMda_[0]->setBuddy(cmbMoeda_);
    grade->addWidget(cmbMoeda_, 3, 2);
    geral->addWidget(dePara);

    paineis_ = new QStackedWidget(this);
    // Tab 1: the transport's notice.
    auto* pnPlano = new QWidget(paineis_);
    auto* l1 = new QVBoxLayout(pnPlano);
    chkIncluir_ = new QCheckBox(QStringLiteral("&Incluir previsão orçamentária."), pnPlano);
    connect(chkIncluir_, &QCheckBox::toggled, this, [this] { DesenhaAvisos(); });
    picOBS_ = new QLabel(pnPlano);
    picOBS_->setObjectName(QStringLiteral("picOBS"));
    picOBS_->setTextFormat(Qt::RichText);
    picOBS_->setFrameShape(QFrame::Box);
    l1->addWidget(chkIncluir_);
    l1->addWidget(picOBS_);
    paineis_->addWidget(pnPlano);
    // Tab 2: the registers to copy and the mode.
    auto* frmBase = new QGroupBox(QStringLiteral("Base de dados a copiar:"), paineis_);
    auto* l2 = new QVBoxLayout(frmBase);
    // Position 0 is left empty so that the index equals the number in the caption. Processa reads
    // the boxes by the same numbers.
    const char* genericos[7] = {"",
                                "&1. Descritivos do Plano / Lotes",
                                "&2. Históricos padrão",
                                "&3. Lançamentos padrão",
                                "&4. Incluir relacionamento em centros",
                                "&5. Centros de Custo",
                                "&6. Incluir relacionamento DIRF"};
    for (int i = 1; i <= 6; ++i) {
        auto* c = new QCheckBox(QString::fromUtf8(genericos[i]), frmBase);
        c->setObjectName(QStringLiteral("chkGenerico%1").arg(i));
        if (i == 4 || i == 6) c->setContentsMargins(20, 0, 0, 0);
        chkGenerico_[static_cast<size_t>(i)] = c;
        l2->addWidget(c);
    }
    // Radio buttons under the same parent exclude each other, so testing optDados_[2] alone is
    // enough to know the mode.
    optDados_[1] = new QRadioButton(QStringLiteral("&Inserir novos e sobrepor os existentes."), frmBase);
    optDados_[2] = new QRadioButton(QStringLiteral("E&xatamente igual."), frmBase);
    optDados_[1]->setChecked(true);
    l2->addWidget(optDados_[1]);
    l2->addWidget(optDados_[2]);
    paineis_->addWidget(frmBase);
    // Tab 3: the chart copy's options and its warning.
    auto* pnSaldos = new QWidget(paineis_);
    auto* l3 = new QVBoxLayout(pnSaldos);
    auto* frmDestino = new QGroupBox(QStringLiteral("Configuração Destino:"), pnSaldos);
    auto* l3b = new QVBoxLayout(frmDestino);
    const char* destinos[6] = {"",
                               "&1. Zerar movimentos D/C",
                               "&2. Zerar valores previstos",
                               "&3. Zerar saldos iniciais",
                               "&4. Copiar centros de custo relacionados",
                               "&5. Apenas Copiar Contas Referenciais"};
    for (int i = 1; i <= 5; ++i) {
        auto* c = new QCheckBox(QString::fromUtf8(destinos[i]), frmDestino);
        c->setObjectName(QStringLiteral("chkDestino%1").arg(i));
        // The three zeroing options start checked, and box 5 unchecked. Box 4 gets its state
        // further down, from the centre rows of the source.
        c->setChecked(i <= 3);
        chkDestino_[static_cast<size_t>(i)] = c;
        l3b->addWidget(c);
    }
    chkDestino_[5]->setToolTip(QString::fromUtf8("Obs.: Não Destrói Plano de Contas Destino"));
    picPLC_ = new QLabel(QStringLiteral("O Plano de Contas da <u><span style=\"color:blue\">empresa destino</span></u><br>"
                                        "será totalmente destruído (se houver)."),
                         pnSaldos);
    picPLC_->setObjectName(QStringLiteral("picPLC"));
    picPLC_->setTextFormat(Qt::RichText);
    picPLC_->setFrameShape(QFrame::Box);
    l3->addWidget(frmDestino);
    l3->addWidget(picPLC_);
    paineis_->addWidget(pnSaldos);
    geral->addWidget(paineis_);

    // The boxes that follow the data.
    const bool centrosSaldos = TemLinhas(s_.Fonte.TabSaldosCentro);
    // Copying the related centres is offered, and checked beforehand, only when the source has
    // centre balances.
    chkDestino_[4]->setChecked(centrosSaldos);
    chkDestino_[4]->setEnabled(centrosSaldos);
    // Indexed by the number of the checkbox. Entries 0 and 4 are null since no table decides them.
    const TabelaPtr tabelas[6] = {nullptr, s_.Fonte.TabDescricoes, s_.Fonte.TabHistoricos, s_.Fonte.TabLancaPad,
                                  nullptr, s_.Fonte.TabCentros};
    // Boxes 1 and 2 start checked when their table has rows. Boxes 3 and 5 below are only enabled
    // in that case, and the person has to check them.
    for (int i : {1, 2}) {
        chkGenerico_[static_cast<size_t>(i)]->setChecked(TemLinhas(tabelas[i]));
        chkGenerico_[static_cast<size_t>(i)]->setEnabled(TemLinhas(tabelas[i]));
    }
    for (int i : {3, 5}) chkGenerico_[static_cast<size_t>(i)]->setEnabled(TemLinhas(tabelas[i]));
    // Boxes 4 and 6 are details of 3 and 5: they start disabled and follow their parent box
    // through the two connections below.
    chkGenerico_[4]->setEnabled(false);
    chkGenerico_[6]->setEnabled(false);
    connect(chkGenerico_[3], &QCheckBox::toggled, chkGenerico_[4], &QCheckBox::setEnabled);
    connect(chkGenerico_[5], &QCheckBox::toggled, chkGenerico_[6], &QCheckBox::setEnabled);
    // With box 5 on, only the referential accounts are copied. The other four options are then
    // disabled, and the warning about destroying the destination chart is hidden.
    connect(chkDestino_[5], &QCheckBox::toggled, this, [this](bool so) {
        for (int i = 1; i <= 4; ++i) chkDestino_[static_cast<size_t>(i)]->setEnabled(!so);
        picPLC_->setVisible(!so);
    });

    auto* botoes = new QHBoxLayout;
    lblErros_ = new QLabel(QStringLiteral("<a href=\"#\">Ver a lista de erros</a>"), this);
    lblErros_->setObjectName(QStringLiteral("lblErros"));
    lblErros_->setCursor(Qt::PointingHandCursor);
    lblErros_->setVisible(false);
    lblErros_->installEventFilter(this);
    picProgresso_ = BarraExecucao();
    ssProcessar_ = Botao(QStringLiteral("&Processar"), QStringLiteral("ssProcessar"));
    ssFechar_ = Botao(QStringLiteral("Fechar"), QStringLiteral("ssFechar"));
    botoes->addWidget(lblErros_);
    botoes->addWidget(picProgresso_, 1);
    botoes->addStretch();
    botoes->addWidget(ssProcessar_);
    botoes->addWidget(ssFechar_);
    geral->addLayout(botoes);
    connect(ssProcessar_, &QPushButton::clicked, this, [this] { Processa(); });
    connect(ssFechar_, &QPushButton::clicked, this, [this] { close(); });

    // Each tab keeps its destination: the next year of this company for the transport; the next
    // company, this year and slot for the copies.
    empresaDestino_[CopiaSaldos] = Q(Format(s_.FonteAtual, "000"));
    // For example, with company 5 and year 2023 active, the transport aims at 005 and 2024, while
    // both copies start at 006 and 2023.
    anoDestino_[CopiaSaldos] = QString::number(s_.AnoAtual + 1);
    for (int m : {CopiaBasicos, CopiaPlanoDeContas}) {
        empresaDestino_[static_cast<size_t>(m)] = Q(Format(s_.FonteAtual + 1, "000"));
        anoDestino_[static_cast<size_t>(m)] = QString::number(s_.AnoAtual);
    }
    // Filled for all tabs, though only the chart copy lets the person change it.
    moedaDestino_.fill(s_.MoedaAtual);

    const BarraProgresso barra = DesenhaEm(picProgresso_);
    // The three engines draw on the same bar, which works because only one of them runs at a time.
    transporte_.DesenhaProgresso = dados_.DesenhaProgresso = plano_.DesenhaProgresso = barra;
    // The engine calls this before its run, so the window keeps its normal state until then. The
    // functions capture `this`, and the engines are members of the window.
    transporte_.FechaJanelas = dados_.FechaJanelas = plano_.FechaJanelas = [this] { return AntesDaExecucao(); };
    connect(ssTabs_, &QTabBar::currentChanged, this, [this](int i) {
        // The signal counts tabs from 0 and the modes from 1. A change during a run is ignored, so
        // modo_ keeps naming the function being run.
        if (i >= 0 && !Executando()) ClicaAba(i + 1);
    });
    ssTabs_->setCurrentIndex(modo_ - 1);
    // Called directly because the line above emits no signal when the tab is already current, as
    // with the first one. For the other tabs it runs twice, with the same result.
    ClicaAba(modo_);
    DesenhaAvisos();
}

frmCopiar::~frmCopiar() = default;

// The base class asks this before it lets the window close, and Processa, Seletor and Habilita use
// it to refuse a second action while events are pumped in the middle of a run.
bool frmCopiar::Executando() const {
    return transporte_.EmExecucao() || dados_.EmExecucao() || plano_.EmExecucao();
}

void frmCopiar::showEvent(QShowEvent* e) {
    // PrimeiraAba is not called for this window, so the base selects no tab here and the one
    // chosen by the constructor stands.
    JanelaManutencao::showEvent(e);
    if (!primeiraAtivacao_) return;
    primeiraAtivacao_ = false;
    DesenhaAvisos();
}

void frmCopiar::ClicaAba(int modo) {
    // The combo has no handler that stores its choice, so it is saved when the tab is left. This
    // must come before modo_ changes. The text boxes are stored by SaiDoCampo instead.
    if (modo_ == CopiaPlanoDeContas) moedaDestino_[CopiaPlanoDeContas] = cmbMoeda_->currentIndex();
    modo_ = modo;
    // Moving the tab bar emits currentChanged, which calls this method again. The nested call
    // finds the index already right and goes no deeper.
    if (ssTabs_->currentIndex() != modo - 1) ssTabs_->setCurrentIndex(modo - 1);
    paineis_->setCurrentIndex(modo - 1);
    // The transport has a fixed destination, so everything is disabled there. The basic registers
    // let the company be chosen, and only the chart copy also opens year and currency.
    const bool empresa = modo != CopiaSaldos, ano = modo == CopiaPlanoDeContas;
    for (QWidget* w : {static_cast<QWidget*>(lblFte_[0]), static_cast<QWidget*>(lblFte_[1]),
                       static_cast<QWidget*>(txtPara_[0]), static_cast<QWidget*>(cmdPasta_)})
        w->setEnabled(empresa);
    for (QWidget* w : {static_cast<QWidget*>(lblAno_[0]), static_cast<QWidget*>(lblAno_[1]),
                       static_cast<QWidget*>(txtPara_[1]), static_cast<QWidget*>(lblMda_[0]),
                       static_cast<QWidget*>(lblMda_[1]), static_cast<QWidget*>(cmbMoeda_)})
        w->setEnabled(ano);
    // The boxes are shared by the tabs, so what each tab had is put back here, in the disabled
    // ones too: Destino() reads them whatever their state.
    txtPara_[0]->setText(empresaDestino_[static_cast<size_t>(modo)]);
    txtPara_[1]->setText(anoDestino_[static_cast<size_t>(modo)]);
    cmbMoeda_->setCurrentIndex(moedaDestino_[static_cast<size_t>(modo)]);
    Habilita();
}

// "&Processar" follows the right of the tab's own command.
void frmCopiar::Habilita() {
    const bool pode = modo_ == CopiaSaldos ? transporte_.PodeExecutar()
                      : modo_ == CopiaBasicos ? dados_.PodeExecutar()
                                              : plano_.PodeExecutar();
    // The right alone is not enough: during a run the button stays disabled even for someone who
    // may execute.
    ssProcessar_->setEnabled(pode && !Executando());
}

void frmCopiar::DesenhaAvisos() {
    // The last line speaks of the option in chkIncluir_: it is gray while the box is unchecked and
    // takes the normal text colour when checked. The box's toggled signal draws the notice again.
    const QString cinza = chkIncluir_->isChecked() ? QStringLiteral("palette(window-text)") : QStringLiteral("gray");
    picOBS_->setText(Msg(s_, 11501) + QStringLiteral("<br>") + Msg(s_, 11502) +
                     QStringLiteral(" <b><span style=\"color:red\">ano seguinte</span></b><br>") + Msg(s_, 11503) +
                     QStringLiteral("<br>") + Msg(s_, 11504) +
                     QStringLiteral("<br><span style=\"background-color:yellow\"><b>%1</b></span><br>").arg(Msg(s_, 11505)) +
                     Msg(s_, 11506) + QStringLiteral("<br><span style=\"color:%1\">%2</span>").arg(cinza, Msg(s_, 11507)));
}

DestinoCopia frmCopiar::Destino() const {
    DestinoCopia d;
    // toInt gives 0 for an empty or non-numeric text, so such a box reaches ValidaDestino as
    // company or year 0.
    d.Empresa = txtPara_[0]->text().toInt();
    d.Ano = txtPara_[1]->text().toInt();
    // Outside the chart copy the combo is disabled and the destination uses the session's own
    // slot.
    d.Moeda = modo_ == CopiaPlanoDeContas ? cmbMoeda_->currentIndex() : s_.MoedaAtual;
    return d;
}

void frmCopiar::SaiDoCampo(int i) {
    QLineEdit* campo = txtPara_[static_cast<size_t>(i)];
    // The text the box had when it was entered, kept by eventFilter. The leaving rules receive it
    // together with what was typed.
    const std::string anterior = anterior_[static_cast<size_t>(i)].toStdString();
    const std::string novo =
        i == 0 ? SaiDaEmpresaDestino(campo->text().toStdString(), anterior) : SaiDoAnoDestino(campo->text().toStdString(), anterior);
    // The rule may return something other than what was typed, so the box is rewritten first and
    // the tab then stores what the box shows.
    campo->setText(Q(novo));
    (i == 0 ? empresaDestino_ : anoDestino_)[static_cast<size_t>(modo_)] = campo->text();
}

void frmCopiar::Seletor() {
    // F3 comes here as well as the button, so the state of the picker is tested here and not left
    // to the button.
    if (!cmdPasta_->isEnabled() || Executando()) return;
    // An empty return means nothing was chosen and the box keeps its text. Otherwise the number
    // comes in IndiceSelecao and is padded to three digits: 7 becomes "007".
    if (!MostraSelectEmpresa(s_, this).empty()) txtPara_[0]->setText(Q(Format(s_.IndiceSelecao, "000")));
    // The chosen number is only shown so far. With the focus in the box, leaving it runs
    // SaiDoCampo, which stores it for the tab.
    txtPara_[0]->setFocus();
    cmdPasta_->setDown(false);
}

bool frmCopiar::eventFilter(QObject* o, QEvent* e) {
    // The link has no handler of its own: releasing the mouse over the label is what opens the
    // list.
    if (o == lblErros_ && e->type() == QEvent::MouseButtonRelease && !Executando()) {
        MostraRelatorioErros(s_);
        return true;
    }
    for (int i = 0; i < 2; ++i)
        if (o == txtPara_[static_cast<size_t>(i)]) {
            QLineEdit* campo = txtPara_[static_cast<size_t>(i)];
            // Entering the box marks the start of an edit and keeps its text as the previous
            // value. An entry recognised by FocoDeVolta does not, so the value kept earlier
            // survives.
            if (e->type() == QEvent::FocusIn && !FocoDeVolta(campo, e)) {
                anterior_[static_cast<size_t>(i)] = campo->text();
            } else if (campo->isEnabled() && CaixaDeixada(campo, e)) {
                SaiDoCampo(i);
            }
        }
    if (e->type() == QEvent::KeyPress && (o == txtPara_[0] || o == txtPara_[1] || o == cmbMoeda_)) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->modifiers() == Qt::NoModifier && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
            // The key is consumed here, so Enter only moves the focus and the dialog does not act
            // on it too.
            focusNextChild();
            return true;
        }
    }
    // Focus events are not consumed above: they go on to the box, which needs them for its own
    // cursor and selection.
    return JanelaManutencao::eventFilter(o, e);
}

void frmCopiar::keyPressEvent(QKeyEvent* e) {
    if (e->modifiers() == Qt::AltModifier && e->key() == Qt::Key_V) {
        MostraRelatorioErros(s_);
        return;
    }
    if (e->modifiers() == Qt::NoModifier && e->key() == Qt::Key_F3) {
        // On the transport's tab the company field and its picker are disabled: nothing happens.
        if (txtPara_[0]->isEnabled()) {
            // The focus goes first so that entering the box keeps the old text as the previous
            // value, before the picker replaces it.
            txtPara_[0]->setFocus();
            Seletor();
        }
        return;
    }
    JanelaManutencao::keyPressEvent(e);
}

// Once the person said Yes: the window takes its run state, then the other windows close.
bool frmCopiar::AntesDaExecucao() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    lblErros_->setVisible(false);
    // Tabs and buttons are disabled before events are pumped below. Otherwise a click already
    // waiting in the queue could change the tab or press a button at the start of the run.
    ssTabs_->setEnabled(false);
    ssProcessar_->setEnabled(false);
    ssFechar_->setEnabled(false);
    picProgresso_->setValue(0);
    picProgresso_->setVisible(true);
    QApplication::processEvents();
    // False tells the engine that a window stayed open, and message 5080 has then already named
    // it.
    return FechaOutrasJanelas(s_, this);
}

void frmCopiar::DepoisDaExecucao(bool iniciou) {
    if (!iniciou) return;
    // Undoes the single setOverrideCursor of AntesDaExecucao. Qt stacks these cursors, so the two
    // calls must stay paired.
    QApplication::restoreOverrideCursor();
    picProgresso_->setVisible(false);
    ssTabs_->setEnabled(true);
    ssFechar_->setEnabled(true);
    // Only the transport offers the list from here, and only when its last run wrote a report.
    lblErros_->setVisible(modo_ == CopiaSaldos && transporte_.HouveRelatorio);
    // Goes through Habilita instead of enabling the button outright, so the right for the tab's
    // command still decides.
    Habilita();
}

void frmCopiar::Processa() {
    // The progress function pumps events during a run, so this could be entered again before the
    // first call returns.
    if (Executando()) return;
    // The box being typed in is left as a click on "Processar" leaves it.
    if (RecusaAoDeixar(s_, ssProcessar_)) return;
    // Read only after the box was left, because leaving it may rewrite its text.
    const DestinoCopia d = Destino();
    bool aceito = false;
    int recusa = 0;
    {
        // The block ends the listening before any engine runs: the session has its own message
        // service back by then, and the number is copied out before the object dies.
        MensagemLembrada mensagem(s_);
        aceito = ValidaDestino(s_, modo_, d);
        recusa = mensagem.numero;
    }
    if (!aceito) {
        // the box the refusal names is typed again: the year for "Data inválida.", else the
        // destination company
        QLineEdit* caixa = txtPara_[recusa == 83 ? 1 : 0];
        // Without a message there is no box to point to, and on the transport's tab the boxes are
        // disabled and cannot take the focus back.
        if (recusa && caixa->isEnabled()) VoltaACaixaRecusada(caixa);
        return;
    }
    // Events are handled during the run, so the window may be gone when the engine returns. The
    // pointer then reads null and no member is touched.
    QPointer<frmCopiar> eu(this);
    ResultadoManutencao r = ResultadoManutencao::Recusado;
    if (modo_ == CopiaSaldos) {
        r = transporte_.Executa(d, chkIncluir_->isChecked());
    } else if (modo_ == CopiaBasicos) {
        OpcoesCopiaDados o;
        o.Descricoes = chkGenerico_[1]->isChecked();
        o.Historicos = chkGenerico_[2]->isChecked();
        o.LancamentosPadrao = chkGenerico_[3]->isChecked();
        o.CentrosPadrao = chkGenerico_[4]->isChecked();
        o.Centros = chkGenerico_[5]->isChecked();
        o.RelacaoDirf = chkGenerico_[6]->isChecked();
        // The other radio button, checked at the start, gives false here: new records are inserted
        // and existing ones overwritten.
        o.Exato = optDados_[2]->isChecked();
        r = dados_.Executa(d.Empresa, o);
    } else {
        OpcoesCopiaPlano o;
        o.ZerarMovimentos = chkDestino_[1]->isChecked();
        o.ZerarPrevistos = chkDestino_[2]->isChecked();
        o.ZerarSaldos = chkDestino_[3]->isChecked();
        o.CopiarCentros = chkDestino_[4]->isChecked();
        // Box 5 travels apart from the options, as the argument that limits the run to the
        // referential accounts.
        r = plano_.Executa(d, o, chkDestino_[5]->isChecked());
    }
    if (eu) DepoisDaExecucao(r != ResultadoManutencao::Recusado);
}

void MostraFrmCopiar(Sessao& sessao, QWidget* dono) {
    frmCopiar janela(sessao, dono);
    // Returns when the window closes. The window and its three engines are then destroyed on
    // leaving the function, so nothing typed survives to the next opening.
    janela.exec();
}

}  // namespace ledra::ui
