#pragma once
// "Distribuição em centros": the modal split dialog of one side of a draft. The sheet, its
// commands, the normalisation and the OK are the engine's (entries/CentrosRascunho.h); the
// dialog asks the questions, shows the sheet and forwards the gestures. OK replaces the side's
// CentroRas rows when the split changed; Cancel changes nothing.
#include <QDialog>

#include <functional>
#include <memory>
#include <string>

#include "entries/CentrosRascunho.h"

class QLabel;
class QPushButton;

namespace ledra {
class Sessao;
}

namespace ledra::ui {

class GradePlanilha;

class RasCentro : public QDialog {
    Q_OBJECT
public:
    // The centre picker of the account (CadastroCcu "da Conta"); tests replace it. It leaves the
    // picked items in ItensSelecionados and a non-empty RetornoSelecao.
    using SeletorCentros = std::function<void(Sessao& sessao, QWidget* dono)>;
    static void DefineSeletor(SeletorCentros s);

    explicit RasCentro(Sessao& sessao, QWidget* pai = nullptr);

    // Shows the dialog modally for side `lado` (1 debit, 2 credit) of draft `registro`; `conta`
    // the side's internal account code, `numero` and `nome` as the editor shows them. True when
    // OK stored the split.
    bool Mostra(long registro, int lado, double valor, long conta, const std::string& numero, const std::string& nome);

    DistribuicaoRascunho& Distribuicao() { return dist_; }
    GradePlanilha* Grade() const { return grade_; }
    QLabel* Vazio() const { return vazio_; }
    QPushButton* Botao(const char* nome) const;  // "Inserir", "Transferir", "Excluir", ... "Ok", "Cancelar"

    // false when the share being typed was refused (and the refusal shown)
    bool Inserir();
    void Transferir();
    void Excluir();
    void Limpar();
    void Distribuir();
    void Verificar();
    void Ok();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void reject() override;

private:
    void Atualiza();
    void FimEdicao(QString& texto, bool& cancela);
    void InicioEdicao(QString& texto, bool& cancela);
    std::vector<planilha::Faixa> Selecao() const;
    bool Pergunta(int numero);
    void VaiParaInicio();
    // Ends the cell being typed in before a command, as Enter would: false when its value was
    // refused (the cell stays in edit with the text, and the command does nothing).
    bool EncerraEdicao();

    Sessao& s_;
    // Shared with the grid, which may outlive the dialog's members while it is torn down.
    std::shared_ptr<DistribuicaoRascunho> distPtr_;
    DistribuicaoRascunho& dist_;
    long conta_ = 0;
    bool gravou_ = false;
    int estadoShift_ = 0;
    GradePlanilha* grade_ = nullptr;
    QLabel *descricao_ = nullptr, *vazio_ = nullptr;
    QPushButton *inserir_ = nullptr, *transferir_ = nullptr, *excluir_ = nullptr, *limpar_ = nullptr,
                *distribuir_ = nullptr, *verificar_ = nullptr, *ok_ = nullptr, *cancelar_ = nullptr;
};

}  // namespace ledra::ui
