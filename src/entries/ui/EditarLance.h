#pragma once
// The batch entry window `EditarLance`: the entries of one batch of the active month in a grid, one
// window per batch (window id 37; listed as 900 + batch, 537 for batch 0). It works with the
// batch's entry card (LanFicha), which reads its current line and redraws lines after saving.
#include <QPointer>
#include <QWidget>

#include <memory>

#include "entries/FerramentasLote.h"
#include "entries/GradeLancamentos.h"
#include "entries/ui/LanFicha.h"
#include "platform/ui/FechamentoPerguntado.h"

class QAction;
class QMdiSubWindow;
class QMenu;
class QToolBar;

namespace ledra {
class Sessao;
}

namespace ledra::ui {

class ModeloGradeLancamentos;
class VisaoLancamentos;

class EditarLance : public QWidget, public LoteFicha, public FechamentoPerguntado {
    Q_OBJECT
public:
    EditarLance(Sessao& sessao, int lote, QWidget* pai = nullptr);
    ~EditarLance() override;

    int Lote() const { return lote_; }
    bool Carregando() const { return carregando_; }
    // A load or a command under way: commands pump events, so a second command, the pop-up
    // menu, an edit or closing would run inside the first one's open transaction.
    bool Ocupada() const { return carregando_ || emComando_; }
    bool Ativa() const { return pAtivo_; }
    // The first activation's work (cover, caption, rows, tools); run once, on the first show.
    void PrimeiraAtivacao();
    // Edit mode (the indicator "ID_Edicao"): switching on is refused (1460) while the active or a
    // later month is closed, batch 995 excepted; switching off is always allowed.
    void LigaModoEdicao(bool ligar);
    // A tool of the window by id ("ID_06"), as the person's click runs it.
    void Ferramenta(const QString& id);
    // Closes the window (its frame in the main window's area).
    void Fecha();
    QAction* Acao(const QString& id) const;
    grade::GradeLancamentos& Grade() { return grade_; }
    VisaoLancamentos* Visao() const { return visao_; }

    // ---- LoteFicha
    long RegistroAtual() const override;
    bool ModoEdicao() const override;
    bool NovoHabilitado() const override;
    void HabilitaNovo(bool habilitado) override;
    long Linhas() const override;
    bool SemLancamentos() const override;
    long LinhaAtual() const override;
    void MoveLinha(long linha) override;
    void FormaLinhaLan(long linha, long registro) override;
    void LancamentosInseridos() override;
    void FocoGrade() override;

    // The answer of its card is forgotten with its own.
    void EsqueceResposta() override;

protected:
    // Not while it loads or runs a tool; its card asks about its changes not saved.
    bool PerguntaAoFechar() override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void MontaFerramentas();
    void HabilitaFerramentas();
    grade::EstadoFerramentasLote EstadoFerramentas() const;
    void MostraFerramentas(const grade::EstadoFerramentasLote& e);
    grade::LoteFerramentas SituacaoFerramentas() const;
    void Carrega();
    void ContabilizaLinhas();
    void MarcaLinhas();
    void MostraSituacao();
    void Relaciona();
    void AbreFichaLote();
    void InsereLancamentoFicha();
    void DuploClique(const QModelIndex& indice);
    void AjustaColunas();
    void SelecaoMudou();
    // Ends the item being typed in before a tool, as Enter would: false when the value was refused
    // (the item in edit again with the text typed), and the tool does nothing.
    bool TerminaEdicaoDoItem();

    Sessao& s_;
    int lote_;
    int nivelAcesso_ = 1;
    bool carregando_ = false;
    bool emComando_ = false;
    bool primeiraAtivacao_ = true;
    bool pAtivo_ = false;
    bool complementoVisivel_ = false;
    bool fechandoSemCapa_ = false;
    grade::GradeLancamentos grade_;
    ModeloGradeLancamentos* modelo_ = nullptr;
    VisaoLancamentos* visao_ = nullptr;
    QToolBar* barra_ = nullptr;
    QMenu* menu_ = nullptr;
    QPointer<QMdiSubWindow> moldura_;  // the frame in the main window's area, watched for minimising
};

// Registers the window under "EditarLance" (ids 37 and 901 to 1899).
class CatalogoJanelas;
void RegistraEditarLance(CatalogoJanelas& catalogo, Sessao& sessao);

}  // namespace ledra::ui
