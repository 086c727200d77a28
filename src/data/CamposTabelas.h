/*
 * Compile-time constants that tie each fixed column of a table to its position, so that code
 * naming a field is checked by the compiler while the row is still read by number. Each table
 * namespace brings together `kCatalogo`, which tells which structure is meant, one `CampoTabela`
 * per fixed column, and `kTodos`, the same columns as an array for walking them. A caller takes
 * the catalogue number and the fields from the same namespace, and each field turns into its
 * position where an int is wanted. Nothing here holds changing state or depends on an order of
 * calls, but the positions must agree with the table structures.
 */
#pragma once
// Every field of the catalogue by its name: one set of positions per table structure, under the
// names the tables give their fields (accents dropped from the identifiers, kept in `nome`).
// A reader writes `t.Campo(campos::Lancamentos::Contabilizado)`, never a bare number; the month
// columns of `Plano` and `SaldoCentros` are computed by `PosicaoMesPlano` and
// `PosicaoMesSaldoCentros`. A test holds every position here against `PosicaoCampo`.
#include <string_view>

#include "data/CatalogoTabelas.h"

namespace ledra::db {

// A field of a table structure: its position, convertible wherever a position is taken, and its
// name as the catalogue writes it.
struct CampoTabela {
    // The exact catalogue spelling, which can't be rebuilt from the identifier: `Codigo` stands
    // for "Código", yet `Numero` and `Observacao` are written without accents in the catalogue
    // too. The view owns no text; the entries below point at string literals, which live as long
    // as the program.
    std::string_view nome;
    // Zero-based: the first column of a structure is 0. The constants below are filled by member
    // order, name first and then position, so swapping these two members would break every
    // initializer.
    int posicao;
    // Implicit on purpose of use: a field can be passed as an int argument without writing
    // `.posicao`. The table is lost in the conversion, so `Empresas::Codigo == Plano::Codigo`
    // compares 0 with 0 and is true, and a field of one table is accepted by the compiler for a
    // row of another.
    constexpr operator int() const noexcept { return posicao; }
};

namespace campos {

// "Empresas" (catalogue 1).
namespace Empresas {
// An int like the positions, but it selects the table and not a column; the two must not be
// exchanged in a call, since the compiler would accept either. The name `kCatalogo` is the same in
// each namespace, so it is always written with its table in front or used inside that table's
// namespace.
inline constexpr int kCatalogo = CAT_EMPRESAS;
inline constexpr CampoTabela Codigo{"Código", 0};
// A column apart from `Codigo`, at position 1; position 0 holds the code without "Livre" in its
// name.
inline constexpr CampoTabela CodigoLivre{"CódigoLivre", 1};
inline constexpr CampoTabela NomeReduzido{"NomeReduzido", 2};
inline constexpr CampoTabela Nome{"Nome", 3};
inline constexpr CampoTabela Logradouro{"Logradouro", 4};
inline constexpr CampoTabela Numero{"Numero", 5};
inline constexpr CampoTabela Complemento{"Complemento", 6};
inline constexpr CampoTabela Bairro{"Bairro", 7};
inline constexpr CampoTabela CEP{"CEP", 8};
inline constexpr CampoTabela Cidade{"Cidade", 9};
inline constexpr CampoTabela UF{"UF", 10};
inline constexpr CampoTabela DDD{"DDD", 11};
inline constexpr CampoTabela Telefone{"Telefone", 12};
// Here `Contato` comes before `Ramal` (13, 14), while in `Participa` it comes after it (`Ramal`
// 17, `Contato` 18). A block copied between the two tables by running numbers would cross these
// two columns.
inline constexpr CampoTabela Contato{"Contato", 13};
inline constexpr CampoTabela Ramal{"Ramal", 14};
inline constexpr CampoTabela Fax{"Fax", 15};
inline constexpr CampoTabela CNPJ{"CNPJ", 16};
inline constexpr CampoTabela CEI{"CEI", 17};
// State registration first, then municipal (18, 19); `Participa` has them the other way round,
// municipal at 27 and state at 28. Copy them by name.
inline constexpr CampoTabela InscricaoEstadual{"InscricaoEstadual", 18};
inline constexpr CampoTabela InscricaoMunicipal{"InscricaoMunicipal", 19};
inline constexpr CampoTabela Internet{"Internet", 20};
inline constexpr CampoTabela Email{"Email", 21};
inline constexpr CampoTabela Observacao{"Observacao", 22};
inline constexpr CampoTabela CampoLivre1{"CampoLivre1", 23};
inline constexpr CampoTabela CampoLivre2{"CampoLivre2", 24};
inline constexpr CampoTabela CampoLivre3{"CampoLivre3", 25};
inline constexpr CampoTabela CampoLivre4{"CampoLivre4", 26};
inline constexpr CampoTabela Sistemas{"Sistemas", 27};
inline constexpr CampoTabela Deletado{"Deletado", 28};
// Stands after `Deletado`, so the deletion column is not the last one of this structure, and code
// can't find it by counting back from the end.
inline constexpr CampoTabela Nome80{"Nome80", 29};
// Declared after the fields because its initializers read them. The size follows from the list, 30
// entries here, and the entries stand in position order, so `kTodos[29]` is `Nome80`. A field
// added above but not listed here would be passed over by any walk of the array.
inline constexpr CampoTabela kTodos[] = {
    Codigo, CodigoLivre, NomeReduzido, Nome, Logradouro, Numero, Complemento, Bairro, CEP, Cidade,
    UF, DDD, Telefone, Contato, Ramal, Fax, CNPJ, CEI, InscricaoEstadual, InscricaoMunicipal,
    Internet, Email, Observacao, CampoLivre1, CampoLivre2, CampoLivre3, CampoLivre4, Sistemas,
    Deletado, Nome80};
}  // namespace Empresas

// "Estados" (catalogue 4).
namespace Estados {
// This structure also has `Codigo` at 0 and `Nome` at 3, as `Empresas` does, but `UF` is at 2 here
// and at 10 there; equal positions in two tables are no sign of equal layouts.
inline constexpr int kCatalogo = CAT_ESTADOS;
inline constexpr CampoTabela Codigo{"Código", 0};
inline constexpr CampoTabela Campo1{"Campo1", 1};
inline constexpr CampoTabela UF{"UF", 2};
inline constexpr CampoTabela Nome{"Nome", 3};
inline constexpr CampoTabela kTodos[] = {
    Codigo, Campo1, UF, Nome};
}  // namespace Estados

// "Moedas" (catalogue 5).
namespace Moedas {
inline constexpr int kCatalogo = CAT_MOEDAS;
// Named after its own position; the column that holds the date is the next one, at 1.
inline constexpr CampoTabela Campo0{"Campo0", 0};
inline constexpr CampoTabela Data{"Data", 1};
inline constexpr CampoTabela Moeda{"Moeda", 2};
inline constexpr CampoTabela Cotacao{"Cotacao", 3};
inline constexpr CampoTabela kTodos[] = {
    Campo0, Data, Moeda, Cotacao};
}  // namespace Moedas

// "Mensagens" (catalogue 6).
namespace Mensagens {
// `Mensagens`, `Descricoes` and `Historicos` share one layout, code at 0 and description at 1, so
// only the catalogue number tells which of the three is meant.
inline constexpr int kCatalogo = CAT_MENSAGENS;
inline constexpr CampoTabela Codigo{"Código", 0};
inline constexpr CampoTabela Descricao{"Descrição", 1};
inline constexpr CampoTabela kTodos[] = {
    Codigo, Descricao};
}  // namespace Mensagens

// "Fórmulas" (catalogue 7).
namespace Formulas {
inline constexpr int kCatalogo = CAT_FORMULAS;
inline constexpr CampoTabela Codigo{"Código", 0};
inline constexpr CampoTabela Descricao{"Descrição", 1};
// The first two columns follow the code and description layout of `Mensagens`; this third one is
// what sets the structure apart.
inline constexpr CampoTabela Texto2{"Texto2", 2};
inline constexpr CampoTabela kTodos[] = {
    Codigo, Descricao, Texto2};
}  // namespace Formulas

// "Fontes" (catalogue 8).
namespace Fontes {
inline constexpr int kCatalogo = CAT_FONTES;
inline constexpr CampoTabela Empresa{"Empresa", 0};
// For the nine masks the number in the name equals the position, `Mascara1` at 1 up to `Mascara9`
// at 9, because `Empresa` takes position 0. A loop over masks 1 to 9 can therefore use its counter
// as the position, which holds only while nothing is placed before them.
inline constexpr CampoTabela Mascara1{"Mascara1", 1};
inline constexpr CampoTabela Mascara2{"Mascara2", 2};
inline constexpr CampoTabela Mascara3{"Mascara3", 3};
inline constexpr CampoTabela Mascara4{"Mascara4", 4};
inline constexpr CampoTabela Mascara5{"Mascara5", 5};
inline constexpr CampoTabela Mascara6{"Mascara6", 6};
inline constexpr CampoTabela Mascara7{"Mascara7", 7};
inline constexpr CampoTabela Mascara8{"Mascara8", 8};
inline constexpr CampoTabela Mascara9{"Mascara9", 9};
inline constexpr CampoTabela NomeTitular{"NomeTitular", 10};
inline constexpr CampoTabela NomeContador{"NomeContador", 11};
inline constexpr CampoTabela DocumentoContador{"DocumentoContador", 12};
inline constexpr CampoTabela OrgaoRegistro{"OrgaoRegistro", 13};
inline constexpr CampoTabela NumeroRegistro{"NumeroRegistro", 14};
inline constexpr CampoTabela DataRegistro{"DataRegistro", 15};
inline constexpr CampoTabela NumeroLivro{"NumeroLivro", 16};
inline constexpr CampoTabela NumeroFolha{"NumeroFolha", 17};
inline constexpr CampoTabela PassoReduzido{"PassoReduzido", 18};
inline constexpr CampoTabela Grupos{"Grupos", 19};
inline constexpr CampoTabela SomaPendente{"SomaPendente", 20};
inline constexpr CampoTabela TextoPrejuizo{"TextoPrejuizo", 21};
// The number in the name is not the position: `Opcao12` is column 22 and `Opcao15` column 23.
// `Texto24`, just below, does stand at 24, so a number in a name must never be read as the
// position without looking at the constant.
inline constexpr CampoTabela Opcao12{"Opcao12", 22};
inline constexpr CampoTabela Opcao15{"Opcao15", 23};
inline constexpr CampoTabela Texto24{"Texto24", 24};
inline constexpr CampoTabela PossuiParticipante{"PossuiParticipante", 25};
inline constexpr CampoTabela EscrituracaoAuxiliar{"EscrituracaoAuxiliar", 26};
inline constexpr CampoTabela kTodos[] = {
    Empresa, Mascara1, Mascara2, Mascara3, Mascara4, Mascara5, Mascara6, Mascara7, Mascara8,
    Mascara9, NomeTitular, NomeContador, DocumentoContador, OrgaoRegistro, NumeroRegistro,
    DataRegistro, NumeroLivro, NumeroFolha, PassoReduzido, Grupos, SomaPendente, TextoPrejuizo,
    Opcao12, Opcao15, Texto24, PossuiParticipante, EscrituracaoAuxiliar};
}  // namespace Fontes

// "Centros" (catalogue 9).
namespace Centros {
// Three structures carry the catalogue name "Centros": this one, `SaldoCentros` and `CentrosLan`.
// The name alone doesn't tell them apart, so the structure has to be chosen by this number.
inline constexpr int kCatalogo = CAT_CENTROS;
// The first column is called `Centro` and not `Codigo`, as in most of the two-column lists; the
// same name stands at position 1 in `SaldoCentros` and at 2 in `CentrosLan`.
inline constexpr CampoTabela Centro{"Centro", 0};
inline constexpr CampoTabela Descricao{"Descrição", 1};
inline constexpr CampoTabela Logradouro{"Logradouro", 2};
inline constexpr CampoTabela Numero{"Numero", 3};
inline constexpr CampoTabela Complemento{"Complemento", 4};
inline constexpr CampoTabela Bairro{"Bairro", 5};
inline constexpr CampoTabela CEP{"CEP", 6};
inline constexpr CampoTabela Cidade{"Cidade", 7};
inline constexpr CampoTabela UF{"UF", 8};
inline constexpr CampoTabela Inscricao{"Inscricao", 9};
inline constexpr CampoTabela Observacao{"Observacao", 10};
inline constexpr CampoTabela CodigoReceita{"CodigoReceita", 11};
inline constexpr CampoTabela CodigoRecolhimento{"CodigoRecolhimento", 12};
inline constexpr CampoTabela kTodos[] = {
    Centro, Descricao, Logradouro, Numero, Complemento, Bairro, CEP, Cidade, UF, Inscricao,
    Observacao, CodigoReceita, CodigoRecolhimento};
}  // namespace Centros

// "Descrições" (catalogue 10).
namespace Descricoes {
inline constexpr int kCatalogo = CAT_DESCRICOES;
inline constexpr CampoTabela Codigo{"Código", 0};
inline constexpr CampoTabela Descricao{"Descrição", 1};
inline constexpr CampoTabela kTodos[] = {
    Codigo, Descricao};
}  // namespace Descricoes

// "Históricos" (catalogue 11).
namespace Historicos {
inline constexpr int kCatalogo = CAT_HISTORICOS;
inline constexpr CampoTabela Codigo{"Código", 0};
inline constexpr CampoTabela Descricao{"Descrição", 1};
inline constexpr CampoTabela kTodos[] = {
    Codigo, Descricao};
}  // namespace Historicos

// "LancaPad" (catalogue 12).
namespace LancaPad {
inline constexpr int kCatalogo = CAT_LANCAPAD;
inline constexpr CampoTabela Registro{"Registro", 0};
// From here to `Valor` the columns run in the same order as in `Lancamentos`, each three positions
// lower: `Documento` 1 against 4, `Debite` 3 against 6, `Valor` 11 against 14. `Registro` is at 0
// in both, and this structure has no `Mes`, `Dia` or `Lote`, which is where the three positions
// go.
inline constexpr CampoTabela Documento{"Documento", 1};
inline constexpr CampoTabela DebCred{"DebCred", 2};
inline constexpr CampoTabela Debite{"Debite", 3};
inline constexpr CampoTabela HstDebi1{"HstDebi1", 4};
inline constexpr CampoTabela HstDebi2{"HstDebi2", 5};
inline constexpr CampoTabela CentroDebi{"CentroDebi", 6};
inline constexpr CampoTabela Credite{"Credite", 7};
inline constexpr CampoTabela HstCred1{"HstCred1", 8};
inline constexpr CampoTabela HstCred2{"HstCred2", 9};
inline constexpr CampoTabela CentroCred{"CentroCred", 10};
inline constexpr CampoTabela Valor{"Valor", 11};
inline constexpr CampoTabela kTodos[] = {
    Registro, Documento, DebCred, Debite, HstDebi1, HstDebi2, CentroDebi, Credite, HstCred1,
    HstCred2, CentroCred, Valor};
}  // namespace LancaPad

// "CentrosPad" (catalogue 13).
namespace CentrosPad {
inline constexpr int kCatalogo = CAT_CENTROSPAD;
// `CentrosPad`, `CentrosLan` and `CentroRas` have one shape: position 0 refers to the owning
// record, then come `Lado`, `Centro` and `Valor` at 1, 2 and 3. Only the name of the first column
// differs: `Padrao`, `Lancamento`, `Rascunho`.
inline constexpr CampoTabela Padrao{"Padrão", 0};
inline constexpr CampoTabela Lado{"Lado", 1};
inline constexpr CampoTabela Centro{"Centro", 2};
inline constexpr CampoTabela Valor{"Valor", 3};
inline constexpr CampoTabela kTodos[] = {
    Padrao, Lado, Centro, Valor};
}  // namespace CentrosPad

// "Plano" (catalogue 14).
namespace Plano {
inline constexpr int kCatalogo = CAT_PLANO;
inline constexpr CampoTabela Codigo{"Código", 0};
inline constexpr CampoTabela Reduzido{"Reduzido", 1};
inline constexpr CampoTabela Conta{"Conta", 2};
inline constexpr CampoTabela Descricao{"Descrição", 3};
inline constexpr CampoTabela Tipo{"Tipo", 4};
inline constexpr CampoTabela Natureza{"Natureza", 5};
inline constexpr CampoTabela FlagCentro{"FlagCentro", 6};
inline constexpr CampoTabela ContaPai{"ContaPai", 7};
inline constexpr CampoTabela Selecionado{"Selecionado", 8};
inline constexpr CampoTabela Deletado{"Deletado", 9};
// The last fixed column before a gap: positions 11 to 58, 48 in all, have no constant here, and
// the next one named is `NaturezaSRP` at 59. A position in that range must be computed, not
// written by hand.
inline constexpr CampoTabela SaldoInicial{"SaldoInicial", 10};
inline constexpr CampoTabela NaturezaSRP{"NaturezaSRP", 59};
inline constexpr CampoTabela Valor60{"Valor60", 60};
inline constexpr CampoTabela NaturezaSped{"NaturezaSped", 61};
inline constexpr CampoTabela Aglutinacao{"Aglutinacao", 62};
inline constexpr CampoTabela ReferenciaPLC{"ReferenciaPLC", 63};
// Index and position part ways here: the array has 16 entries but positions reach 63, so
// `kTodos[10]` is position 10 while `kTodos[11]` is position 59. Read `posicao` from the entry,
// and don't take the array's length for the number of columns.
inline constexpr CampoTabela kTodos[] = {
    Codigo, Reduzido, Conta, Descricao, Tipo, Natureza, FlagCentro, ContaPai, Selecionado,
    Deletado, SaldoInicial, NaturezaSRP, Valor60, NaturezaSped, Aglutinacao, ReferenciaPLC};
}  // namespace Plano

// "Centros" (catalogue 15).
namespace SaldoCentros {
inline constexpr int kCatalogo = CAT_SALDOCENTROS;
// `Codigo` first and `Centro` second; `CentrosCta` holds the same pair in the opposite order,
// `Centro` 0 and `Codigo` 1.
inline constexpr CampoTabela Codigo{"Código", 0};
inline constexpr CampoTabela Centro{"Centro", 1};
inline constexpr CampoTabela SaldoInicial{"SaldoInicial", 2};
// Lists the three fixed columns only. A walk over it does not reach the month columns, so it is
// not enough to copy or clear a whole row of balances.
inline constexpr CampoTabela kTodos[] = {
    Codigo, Centro, SaldoInicial};
}  // namespace SaldoCentros

// "Lançamentos" (catalogue 16).
namespace Lancamentos {
inline constexpr int kCatalogo = CAT_LANCAMENTOS;
inline constexpr CampoTabela Registro{"Registro", 0};
inline constexpr CampoTabela Mes{"Mês", 1};
inline constexpr CampoTabela Dia{"Dia", 2};
inline constexpr CampoTabela Lote{"Lote", 3};
inline constexpr CampoTabela Documento{"Documento", 4};
// This column is missing from `Rascunho`, and that moves what follows: `Debite` is 6 here and 5
// there. The centres move as well, so there is no single distance between the two layouts:
// `Credite` is 10 against 8, and `Valor` 14 against 11.
inline constexpr CampoTabela DebCred{"DebCred", 5};
inline constexpr CampoTabela Debite{"Debite", 6};
inline constexpr CampoTabela HstDebi1{"HstDebi1", 7};
inline constexpr CampoTabela HstDebi2{"HstDebi2", 8};
inline constexpr CampoTabela CentroDebi{"CentroDebi", 9};
inline constexpr CampoTabela Credite{"Credite", 10};
inline constexpr CampoTabela HstCred1{"HstCred1", 11};
inline constexpr CampoTabela HstCred2{"HstCred2", 12};
inline constexpr CampoTabela CentroCred{"CentroCred", 13};
inline constexpr CampoTabela Valor{"Valor", 14};
inline constexpr CampoTabela Usuario{"Usuario", 15};
// Also a column of `LancamentoRetido`, at 6 there; 6 in this structure is `Debite`, so mixing up
// the two namespaces would touch an account column.
inline constexpr CampoTabela Contabilizado{"Contabilizado", 16};
inline constexpr CampoTabela Deletado{"Deletado", 17};
inline constexpr CampoTabela Participante{"Participante", 18};
inline constexpr CampoTabela Texto19{"Texto19", 19};
inline constexpr CampoTabela kTodos[] = {
    Registro, Mes, Dia, Lote, Documento, DebCred, Debite, HstDebi1, HstDebi2, CentroDebi, Credite,
    HstCred1, HstCred2, CentroCred, Valor, Usuario, Contabilizado, Deletado, Participante, Texto19};
}  // namespace Lancamentos

// "Centros" (catalogue 17).
namespace CentrosLan {
inline constexpr int kCatalogo = CAT_CENTROSLAN;
inline constexpr CampoTabela Lancamento{"Lançamento", 0};
inline constexpr CampoTabela Lado{"Lado", 1};
inline constexpr CampoTabela Centro{"Centro", 2};
inline constexpr CampoTabela Valor{"Valor", 3};
inline constexpr CampoTabela kTodos[] = {
    Lancamento, Lado, Centro, Valor};
}  // namespace CentrosLan

// "CapaLote" (catalogue 18).
namespace CapaLote {
inline constexpr int kCatalogo = CAT_CAPALOTE;
// The month is column 0 and the day only column 3, with `Lote` and `Descricao` between them; in
// `Lancamentos` the two stand side by side at 1 and 2.
inline constexpr CampoTabela Mes{"Mês", 0};
inline constexpr CampoTabela Lote{"Lote", 1};
inline constexpr CampoTabela Descricao{"Descrição", 2};
inline constexpr CampoTabela Dia{"Dia", 3};
// Three amounts stand in a row, `Valor` 4, `TotalDebito` 5 and `TotalCredito` 6, so a position off
// by one would still land on a neighbouring amount.
inline constexpr CampoTabela Valor{"Valor", 4};
inline constexpr CampoTabela TotalDebito{"TotalDebito", 5};
inline constexpr CampoTabela TotalCredito{"TotalCredito", 6};
inline constexpr CampoTabela Situacao{"Situacao", 7};
inline constexpr CampoTabela Deletado{"Deletado", 8};
inline constexpr CampoTabela Partida{"Partida", 9};
inline constexpr CampoTabela kTodos[] = {
    Mes, Lote, Descricao, Dia, Valor, TotalDebito, TotalCredito, Situacao, Deletado, Partida};
}  // namespace CapaLote

// "Rascunho" (catalogue 19).
namespace Rascunho {
inline constexpr int kCatalogo = CAT_RASCUNHO;
inline constexpr CampoTabela Registro{"Registro", 0};
inline constexpr CampoTabela Mes{"Mês", 1};
inline constexpr CampoTabela Dia{"Dia", 2};
inline constexpr CampoTabela Lote{"Lote", 3};
inline constexpr CampoTabela Documento{"Documento", 4};
inline constexpr CampoTabela Debite{"Debite", 5};
inline constexpr CampoTabela HstDebi1{"HstDebi1", 6};
inline constexpr CampoTabela HstDebi2{"HstDebi2", 7};
inline constexpr CampoTabela Credite{"Credite", 8};
inline constexpr CampoTabela HstCred1{"HstCred1", 9};
inline constexpr CampoTabela HstCred2{"HstCred2", 10};
inline constexpr CampoTabela Valor{"Valor", 11};
// Both centres stand at the end, after `Valor`, and not beside their accounts as in `Lancamentos`
// and `LancaPad`. Moving a row between these tables has to go field by field.
inline constexpr CampoTabela CentroDebi{"CentroDebi", 12};
inline constexpr CampoTabela CentroCred{"CentroCred", 13};
inline constexpr CampoTabela kTodos[] = {
    Registro, Mes, Dia, Lote, Documento, Debite, HstDebi1, HstDebi2, Credite, HstCred1, HstCred2,
    Valor, CentroDebi, CentroCred};
}  // namespace Rascunho

// "CentrosCta" (catalogue 20).
namespace CentrosCta {
inline constexpr int kCatalogo = CAT_CENTROSCTA;
inline constexpr CampoTabela Centro{"Centro", 0};
inline constexpr CampoTabela Codigo{"Código", 1};
inline constexpr CampoTabela kTodos[] = {
    Centro, Codigo};
}  // namespace CentrosCta

// "CentroRas" (catalogue 21).
namespace CentroRas {
inline constexpr int kCatalogo = CAT_CENTRORAS;
inline constexpr CampoTabela Rascunho{"Rascunho", 0};
inline constexpr CampoTabela Lado{"Lado", 1};
inline constexpr CampoTabela Centro{"Centro", 2};
inline constexpr CampoTabela Valor{"Valor", 3};
inline constexpr CampoTabela kTodos[] = {
    Rascunho, Lado, Centro, Valor};
}  // namespace CentroRas

// "Lalur" (catalogue 22).
namespace Lalur {
inline constexpr int kCatalogo = CAT_LALUR;
inline constexpr CampoTabela Registro{"Registro", 0};
inline constexpr CampoTabela Data{"Data", 1};
inline constexpr CampoTabela Descricao{"Descrição", 2};
// `Valor3` and `Valor4` bear their own positions as numbers; `Saldo` follows them at 5.
inline constexpr CampoTabela Valor3{"Valor3", 3};
inline constexpr CampoTabela Valor4{"Valor4", 4};
inline constexpr CampoTabela Saldo{"Saldo", 5};
inline constexpr CampoTabela DC{"DC", 6};
inline constexpr CampoTabela Flag{"Flag", 7};
inline constexpr CampoTabela kTodos[] = {
    Registro, Data, Descricao, Valor3, Valor4, Saldo, DC, Flag};
}  // namespace Lalur

// "Fechamento" (catalogue 23).
namespace Fechamento {
inline constexpr int kCatalogo = CAT_FECHAMENTO;
inline constexpr CampoTabela Empresa{"Empresa", 0};
inline constexpr CampoTabela Ano{"Ano", 1};
inline constexpr CampoTabela Moeda{"Moeda", 2};
// The first three columns are the same as in `Somatorias`: company, year and currency. The two
// structures differ only at position 3, `Meses` here and `Pendente` there.
inline constexpr CampoTabela Meses{"Meses", 3};
inline constexpr CampoTabela kTodos[] = {
    Empresa, Ano, Moeda, Meses};
}  // namespace Fechamento

// "Somatorias" (catalogue 27).
namespace Somatorias {
// Catalogue 27 stands between 23 and 24, so the order of the namespaces is not the order of the
// catalogue numbers.
inline constexpr int kCatalogo = CAT_SOMATORIAS;
inline constexpr CampoTabela Empresa{"Empresa", 0};
inline constexpr CampoTabela Ano{"Ano", 1};
inline constexpr CampoTabela Moeda{"Moeda", 2};
inline constexpr CampoTabela Pendente{"Pendente", 3};
inline constexpr CampoTabela kTodos[] = {
    Empresa, Ano, Moeda, Pendente};
}  // namespace Somatorias

// "Magnetico" (catalogue 24).
namespace Magnetico {
inline constexpr int kCatalogo = CAT_MAGNETICO;
inline constexpr CampoTabela Conta{"Conta", 0};
inline constexpr CampoTabela Centro{"Centro", 1};
// Day before month, 2 and 3; the other structures that hold both put the month first. Exchanging
// them would go unnoticed for a date such as 5 May and show up for 5 June.
inline constexpr CampoTabela Dia{"Dia", 2};
inline constexpr CampoTabela Mes{"Mês", 3};
inline constexpr CampoTabela Debito{"Debito", 4};
inline constexpr CampoTabela Credito{"Credito", 5};
inline constexpr CampoTabela kTodos[] = {
    Conta, Centro, Dia, Mes, Debito, Credito};
}  // namespace Magnetico

// "Periodos" (catalogue 25).
namespace Periodos {
inline constexpr int kCatalogo = CAT_PERIODOS;
inline constexpr CampoTabela Registro{"Registro", 0};
inline constexpr CampoTabela Data{"Data", 1};
inline constexpr CampoTabela Historico{"Historico", 2};
inline constexpr CampoTabela Valor{"Valor", 3};
inline constexpr CampoTabela kTodos[] = {
    Registro, Data, Historico, Valor};
}  // namespace Periodos

// "Participa" (catalogue 26).
namespace Participa {
// Shares many names with `Empresas` but few positions: `CNPJ` is 20 here and 16 there,
// `Logradouro` 5 and 4, `Email` 31 and 21. Data taken from one to the other must be matched by
// field name.
inline constexpr int kCatalogo = CAT_PARTICIPA;
inline constexpr CampoTabela Codigo{"Código", 0};
inline constexpr CampoTabela DataInclusao{"DataInclusao", 1};
inline constexpr CampoTabela Reduzido{"Reduzido", 2};
inline constexpr CampoTabela NomeFantasia{"NomeFantasia", 3};
inline constexpr CampoTabela RazaoSocial{"RazaoSocial", 4};
inline constexpr CampoTabela Logradouro{"Logradouro", 5};
inline constexpr CampoTabela Numero{"Numero", 6};
inline constexpr CampoTabela Complemento{"Complemento", 7};
inline constexpr CampoTabela Bairro{"Bairro", 8};
inline constexpr CampoTabela CEP{"CEP", 9};
inline constexpr CampoTabela Cidade{"Cidade", 10};
inline constexpr CampoTabela UF{"UF", 11};
// Not the same column as `Pais`, which stands at 35 beside the municipality and state codes.
inline constexpr CampoTabela NomePais{"NomePais", 12};
inline constexpr CampoTabela CaixaPostal{"CaixaPostal", 13};
inline constexpr CampoTabela CEPCaixaPostal{"CEPCaixaPostal", 14};
inline constexpr CampoTabela DDD{"DDD", 15};
inline constexpr CampoTabela Telefone{"Telefone", 16};
inline constexpr CampoTabela Ramal{"Ramal", 17};
inline constexpr CampoTabela Contato{"Contato", 18};
inline constexpr CampoTabela Fax{"Fax", 19};
inline constexpr CampoTabela CNPJ{"CNPJ", 20};
inline constexpr CampoTabela CNAE{"CNAE", 21};
inline constexpr CampoTabela PASEP{"PASEP", 22};
inline constexpr CampoTabela CEI{"CEI", 23};
inline constexpr CampoTabela CCM{"CCM", 24};
inline constexpr CampoTabela NIT{"NIT", 25};
inline constexpr CampoTabela SUFRAMA{"SUFRAMA", 26};
inline constexpr CampoTabela InscricaoMunicipal{"InscricaoMunicipal", 27};
inline constexpr CampoTabela InscricaoEstadual{"InscricaoEstadual", 28};
inline constexpr CampoTabela InscricaoEstadualST{"InscricaoEstadualST", 29};
inline constexpr CampoTabela Internet{"Internet", 30};
inline constexpr CampoTabela Email{"Email", 31};
inline constexpr CampoTabela Observacao{"Observacao", 32};
inline constexpr CampoTabela CodigoMunicipio{"CodigoMunicipio", 33};
inline constexpr CampoTabela CodigoEstado{"CodigoEstado", 34};
inline constexpr CampoTabela Pais{"Pais", 35};
inline constexpr CampoTabela DataInicial{"DataInicial", 36};
inline constexpr CampoTabela DataFinal{"DataFinal", 37};
inline constexpr CampoTabela Relacionamento{"Relacionamento", 38};
inline constexpr CampoTabela kTodos[] = {
    Codigo, DataInclusao, Reduzido, NomeFantasia, RazaoSocial, Logradouro, Numero, Complemento,
    Bairro, CEP, Cidade, UF, NomePais, CaixaPostal, CEPCaixaPostal, DDD, Telefone, Ramal, Contato,
    Fax, CNPJ, CNAE, PASEP, CEI, CCM, NIT, SUFRAMA, InscricaoMunicipal, InscricaoEstadual,
    InscricaoEstadualST, Internet, Email, Observacao, CodigoMunicipio, CodigoEstado, Pais,
    DataInicial, DataFinal, Relacionamento};
}  // namespace Participa

// "ApuracaoRetida" (catalogue 28), in the journal database.
namespace ApuracaoRetida {
// The heading's note on the journal database matters to whoever opens the table: this number
// selects the structure, while the database is chosen separately.
inline constexpr int kCatalogo = CAT_APURACAORETIDA;
inline constexpr CampoTabela Mes{"Mês", 0};
inline constexpr CampoTabela Dia{"Dia", 1};
inline constexpr CampoTabela ContaResultado{"ContaResultado", 2};
inline constexpr CampoTabela Historico{"Historico", 3};
inline constexpr CampoTabela Centros{"Centros", 4};
inline constexpr CampoTabela ContaInicial{"ContaInicial", 5};
inline constexpr CampoTabela ContaFinal{"ContaFinal", 6};
inline constexpr CampoTabela kTodos[] = {Mes, Dia, ContaResultado, Historico, Centros, ContaInicial, ContaFinal};
}  // namespace ApuracaoRetida

// "LancamentoRetido" (catalogue 29), in the journal database.
namespace LancamentoRetido {
inline constexpr int kCatalogo = CAT_LANCAMENTORETIDO;
inline constexpr CampoTabela Registro{"Registro", 0};
inline constexpr CampoTabela Mes{"Mês", 1};
inline constexpr CampoTabela Dia{"Dia", 2};
// Here `Debite`, `Credite` and `Valor` are neighbours at 3, 4 and 5, with no history or centre
// columns between them as in `Lancamentos`, where they are 6, 10 and 14.
inline constexpr CampoTabela Debite{"Debite", 3};
inline constexpr CampoTabela Credite{"Credite", 4};
inline constexpr CampoTabela Valor{"Valor", 5};
inline constexpr CampoTabela Contabilizado{"Contabilizado", 6};
inline constexpr CampoTabela Medida{"Medida", 7};
inline constexpr CampoTabela ContaMedida{"ContaMedida", 8};
inline constexpr CampoTabela kTodos[] = {Registro, Mes, Dia, Debite, Credite, Valor, Contabilizado, Medida, ContaMedida};
}  // namespace LancamentoRetido

}  // namespace campos

}  // namespace ledra::db
