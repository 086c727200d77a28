#pragma once
// The page setup of the chart models, `SelectPrinter`: shows and edits nine fields of the
// session's ConfiguracaoPagina (size, orientation, layout, centring, the four margins) and writes
// them back on OK. ParametroForm tells the caller: 1 confirmed, 0 cancelled or closed.
//
// Margins are plain numbers in the unit of the system's measurement setting, shown as "00.00"
// with the decimal comma ("02,00"). A margin above 15 is refused: its box gets back the text it
// had when it received the focus. A text that is not a number is refused the same way, so that
// it never reaches the record as a silent 0.
#include <array>
#include <string>
#include <string_view>

namespace ledra {

class Sessao;
struct TipoConfiguracaoPagina;

// The measurement setting of the system: 0 metric, 1 US/imperial; anything else unknown.
inline constexpr int MedidaMetrica = 0;
inline constexpr int MedidaPolegadas = 1;
inline constexpr int MedidaDesconhecida = 2;

// "cm" for metric, "pol" for inches, "?" for any other setting.
std::string UnidadeMedida(int medida);

// The largest margin accepted.
inline constexpr double MargemMaxima = 15.0;

// What the dialog shows; margins in the order top, bottom, left, right.
struct TelaConfiguraPagina {
    int escala = 0;        // optEscala index
    int orientacao = 0;    // optOrienta index
    bool leiauteImpressao = false;  // optLayout(1) selected
    bool centrarHorizontal = false;
    bool centrarVertical = false;
    std::array<std::string, 4> margens;  // box texts
    std::string unidade;                 // the unit labels' text
};

// The new-chart values of the record (the chart model window sets them for a new chart; the
// accounts are the caller's).
void PadraoNovoGrafico(TipoConfiguracaoPagina& configuracao);

// Opening: the controls from the session's record; ParametroForm = 0.
TelaConfiguraPagina CarregaConfiguraPagina(Sessao& sessao, int medida);

// A margin as the box shows it when the dialog opens ("00.00": 2 -> "02,00").
std::string FormataMargemInicial(double margem);

// A text the margin boxes accept: an optional sign, digits with "." or "," marks, at least one
// digit, blanks around.
bool MargemNumerica(std::string_view texto);

// The box's text after it loses the focus: the text reformatted with at least one integer digit
// and two decimals ("1,5" -> "1,50"), or `lembrado` (its text when it got the focus) when it is
// not a number or is above 15.
std::string SaidaMargem(std::string_view texto, std::string_view lembrado);

// OK: the record from the controls, each margin read at two decimals (a box that still holds a
// refused text keeps the record's margin); ParametroForm = 1.
void ConfirmaConfiguraPagina(Sessao& sessao, const TelaConfiguraPagina& tela);

// Cancel or close: ParametroForm = 0, the record untouched.
void CancelaConfiguraPagina(Sessao& sessao);

}  // namespace ledra
