#include "support/EmpresaAbertaTeste.h"

#include "core/Contas.h"
#include "core/Textos.h"
#include "data/Abertura.h"
#include "data/Empresa.h"

namespace ledra::teste {

void EmpresaAbertaTeste::SetUp() {
    sessao = std::make_unique<Sessao>();
    Sessao& s = *sessao;
    raiz.Prepara(s);
    s.Mensagens = &mensagens;
    s.Erros = &erros;
    s.Fim = &fim;
    for (int m = 1; m <= 12; ++m) s.NomesMeses[static_cast<size_t>(m)] = mensagens.TextoMensagem(900 + m);
    s.FonteAtual = kEmpresa;
    s.AnoAtual = kAno;
    s.MesAtual = 3;
    s.MoedaAtual = 0;
    ASSERT_TRUE(AbreGeral(s, false));
    Insere(*s.TabEmpresas, {{0, db::Valor(kEmpresa)}, {3, db::Valor("Empresa Sete Comércio Ltda")}});
    ASSERT_TRUE(AbreFonte(s, false));
    LeEmpresa(s);
    ASSERT_TRUE(erros.registros.empty());
    mensagens.Limpa();
}

void EmpresaAbertaTeste::TearDown() {
    if (!sessao) return;
    FechaFonte(*sessao);
    FechaGeral(*sessao);
    sessao->Conexao.reset();
}

void EmpresaAbertaTeste::Esvazia(db::Tabela& t) {
    if (t.Vazia()) return;
    for (t.MoveFirst(); !t.Eof(); t.MoveNext()) t.Delete();
}

void EmpresaAbertaTeste::Insere(db::Tabela& t, const std::vector<std::pair<int, db::Valor>>& campos) {
    t.AddNew();
    for (const auto& [posicao, valor] : campos) t.Define(posicao, valor);
    t.Update();
}

void EmpresaAbertaTeste::IncluiConta(long codigo, const std::string& reduzido, const std::string& conta,
                                     const std::string& descricao, const std::string& tipo) {
    std::vector<std::pair<int, db::Valor>> campos{
        {0, db::Valor(codigo)},
        {1, db::Valor(reduzido)},
        {2, db::Valor(conta)},
        {3, db::Valor(std::string(static_cast<size_t>(ContaCaracter(conta, ".")), ' ') + descricao)},
        {4, db::Valor(tipo)},
        {5, db::Valor("D")},
        {6, db::Valor("N")},
        {7, db::Valor(ChaveOrdemConta(conta, tipo))},
        {8, db::Valor("N")},
        {9, db::Valor("N")},
    };
    for (int i = 10; i <= 58; ++i) campos.emplace_back(i, db::Valor(0.0));
    Insere(Plano(), campos);
}

void EmpresaAbertaTeste::IncluiCapa(int mes, int lote) {
    Insere(*sessao->Fonte.TabCapaLote, {{0, db::Valor(mes)},
                                        {1, db::Valor(lote)},
                                        {2, db::Valor("Lote " + std::to_string(lote))},
                                        {3, db::Valor(1)},
                                        {7, db::Valor("A")},
                                        {8, db::Valor("N")},
                                        {9, db::Valor("M")}});
}

void EmpresaAbertaTeste::IncluiCentro(const std::string& centro) {
    Insere(*sessao->Fonte.TabCentros, {{0, db::Valor(centro)}, {1, db::Valor("Centro " + centro)}});
}

long EmpresaAbertaTeste::IncluiLancamento(int mes, int dia, int lote, long debite, long credite, double valor) {
    db::Tabela& t = *sessao->Fonte.TabLancamentos;
    Insere(t, {{1, db::Valor(mes)},
               {2, db::Valor(dia)},
               {3, db::Valor(lote)},
               {5, db::Valor("A")},
               {6, db::Valor(debite)},
               {7, db::Valor("")},
               {8, db::Valor("")},
               {9, db::Valor("N")},
               {10, db::Valor(credite)},
               {11, db::Valor("")},
               {12, db::Valor("")},
               {13, db::Valor("N")},
               {14, db::Valor(valor)},
               {16, db::Valor("N")},
               {17, db::Valor("N")},
               {18, db::Valor(0)}});
    return static_cast<long>(t.UltimoContador());
}

}  // namespace ledra::teste
