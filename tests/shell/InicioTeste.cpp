/*
 * Builds on disk what a start-up reads and then runs the start-up itself. SetUp seeds the company
 * tables first and the text files after them, and leaves the run to the test, which can rewrite
 * files or rows before it calls Inicia. The seeding helpers work on short-lived sessions of their
 * own, so what they prepare reaches the start-up's session through the files under `raiz`.
 * TearDown closes the sets on the session that Inicia made.
 */
#include "shell/InicioTeste.h"

#include <vector>

#include "data/Abertura.h"
#include "data/CamposTabelas.h"
#include "data/Empresa.h"
#include "data/Preferencias.h"
#include "platform/db/Db.h"
#include "platform/text/Codificacao.h"
#include "shell/EmUso.h"
#include "shell/Inicializacao.h"
#include "support/DireitosTeste.h"

namespace ledra::teste {
namespace fs = std::filesystem;

void InicioTeste::SetUp() {
    ComGeral([](Sessao& s) {
        IncluiEmpresa(s, 7, "Empresa Sete Ltda");
        IncluiEmpresa(s, 9, "Empresa Nove Ltda");
    });
    std::vector<std::string> moedas(60, " ");
    const char* real[] = {"R$", "Real", "Reais", "Centavo", "Centavos", " "};
    const char* dolar[] = {"US$", "Dólar", "Dólares", "Cent", "Cents", " "};
    // Six texts per currency: slot 0 takes entries 0 to 5 and slot 1 entries 6 to 11, so i = 2
    // puts "Reais" in 2 and "Dólares" in 8. The other 48 entries stay one blank.
    for (int i = 0; i < 6; ++i) {
        moedas[static_cast<size_t>(i)] = real[i];
        moedas[static_cast<size_t>(6 + i)] = dolar[i];
    }
    ASSERT_TRUE(texto::GravaArquivoTexto(raiz.Raiz() / "Geral" / "Moedas.Txt", moedas));
    GravaPreferencias("03/2024-007");
    GravaEmUso(Direitos({7, 9}));
}

void InicioTeste::TearDown() {
    // Null when the test never called Inicia.
    if (sessao) {
        FechaFonte(*sessao);
        FechaGeral(*sessao);
    }
    sessao.reset();
}

bool InicioTeste::Inicia() {
    sessao = std::make_unique<Sessao>();
    sessao->Mensagens = &servicos.mensagens;
    sessao->Erros = &servicos.erros;
    sessao->Fim = &servicos.fim;
    sessao->EsperaGravacao = esperaGravacao;
    janela = std::make_unique<JanelaPrincipalFalsa>(*sessao);
    sessao->Principal = janela.get();
    try {
        IniciaSistema(*sessao, raiz.Programa());
        return true;
    } catch (const SistemaEncerrado& e) {
        codigoSaida = e.codigo;
        return false;
    }
}

std::string InicioTeste::Direitos(std::initializer_list<int> empresas, int slot) {
    std::string d = DireitosLiberando(empresas, slot);
    // Overwrites positions 0 to 198 and keeps what follows, so the string must have at least 199
    // characters.
    for (int i = 0; i < 199; ++i) d[static_cast<size_t>(i)] = 'L';
    return d;
}

void InicioTeste::GravaEmUso(const std::string& direitos, const std::string& bit) {
    DadosEmUso dados;
    dados.pastaRaiz = (raiz.Raiz() / "").string();
    dados.codigoUsuario = "TEST";
    dados.nomeUsuario = "Usuário Teste";
    dados.direitos = direitos;
    dados.bitUsuario = bit;
    GravaArquivoEmUso(EmUso(), dados);
}

void InicioTeste::GravaPreferencias(const std::string& chave) {
    Sessao s;
    raiz.Prepara(s);
    s.CodigoUsuario = "TEST";
    s.PreferenciasUsuario[1] = chave;
    for (int i = 2; i <= 10; ++i) s.PreferenciasUsuario[static_cast<size_t>(i)] = (raiz.Dados() / "").string();
    // The qualifier is needed: the plain name would find this method, which takes a key.
    ledra::GravaPreferencias(s);
}

void InicioTeste::ComGeral(const std::function<void(Sessao&)>& passo) {
    ServicosTeste servicosPreparo;
    Sessao s;
    PreparaSessao(s, raiz, servicosPreparo);
    // A failed ASSERT leaves only this function: `passo` is skipped, but the caller goes on.
    ASSERT_TRUE(AbreGeral(s, false));
    passo(s);
    FechaGeral(s);
}

void InicioTeste::DefineFontes(int empresa, int campo, const std::string& valor) {
    ComGeral([&](Sessao& s) {
        s.FonteAtual = empresa;
        PosicionaFonte(s);
        db::Tabela& t = *s.TabFontes;
        t.Edit();
        t.Define(campo, db::Valor(valor));
        t.Update();
    });
}

void InicioTeste::SomaPendenteAntiga(int empresa) {
    DefineFontes(empresa, db::campos::Fontes::SomaPendente, "S");
    ComGeral([&](Sessao& s) {
        s.Conexao->Executa("DELETE FROM " + s.BancoBasico->NomeQualificado("Somatorias") + " WHERE \"Empresa\" = ?1",
                           {db::Valor(empresa)});
    });
}

}  // namespace ledra::teste
