#pragma once
// The period picker "Seleção de Período" on screen: the month list with its padlocks and the year
// list (two grids), the padlock and calendar buttons, the period box, Selecionar and close. Every
// rule is the engine's SelecaoPeriodo.
#include <QDialog>

#include <string>

#include "shell/SelecaoPeriodo.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace ledra {
class Sessao;
}

namespace ledra::ui {

class GradePlanilha;

class SelectPeriodo : public QDialog {
    Q_OBJECT
public:
    // `RetornoSelecao` holds the caller's tag ("só mes", "só ano" or anything else) when the window
    // is created.
    explicit SelectPeriodo(Sessao& sessao, QWidget* pai = nullptr);

    SelecaoPeriodo& Regras() { return sel_; }
    GradePlanilha* GradeMeses() const { return meses_; }
    GradePlanilha* GradeAnos() const { return anos_; }
    QLineEdit* CaixaPeriodo() const { return periodo_; }
    QToolButton* BotaoCadeado() const { return cadeado_; }
    QToolButton* BotaoCalendario() const { return calendario_; }
    QPushButton* BotaoSelecionar() const { return ok_; }
    QPushButton* BotaoFechar() const { return fechar_; }

    // Every way of closing but Selecionar leaves RetornoSelecao empty.
    void done(int r) override;

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Seleciona();
    void Fecha();
    void Cadeado();
    void Calendario();
    void AplicaPeriodo();
    void Marca(GradePlanilha* lista, int linha);
    void TeclaLista(GradePlanilha* lista, int& codigo, int& shift);
    void MouseLista(GradePlanilha* lista, int botao, int shift, long x, long y);
    void AtualizaCaixa();

    Sessao& s_;
    SelecaoPeriodo sel_;
    GradePlanilha* meses_ = nullptr;
    GradePlanilha* anos_ = nullptr;
    QLabel* rotuloPeriodo_ = nullptr;
    QLineEdit* periodo_ = nullptr;
    QToolButton* cadeado_ = nullptr;
    QToolButton* calendario_ = nullptr;
    QPushButton *ok_ = nullptr, *fechar_ = nullptr;
    QString textoAoEntrar_;
    bool ativado_ = false;
    bool recusaAgora_ = false;  // the period box's check refused it in the event being handled
};

}  // namespace ledra::ui

namespace ledra {
// Opens the period picker modally with the tag `tag` ("só mes", "só ano" or "") and returns
// RetornoSelecao: the key form MM/YYYY-NNN after Selecionar, the empty text otherwise.
std::string MostraSelectPeriodo(Sessao& sessao, const std::string& tag, QWidget* pai = nullptr);
}  // namespace ledra
