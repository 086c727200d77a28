#pragma once
// The posting benchmark's company (EmpresaPostagem.h) made ready for the SPED files: the company's
// register with the fields the files write, no participants and no auxiliary bookkeeping, every
// account given its SPED nature, 500 cost centres registered under five groups, every entry
// posted. The ECD's functional-currency question is answered No (the book is kept in reais: Yes
// refuses the file), every other message by the scripted service, which answers Yes.
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "DadosPostagem.h"
#include "EmpresaPostagem.h"
#include "core/Contabiliza.h"
#include "data/CamposTabelas.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/messages/ServicoMensagens.h"
#include "taxfiles/Ecd.h"

namespace ledra::bench {

class MensagensEcd : public ledra::ServicoMensagens {
public:
    explicit MensagensEcd(ledra::ServicoMensagensRoteiro& roteiro) : roteiro_(roteiro) {}
    int MostraMensagem(int numero, const std::string& t1, const std::string& t2, const std::string& t3) override {
        return roteiro_.MostraMensagem(numero, t1, t2, t3);
    }
    std::string PedeTexto(int numero, const std::string& padrao, const std::string& t1, const std::string& t2,
                          const std::string& t3, int tamanhoMaximo) override {
        return roteiro_.PedeTexto(numero, padrao, t1, t2, t3, tamanhoMaximo);
    }
    int MostraTextoFixo(const std::string& texto, ledra::TipoMensagem tipo, ledra::BotoesMensagem botoes,
                        const std::string& titulo, int padrao) override {
        if (texto == ledra::kPerguntaMoedaFuncional) return ledra::RespostaNao;
        return roteiro_.MostraTextoFixo(texto, tipo, botoes, titulo, padrao);
    }

private:
    ledra::ServicoMensagensRoteiro& roteiro_;
};

// The company's register fields the SPED files write, besides its code and name.
inline std::vector<std::pair<int, Valor>> CamposEmpresaSped() {
    namespace cp = ledra::db::campos;
    return {{cp::Empresas::CNPJ, Valor("12.345.678/0001-95")},
            {cp::Empresas::UF, Valor("SP")},
            {cp::Empresas::Cidade, Valor("SAO PAULO")},
            {cp::Empresas::InscricaoEstadual, Valor("110.042.490.114")},
            {cp::Empresas::InscricaoMunicipal, Valor("1.234.567-8")}};
}

struct EmpresaSped {
    EmpresaPostagem base;  // 5197 (a year other than the layout's) answered Yes
    ledra::ServicoMensagensRoteiro& mensagens = base.mensagens;
    ledra::Sessao& s = base.s;
    MensagensEcd mensagensEcd{mensagens};

    explicit EmpresaSped(const Dados& dados) : base{dados, 12, 0, CamposEmpresaSped()} {
        namespace cp = ledra::db::campos;
        s.Mensagens = &mensagensEcd;
        s.TabFontes->Edit();
        s.TabFontes->Define(cp::Fontes::PossuiParticipante, Valor("N"));
        s.TabFontes->Define(cp::Fontes::EscrituracaoAuxiliar, Valor("N"));
        s.TabFontes->Define(cp::Fontes::Grupos, Valor("1234"));
        s.TabFontes->Update();

        s.Conexao->BeginTrans();
        ledra::db::Tabela& p = *s.Fonte.TabPlano;
        for (p.MoveFirst(); !p.Eof(); p.MoveNext()) {
            const std::string conta = p.Campo(cp::Plano::Conta).ComoTexto();
            const double natureza = conta[0] == '1' ? 1.0 : conta[0] == '2' ? 2.0 : 4.0;
            p.Edit();
            p.Define(cp::Plano::NaturezaSped, Valor(natureza));
            p.Define(cp::Plano::NaturezaSRP, Valor(natureza));
            p.Define(cp::Plano::Aglutinacao, Valor(""));
            p.Define(cp::Plano::ReferenciaPLC, Valor(""));
            p.Update();
        }
        ledra::db::Tabela& c = *s.Fonte.TabCentros;
        for (int a = 1; a <= 5; ++a) {
            auto registra = [&](const std::string& centro) {
                c.AddNew();
                c.Define(cp::Centros::Centro, Valor(centro));
                c.Define(cp::Centros::Descricao, Valor("CENTRO " + centro));
                c.Update();
            };
            registra(Dois(a));
            for (int b = 1; b <= 100; ++b) {
                char x[8];
                std::snprintf(x, sizeof x, "%02d.%03d", a, b);
                registra(x);
            }
        }
        s.Conexao->CommitTrans();

        ContabilizaTodos(s);
    }
    ~EmpresaSped() { s.Mensagens = &mensagens; }
};

// The ECD settings of the months `de` to `ate` in book form `livro`. The company closes no result
// (batch 992): a range that reaches the fiscal year's end would be refused for the missing closing
// of that date.
inline ledra::ConfiguracaoEcd ConfiguracaoSped(char livro, int de, int ate) {
    ledra::ConfiguracaoEcd c;
    c.Livro = livro;
    c.MesInicial = de;
    c.MesFinal = ate;
    c.I030[0] = "12";
    c.I030[1] = "DIARIO GERAL";
    c.I030[5] = "JUCESP";
    c.I030[7] = "31122025";
    c.J930[0] = "JOSE DA SILVA";
    c.J930[1] = "12345678909";
    c.J930[2] = "DIRETOR";
    c.J930[3] = "205";
    c.J930[5] = "MARIA CONTADORA";
    c.J930[6] = "98765432100";
    c.J930[7] = "CONTADOR";
    c.J930[8] = "900";
    c.J930[9] = "SP123456";
    c.CodigoMunicipio = "35-50308";
    return c;
}

// The company's ECD of the months `de` to `ate` in book form `livro`, moved to `destino`.
inline std::filesystem::path EscreveEcd(ledra::Sessao& s, char livro, int de, int ate, const std::filesystem::path& destino) {
    const ledra::ResultadoEcd r = ledra::GeraEcd(s, ConfiguracaoSped(livro, de, ate));
    if (!r.Gerado) throw std::runtime_error("ECD " + std::string(1, livro) + ": message " + std::to_string(r.Mensagem));
    std::filesystem::rename(r.Arquivo, destino);
    return destino;
}

}  // namespace ledra::bench
