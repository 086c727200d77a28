#pragma once
// "Ficha de lançamento: Redefinição de Centro 00.000": walks the month's entries in the order of
// the month window that opened it and lets the person put a side left on "00.000" alone on a
// real cost centre.
#include <QDialog>

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "registry/RedefinicaoCentro00.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;

namespace ledra::ui {

class frmCentro00 : public QDialog {
    Q_OBJECT
public:
    // The cost-centre picker of an account (the register as a picker of "da Conta").
    using SeletorCentro = std::function<std::string(Sessao&, long conta, QWidget*)>;
    static void DefineSeletorCentro(SeletorCentro s);

    // `registros`: the month's entries in display order; `posiciona` moves the month window's
    // cursor to the entry at that position of the list.
    frmCentro00(Sessao& sessao, std::vector<long> registros, std::function<void(size_t)> posiciona,
                QWidget* pai = nullptr);
    ~frmCentro00() override;

    QLineEdit* CaixaCentro(int lado) const { return centro_[static_cast<size_t>(lado)]; }
    QPushButton* BotaoOk() const { return ok_; }
    QPushButton* BotaoProximo() const { return proximo_; }
    QPushButton* BotaoCancelar() const { return cancelar_; }
    long RegistroMostrado() const { return redefinicao_.Atual().registro; }

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Procura();
    void HabilitaLados(int classificacao);
    void Mostra();
    bool Grava();
    void EscolheCentro(int lado);

    Sessao& s_;
    RedefinicaoCentro00 redefinicao_;
    std::function<void(size_t)> posiciona_;
    std::array<QLineEdit*, 5> cabecalho_{};
    struct CaixasLado {
        QLineEdit *reduzido = nullptr, *conta = nullptr, *hist1 = nullptr, *hist2 = nullptr;
        QLabel *descricao = nullptr, *rotulo = nullptr;
    };
    std::array<CaixasLado, 2> lados_{};
    std::array<QLineEdit*, 2> centro_{};
    std::array<QToolButton*, 2> pasta_{};
    QProgressBar* progresso_ = nullptr;
    QPushButton *ok_ = nullptr, *proximo_ = nullptr, *cancelar_ = nullptr;
    bool reiniciar_ = true;
    std::array<bool, 2> ativo_{};
};

// Opens the dialog over the month window `dono` (the entries and the cursor come from it). The
// opening needs full rights for the month's entries and an open month.
void MostraFrmCentro00(Sessao& sessao, std::vector<long> registros, std::function<void(size_t)> posiciona,
                       QWidget* dono);

}  // namespace ledra::ui
