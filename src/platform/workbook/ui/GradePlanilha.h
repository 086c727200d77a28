#pragma once
// The grid (`F1Book1` of each window): one sheet of a workbook on screen, with an edit bar, sheet
// tabs, editing events, selections of several ranges, clipboard, find, the format dialogs and
// printing.
//
// The workbook is the state. Cells, formats, selection, cursor, sizes and view switches live in
// the `Pasta` (SS()); the grid draws what the workbook holds and writes into it what the person
// does. Builders and helpers write the workbook directly; the grid hears them through the
// workbook's observer and refreshes once per burst (once when Repaint comes back on). Nothing is
// copied into widgets, so a sheet of 16,300 rows loads and scrolls at the cost of the rows seen.
//
// Events keep the names and arguments the windows' handlers expect:
//   StartEditEvent(texto&, cancela&)  before an edit opens; texto is the cell's entry (apostrophe
//                                     included); the handler may rewrite it or refuse (cancela).
//   EndEditEvent(texto&, cancela&)    before the edit is stored; the handler may rewrite the text
//                                     (the grid stores the rewritten text) or write the cell itself
//                                     and cancel (the grid stores nothing). The edit closes.
//   CancelEditEvent()                 Esc in the editor, or CancelEdit with an edit open.
//   DblClick(linha, coluna)           0 for a heading.
//   SelChange()                       silent while DoSelChange is false; never re-entered.
//   KeyDownEvent(codigo&, shift&)     Windows key numbers and shift bits (TeclasWindows.h); a
//                                     handler that sets codigo to 0 swallows the key. Esc,
//                                     not swallowed and with no edit open, goes on to the
//                                     grid's window (its close); the grid takes every other key.
//   MouseDownEvent / MouseUpEvent     (button 1 left, 2 right, 4 middle; shift; x, y in twips from
//                                     the grid's top-left corner); TwipsToRC turns them back.
//   GridEvent20(linha, coluna)        F3 on a cell: the cell gesture other than the double click.
//   FindHitEvent(folha, linha, coluna, parar&)  one per hit of Find.
//   GotFocus(), LostFocus()           focus entering or leaving the grid; moving between the
//                                     table, the cell editor and the edit bar is neither, and nor is
//                                     a modal box, question or picker of the program shown over the
//                                     grid's window, the menu bar taking the keys (Alt) and its
//                                     menus, or one of the program's own tools (FerramentaPropria.h):
//                                     the focus comes back when they go; gone somewhere else then,
//                                     the grid is left; nor is the frame of the grid's own window
//                                     taking it (its title bar clicked), which gives it back to
//                                     where it was, the open edit included.
//                                     LostFocus comes with the edit still open:
//                                     the window drops or commits it. A grid whose window drops
//                                     it (MantemEdicaoEntreJanelas) is not left either while an
//                                     edit is open and the person goes to another window of the
//                                     program (EdicaoDeItens.h).
#include "platform/workbook/Pasta.h"

#include <QLineEdit>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <utility>
#include <vector>

class QLabel;
class QTabBar;
class QTableView;
class QTimer;
class QPrinter;

namespace ledra::planilha::ui {
class ModeloPlanilha;
}

namespace ledra::ui {

class VisaoPlanilha;

class GradePlanilha : public QWidget, public planilha::ObservadorPasta {
    Q_OBJECT
public:
    explicit GradePlanilha(QWidget* pai = nullptr);
    ~GradePlanilha() override;

    // ---- the workbook
    planilha::Pasta& SS() { return *pasta_; }
    const planilha::Pasta& SS() const { return *pasta_; }
    std::shared_ptr<planilha::Pasta> PastaCompartilhada() const { return pasta_; }
    // Shows another workbook (shared, not copied); an open edit is cancelled.
    void DefinePasta(std::shared_ptr<planilha::Pasta> pasta);

    // ---- what the control keeps per window
    QString Tag() const { return tag_; }
    void SetTag(const QString& t) { tag_ = t; }
    bool ExtenderFlag72() const { return flag72_; }
    void SetExtenderFlag72(bool b) { flag72_ = b; }
    bool DoSelChange() const { return doSelChange_; }
    void SetDoSelChange(bool b) { doSelChange_ = b; }
    // Sheet tabs under the grid (off by default: most windows switch sheets with their own buttons).
    bool ShowTabs() const { return mostraAbas_; }
    void SetShowTabs(bool b);

    // ---- switches kept in the workbook
    bool ShowEditBar() const { return pasta_->ShowEditBar(); }
    void SetShowEditBar(bool b) { pasta_->SetShowEditBar(b); }
    bool AllowInCellEditing() const { return pasta_->AllowInCellEditing(); }
    void SetAllowInCellEditing(bool b) { pasta_->SetAllowInCellEditing(b); }
    bool Repaint() const { return pasta_->Repaint(); }
    void SetRepaint(bool b) { pasta_->SetRepaint(b); }
    int ViewScale() const { return pasta_->ViewScale(); }
    void SetViewScale(int z) { pasta_->SetViewScale(z); }

    // ---- cursor and selection (active sheet)
    void SetActiveCell(int linha, int coluna) { pasta_->SetActiveCell(linha, coluna); }
    void GetActiveCell(int& linha, int& coluna) const { pasta_->GetActiveCell(linha, coluna); }
    void ShowActiveCell();
    void SetSelection(int r1, int c1, int r2, int c2) { pasta_->SetSelection(r1, c1, r2, c2); }
    void AddSelection(int r1, int c1, int r2, int c2) { pasta_->AddSelection(r1, c1, r2, c2); }
    // The cell under a point given in twips from the grid's top-left corner: 0 on a heading, a row
    // or column beyond the last one below or right of the cells (callers clamp).
    void TwipsToRC(long x, long y, int& linha, int& coluna);
    // Pixels of the grid as twips and back (through the logical DPI).
    long TwipsDePixels(int px) const;
    int PixelsDeTwips(long twips) const;

    // ---- editing
    // Opens an edit of the active cell: `limpa` starts from an empty text; `naBarra` edits in the
    // edit bar when the bar is shown (in the cell otherwise); `setasEncerram` lets the arrow keys
    // (and Ctrl+Home, Ctrl+End) end the edit, where an edit in place moves in the text with them. Raises StartEditEvent; false when refused or when an edit is already open.
    bool StartEdit(bool limpa, bool naBarra, bool setasEncerram);
    // Stores the open edit (through EndEditEvent); nothing when none is open or when called from
    // inside EndEditEvent.
    void EndEdit();
    // Drops the open edit and raises CancelEditEvent; nothing when none is open.
    void CancelEdit();
    // Ends the open edit as EndEdit does, for a command of the program that is about to ask its
    // windows something (the exit, a change of period, a run that closes windows): what was typed
    // counts. Until that command is over, RetomaEdicao can put the edit back as it was. A value
    // refused (see EncerraParaFerramenta) leaves the edit open.
    void EncerraParaComando();
    // Ends the open edit as Enter would, for a command of the grid's own window that takes no
    // focus (a tool, a menu item, a button's access key, the window's own close): true when the
    // command may act (the edit ended, or none was open). A value refused, by the grid (a formula
    // it cannot store) or by the window's end-of-edit rule (RecusaEdicao), leaves the edit open on
    // its cell with the text typed and the cursor where they were, and the command does not act.
    bool EncerraParaFerramenta();
    // Whether the grid will store `texto` in the cell being edited (false for a formula it cannot
    // take: the edit then stays open with the grid's box). An end-of-edit handler that writes
    // elsewhere asks it first, so that nothing is written that the cell will not show.
    bool AceitaEntrada(const QString& texto) const {
        return !edicao_.aberta || planilha::Pasta::EntradaAceita(edicao_.linha, edicao_.coluna, texto.toStdString());
    }
    // Told by a window's EndEditEvent handler whose rule refuses what was typed (the handler
    // cancels, and the cell keeps what it had): Enter, which leaves the cursor where it is, closes
    // the edit as ever; but a key that moves the cursor off the cell (the arrows, Tab, Shift+Tab,
    // the Page keys, Ctrl+Home, Ctrl+End), a click on another cell or heading, and a command that ends it
    // (EncerraParaFerramenta, EncerraParaComando, EncerraEdicaoParaComando) open it again on its
    // cell with the text typed, the cursor kept there. The one way every window tells a refusal; a
    // handler that cancels for another reason (a cell that is not edited) does not call it, and
    // the cursor moves on.
    void RecusaEdicao() {
        if (encerrando_) recusada_ = true;
    }
    // The command that ended the edit was given up ("Cancelar" to the window's question): the
    // cell gets back the entry it had, and the edit opens again with the text typed and the cursor
    // (or the selection) where they were. False when there is none, or the command is over, or the
    // cell, the sheet or the cursor changed since.
    bool RetomaEdicao();
    bool EmEdicao() const { return edicao_.aberta; }
    // Set by a window that drops an open edit when its grid is left: the person going to another
    // window of the program with an edit open (another child window, by the Janelas menu, Ctrl+Tab
    // or a click) leaves the edit open, its text and cursor whole, to go on in it on coming back;
    // the program's own questions end it meanwhile (EdicoesAbertas.h). Off, that switch is a leave
    // (LostFocus), and a window that stores the edit on leaving stores it there.
    void MantemEdicaoEntreJanelas(bool b) { mantemEntreJanelas_ = b; }
    // The widget the open edit types into (the cell editor or the edit bar); null when none.
    QLineEdit* EditorAtivo() const;
    QLineEdit* BarraEdicao() const { return barra_; }

    // ---- clipboard: one for every grid of the program, as the system clipboard is
    // Copies the first selected range (values and formats) and puts its text on the system
    // clipboard for other programs.
    void EditCopy();
    // Pastes into the first selected range: the grid's own copy when the system clipboard still
    // holds its text, else the system clipboard's text. A paste that fails changes nothing and
    // returns false.
    bool EditPaste();
    // Forgets the grid's copy (the system clipboard is the window's to clear).
    void ClearClipboard();

    // ---- find
    // Workbook Find with each hit raised as FindHitEvent.
    bool Find(const QString& texto, int folha, int r1, int c1, int r2, int c2, int flags, long& encontrados);

    // ---- dialogs (each returns when closed; no result is read)
    void EditFindDlg();
    void EditReplaceDlg();
    void FormatFontDlg();
    void FormatPatternDlg();
    void FormatBorderDlg();
    void FormatAlignmentDlg();
    void FormatNumberDlg();
    void FilePageSetupDlg();
    void FilePrintPreview();

    // ---- printing
    // True shows the print dialog; false prints on the printer chosen last (the dialog when none
    // was chosen yet). A cancelled dialog prints nothing. An open edit is stored first, as Enter
    // would; a value the window refuses keeps it open and prints nothing (false).
    bool FilePrint(bool mostraDialogo);
    // Writes the active sheet's pages to a PDF file.
    bool ExportaPdf(const QString& arquivo);

    // A window's key preview: its event filter sees the keys of the table, the cell editor and
    // the edit bar before they do (and may swallow them, F2 with an edit open for one).
    void InstalaFiltroTeclas(QObject* filtro);

    void Refresh();   // brings the view up to date with the workbook now
    void SetFocus();  // the focus to the table

    // A picture drawn in place of the text `sinal` wherever a cell shows exactly that text (a
    // symbol font's mark as the grid draws it): centred, scaled down to fit the cell. A null
    // pixmap removes it.
    void DefineFiguraSinal(const QString& sinal, const QPixmap& figura);

    // ---- parts, for the windows that lay them out and for tests
    QTableView* Visao() const;
    QTabBar* Abas() const { return abas_; }
    // The rectangle of a cell in the table's viewport (empty when it is not laid out).
    QRect RetanguloCelula(int linha, int coluna);
    // The width the table needs to show every column of the sheet side by side, nothing scrolled
    // sideways: the row headings, the columns, its frame and the vertical scroll bar when shown.
    int LarguraDasColunas() const;

    // ---- used by the view
    void PintaCelulaVisao(QPainter& p, const QRect& r, int linha, int coluna);
    bool EventoVisao(QEvent* e, QTableView* origem);
    void TeclaVisao(QKeyEvent* e);

signals:
    void StartEditEvent(QString& texto, bool& cancela);
    void EndEditEvent(QString& texto, bool& cancela);
    void CancelEditEvent();
    void DblClick(int linha, int coluna);
    void SelChange();
    void KeyDownEvent(int& codigo, int& shift);
    void MouseDownEvent(int botao, int shift, long x, long y);
    void MouseUpEvent(int& botao, int shift, long x, long y);
    void GridEvent20(int linha, int coluna);
    void FindHitEvent(int folha, int linha, int coluna, bool& parar);
    void GotFocus();
    void LostFocus();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // ObservadorPasta
    void CelulasAlteradas(int folha, const planilha::Faixa& faixa) override;
    void LinhasInseridas(int folha, int, int) override { Agenda(folha, false); }
    void LinhasExcluidas(int folha, int, int) override { Agenda(folha, false); }
    void ColunasInseridas(int folha, int, int) override { Agenda(folha, false); }
    void ColunasExcluidas(int folha, int, int) override { Agenda(folha, false); }
    void LayoutAlterado(int folha) override { Agenda(folha, false); }
    void PastaRedefinida() override;
    void SelecaoAlterada(int folha) override;
    void MostraCelulaAtiva(int folha) override;
    void RepaintAlterado(bool ligado) override;

    void Agenda(int folha, bool reinicia);
    void Sincroniza();
    void AplicaLayout();
    void AtualizaAbas();
    void AtualizaBarra();
    void AtualizaCorrente();
    void PosicionaEditor();
    void FechaEditor();
    bool GuardaEdicao(const QString& texto);
    void AposSelecaoUsuario();
    void AvisaSelecao();
    void SelecionaCelula(int linha, int coluna, Qt::KeyboardModifiers m, bool arrastando);
    void SelecionaCabecalho(Qt::Orientation o, int secao, Qt::KeyboardModifiers m, bool arrastando);
    void MoveCursor(int acao, Qt::KeyboardModifiers m);
    void SaiPorTecla(int tecla, Qt::KeyboardModifiers m);
    // A key the table answers with a move of its cursor, typed into the open edit's editor `ed`.
    void TeclaDeCursorEmEdicao(QLineEdit* ed, QKeyEvent* k);
    void MudaFoco(QWidget* antigo, QWidget* novo);
    bool FocoEmprestado(QWidget* antigo, QWidget* novo) const;
    bool Contem(QWidget* w) const;
    bool JanelaEmDestruicao() const;
    void CelulaEm(QTableView* v, QPoint pontoVisao, int& linha, int& coluna);
    void AjustaFixas();
    void AtualizaVistas();
    void MostraForaDasFixas(const QModelIndex& i);
    QRect RetanguloEditor();
    double PixelsPorTwip() const;
    void EventoMouse(QMouseEvent* e, QWidget* origem, bool desce);

    std::shared_ptr<planilha::Pasta> pasta_;
    planilha::ui::ModeloPlanilha* modelo_ = nullptr;
    VisaoPlanilha* visao_ = nullptr;
    // frozen rows, frozen columns and their corner: views laid over the table that do not scroll
    // (vertically, horizontally, at all)
    VisaoPlanilha *fixasLinhas_ = nullptr, *fixasColunas_ = nullptr, *fixasCanto_ = nullptr;
    int linhasFixas_ = 0, colunasFixas_ = 0;
    QWidget* linhaBarra_ = nullptr;
    QLabel* referencia_ = nullptr;
    QLineEdit* barra_ = nullptr;
    QLineEdit* editor_ = nullptr;
    QTabBar* abas_ = nullptr;

    struct Edicao {
        bool aberta = false;
        bool naBarra = false;
        bool setasEncerram = false;
        int folha = 0, linha = 0, coluna = 0;
    } edicao_;
    // The edit a command ended (EncerraParaComando), kept until the command is over: where it was,
    // what was typed and where the cursor stood, the cell's entry before it and the one stored.
    struct EdicaoEncerrada {
        bool valida = false;
        Edicao edicao;
        QString texto;
        int cursor = 0, inicioSelecao = -1, tamanhoSelecao = 0;
        std::string anterior, gravada;
        int nivelLaco = 0;  // the event loop the command runs in
    } encerrada_;
    QTimer* fimComando_ = nullptr;
    // What is being typed and where (the cell's entry before it, for RetomaEdicao).
    EdicaoEncerrada RetratoEdicao() const;
    // Opens the edit of `e` again over its cell, the text typed and the cursor as they were; false
    // when the cursor moved from the cell or the window refuses the edit now.
    bool ReabreEdicao(const EdicaoEncerrada& e);
    // Ends the edit of `e` as Enter would, by the window's rule: true when it was stored; false
    // when it stays open, or the rule refused it and it is open again (EncerraParaFerramenta).
    bool EncerraPorRegra(const EdicaoEncerrada& e);
    bool recusada_ = false;  // the window's end-of-edit rule refused the text of the last EndEdit
    // The classes of the grid's ancestors when the focus came in (see JanelaEmDestruicao).
    std::vector<std::pair<const QWidget*, const QMetaObject*>> classesAncestrais_;
    bool encerrando_ = false;   // inside EndEditEvent
    bool emSelChange_ = false;  // inside SelChange
    bool selecaoPropria_ = false;  // the grid itself is writing the selection
    bool agendado_ = false, reiniciar_ = false, layout_ = false, sincronizando_ = false;
    bool atualizandoAbas_ = false;
    bool arrastando_ = false;
    bool focoDentro_ = false;
    bool mantemEntreJanelas_ = false;
    bool mostraAbas_ = false;
    bool doSelChange_ = true;
    bool flag72_ = false;
    int ancoraLinha_ = 1, ancoraColuna_ = 1;
    QString tag_;
    std::vector<std::pair<QString, QPixmap>> figurasSinal_;
};

}  // namespace ledra::ui
