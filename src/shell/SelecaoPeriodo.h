#pragma once
// The rules of the period picker `SelectPeriodo` ("Seleção de Período"), window id 2: the month
// list and the year list (twelve consecutive years around a central one at row 7), the period
// box, the calendar, and the padlocks that close and reopen months of the marked year in the
// table Fechamento (one row per company, year and currency slot).
//
// The window shows the two workbooks `Meses()` and `Anos()` in its grids and calls these
// operations from its events; tests drive them headless.
//
// Month list columns: 1 the row marker ("T" marked, "£" not, drawn in "Wingdings 2"), 2 the month
// name, 3 the padlock ("Ñ" when the month is closed, drawn in "Webdings"). Year list columns: 1 the
// marker, 2 the year.
#include <memory>
#include <string>
#include <vector>

#include "platform/workbook/Pasta.h"

namespace ledra {

class Sessao;

inline constexpr int ID_SELECT_PERIODO = 2;

// Stores MesesFechados 1..12 as the 12 characters of Fechamento.Meses ("S" closed, "N" open) in
// the row of FonteAtual, `ano` and MoedaAtual (added when missing). Throws on failure.
void GravaFechamento(Sessao& sessao, int ano);

class SelecaoPeriodo {
public:
    enum class Trava { Nenhuma, SoMes, SoAno };
    enum class ResultadoCadeado { Alterado, SemPermissao, Lote992, Falhou };

    explicit SelecaoPeriodo(Sessao& sessao);

    planilha::Pasta& Meses() { return *meses_; }
    planilha::Pasta& Anos() { return *anos_; }
    std::shared_ptr<planilha::Pasta> MesesCompartilhada() const { return meses_; }
    std::shared_ptr<planilha::Pasta> AnosCompartilhada() const { return anos_; }

    // Reads the caller's tag from RetornoSelecao ("só mes" locks the year list, "só ano" the month
    // list), empties RetornoSelecao, fills the lists around AnoAtual, puts PeriodoAtual in the
    // period box and reads the user's access level for window id 2.
    void Carrega();
    // The first activation: the session month and year (row 7) are marked and the padlocks of
    // that year loaded. Runs once; later calls do nothing.
    void PrimeiraAtivacao();

    Trava Travamento() const { return trava_; }
    bool MesesTravados() const { return trava_ == Trava::SoAno; }
    bool AnosTravados() const { return trava_ == Trava::SoMes; }
    // The period box, the calendar button and their label are disabled by either lock.
    bool PeriodoTravado() const { return trava_ != Trava::Nenhuma; }
    int NivelAcesso() const { return nivel_; }

    int MesAtual() const { return mes_; }
    int LinhaAnoMarcada() const { return linhaAno_; }
    int AnoDaLinha(int linha) const;
    int AnoMarcado() const { return AnoDaLinha(linhaAno_); }
    // The padlock of month 1..12 (the marked year's flags in MesesFechados).
    bool Fechado(int mes) const;
    std::string TextoPeriodo() const { return periodo_; }

    // Marking a row (double click, Space, right button). A row outside 1..12 is clipped. The year
    // list's marked year loads its closed months (LeFechamento) and redraws the padlocks.
    void MarcaMes(int linha);
    void MarcaAno(int linha);

    // The period box's text `texto` is applied (when it changed since the box got the focus):
    // a valid MM/YYYY marks that month and refills the year list around that year; otherwise
    // message 215 and the box gets back `anterior`. False when refused.
    bool DigitaPeriodo(const std::string& texto, const std::string& anterior);

    // The calendar: the serial of the first day of the current month in the marked year, to open
    // the date picker on; and the date it returned ("dd/mm/yyyy"; empty: nothing changes). A period
    // typed or picked puts each list's cursor on the row it marks, which the padlocks then take.
    long SerialCalendario() const;
    void AplicaCalendario(const std::string& retorno);

    // The padlock command on the months selected in the month list (every range, rows clipped to
    // 1..12; at least the cursor row). The first selected month decides the new state of all.
    // A selected month that is closed now cannot change while batch 992 holds an entry in that
    // month or before in the journal of the marked year and the session slot (message 1459, naming
    // every closing of that year from the latest down to the earliest, the order in which the
    // closing window undoes them).
    // Query-only or no access: message 153. A failed check or store is reported and changes
    // nothing. The year's other months are written as stored when the command runs, so another
    // station's padlocks set meanwhile stay.
    ResultadoCadeado AlternaCadeados();

    // Selecionar: RetornoSelecao = "MM/YYYY" of the current month and marked year followed by the
    // last four characters of the session key ("-NNN"). Returns it.
    std::string Seleciona();
    // Any other way of closing: RetornoSelecao empty.
    void Fecha();

private:
    void PreencheAnos(int central);
    void DesenhaMarca(planilha::Pasta& lista, int antiga, int nova);
    void DesenhaCadeados();
    void AtualizaPeriodo();
    std::vector<int> MesesSelecionados() const;

    Sessao& s_;
    std::shared_ptr<planilha::Pasta> meses_, anos_;
    Trava trava_ = Trava::Nenhuma;
    int nivel_ = 0;
    int mes_ = 1;
    int linhaMes_ = 0, linhaAno_ = 7;
    bool ativado_ = false;
    std::string periodo_;
};

}  // namespace ledra
