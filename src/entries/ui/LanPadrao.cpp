#include "entries/ui/LanPadrao.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "core/Direitos.h"
#include "core/Textos.h"
#include "data/Localiza.h"
#include "entries/Ficha.h"
#include "entries/LancamentosPadrao.h"
#include "platform/Sessao.h"
#include "platform/messages/ServicoMensagens.h"

namespace ledra::ui {

namespace {
constexpr int kLinhas = 999;
QString Valor2(double v) { return QString::fromStdString(FormataValorFicha(v)); }
}  // namespace

LanPadrao::LanPadrao(Sessao& sessao, Ficha* ficha, QWidget* pai) : QDialog(pai), s_(sessao), ficha_(ficha) {
    setWindowTitle("Lançamentos Padrão");
    acesso_ = AcessoOpcao(sessao, kId);
    rascunho_ = sessao.RetornoSelecao == "EditarRascunho";

    auto* raiz = new QVBoxLayout(this);
    grade_ = new QTableWidget(kLinhas, 6);
    grade_->setHorizontalHeaderLabels({"No.Doc", "D/C", "Conta", "Histórico", "Valor", "C"});
    grade_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grade_->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
    grade_->installEventFilter(this);
    lblVazio_ = new QLabel("Não há nenhum lançamento padrão cadastrado.");
    lblVazio_->setAlignment(Qt::AlignCenter);
    lblVazio_->setFrameShape(QFrame::Box);
    raiz->addWidget(grade_);
    raiz->addWidget(lblVazio_);

    auto* linha = new QHBoxLayout;
    auto* lbl = new QLabel("&Registro");
    txtRegistro_ = new QLineEdit;
    txtRegistro_->setMaxLength(3);
    txtRegistro_->setAlignment(Qt::AlignCenter);
    txtRegistro_->installEventFilter(this);
    lbl->setBuddy(txtRegistro_);
    ssSalvar_ = new QPushButton("&Salvar");
    ssSalvar_->setToolTip("Salvar o lançamento atual como padrão.");
    lblSalvar_ = new QLabel("<--- Salvar");
    ssCopiar_ = new QPushButton("C&opiar");
    ssCopiar_->setToolTip("Definir o lançamento padrão como atual.");
    ssDeletar_ = new QPushButton("&Apagar");
    ssDeletar_->setToolTip("Eliminar os lançamentos padrão selecionados.");
    ssFechar_ = new QPushButton("&Fechar");
    for (QWidget* w : std::initializer_list<QWidget*>{lbl, txtRegistro_, lblSalvar_, ssSalvar_, ssCopiar_, ssDeletar_, ssFechar_})
        linha->addWidget(w);
    for (QPushButton* b : {ssSalvar_, ssCopiar_, ssDeletar_, ssFechar_}) b->setAutoDefault(false);
    raiz->addLayout(linha);

    connect(ssSalvar_, &QPushButton::clicked, this, [this] { BotaoSalvar(); });
    connect(ssCopiar_, &QPushButton::clicked, this, [this] { BotaoCopiar(); });
    connect(ssDeletar_, &QPushButton::clicked, this, [this] { BotaoApagar(); });
    connect(ssFechar_, &QPushButton::clicked, this, [this] {
        escolhido_ = 0;
        reject();
    });
    connect(grade_, &QTableWidget::cellDoubleClicked, this, [this](int, int) { BotaoCopiar(); });
    connect(grade_, &QTableWidget::currentCellChanged, this,
            [this](int r, int, int, int) { txtRegistro_->setText(QString::fromStdString(ComZeros(r + 1, 3))); });

    Carrega();
    Habilita();
}

void LanPadrao::FormaLinha(long codigo) {
    const LinhaPadrao l = FormaLinhaPadrao(s_);
    const int r = static_cast<int>(codigo) - 1;
    const QString textos[6] = {QString::fromStdString(l.Documento), QString::fromStdString(l.DebCred),
                               QString::fromStdString(l.Conta), QString::fromStdString(l.Historico),
                               Valor2(l.Valor), l.TemDivisao ? "°" : ""};
    for (int c = 0; c < 6; ++c) {
        auto* item = new QTableWidgetItem(textos[c]);
        item->setTextAlignment((c == 0 || c == 1 || c == 5 ? Qt::AlignHCenter : c == 4 ? Qt::AlignRight : Qt::AlignLeft) |
                               Qt::AlignVCenter);
        grade_->setItem(r, c, item);
    }
    grade_->setRowHidden(r, false);
}

void LanPadrao::Carrega() {
    for (int r = 0; r < kLinhas; ++r) grade_->setRowHidden(r, true);
    long primeiro = 1;
    try {
        for (const LinhaPadrao& l : LinhasPadrao(s_)) {
            if (l.Codigo < 1 || l.Codigo > kLinhas) continue;
            if (!carregados_) primeiro = l.Codigo;
            carregados_ = true;
            if (LocalizaLancaPad(s_, 1, l.Codigo, true)) FormaLinha(l.Codigo);
        }
    } catch (const std::exception&) {
    }
    grade_->resizeRowsToContents();
    long linha = std::clamp<long>(s_.LinhaPorFormulario[kId], 1, kLinhas);
    if (grade_->isRowHidden(static_cast<int>(linha - 1))) linha = primeiro;
    VaiPara(linha);
    grade_->setVisible(carregados_);
    lblVazio_->setVisible(!carregados_);
}

void LanPadrao::Habilita() {
    const bool consulta = s_.AbertoParaImpressao;
    const bool daFicha = ficha_ != nullptr && !consulta && !rascunho_;
    const bool edicao = daFicha && acesso_ == 1;
    ssCopiar_->setEnabled(!consulta && carregados_);
    ssSalvar_->setEnabled(edicao);
    lblSalvar_->setVisible(edicao);
    ssDeletar_->setEnabled(edicao && carregados_);
    txtRegistro_->setEnabled(edicao);
}

long LanPadrao::Atual() const { return grade_->currentRow() + 1; }

void LanPadrao::VaiPara(long codigo) {
    grade_->setCurrentCell(static_cast<int>(codigo - 1), std::max(0, grade_->currentColumn()));
    grade_->scrollToItem(grade_->item(static_cast<int>(codigo - 1), 0));
    txtRegistro_->setText(QString::fromStdString(ComZeros(codigo, 3)));
}

void LanPadrao::CodigoDigitado() {
    const long codigo = CodigoPadraoDigitado(txtRegistro_->text().toStdString(), Atual());
    VaiPara(codigo);
    txtRegistro_->selectAll();
}

bool LanPadrao::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const bool enter = (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) &&
                           (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        if (enter && o == txtRegistro_) {
            CodigoDigitado();
            return true;
        }
        if (enter && o == grade_) {
            BotaoCopiar();
            return true;
        }
    } else if (e->type() == QEvent::FocusOut && o == txtRegistro_) {
        CodigoDigitado();
    }
    return QDialog::eventFilter(o, e);
}

void LanPadrao::BotaoCopiar() {
    if (!LocalizaLancaPad(s_, 1, Atual(), false)) return;
    escolhido_ = Atual();
    accept();
}

void LanPadrao::BotaoSalvar() {
    if (!ficha_ || !ssSalvar_->isEnabled()) return;
    const long codigo = CodigoPadraoDigitado(txtRegistro_->text().toStdString(), Atual());
    VaiPara(codigo);
    if (SalvaLancamentoPadrao(*ficha_, codigo) != 0) return;
    if (LocalizaLancaPad(s_, 1, codigo, false)) FormaLinha(codigo);
    if (!carregados_) {
        carregados_ = true;
        grade_->setVisible(true);
        lblVazio_->setVisible(false);
        Habilita();
    }
    VaiPara(codigo);
}

void LanPadrao::BotaoApagar() {
    if (!ssDeletar_->isEnabled()) return;
    if (!s_.Mensagens || s_.Mensagens->MostraMensagem(88) != RespostaSim) return;
    // The selected ranges in selection order; a row in two ranges is asked for twice.
    std::vector<long> codigos;
    for (const QTableWidgetSelectionRange& f : grade_->selectedRanges())
        for (int r = f.topRow(); r <= f.bottomRow(); ++r) codigos.push_back(r + 1);
    for (long codigo : ApagaLancamentosPadrao(s_, codigos))
        for (int c = 0; c < 6; ++c)
            if (QTableWidgetItem* item = grade_->item(static_cast<int>(codigo - 1), c)) item->setText("");
    grade_->setFocus();
}

void LanPadrao::done(int r) {
    s_.LinhaPorFormulario[kId] = Atual();
    s_.IndiceSelecao = escolhido_ > 0 ? escolhido_ : 0;
    s_.RetornoSelecao.clear();
    QDialog::done(r);
}

long MostraLanPadrao(Sessao& sessao, Ficha* ficha, QWidget* dono) {
    LanPadrao janela(sessao, ficha, dono);
    janela.exec();
    return sessao.IndiceSelecao;
}

}  // namespace ledra::ui
