#pragma once
// The focus frame of a dialog's grid: a thin frame round the grid, drawn only while the grid (or a
// cell editor inside it) has the focus, so that the person sees where the keys go; Alt+Z gives the
// grid the focus from anywhere in the dialog. Nothing else of it is ever seen: no caption, no
// access-key letter.
#include <QPointer>
#include <QWidget>

class QShortcut;

namespace ledra::ui {

class MolduraFoco : public QWidget {
    Q_OBJECT
public:
    // Takes `grade` into itself, in the place the frame is put in the dialog's layout.
    MolduraFoco(QWidget* grade, QWidget* pai);
    // Stops watching the focus before the grid goes: the grid, deleted among the frame's
    // children, gives the focus away, and the frame is no longer a frame by then.
    ~MolduraFoco() override;
    // Alt+Z, anywhere in the dialog, gives `alvo` the focus (the grid's view, or the grid).
    void AtalhoZ(QWidget* alvo);
    // Whether the frame is drawn: the focus is on the grid or inside it.
    bool Acesa() const { return acesa_; }
    QShortcut* Atalho() const { return atalho_; }

protected:
    void paintEvent(QPaintEvent* e) override;
    // The frame is shown and hidden with its grid.
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void FocoMudou(QWidget* agora);
    QPointer<QWidget> alvo_;
    QShortcut* atalho_ = nullptr;
    QWidget* grade_ = nullptr;
    bool acesa_ = false;
};

}  // namespace ledra::ui
