/*
 * Adds up the asset and liability sides of balance sheets in whole cents and tells when they do
 * not cancel out. Amounts become signed cents, debit positive and credit negative, so a sheet
 * closes when the two sides sum to zero. BalancosLidos takes the lines of a file in their order,
 * collects totals per J005 and shows a message for the first sheet that fails.
 * ApontaBalancoNaoFecha judges totals already gathered and writes its findings, with their causes,
 * to the process report instead.
 */
#include "taxfiles/BalancoSped.h"

#include "platform/Sessao.h"
#include "platform/messages/ServicoMensagens.h"
#include "posting/Processamento.h"
#include "taxfiles/ArquivosSped.h"
#include "taxfiles/Ecd.h"
#include "taxfiles/SaldosNaApuracao.h"
#include "taxfiles/Sped.h"

namespace ledra::sped {

namespace {

std::string Texto(Sessao& s, int numero, const std::string& t1, const std::string& t2 = "", const std::string& t3 = "") {
    return s.Mensagens ? s.Mensagens->TextoMensagem(numero, t1, t2, t3) : MontaTextoMensagem(numero, t1, t2, t3);
}

// Only an exact "C" turns the sign; any other indicator, an empty one included, leaves the amount
// as written.
long long ComSinal(std::string_view valor, std::string_view indicador) {
    const long long c = Centavos(valor);
    return indicador == "C" ? -c : c;
}

// "dd/mm/yyyy"
std::string DataTexto(int dia, int mes, int ano) {
    const std::string d = Data(dia, mes, ano);
    return d.substr(0, 2) + "/" + d.substr(2, 2) + "/" + d.substr(4);
}

}  // namespace

// Works on digits alone, so no binary rounding enters the sums. The first comma or dot starts the
// decimals, hence thousands dots must not be present. Decimals past the second are dropped, not
// rounded: "10,999" gives 1099. A minus anywhere makes the result negative, and text without
// digits gives 0.
long long Centavos(std::string_view valor) {
    long long inteiro = 0, decimais = 0;
    int casas = -1;
    bool negativo = false;
    for (char c : valor) {
        if (c == '-') negativo = true;
        if (c == ',' || c == '.') {
            if (casas < 0) casas = 0;
            continue;
        }
        if (c < '0' || c > '9') continue;
        if (casas < 0) {
            inteiro = inteiro * 10 + (c - '0');
        } else if (casas < 2) {
            decimais = decimais * 10 + (c - '0');
            ++casas;
        }
    }
    // "1234,5" has one decimal, so its 5 must count as 50 cents: 123450.
    if (casas == 1) decimais *= 10;
    const long long r = inteiro * 100 + decimais;
    return negativo ? -r : r;
}

std::string QuantiaCentavos(long long centavos) {
    const unsigned long long a = static_cast<unsigned long long>(centavos < 0 ? -centavos : centavos);
    std::string inteiro = std::to_string(a / 100);
    // Dots go in from right to left, so an insertion does not shift the places still to come:
    // 1234567 becomes "1234.567", then "1.234.567".
    for (int i = static_cast<int>(inteiro.size()) - 3; i > 0; i -= 3) inteiro.insert(static_cast<std::size_t>(i), ".");
    const unsigned long long d = a % 100;
    return inteiro + "," + (d < 10 ? "0" : "") + std::to_string(d);
}

// QuantiaCentavos drops the sign, and the letter carries it here: -150050 gives "1.500,50 C". Zero
// has no side.
std::string QuantiaComLado(long long centavos) {
    return QuantiaCentavos(centavos) + (centavos < 0 ? " C" : centavos > 0 ? " D" : "");
}

void TotaisBalanco::Acrescenta(bool ativo, std::string_view inicio, std::string_view indicadorInicio, std::string_view fim,
                               std::string_view indicadorFim) {
    // Set even when the amounts are zero; it tells a sheet with rows from one without, which both
    // checks pass over.
    comValores = true;
    (ativo ? ativoInicio : passivoInicio) += ComSinal(inicio, indicadorInicio);
    (ativo ? ativoFim : passivoFim) += ComSinal(fim, indicadorFim);
}

void TotaisBalanco::AcrescentaLinhaJ100(std::string_view linha) {
    // 1 REG, 2 COD_AGL, 3 IND_COD_AGL, 4 NIVEL_AGL, 5 COD_AGL_SUP, 6 IND_GRP_BAL, 7 DESCR_COD_AGL,
    // 8 VL_CTA_INI, 9 IND_DC_CTA_INI, 10 VL_CTA_FIN, 11 IND_DC_CTA_FIN
    if (CampoSped(linha, 1) != "J100" || CampoSped(linha, 4) != "1") return;
    const std::string_view grupo = CampoSped(linha, 6), fim = CampoSped(linha, 10), indicadorFim = CampoSped(linha, 11);
    // A row without its closing amount or side is left out whole, its opening amount too. An empty
    // opening amount does not exclude the row and counts as 0.
    if ((grupo != "A" && grupo != "P") || fim.empty() || indicadorFim.empty()) return;
    Acrescenta(grupo == "A", CampoSped(linha, 8), CampoSped(linha, 9), fim, indicadorFim);
}

// Each J005 opens a new sheet and the J100 rows after it belong to that one, so lines must be fed
// in file order. A J100 before the first J005 is ignored.
void BalancosLidos::Linha(std::string_view tipo, std::string_view linha) {
    if (tipo == "J005") balancos_.push_back({std::string(CampoSped(linha, 2)), std::string(CampoSped(linha, 3)), {}});
    else if (tipo == "J100" && !balancos_.empty()) balancos_.back().totais.AcrescentaLinhaJ100(linha);
}

int BalancosLidos::Confere(Sessao& s) const {
    // Only text of 8 characters is split into a date; other lengths are shown as they are.
    auto data = [](const std::string& d) { return d.size() == 8 ? d.substr(0, 2) + "/" + d.substr(2, 2) + "/" + d.substr(4) : d; };
    for (const Balanco& b : balancos_) {
        const TotaisBalanco& t = b.totais;
        if (!t.comValores) continue;
        std::string quando;
        long long ativo = 0, passivo = 0;
        // The end is judged first, and the start only for a sheet whose first date begins with
        // "0101". One message at most is shown, and its number is returned even without a message
        // service.
        if (t.DiferencaFim() != 0) {
            quando = "no fim do período (" + data(b.fim) + ")";
            ativo = t.ativoFim;
            passivo = t.passivoFim;
        } else if (t.DiferencaInicio() != 0 && b.inicio.compare(0, 4, "0101") == 0) {
            quando = "no início do período (" + data(b.inicio) + ")";
            ativo = t.ativoInicio;
            passivo = t.passivoInicio;
        } else {
            continue;
        }
        if (s.Mensagens)
            s.Mensagens->MostraMensagem(kMensagemBalancoLidoNaoFecha, quando, QuantiaComLado(ativo), QuantiaComLado(passivo));
        return kMensagemBalancoLidoNaoFecha;
    }
    return 0;
}

int ApontaBalancoNaoFecha(Sessao& s, RelatorioProcesso& relatorio, const TotaisBalanco& totais, int mesInicial,
                          int mesFinal, int mensagem, const std::vector<std::string>& causas,
                          const std::vector<long>& resultado, const std::function<void()>& pulso) {
    if (!totais.comValores) return 0;
    int n = 0;
    // `apuracao`: the month whose closing the balances follow (0: none)
    auto ponto = [&](const std::string& quando, long long ativo, long long passivo, int apuracao) {
        // The sides carry opposite signs: 100000 and -100000 cancel and write nothing, while
        // 100000 and -99000 leave a difference of 10,00.
        if (ativo + passivo == 0) return;
        std::string texto = Texto(s, mensagem, quando, QuantiaComLado(ativo), QuantiaComLado(passivo)) + " " +
                            Texto(s, kMensagemDiferencaBalanco, QuantiaCentavos(ativo + passivo));
        for (const std::string& c : causas) texto += " " + c;
        if (apuracao > 0)
            if (const auto saldos = SaldosDoLote995(s, apuracao, resultado, pulso); !saldos.empty())
                texto += " " + TextoSaldosDoLote995(s, saldos);
        relatorio.GravaLinha("\t\t\t\t" + texto);
        ++n;
    };
    const int ano = s.AnoAtual;
    // Testing for a month above 1 first keeps month 0 from being asked for.
    const bool depoisDeApuracao = mesInicial > 1 && !ApuracoesDoPeriodoEcd(s, mesInicial - 1, mesInicial - 1).empty();
    // With a start in April, the opening is judged only if March had a closing, and March is then
    // the month whose balances are added to the text. A January start is judged without one.
    if (mesInicial == 1 || depoisDeApuracao)
        ponto("no início do período (" + DataTexto(1, mesInicial, ano) + ")", totais.ativoInicio, totais.passivoInicio,
              depoisDeApuracao ? mesInicial - 1 : 0);
    const std::string fim = UltimoDia(mesFinal, ano);
    // The day comes from the first two characters of UltimoDia's text, which must be digits or
    // stoi throws.
    ponto("no fim do período (" + DataTexto(std::stoi(fim.substr(0, 2)), mesFinal, ano) + ")", totais.ativoFim,
          totais.passivoFim, mesFinal);
    return n;
}

}  // namespace ledra::sped
