#pragma once
// Catalogue numbers of the table structures and small helpers over the catalogue.
// The structures themselves are data, in CatalogoTabelas.cpp (declared in platform/db/Catalogo.h).
#include <string_view>

#include "platform/db/Catalogo.h"

namespace ledra::db {

// General database ("Geral\GeralDbe.Mdb").
inline constexpr int CAT_EMPRESAS = 1;
inline constexpr int CAT_ESTADOS = 4;
inline constexpr int CAT_MOEDAS = 5;
// Basic database ("Basico\LedraDbe.Mdb").
inline constexpr int CAT_MENSAGENS = 6;
inline constexpr int CAT_FORMULAS = 7;
inline constexpr int CAT_FONTES = 8;
inline constexpr int CAT_FECHAMENTO = 23;
inline constexpr int CAT_SOMATORIAS = 27;  // the sums-pending mark of each year and slot
// Company management database ("LedraGer.Mdb").
inline constexpr int CAT_CENTROS = 9;  // cost-centre register, table "Centros"
inline constexpr int CAT_DESCRICOES = 10;
inline constexpr int CAT_HISTORICOS = 11;
inline constexpr int CAT_LANCAPAD = 12;
inline constexpr int CAT_CENTROSPAD = 13;
inline constexpr int CAT_CENTROSCTA = 20;
inline constexpr int CAT_LALUR = 22;
inline constexpr int CAT_PERIODOS = 25;
inline constexpr int CAT_PARTICIPA = 26;
// Chart database ("P_" slot "_" year ".Mdb").
inline constexpr int CAT_PLANO = 14;
inline constexpr int CAT_SALDOCENTROS = 15;  // balances per account and centre, table "Centros"
// Journal database ("L_" slot "_" year ".Mdb").
inline constexpr int CAT_LANCAMENTOS = 16;
inline constexpr int CAT_CENTROSLAN = 17;  // split of journal lines, table "Centros"
inline constexpr int CAT_CAPALOTE = 18;
inline constexpr int CAT_RASCUNHO = 19;
inline constexpr int CAT_CENTRORAS = 21;
// The closings a way back undid and the entries of batch 995 it holds until they are made again.
inline constexpr int CAT_APURACAORETIDA = 28;
inline constexpr int CAT_LANCAMENTORETIDO = 29;
// Work database of the digital bookkeeping writer ("X_" slot "_" year ".Mdb").
inline constexpr int CAT_MAGNETICO = 24;

inline constexpr int CAT_MAIOR = 29;  // highest catalogue number in use

// Position of a field of a structure by its name, matched without regard to case (accented
// letters included); -1 when the number is not assigned or the structure has no such field.
int PosicaoCampo(int numero, std::string_view nome);
int PosicaoCampo(const DefTabela& tabela, std::string_view nome);

// Index of a structure by its name, matched without regard to case; nullptr when absent.
const DefIndice* IndiceCatalogo(int numero, std::string_view nome);

// The four amounts that `Plano` and `SaldoCentros` keep per month, in their fixed order.
enum class ColunaMes { Debito = 0, Credito = 1, Apuracao = 2, Previsto = 3 };

// Field position of month `mes` (1 to 12) in `Plano`: debits at 4m+7 ... budget at 4m+10.
constexpr int PosicaoMesPlano(int mes, ColunaMes coluna) {
    return 4 * mes + 7 + static_cast<int>(coluna);
}
// Field position of month `mes` (1 to 12) in `SaldoCentros`: debits at 4m-1 ... budget at 4m+2.
constexpr int PosicaoMesSaldoCentros(int mes, ColunaMes coluna) {
    return 4 * mes - 1 + static_cast<int>(coluna);
}

}  // namespace ledra::db
