#pragma once
// Keyed lookups on the session's table recordsets.
//
// Each lookup picks one of its table's indexes by a small kind number, sets it on the session's
// recordset of that table, seeks the given key parts and answers whether a row was found. The row
// found becomes the current row of that shared recordset and the index stays set, found or not, so
// the caller reads the row by field position, edits it, or walks on from it in the order of that
// index. Unless `semMensagem` is set, a miss shows the table's message.
//
// Key parts: a number counts as given when it is above 0, a batch when it is 0 or more (batch 0
// is the month's single entries), a text when it is not empty. Where a lookup takes the leading
// parts of an index, they are taken by position: the caller gives the leading parts of the index
// it chose. `comparacao` is handed to the seek as it is ("=" or ">="); empty means "=".
//
// Errors: nothing is caught. A failure of the database or of the message service reaches the
// caller. A kind outside the table's list raises db::ErroBanco with db::ERRO_ARGUMENTO before the
// index is touched, so the recordset keeps its index and its current row (LocalizaTexto is the
// exception: an unknown kind is a plain miss). A recordset that is not open raises
// db::ErroBanco with db::ERRO_FECHADO.
//
// A call that names no key part at all (LocalizaLancamento kinds 2 to 4 and LocalizaRascunho
// kind 2 with month and day 0 or less and batch below 0; LocalizaLalur kind 3 with a date below
// 1) seeks nothing: it sets the index, leaves the current row where it was and answers a miss,
// with the table's message unless quiet.
#include <string>

#include "platform/db/Valor.h"

namespace ledra {

class Sessao;

// ---- journal (TabLancamentos)
// Kinds: 1 "PrimaryKey" (entry number), 2 "MêsDiaLote", 3 "MêsLoteDia", 4 "LoteMêsDia"; kinds 2
// to 4 seek the given leading parts of their index among month, day and batch. Miss: 1147.
bool LocalizaLancamento(Sessao& sessao, int tipo, long registro, int mes, int dia, int lote,
                        bool semMensagem, const std::string& comparacao = "");
// Kinds: 1 "DebiMêsDia", 2 "CredMêsDia"; seeks the account, then month and day when above 0.
// Miss: 1147.
bool LocalizaLancamentoConta(Sessao& sessao, int tipo, long conta, int mes, int dia, bool semMensagem,
                             const std::string& comparacao = "");

// ---- drafts (TabRascunho)
// Kinds: 1 "PrimaryKey" (draft number), 2 "MêsLoteDia" (leading parts of month, batch, day),
// 3 "Debite" (debit account), 4 "Credite" (credit account). Miss: 105 "Lançamento Rascunho".
bool LocalizaRascunho(Sessao& sessao, int tipo, long registro, int mes, int lote, int dia, long debite,
                      long credite, bool semMensagem, const std::string& comparacao = "");

// ---- batch covers (TabCapaLote)
// Kind 1 "PrimaryKey": month, batch (batch below 0: the month alone). Batch 0 of a month 1 to 12
// that is missing has the month's default cover created (CriaCapaLoteAusente: the one another
// station made meanwhile is taken) and is looked for once more, quietly. Miss: 1118.
bool LocalizaCapaLote(Sessao& sessao, int tipo, int mes, int lote, bool semMensagem);

// ---- standard entries (TabLancaPad)
// Kinds: 1 "PrimaryKey" (code), 2 "Debite", 3 "Credite" (account). Miss: 1244.
bool LocalizaLancaPad(Sessao& sessao, int tipo, long chave, bool semMensagem);

// ---- chart (TabPlano, and Destino.TabPlano)
// `chave` is a number or a text. Kinds: 1 "Conta" (account number), 2 "Reduzido" (reduced code,
// put into capitals), 3 "PrimaryKey" (internal code, as given), 4 "ContaDes" (its first field,
// Plano.ContaPai). Kinds 1, 2 and 4 seek the key as text. Miss: kind 3 1704 "Código = nnnnn";
// kinds 1, 2, 4: 1704, 1705, 1707 with the key as sought.
bool LocalizaConta(Sessao& sessao, const db::Valor& chave, int tipo, bool semMensagem,
                   const std::string& comparacao = "");
// The same on the destination chart, always with "=", kinds 1 to 3. Kind 2 writes a reduced code
// of digits with five digits ("123" seeks "00123"); a code with letters is sought in capitals as
// it is. Miss: kind 3 1704 "Código = nnnnn"; kinds 1, 2: 1704, 1705 with the key as sought.
bool LocalizaContaDestino(Sessao& sessao, const db::Valor& chave, int tipo, bool semMensagem);
// The key under which the destination chart seeks a reduced code: a code of digits with five
// digits ("123" -> "00123"); a code that holds anything but digits (charts with letters, "3A01A")
// in capitals as it is, since taking its leading number would seek another code altogether.
std::string ReduzidoCincoDigitos(const db::Valor& chave);

// ---- general and basic databases
// Kinds: 1 "PrimaryKey" (company number), 2 "CódigoLivre", 3 "Deletado", 4 "Nome",
// 5 "NomeReduzido" (the text key as it is). Miss: kind 1 114 with the number as "000"; others 113.
bool LocalizaEmpresa(Sessao& sessao, int tipo, long codigo, const std::string& chaveTexto, bool semMensagem);
// Kinds: 1 "PrimaryKey" (code), 2 "UF" (abbreviation trimmed, its first two characters, in
// capitals). Miss: 112.
bool LocalizaEstado(Sessao& sessao, int tipo, long codigo, const std::string& uf, bool semMensagem);
// "PrimaryKey" of the kind's table: 1 Mensagens, 2 Fórmulas, 3 Descrições, 4 Históricos. Another
// kind seeks nothing and is a miss. Miss: 112.
bool LocalizaTexto(Sessao& sessao, int tipo, long codigo, bool semMensagem);

// ---- management database
// Kinds: 1 "PrimaryKey" (register code), 2 "FlagData" (book letter, then the date when it is 1
// or more), 3 "Data" (the date). Miss: 112.
bool LocalizaLalur(Sessao& sessao, int tipo, long registro, const std::string& livro, long data,
                   bool semMensagem);
// On the index the table keeps from its opening ("PrimaryKey": register code, date); a date below
// 1 seeks the register code alone. Miss: 112.
bool LocalizaPeriodo(Sessao& sessao, long registro, long data, bool semMensagem);
// Kinds: 1 "PrimaryKey" (code), 2 "Reduzido" (short name). Miss: 106 "Participante " with the
// code or the short name.
bool LocalizaParticipante(Sessao& sessao, int tipo, long codigo, const std::string& reduzido,
                          bool semMensagem);

// ---- cost centres (all miss with 1129)
// "PrimaryKey" of the cost-centre register (TabCentros / Destino.TabCentros).
bool LocalizaCentro(Sessao& sessao, const std::string& centro, bool semMensagem);
bool LocalizaCentroDestino(Sessao& sessao, const std::string& centro, bool semMensagem);
// Kinds: 1 "Centro" (centre, and the account when the centre is given and the account is 1 or
// more), 2 "Conta" (the account).
bool LocalizaCentroConta(Sessao& sessao, int tipo, const std::string& centro, long conta, bool semMensagem);
// Kinds: 1 "PrimaryKey" (number; side when given; centre when side and centre are given),
// 2 "Centro" (the centre). LocalizaCentroLancamento runs one pass of the event pump at its end.
bool LocalizaCentroLancamento(Sessao& sessao, int tipo, long lancamento, const std::string& lado,
                              const std::string& centro, bool semMensagem);
bool LocalizaCentroPadrao(Sessao& sessao, int tipo, long padrao, const std::string& lado,
                          const std::string& centro, bool semMensagem);
bool LocalizaCentroRascunho(Sessao& sessao, int tipo, long rascunho, const std::string& lado,
                            const std::string& centro, bool semMensagem);
// Kinds: 1 "PrimaryKey" (account; centre when given), 2 "Centro" (the centre).
bool LocalizaSaldoCentro(Sessao& sessao, int tipo, long conta, const std::string& centro, bool semMensagem);
bool LocalizaSaldoCentroDestino(Sessao& sessao, int tipo, long conta, const std::string& centro,
                                bool semMensagem);

}  // namespace ledra
