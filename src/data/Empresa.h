#pragma once
// The active company in the session: its Empresas row (name), its Fontes row (parameters,
// created with defaults when missing, Null fields repaired) and its Fechamento row (the months
// closed in the active year and currency slot).
#include <string>
#include <vector>

#include "platform/db/Valor.h"

namespace ledra {

class Sessao;

// The value Fontes field `posicao` (0 to 26) takes when company `empresa`'s row is created
// (`criacao`), and the one that replaces a Null in an existing row; they differ only for the sums
// flag, which a Null leaves pending.
db::Valor ValorFontes(int posicao, int empresa, bool criacao);

// NomeEmpresa when the active company has no Empresas row.
inline constexpr const char* TEXTO_EMPRESA_INEXISTENTE = "ATENÇÃO: Não existe a empresa selecionada.";

// Reads the Empresas row of FonteAtual (Null fields stored back as " "), sets NomeEmpresa and
// RazaoSocial80, then PosicionaFonte. No row: NomeEmpresa says so, error 3021 is reported, and
// the Fontes and Fechamento rows are neither read nor created.
void LeEmpresa(Sessao& sessao);

// Leaves TabFontes on the row of FonteAtual (created with the default values when missing; a Null
// field of an existing row repaired), loads PassoReduzido, PossuiParticipante, Opcionais 12 and
// 15 and SomatoriaPendente (the open year's own mark, data/SomatoriasAno.h), then
// LeFechamento(FonteAtual, AnoAtual). Errors go to the reporter.
void PosicionaFonte(Sessao& sessao);

// Leaves TabFechamento on the row of the company, year and MoedaAtual (created with every month
// open when missing) and fills MesesFechados 1 to 12: month i is closed unless character i of
// Fechamento.Meses is "N". For the session's own company and year it also loads the year's
// sums-pending mark. Every failing step is passed over; flags that cannot be read keep their
// former values. A read another station's save keeps out is told (5820, the error reporter), and
// is never taken for a year without a row.
void LeFechamento(Sessao& sessao, int empresa, int ano);

// The closed months (1 to 12) of a company, year and currency slot, read as LeFechamento reads
// them (closed unless the month's flag is "N"), for a run that writes into a year other than the
// session's: a year without a row, or whose flags are Null, has none. Nothing is written; throws
// on a failure to read.
std::vector<int> MesesFechadosAno(Sessao& sessao, int empresa, int ano, int moeda);
// The months closed as stored for the session's company, year and slot, added to MesesFechados:
// another station may have closed one since this session loaded its flags (at the opening, a
// change of period). Called once the company is held alone, when no station can change them any
// more, so that a run refuses a month closed meanwhile. A month opened elsewhere meanwhile stays
// closed here until the flags are loaded again: the guard then refuses rather than lets a change
// through. Throws on a failure to read.
void AcrescentaMesesFechadosGravados(Sessao& sessao);
// The months for a message: "mês 01", "meses 01, 02 e 03".
std::string TextoMesesFechados(const std::vector<int>& meses);

}  // namespace ledra
