/*
 * Presents the workbook's active sheet to Qt views, turning their 0-based indexes into the sheet's
 * 1-based rows and columns. Texts are read from the workbook on each request, while the row and
 * column counts are cached and change only between the matching begin and end calls. Sincroniza
 * has to run after the extents change, because CelulasAlteradas clips to the cached counts.
 */
#include "platform/workbook/ui/ModeloPlanilha.h"

#include <algorithm>

namespace ledra::planilha::ui {

void ModeloPlanilha::DefinePasta(Pasta* pasta) {
    beginResetModel();
    pasta_ = pasta;
    linhas_ = pasta ? pasta->MaxRow() : 0;
    colunas_ = pasta ? pasta->MaxCol() : 0;
    endResetModel();
}

QVariant ModeloPlanilha::data(const QModelIndex& i, int papel) const {
    if (!pasta_ || !i.isValid()) return {};
    int folha = pasta_->Sheet(), r = i.row() + 1, c = i.column() + 1;
    if (papel == Qt::DisplayRole) return QString::fromStdString(pasta_->TextoVisivel(folha, r, c));
    if (papel == Qt::EditRole) return QString::fromStdString(pasta_->EntrySRC(folha, r, c));
    return {};
}

// Letters count from 1 with no zero digit, hence the minus one in both steps. For 28 the remainder
// is 1 (B) and the quotient 1, which then gives A: "AB". Zero or less gives an empty string.
QString ModeloPlanilha::LetrasColuna(int coluna) {
    QString s;
    while (coluna > 0) {
        int resto = (coluna - 1) % 26;
        s.prepend(QChar('A' + resto));
        coluna = (coluna - 1) / 26;
    }
    return s;
}

QVariant ModeloPlanilha::headerData(int secao, Qt::Orientation o, int papel) const {
    if (papel != Qt::DisplayRole || !pasta_) return QAbstractTableModel::headerData(secao, o, papel);
    int n = secao + 1;
    if (o == Qt::Horizontal) {
        std::string t = pasta_->ColText(n);
        return t.empty() ? LetrasColuna(n) : QString::fromStdString(t);
    }
    std::string t = pasta_->RowText(n);
    return t.empty() ? QString::number(n) : QString::fromStdString(t);
}

void ModeloPlanilha::Sincroniza(bool reinicia) {
    int linhas = pasta_ ? pasta_->MaxRow() : 0, colunas = pasta_ ? pasta_->MaxCol() : 0;
    if (reinicia) {
        beginResetModel();
        linhas_ = linhas, colunas_ = colunas;
        endResetModel();
        return;
    }
    // Growth and shrinkage happen at the end: from 10 to 12 rows, indexes 10 and 11 are inserted,
    // so the view can keep its selection and scroll position, which a reset would drop.
    if (linhas > linhas_) {
        beginInsertRows({}, linhas_, linhas - 1);
        linhas_ = linhas;
        endInsertRows();
    } else if (linhas < linhas_) {
        beginRemoveRows({}, linhas, linhas_ - 1);
        linhas_ = linhas;
        endRemoveRows();
    }
    if (colunas > colunas_) {
        beginInsertColumns({}, colunas_, colunas - 1);
        colunas_ = colunas;
        endInsertColumns();
    } else if (colunas < colunas_) {
        beginRemoveColumns({}, colunas, colunas_ - 1);
        colunas_ = colunas;
        endRemoveColumns();
    }
    if (linhas_ > 0) emit headerDataChanged(Qt::Vertical, 0, linhas_ - 1);
    if (colunas_ > 0) emit headerDataChanged(Qt::Horizontal, 0, colunas_ - 1);
    if (linhas_ > 0 && colunas_ > 0) emit dataChanged(index(0, 0), index(linhas_ - 1, colunas_ - 1));
}

// Clips the range to the rows and columns the view knows: with 100 rows, sheet rows 5 to 500
// become indexes 4 to 99. A range wholly outside emits nothing.
void ModeloPlanilha::CelulasAlteradas(const Faixa& f) {
    int r1 = std::max(f.r1, 1) - 1, c1 = std::max(f.c1, 1) - 1;
    int r2 = std::min(f.r2, linhas_) - 1, c2 = std::min(f.c2, colunas_) - 1;
    if (r1 > r2 || c1 > c2) return;
    emit dataChanged(index(r1, c1), index(r2, c2));
}

}  // namespace ledra::planilha::ui
