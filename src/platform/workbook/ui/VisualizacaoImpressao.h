#pragma once
// The grid's print preview (FilePrintPreview): the sheet laid out once, each page drawn only when
// it is shown, with page turning, zoom, page setup and printing.
#include "platform/workbook/Impressao.h"
#include "platform/workbook/Pasta.h"

#include <QDialog>

#include <memory>

class QComboBox;
class QLabel;
class QScrollArea;

namespace ledra::ui {

class VisualizacaoImpressao : public QDialog {
    Q_OBJECT
public:
    VisualizacaoImpressao(planilha::Pasta& pasta, int folha, QWidget* pai = nullptr);
    ~VisualizacaoImpressao() override;

    int NumPaginas() const;
    int PaginaAtual() const { return atual_; }
    void MostraPagina(int n);
    // Page n drawn into an image `largura` pixels wide.
    QImage ImagemPagina(int n, int largura) const;
    QString TextoPosicao() const;

protected:
    // "Página inteira" follows the window: the page is fitted again to the room it has.
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    class Folha;
    void Refaz();
    void AjustaTamanho();

    planilha::Pasta& pasta_;
    int folha_;
    std::unique_ptr<planilha::Paginacao> paginacao_;
    int atual_ = 1;
    double zoom_ = 0;  // 0: the whole page in the window
    Folha* desenho_ = nullptr;
    QScrollArea* rolagem_ = nullptr;
    QLabel* posicao_ = nullptr;
    QComboBox* zoomCaixa_ = nullptr;
};

}  // namespace ledra::ui
