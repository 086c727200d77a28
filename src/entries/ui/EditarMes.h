#pragma once
// The month entries window `EditarMes` (window id 40, listed as 540): every entry of the active
// month over pages "Pág.1" to "Pág.15" of at most 16,300 rows, for review and for the commands
// that act on many entries at once (marking, posting, sorting, the transfers and the reassignment
// to the catch-all centre). Nothing typed into its grid is written back.
#include <QWidget>

#include <vector>

#include "entries/GradeLancamentos.h"
#include "platform/ui/FechamentoPerguntado.h"

class QAction;
class QMenu;
class QTabBar;
class QToolBar;

namespace ledra {
class Sessao;
}

namespace ledra::ui {

class CatalogoJanelas;
class ModeloGradeLancamentos;
class VisaoLancamentos;

class EditarMes : public QWidget, public FechamentoPerguntado {
    Q_OBJECT
public:
    explicit EditarMes(Sessao& sessao, QWidget* pai = nullptr);
    ~EditarMes() override;

    // The first activation's load; false when the window closed (no entry, too many, failure).
    bool PrimeiraAtivacao();
    // Loads the month again (the page shown goes back to 1); false when the month has no entries
    // left (message 1193) or did not load: the window then closes.
    bool CarregaLancamentosMes();
    void Ferramenta(const QString& id);
    // Closes the window (its frame in the main window's area).
    void Fecha();
    QAction* Acao(const QString& id) const;
    bool Carregando() const { return carregando_; }
    // A load or a command under way: commands pump events, so a second command, the pop-up
    // menu, an edit or closing would run inside the first one's open transaction.
    bool Ocupada() const { return carregando_ || emComando_; }

    // ---- for the reassignment of splits and the finds
    // Every entry number of the month in display order, page after page.
    std::vector<long> RegistrosEmOrdem() const { return grade_.RegistrosEmOrdem(); }
    int Paginas() const { return grade_.Paginas(); }
    int PaginaAtual() const;
    // Shows a page and puts the cursor on a row of it (column 1) in view.
    void PosicionaCursor(int pagina, long linha);
    // The same by position in RegistrosEmOrdem (from 0); false past the last entry.
    bool PosicionaIndice(size_t indice);
    // The same by entry number; false when the month does not show it.
    bool PosicionaRegistro(long registro);

    grade::GradeLancamentos& Grade() { return grade_; }
    VisaoLancamentos* Visao() const { return visao_; }
    QTabBar* Abas() const { return abas_; }

protected:
    // Not while it loads or runs a tool.
    bool PerguntaAoFechar() override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void MontaFerramentas();
    void MostraPagina(int pagina);
    void Transfere(bool periodo);

    Sessao& s_;
    int nivelAcesso_ = 1;
    bool carregando_ = false;
    bool emComando_ = false;
    bool primeiraAtivacao_ = true;
    bool fechando_ = false;
    bool complementoVisivel_ = false;
    grade::GradeLancamentos grade_;
    ModeloGradeLancamentos* modelo_ = nullptr;
    VisaoLancamentos* visao_ = nullptr;
    QTabBar* abas_ = nullptr;
    QToolBar* barra_ = nullptr;
    QMenu* menu_ = nullptr;
};

void RegistraEditarMes(CatalogoJanelas& catalogo, Sessao& sessao);

}  // namespace ledra::ui
