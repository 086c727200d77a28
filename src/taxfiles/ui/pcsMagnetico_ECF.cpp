/*
 * Builds the settings window of the ECF file, moves its settings between the controls and a
 * ConfiguracaoEcf, and starts the run. The constructor creates the controls, and the first showing
 * reads the stored settings into them through MostraConfiguracao. Saving and running both take a
 * fresh ConfiguracaoEcf from Configuracao, so what the controls hold is what counts. Text boxes
 * are checked as they are left: eventFilter notices it and SaiDaCaixa picks the check for that
 * box, some of them comparing with the last accepted value in codigoAnterior_ or text1Anterior_.
 * Executa therefore has the box being typed in checked before it reads anything.
 */
#include "taxfiles/ui/pcsMagnetico_ECF.h"

#include <QApplication>
#include <algorithm>
#include <QCheckBox>
#include <QCloseEvent>
#include <QAbstractItemView>
#include <QComboBox>
#include <QFormLayout>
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
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QValidator>
#include <QVBoxLayout>

#include "core/Direitos.h"
#include "data/Arquivos.h"
#include "platform/RegistroErros.h"
#include "platform/Sessao.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/ui/SelecaoAoEntrar.h"
#include "platform/ui/TeclasRetidas.h"
#include "shell/ui/JanelaSeletor.h"
#include "shell/ui/SelectVts.h"
#include "taxfiles/CodigosTabelaEcf.h"
#include "taxfiles/Ecf.h"
#include "taxfiles/ui/ProgressoEcd.h"

namespace ledra::ui {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& q) { return q.toStdString(); }

// Indexed like txtCdgMuni_, lblCdgMuni_ and kLarguras. The name goes in front of the typed code
// when the picker is opened, so the order must stay the same in all four.
constexpr const char* kTabelas[] = {"MUNI", "NAJU", "CNAE"};
// Each width serves twice: as the longest text the box takes, and as the point where EscolheCodigo
// cuts the picker's answer into code and description.
constexpr size_t kLarguras[] = {8, 5, 9};

// A signatory box refuses a keystroke or a paste that would leave it holding what it cannot take
// (the CPF or CNPJ box: more digits than a CNPJ has).
class ValidadorJ930 : public QValidator {
public:
    ValidadorJ930(int indice, QObject* pai) : QValidator(pai), indice_(indice) {}
    State validate(QString& texto, int&) const override {
        // There is no Intermediate answer: a text that does not fit is Invalid, which makes the
        // line edit drop the edit and keep what it held.
        return CabeNaCaixaJ930Ecf(indice_, S(texto)) ? Acceptable : Invalid;
    }

private:
    int indice_;
};

}  // namespace

pcsMagnetico_ECF::pcsMagnetico_ECF(Sessao& sessao, QWidget* pai) : JanelaExecucao(sessao, pai), s_(sessao) {
    setObjectName(QStringLiteral("pcsMagnetico_ECF"));
    setWindowTitle(QStringLiteral("Escrituração Contábil Fiscal - ECF"));
    // Level 1 is the only one that can save or run. The end of the constructor and the end of
    // Executa both test for it.
    nivelAcesso_ = AcessoOpcao(s_, kId);

    auto* frmArquivo = new QGroupBox(QStringLiteral("Arquivo Magnético"), this);
    lblArquivo_ = new QLabel(Q(CaminhoArquivoEcf(s_).string()), frmArquivo);
    (new QVBoxLayout(frmArquivo))->addWidget(lblArquivo_);

    picTab_ = new QWidget(this);
    ssTabs_ = new QTabWidget(picTab_);
    (new QVBoxLayout(picTab_))->addWidget(ssTabs_);
    // The position of an item is what gets stored, not its text, so the item order in the engine's
    // arrays is part of the saved format.
    auto lista = [this](const std::vector<const char*>& itens) {
        auto* c = new QComboBox(this);
        for (const char* i : itens) c->addItem(QString::fromUtf8(i));
        c->setCurrentIndex(0);
        return c;
    };
    // The lists are made before the layouts that place them. By index: 0 to 3 are the first four
    // rows, 4 to 15 the months January to December, 16 the bookkeeping, and 17 to 19 the group for
    // immune and exempt entities.
    for (size_t i = 0; i < 20; ++i) cmb10_[i] = lista(kListasEcf[i]);
    for (size_t i = 0; i < 3; ++i) cmbSE_[i] = lista(kSituacoesEcf[i]);

    // tab 0010
    auto* t1 = new QGroupBox(QStringLiteral("Registro 0010 - Parâmetro de Tributação"));
    auto* f1 = new QFormLayout(t1);
    const char* const rotulos[] = {"Forma de Tributação: ", "Período de Apuração do IRPJ: ", "Qualificação Pessoa Jurídica: ",
                                   "Forma de Tributação Período: "};
    for (size_t i = 0; i < 4; ++i) f1->addRow(QString::fromUtf8(rotulos[i]), cmb10_[i]);
    auto* meses = new QGridLayout;
    const char* const nomes[] = {"Jan:", "Fev:", "Mar:", "Abr:", "Mai:", "Jun:", "Jul:", "Ago:", "Set:", "Out:", "Nov:", "Dez:"};
    for (int m = 0; m < 12; ++m) {
        // four months a row, each list as wide as its code and the start of its text (its items
        // whole when it drops down): sized by its longest item the window is wider than a screen
        // of 1024 points
        QComboBox* mes = cmb10_[static_cast<size_t>(4 + m)];
        mes->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        mes->setMinimumContentsLength(11);
        // The closed list is narrow, so the drop-down gets its own minimum: the widest item plus
        // the scroll bar, which would otherwise cover the end of the text.
        mes->view()->setMinimumWidth(mes->view()->sizeHintForColumn(0) + mes->view()->verticalScrollBar()->sizeHint().width());
        // Each month takes two grid columns, label then list. August has m = 7, so it goes to row
        // 1 with its label in column 6 and its list in column 7.
        meses->addWidget(new QLabel(QString::fromUtf8(nomes[m])), m / 4, 2 * (m % 4));
        meses->addWidget(mes, m / 4, 2 * (m % 4) + 1);
    }
    f1->addRow(QStringLiteral("Apuração Estimativa Mensal: "), meses);
    f1->addRow(QStringLiteral("Escrituração: "), cmb10_[16]);
    const char* const opcoes1[] = {"Optante pelo REFIS", "Optante pelo PAES", "Regime de Caixa (desmarcado=competência)",
                                   "Não Utilizado (Reserva)"};
    for (size_t i = 0; i < 4; ++i) {
        check1_[i] = new QCheckBox(QString::fromUtf8(opcoes1[i]));
        f1->addRow(check1_[i]);
    }
    // This label is the only place the window keeps the chosen path: Configuracao reads it back
    // from the label's text.
    lblConta_ = new QLabel;
    lblConta_->setFrameShape(QFrame::Box);
    auto* cmdConta = new QToolButton;
    cmdConta->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    cmdConta->setToolTip(QStringLiteral("Seleciona Conta Caixa"));
    connect(cmdConta, &QToolButton::clicked, this, [this] { EscolheListaCaixa(); });
    auto* hc = new QHBoxLayout;
    hc->addWidget(lblConta_, 1);
    hc->addWidget(cmdConta);
    f1->addRow(QString::fromUtf8("Lista Txt das \"Contas-Caixa\" "), hc);
    auto* imune = new QGroupBox(QStringLiteral("Obrigatório, se Forma de Tributação = 8 (Imune) ou 9 (Isenta)"));
    auto* fi = new QFormLayout(imune);
    fi->addRow(QStringLiteral("Tipo de Pessoa Jurídica: "), cmb10_[17]);
    fi->addRow(QStringLiteral("Apuração do IRPJ: "), cmb10_[18]);
    fi->addRow(QStringLiteral("Apuração da CSLL: "), cmb10_[19]);
    f1->addRow(imune);
    ssTabs_->addTab(t1, QStringLiteral("0010"));

    // tab 0020
    auto* t2 = new QGroupBox(QStringLiteral("Registro 0020 - Parâmetros Complementares"));
    auto* g2 = new QGridLayout(t2);
    // The indicators count from 1, so slot 0 of check2_ stays null and loops over the array must
    // start at 1.
    for (int i = 1; i <= 30; ++i) {
        check2_[static_cast<size_t>(i)] = new QCheckBox(QString::fromUtf8(kIndicadores0020[static_cast<size_t>(i)]));
        // Left column: 1 to 14 in rows 0 to 13, then 30 in row 14. Right column: 15 to 29 in rows
        // 0 to 14. Both end at row 14, which leaves row 15 free for the rate line added below.
        const bool esquerda = i <= 14 || i == 30;
        g2->addWidget(check2_[static_cast<size_t>(i)], esquerda ? (i == 30 ? 14 : i - 1) : i - 15, esquerda ? 0 : 1);
    }
    auto* ha = new QHBoxLayout;
    ha->addWidget(new QLabel(QStringLiteral("Alíquota CSLL =>")));
    // The empty first entry lines the texts up with the option numbers 1 to 3. Slot 0 of optAliq_
    // stays null, as in check2_.
    const char* const aliquotas[] = {"", "9%", "17%", "20%"};
    for (int i = 1; i <= 3; ++i) {
        optAliq_[static_cast<size_t>(i)] = new QRadioButton(QString::fromUtf8(aliquotas[i]));
        ha->addWidget(optAliq_[static_cast<size_t>(i)]);
    }
    // The three buttons share one parent, so Qt keeps them exclusive: checking one clears the
    // others, here and in MostraConfiguracao. One is checked from the start, so Configuracao finds
    // a rate even before settings are loaded.
    optAliq_[1]->setChecked(true);
    text3_ = new QLineEdit(QStringLiteral("000"));
    text3_->setMaxLength(3);
    ha->addWidget(new QLabel(QStringLiteral("Quantidade de SCP da PJ:")));
    ha->addWidget(text3_);
    g2->addLayout(ha, 15, 0, 1, 2);
    ssTabs_->addTab(t2, QStringLiteral("0020"));

    // signatory and accountant
    for (size_t i = 0; i < 20; ++i) {
        txtJ930_[i] = new QLineEdit;
        txtJ930_[i]->setMaxLength(TamanhoJ930Ecf(static_cast<int>(i)));
        // The index selects the rule for the box, and the box owns its validator, so the two are
        // destroyed together.
        txtJ930_[i]->setValidator(new ValidadorJ930(static_cast<int>(i), txtJ930_[i]));
    }
    const char* const legendas[] = {"&Nome do Signatário:", "C&PF:", "&Qualificação:", "Có&digo qualificação:",
                                    "Número C&RC:", "Email:", "Telefone", "UF:", "No.Sequencial:", "Data Validade CRC:"};
    // Both tabs share the captions but not the boxes. The signatory has boxes 0 to 4 and 10 to 14,
    // the accountant 5 to 9 and 15 to 19. For example, the email (k = 0 in the second group) is
    // box 10 for the signatory and 15 for the accountant.
    for (int aba = 0; aba < 2; ++aba) {
        auto* t = new QGroupBox(aba == 0 ? QStringLiteral("Registro J930 - Signatário") : QStringLiteral("Registro J930 - Contador"));
        auto* f = new QFormLayout(t);
        const size_t b = aba == 0 ? 0 : 5;
        for (size_t k = 0; k < 5; ++k)
            f->addRow(QString::fromUtf8(k == 0 && aba == 1 ? "&Nome do Contador:" : legendas[k]), txtJ930_[b + k]);
        f->addRow(new QLabel(QStringLiteral("Dados utilizados a partir de 2013")));
        for (size_t k = 0; k < 5; ++k) f->addRow(QString::fromUtf8(legendas[5 + k]), txtJ930_[10 + b + k]);
        ssTabs_->addTab(t, aba == 0 ? QStringLiteral("J0930-&S") : QStringLiteral("J0930-&C"));
    }

    // Adicional 1
    auto* t5 = new QWidget;
    auto* f5 = new QVBoxLayout(t5);
    const char* const quadros[] = {"Código do &Município (MUNI)", "Código da &Natureza Jurídica (NAJU)",
                                   "Código da &Atividade Econômica (CNAE)"};
    for (int i = 0; i < 3; ++i) {
        auto* q = new QGroupBox(QString::fromUtf8(quadros[i]));
        auto* h = new QHBoxLayout(q);
        txtCdgMuni_[static_cast<size_t>(i)] = new QLineEdit;
        txtCdgMuni_[static_cast<size_t>(i)]->setMaxLength(static_cast<int>(kLarguras[i]));
        SelecionaAoEntrar(txtCdgMuni_[static_cast<size_t>(i)], {.logo = true});
        // The filter gives the box its F3 key and its check on leaving; without it neither would
        // happen.
        txtCdgMuni_[static_cast<size_t>(i)]->installEventFilter(this);
        lblCdgMuni_[static_cast<size_t>(i)] = new QLabel;
        lblCdgMuni_[static_cast<size_t>(i)]->setFrameShape(QFrame::Box);
        auto* b = new QToolButton;
        b->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
        b->setToolTip(QStringLiteral("Seleciona tabela de códigos municipais  [F3]"));
        // The index is captured by value because the loop variable is gone by the time the button
        // is clicked.
        connect(b, &QToolButton::clicked, this, [this, i] { EscolheCodigo(i); });
        h->addWidget(txtCdgMuni_[static_cast<size_t>(i)]);
        h->addWidget(b);
        h->addWidget(lblCdgMuni_[static_cast<size_t>(i)], 1);
        f5->addWidget(q);
    }
    auto* ind = new QGroupBox(QStringLiteral("Indicadores"));
    auto* fi5 = new QFormLayout(ind);
    text1_ = new QLineEdit(QStringLiteral("00,00"));
    text1_->setMaxLength(5);
    text2_ = new QLineEdit;
    text2_->setMaxLength(14);
    txtCSCP_ = new QLineEdit;
    txtCSCP_->setMaxLength(14);
    fi5->addRow(QStringLiteral("Indicador Situação Especial: "), cmbSE_[0]);
    fi5->addRow(QStringLiteral("Indicador Início do Período: "), cmbSE_[1]);
    fi5->addRow(QStringLiteral("% do Patrimônio Remanescente (Cisão): "), text1_);
    fi5->addRow(QStringLiteral("Data da Situação Especial ou Evento: "), text2_);
    fi5->addRow(QStringLiteral("Indicador Tipo de ECF: "), cmbSE_[2]);
    fi5->addRow(QStringLiteral("Identificação da SCP:"), txtCSCP_);
    f5->addWidget(ind);
    ssTabs_->addTab(t5, QStringLiteral("Adicional &1"));

    for (QLineEdit* e : {text1_, text2_, text3_, txtCSCP_}) {
        SelecionaAoEntrar(e, {.logo = true});
        e->installEventFilter(this);
    }
    for (QLineEdit* e : txtJ930_) {
        SelecionaAoEntrar(e, {.logo = true});
        e->installEventFilter(this);
    }

    // S is the signatory's tab ("J0930-&S"): the save takes the L.
    ssSalvar_ = new QPushButton(QStringLiteral("Sa&lvar"));
    ssExecutar_ = new QPushButton(QStringLiteral("&Executar"));
    ssCancel_ = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton), QString());
    // In a dialog push buttons are auto-default, so Enter in a text box would press one of them.
    // Turning it off keeps Enter from starting a save or a run.
    for (auto* b : {ssSalvar_, ssExecutar_, ssCancel_}) b->setAutoDefault(false);
    picProgresso_ = new QProgressBar;
    picProgresso_->setRange(0, 100);
    picProgresso_->setVisible(false);
    progresso_ = std::make_unique<ProgressoEcd>(picProgresso_);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(ssSalvar_);
    botoes->addWidget(ssExecutar_);
    botoes->addWidget(picProgresso_, 1);
    botoes->addWidget(ssCancel_);
    auto* principal = new QVBoxLayout(this);
    principal->addWidget(frmArquivo);
    principal->addWidget(picTab_, 1);
    principal->addLayout(botoes);

    // The keys typed on after Alt+L are not part of the settings saved (the box being typed in has
    // them until the button acts): held until the save is over, then typed on in that box; dropped
    // when it was refused.
    AcaoQueSegue(ssSalvar_, [this] {
        return SalvaEContinua(ssSalvar_, [this] { return GravaConfiguracaoEcf(s_, Configuracao()); });
    });
    connect(ssExecutar_, &QPushButton::clicked, this, [this] { Executa(); });
    connect(ssCancel_, &QPushButton::clicked, this, [this] { close(); });
    // Consultation: nothing to save or run, the settings only shown.
    if (nivelAcesso_ != 1) {
        ssSalvar_->setEnabled(false);
        ssExecutar_->setEnabled(false);
        ssTabs_->setEnabled(false);
    }
}

// Defined here because the header only forward-declares ProgressoEcd, and the unique_ptr needs the
// complete type to delete it.
pcsMagnetico_ECF::~pcsMagnetico_ECF() = default;

// Reads every setting straight from the controls without checking any of them. The checks belong
// to leaving a box, so a caller must have the current box left first.
ConfiguracaoEcf pcsMagnetico_ECF::Configuracao() const {
    ConfiguracaoEcf c;
    // A list with nothing selected reports -1; it is stored as 0, the first item.
    for (size_t i = 0; i < 20; ++i) c.Cmb10[i] = std::max(0, cmb10_[i]->currentIndex());
    for (size_t i = 0; i < 3; ++i) c.CmbSE[i] = std::max(0, cmbSE_[i]->currentIndex());
    for (size_t i = 0; i < 4; ++i) c.Check1[i] = check1_[i]->isChecked();
    for (size_t i = 1; i <= 30; ++i) c.Check2[i] = check2_[i]->isChecked();
    for (int i = 1; i <= 3; ++i)
        if (optAliq_[static_cast<size_t>(i)]->isChecked()) c.Aliquota = i;
    c.Text1 = S(text1_->text());
    c.Text2 = S(text2_->text());
    c.Text3 = S(text3_->text());
    c.CSCP = S(txtCSCP_->text());
    for (size_t i = 0; i < 3; ++i) {
        c.CodigoMunicipio[i] = S(txtCdgMuni_[i]->text());
        c.DescricaoMunicipio[i] = S(lblCdgMuni_[i]->text());
    }
    for (size_t i = 0; i < 20; ++i) c.J930[i] = S(txtJ930_[i]->text());
    c.ListaCaixa = S(lblConta_->text());
    return c;
}

// Counterpart of Configuracao; a field added to one must be added to the other. While carregando_
// is set, eventFilter does not treat a box as left, so half-loaded values are not checked.
void pcsMagnetico_ECF::MostraConfiguracao(const ConfiguracaoEcf& c) {
    carregando_ = true;
    for (size_t i = 0; i < 20; ++i) cmb10_[i]->setCurrentIndex(c.Cmb10[i]);
    for (size_t i = 0; i < 3; ++i) cmbSE_[i]->setCurrentIndex(c.CmbSE[i]);
    for (size_t i = 0; i < 4; ++i) check1_[i]->setChecked(c.Check1[i]);
    for (size_t i = 1; i <= 30; ++i) check2_[i]->setChecked(c.Check2[i]);
    // Aliquota must be 1 to 3 here: slot 0 of the array is null and there is no test for it.
    optAliq_[static_cast<size_t>(c.Aliquota)]->setChecked(true);
    text1_->setText(Q(c.Text1));
    text2_->setText(Q(c.Text2));
    text3_->setText(Q(c.Text3));
    txtCSCP_->setText(Q(c.CSCP));
    for (size_t i = 0; i < 3; ++i) {
        txtCdgMuni_[i]->setText(Q(c.CodigoMunicipio[i]));
        lblCdgMuni_[i]->setText(Q(c.DescricaoMunicipio[i]));
    }
    for (size_t i = 0; i < 20; ++i) txtJ930_[i]->setText(Q(c.J930[i]));
    lblConta_->setText(Q(c.ListaCaixa));
    // The loaded codes count as accepted. They are taken from the boxes rather than from `c`,
    // because setText cuts a text to the box's maximum length, and SaiDaCaixa later compares with
    // what the box shows.
    for (size_t i = 0; i < 3; ++i) codigoAnterior_[i] = txtCdgMuni_[i]->text();
    carregando_ = false;
}

void pcsMagnetico_ECF::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    QApplication::processEvents();
    // Show events come again, for instance after the window is hidden and shown. Reading the
    // settings only the first time keeps a later one from overwriting what was typed.
    if (!primeiraAtivacao_) return;
    primeiraAtivacao_ = false;
    MostraConfiguracao(LeConfiguracaoEcf(s_));
}

// Opens the picker for box `i`, from its button or F3. RetornoSelecao carries the request: the
// table name followed by the code now in the box, such as "NAJU" plus the typed text. An empty
// answer changes neither code nor description.
void pcsMagnetico_ECF::EscolheCodigo(int i) {
    const size_t k = static_cast<size_t>(i);
    s_.RetornoSelecao = std::string(kTabelas[k]) + S(txtCdgMuni_[k]->text());
    s_.TabelaVtsEspecial = true;
    const std::string r = MostraSelectVts(s_, this);
    QApplication::processEvents();
    if (!r.empty()) {
        // The answer is the code at its fixed width with the description right behind it. For
        // NAJU, an answer of 12 characters gives 5 of code and 7 of description; one of 5 or fewer
        // is all code and the description is emptied.
        txtCdgMuni_[k]->setText(Q(r.substr(0, std::min(kLarguras[k], r.size()))));
        lblCdgMuni_[k]->setText(r.size() > kLarguras[k] ? Q(r.substr(kLarguras[k])) : QString());
        // Marked as accepted, so that leaving the box does not look up again a municipality or
        // legal nature just picked.
        codigoAnterior_[k] = txtCdgMuni_[k]->text();
    }
    txtCdgMuni_[k]->setFocus();
}

void pcsMagnetico_ECF::EscolheListaCaixa() {
    const std::string r = EscolheArquivoModelo(s_, true, S(lblConta_->text()), "TXT");
    if (!r.empty()) lblConta_->setText(Q(r));
}

// Runs the check that belongs to the box just left and writes the result back into it. The tests
// pick the box by pointer, so a box that matches none of them is left as it is.
void pcsMagnetico_ECF::SaiDaCaixa(QLineEdit* e) {
    if (e == text1_ && !PercentualEcfValido(S(e->text()))) {
        // The text goes back to what eventFilter noted when the box took the focus, and only then
        // is the message shown.
        e->setText(text1Anterior_);
        if (s_.Mensagens) s_.Mensagens->MostraMensagem(85);
    }
    // The activity code may be typed (the picker's table is a short selection); a code typed
    // anew loses the description the picker gave the one before.
    if (e == txtCdgMuni_[2]) {
        const QString codigo = Q(ConfereCnaeEcf(s_, S(e->text()), S(codigoAnterior_[2])));
        auto digitos = [](QString t) { return t.remove(QRegularExpression(QStringLiteral("[^0-9]"))); };
        // Only digits are compared, so punctuation alone does not count as a new code: "1234-5"
        // and "12345" are the same and keep the description.
        if (digitos(codigo) != digitos(codigoAnterior_[2])) lblCdgMuni_[2]->clear();
        e->setText(codigo);
        codigoAnterior_[2] = codigo;
    }
    // The municipality and the legal nature typed (the code with or without its marks) are looked
    // up in their whole tables; a code left as it was accepted is not looked up again.
    for (size_t i = 0; i < 2; ++i) {
        if (e != txtCdgMuni_[i] || e->text() == codigoAnterior_[i]) continue;
        const CodigoTabelaEcf c = ConfereCodigoTabelaEcf(s_, static_cast<int>(i), S(e->text()), S(codigoAnterior_[i]));
        e->setText(Q(c.Codigo));
        // A code that is not accepted leaves the description alone, since the text still belongs
        // to the code accepted before.
        if (c.Aceito) lblCdgMuni_[i]->setText(Q(c.Descricao));
        codigoAnterior_[i] = e->text();
    }
    if (e == text3_) e->setText(Q(NormalizaQuantidadeScp(S(e->text()))));
    else if (e == txtCSCP_) e->setText(Q(NormalizaScp(S(e->text()))));
    for (size_t i = 0; i < 20; ++i) {
        if (e != txtJ930_[i]) continue;
        if (!e->isVisible()) {
            // Left by another tab's access key: its tab is already out of sight, and the switch
            // is still under way. The box is checked once it is done.
            QPointer<QLineEdit> caixa = e;
            QTimer::singleShot(0, this, [this, caixa, i] {
                // The box may be destroyed before the timer fires, hence the guarded pointer. The
                // ConferenciaCaixa made in eventFilter has gone out of scope by then, so the
                // delayed check needs one of its own.
                if (!caixa) return;
                const ConferenciaCaixa conferencia(caixa);
                ConfereJ930(caixa, i);
            });
            return;
        }
        ConfereJ930(e, i);
    }
}

// Writes back the text the engine returns, whether accepted or refused. More is needed only when
// the text is refused and the box is out of sight on another tab; a visible box needs no tab
// change.
void pcsMagnetico_ECF::ConfereJ930(QLineEdit* e, size_t i) {
    bool recusado = false;
    e->setText(Q(ConfereJ930Ecf(s_, static_cast<int>(i), S(e->text()), &recusado)));
    if (!recusado || e->isVisible()) return;
    // The refused box takes the keys back on its own tab, shown again (the other person's CPF box,
    // on the tab the person went to, looks the same): the refusal's own return of the focus then
    // finds it in sight.
    for (int k = 0; k < ssTabs_->count(); ++k)
        if (ssTabs_->widget(k)->isAncestorOf(e)) ssTabs_->setCurrentIndex(k);
    VoltaACaixaRecusada(e);
}

// Runs the generation with the window locked. The order matters: check the current box, copy the
// settings, lock, run, then undo each step of the lock.
void pcsMagnetico_ECF::Executa() {
    if (executando_) return;  // one run at a time
    // Its access key presses the button without the focus a click gives it: the box being typed
    // in is left here as the click leaves it, so that its own check runs before the boxes are read.
    if (RecusaAoDeixar(s_, ssExecutar_)) return;
    const ConfiguracaoEcf c = Configuracao();
    executando_ = true;
    ssExecutar_->setEnabled(false);
    // Cleared for each run, so nothing left from the previous one reaches the engine.
    controle_ = {};
    picTab_->setEnabled(false);
    // The session has one progress bar pointer for everyone. The earlier one is kept and put back
    // after the run, so the session does not go on pointing at this window's bar once the window
    // is closed.
    ledra::Progresso* anterior = s_.BarraProgresso;
    s_.BarraProgresso = progresso_.get();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The exception is logged and goes no further, so the lines below still run. Without that the
    // wait cursor, the disabled tabs and executando_ would stay as they are and no new run could
    // start.
    try {
        GeraEcf(s_, c, &controle_);
    } catch (const std::exception& e) {
        if (s_.Erros) s_.Erros->RegistraErro(0, e.what());
    }
    QApplication::restoreOverrideCursor();
    progresso_->Fecha();
    s_.BarraProgresso = anterior;
    picTab_->setEnabled(true);
    executando_ = false;
    ssExecutar_->setEnabled(nivelAcesso_ == 1);
    QApplication::processEvents();
}

// Sees the events of the text boxes before they do. F3 in a code box is consumed; focus changes
// are only observed and passed on, so the boxes still handle them.
bool pcsMagnetico_ECF::eventFilter(QObject* o, QEvent* e) {
    for (size_t i = 0; i < 3; ++i) {
        if (o != txtCdgMuni_[i]) continue;
        if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            if (k->key() == Qt::Key_F3) {
                EscolheCodigo(static_cast<int>(i));
                return true;
            }
        }
    }
    if (auto* caixa = qobject_cast<QLineEdit*>(o)) {
        // Notes the percentage to return to if the new one is refused. A focus that FocoDeVolta
        // reports as coming back does not count, or the text being edited would replace the value
        // noted earlier.
        if (e->type() == QEvent::FocusIn && caixa == text1_ && !FocoDeVolta(caixa, e)) text1Anterior_ = caixa->text();
        if (!carregando_ && CaixaDeixada(caixa, e)) {
            // a refused text keeps the focus in its box
            const ConferenciaCaixa conferencia(caixa);
            SaiDaCaixa(caixa);
        }
    }
    return QDialog::eventFilter(o, e);
}




// The window lives on the stack: exec returns when it is closed, and its controls are destroyed
// with it.
void MostraPcsMagnetico_ECF(Sessao& sessao, QWidget* dono) {
    pcsMagnetico_ECF janela(sessao, dono);
    janela.exec();
}

}  // namespace ledra::ui
