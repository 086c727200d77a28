/*
 * Holds the choices of the ECF window's lists, saves its settings as 90 positional lines, reads
 * them back, and checks the boxes typed by hand. LinhasConfiguracaoEcf and LeConfiguracaoEcf share
 * one layout and must change together. Without an ECF settings file, reading borrows the
 * signatories and one situation from the ECD settings. The signatory boxes go through Confere both
 * when typed and when read, with the session's messages in the first case and a counter in the
 * second.
 */
#include "taxfiles/ConfiguracaoEcf.h"

#include <algorithm>
#include <cmath>

#include "core/Datas.h"
#include "core/Documentos.h"
#include "core/Numeros.h"
#include "core/Textos.h"
#include "data/Abertura.h"
#include "platform/Sessao.h"
#include "platform/messages/ServicoMensagens.h"
#include "taxfiles/MensagensContadas.h"
#include "platform/text/Codificacao.h"
#include "platform/text/Formato.h"
#include "taxfiles/ConfiguracaoEcd.h"

namespace ledra {

namespace {
// These two must stay above kListasEcf, which copies them: vectors in one source file are
// initialized in the order they are defined, so a later definition would be copied before it was
// built.
const std::vector<const char*> kEstimativa = {"0 = Fora do Período", "E = Receita Bruta", "B = Balanço ou Balancete"};
const std::vector<const char*> kApuracaoImune = {"A = Anual", "T = Trimestral", "D = Desobrigada"};
}  // namespace

// The outer index is that of Cmb10, so the twelve kEstimativa entries are lists 4 to 15. The files
// save an item's position and not its text; an item put in the middle would change what files
// already saved mean.
const std::array<std::vector<const char*>, 20> kListasEcf = {{
    {"1 = Lucro Real", "2 = Lucro Real/Arbitrado", "3 = Lucro Presumido/Real", "4 = Lucro Presumido/Real/Arbitrado",
     "5 = Lucro Presumido", "6 = Lucro Arbitrado", "7 = Lucro Presumido/Arbitrado", "8 = Imune do IRPJ",
     "9 = Isenta do IRPJ"},
    {"T = Trimestral", "A = Anual"},
    {"01 = PJ em Geral", "02 = PJ Componente Sis.Financeiro", "03 = Sociedades Seguradoras"},
    {"0 = Não Informado", "R = Real", "P = Presumido", "A = Arbitrado", "E = Real Estimativa"},
    kEstimativa, kEstimativa, kEstimativa, kEstimativa, kEstimativa, kEstimativa,
    kEstimativa, kEstimativa, kEstimativa, kEstimativa, kEstimativa, kEstimativa,
    {"L = Livro Caixa", "C = Contábil"},
    {"01 = Assistência Social", "02 = Educacional", "03 = Sindicato de Trabalhadores", "04 = Associação Civil",
     "05 = Cultural", "06 = Entidade Fechada de Prev.Comple/ar", "07 = Filantrópica", "08 = Sindicato",
     "09 = Recreativa", "10 = Científica", "11 = Associação de Poupança/Empréstimo",
     "12 = Entidade Aberta de PC (S/Lucros)", "13 = Fifa e Entidades Relacionadas", "14 = CIO e Entidades Relacionadas",
     "15 = Partidos Políticos", "99 = Outras"},
    kApuracaoImune,
    kApuracaoImune,
}};

// The outer index is that of CmbSE. Position and leading code are not the same thing: the first
// list has no 7, so "8 = Desenquadramento Imune/Isenta" is at position 7, and "4 = No Curso do
// Ano" is at position 3 of the second.
const std::array<std::vector<const char*>, 3> kSituacoesEcf = {{
    {"0 = Normal (sem situação especial)", "1 = Extinção", "2 = Fusão", "3 = Incorporação/Incorporada",
     "4 = Incorporação/Incorporadora", "5 = Cisão Total", "6 = Cisão Parcial", "8 = Desenquadramento Imune/Isenta",
     "9 = Inclusão no Simples Nacional"},
    {"0 = Regular", "1 = Abertura", "2 = Cisão/Fusão/Incorporação", "4 = No Curso do Ano"},
    {"0 = ECF de Não Participante de SCP", "1 = ECF de Participante de SCP", "2 = ECF da SCP"},
}};

// Entry 0 is blank so that the labels run from 1 to 30, the same range of Check2 that the settings
// file keeps.
const std::array<const char*, 31> kIndicadores0020 = {
    "",
    "Adminstradora de Fundos e Clubes de Investimentos",
    "Participações em Consórcios de Empresas",
    "Operações com o Exterior",
    "Operações Pessoa Vinculada/ País Tributação Favorecida",
    "PJ Enquadrada nos Artigos 48 ou 49 da IN RFB 1312/2012",
    "Participações no Exterior",
    "Atividade Rural",
    "Existência de Lucro da Exploração",
    "Isenção e Redução do Imposto para Lucro Presumido",
    "Indicativo da Existência de FINOR/FINAM/FUNRES",
    "Doações a Campanhas Eleitorais",
    "Participação Avaliada Método de Equivalência Patrimonial",
    "PJ Efetuou Vendas - Fim Específico de Exportação",
    "Recebimentos do Exterior ou de não Residentes",
    "Ativos no Exterior",
    "PJ Comercial Exportadora",
    "Pagamentos ao Exterior ou a não Residentes",
    "Comércio Eletrônico e Tecnologia da Informação",
    "Royalties Recebidos do Brasil e do Exterior",
    "Royalties Pagos Beneficiários do Brasil e do Exterior",
    "Rendimentos de Serviços, Juros e Dividendos",
    "Pagamentos Serviços, Juros e Dividendos",
    "Inovação e Desenvolvimento Tecnológicos",
    "Capacitação de Informática e Inclusão Digital",
    "PJ Habilitada (Repes, Recap, Padis, etc.) e Olimpíadas",
    "Polo Industrial de Manaus e Amazônia Ocidental",
    "Zonas de Processamento de Exportação",
    "Áreas de Livre Comércio",
    "Entidade Multinacional",
    "DEREX",
};

namespace {

// A number line: a blank (or the minus sign), the digits and a blank.
std::string Numero(int n) { return (n >= 0 ? " " : "-") + std::to_string(std::abs(n)) + " "; }

// The number of a line (blanks ignored); 0 when it holds none.
int LeNumero(const std::string& linha) {
    const std::string t = TiraEspacos(linha);
    if (t.empty()) return 0;
    return static_cast<int>(std::lround(NumeroInicial(t)));
}

// Brings a saved position back into its list, so that it can be used as an index. A 2 read for a
// list of two items gives 0.
int Posicao(int n, size_t itens) { return n >= 0 && static_cast<size_t>(n) < itens ? n : 0; }

}  // namespace

std::filesystem::path CaminhoConfiguracaoEcf(const Sessao& s) { return PastaEmpresa(s, s.FonteAtual) / "MagneticoECF.Txt"; }

// The year is part of this name and not of the settings file's: with AnoAtual 2024 it is
// "MagECF-2024.Txt".
std::filesystem::path CaminhoArquivoEcf(const Sessao& s) {
    return PastaEmpresa(s, s.FonteAtual) / ("MagECF-" + Format(s.AnoAtual, "0000") + ".Txt");
}

namespace {

std::vector<std::string> LinhasConfiguracaoEcf(const ConfiguracaoEcf& c) {
    std::vector<std::string> l;
    for (int i = 0; i <= 4; ++i) l.push_back(Numero(c.Cmb10[static_cast<size_t>(i)]));
    l.push_back(Numero(c.Cmb10[16]));
    for (bool b : c.Check1) l.push_back(Numero(b ? 1 : 0));
    l.push_back(Numero(c.Aliquota));
    for (int i = 1; i <= 28; ++i) l.push_back(Numero(c.Check2[static_cast<size_t>(i)] ? 1 : 0));
    l.push_back(c.Text3);
    for (const auto& t : c.J930) l.push_back(t);
    for (int v : c.CmbSE) l.push_back(Numero(v));
    l.push_back(Numero(c.CmbSE[2]));  // line 64 repeats line 63
    l.push_back(c.Text1);
    l.push_back(c.Text2);
    l.push_back(c.CSCP);
    for (size_t i = 0; i < 3; ++i) {
        l.push_back(c.CodigoMunicipio[i]);
        l.push_back(c.DescricaoMunicipio[i]);
    }
    for (int i = 5; i <= 15; ++i) l.push_back(Numero(c.Cmb10[static_cast<size_t>(i)]));
    for (int i = 17; i <= 19; ++i) l.push_back(Numero(c.Cmb10[static_cast<size_t>(i)]));
    l.push_back(c.ListaCaixa);
    l.push_back(Numero(c.Check2[29] ? 1 : 0));
    l.push_back(Numero(c.Check2[30] ? 1 : 0));
    // one value a line, whatever was typed or pasted into a box
    for (auto& linha : l) linha = texto::UmaLinha(linha);
    return l;
}

}  // namespace

// Gives the same answer GravaConfiguracaoEcf acts on, but shows no message and writes nothing.
std::vector<std::string> TextosForaDaConfiguracaoEcf(const ConfiguracaoEcf& c) {
    return TextosForaDaConfiguracao(LinhasConfiguracaoEcf(c));
}

bool GravaConfiguracaoEcf(Sessao& s, const ConfiguracaoEcf& c) {
    // The lines are built once, so what is checked is exactly what is written.
    const std::vector<std::string> linhas = LinhasConfiguracaoEcf(c);
    // Nothing is written that the file would hold as "?": the person types it again.
    if (RecusaTextosForaDaConfiguracao(s, TextosForaDaConfiguracao(linhas))) return false;
    const auto caminho = CaminhoConfiguracaoEcf(s);
    if (texto::GravaArquivoTexto(caminho, linhas)) return true;
    if (s.Mensagens) s.Mensagens->MostraMensagem(204, "Arquivo: " + caminho.string() + "\r\nNão foi possível abrí-lo...");
    return false;
}

// Starts from a new ConfiguracaoEcf, so nothing of an earlier reading stays. The ECF file, when it
// can be read, is the sole source even if it is short; the ECD file is tried only without it, and
// without both the defaults are returned.
ConfiguracaoEcf LeConfiguracaoEcf(Sessao& s) {
    ConfiguracaoEcf c;
    const texto::LeituraTexto f = texto::LeArquivoTexto(CaminhoConfiguracaoEcf(s));
    if (f.ok()) {
        // Lines missing at the end read as empty: their lists go to the first item, their boxes
        // are cleared, the rate is 9%.
        auto linha = [&](size_t n) { return n <= f.linhas.size() ? f.linhas[n - 1] : std::string(); };
        // The line number comes first and the Cmb10 index second. The index also picks the list
        // that bounds the position, so the two cannot be mixed up for one value.
        auto lista = [&](size_t n, int indice) {
            c.Cmb10[static_cast<size_t>(indice)] = Posicao(LeNumero(linha(n)), kListasEcf[static_cast<size_t>(indice)].size());
        };
        for (int i = 0; i <= 4; ++i) lista(static_cast<size_t>(i + 1), i);
        lista(6, 16);
        for (size_t i = 0; i < 4; ++i) c.Check1[i] = LeNumero(linha(7 + i)) == 1;
        const int aliquota = LeNumero(linha(11));
        c.Aliquota = aliquota < 1 || aliquota > 3 ? 1 : aliquota;
        for (size_t i = 1; i <= 28; ++i) c.Check2[i] = LeNumero(linha(11 + i)) == 1;
        c.Text3 = linha(40);
        for (size_t i = 0; i < 20; ++i) c.J930[i] = LeJ930Ecf(s, static_cast<int>(i), linha(41 + i));
        for (size_t i = 0; i < 3; ++i) c.CmbSE[i] = Posicao(LeNumero(linha(61 + i)), kSituacoesEcf[i].size());
        c.Text1 = linha(65);
        c.Text2 = linha(66);
        c.CSCP = linha(67);
        for (size_t i = 0; i < 3; ++i) {
            c.CodigoMunicipio[i] = linha(68 + 2 * i);
            c.DescricaoMunicipio[i] = linha(69 + 2 * i);
        }
        // The offsets turn an index into its line: index 5 is at 69 + 5 = 74. The next run uses
        // 68, because index 16 is missing from it, and so 17 is at 85.
        for (int i = 5; i <= 15; ++i) lista(static_cast<size_t>(69 + i), i);
        for (int i = 17; i <= 19; ++i) lista(static_cast<size_t>(68 + i), i);
        c.ListaCaixa = linha(88);
        c.Check2[29] = LeNumero(linha(89)) == 1;
        c.Check2[30] = LeNumero(linha(90)) == 1;
        return c;
    }
    const texto::LeituraTexto ecd = texto::LeArquivoTexto(CaminhoConfiguracaoEcd(s));
    if (!ecd.ok()) return c;
    auto linha = [&](size_t n) { return n <= ecd.linhas.size() ? ecd.linhas[n - 1] : std::string(); };
    for (size_t i = 0; i < 10; ++i) c.J930[i] = LeJ930Ecf(s, static_cast<int>(i), linha(8 + i));
    c.CmbSE[1] = Posicao(LeNumero(linha(28)), kSituacoesEcf[1].size());
    for (size_t i = 0; i < 10; ++i) c.J930[10 + i] = LeJ930Ecf(s, static_cast<int>(10 + i), linha(34 + i));
    return c;
}

std::string NormalizaQuantidadeScp(const std::string& texto) {
    const double v = NumeroInicial(TiraEspacos(texto));
    // The sign is dropped before rounding down, so a value of -2.7 gives "002" and not "003".
    return Format(std::floor(std::fabs(v)), "000");
}

std::string NormalizaScp(const std::string& texto) { return ConverteCaixa(TiraPontuacao(texto), 1); }

// Checks the form only, with no table. The digits are gathered past the usual marks and set again
// as 4-1/2, so "1234567" and "1234-5/67" both give "1234-5/67". Any other character refuses the
// text, even with seven digits in it; a blank clears the box without a message.
std::string ConfereCnaeEcf(Sessao& s, const std::string& texto, const std::string& anterior) {
    if (TiraEspacos(texto).empty()) return {};
    std::string digitos;
    bool forma = true;
    for (char ch : texto) {
        if (ch >= '0' && ch <= '9') digitos.push_back(ch);
        else if (ch != '.' && ch != '-' && ch != '/' && ch != ' ') forma = false;
    }
    if (forma && digitos.size() == 7) return digitos.substr(0, 4) + "-" + digitos.substr(4, 1) + "/" + digitos.substr(5);
    if (s.Mensagens) s.Mensagens->MostraMensagem(5362, "Código da Atividade Econômica (CNAE)", "7");
    return anterior;
}

// Accepts a blank, or 0 to 100 with up to four decimals after a comma. "100,0000" passes and
// "100,01" does not; ",5", "12," and "1.5" are refused, since each side of the comma needs digits
// and nothing else.
bool PercentualEcfValido(const std::string& texto) {
    const std::string t = TiraEspacos(texto);
    if (t.empty()) return true;
    const auto virgula = t.find(',');
    const std::string inteira = t.substr(0, virgula);
    const std::string decimais = virgula == std::string::npos ? std::string() : t.substr(virgula + 1);
    auto digitos = [](const std::string& x) {
        for (char ch : x)
            if (ch < '0' || ch > '9') return false;
        return true;
    };
    if (inteira.empty() || inteira.size() > 3 || !digitos(inteira)) return false;
    if (virgula != std::string::npos && (decimais.empty() || decimais.size() > 4 || !digitos(decimais))) return false;
    // The tests above leave one to three digits, so stoi cannot throw. With no decimals
    // find_first_not_of gives npos, and a plain "100" passes.
    const int parte = std::stoi(inteira);
    return parte < 100 || (parte == 100 && decimais.find_first_not_of('0') == std::string::npos);
}

namespace {

// The ten boxes of a signatory tab (the name, CPF or CNPJ, qualification, its code and the CRC;
// then the e-mail, telephone, state, sequential number and CRC validity date), with the sizes of
// the 0930 fields they fill. Boxes that 0930 does not carry keep no cap.
enum class TipoJ930Ecf { Texto, Documento, Codigo, Email, Maiusculas, Data };
struct CaixaJ930Ecf {
    int tamanho;
    TipoJ930Ecf tipo;
};
constexpr CaixaJ930Ecf kCaixasJ930Ecf[10] = {
    {100, TipoJ930Ecf::Texto},       // IDENT_NOM
    {18, TipoJ930Ecf::Documento},    // IDENT_CPF_CNPJ: 14 digits, typed with its punctuation
    {255, TipoJ930Ecf::Texto},       // the qualification's name (not written)
    {3, TipoJ930Ecf::Codigo},        // IDENT_QUALIF
    {11, TipoJ930Ecf::Texto},        // IND_CRC
    {60, TipoJ930Ecf::Email},        // EMAIL
    {15, TipoJ930Ecf::Maiusculas},   // FONE
    {255, TipoJ930Ecf::Maiusculas},  // the CRC's state (not written)
    {255, TipoJ930Ecf::Maiusculas},  // the CRC's sequential number (not written)
    {10, TipoJ930Ecf::Data},         // the CRC's validity date (not written), typed dd/mm/yyyy
};

// Maps the twenty box indexes to the ten kinds: 0 to 9 are the first halves of the two tabs, 10 to
// 19 the second. Box 7 gives 7 % 5 = 2, box 17 gives 5 + 7 % 5 = 7. The clamp keeps a negative
// index inside the table.
const CaixaJ930Ecf& CaixaJ930(int i) {
    const int k = i >= 10 ? 5 + (i - 10) % 5 : i % 5;
    return kCaixasJ930Ecf[static_cast<size_t>(std::clamp(k, 0, 9))];
}

// Returns the text in the form to be kept and sets `recusado` only for documents and dates, so the
// caller must start it as false. A document is checked only when there is a message service and
// the box is not blank; without one it passes with its marks removed.
std::string Confere(Sessao& s, ServicoMensagens* mensagens, int i, const std::string& t, bool& recusado) {
    switch (CaixaJ930(i).tipo) {
        case TipoJ930Ecf::Documento: {
            // a CPF of 11 digits, a CNPJ of 14, each with its check digits; the refusal says which
            // of the window's two CPF boxes it is
            std::string d = TiraPontuacao(t);
            if (!d.empty() && mensagens) {
                const std::string cpf = NomeDocumentoJ930Ecf(i, false);
                // The length picks the check: 12 digits or more are taken as a CNPJ, 11 or fewer
                // as a CPF, so a number cut short is refused under the name of the kind it is
                // nearest to.
                if (d.size() > 11) recusado = !ValidaCNPJ(*mensagens, d, NomeDocumentoJ930Ecf(i, true), cpf);
                else recusado = !ValidaCPF(*mensagens, d, cpf);
            }
            return TiraPontuacao(d);
        }
        case TipoJ930Ecf::Codigo: return TiraPontuacao(t);
        case TipoJ930Ecf::Maiusculas: return ConverteCaixa(TiraPontuacao(t), 1);
        case TipoJ930Ecf::Data: {
            // the rule of every date typed to be stored: what no date has is refused with 215
            std::string d = t;
            // The outcome is read from `d` itself: left empty when the box had more than marks, it
            // means a refusal. A box holding nothing but the date's slashes counts as blank and is
            // not refused.
            ValidaDataDigitada(d, s.ChaveSessao(), mensagens);
            d = TiraEspacos(d);
            recusado = d.empty() && !TiraPontuacao(t).empty();
            return d.empty() ? std::string() : TiraPontuacao(d);
        }
        case TipoJ930Ecf::Email:  // an address keeps its case
        case TipoJ930Ecf::Texto: return t;
    }
    return t;
}

}  // namespace

int TamanhoJ930Ecf(int i) { return CaixaJ930(i).tamanho; }

// The cap of 18 characters leaves room for a CNPJ's four marks, so 18 bare digits would pass it;
// this count stops them at 14. The other kinds of box have no such second limit.
bool CabeNaCaixaJ930Ecf(int i, const std::string& t) {
    if (CaixaJ930(i).tipo != TipoJ930Ecf::Documento) return true;
    constexpr long kDigitosCnpj = 14;
    return std::count_if(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; }) <= kDigitosCnpj;
}

std::string ConfereJ930Ecf(Sessao& s, int i, const std::string& t, bool* recusado) {
    // a line break or a tab pasted into the box is kept as the file writes it, a blank
    bool r = false;
    // The line breaks go before the check, so the value checked is the one the file will hold.
    // `recusado` may be null for a caller that needs only the text.
    std::string conferido = Confere(s, s.Mensagens, i, texto::UmaLinha(t), r);
    if (recusado) *recusado = r;
    return conferido;
}

std::string NomeDocumentoJ930Ecf(int i, bool cnpj) {
    // boxes 0 to 4 are the signatory's tab, 5 to 9 the accountant's (10 to 19 their second halves)
    const bool contador = (i >= 10 ? (i - 10) / 5 : i / 5) == 1;
    return std::string(cnpj ? "CNPJ" : "CPF") + (contador ? " do Contador (aba J0930-C)" : " do Signatário (aba J0930-S)");
}

// A text over the cap is dropped whole and not cut: 101 characters for a name give an empty box.
// The rest is checked with a counter in place of the session's messages, and one message is enough
// to empty the value. As the counter is not null, documents are checked here even when the session
// has no message service.
std::string LeJ930Ecf(Sessao& s, int i, const std::string& t) {
    if (texto::Comprimento(t) > static_cast<size_t>(TamanhoJ930Ecf(i))) return {};
    MensagensContadas contadas;
    bool recusado = false;
    const std::string r = Confere(s, &contadas, i, t, recusado);
    return contadas.n ? std::string() : r;
}

}  // namespace ledra
