/*
 * Puts batch covers, journal entries and split rows straight into the open company's tables and
 * reads covers back by key, so that a batch test can start from rows in any state. Nothing here
 * sums or checks: a cover's stored totals stay at zero, whatever entries its batch holds, until
 * the code under test writes them. The helpers work on the session opened by the base fixture, so
 * its set-up has to succeed first. Reading a cover moves the current record and sets the index of
 * the same table object that the session uses.
 */
#include "LotesTeste.h"
#include "data/CamposTabelas.h"

namespace campos = ledra::db::campos;

namespace ledra::teste {

void LotesTeste::SetUp() {
    EmpresaAbertaTeste::SetUp();
    // A fatal failure in the base set-up returns from that function only, so it is checked here
    // before the session is used.
    if (HasFatalFailure()) return;
    sessao->DiasMesAtual = 31;
}

void LotesTeste::Capa(int mes, int lote, double valor, const std::string& deletado, int dia,
                      const std::string& partida) {
    // The status is "A" and both totals are zero even when the batch already has entries, so a
    // test can tell a total written later from the starting one.
    Insere(*sessao->Fonte.TabCapaLote, {{campos::CapaLote::Mes, db::Valor(mes)},
                                        {campos::CapaLote::Lote, db::Valor(lote)},
                                        {campos::CapaLote::Descricao, db::Valor("Lote " + std::to_string(lote))},
                                        {campos::CapaLote::Dia, db::Valor(dia)},
                                        {campos::CapaLote::Valor, db::Valor(valor)},
                                        {campos::CapaLote::TotalDebito, db::Valor(0.0)},
                                        {campos::CapaLote::TotalCredito, db::Valor(0.0)},
                                        {campos::CapaLote::Situacao, db::Valor("A")},
                                        {campos::CapaLote::Deletado, db::Valor(deletado)},
                                        {campos::CapaLote::Partida, db::Valor(partida)}});
}

long LotesTeste::Lanca(int mes, int dia, int lote, const std::string& debCred, double valor,
                       const std::string& deletado, const std::string& contabilizado, long participante) {
    db::Tabela& t = *sessao->Fonte.TabLancamentos;
    // Only the pure side codes drop an account: "D" keeps debit 11 and gets credit 0, "C" gets
    // debit 0 and keeps credit 12, while "A" or an unknown code such as "X" keeps both.
    Insere(t, {{campos::Lancamentos::Mes, db::Valor(mes)},
               {campos::Lancamentos::Dia, db::Valor(dia)},
               {campos::Lancamentos::Lote, db::Valor(lote)},
               {campos::Lancamentos::Documento, db::Valor("DOC")},
               {campos::Lancamentos::DebCred, db::Valor(debCred)},
               {campos::Lancamentos::Debite, db::Valor(debCred == "C" ? 0L : 11L)},
               {campos::Lancamentos::HstDebi1, db::Valor("Hist D")},
               {campos::Lancamentos::HstDebi2, db::Valor("")},
               {campos::Lancamentos::CentroDebi, db::Valor("S")},
               {campos::Lancamentos::Credite, db::Valor(debCred == "D" ? 0L : 12L)},
               {campos::Lancamentos::HstCred1, db::Valor("Hist C")},
               {campos::Lancamentos::HstCred2, db::Valor("")},
               {campos::Lancamentos::CentroCred, db::Valor("S")},
               {campos::Lancamentos::Valor, db::Valor(valor)},
               {campos::Lancamentos::Usuario, db::Valor(12.0)},
               {campos::Lancamentos::Contabilizado, db::Valor(contabilizado)},
               {campos::Lancamentos::Deletado, db::Valor(deletado)},
               {campos::Lancamentos::Participante, db::Valor(participante)},
               {campos::Lancamentos::Texto19, db::Valor("texto")}});
    // The counter belongs to the latest insert into this table, so it is read before any other
    // entry is added.
    return static_cast<long>(t.UltimoContador());
}

void LotesTeste::Divide(long lancamento, const std::string& lado, const std::string& centro, double valor) {
    Insere(*sessao->Fonte.TabCentrosLancamento, {{campos::CentrosLan::Lancamento, db::Valor(lancamento)},
                                                 {campos::CentrosLan::Lado, db::Valor(lado)},
                                                 {campos::CentrosLan::Centro, db::Valor(centro)},
                                                 {campos::CentrosLan::Valor, db::Valor(valor)}});
}

db::Valor LotesTeste::CampoCapa(int mes, int lote, int campo) {
    db::Tabela& t = *sessao->Fonte.TabCapaLote;
    // The key is month, then batch. The index is chosen on each call because other code may have
    // left the table on another one.
    t.Index("PrimaryKey");
    t.Seek("=", {db::Valor(mes), db::Valor(lote)});
    if (t.NoMatch()) return {};
    return t.Campo(campo);
}

// Tells a missing cover from one whose field is Null, two cases that CampoCapa answers alike.
bool LotesTeste::ExisteCapa(int mes, int lote) {
    db::Tabela& t = *sessao->Fonte.TabCapaLote;
    t.Index("PrimaryKey");
    t.Seek("=", {db::Valor(mes), db::Valor(lote)});
    return !t.NoMatch();
}

}  // namespace ledra::teste
