#pragma once
// The item model of a grid: the active sheet of a workbook, read in place. It keeps no cell of
// its own, only the row and column counts the view was last told (rows 1 to MaxRow, columns 1 to
// MaxCol of the sheet), so that a view never sees a count change it was not told about; the grid
// calls Sincroniza when the workbook says its extents or sheets changed.
#include "platform/workbook/Pasta.h"

#include <QAbstractTableModel>

namespace ledra::planilha::ui {

class ModeloPlanilha : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ModeloPlanilha(QObject* pai = nullptr) : QAbstractTableModel(pai) {}

    void DefinePasta(Pasta* pasta);
    Pasta* PastaAtual() const { return pasta_; }

    int rowCount(const QModelIndex& pai = {}) const override { return pai.isValid() ? 0 : linhas_; }
    int columnCount(const QModelIndex& pai = {}) const override { return pai.isValid() ? 0 : colunas_; }
    // DisplayRole: the text as shown; EditRole: the entry as typed.
    QVariant data(const QModelIndex& indice, int papel) const override;
    // Heading texts (RowText, ColText), else the row number and the column letters.
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel) const override;

    // Takes the sheet's extents; `reinicia` resets the whole model (another sheet or workbook).
    void Sincroniza(bool reinicia);
    // Tells the view that the cells of a range (sheet rows and columns) changed.
    void CelulasAlteradas(const Faixa& faixa);

    // "A", ..., "Z", "AA", ... "IV".
    static QString LetrasColuna(int coluna);

private:
    Pasta* pasta_ = nullptr;
    int linhas_ = 0, colunas_ = 0;
};

}  // namespace ledra::planilha::ui
