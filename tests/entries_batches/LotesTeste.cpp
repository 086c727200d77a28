#include "LotesTeste.h"

namespace ledra::teste {

void LotesTeste::SetUp() {
    EmpresaAbertaTeste::SetUp();
    if (HasFatalFailure()) return;
    sessao->DiasMesAtual = 31;
}

void LotesTeste::Capa(int mes, int lote, double valor, const std::string& deletado, int dia,
                      const std::string& partida) {
    Insere(*sessao->Fonte.TabCapaLote, {{0, db::Valor(mes)},
                                        {1, db::Valor(lote)},
                                        {2, db::Valor("Lote " + std::to_string(lote))},
                                        {3, db::Valor(dia)},
                                        {4, db::Valor(valor)},
                                        {5, db::Valor(0.0)},
                                        {6, db::Valor(0.0)},
                                        {7, db::Valor("A")},
                                        {8, db::Valor(deletado)},
                                        {9, db::Valor(partida)}});
}

long LotesTeste::Lanca(int mes, int dia, int lote, const std::string& debCred, double valor,
                       const std::string& deletado, const std::string& contabilizado, long participante) {
    db::Tabela& t = *sessao->Fonte.TabLancamentos;
    Insere(t, {{1, db::Valor(mes)},
               {2, db::Valor(dia)},
               {3, db::Valor(lote)},
               {4, db::Valor("DOC")},
               {5, db::Valor(debCred)},
               {6, db::Valor(debCred == "C" ? 0L : 11L)},
               {7, db::Valor("Hist D")},
               {8, db::Valor("")},
               {9, db::Valor("S")},
               {10, db::Valor(debCred == "D" ? 0L : 12L)},
               {11, db::Valor("Hist C")},
               {12, db::Valor("")},
               {13, db::Valor("S")},
               {14, db::Valor(valor)},
               {15, db::Valor(12.0)},
               {16, db::Valor(contabilizado)},
               {17, db::Valor(deletado)},
               {18, db::Valor(participante)},
               {19, db::Valor("texto")}});
    return static_cast<long>(t.UltimoContador());
}

void LotesTeste::Divide(long lancamento, const std::string& lado, const std::string& centro, double valor) {
    Insere(*sessao->Fonte.TabCentrosLancamento,
           {{0, db::Valor(lancamento)}, {1, db::Valor(lado)}, {2, db::Valor(centro)}, {3, db::Valor(valor)}});
}

db::Valor LotesTeste::CampoCapa(int mes, int lote, int campo) {
    db::Tabela& t = *sessao->Fonte.TabCapaLote;
    t.Index("PrimaryKey");
    t.Seek("=", {db::Valor(mes), db::Valor(lote)});
    if (t.NoMatch()) return {};
    return t.Campo(campo);
}

bool LotesTeste::ExisteCapa(int mes, int lote) {
    db::Tabela& t = *sessao->Fonte.TabCapaLote;
    t.Index("PrimaryKey");
    t.Seek("=", {db::Valor(mes), db::Valor(lote)});
    return !t.NoMatch();
}

}  // namespace ledra::teste
