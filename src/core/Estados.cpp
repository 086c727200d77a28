/*
 * Keeps the table of states in a single shared list, which the lookup by letters scans from the
 * start.
 */
#include "core/Estados.h"

namespace ledra {

const std::vector<EstadoFederacao>& EstadosFederacao() {
    // Built on the first call and kept until the program ends, so callers may hold the reference
    // or pointers to its rows.
    static const std::vector<EstadoFederacao> estados{
        {11, "RO", "Rondônia"},         {12, "AC", "Acre"},
        {13, "AM", "Amazonas"},         {14, "RR", "Roraima"},
        {15, "PA", "Pará"},             {16, "AP", "Amapá"},
        {17, "TO", "Tocantins"},        {21, "MA", "Maranhão"},
        {22, "PI", "Piauí"},            {23, "CE", "Ceará"},
        {24, "RN", "Rio Grande do Norte"}, {25, "PB", "Paraíba"},
        {26, "PE", "Pernambuco"},       {27, "AL", "Alagoas"},
        {28, "SE", "Sergipe"},          {29, "BA", "Bahia"},
        {31, "MG", "Minas Gerais"},     {32, "ES", "Espírito Santo"},
        {33, "RJ", "Rio de Janeiro"},   {35, "SP", "São Paulo"},
        {41, "PR", "Paraná"},           {42, "SC", "Santa Catarina"},
        {43, "RS", "Rio Grande do Sul"}, {50, "MS", "Mato Grosso do Sul"},
        {51, "MT", "Mato Grosso"},      {52, "GO", "Goiás"},
        {53, "DF", "Distrito Federal"},
    };
    return estados;
}

// The comparison is exact, with no trimming or change of case; 0 is free to mean "not found"
// because the codes start at 11.
int CodigoEstadoFederacao(std::string_view uf) {
    for (const EstadoFederacao& e : EstadosFederacao())
        if (e.uf == uf) return e.codigo;
    return 0;
}

}  // namespace ledra
