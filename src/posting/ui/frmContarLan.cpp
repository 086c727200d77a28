#include "posting/ui/frmContarLan.h"

#include <QBrush>
#include <QColor>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "platform/text/Formato.h"

namespace ledra::ui {

namespace {
QTableWidgetItem* Item(const QString& t, Qt::Alignment a = Qt::AlignLeft | Qt::AlignVCenter) {
    auto* i = new QTableWidgetItem(t);
    i->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    i->setTextAlignment(a);
    return i;
}
QString Numero(long n) { return QString::fromStdString(Format(static_cast<double>(n), "#,##0")) + QStringLiteral(" "); }
}  // namespace

frmContarLan::frmContarLan(int folha, QWidget* pai) : QDialog(pai), folha_(folha == 2 ? 2 : 1) {
    setWindowTitle(QStringLiteral("Resultado do processo"));
    pilha_ = new QStackedWidget(this);

    folha1_ = new QTableWidget(7, 4, this);
    folha1_->setHorizontalHeaderLabels(
        {QStringLiteral("Descrição"), QStringLiteral("Qtde"), QStringLiteral("Débitos"), QStringLiteral("Créditos")});
    const char* rotulos[] = {"Marcados Deleção", "Incompletos",        "Total Inoperantes", "Contabilizados",
                             "Não Contabilizados", "Total Operantes", "Total Geral"};
    for (int r = 0; r < 7; ++r) {
        folha1_->setItem(r, 0, Item(QString::fromUtf8(rotulos[r])));
        for (int c = 1; c < 4; ++c) folha1_->setItem(r, c, Item(Numero(0), Qt::AlignRight | Qt::AlignVCenter));
    }
    folha1_->verticalHeader()->hide();
    folha1_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);

    folha2_ = new QTableWidget(12, 10, this);
    folha2_->horizontalHeader()->hide();
    folha2_->verticalHeader()->hide();
    const char* meses[] = {"Janeiro", "Fevereiro", "Março",    "Abril",    "Maio",     "Junho",
                           "Julho",   "Agosto",    "Setembro", "Outubro", "Novembro", "Dezembro"};
    for (int m = 1; m <= 12; ++m) {
        const int linha = (m <= 6 ? 2 * m : 2 * (m - 6)) - 1;
        const int base = m <= 6 ? 0 : 5;
        folha2_->setItem(linha, base + 2, Item(QString::fromUtf8(meses[m - 1])));
        folha2_->setItem(linha, base + 3, Item(QStringLiteral("=")));
    }
    for (int r = 0; r < 12; r += 2) folha2_->setRowHeight(r, 4);

    pilha_->addWidget(folha1_);
    pilha_->addWidget(folha2_);
    pilha_->setCurrentIndex(folha_ - 1);

    ssFechar_ = new QPushButton(QStringLiteral("&Fechar"), this);
    connect(ssFechar_, &QPushButton::clicked, this, &QDialog::accept);
    auto* v = new QVBoxLayout(this);
    v->addWidget(pilha_);
    auto* h = new QHBoxLayout;
    h->addStretch();
    h->addWidget(ssFechar_);
    v->addLayout(h);
    resize(560, 320);
}

void frmContarLan::DefineContagem(const std::array<std::array<long, 3>, 4>& k) {
    // Rows 1, 2, 4, 5 hold the counters; 3 = 1 + 2, 6 = 4 + 5, 7 = 3 + 6.
    const int linhas[4] = {0, 1, 3, 4};
    std::array<std::array<long, 3>, 7> v{};
    for (int e = 0; e < 4; ++e) v[static_cast<size_t>(linhas[e])] = k[static_cast<size_t>(e)];
    for (size_t c = 0; c < 3; ++c) {
        v[2][c] = v[0][c] + v[1][c];
        v[5][c] = v[3][c] + v[4][c];
        v[6][c] = v[2][c] + v[5][c];
    }
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 3; ++c) folha1_->item(r, c + 1)->setText(Numero(v[static_cast<size_t>(r)][static_cast<size_t>(c)]));
}

void frmContarLan::DefineMes(int mes, const std::string& situacao) {
    if (mes < 1 || mes > 12) return;
    const int linha = (mes <= 6 ? 2 * mes : 2 * (mes - 6)) - 1;
    const int base = mes <= 6 ? 0 : 5;
    folha2_->setItem(linha, base + 1, Item(QString::fromUtf8("\u2713"), Qt::AlignCenter));
    auto* item = Item(QString::fromStdString(situacao));
    // Colour values hold blue, green and red from the high byte down: 8388608 is dark blue.
    item->setForeground(QBrush(situacao == "Ok" ? QColor(0, 0, 128) : QColor(255, 0, 0)));
    folha2_->setItem(linha, base + 4, item);
    folha2_->setCurrentCell(linha, base + 4);
}

QString frmContarLan::Texto(int folha, int linha, int coluna) const {
    QTableWidget* t = Folha(folha);
    QTableWidgetItem* i = t->item(linha - 1, coluna - 1);
    return i ? i->text() : QString();
}

void frmContarLan::keyPressEvent(QKeyEvent* e) {
    if (e->modifiers() == Qt::AltModifier && e->key() == Qt::Key_F) {
        accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

}  // namespace ledra::ui
