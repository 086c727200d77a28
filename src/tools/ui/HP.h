#pragma once
// The calculator window `HP` ("Calculadora"): the face of keys and displays over the engine's
// CalculadoraRPN (tools/CalculadoraRPN.h). A click on a key, or its keyboard key, runs the key,
// flashes a rectangle over it for 0.05 s (a timer: a key pressed meanwhile acts at once) and
// refreshes the displays. The display can be dragged onto a register display, which stores the
// value as the register's key does. Esc closes.
//
// Two states live for the whole run: the one of command 184's window, shown without blocking, and
// the one of `CalculadoraHP`, the modal calculator that F10 opens in every window. A window opened
// again shows the state its instance left.
#include <QDialog>

#include <array>
#include <memory>

class QFrame;
class QLabel;
class QTimer;

namespace ledra {
class CalculadoraRPN;
class ServicoMensagens;
class ServicoMensagensQt;
}  // namespace ledra

namespace ledra::ui {

class HP : public QDialog {
    Q_OBJECT
public:
    // `mensagens` shows message 38; without one the window shows its own message boxes.
    HP(CalculadoraRPN& estado, ServicoMensagens* mensagens, QWidget* pai = nullptr);
    ~HP() override;

    CalculadoraRPN& Estado() { return estado_; }
    QLabel* Visor() const { return visor_; }
    // lblBotao(i), 0 to 50.
    QLabel* Botao(int indice) const;
    QFrame* Retangulo() const { return retangulo_; }

    // The click on element i, as a person's.
    void Clica(int indice);
    // The displayed value dropped on register display 45 to 49: the display takes the text and
    // the register's key runs.
    void SoltaNoRegistro(int indice, const QString& texto);

    // The face element a key press runs: -1 none, -2 Esc (closes).
    static int IndiceDaTecla(int tecla, Qt::KeyboardModifiers modificadores);

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void MontaFace();
    void Atualiza();
    void Pisca(int indice);
    void ArrastaVisor();

    CalculadoraRPN& estado_;
    ServicoMensagens* mensagens_;
    std::unique_ptr<ServicoMensagensQt> mensagensProprias_;
    QLabel* visor_ = nullptr;
    std::array<QLabel*, 51> botoes_{};
    QFrame* retangulo_ = nullptr;
    QTimer* pisca_ = nullptr;
    bool centrada_ = false;
};

// The two program-wide states: command 184's window and `CalculadoraHP`.
CalculadoraRPN& EstadoHP();
CalculadoraRPN& EstadoCalculadoraHP();

// `CalculadoraHP`: the calculator shown modally over `dono` (what F10 does).
void MostraCalculadoraHP(QWidget* dono);

}  // namespace ledra::ui
