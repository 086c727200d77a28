#include "entries_card/FichaTeste.h"

#include <cstdio>

#include "data/CatalogoTabelas.h"
#include "data/Localiza.h"
#include "platform/db/Db.h"

namespace ledra::teste {

using db::Valor;

void FichaTeste::SetUp() {
    EmpresaAbertaTeste::SetUp();
    Sessao& s = *sessao;
    s.DiasMesAtual = 31;
    s.CodigoUsuario = "0012";
    IncluiConta(2, "10010", "1.1", "CIRCULANTE", "S");
    IncluiConta(kSintetica, "10015", "1.1.1", "DISPONIVEL", "S");
    IncluiConta(kCaixa, "10020", "1.1.1.01.0001", "Caixa", "A");
    IncluiConta(kBancos, "10030", "1.1.1.01.0002", "Bancos", "A");
    IncluiConta(kReservada, "10040", "1.1.1.01.0004", "Reservada", "A");
    IncluiConta(kFornecedores, "10050", "1.1.1.01.0005", "Fornecedores", "A");
    DefineConta(kBancos, 6, Valor("S"));
    DefineConta(kReservada, 9, Valor("S"));
    for (const char* c : {"01.001", "01.002", "01.003", "01.004"}) IncluiCentro(c);
    for (const char* c : {"00.000", "01.001", "01.002", "01.003"}) {
        std::vector<std::pair<int, Valor>> campos{{0, Valor(kBancos)}, {1, Valor(c)}};
        for (int i = 2; i <= 50; ++i) campos.emplace_back(i, Valor(0.0));
        Insere(*s.Fonte.TabSaldosCentro, campos);
    }
    Capa(7, "M");
    Capa(8, "S");
    mensagens.Limpa();
}

void FichaTeste::Capa(int lote, const std::string& partida) {
    Insere(*sessao->Fonte.TabCapaLote, {{0, Valor(3)},
                                        {1, Valor(lote)},
                                        {2, Valor("Lote " + std::to_string(lote))},
                                        {3, Valor(5)},
                                        {7, Valor("A")},
                                        {8, Valor("N")},
                                        {9, Valor(partida)}});
}

void FichaTeste::DefineConta(long codigo, int campo, const Valor& valor) {
    ASSERT_TRUE(LocalizaConta(*sessao, Valor(codigo), 3, true));
    Plano().Edit();
    Plano().Define(campo, valor);
    Plano().Update();
}

double FichaTeste::DebitoMarco(long codigo) {
    EXPECT_TRUE(LocalizaConta(*sessao, Valor(codigo), 3, true));
    return Plano().Campo(db::PosicaoMesPlano(3, db::ColunaMes::Debito)).ComoDouble();
}

double FichaTeste::CreditoMarco(long codigo) {
    EXPECT_TRUE(LocalizaConta(*sessao, Valor(codigo), 3, true));
    return Plano().Campo(db::PosicaoMesPlano(3, db::ColunaMes::Credito)).ComoDouble();
}

double FichaTeste::DebitoCentroMarco(long codigo, const std::string& centro) {
    if (!LocalizaSaldoCentro(*sessao, 1, codigo, centro, true)) return -1;
    return sessao->Fonte.TabSaldosCentro->Campo(db::PosicaoMesSaldoCentros(3, db::ColunaMes::Debito)).ComoDouble();
}

std::string FichaTeste::Divisao(long registro) {
    std::string r;
    db::Tabela& t = *sessao->Fonte.TabCentrosLancamento;
    if (!LocalizaCentroLancamento(*sessao, 1, registro, "", "", true)) return r;
    for (; !t.Eof() && t.Campo(0).ComoLong() == registro; t.MoveNext()) {
        char b[64];
        std::snprintf(b, sizeof b, "%s:%s=%.2f;", t.Campo(1).ComoTexto().c_str(), t.Campo(2).ComoTexto().c_str(),
                      t.Campo(3).ComoDouble());
        r += b;
    }
    return r;
}

long FichaTeste::ContaLancamentos() { return static_cast<long>(sessao->Fonte.TabLancamentos->RecordCount()); }

ConfiguracaoUsuario& FichaTeste::Config() { return ConfiguracaoDoUsuario(*sessao); }

}  // namespace ledra::teste
