#pragma once
// The chart model (command 157): one chart of thirteen values per account (the opening balance,
// "Ini", and the months "Jan" to "Dez") for up to ten accounts, drawn from the chart of accounts,
// and chart model files (".Cht") that keep the chart with its definition packed inside.
//
// The definition (type, value kind, view, page setup, accounts) is the session's
// ConfiguracaoPagina. The chart itself (`DadosGrafico`) is what the window draws and what a file
// keeps: the data grid with its row and column labels, the type, the view, the print settings,
// the titles and the footnote. Inside a file only, the footnote carries the packed definition (35
// characters) and each column label the account number, "£" and the description; on screen the
// footnote is empty and the labels hold the descriptions.
//
// A chart file is a user document: what is read is bounded (at most 10 columns, 13 rows, texts of
// sane length) and a file that cannot be read is refused with a message.
#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Sessao.h"

namespace ledra {

inline constexpr int kComandoGrafico = 157;
inline constexpr int kLinhasGrafico = 13;
inline constexpr int kMaximoContasGrafico = 10;
inline constexpr size_t kTamanhoDefinicaoGrafico = 35;

// What the chart shows and what a chart file keeps.
struct DadosGrafico {
    struct Coluna {
        std::string Rotulo;
        std::array<double, kLinhasGrafico> Valores{};
    };
    int Tipo = 3;  // the fifteen type codes (bars 0/1, lines 2/3, areas 4/5, steps 6/7, horizontal
                   // bars 10/11, lateral 12, pies 13/14, doughnut 15, radar 18)
    std::string Titulo = "Exemplo";
    std::string TituloCategorias = "Meses";
    std::string TituloValores = "Valores";
    std::string Rodape;
    std::string Fonte = "Arial";
    int Projecao = 0, Rotacao = 60, Elevacao = 30;
    int Escala = 0, Orientacao = 0;
    bool LeiauteImpressao = false, CentrarHorizontal = true, CentrarVertical = true;
    double MargemSuperior = 2, MargemInferior = 2, MargemEsquerda = 1.5, MargemDireita = 1.5;
    std::array<std::string, kLinhasGrafico> RotulosLinhas{"Ini", "Jan", "Fev", "Mar", "Abr", "Mai", "Jun",
                                                           "Jul", "Ago", "Set", "Out", "Nov", "Dez"};
    std::vector<Coluna> Colunas;
    // ColumnCount: columns added empty or removed from the end.
    void DefineQuantidadeColunas(int n);
};

// The window's built-in chart: one column "Conta" of sample values, title "Exemplo".
DadosGrafico GraficoInterno();

class ErroArquivoGrafico : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
// Writes the chart file (JSON in UTF-8) through a temporary file and a rename.
void GravaArquivoGrafico(const DadosGrafico& grafico, const std::filesystem::path& caminho);
// Reads a chart file; throws ErroArquivoGrafico for a file that is missing, damaged, too large or
// not a chart file.
DadosGrafico LeArquivoGrafico(const std::filesystem::path& caminho);

// The 35-character definition: scale, orientation, value kind, projection (one digit each), type,
// rotation, elevation and account count (two digits each), the three flags ("1"/"0") and the
// margins bottom, top, right, left as "00,00" (always the comma). A margin outside 0 to 99.99 is
// packed as 0.
std::string EmpacotaDefinicao(const TipoConfiguracaoPagina& c);
// Reads the fields by position (a number field without digits is 0); the account count is
// clamped to 0..10, the angles to 0..90 and a chart type that the properties dialog does not offer
// becomes the new chart's "2D Linha" (3), so that a hand-edited file holds what the controls can
// show. The account slots are not touched.
void DesempacotaDefinicao(std::string_view texto, TipoConfiguracaoPagina& c);

// "Saldo", "Débito", "Crédito", "Previsto".
const char* TituloValorGrafico(int tipoValor);
// The 2-D types, which disable the angle controls: 1, 3, 5, 7, 11, 14, 15, 18.
bool TipoGrafico2D(int tipo);
// The fifteen types offered, with their captions.
struct OpcaoTipoGrafico {
    int codigo;
    const char* legenda;
};
const std::vector<OpcaoTipoGrafico>& TiposGrafico();
// `tipo` when it is one of the fifteen, otherwise 3 ("2D Linha").
int TipoGraficoOferecido(int tipo);

// ---- the chart on paper
// Millimetres in one unit of the page setup's margins: the measurement setting's centimetre, or
// its inch (MedidaPolegadas).
double MilimetrosPorUnidadeMargem(int medida);
struct RetanguloGrafico {
    double esquerda = 0, topo = 0, largura = 0, altura = 0;
};
// The chart's place in the printable area (the page within the margins), in the area's units,
// for a chart of `largura` x `altura` as the screen shows it: scale 1 "Proporcional" takes the
// largest size of the chart's proportions that fits, 2 "Ajuste automático" the whole area, and 0
// "Atual" the chart's own size, reduced in proportion when it does not fit. The chart stands in
// the middle of each direction whose centring is set, otherwise at the area's top or left edge.
RetanguloGrafico PosicaoGraficoImpresso(const DadosGrafico& grafico, double larguraArea, double alturaArea,
                                        double largura, double altura);

// The thirteen charted values of the chart row the session's chart stands on: the opening
// balance, then months 1 to 12 of the value kind, each rounded to a whole number (halves to the
// even number). The month arrays are loaded here.
std::array<double, kLinhasGrafico> ValoresContaGrafico(Sessao& sessao, int tipoValor);

// The chart window without its widgets: the chart shown, the model file, the flags and the
// operations of its tools.
class ModeloGraficoMotor {
public:
    explicit ModeloGraficoMotor(Sessao& sessao);

    Sessao& S() { return s_; }
    DadosGrafico Grafico;          // the chart shown
    std::string ModeloAtual;       // the model file shown, or Bruvi()
    int Acesso = 0;                // 1 full use, 2 consultation
    bool Alterou = false;          // the definition changed and was not saved
    bool Inicio = true;            // the first activation is still to come
    bool Padrao = false;           // the model shown is the user's default ("ID_Seleção" down)
    bool SelecaoHabilitada = false;
    std::string DicaSelecao;
    // Told after the chart or the caption changed.
    std::function<void()> AoMudar;

    // The name that stands for the built-in chart (no file has it).
    std::string Bruvi() const;
    std::string Legenda() const;

    void DefineGrafico();
    void PreencheDadosGrafico();
    // With unsaved changes and full access, message 49 first: No goes on, Yes saves first, and
    // Cancel or a save not done give up the new model (false: the model and its edits stay).
    bool NovoModeloGrafico(bool comPrimeiraConta);
    void GravaModeloGrafico(const std::string& caminho);
    void LeModeloGrafico(const std::string& caminho);
    bool AbrirSalvarModeloGrafico(bool abrir);
    bool AbreSalvaGrafico(bool abrir);
    bool CarregaGraficoPadrao();
    void AlternaGraficoPadrao(const std::string& estado, bool grava);
    // The first activation: the default model, or a new model of the first account.
    void Ativa();
    // After the page setup: the definition applied; `confirmado` marks the model changed.
    void DepoisConfiguraPagina(bool confirmado);
    // The close request: with unsaved changes and full access, message 49 (Yes saves, a cancelled
    // save keeps the window; No closes; Cancel keeps it). True closes.
    bool PedeFechamento();
    // The answer to the save question (49) of "Novo Modelo", "Abrir" and the close: true when the
    // caller goes on, after No or after Yes with the model saved; Cancel, or a save cancelled or
    // refused, keep the model and its edits.
    bool ConfirmaDescarte(int resposta);

private:
    void Avisa();
    Sessao& s_;
};

// The chart properties dialog without its widgets: a working copy of the definition, the grid of
// ten account slots, the option tags and sliders, and the chart as it was when the dialog opened
// (kept in memory), to put back by every close that does not store.
class PropriedadesGrafico {
public:
    explicit PropriedadesGrafico(ModeloGraficoMotor& janela);

    TipoConfiguracaoPagina Trabalho;
    std::array<std::array<std::string, 2>, kMaximoContasGrafico + 1> Grade{};  // rows 1..10
    int TagGrafico = 3, TagValores = 0, TagAngulo = 0;
    int Rotacao = 60, Elevacao = 30;
    bool Alterado = false;  // anything changed since the dialog opened
    // The rows whose description the person typed in this dialog: an account typed over such a
    // row keeps it; over any other row the account brings its own description.
    std::array<bool, kMaximoContasGrafico + 1> DescricaoDigitada{};

    bool AngulosHabilitados() const { return !TipoGrafico2D(TagGrafico); }
    void EscolheTipo(int codigo);
    void EscolheValores(int indice);
    void EscolheAngulo(int indice);
    void DefineRotacao(int graus);
    void DefineElevacao(int graus);
    // The end of an edit of the grid: column 1 the account number, column 2 the description.
    void EditaCelula(int linha, int coluna, const std::string& texto);

    void AplicaContasGrafico();
    void Aplicar();
    // "&Inserir": picked rows of the account picker from `linha` down, to row 10 at most.
    void Insere(int linha, const std::vector<std::string>& escolhidos);
    // "&Remover" after message 88 (No keeps the cells): empties the cells of the ranges given
    // (rows 1..10, columns 1..2).
    void Remove(int r1, int c1, int r2, int c2);
    // ssOk: with anything changed, "&Aplicar" and the working definition stored.
    void Ok();
    // ssFechar, Esc and Alt+F: the chart put back as it was when the dialog opened.
    void Fecha();

private:
    ModeloGraficoMotor& janela_;
    std::optional<DadosGrafico> copia_;
    // The description of the chart's account `conta`, trimmed; empty for an account not found.
    std::string DescricaoDaConta(const std::string& conta);
};

}  // namespace ledra
