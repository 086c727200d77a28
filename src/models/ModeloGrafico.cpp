/*
 * Keeps a chart of account figures, stores it as a JSON file and drives the chart window and its
 * properties dialog. The settings and the account slots live in the session's ConfiguracaoPagina,
 * while the window's Grafico holds the columns that are drawn, so the two have to be kept in step:
 * slot k, counted from 1, belongs to column k - 1. Saving packs the settings into the footer text
 * and joins account and description in each column's label, and opening takes both apart again.
 * The dialog edits a working copy of the settings but draws straight into the window's chart; Ok
 * hands the copy to the session and Fecha puts the earlier chart back.
 */
#include "models/ModeloGrafico.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "core/Direitos.h"
#include "core/LeituraEmPartes.h"
#include "core/Numeros.h"
#include "core/Saldos.h"
#include "core/Textos.h"
#include "data/Arquivos.h"
#include "data/CamposTabelas.h"
#include "data/Localiza.h"
#include "models/ApoioModelos.h"
#include "models/JanelaModelo.h"
#include "models/Modelos.h"
#include "platform/Caminhos.h"
#include "platform/Progresso.h"
#include "platform/RegistroErros.h"
#include "platform/TextosConfiguracao.h"
#include "platform/db/Db.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/text/Codificacao.h"
#include "platform/text/FalhaSistema.h"
#include "platform/text/Formato.h"
#include "shell/ConfiguraPagina.h"
#include "shell/TiposModelo.h"

namespace ledra {

namespace campos = db::campos;
using json = nlohmann::json;

namespace {

// Written to each file as its "formato" and compared on reading, so changing it makes files
// already saved unreadable.
constexpr const char* kFormatoArquivo = "Ledra.Grafico";
constexpr size_t kMaximoTexto = 512;          // any text read from a file
// 1 << 20 is 1,048,576 bytes; LeArquivoGrafico tests the size before it loads the file into
// memory.
constexpr std::uintmax_t kMaximoArquivo = 1 << 20;
// Stands between account and description in the labels of a saved model. It takes two bytes in
// UTF-8, so code that skips it must use its size and not 1.
constexpr const char* kSeparadorConta = "\xC2\xA3";  // "£"
constexpr int kMensagemModeloIlegivel = 5100;


// Without an error log in the session the text is dropped silently.
void Registra(Sessao& s, const std::string& texto) {
    if (s.Erros) s.Erros->RegistraErro(0, texto);
}

// Reads from the table's current record, so the caller must have positioned it; a null field
// counts as 0.
double Numero(const TabelaPtr& t, int campo) {
    const db::Valor v = t->Campo(campo);
    return v.Nulo() ? 0.0 : v.ComoDouble();
}

// Works byte by byte. The cast to unsigned char is needed because toupper is undefined for
// negative values, which bytes of accented letters can be.
std::string Maiusculas(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Accepts both kinds of slash and cuts after the last one; a name without a slash comes back
// whole.
std::string DepoisDaBarra(const std::string& caminho) {
    const size_t p = caminho.find_last_of("/\\");
    return p == std::string::npos ? caminho : caminho.substr(p + 1);
}

// The leading digits of a fixed-width field; 0 without digits.
int Digitos(std::string_view s) {
    // Leading spaces are skipped and reading stops at the first character that is not a digit: "
    // 7" gives 7, "6x" gives 6 and "x6" gives 0. Callers pass fields of one or two characters, so
    // the sum cannot overflow.
    int n = 0;
    size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    bool algum = false;
    for (; i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])); ++i) {
        n = n * 10 + (s[i] - '0');
        algum = true;
    }
    return algum ? n : 0;
}

// The clamp keeps the field at two places, since a third digit would shift the fields packed after
// it.
std::string DoisDigitos(int n) { return ComZeros(std::clamp(n, 0, 99), 2); }

// From 99.995 on, two decimals would round to 100.00 and outgrow the five places
// DesempacotaDefinicao reads. Such values, negative ones and NaN, which fails both comparisons,
// are written as 0.
std::string Margem(double m) { return FormataMargemInicial(m >= 0 && m < 99.995 ? m : 0.0); }

// The limit counts bytes, not characters.
std::string Limita(std::string s) {
    if (s.size() > kMaximoTexto) s.resize(kMaximoTexto);
    return s;
}

// A missing key and a value of another type both give the default, so one bad text does not reject
// the file.
std::string TextoJson(const json& j, const char* chave, const std::string& padrao) {
    auto it = j.find(chave);
    if (it == j.end() || !it->is_string()) return padrao;
    return Limita(it->get<std::string>());
}

template <class T>
T NumeroJson(const json& j, const char* chave, T padrao, T minimo, T maximo) {
    auto it = j.find(chave);
    if (it == j.end() || !it->is_number()) return padrao;
    const double v = it->get<double>();
    if (!std::isfinite(v)) return padrao;
    return static_cast<T>(std::clamp(v, static_cast<double>(minimo), static_cast<double>(maximo)));
}

// Takes JSON true and false alone; a 1 or a "true" in quotes gives the default.
bool LogicoJson(const json& j, const char* chave, bool padrao) {
    auto it = j.find(chave);
    return it != j.end() && it->is_boolean() ? it->get<bool>() : padrao;
}

}  // namespace

// Shrinking drops columns from the end and growing adds default ones, so the columns that remain
// keep their places and stay matched to their slots.
void DadosGrafico::DefineQuantidadeColunas(int n) {
    n = std::clamp(n, 0, kMaximoContasGrafico);
    Colunas.resize(static_cast<size_t>(n));
}

// The sample chart the window starts with: one column whose 13 values match the opening balance
// and twelve months that ValoresContaGrafico delivers.
DadosGrafico GraficoInterno() {
    DadosGrafico g;
    DadosGrafico::Coluna c;
    c.Rotulo = "Conta";
    c.Valores = {10, 12, 9, 14, 16, 13, 18, 20, 17, 22, 24, 21, 26};
    g.Colunas.push_back(c);
    return g;
}

// Writes the chart as it stands, with no packing of its own; GravaModeloGrafico prepares the
// footer and labels first. Throws ErroArquivoGrafico when the file cannot be written.
void GravaArquivoGrafico(const DadosGrafico& g, const std::filesystem::path& caminho) {
    json j;
    j["formato"] = kFormatoArquivo;
    j["versao"] = 1;
    j["tipo"] = g.Tipo;
    j["titulo"] = g.Titulo;
    j["tituloCategorias"] = g.TituloCategorias;
    j["tituloValores"] = g.TituloValores;
    j["rodape"] = g.Rodape;
    j["fonte"] = g.Fonte;
    j["projecao"] = g.Projecao;
    j["rotacao"] = g.Rotacao;
    j["elevacao"] = g.Elevacao;
    j["impressao"] = {{"escala", g.Escala},
                      {"orientacao", g.Orientacao},
                      {"leiauteImpressao", g.LeiauteImpressao},
                      {"centrarHorizontal", g.CentrarHorizontal},
                      {"centrarVertical", g.CentrarVertical},
                      {"margemSuperior", g.MargemSuperior},
                      {"margemInferior", g.MargemInferior},
                      {"margemEsquerda", g.MargemEsquerda},
                      {"margemDireita", g.MargemDireita}};
    j["linhas"] = g.RotulosLinhas;
    json colunas = json::array();
    for (const auto& c : g.Colunas) colunas.push_back({{"rotulo", c.Rotulo}, {"valores", c.Valores}});
    j["colunas"] = colunas;
    const std::string conteudo = j.dump(1);
    texto::GravadorAtomico gravador;
    // The steps run in order and the first failure stops the rest. The error is taken before
    // Descarta, so that the message carries the cause of the failed step.
    if (!gravador.Abre(caminho) || !gravador.Escreve(conteudo) || !gravador.Conclui()) {
        const std::error_code erro = gravador.Erro();
        gravador.Descarta();
        throw ErroArquivoGrafico(texto::FalhaSistema("Não foi possível gravar o arquivo", caminho.string(), erro));
    }
}

// Rejects the file when its frame is wrong (size, JSON syntax, format mark, columns), but replaces
// a bad single field with its default. The chart is built in a local and returned at the end, so a
// throw leaves the caller's chart as it was.
DadosGrafico LeArquivoGrafico(const std::filesystem::path& caminho) {
    std::error_code erro;
    // The overload with an error code reports a missing file here without throwing, which lets the
    // failure leave as ErroArquivoGrafico like the others.
    const auto tamanho = std::filesystem::file_size(caminho, erro);
    if (erro) throw ErroArquivoGrafico("arquivo inexistente: " + caminho.string());
    if (tamanho > kMaximoArquivo) throw ErroArquivoGrafico("arquivo grande demais: " + caminho.string());
    std::ifstream f(caminho, std::ios::binary);
    if (!f) throw ErroArquivoGrafico("arquivo ilegível: " + caminho.string());
    std::stringstream ss;
    ss << f.rdbuf();
    // The false turns off the parser's exceptions; broken JSON comes back as a discarded value,
    // tested on the next line.
    json j = json::parse(ss.str(), nullptr, false);
    if (j.is_discarded() || !j.is_object() || TextoJson(j, "formato", "") != kFormatoArquivo)
        throw ErroArquivoGrafico("não é um arquivo de gráfico: " + caminho.string());
    DadosGrafico g;
    // Two checks in a row: the range 0 to 18 first, then the list of offered types, which has
    // gaps. A stored 9 passes the first and becomes 3 in the second.
    g.Tipo = TipoGraficoOferecido(NumeroJson(j, "tipo", 3, 0, 18));
    g.Titulo = TextoJson(j, "titulo", "");
    g.TituloCategorias = TextoJson(j, "tituloCategorias", "");
    g.TituloValores = TextoJson(j, "tituloValores", "");
    g.Rodape = TextoJson(j, "rodape", "");
    g.Fonte = TextoJson(j, "fonte", "Arial");
    g.Projecao = NumeroJson(j, "projecao", 0, 0, 2);
    g.Rotacao = NumeroJson(j, "rotacao", 60, 0, 90);
    g.Elevacao = NumeroJson(j, "elevacao", 30, 0, 90);
    // Without this block the print settings keep the defaults of a fresh DadosGrafico.
    if (auto it = j.find("impressao"); it != j.end() && it->is_object()) {
        const json& p = *it;
        g.Escala = NumeroJson(p, "escala", 0, 0, 2);
        g.Orientacao = NumeroJson(p, "orientacao", 0, 0, 1);
        g.LeiauteImpressao = LogicoJson(p, "leiauteImpressao", false);
        g.CentrarHorizontal = LogicoJson(p, "centrarHorizontal", true);
        g.CentrarVertical = LogicoJson(p, "centrarVertical", true);
        g.MargemSuperior = NumeroJson(p, "margemSuperior", 2.0, 0.0, 99.99);
        g.MargemInferior = NumeroJson(p, "margemInferior", 2.0, 0.0, 99.99);
        g.MargemEsquerda = NumeroJson(p, "margemEsquerda", 1.5, 0.0, 99.99);
        g.MargemDireita = NumeroJson(p, "margemDireita", 1.5, 0.0, 99.99);
    }
    if (auto it = j.find("linhas"); it != j.end() && it->is_array()) {
        // Extra labels are ignored, and a row with no text in the file keeps the label the chart
        // was built with.
        for (size_t r = 0; r < static_cast<size_t>(kLinhasGrafico) && r < it->size(); ++r)
            if ((*it)[r].is_string()) g.RotulosLinhas[r] = Limita((*it)[r].get<std::string>());
    }
    auto it = j.find("colunas");
    // A missing list is an error, while an empty list is accepted and gives a chart without
    // columns.
    if (it == j.end() || !it->is_array()) throw ErroArquivoGrafico("gráfico sem colunas: " + caminho.string());
    for (const json& c : *it) {
        // Columns beyond the limit are left out without an error, which keeps the column count
        // within the account slots.
        if (g.Colunas.size() >= static_cast<size_t>(kMaximoContasGrafico)) break;
        if (!c.is_object()) throw ErroArquivoGrafico("coluna ilegível: " + caminho.string());
        DadosGrafico::Coluna col;
        col.Rotulo = TextoJson(c, "rotulo", "");
        if (auto v = c.find("valores"); v != c.end() && v->is_array()) {
            for (size_t r = 0; r < static_cast<size_t>(kLinhasGrafico) && r < v->size(); ++r) {
                const json& x = (*v)[r];
                const double d = x.is_number() ? x.get<double>() : 0.0;
                // A missing or non-numeric value counts as 0, and the rest is held within plus or
                // minus 1e15 so that the drawing gets finite numbers.
                col.Valores[r] = std::isfinite(d) ? std::clamp(d, -1e15, 1e15) : 0.0;
            }
        }
        g.Colunas.push_back(col);
    }
    return g;
}

// Packs the settings by position, with no separators, so order and widths must match
// DesempacotaDefinicao exactly. Scale 0, orientation 1, values 2, projection 0, type 3, rotation
// 60, elevation 30 and 2 accounts with flags 0, 1, 1 give "012003603002011"; the four margins of
// five characters follow from position 16.
std::string EmpacotaDefinicao(const TipoConfiguracaoPagina& c) {
    std::string s;
    // The clamp to 0 to 9 keeps the field at one character, and no sign can slip in.
    s += std::to_string(std::clamp<int>(c.Escala, 0, 9));
    s += std::to_string(std::clamp<int>(c.Orientacao, 0, 9));
    s += std::to_string(std::clamp<int>(c.ValoresGrafico, 0, 9));
    s += std::to_string(std::clamp<int>(c.ProjecaoGrafico, 0, 9));
    s += DoisDigitos(c.TipoGrafico);
    s += DoisDigitos(c.RotacaoGrafico);
    s += DoisDigitos(c.ElevacaoGrafico);
    s += DoisDigitos(c.QuantidadeContas);
    s += c.LeiauteImpressao ? "1" : "0";
    s += c.CentrarHorizontal ? "1" : "0";
    s += c.CentrarVertical ? "1" : "0";
    // Bottom, top, right, left: the reader expects this order at positions 16, 21, 26 and 31.
    s += Margem(c.MargemInferior);
    s += Margem(c.MargemSuperior);
    s += Margem(c.MargemDireita);
    s += Margem(c.MargemEsquerda);
    return s;
}

// Accepts a text of any length: fields past its end read as 0 and flags as false. Values are
// bounded again here because the text comes from a file.
void DesempacotaDefinicao(std::string_view t, TipoConfiguracaoPagina& c) {
    // Positions count from 1, hence the - 1. The test against the size matters because substr
    // throws when it starts past the end; a field cut short by the end returns what is there.
    auto campo = [t](size_t posicao, size_t tamanho) {
        return posicao - 1 < t.size() ? t.substr(posicao - 1, tamanho) : std::string_view();
    };
    // Whatever character is present counts as set unless it is "0".
    auto flag = [&](size_t posicao) {
        const std::string_view d = campo(posicao, 1);
        return !d.empty() && d != "0";
    };
    c.Escala = static_cast<int16_t>(Digitos(campo(1, 1)));
    c.Orientacao = static_cast<int16_t>(Digitos(campo(2, 1)));
    c.ValoresGrafico = static_cast<int16_t>(Digitos(campo(3, 1)));
    c.ProjecaoGrafico = static_cast<int16_t>(Digitos(campo(4, 1)));
    // A type that is not offered becomes 3, the same rule LeArquivoGrafico applies to the "tipo"
    // field.
    c.TipoGrafico = static_cast<int16_t>(TipoGraficoOferecido(Digitos(campo(5, 2))));
    c.RotacaoGrafico = static_cast<int16_t>(std::clamp(Digitos(campo(7, 2)), 0, 90));
    c.ElevacaoGrafico = static_cast<int16_t>(std::clamp(Digitos(campo(9, 2)), 0, 90));
    // This count later bounds loops over the account slots, so it must not exceed
    // kMaximoContasGrafico.
    c.QuantidadeContas = static_cast<int16_t>(std::clamp(Digitos(campo(11, 2)), 0, kMaximoContasGrafico));
    c.LeiauteImpressao = flag(13);
    c.CentrarHorizontal = flag(14);
    c.CentrarVertical = flag(15);
    c.MargemInferior = ValorDigitado(campo(16, 5), 2);
    c.MargemSuperior = ValorDigitado(campo(21, 5), 2);
    c.MargemDireita = ValorDigitado(campo(26, 5), 2);
    c.MargemEsquerda = ValorDigitado(campo(31, 5), 2);
}

// The codes match those ValoresContaGrafico uses to choose its figures; in both, a code other than
// 1, 2 or 3 means the balance.
const char* TituloValorGrafico(int tipoValor) {
    switch (tipoValor) {
        case 1: return "Débito";
        case 2: return "Crédito";
        case 3: return "Previsto";
        default: return "Saldo";
    }
}

bool TipoGrafico2D(int tipo) {
    switch (tipo) {
        case 1: case 3: case 5: case 7: case 11: case 14: case 15: case 18: return true;
        default: return false;
    }
}

// Codes with no entry here, such as 8, 9, 16 and 17, are refused by TipoGraficoOferecido. A 2D
// entry added here also needs its code in TipoGrafico2D.
const std::vector<OpcaoTipoGrafico>& TiposGrafico() {
    static const std::vector<OpcaoTipoGrafico> v{
        {11, "2D Horizontal"}, {14, "2D Pizza"}, {1, "2D Barra"},    {3, "2D Linha"},    {5, "2D Área"},
        {7, "2D Digital"},     {15, "2D Rosca"}, {18, "2D Radar"},   {10, "3D Horizontal"}, {13, "3D Pizza"},
        {0, "3D Barra"},       {2, "3D Linha"},  {4, "3D Área"},     {6, "3D Digital"},  {12, "3D Lateral"}};
    return v;
}

int TipoGraficoOferecido(int tipo) {
    for (const OpcaoTipoGrafico& op : TiposGrafico())
        if (op.codigo == tipo) return tipo;
    return 3;
}

// A margin of 2.0 is 50.8 mm when measured in inches and 20 mm otherwise.
double MilimetrosPorUnidadeMargem(int medida) { return medida == MedidaPolegadas ? 25.4 : 10.0; }

// Places the chart inside the printable area, in the unit of the arguments. Escala 2 fills the
// area and ignores proportions, 1 enlarges or shrinks to fit, and other values shrink when needed
// but do not enlarge. For an area of 180 by 250, a chart of 90 by 50 has a factor of min(2, 5) =
// 2: it stays 90 by 50 with Escala 0 and becomes 180 by 100 with 1, where vertical centring puts
// the top at 75.
RetanguloGrafico PosicaoGraficoImpresso(const DadosGrafico& g, double larguraArea, double alturaArea, double largura,
                                        double altura) {
    RetanguloGrafico r;
    // Margins wider than the paper could make the area negative; it then becomes empty.
    larguraArea = std::max(larguraArea, 0.0);
    alturaArea = std::max(alturaArea, 0.0);
    // Written as a negated comparison so that NaN is caught too; a chart without a usable size
    // fills the area, which also avoids dividing by zero below.
    if (!(largura > 0) || !(altura > 0) || g.Escala == 2) {
        r.largura = larguraArea;
        r.altura = alturaArea;
    } else {
        const double fator = std::min(larguraArea / largura, alturaArea / altura);
        const double escala = g.Escala == 1 ? fator : std::min(1.0, fator);
        r.largura = largura * escala;
        r.altura = altura * escala;
    }
    r.esquerda = g.CentrarHorizontal ? (larguraArea - r.largura) / 2 : 0;
    r.topo = g.CentrarVertical ? (alturaArea - r.altura) / 2 : 0;
    return r;
}

// Works on the account that is current in TabPlano, so LocalizaConta must have found it just
// before. The monthly figures are read from arrays in the session, which is why the result is
// copied out before the next account is loaded.
std::array<double, kLinhasGrafico> ValoresContaGrafico(Sessao& s, int tipoValor) {
    CarregaMesesConta(s, 0);
    const std::array<double, 13>* meses = &s.SaldoAcumuladoMes;
    if (tipoValor == 1) meses = &s.DebitoMes;
    else if (tipoValor == 2) meses = &s.CreditoMes;
    else if (tipoValor == 3) meses = &s.PrevistoMes;
    std::array<double, kLinhasGrafico> v{};
    // Row 0 is the opening balance whatever tipoValor asks for, and rows 1 to 12 are the months.
    // nearbyint uses the current rounding mode, by default half to even, so 2.5 becomes 2.
    v[0] = std::nearbyint(Numero(s.Fonte.TabPlano, campos::Plano::SaldoInicial));
    for (size_t m = 1; m <= 12; ++m) v[m] = std::nearbyint((*meses)[m]);
    return v;
}

// ---------------------------------------------------------------- the window

ModeloGraficoMotor::ModeloGraficoMotor(Sessao& sessao) : s_(sessao) {
    Grafico = GraficoInterno();
    Acesso = AcessoOpcao(s_, kComandoGrafico);
    DicaSelecao = kDicaSelecionarPadrao;
    const std::string& padrao = s_.ModeloPadraoUsuario[kComandoGrafico];
    ModeloAtual = !padrao.empty() && !ArquivoFalta(s_, padrao, true) ? padrao : Bruvi();
}

void ModeloGraficoMotor::Avisa() {
    if (AoMudar) AoMudar();
}

// This path is the mark of the built-in model: it is compared with ModeloAtual to choose the
// caption and the proposed file name.
std::string ModeloGraficoMotor::Bruvi() const { return (s_.PastaDados / "Modelos" / "Padrão Bruvi").string(); }

std::string ModeloGraficoMotor::Legenda() const {
    const std::string nome = ModeloAtual == Bruvi() ? std::string("Padrão Bruvi") : DepoisDaBarra(ModeloAtual);
    return "Modelo Gráfico - [" + nome + "]";
}

// Copies the settings, not the figures. Call it before PreencheDadosGrafico when the account count
// has changed, because that method fills just the columns that already exist.
void ModeloGraficoMotor::DefineGrafico() {
    const TipoConfiguracaoPagina& c = s_.ConfiguracaoPagina;
    Grafico.DefineQuantidadeColunas(c.QuantidadeContas);
    Grafico.Tipo = c.TipoGrafico;
    Grafico.Projecao = c.ProjecaoGrafico;
    Grafico.Rotacao = c.RotacaoGrafico;
    Grafico.Elevacao = c.ElevacaoGrafico;
    Grafico.Escala = c.Escala;
    Grafico.Orientacao = c.Orientacao;
    Grafico.LeiauteImpressao = c.LeiauteImpressao;
    Grafico.CentrarHorizontal = c.CentrarHorizontal;
    Grafico.CentrarVertical = c.CentrarVertical;
    Grafico.MargemSuperior = c.MargemSuperior;
    Grafico.MargemInferior = c.MargemInferior;
    Grafico.MargemEsquerda = c.MargemEsquerda;
    Grafico.MargemDireita = c.MargemDireita;
    Avisa();
}

// Reads each slot's figures into its column. A failure is logged and ends the filling, leaving the
// columns already done, and the window is still told to redraw.
void ModeloGraficoMotor::PreencheDadosGrafico() {
    TipoConfiguracaoPagina& c = s_.ConfiguracaoPagina;
    try {
        // The smaller of the two counts keeps the loop inside Grafico.Colunas when settings and
        // chart disagree.
        const int n = std::min<int>(c.QuantidadeContas, static_cast<int>(Grafico.Colunas.size()));
        for (int k = 1; k <= n; ++k) {
            DadosGrafico::Coluna& col = Grafico.Colunas[static_cast<size_t>(k - 1)];
            const std::string conta = TiraEspacos(c.ContasGrafico[static_cast<size_t>(k)][1]);
            // an account the chart no longer holds gives zeros, so that the columns follow the slots
            if (!conta.empty() && LocalizaConta(s_, db::Valor(conta), 1, true)) col.Valores = ValoresContaGrafico(s_, c.ValoresGrafico);
            else col.Valores.fill(0);
            col.Rotulo = c.ContasGrafico[static_cast<size_t>(k)][2];
        }
        Grafico.Titulo = TituloValorGrafico(c.ValoresGrafico);
    } catch (const std::exception& e) {
        Registra(s_, e.what());
    }
    // the figures are read: the window draws the chart holding no read of the books
    CedeLeiturasSessao(s_);
    Avisa();
}

// Returns false, with nothing reset, when the person cancels the question about unsaved changes.
// With comPrimeiraConta it charts the first account of the plan; without it the slots are emptied
// and Grafico is left alone.
bool ModeloGraficoMotor::NovoModeloGrafico(bool comPrimeiraConta) {
    TipoConfiguracaoPagina& c = s_.ConfiguracaoPagina;
    if (Acesso == 1 && Alterou && !ConfirmaDescarte(MostraMensagemModelo(s_, 49, "gráfico", ModeloAtual))) return false;
    // Kept aside because PadraoNovoGrafico resets the settings; the count is put back after it.
    const int16_t quantidade = c.QuantidadeContas;
    PadraoNovoGrafico(c);
    for (auto& slot : c.ContasGrafico) slot[1].clear(), slot[2].clear();
    c.QuantidadeContas = quantidade;
    if (comPrimeiraConta) {
        c.QuantidadeContas = 0;
        try {
            db::Tabela& plano = *s_.Fonte.TabPlano;
            plano.Index("Conta");
            if (!plano.Vazia()) {
                plano.MoveFirst();
                c.QuantidadeContas = 1;
                c.ContasGrafico[1][1] = TextoDoCampo(s_.Fonte.TabPlano, campos::Plano::Conta);
                c.ContasGrafico[1][2] = TiraEspacos(TextoDoCampo(s_.Fonte.TabPlano, campos::Plano::Descricao));
            }
        } catch (const std::exception& e) {
            Registra(s_, e.what());
        }
        // DefineGrafico first gives the chart its column, then PreencheDadosGrafico fills it.
        DefineGrafico();
        PreencheDadosGrafico();
    }
    ModeloAtual = Bruvi();
    SelecaoHabilitada = false;
    // The false changes what the window shows and leaves the user's stored default in place.
    AlternaGraficoPadrao("Não", false);
    Alterou = false;
    ProcessaEventos(s_);
    Avisa();
    return true;
}

void ModeloGraficoMotor::GravaModeloGrafico(const std::string& caminho) {
    const TipoConfiguracaoPagina& c = s_.ConfiguracaoPagina;
    // A copy takes the packed footer and the joined labels, so the chart on screen keeps its plain
    // descriptions.
    DadosGrafico arquivo = Grafico;
    arquivo.Rodape = EmpacotaDefinicao(c);
    const int n = std::min<int>(c.QuantidadeContas, static_cast<int>(arquivo.Colunas.size()));
    // Account "101" described as "Caixa" is saved with the label "101£Caixa", which
    // LeModeloGrafico splits again.
    for (int k = 1; k <= n; ++k)
        arquivo.Colunas[static_cast<size_t>(k - 1)].Rotulo =
            c.ContasGrafico[static_cast<size_t>(k)][1] + kSeparadorConta + c.ContasGrafico[static_cast<size_t>(k)][2];
    GravaArquivoGrafico(arquivo, ResolveCaminho(caminho));
    // Reached only when the write succeeded, since a failure throws and leaves the model marked as
    // changed.
    Alterou = false;
}

// Replaces chart, settings and slots together. The file is read in full before Grafico is
// assigned, so an unreadable file changes nothing. A path of at most one character skips the
// reading and works on the Grafico already present.
void ModeloGraficoMotor::LeModeloGrafico(const std::string& caminho) {
    TipoConfiguracaoPagina& c = s_.ConfiguracaoPagina;
    if (caminho.size() > 1) Grafico = LeArquivoGrafico(ResolveCaminho(caminho));
    // The footer carries the packed settings; a chart file without it cannot restore the model, so
    // a new one is begun instead.
    if (Grafico.Rodape.empty()) {
        MostraMensagemModelo(s_, 77, "Gráfico", s_.CodigoProduto);
        // the file read takes the model's place: the new model asks nothing more
        Alterou = false;
        NovoModeloGrafico(false);
        Avisa();
        return;
    }
    // Must come before the loop below, which relies on the account count unpacked here.
    DesempacotaDefinicao(Grafico.Rodape, c);
    for (auto& slot : c.ContasGrafico) slot[1].clear(), slot[2].clear();
    // a column without its account marking has no slot: it is dropped, so that slots and columns
    // stay aligned
    std::vector<DadosGrafico::Coluna> colunas;
    const size_t n = std::min<size_t>(static_cast<size_t>(c.QuantidadeContas), Grafico.Colunas.size());
    for (size_t k = 0; k < n; ++k) {
        DadosGrafico::Coluna col = Grafico.Colunas[k];
        const size_t p = col.Rotulo.find(kSeparadorConta);
        if (p == std::string::npos) continue;
        // Slots are numbered by the columns kept so far: if the second of three columns has no
        // mark, columns 1 and 3 take slots 1 and 2 and the count becomes 2.
        const size_t slot = colunas.size() + 1;
        c.ContasGrafico[slot][1] = col.Rotulo.substr(0, p);
        // The cut is at the first separator, so a description may contain the sign itself.
        c.ContasGrafico[slot][2] = col.Rotulo.substr(p + std::string_view(kSeparadorConta).size());
        col.Rotulo = c.ContasGrafico[slot][2];
        colunas.push_back(col);
    }
    Grafico.Colunas = colunas;
    c.QuantidadeContas = static_cast<int16_t>(colunas.size());
    // The settings are now in the session; left in place, the packed text would remain as the
    // chart's visible footer.
    Grafico.Rodape.clear();
    Alterou = false;
    Avisa();
}

// Returns true only after a file was really read or saved; cancelling, refusing and failing all
// give false and leave ModeloAtual as it was. Callers such as ConfirmaDescarte rely on this to
// decide whether work may be thrown away.
bool ModeloGraficoMotor::AbrirSalvarModeloGrafico(bool abrir) {
    if (!s_.Dialogo) return false;
    PedidoArquivo pedido;
    pedido.abrir = abrir;
    pedido.pastaInicial = (s_.PastaDados / "Modelos").string();
    pedido.titulo = abrir ? "Abrir " : "Salvar Como ";
    DefineFiltroModelo(kComandoGrafico, false, false, pedido);
    std::string caminho;
    try {
        if (!abrir) {
            // The dialog gives its proposal back unchanged when the person cancels, and a full
            // path when a file is confirmed. So the proposal is the file's bare name in its own
            // folder: confirming the model's own file comes back as its full path and is saved.
            if (ModeloAtual == Bruvi()) {
                pedido.nomeArquivo = "Exemplo.Cht";
            } else {
                pedido.nomeArquivo = DepoisDaBarra(ModeloAtual);
                const std::string pasta = ModeloAtual.substr(0, ModeloAtual.size() - pedido.nomeArquivo.size());
                if (!pasta.empty()) pedido.pastaInicial = pasta;
            }
            caminho = s_.Dialogo->Mostra(pedido);
            if (caminho.empty() || caminho == pedido.nomeArquivo) return false;  // cancelled
            if (caminho.find("Padrao Bruvi") != std::string::npos) {
                MostraMensagemModelo(s_, 70, caminho);
                return false;
            }
            const std::string escolhido = caminho;
            // From here on caminho is the name actually saved; the person's own choice stays in
            // escolhido so that ConfirmaNomeCompletado can compare both.
            caminho = NomeGravacaoModelo(caminho, "Cht", false);
            if (RecusaNomeArquivo(s_, caminho)) return false;
            if (!ConfirmaNomeCompletado(s_, pedido, escolhido, caminho)) return false;
            GravaModeloGrafico(caminho);
            ModeloAtual = caminho;
        } else {
            caminho = s_.Dialogo->Mostra(pedido);
            if (caminho.empty()) return false;
            if (ArquivoFalta(s_, caminho, true)) {
                MostraMensagemModelo(s_, 24, caminho);
                return false;
            }
            // The length test comes first because the subtraction would wrap round for a shorter
            // name. Upper case on both sides lets "cht" and "Cht" pass.
            if (caminho.size() < 3 || Maiusculas(caminho.substr(caminho.size() - 3)) != "CHT") {
                MostraMensagemModelo(s_, 25, caminho);
                return false;
            }
            try {
                LeModeloGrafico(caminho);
            } catch (const ErroArquivoGrafico&) {
                // An unreadable file is reported to the person here, so it does not reach the
                // outer handler, which merely logs.
                MostraMensagemModelo(s_, kMensagemModeloIlegivel, caminho);
                return false;
            }
            ModeloAtual = caminho;
        }
    } catch (const ErroArquivoGrafico& e) {
        // a save's failure says itself what failed and where
        Registra(s_, e.what());
        return false;
    } catch (const std::exception& e) {
        Registra(s_, caminho + ": " + e.what());
        return false;
    }
    SelecaoHabilitada = true;
    const std::string& padrao = s_.ModeloPadraoUsuario[kComandoGrafico];
    // Paths are compared without regard to ASCII case, and the false leaves the stored default
    // alone.
    AlternaGraficoPadrao(!padrao.empty() && Maiusculas(ModeloAtual) == Maiusculas(padrao) ? "Sim" : "Não", false);
    ProcessaEventos(s_);
    Avisa();
    return true;
}

// Asks about unsaved changes when opening but not when saving. That also lets ConfirmaDescarte
// call it to save without the question being asked again.
bool ModeloGraficoMotor::AbreSalvaGrafico(bool abrir) {
    if (abrir && Acesso == 1 && Alterou && !ConfirmaDescarte(MostraMensagemModelo(s_, 49, "gráfico"))) return false;
    const bool feito = AbrirSalvarModeloGrafico(abrir);
    if (feito) Alterou = false;
    return feito;
}

bool ModeloGraficoMotor::CarregaGraficoPadrao() {
    const std::filesystem::path fabrica = s_.PastaDados / "Basico" / "Grafico.Cht";
    // Recreates the factory file from the chart now in the window when it is missing; a failure is
    // logged and loading goes on.
    if (ArquivoFalta(s_, fabrica.string(), true)) {
        try {
            GravaArquivoGrafico(Grafico, fabrica);
        } catch (const std::exception& e) {
            Registra(s_, e.what());
        }
    }
    // Returning false from here on tells Ativa to start a new model in place of the default.
    const std::string padrao = s_.ModeloPadraoUsuario[kComandoGrafico];
    if (padrao.empty() || ArquivoFalta(s_, padrao, true)) {
        ModeloAtual = Bruvi();
        SelecaoHabilitada = false;
        AlternaGraficoPadrao("Não", false);
        return false;
    }
    try {
        LeModeloGrafico(padrao);
    } catch (const std::exception& e) {
        // a damaged default: the built-in chart stays, the entry is kept
        Registra(s_, padrao + ": " + e.what());
        ModeloAtual = Bruvi();
        AlternaGraficoPadrao("Não", false);
        return false;
    }
    ModeloAtual = padrao;
    SelecaoHabilitada = true;
    AlternaGraficoPadrao("Sim", false);
    Avisa();
    return true;
}

// "Sim" and "Não" set the state, while "?" flips it, reading the present state from the first
// letter of the hint. Without grava the hint and mark change but the user's stored entry does not.
void ModeloGraficoMotor::AlternaGraficoPadrao(const std::string& estado, bool grava) {
    bool padrao;
    if (estado == "?") padrao = !DicaSelecao.empty() && DicaSelecao[0] == 'S';
    else padrao = estado == "Sim";
    std::string& entrada = s_.ModeloPadraoUsuario[kComandoGrafico];
    // a path the preference file would hold with a "?" is not made the default: nothing changes
    if (padrao && grava && RecusaModeloForaDaConfiguracao(s_, ModeloAtual)) return;
    if (padrao) {
        if (grava) entrada = ModeloAtual;
        DicaSelecao = kDicaRemoverPadrao;
    } else {
        if (grava) entrada.clear();
        DicaSelecao = kDicaSelecionarPadrao;
    }
    Padrao = padrao;
    Avisa();
}

// Runs its loading once, on the first activation; later ones leave the chart as the person has it.
void ModeloGraficoMotor::Ativa() {
    if (!Inicio) return;
    if (!CarregaGraficoPadrao()) NovoModeloGrafico(true);
    Inicio = false;
}

// The chart is brought in line with the settings even after a cancel, but just a confirmed dialog
// marks the model as changed.
void ModeloGraficoMotor::DepoisConfiguraPagina(bool confirmado) {
    DefineGrafico();
    if (confirmado) Alterou = true;
}

// True means the window may close. The question comes only with access level 1 and unsaved
// changes.
bool ModeloGraficoMotor::PedeFechamento() {
    if (Acesso != 1 || !Alterou) return true;
    return ConfirmaDescarte(MostraMensagemModelo(s_, 49, "gráfico", ModeloAtual));
}

// Cancel refuses; Yes goes on only if the save succeeds, so a cancelled save dialog also keeps the
// work; No goes on without saving.
bool ModeloGraficoMotor::ConfirmaDescarte(int resposta) {
    if (resposta == RespostaCancelar) return false;
    return resposta != RespostaSim || AbreSalvaGrafico(false);
}

// ---------------------------------------------------------------- the properties dialog

PropriedadesGrafico::PropriedadesGrafico(ModeloGraficoMotor& janela) : janela_(janela) {
    Trabalho = janela_.S().ConfiguracaoPagina;
    copia_ = janela_.Grafico;
    TagGrafico = Trabalho.TipoGrafico;
    TagValores = Trabalho.ValoresGrafico;
    TagAngulo = Trabalho.ProjecaoGrafico;
    Rotacao = Trabalho.RotacaoGrafico;
    Elevacao = Trabalho.ElevacaoGrafico;
    int linha = 0;
    for (size_t n = 1; n <= static_cast<size_t>(kMaximoContasGrafico); ++n) {
        auto& slot = Trabalho.ContasGrafico[n];
        if (slot[1].empty()) {
            slot[1].clear();
            slot[2].clear();
            continue;
        }
        // Rows are numbered apart from slots, which closes gaps: accounts in slots 1 and 3 appear
        // in rows 1 and 2. Row 0 stays unused.
        ++linha;
        Grade[static_cast<size_t>(linha)] = {slot[1], slot[2]};
    }
}

void PropriedadesGrafico::EscolheTipo(int codigo) {
    TagGrafico = codigo;
    Alterado = true;
}

void PropriedadesGrafico::EscolheValores(int indice) {
    TagValores = std::clamp(indice, 0, 3);
    Alterado = true;
}

void PropriedadesGrafico::EscolheAngulo(int indice) {
    TagAngulo = std::clamp(indice, 0, 2);
    Alterado = true;
}

void PropriedadesGrafico::DefineRotacao(int graus) {
    Rotacao = std::clamp(graus, 0, 90);
    Alterado = true;
}

void PropriedadesGrafico::DefineElevacao(int graus) {
    Elevacao = std::clamp(graus, 0, 90);
    Alterado = true;
}

// Column 1 is the account and column 2 its description, held at indexes 0 and 1. Clearing a
// description also removes its typed mark, so the next change of account fills it in again.
void PropriedadesGrafico::EditaCelula(int linha, int coluna, const std::string& texto) {
    if (linha < 1 || linha > kMaximoContasGrafico || coluna < 1 || coluna > 2) return;
    auto& celulas = Grade[static_cast<size_t>(linha)];
    if (coluna == 2) {
        celulas[1] = texto;
        DescricaoDigitada[static_cast<size_t>(linha)] = !TiraEspacos(texto).empty();
    } else {
        // Has to be worked out before the cell is overwritten; a change in outer spaces alone does
        // not count as another account.
        const bool outra = TiraEspacos(texto) != TiraEspacos(celulas[0]);
        celulas[0] = texto;
        // another account is charted under its own description, unless the person typed one
        if (outra && !DescricaoDigitada[static_cast<size_t>(linha)]) celulas[1] = DescricaoDaConta(texto);
    }
    Alterado = true;
}

// An empty, unknown or unreadable account gives an empty description; a read error is also logged.
std::string PropriedadesGrafico::DescricaoDaConta(const std::string& conta) {
    Sessao& s = janela_.S();
    const std::string t = TiraEspacos(conta);
    if (t.empty()) return {};
    try {
        if (!LocalizaConta(s, db::Valor(t), 1, true)) return {};
        return TiraEspacos(TextoDoCampo(s.Fonte.TabPlano, campos::Plano::Descricao));
    } catch (const std::exception& e) {
        Registra(s, e.what());
        return {};
    }
}

// Rebuilds the window's columns from the grid. An account that is not found, or whose rounded
// values are all 0, is dropped and its row emptied, so that Aplicar passes over it when it fills
// the slots.
void PropriedadesGrafico::AplicaContasGrafico() {
    Sessao& s = janela_.S();
    DadosGrafico& g = janela_.Grafico;
    g.Colunas.clear();
    Trabalho.QuantidadeContas = 0;
    try {
        for (size_t r = 1; r <= static_cast<size_t>(kMaximoContasGrafico); ++r) {
            const std::string conta = TiraEspacos(Grade[r][0]);
            if (conta.empty()) continue;
            std::array<double, kLinhasGrafico> valores{};
            bool fica = LocalizaConta(s, db::Valor(conta), 1, true);
            if (fica) {
                valores = ValoresContaGrafico(s, Trabalho.ValoresGrafico);
                fica = std::any_of(valores.begin(), valores.end(), [](double v) { return v != 0; });
            }
            if (!fica) {
                Grade[r] = {};
                continue;
            }
            // The count grows together with the columns, so the two stay equal within this loop.
            ++Trabalho.QuantidadeContas;
            g.Colunas.push_back({Grade[r][1], valores});
        }
        g.Titulo = TituloValorGrafico(Trabalho.ValoresGrafico);
    } catch (const std::exception& e) {
        Registra(s, e.what());
    }
}

// Shows the dialog's choices in the window without storing them in the session; that is left to
// Ok. The order matters: AplicaContasGrafico uses the value type set just above it and empties
// rows before the slots are filled from the grid.
void PropriedadesGrafico::Aplicar() {
    Sessao& s = janela_.S();
    const TipoConfiguracaoPagina anterior = Trabalho;
    Trabalho.ProjecaoGrafico = static_cast<int16_t>(TagAngulo);
    Trabalho.TipoGrafico = static_cast<int16_t>(TagGrafico);
    Trabalho.ValoresGrafico = static_cast<int16_t>(TagValores);
    Trabalho.RotacaoGrafico = static_cast<int16_t>(Rotacao);
    Trabalho.ElevacaoGrafico = static_cast<int16_t>(Elevacao);
    AplicaContasGrafico();
    // the descriptions the person typed go with their rows as the list closes up
    std::array<bool, kMaximoContasGrafico + 1> digitadas{};
    // Moves the filled rows up into slots 1 to n, clears the slots behind them and returns n. With
    // rows 1 and 3 filled, row 3 goes to slot 2 together with its typed mark.
    auto preencheSlots = [this, &digitadas] {
        int n = 0;
        digitadas = {};
        for (size_t r = 1; r <= static_cast<size_t>(kMaximoContasGrafico); ++r) {
            if (Grade[r][0].empty()) continue;
            ++n;
            Trabalho.ContasGrafico[static_cast<size_t>(n)][1] = Grade[r][0];
            Trabalho.ContasGrafico[static_cast<size_t>(n)][2] = Grade[r][1];
            digitadas[static_cast<size_t>(n)] = DescricaoDigitada[r];
        }
        for (size_t k = static_cast<size_t>(n) + 1; k <= static_cast<size_t>(kMaximoContasGrafico); ++k)
            Trabalho.ContasGrafico[k][1].clear(), Trabalho.ContasGrafico[k][2].clear();
        return n;
    };
    int n = preencheSlots();
    // Nothing was left to chart: the earlier settings come back and the first account, in account
    // order, with a positive opening balance is tried, drawn as type 0.
    if (n == 0) {
        MostraMensagemModelo(s, 1255);
        Trabalho = anterior;
        try {
            db::Tabela& plano = *s.Fonte.TabPlano;
            plano.Index("Conta");
            if (!plano.Vazia()) {
                for (plano.MoveFirst(); !plano.Eof(); plano.MoveNext()) {
                    if (Numero(s.Fonte.TabPlano, campos::Plano::SaldoInicial) > 0) {
                        Grade[1] = {TextoDoCampo(s.Fonte.TabPlano, campos::Plano::Conta),
                                    TiraEspacos(TextoDoCampo(s.Fonte.TabPlano, campos::Plano::Descricao))};
                        break;
                    }
                }
            }
        } catch (const std::exception& e) {
            Registra(s, e.what());
        }
        Trabalho.TipoGrafico = 0;
        DescricaoDigitada = {};
        AplicaContasGrafico();
        // the slots follow what is charted
        n = preencheSlots();
    }
    if (n >= 1) {
        std::array<std::array<std::string, 2>, kMaximoContasGrafico + 1> compacta{};
        for (size_t k = 1; k <= static_cast<size_t>(kMaximoContasGrafico); ++k)
            compacta[k] = {Trabalho.ContasGrafico[k][1], Trabalho.ContasGrafico[k][2]};
        // The grid takes the order of the slots, and the typed marks move with it; otherwise a
        // mark could protect the description of another row.
        Grade = compacta;
        DescricaoDigitada = digitadas;
        DadosGrafico& g = janela_.Grafico;
        g.DefineQuantidadeColunas(Trabalho.QuantidadeContas);
        g.Tipo = Trabalho.TipoGrafico;
        g.Projecao = Trabalho.ProjecaoGrafico;
        g.Rotacao = Trabalho.RotacaoGrafico;
        g.Elevacao = Trabalho.ElevacaoGrafico;
    }
    if (janela_.AoMudar) janela_.AoMudar();
}

// Fills rows from the given one on and overwrites what is there; choices that do not fit in the
// grid are left out.
void PropriedadesGrafico::Insere(int linha, const std::vector<std::string>& escolhidos) {
    linha = std::max(linha, 1);
    for (const std::string& e : escolhidos) {
        if (linha > kMaximoContasGrafico) break;
        auto trecho = [&e](size_t inicio, size_t quantos) { return TiraEspacos(TrechoFixo(e, inicio, quantos)); };
        // Each choice is a fixed-width text: the account takes 18 characters from position 16 and
        // the description 50 from position 34, which is 16 + 18.
        Grade[static_cast<size_t>(linha)] = {trecho(16, 18), trecho(34, 50)};
        // The description came from the list and was not typed, so a later change of account may
        // replace it.
        DescricaoDigitada[static_cast<size_t>(linha)] = false;
        ++linha;
        Alterado = true;
    }
}

// Clears the cells of a rectangle with both ends included, trimmed to the grid. Rows do not move
// up here; Aplicar closes the gaps.
void PropriedadesGrafico::Remove(int r1, int c1, int r2, int c2) {
    for (int r = std::max(r1, 1); r <= std::min(r2, kMaximoContasGrafico); ++r)
        for (int c = std::max(c1, 1); c <= std::min(c2, 2); ++c) {
            Grade[static_cast<size_t>(r)][static_cast<size_t>(c - 1)].clear();
            if (c == 2) DescricaoDigitada[static_cast<size_t>(r)] = false;
        }
    Alterado = true;
}

// Aplicar comes first because it completes Trabalho with slots and count; the session then
// receives the finished settings. Without changes the session is left alone.
void PropriedadesGrafico::Ok() {
    if (!Alterado) return;
    Aplicar();
    ProcessaEventos(janela_.S());
    janela_.S().ConfiguracaoPagina = Trabalho;
    janela_.Alterou = true;
}

// Takes back what Aplicar drew by restoring the chart copied in the constructor; the session's
// settings are not touched here.
void PropriedadesGrafico::Fecha() {
    if (!copia_) {
        MostraMensagemModelo(janela_.S(), 62);
        return;
    }
    janela_.Grafico = *copia_;
    if (janela_.AoMudar) janela_.AoMudar();
}

}  // namespace ledra
