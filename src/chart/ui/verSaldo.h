#pragma once
// The balance viewer "Saldos no ano de ": the chart editor's companion. It shows the account of
// the editor's current row either as its year month by month (view 1) or as its cost-centre rows
// (view 2), and in the centres view keeps the centres' opening balances and budgets (insertion,
// deletion and copying of an account's centre rows).
//
// The editor drives it through the public calls below and learns of what the viewer changed
// through its signals; neither window reads the other's widgets. The figures and the centre-row
// rules are the engine's (chart/VisorSaldos.h, chart/CentrosConta.h).
#include <QWidget>

#include <string>

class QComboBox;
class QLabel;
class QPushButton;
class QFrame;

namespace ledra {
class Sessao;
}

namespace ledra::ui {

class GradePlanilha;

class verSaldo : public QWidget {
    Q_OBJECT
public:
    // The editor's view of its current row, as the viewer needs it.
    struct ContaEditor {
        long Codigo = 0;          // internal code of the account (Plano.Código)
        std::string Reduzido;     // its reduced code
        std::string Conta;        // its account number
        int Modo = 1;             // the editor's mode: 1 definition, 2 budget, 3 opening balances
        bool EmEdicao = false;    // the editor's edit mode (its "ID_Edicao" tool pressed)
    };

    explicit verSaldo(Sessao& sessao, QWidget* dono = nullptr);
    ~verSaldo() override;

    // Shows the viewer (created on first use, owned by `dono`, the main window), or makes the
    // hidden one visible again with the focus on its grid. Returns the one viewer.
    static verSaldo* MostraVisor(Sessao& sessao, QWidget* dono);
    // The viewer when it is loaded, else null.
    static verSaldo* Atual();

    // The view chosen by the editor's commands: 1 the year, 2 the centres. The year view shows the
    // list of the account and its centres; the centres view the account line and, for users with
    // full access (`painelCentros`), the Inserir/Excluir/Copiar panel.
    void DefineVisao(int visao, bool painelCentros = false);
    int Visao() const { return visao_; }

    // Refreshes the viewer for the editor's current row in the view chosen: the year of the
    // account (MostraSaldos) or its centres (MostraCentros). Called on every cursor move and mode
    // switch of the editor.
    void MostraConta(const ContaEditor& conta);

    // The two operations by themselves: the year of the account (`nRdzCtr` its reduced code, 5
    // characters) or of one of its centres (a centre code, 6 characters); the centres of the
    // account.
    void MostraSaldos(long nReg, const std::string& nRdzCtr, int nTipo);
    void MostraCentros(long nReg, int nTipo);

    GradePlanilha* Grade() const { return grade_; }
    QComboBox* ListaCentros() const { return cmbCcu_; }
    QPushButton* Inserir() const { return ssInserir_; }
    QPushButton* Excluir() const { return ssExcluir_; }
    QPushButton* Copiar() const { return ssCopiar_; }
    QPushButton* Zeros() const { return ssZeros_; }
    QPushButton* Fechar() const { return ssFechar_; }
    QLabel* LinhaConta() const { return lblConta_; }
    bool EmEdicao() const { return emEdicao_; }

signals:
    // An account got or lost its cost centres: the editor shows or clears its "°".
    void CentrosDaContaMudaram(long codigo, bool possuiCentros);
    // A centre value or centre row changed: the synthetic sums are pending (already stored in
    // Sessao::SomatoriaPendente when this is sent).
    void SomatoriaFicouPendente();
    // Shift+Esc: the person wants the editor's grid back.
    void VoltaAoEditor();
    // The viewer is closing.
    void Fechando();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void EscolheItem(int indice);
    void InicioEdicao(QString& texto, bool& cancela);
    void FimEdicao(QString& texto, bool& cancela);
    // false when nothing was stored and a refusal was shown (the cell's value, the account's
    // centres, the write): the keys typed on for what came next are dropped
    bool InsereCentros();
    void ExcluiCentros();
    bool CopiaCentros();
    // Ends the cell being typed in before a command, as Enter would: false when its value was
    // refused (the cell stays in edit with the text, and the command does nothing).
    bool TerminaEdicao();
    void AvisaCentros(long codigo, bool possui);

    Sessao& s_;
    GradePlanilha* grade_ = nullptr;
    QComboBox* cmbCcu_ = nullptr;
    QLabel* lblConta_ = nullptr;
    QFrame* fundoConta_ = nullptr;
    QWidget* picCentros_ = nullptr;
    QPushButton *ssInserir_ = nullptr, *ssExcluir_ = nullptr, *ssCopiar_ = nullptr, *ssZeros_ = nullptr,
                *ssFechar_ = nullptr;
    int visao_ = 1;
    bool painel_ = false;
    ContaEditor conta_;
    bool emEdicao_ = false;
    bool emExecucao_ = false;
    bool reconstruindo_ = false;
    int linhaAtual_ = 0;
    int colunaAtual_ = 0;
};

}  // namespace ledra::ui
