#include "tools/Calendario.h"

#include "platform/text/Formato.h"

namespace ledra {

std::string DiaPorExtenso(int ano, int mes, int dia) {
    if (ano < kPrimeiroAnoCalendario || ano > kUltimoAnoCalendario) return {};
    // The serial counts days from 30/12/1899 either way, so the whole range formats (the serial
    // of a date text is limited to the dates the books accept).
    const long serial = SerialDeDia(ano, mes, dia);
    int a = 0, m = 0, d = 0;
    DiaDeSerial(serial, a, m, d);
    if (a != ano || m != mes || d != dia) return {};
    std::string t = FormatData(serial, "dd mmmm @ yyyy");
    t.insert(3, "de ");
    const std::size_t arroba = t.find('@');
    if (arroba != std::string::npos) t.replace(arroba, 1, "de");
    return t;
}

}  // namespace ledra
