#pragma once
// "Resultado do processo": the result of the entry count (sheet 1: the four states; rows 3, 6 and
// 7 are the sheet's own formulas over the rows above them, so they follow whatever is written)
// and of the open-batches run (sheet 2: a check sign and "Ok" or "Aberto" per month). It does no
// work of its own: the processing window fills its grid and shows it modally.
#include <QDialog>

#include <array>
#include <string>

class QPushButton;

namespace ledra::ui {

class GradePlanilha;

class frmContarLan : public QDialog {
    Q_OBJECT
public:
    // `folha` 1 counts, 2 open batches: the active sheet of the grid.
    explicit frmContarLan(int folha, QWidget* pai = nullptr);

    // Sheet 1: the twelve counters by state (marked, incomplete, posted, not posted) into rows 1,
    // 2, 4 and 5, columns 2 to 4.
    void DefineContagem(const std::array<std::array<long, 3>, 4>& contadores);
    // Sheet 2: month m marked, its status ("Ok" dark blue, "Aberto" red) the active cell.
    void DefineMes(int mes, const std::string& situacao);

    GradePlanilha* Grade() const { return grade_; }
    int FolhaAtiva() const;
    QPushButton* Fechar() const { return ssFechar_; }
    // The text shown in a cell (row and column from 1).
    QString Texto(int folha, int linha, int coluna) const;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    bool Tecla(QKeyEvent* e);

    GradePlanilha* grade_ = nullptr;
    QPushButton* ssFechar_ = nullptr;
};

}  // namespace ledra::ui
