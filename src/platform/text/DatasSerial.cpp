/*
 * Turns a typed day/month/year into a day serial and a serial back into text. DataSerial trims the
 * text, cuts it at its slashes, checks the three fields as digits and then as a real date, and
 * leaves the arithmetic to SerialDeDia. DataDeSerial leaves the writing to FormatData.
 */
#include "platform/text/DatasSerial.h"

#include "platform/text/Formato.h"

namespace ledra {

namespace {

bool SoAlgarismos(std::string_view t) {
    if (t.empty()) return false;
    for (char c : t)
        if (c < '0' || c > '9') return false;
    return true;
}

// The value of a text of digits only (at most four here).
int Valor(std::string_view t) {
    int n = 0;
    for (char c : t) n = n * 10 + (c - '0');
    return n;
}

}  // namespace

bool AnoBissexto(int ano) { return (ano % 4 == 0 && ano % 100 != 0) || ano % 400 == 0; }

int DiasNoMes(int ano, int mes) {
    static const int dias[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return dias[mes - 1] + (mes == 2 && AnoBissexto(ano) ? 1 : 0);
}

long DataSerial(std::string_view texto) {
    size_t a = texto.find_first_not_of(' ');
    if (a == std::string_view::npos) return 0;
    size_t b = texto.find_last_not_of(' ');
    std::string_view t = texto.substr(a, b - a + 1);
    size_t p1 = t.find('/');
    if (p1 == std::string_view::npos) return 0;
    size_t p2 = t.find('/', p1 + 1);
    if (p2 == std::string_view::npos) return 0;
    std::string_view d = t.substr(0, p1), m = t.substr(p1 + 1, p2 - p1 - 1), y = t.substr(p2 + 1);
    // A third "/" stays inside y and fails here, as does a sign or a blank within a field.
    if (!SoAlgarismos(d) || !SoAlgarismos(m) || !SoAlgarismos(y)) return 0;
    if (d.size() > 2 || m.size() > 2 || y.size() != 4) return 0;
    const int dia = Valor(d), mes = Valor(m), ano = Valor(y);
    // The month test has to come first: DiasNoMes uses mes - 1 as an index without checking it.
    if (mes < 1 || mes > 12 || dia < 1 || dia > DiasNoMes(ano, mes)) return 0;
    const long serial = SerialDeDia(ano, mes, dia);
    // A four-digit year may lie before the first serial: 30/12/1899 gives 0 and earlier dates give
    // negative numbers.
    if (serial < 1 || serial > kUltimoSerialAceito) return 0;
    return serial;
}

std::string DataDeSerial(long serial) {
    if (serial <= 0 || serial > 2958465) return {};  // 2958465 is 31/12/9999
    return FormatData(serial, "dd/mm/yyyy");
}

}  // namespace ledra
