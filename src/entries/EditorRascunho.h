#pragma once
// The draft editor's engine (`EditarRascunho`, command 39): the grid of the drafts of the active
// month (or year), one draft per row, with the cell checks, the row write and the tools that
// change the drafts. The window shows `Grade()` and forwards the person's gestures here.
//
// Grid (one sheet, 18 columns, rows 1 to at most 16,300, no template row beyond the formats):
//   1 Mês, 2 Dia, 3 Lote, 4 No.Doc, 5 Valor; side s (1 debit, 2 credit) in columns 5s+1 account
//   number, 5s+2 "reduced - description", 5s+3 history, 5s+4 complement, 5s+5 count of split
//   rows (a number shown "°" for 0; empty: no split); 16 the draft's id, 17 and 18 the account
//   codes. Columns 7, 10, 12, 15 and the keys 16 to 18 are never typed into.
//
// Rules kept here:
// - Loading writes only for a user with full rights (the ten empty drafts of an active month
//   without drafts). A side whose stored account is not in the chart shows empty and is counted
//   in one warning (message 5140); writing such a row keeps that side's stored account, histories
//   and split flag, except the cells typed into since the load; typing an account replaces them.
// - A row is written when the cursor leaves it (`LinhaAlterada` always means row `LinhaAtual`).
//   A failed write is reported through RegistraErro and keeps the flag: the window puts the
//   cursor back on that row.
// - Every action that writes several rows is one transaction; every tool that changes the
//   tables and reloads writes the pending row first, and stops (nothing else done) when that
//   write fails; "Atualizar planilha" discards it.
// - A draft's day never passes the last day of its month (typed, month changed, copies).
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "entries/ConfiguracaoUsuario.h"
#include "entries/Distribuicao.h"
#include "platform/workbook/Pasta.h"

namespace ledra {

class Sessao;

namespace rascunho {
inline constexpr int ColMes = 1, ColDia = 2, ColLote = 3, ColDocumento = 4, ColValor = 5, ColRegistro = 16;
inline constexpr int Colunas = 18;
inline constexpr long MaxLinhas = 16300;
inline constexpr int LoteMaximo = 990;
inline int ColConta(int lado) { return 5 * lado + 1; }
inline int ColNome(int lado) { return 5 * lado + 2; }
inline int ColHistorico(int lado) { return 5 * lado + 3; }
inline int ColComplemento(int lado) { return 5 * lado + 4; }
inline int ColCentros(int lado) { return 5 * lado + 5; }
inline int ColCodigo(int lado) { return 16 + lado; }
// The built-in widths in twips of columns 1 to 15.
inline constexpr int LargurasPadrao[16] = {0,    567,  567,  567,  850,  1417, 1417, 3402,
                                           3402, 3402, 283,  1417, 3402, 3402, 3402, 283};
// The last day of month m (1..12) of a year.
int UltimoDia(int mes, int ano);
}  // namespace rascunho

// One draft as it is stored (Rascunho).
struct RegistroRascunho {
    long Registro = 0;
    int Mes = 0, Dia = 0, Lote = 0;
    std::string Documento;
    std::array<long, 3> Conta{};
    std::array<std::string, 3> Historico{}, Complemento{}, Flag{};
    double Valor = 0;
};

class EditorRascunho {
public:
    explicit EditorRascunho(Sessao& sessao);

    planilha::Pasta& Grade() { return *grade_; }
    const planilha::Pasta& Grade() const { return *grade_; }
    std::shared_ptr<planilha::Pasta> PastaCompartilhada() const { return grade_; }

    // ---- state of the window
    long LinhaAtual = 1;
    int ColunaAtual = 1;
    bool LinhaAlterada = false;
    bool Carregando = false;
    int NivelAcesso = 1;  // 1 full use, 2 consultation (AcessoOpcao of command 39)
    bool HistoricoPendente = false;
    long CodigoHistorico = 0;
    int FormatoAtual = 0;

    long Linhas() const { return linhas_; }
    const OpcoesFicha& Opcoes() const;

    // ---- settings file: widths of columns 1 to 15 to apply (the built-in ones when the file's
    // add up to 1 or less; a width of 0 is the column's built-in width)
    std::array<int, 16> LargurasColunas() const;
    // Stores the widths and the options in the user's file (never over a file that could not be
    // read).
    void GravaConfiguracao(const std::array<int, 16>& larguras);
    // Columns hidden by the options: 4; 7 and 12; 9 and 14; 10 and 15.
    bool ColunaOculta(int coluna) const;

    // ---- loading
    // Ten empty drafts of the active month with ids above the highest draft id and the highest
    // split id; one transaction. Answers the number added.
    int InsereRascunhosVazios();
    // Refills the grid (cursor: ten rows before the last when `paraOFim`, else `linha`, at least
    // 1, never past the last row). False when the load failed (reported).
    bool CarregaRascunho(bool paraOFim, long linha);
    // "ID_01": ten empty drafts, then the load on the first of them.
    void InsereRegistros();
    // "Atualizar planilha": the pending row is discarded and the grid read again.
    void Atualiza();

    // ---- rows
    RegistroRascunho RegistroDaLinha(long linha) const;
    // Writes row `linha` into its draft. True when written or when there is nothing to write
    // (no id: nothing; a draft that is gone: message 105); false after a failure (reported,
    // `LinhaAlterada` kept).
    bool GravaLinhaRascunho(long linha);
    // The pending row written, when there is one.
    bool GravaPendente();

    // ---- cell editing
    // Whether an edit may open in a column.
    static bool ColunaEditavel(int coluna);
    // The end of an edit of cell (linha, coluna) with the typed text: the cell check writes the
    // cells itself. Errors are reported through RegistraErro and leave the state as it was. False
    // when the text was not taken (an amount refused, or an error).
    bool FimEdicao(long linha, int coluna, const std::string& texto);
    // The selection moved to (linha, coluna): a pending standard history is written into the
    // cell it was typed in (`mascara` completes a template with "#" or "@"; empty when
    // abandoned), and a pending row left behind is written. False when that write failed: the
    // cursor stays on `LinhaAtual`.
    bool SelecaoAlterada(long linha, int coluna, const std::function<std::string(const std::string&)>& mascara);
    // "=" in a history cell: the side's account description. True when it acted (the key is
    // then swallowed).
    bool TeclaIgual();
    // Ctrl + keypad plus on a text cell: the next case kind. True when the cell changed.
    bool TeclaCaixa();
    // Re-scales the stored split of row `LinhaAtual` to `valor` and writes the row with it, in
    // one transaction; the count cells show the rows each side then holds.
    bool DistribuirCentros(double valor);

    // ---- tools
    // "&Deletar Registros": question 88, then the drafts of the selected rows with their split
    // rows, in one transaction; reload on row 1. True when something was deleted.
    bool DeletaRegistros(const std::vector<planilha::Faixa>& faixas);
    // "&Buscar": the batch picked for the selected rows (clamped to 0..990), written at once.
    bool AplicaLote(const std::vector<planilha::Faixa>& faixas, long lote);
    // "&Buscar" in an account column: the picked account through the cell check.
    void AplicaConta(const std::string& conta) { FimEdicao(LinhaAtual, ColunaAtual, conta); }
    // "&Buscar" in a history column: the picked standard history, resolved at once.
    void AplicaHistorico(long codigo, const std::function<std::string(const std::string&)>& mascara);

    // The split dialog of the cursor cell's side (column 10 or 15, not empty): fills `entrada`
    // and the side; a value not above 0 becomes 100 (the row marked changed). False when the
    // cell gives no split to edit.
    bool PreparaCentros(EntradaDistribuicao& entrada, int& lado);
    // After the dialog: the count of the side's split rows into the cursor cell (kept when 0).
    void RecontaCentros(int lado);

    // "&Ler padrão": standard entry `codigo` into the draft of `LinhaAtual`, in one transaction;
    // reload on the same row. False when nothing changed.
    bool LePadraoRascunho(long codigo);
    // "Copiar o &lançamento": questions 1252 / 1218 / 1362; the copies in one transaction. Answers
    // the number of drafts written.
    long CopiaRascunhoVezes(const std::vector<planilha::Faixa>& faixas);
    // "Copiar para outros &meses" after the chooser: `meses` is its result (empty: nothing);
    // question 1359; the company's writer lock (5293 at once while another station's process
    // holds it, nothing written); the copies in one transaction. Answers the number of drafts
    // written.
    long CopiaRascunhoMeses(const std::vector<planilha::Faixa>& faixas, const std::string& meses);
    // The chooser's hand-over: `parametroForm` (the number of selected rows) and, for one row,
    // the date text of day 01 of that row's month.
    void PreparaEscolhaMeses(const std::vector<planilha::Faixa>& faixas, int& parametroForm, std::string& data) const;

    // The (month, draft id) of the selected rows in selection order (a row in two ranges twice).
    std::vector<std::pair<int, long>> RascunhosSelecionados(const std::vector<planilha::Faixa>& faixas) const;
    // Number of selected rows (overlaps counted twice), ranges clipped to the rows loaded.
    long ContaSelecionadas(const std::vector<planilha::Faixa>& faixas) const;

private:
    struct LadoOrfao {
        bool orfao = false;
        long codigo = 0;
        std::string historico, complemento, flag;
        bool historicoDigitado = false, complementoDigitado = false;
    };
    using Orfaos = std::array<LadoOrfao, 3>;

    void PreparaGrade();
    void FormataLinhas(long ate);
    void EscreveNumero(long linha, int coluna, double v) { grade_->SetNumberRC(int(linha), coluna, v); }
    void EscreveTexto(long linha, int coluna, const std::string& t) { grade_->SetTextRC(int(linha), coluna, t); }
    bool Vazia(long linha, int coluna) const;
    long Id(long linha) const;
    void VerificaConta(long linha, int lado, const std::string& texto);
    void VerificaHistorico(long linha, int coluna, const std::string& texto);
    void CopiaGemeo(long linha, int coluna, const std::string& texto);
    void MarcaDigitado(long linha, int coluna);
    void ClampaDia(long linha);
    long ProximoId();
    void GravaRegistro(const RegistroRascunho& r, bool novo);
    bool Falha(const std::exception& e);
    // The draft's miss (message 105) for a lookup made quietly inside a write's transaction, told
    // once that transaction has ended.
    void AvisaRascunhoAusente(long id);
    std::vector<long> LinhasDasFaixas(const std::vector<planilha::Faixa>& faixas) const;

    Sessao& s_;
    std::shared_ptr<planilha::Pasta> grade_;
    long linhas_ = 0;
    std::map<long, Orfaos> orfaos_;  // by draft id
};

}  // namespace ledra
