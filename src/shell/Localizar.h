#pragma once
// The find dialog `frmLocalizar` ("Localizar"): the rules of the window, kept apart from it so
// that they run headless.
//
// The caller hands over its grid's workbook and MaxRow; the dialog is modal, so the search runs
// on that workbook itself (sheet 1, rows 1 to MaxRow, columns 1 to the caller's last column),
// never on a copy. One search gathers every matching cell at once, at most 100; each "&Próximo"
// moves the caller's cursor to the next of them, back to the first after the last. A search
// moves nothing by itself.
//
// The last eight words, the match option and the case box live in the session
// (`PalavrasLocalizar`, `ModoLocalizar`, `DifereMaiusculas`, `IndicePalavra`).
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ledra {

class Sessao;
namespace planilha {
class Pasta;
}

// The last column searched for a caller by its window id; nothing for an id the dialog does not
// know (then nothing is searched and "&Próximo" does nothing).
std::optional<int> UltimaColunaLocalizar(long idJanela);

constexpr int MaximoOcorrencias = 100;
constexpr int PalavrasMemorizadas = 8;

class Localizar {
public:
    enum class Resultado { Nenhum, Achou, NaoExiste, Excesso };

    // Opening: the caller's id (`IndiceSelecao`), its workbook and MaxRow. The combo's words are
    // the session's non-empty words, in order.
    Localizar(Sessao& sessao, long idJanela, planilha::Pasta* grade, int maxRow);

    bool TemChamador() const { return grade_ != nullptr; }
    int UltimaColuna() const { return ultimaColuna_; }

    // ---- the word box
    const std::vector<std::string>& Palavras() const { return palavras_; }
    // The word shown at opening: the list word at `IndicePalavra`, "" for an empty list.
    std::string PalavraInicial() const;
    // First activation: the options as the session keeps them, then a search when the box holds
    // a text.
    void PrimeiraAtivacao(const std::string& textoCampo);
    bool Ativando() const { return ativando_; }
    // Entering the box remembers its text; leaving it searches a trimmed text that differs from
    // the remembered one, after adding it to the word list.
    void EntraCampo(const std::string& textoCampo);
    void SaiCampo(const std::string& textoCampo);

    // ---- options (each searches again)
    void MudaModo(int modo, const std::string& textoCampo);
    void MudaDifere(bool difere, const std::string& textoCampo);

    // ---- the search and the hits
    void Procura(const std::string& textoCampo);
    // "&Próximo" (or Enter): returns true when the caller's cursor moved.
    bool Proximo(const std::string& textoCampo);

    Resultado UltimoResultado() const { return resultado_; }
    const std::string& Legenda() const { return legenda_; }  // the window caption
    const std::string& TextoPainel() const { return painel_; }  // "" or a number
    bool PainelVermelho() const { return resultado_ != Resultado::Achou; }
    int QtdOcorrencias() const { return int(ocorrencias_.size()); }
    int OcorrenciaAtual() const { return atual_; }
    // Hit i (1-based): row and column.
    std::pair<int, int> Ocorrencia(int i) const { return ocorrencias_.at(size_t(i - 1)); }
    const std::string& TextoProcurado() const { return procurado_; }

    // Closing: `IndicePalavra` becomes the list position of the box's word, when it is listed.
    void Fecha(const std::string& textoCampo);

private:
    void AdicionaPalavra(const std::string& palavra);
    std::string Cabecalho() const;

    Sessao& sessao_;
    planilha::Pasta* grade_ = nullptr;
    int maxRow_ = 0;
    int ultimaColuna_ = 7;
    std::vector<std::string> palavras_;
    std::vector<std::pair<int, int>> ocorrencias_;
    int atual_ = 0;
    bool novaBusca_ = false;
    bool ativando_ = true;
    std::string procurado_;
    std::string lembrado_;
    Resultado resultado_ = Resultado::Nenhum;
    std::string legenda_ = "Localizar";
    std::string painel_;
};

}  // namespace ledra
