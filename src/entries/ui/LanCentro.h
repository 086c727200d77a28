#pragma once
// "Distribuição em centros": the modal split dialog of one side of the entry on a card. One
// instance per (batch, side), kept hidden between uses until the card releases its batch; the list
// and the card's centre box live in the side's engine object (entries/Distribuicao.h), so the
// split check can work on a side whose dialog was never shown. Every way out of the dialog applies
// OK; the buttons' questions are asked here, their arithmetic is the engine's.
#include <QDialog>

#include <functional>
#include <memory>

#include "entries/Distribuicao.h"

class QLabel;
class QPushButton;

namespace ledra {
class Sessao;
}

namespace ledra::ui {

class GradePlanilha;

class LanCentro : public QDialog {
    Q_OBJECT
public:
    // The centre picker of the account (CadastroCcu in its "da Conta" role); tests replace it.
    // It leaves the picked items in ItensSelecionados and a non-empty RetornoSelecao.
    using SeletorCentros = std::function<void(Sessao& sessao, QWidget* dono)>;
    static void DefineSeletor(SeletorCentros s);

    // The dialog of a batch and side (1 debit, 2 credit), created hidden on first use.
    static LanCentro& Instancia(Sessao& sessao, int lote, int lado, QWidget* pai = nullptr);
    static LanCentro* Existente(Sessao& sessao, int lote, int lado);
    // The card of the batch closes: both dialogs are unloaded and both sides released.
    static void Libera(Sessao& sessao, int lote);

    // Shows the dialog modally for the card's entry; true when OK applied a changed list (the
    // card then counts the side as confirmed; `Confirmado` is set True too).
    // `modoInsercao`: the card inserts new entries ("&Recuperar" disabled).
    bool Mostra(const EntradaDistribuicao& entrada, bool modoInsercao);

    DistribuicaoLado& Lado() { return *lado_; }
    GradePlanilha* Grade() const { return grade_; }
    QLabel* Vazio() const { return vazio_; }
    QPushButton* Botao(const char* nome) const;  // "Inserir", "Excluir", ... "Verificar", "Ok"

    // The buttons' actions (as clicked).
    // false when the share being typed was refused (and the refusal shown)
    bool Inserir();
    void Excluir();
    void Limpar();
    void Distribuir();
    void Transferir();
    void Recuperar();
    void Verificar();
    void Ok();

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void reject() override;

private:
    LanCentro(Sessao& sessao, std::shared_ptr<DistribuicaoLado> lado, QWidget* pai);
    void Atualiza();  // grid shown or hidden, buttons (HabilitaBotoesCentro)
    void FimEdicao(QString& texto, bool& cancela);
    void InicioEdicao(QString& texto, bool& cancela);
    std::vector<planilha::Faixa> Selecao() const;
    bool Pergunta(int numero);

    Sessao& s_;
    std::shared_ptr<DistribuicaoLado> lado_;
    EntradaDistribuicao entrada_;
    bool modoInsercao_ = false;
    bool confirmou_ = false;
    bool verificando_ = false;
    GradePlanilha* grade_ = nullptr;
    QLabel *descricao_ = nullptr, *vazio_ = nullptr;
    QPushButton *inserir_ = nullptr, *excluir_ = nullptr, *limpar_ = nullptr, *distribuir_ = nullptr,
                *transferir_ = nullptr, *recuperar_ = nullptr, *verificar_ = nullptr, *ok_ = nullptr;
};

}  // namespace ledra::ui
