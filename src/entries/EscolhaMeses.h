#pragma once
// The month chooser of the copy of drafts into other months (`frmMultiplicar`): twelve month marks,
// the twelve presets, and the 24-character result ("01" for a marked January, "00" for an
// unmarked month; empty when no month is marked).
#include <array>
#include <string>

namespace ledra {

class EscolhaMeses {
public:
    static constexpr int Presets = 12;
    // The captions of the presets, rows 1 to 12.
    static const char* Legenda(int preset);

    // The reference month of the first marking: with `parametroForm` 1 the month of the date
    // text ("01/MM/YYYY", day first); otherwise, or for a text that is no valid date, `mesAtual`.
    static int MesReferencia(int parametroForm, const std::string& retornoSelecao, int mesAtual);

    // First activation: "Próximos meses" applied with the reference month.
    void Inicia(int mesReferencia) { Aplica(2, mesReferencia); }
    // Toggles month m (1..12).
    void Alterna(int mes);
    // Applies preset p (1..12) with the reference month r: every mark cleared first; presets
    // outside 1..11 leave every month unmarked. The preset applied last is `Preset()`.
    void Aplica(int preset, int mesReferencia);

    bool Marcado(int mes) const { return mes >= 1 && mes <= 12 && marcas_[mes]; }
    int Preset() const { return preset_; }
    // The result text (24 characters, or empty when nothing is marked).
    std::string Resultado() const;

    // The months of a result text: element m true when pair m holds a number other than 0.
    static std::array<bool, 13> MesesDoResultado(const std::string& texto);

private:
    std::array<bool, 13> marcas_{};
    int preset_ = 0;
};

}  // namespace ledra
