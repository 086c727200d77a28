/*
 * Turns calendar gestures into date text in the session's RetornoSelecao. Carrega sets limits and
 * range length from the mode and then the starting date; presses and drags move a selection held
 * as day serials; Seleciona writes it out. The range ends, the anchor and the current date are
 * kept within the limits, and serial 0 stands for no day.
 */
#include "shell/SelecaoData.h"

#include <algorithm>
#include <ctime>

#include "core/Datas.h"
#include "core/Textos.h"
#include "platform/Sessao.h"
#include "platform/text/Formato.h"

namespace ledra {

namespace {

// The widest limits of the calendar when the mode sets none.
constexpr long kPrimeiroDia = 1;  // 31/12/1899
constexpr long kUltimoDia = kUltimoSerialAceito;

std::string DataTexto(long serial) { return FormatData(serial, "dd/mm/yyyy"); }

}  // namespace

std::string TextoDataCalendario(long serial) {
    if (serial <= 0) return {};
    int ano = 0, mes = 0, dia = 0;
    DiaDeSerial(serial, ano, mes, dia);
    return Format(dia, "00") + " de " + NomeProprio(NomeMesPortugues(mes)) + " de " + std::to_string(ano);
}

CalendarioMes::CalendarioMes() : maximo_(kUltimoDia) { minimo_ = kPrimeiroDia; }

// std::clamp needs minimo_ <= maximo_; the constructor and DefineLimites both ensure it.
long CalendarioMes::Ajusta(long serial) const { return std::clamp(serial, minimo_, maximo_); }

void CalendarioMes::DefineData(long serial) {
    data_ = Ajusta(serial);
    primeiro_ = ultimo_ = ancora_ = data_;
    int a = 0, m = 0, d = 0;
    DiaDeSerial(data_, a, m, d);
    MostraMes(a, m);
}

void CalendarioMes::DefineLimites(long minimo, long maximo) {
    minimo_ = std::max(minimo, kPrimeiroDia);
    // Raising the maximum to the minimum makes reversed limits collapse to a single day.
    maximo_ = std::max(std::min(maximo, kUltimoDia), minimo_);
    // Before the first DefineData there is no date to pull in, so only the limits are stored.
    if (data_ > 0) {
        const long d = Ajusta(data_);
        const long p = Ajusta(primeiro_), u = Ajusta(ultimo_);
        data_ = d;
        primeiro_ = p;
        ultimo_ = u;
        ancora_ = Ajusta(ancora_);
        int a = 0, m = 0, dd = 0;
        DiaDeSerial(data_, a, m, dd);
        MostraMes(a, m);
    }
}

void CalendarioMes::DefineMultipla(bool multipla, int maxDias) {
    multipla_ = multipla;
    maxDias_ = multipla ? std::max(1, maxDias) : 1;
    // A range that has become too long is not cut: it falls back to the current date alone.
    if (!multipla_ || ultimo_ - primeiro_ + 1 > maxDias_) primeiro_ = ultimo_ = ancora_ = data_;
}

// Changes only the month shown; date and selection stay, so a range can run across months. The
// month is not checked here.
void CalendarioMes::MostraMes(int ano, int mes) {
    ano_ = ano;
    mes_ = mes;
}

void CalendarioMes::MesAnterior() {
    if (mes_ == 1) MostraMes(ano_ - 1, 12);
    else MostraMes(ano_, mes_ - 1);
}

void CalendarioMes::ProximoMes() {
    if (mes_ == 12) MostraMes(ano_ + 1, 1);
    else MostraMes(ano_, mes_ + 1);
}

long CalendarioMes::DiaDaCelula(int semana, int diaSemana) const {
    const long primeiroDoMes = SerialDeDia(ano_, mes_, 1);
    // Steps back to the Sunday on or before the 1st. March 2010 starts on a Monday (2), so cell
    // (0, 0) is 28 February and cell (5, 6) is 10 April.
    const long domingo = primeiroDoMes - (DiaDaSemana(primeiroDoMes) - 1);
    return domingo + semana * 7 + diaSemana;
}

long CalendarioMes::DataNaPosicao(int x, int y, const GeometriaCalendario& g) const {
    const int alturaDias = g.altura - g.cabecalho;
    if (g.largura <= 0 || alturaDias <= 0) return 0;
    if (x < 0 || x >= g.largura || y < g.cabecalho || y >= g.altura) return 0;
    // Multiplying before dividing spreads the leftover pixels over the columns: with a width of
    // 200, x = 28 gives column 0 and x = 29 gives column 1.
    const int coluna = std::min(6, x * 7 / g.largura);
    const int semana = std::min(5, (y - g.cabecalho) * 6 / alturaDias);
    return DiaDaCelula(semana, coluna);
}

// The anchor counts as one of the days: with at most 5 days and anchor 100, a target of 110 gives
// 100 to 104 and a target of 90 gives 96 to 100.
void CalendarioMes::SelecionaFaixa(long ancora, long ate) {
    ate = Ajusta(ate);
    // the range never grows past the most days, counted from the anchor
    if (ate > ancora) ate = std::min(ate, ancora + maxDias_ - 1);
    else ate = std::max(ate, ancora - maxDias_ + 1);
    primeiro_ = std::min(ancora, ate);
    ultimo_ = std::max(ancora, ate);
}

void CalendarioMes::Pressiona(long serial, bool estende) {
    if (!Selecionavel(serial)) return;
    if (estende && multipla_) {
        // The anchor stays put, so repeated Shift presses pivot on the same day.
        SelecionaFaixa(ancora_, serial);
        data_ = serial;
        data_ = Ajusta(data_);
        return;
    }
    data_ = serial;
    primeiro_ = ultimo_ = ancora_ = serial;
}

void CalendarioMes::Arrasta(long serial) {
    // Without this test, a drag off the days (0) would be clamped to the minimum and stretch the
    // range towards it.
    if (serial <= 0) return;
    if (!multipla_) {
        if (Selecionavel(serial)) data_ = primeiro_ = ultimo_ = ancora_ = serial;
        return;
    }
    SelecionaFaixa(ancora_, serial);
}

SelecaoData::SelecaoData(Sessao& sessao, int modo) : s_(sessao), modo_(modo) {}

long SelecaoData::Hoje() const {
    if (s_.RelogioSistema) return static_cast<long>(s_.RelogioSistema());
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return SerialDeDia(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
}

void SelecaoData::Carrega() {
    s_.RetornoSelecao.clear();
    perdeuFoco_ = false;
    const long inicial = s_.IndiceSelecao > 0 ? s_.IndiceSelecao : Hoje();
    const int ano = s_.AnoAtual;
    if (modo_ == MODO_DATA_ANO) {
        cal_.DefineLimites(SerialDeDia(ano, 1, 1), SerialDeDia(ano, 12, 31));
        cal_.DefineMultipla(true, 360);
    } else if (modo_ == MODO_DATA_MES) {
        const int mes = std::clamp(s_.MesAtual, 1, 12);
        const int dias = s_.DiasMesAtual > 0 ? s_.DiasMesAtual : UltimoDiaMes(Format(mes, "00") + std::to_string(ano));
        // The lower limit is 1 January, so a range may start in an earlier month; only its length
        // is bound by the month's days.
        cal_.DefineLimites(SerialDeDia(ano, 1, 1), SerialDeDia(ano, mes, dias));
        cal_.DefineMultipla(true, dias);
    } else {
        cal_.DefineMultipla(false, 1);
    }
    // Comes after the limits because DefineData clamps to them: with active year 2010, a start of
    // 15/03/2011 becomes 31/12/2010.
    cal_.DefineData(inicial);
}

std::string SelecaoData::Seleciona() {
    if (cal_.PrimeiroSelecionado() != cal_.UltimoSelecionado())
        s_.RetornoSelecao = DataTexto(cal_.PrimeiroSelecionado()) + DataTexto(cal_.UltimoSelecionado());
    else
        s_.RetornoSelecao = DataTexto(cal_.Data());
    return s_.RetornoSelecao;
}

bool SelecaoData::CliqueDireito(long serial, bool shift) {
    // The serial must also survive the trip through its text form, since that text is the result
    // handed back.
    if (shift || serial <= 0 || DataSerial(DataTexto(serial)) <= 0) return false;
    if (!cal_.Selecionavel(serial)) return false;
    // Pressing without extending drops an existing range, so Seleciona writes one date.
    cal_.Pressiona(serial, false);
    Seleciona();
    return true;
}

void SelecaoData::Fecha() { s_.RetornoSelecao.clear(); }

}  // namespace ledra
