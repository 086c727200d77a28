#pragma once
// The small company of the accounting tests with helpers for batch covers and entries of any
// side code, deletion mark and posting state. The active month is March 2024 (31 days).
#include <string>

#include "support/EmpresaAbertaTeste.h"

namespace ledra::teste {

class LotesTeste : public EmpresaAbertaTeste {
protected:
    void SetUp() override;

    // A cover with the given fields (description "Lote n", day 1 unless given).
    void Capa(int mes, int lote, double valor = 0, const std::string& deletado = "N", int dia = 1,
              const std::string& partida = "M");
    // A journal line; answers its number.
    long Lanca(int mes, int dia, int lote, const std::string& debCred, double valor,
               const std::string& deletado = "N", const std::string& contabilizado = "N", long participante = 0);
    // A split row.
    void Divide(long lancamento, const std::string& lado, const std::string& centro, double valor);
    // Field `campo` of the cover (mes, lote); Null when the cover is missing.
    db::Valor CampoCapa(int mes, int lote, int campo);
    bool ExisteCapa(int mes, int lote);
};

}  // namespace ledra::teste
