/*
 * Edits one set of print settings in place. The constructor copies each setting from the caller's
 * object into a control, and nothing is written back while the person types; accept copies the
 * controls into that same object before closing, and Cancel closes without a write. Margins are
 * converted on the way in and again on the way out, so both directions must use the same factor
 * and the same order of the six boxes.
 */
#include "platform/workbook/ui/DialogoConfiguraPagina.h"

#include "platform/ui/SelecaoAoEntrar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace ledra::ui {

namespace {
// Inches are multiplied by this to be shown and centimetres divided by it to be stored.
constexpr double CmPorPolegada = 2.54;
}

// The settings are held by reference, not copied: the caller's object must live until the dialog
// is done, since accept writes straight into it.
DialogoConfiguraPagina::DialogoConfiguraPagina(planilha::ConfiguracaoImpressao& cfg, QWidget* pai)
    : QDialog(pai), cfg_(cfg) {
    setWindowTitle(QStringLiteral("Configurar página"));
    papel_ = new QComboBox(this);
    // The item data is the paper number kept in the settings, so entries can be reordered or
    // renamed without changing what is stored.
    papel_->addItem(QStringLiteral("A4"), 9);
    papel_->addItem(QStringLiteral("Carta"), 1);
    papel_->addItem(QStringLiteral("Ofício"), 5);
    papel_->addItem(QStringLiteral("A3"), 8);
    papel_->addItem(QStringLiteral("A5"), 11);
    // findData gives -1 for a paper number that is not in the list. The dialog then shows the
    // first entry, A4, and OK stores its number, 9.
    int i = papel_->findData(cfg.papel);
    papel_->setCurrentIndex(i < 0 ? 0 : i);
    retrato_ = new QRadioButton(QStringLiteral("&Retrato"), this);
    paisagem_ = new QRadioButton(QStringLiteral("&Paisagem"), this);
    (cfg.paisagem ? paisagem_ : retrato_)->setChecked(true);

    // The order here is the meaning of the index in margens_: it has to match the labels below,
    // the destinations in accept and the order given for Margem in the header.
    const double valores[] = {cfg.margemEsquerda, cfg.margemDireita, cfg.margemSuperior,
                              cfg.margemInferior, cfg.margemCabecalho, cfg.margemRodape};
    for (int m = 0; m < 6; ++m) {
        margens_[m] = new QDoubleSpinBox(this);
        // Range and decimals are set before the value because setValue clamps and rounds to
        // whatever is in force. With two decimals, 0.7 inch is 1.778 cm, shown as 1.78, and OK
        // stores about 0.7008 inch even if the box was not touched.
        margens_[m]->setRange(0, 50);
        margens_[m]->setDecimals(2);
        margens_[m]->setSingleStep(0.1);
        margens_[m]->setSuffix(QStringLiteral(" cm"));
        margens_[m]->setValue(valores[m] * CmPorPolegada);
        ConfereAoDeixar(margens_[m]);
    }
    cabecalho_ = new QLineEdit(QString::fromStdString(cfg.cabecalho), this);
    rodape_ = new QLineEdit(QString::fromStdString(cfg.rodape), this);
    centraH_ = new QCheckBox(QStringLiteral("Centralizar &horizontalmente"), this);
    centraH_->setChecked(cfg.centraHorizontal);
    centraV_ = new QCheckBox(QStringLiteral("Centralizar &verticalmente"), this);
    centraV_->setChecked(cfg.centraVertical);
    grade_ = new QCheckBox(QStringLiteral("Imprimir &linhas de grade"), this);
    grade_->setChecked(cfg.imprimeGrade);
    porEscala_ = new QRadioButton(QStringLiteral("&Ajustar a"), this);
    porPaginas_ = new QRadioButton(QStringLiteral("Ajustar a pá&ginas:"), this);
    (cfg.ajustaPaginas ? porPaginas_ : porEscala_)->setChecked(true);
    escala_ = new QSpinBox(this);
    // The range has to come before setValue: a new QSpinBox stops at 99, so a scale of 150 would
    // be cut to 99. The page counts below need the same order.
    escala_->setRange(10, 400);
    escala_->setSuffix(QStringLiteral(" %"));
    escala_->setValue(cfg.escala);
    largura_ = new QSpinBox(this);
    largura_->setRange(0, 32767);
    largura_->setValue(cfg.paginasLargura);
    altura_ = new QSpinBox(this);
    altura_->setRange(0, 32767);
    altura_->setValue(cfg.paginasAltura);
    for (QSpinBox* caixa : {escala_, largura_, altura_}) ConfereAoDeixar(caixa);

    auto* f = new QFormLayout;
    f->addRow(QStringLiteral("Pap&el:"), papel_);
    auto* orient = new QHBoxLayout;
    orient->addWidget(retrato_);
    orient->addWidget(paisagem_);
    f->addRow(QStringLiteral("Orientação:"), orient);
    const char* nomes[] = {"Margem esquerda:", "Margem direita:", "Margem superior:",
                           "Margem inferior:", "Cabeçalho a:", "Rodapé a:"};
    for (int m = 0; m < 6; ++m) f->addRow(QString::fromUtf8(nomes[m]), margens_[m]);
    f->addRow(QStringLiteral("&Cabeçalho:"), cabecalho_);
    f->addRow(QStringLiteral("Rodap&é:"), rodape_);
    auto* escala = new QHBoxLayout;
    escala->addWidget(porEscala_);
    escala->addWidget(escala_);
    f->addRow(QStringLiteral("Escala:"), escala);
    auto* paginas = new QHBoxLayout;
    paginas->addWidget(porPaginas_);
    paginas->addWidget(largura_);
    paginas->addWidget(new QLabel(QStringLiteral("de largura por"), this));
    paginas->addWidget(altura_);
    paginas->addWidget(new QLabel(QStringLiteral("de altura"), this));
    f->addRow(QString(), paginas);
    f->addRow(centraH_);
    f->addRow(centraV_);
    f->addRow(grade_);
    auto* botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    botoes->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
    connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Only this layout is given the dialog as parent. The form and the button row are nested in
    // it, which keeps the buttons below all the form's rows.
    auto* l = new QVBoxLayout(this);
    l->addLayout(f);
    l->addWidget(botoes);
}

void DialogoConfiguraPagina::accept() {
    cfg_.papel = papel_->currentData().toInt();
    cfg_.paisagem = paisagem_->isChecked();
    // Pointers to the six margins in the order of margens_, so one loop can convert them all: a
    // box showing 2.54 cm stores 1 inch.
    double* destinos[] = {&cfg_.margemEsquerda, &cfg_.margemDireita,   &cfg_.margemSuperior,
                          &cfg_.margemInferior, &cfg_.margemCabecalho, &cfg_.margemRodape};
    for (int m = 0; m < 6; ++m) *destinos[m] = margens_[m]->value() / CmPorPolegada;
    cfg_.cabecalho = cabecalho_->text().toStdString();
    cfg_.rodape = rodape_->text().toStdString();
    cfg_.centraHorizontal = centraH_->isChecked();
    cfg_.centraVertical = centraV_->isChecked();
    cfg_.imprimeGrade = grade_->isChecked();
    cfg_.ajustaPaginas = porPaginas_->isChecked();
    cfg_.escala = escala_->value();
    cfg_.paginasLargura = largura_->value();
    cfg_.paginasAltura = altura_->value();
    QDialog::accept();
}

}  // namespace ledra::ui
