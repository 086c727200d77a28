#include "core/Datas.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <stdexcept>

#include "core/Textos.h"
#include "platform/Sessao.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/text/Codificacao.h"
#include "platform/text/Formato.h"

namespace ledra {

namespace {

const std::array<std::string, 13> kNomesMeses = {"",        "Janeiro",  "Fevereiro", "Março",  "Abril",
                                                 "Maio",    "Junho",    "Julho",     "Agosto", "Setembro",
                                                 "Outubro", "Novembro", "Dezembro"};

// The leading whole number of a text (blanks skipped, optional sign), 0 when there is none:
// what the system has always read out of the parts of a date.
long NumeroDe(std::string_view t) {
    size_t i = 0;
    while (i < t.size() && (t[i] == ' ' || t[i] == '\t')) ++i;
    bool negativo = false;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) negativo = t[i++] == '-';
    long n = 0;
    for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i) {
        if (n > 100000000) break;  // far past any date part; stops overflow
        n = n * 10 + (t[i] - '0');
    }
    return negativo ? -n : n;
}

}  // namespace

void ValidaData(std::string& texto, bool mostraMensagem, std::string_view chaveSessao,
                ServicoMensagens* mensagens) {
    std::string t = TiraPontuacao(texto);
    if (t.empty()) {
        texto = std::string(10, ' ');
        return;
    }
    const long mesSessao = NumeroDe(texto::Meio(chaveSessao, 1, 2));
    const long anoSessao = NumeroDe(texto::Meio(chaveSessao, 4, 4));

    long dia = NumeroDe(texto::Meio(t, 1, 2));
    long mes = NumeroDe(texto::Meio(t, 3, 2));
    long ano = texto::Comprimento(t) >= 5 ? NumeroDe(texto::Meio(t, 5, 4)) : anoSessao;

    if (dia < 1) dia = 1;
    if (mes < 1 || mes > 12) mes = mesSessao;
    if (ano > 9999) ano = anoSessao;
    else if (ano < 31) ano += 2000;
    else if (ano <= 99) ano += 1900;
    else if (ano <= 999) ano += 1000;

    char buf[64];
    std::snprintf(buf, sizeof buf, "%02ld/%02ld/%04ld", dia, mes, ano);
    if (DataSerial(buf) >= 1) {
        texto = buf;
        return;
    }
    texto = std::string(10, ' ');
    if (mostraMensagem && mensagens) mensagens->MostraMensagem(215, "", "", "");
}

void ValidaData(std::string& texto, bool mostraMensagem, const Sessao& sessao) {
    ValidaData(texto, mostraMensagem, sessao.ChaveSessao(), sessao.Mensagens);
}

void ValidaDataDigitada(std::string& texto, std::string_view chaveSessao, ServicoMensagens* mensagens) {
    const std::string t = TiraPontuacao(texto);
    // The parts of a date are digits once the separators are gone: a letter in the day, the month
    // or the year ("1o/05/2025", "abc") is no date, where reading the parts' leading numbers would
    // make another date of it without a word.
    bool recusada = std::any_of(t.begin(), t.end(), [](char c) { return c < '0' || c > '9'; });
    const size_t n = texto::Comprimento(t);
    if (!recusada && n > 0) {
        const long dia = NumeroDe(texto::Meio(t, 1, 2));
        if (n >= 4) {
            const long mes = NumeroDe(texto::Meio(t, 3, 2));
            recusada = dia < 1 || mes < 1 || mes > 12;
        } else {
            // "0", "00" or "000": a day of zero, which the completion would make the 1st
            recusada = dia < 1;
        }
        // A year of more than four digits would lose its last ones ("15/05/20255" the year 2025),
        // and one of three or four zeros would become 2000; a year of one or two digits is still
        // completed ("00" is 2000).
        if (n > 8) recusada = true;
        else if (n >= 7 && t.find_first_not_of('0', 4) == std::string::npos) recusada = true;
    }
    if (recusada) {
        texto = std::string(10, ' ');
        if (mensagens) mensagens->MostraMensagem(215, "", "", "");
        return;
    }
    ValidaData(texto, true, chaveSessao, mensagens);
}

void ValidaDataDigitada(std::string& texto, const Sessao& sessao) {
    ValidaDataDigitada(texto, sessao.ChaveSessao(), sessao.Mensagens);
}

int UltimoDiaMes(std::string_view texto) {
    const size_t n = texto::Comprimento(texto);
    long mes, ano;
    switch (n) {
        case 6: mes = NumeroDe(texto::Meio(texto, 1, 2)); ano = NumeroDe(texto::Meio(texto, 3, 4)); break;
        case 7: mes = NumeroDe(texto::Meio(texto, 1, 2)); ano = NumeroDe(texto::Meio(texto, 4, 4)); break;
        case 8: mes = NumeroDe(texto::Meio(texto, 5, 2)); ano = NumeroDe(texto::Meio(texto, 1, 4)); break;
        case 10: mes = NumeroDe(texto::Meio(texto, 4, 2)); ano = NumeroDe(texto::Meio(texto, 7, 4)); break;
        default: throw std::invalid_argument("UltimoDiaMes: texto de tamanho inválido");
    }
    if (mes < 1 || mes > 12) return 0;
    return DiasNoMes(static_cast<int>(ano), static_cast<int>(mes));
}

std::string NomeMes(int mes, int tamanho, const std::array<std::string, 13>* nomesMeses) {
    if (mes < 0 || mes > 12) throw std::out_of_range("NomeMes: mês fora de 0 a 12");
    const auto& nomes = nomesMeses ? *nomesMeses : kNomesMeses;
    std::string r = texto::Esquerda(nomes[static_cast<size_t>(mes)] + std::string(10, ' '), tamanho);
    return tamanho == 3 ? texto::Maiusculas(r) : r;
}

std::string DataExtenso(long serial) {
    if (serial <= 0 || serial > 2958465) return {};
    // The Brazilian long date is "dddd, d de mmmm de yyyy"; the weekday up to the comma is dropped.
    return FormatData(serial, "d \"de\" mmmm \"de\" yyyy");
}

std::string DataExtenso(std::string_view texto) {
    const long serial = DataSerial(texto);
    if (serial < 1) return TiraEspacos(texto);
    return DataExtenso(serial);
}

std::string DiaSemana(std::string_view texto, bool inteiro) {
    const long serial = DataSerial(texto);
    if (serial < 1) return {};
    std::string nome = ConverteCaixa(NomeDiaSemanaPortugues(DiaDaSemana(serial)), 3);
    if (!inteiro) {
        size_t h = nome.find('-');
        if (h != std::string::npos) nome.erase(h);
    }
    return nome;
}

long SerialHoje(const Sessao& sessao) {
    if (sessao.RelogioSistema) return static_cast<long>(std::floor(sessao.RelogioSistema()));
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return SerialDeDia(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
}

std::string MomentoAgora(const Sessao& s) {
    double serial = 0;
    if (s.RelogioSistema) {
        serial = s.RelogioSistema();
    } else {
        const std::time_t t = std::time(nullptr);
        std::tm tm{};
        localtime_r(&t, &tm);
        serial = static_cast<double>(SerialDeDia(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday)) +
                 (tm.tm_hour * 3600 + tm.tm_min * 60 + tm.tm_sec) / 86400.0;
    }
    return FormatDataHora(serial, "dd/mm/yyyy hh:nn:ss");
}

std::string TextoMesAno(int mes, int ano) { return Format(mes, "00") + "/" + std::to_string(ano); }

}  // namespace ledra
