#pragma once
// The rules of the date picker `SelectData` ("Seleção de Data"): a month calendar of our own
// (current date, minimum and maximum, one day or a range with a most number of days, the month
// grid of six weeks from Sunday, and the hit test from a position to a date), the three modes,
// the written-out date of the label and the result text.
//
// Modes: 365 a range within the active year (at most 360 days); 30 a range from 1 January of the
// active year to the last day of the active month (at most DiasMesAtual days); any other value
// one day. The mode is given explicitly to the picker; the window's plain opener takes it from
// ParametroForm, which is never changed here.
#include <string>

namespace ledra {

class Sessao;

inline constexpr int MODO_DATA_UM_DIA = 0;
inline constexpr int MODO_DATA_ANO = 365;
inline constexpr int MODO_DATA_MES = 30;

// The calendar's date written out for its label: "05 de Março de 2010". Empty for no date.
std::string TextoDataCalendario(long serial);

// Where the days lie in the calendar's area: a heading band on top (month title and weekday
// names), then six rows of seven days.
struct GeometriaCalendario {
    int largura = 0, altura = 0;  // the whole area
    int cabecalho = 0;            // height of the heading band
};

class CalendarioMes {
public:
    CalendarioMes();

    long Data() const { return data_; }
    // The date (clamped to the limits) becomes the calendar's date and the selection; its month
    // is shown.
    void DefineData(long serial);
    long Minimo() const { return minimo_; }
    long Maximo() const { return maximo_; }
    void DefineLimites(long minimo, long maximo);
    bool Multipla() const { return multipla_; }
    int MaxDias() const { return maxDias_; }
    // Multiple selection with at most `maxDias` days in a range (off: one day).
    void DefineMultipla(bool multipla, int maxDias);

    long PrimeiroSelecionado() const { return primeiro_; }
    long UltimoSelecionado() const { return ultimo_; }

    // The month shown.
    int MesVisivel() const { return mes_; }
    int AnoVisivel() const { return ano_; }
    void MostraMes(int ano, int mes);
    void MesAnterior();
    void ProximoMes();

    // The day of a cell of the month grid (week 0..5, weekday 0..6 from Sunday): days of the
    // months before and after fill the first and last weeks.
    long DiaDaCelula(int semana, int diaSemana) const;
    bool Selecionavel(long serial) const { return serial >= minimo_ && serial <= maximo_ && serial > 0; }
    bool Selecionado(long serial) const { return serial >= primeiro_ && serial <= ultimo_; }

    // The hit test: the day under the point (x, y) of an area laid out as `g`; 0 outside the days.
    long DataNaPosicao(int x, int y, const GeometriaCalendario& g) const;

    // A press on a day starts a selection there (the day becomes the calendar's date); with
    // `estende` (Shift) and multiple selection the range runs from the selection's anchor to the
    // day. A day outside the limits does nothing.
    void Pressiona(long serial, bool estende);
    // Dragging over a day extends the range from the anchor to it, cut to the most days.
    void Arrasta(long serial);

private:
    void SelecionaFaixa(long ancora, long ate);
    long Ajusta(long serial) const;

    long data_ = 0;
    long minimo_ = 1, maximo_ = 0;
    bool multipla_ = false;
    int maxDias_ = 1;
    long primeiro_ = 0, ultimo_ = 0;
    long ancora_ = 0;
    int mes_ = 1, ano_ = 1900;
};

class SelecaoData {
public:
    SelecaoData(Sessao& sessao, int modo);

    // Empties RetornoSelecao, puts the calendar on IndiceSelecao (today when 0 or less) and sets
    // the limits of the mode.
    void Carrega();
    int Modo() const { return modo_; }
    CalendarioMes& Calendario() { return cal_; }
    const CalendarioMes& Calendario() const { return cal_; }
    std::string Rotulo() const { return TextoDataCalendario(cal_.Data()); }

    // Selecionar (and a double click): a range gives both dates run together, earlier first
    // ("dd/mm/yyyydd/mm/yyyy"); one day its date. Returns RetornoSelecao.
    std::string Seleciona();
    // The right button on the day `serial` (0 when the point is on no day): without Shift the day
    // alone becomes the calendar's date and is picked. True when picked.
    bool CliqueDireito(long serial, bool shift);
    void Fecha();

    // The focus rule: once the calendar has lost the focus, a button that gets the focus acts.
    void CalendarioPerdeuFoco() { perdeuFoco_ = true; }
    bool BotaoAgeAoReceberFoco() const { return perdeuFoco_; }

private:
    long Hoje() const;

    Sessao& s_;
    int modo_;
    CalendarioMes cal_;
    bool perdeuFoco_ = false;
};

}  // namespace ledra
