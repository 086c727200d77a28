/*
 * Moves the page setup of a chart between the session's record and a plain struct holding the
 * dialog's controls, and back again on confirmation. Opening copies the record into the struct
 * with the margins as text, leaving a box normalises its text, and confirming reads the four texts
 * once more. The last two share one acceptance test, so they refuse the same texts. Opening and
 * cancelling set ParametroForm to 0; confirming sets it to 1 once the record is written.
 */
#include "shell/ConfiguraPagina.h"

#include "core/Numeros.h"
#include "platform/Sessao.h"
#include "platform/text/Formato.h"

#include <cctype>

namespace ledra {

std::string UnidadeMedida(int medida) {
    if (medida == MedidaMetrica) return "cm";
    if (medida == MedidaPolegadas) return "pol";
    return "?";
}

void PadraoNovoGrafico(TipoConfiguracaoPagina& c) {
    c.Escala = 0;
    c.Orientacao = 0;
    c.TipoGrafico = 3;
    c.ValoresGrafico = 0;
    c.ProjecaoGrafico = 0;
    c.RotacaoGrafico = 60;
    c.ElevacaoGrafico = 30;
    c.LeiauteImpressao = false;
    c.CentrarHorizontal = true;
    c.CentrarVertical = true;
    c.MargemSuperior = 2.0;
    c.MargemInferior = 2.0;
    c.MargemEsquerda = 1.5;
    c.MargemDireita = 1.5;
}

std::string FormataMargemInicial(double margem) { return Format(margem, "00.00"); }

TelaConfiguraPagina CarregaConfiguraPagina(Sessao& sessao, int medida) {
    const TipoConfiguracaoPagina& c = sessao.ConfiguracaoPagina;
    TelaConfiguraPagina t;
    t.unidade = UnidadeMedida(medida);
    // Any Orientacao other than 1, and any Escala outside 0 to 2, is shown as 0, so a stray value
    // in the record does not reach the controls.
    t.orientacao = c.Orientacao == 1 ? 1 : 0;
    t.escala = c.Escala >= 0 && c.Escala <= 2 ? c.Escala : 0;
    t.leiauteImpressao = c.LeiauteImpressao;
    t.centrarHorizontal = c.CentrarHorizontal;
    t.centrarVertical = c.CentrarVertical;
    t.margens = {FormataMargemInicial(c.MargemSuperior), FormataMargemInicial(c.MargemInferior),
                 FormataMargemInicial(c.MargemEsquerda), FormataMargemInicial(c.MargemDireita)};
    sessao.ParametroForm = 0;
    return t;
}

bool MargemNumerica(std::string_view texto) {
    size_t i = 0, f = texto.size();
    while (i < f && texto[i] == ' ') ++i;
    while (f > i && texto[f - 1] == ' ') --f;
    if (i < f && (texto[i] == '-' || texto[i] == '+')) ++i;
    bool digito = false;
    // Marks may repeat and stand anywhere: "1.234,5" passes, "," alone fails for want of a digit,
    // and "1 2" fails at the inner blank.
    for (; i < f; ++i) {
        const char ch = texto[i];
        if (std::isdigit(static_cast<unsigned char>(ch)))
            digito = true;
        else if (ch != '.' && ch != ',')
            return false;
    }
    return digito;
}

namespace {

// The margin a box holds, or false when the box's text is refused.
bool MargemAceita(std::string_view texto, double& valor) {
    if (!MargemNumerica(texto)) return false;
    valor = ValorDigitado(texto, 2);
    return valor <= MargemMaxima;
}

}  // namespace

std::string SaidaMargem(std::string_view texto, std::string_view lembrado) {
    double v = 0;
    if (!MargemAceita(texto, v)) return std::string(lembrado);
    return Format(v, "0.00");
}

void ConfirmaConfiguraPagina(Sessao& sessao, const TelaConfiguraPagina& tela) {
    TipoConfiguracaoPagina& c = sessao.ConfiguracaoPagina;
    c.Escala = static_cast<int16_t>(tela.escala);
    c.Orientacao = static_cast<int16_t>(tela.orientacao);
    c.LeiauteImpressao = tela.leiauteImpressao;
    c.CentrarHorizontal = tela.centrarHorizontal;
    c.CentrarVertical = tela.centrarVertical;
    // The order must match that of tela.margens, since the two are paired by index; reordering one
    // alone would swap margins.
    double* margens[4] = {&c.MargemSuperior, &c.MargemInferior, &c.MargemEsquerda, &c.MargemDireita};
    for (int i = 0; i < 4; ++i) {
        double v = 0;
        if (MargemAceita(tela.margens[i], v)) *margens[i] = v;
    }
    sessao.ParametroForm = 1;
}

void CancelaConfiguraPagina(Sessao& sessao) { sessao.ParametroForm = 0; }

}  // namespace ledra
