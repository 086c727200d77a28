#pragma once
// The about box `frmAbout`: the product's picture, its version, the maker and the OK button. The
// main window shows it without blocking as the splash at start-up and for command 191; while it
// is loaded (Sessao::SobreAberto) the command only gives its OK button the focus.
#include <QDialog>

class QLabel;
class QPushButton;

namespace ledra {
class Sessao;
}

namespace ledra::ui {

class frmAbout : public QDialog {
    Q_OBJECT
public:
    // Loading sets Sessao::SobreAberto; the destructor (the unload) clears it.
    frmAbout(Sessao& sessao, QWidget* dono);
    ~frmAbout() override;

    QPushButton* CmdOk() const { return ok_; }
    QLabel* Picture1() const { return figura_; }
    // The focus to CmdOk, bringing the box forward.
    void FocaOk();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    Sessao& s_;
    QLabel* figura_;
    QPushButton* ok_;
};

}  // namespace ledra::ui
