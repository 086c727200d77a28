#pragma once
// The furniture the merge and FCONT windows share: one file box per file with its picker button
// and F3, the run button, the progress frame with its five counters that replaces the input while
// a run works, OK to bring the input back, close, Esc and F10. The names are checked and the
// files chosen by the engine (taxfiles/ArquivosSped.h); each window adds its run.
#include <QDialog>

#include <array>
#include <string>
#include <vector>

#include "platform/Progresso.h"
#include "taxfiles/ArquivosSped.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;
class QWidget;

namespace ledra {
class Sessao;
}

namespace ledra::ui {

class JanelaArquivosSped : public QDialog {
    Q_OBJECT
public:
    QLineEdit* Nome(int i) const { return txtNome_[static_cast<size_t>(i)]; }
    QToolButton* BotaoNome(int i) const { return cmdNomeArq_[static_cast<size_t>(i)]; }
    QPushButton* Processar() const { return cmdProcessar_; }
    QPushButton* Fechar() const { return cmdFechar_; }
    QPushButton* Ok() const { return cmdOk_; }
    QWidget* Quadro0() const { return frame0_; }
    QWidget* Quadro1() const { return frame1_; }
    QLabel* Titulo() const { return lblFrm_[0]; }
    QLabel* Contador(int i) const { return lblNum_[static_cast<size_t>(i)]; }

protected:
    JanelaArquivosSped(Sessao& sessao, sped::JanelaSped janela, QWidget* pai);
    // The run of the window's "Processar", after the names were accepted (nomes_).
    virtual void Executa() = 0;
    // Room for a window's own controls inside the input frame.
    QVBoxLayout* AreaExtra() const { return extra_; }
    // The progress frame at the start and at the end of a run.
    void IniciaProgresso(const QString& titulo);
    void TerminaProgresso(bool concluido, const QString& titulo);
    sped::AcompanhamentoSped Acompanhamento();

    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

    Sessao& s_;
    std::vector<std::string> nomes_;

private:
    void EscolheArquivo(int i);
    void Processa();

    sped::JanelaSped janela_;
    int n_ = 0;
    std::vector<QLineEdit*> txtNome_;
    std::vector<QToolButton*> cmdNomeArq_;
    std::array<QLabel*, 6> lblFrm_{}, lblNum_{};
    QWidget *frame0_ = nullptr, *frame1_ = nullptr;
    QVBoxLayout* extra_ = nullptr;
    QPushButton *cmdOk_ = nullptr, *cmdProcessar_ = nullptr, *cmdFechar_ = nullptr;
    Cadencia cadencia_;
};

}  // namespace ledra::ui
