/*
 * Builds the session that company tests run on and takes it down again. Set-up wires a new Sessao
 * to the fixture's root and services, then opens the general set before the company row is added,
 * because that row goes through one of the session's open tables. Closing runs from the company
 * set to the general set and last the connection.
 */
#include "support/EmpresaTeste.h"

#include "data/Abertura.h"
#include "data/CamposTabelas.h"
#include "periodic/CaminhoRetido.h"
#include "platform/db/Db.h"

namespace campos = ledra::db::campos;

namespace ledra::teste {

void PreparaSessao(Sessao& sessao, const RaizTemporaria& raiz, ServicosTeste& servicos) {
    raiz.Prepara(sessao);
    sessao.Mensagens = &servicos.mensagens;
    sessao.Erros = &servicos.erros;
    sessao.Fim = &servicos.fim;
    // as the program's start-up: a refusal into closed months offers the way back
    InstalaOfertaCaminho(sessao);
    for (int m = 1; m <= 12; ++m) sessao.NomesMeses[static_cast<size_t>(m)] = servicos.mensagens.TextoMensagem(900 + m);
    sessao.FonteAtual = kEmpresaTeste;
    sessao.AnoAtual = 2012;
    sessao.MesAtual = 3;
    sessao.MoedaAtual = 0;
}

void IncluiEmpresa(Sessao& sessao, int codigo, const std::string& nome) {
    db::Tabela& t = *sessao.TabEmpresas;
    t.AddNew();
    t.Define(campos::Empresas::Codigo, db::Valor(codigo));
    t.Define(campos::Empresas::Nome, db::Valor(nome));
    t.Update();
}

void EmpresaTeste::SetUp() {
    sessao = std::make_unique<Sessao>();
    PreparaSessao(*sessao, raiz, servicos);
    ASSERT_TRUE(AbreGeral(*sessao, false));
    IncluiEmpresa(*sessao, kEmpresaTeste, kNomeEmpresaTeste);
    servicos.mensagens.Limpa();
}

void EmpresaTeste::TearDown() {
    // A test that already called FechaTudo gets it again here, so the closing calls must accept a
    // session that is closed.
    if (sessao) FechaTudo();
}

void EmpresaTeste::FechaTudo() {
    FechaFonte(*sessao);
    FechaGeral(*sessao);
    sessao->Conexao.reset();
}

void EmpresaTeste::ReabreGeral() { ASSERT_TRUE(AbreGeral(*sessao, false)); }

}  // namespace ledra::teste
