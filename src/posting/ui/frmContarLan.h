#pragma once
// "Resultado do processo": the result of the entry count (sheet 1: the four states with their
// totals) and of the open-batches run (sheet 2: a check sign and "Ok" or "Aberto" per month).
// It does no work of its own: the processing window fills it and shows it modally.
#include <QDialog>

#include <array>
#include <string>

class QStackedWidget;
class QTableWidget;
class QPushButton;

namespace ledra::ui {

class frmContarLan : public QDialog {
    Q_OBJECT
public:
    // `folha` 1 counts, 2 open batches.
    explicit frmContarLan(int folha, QWidget* pai = nullptr);

    // Sheet 1: the twelve counters by state (marked, incomplete, posted, not posted); rows 3, 6
    // and 7 are the sums of the rows above them.
    void DefineContagem(const std::array<std::array<long, 3>, 4>& contadores);
    // Sheet 2: month m marked and its status ("Ok" dark blue, "Aberto" red).
    void DefineMes(int mes, const std::string& situacao);

    QTableWidget* Folha(int n) const { return n == 1 ? folha1_ : folha2_; }
    int FolhaAtiva() const { return folha_; }
    QPushButton* Fechar() const { return ssFechar_; }
    // The text shown in a cell (row and column from 1).
    QString Texto(int folha, int linha, int coluna) const;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    int folha_;
    QStackedWidget* pilha_ = nullptr;
    QTableWidget* folha1_ = nullptr;
    QTableWidget* folha2_ = nullptr;
    QPushButton* ssFechar_ = nullptr;
};

}  // namespace ledra::ui
