// The demo company through the system's own export and back through the import into an empty
// company: its cost centres, chart, batch covers and entries (with their cost-centre splits) come
// back as the same rows.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "TransferenciaTeste.h"
#include "data/Abertura.h"
#include "data/Empresa.h"
#include "platform/text/DatasSerial.h"
#include "support/SessaoDemoTeste.h"
#include "transfer/Exportacao.h"

namespace ledra::teste {
namespace {

// Covers by (month, batch): the fields a cover import carries. Entries: date, batch, document,
// accounts by number, histories, value and the sorted splits.
struct Livro {
    std::map<std::pair<long long, long long>, std::vector<std::string>> capas;
    std::multiset<std::vector<std::string>> lancamentos;
};

Livro LeLivro(Sessao& s) {
    Livro f;
    std::map<long long, std::string> numeros;
    db::Tabela& p = *s.Fonte.TabPlano;
    for (p.MoveFirst(); !p.Eof(); p.MoveNext()) numeros[p.Campo(P::Codigo).ComoLong()] = p.Campo(P::Conta).ComoTexto();
    db::Tabela& cp = *s.Fonte.TabCapaLote;
    for (cp.MoveFirst(); !cp.Eof(); cp.MoveNext())
        f.capas[{cp.Campo(CP::Mes).ComoLong(), cp.Campo(CP::Lote).ComoLong()}] = {
            cp.Campo(CP::Descricao).ComoTexto(), cp.Campo(CP::Dia).ComoTexto(), cp.Campo(CP::Partida).ComoTexto()};
    std::multimap<long long, std::string> divisoes;
    db::Tabela& cl = *s.Fonte.TabCentrosLancamento;
    for (cl.MoveFirst(); !cl.Eof(); cl.MoveNext())
        divisoes.emplace(cl.Campo(CL::Lancamento).ComoLong(), cl.Campo(CL::Lado).ComoTexto() + cl.Campo(CL::Centro).ComoTexto() +
                                                                  "=" + cl.Campo(CL::Valor).ComoTexto());
    db::Tabela& l = *s.Fonte.TabLancamentos;
    for (l.MoveFirst(); !l.Eof(); l.MoveNext()) {
        std::vector<std::string> v;
        for (const auto& c : {L::Mes, L::Dia, L::Lote, L::Documento, L::HstDebi1, L::HstDebi2, L::CentroDebi, L::HstCred1,
                              L::HstCred2, L::CentroCred, L::Valor})
            v.push_back(l.Campo(c).ComoTexto());
        v.push_back(numeros[l.Campo(L::Debite).ComoLong()]);
        v.push_back(numeros[l.Campo(L::Credite).ComoLong()]);
        std::vector<std::string> d;
        auto [a, b] = divisoes.equal_range(l.Campo(L::Registro).ComoLong());
        for (auto it = a; it != b; ++it) d.push_back(it->second);
        std::sort(d.begin(), d.end());
        v.insert(v.end(), d.begin(), d.end());
        f.lancamentos.insert(v);
    }
    return f;
}

TEST(DemoIdaEVoltaTeste, ExportacaoDaDemoImportadaNumaEmpresaVaziaDaAsMesmasLinhas) {
    SessaoDemo demo;
    Sessao& s = demo.S();
    ParametrosRelatorio base;
    base.DataInicial = "01/01/" + std::to_string(demo.Ano());
    base.DataFinal = "31/12/" + std::to_string(demo.Ano());
    base.SerialInicial = DataSerial(base.DataInicial);
    base.SerialFinal = DataSerial(base.DataFinal);
    demo.mensagens.respostaPadrao = RespostaSim;

    // the export models, laid out as the import models below read them
    std::vector<ColunaExportacao> mCentros = {{"{C001}", 6}, {"{C002}", 40}};
    std::vector<CampoModelo> iCentros = {{"{C001}", 1, 6}, {"{C002}", 7, 40}};
    for (int i = 3; i <= 13; ++i) {
        char codigo[8];
        std::snprintf(codigo, sizeof codigo, "{C%03d}", i);
        mCentros.push_back({codigo, 40});
        iCentros.push_back({codigo, 47 + (i - 3) * 40, 40});
    }
    const std::vector<ColunaExportacao> mContas = {{"{P002}", 5}, {"{P003}", 20}, {"{P004}", 40},
                                                   {"{P005}", 1}, {"{P006}", 1},  {"{P011}", 14}};
    const std::vector<ColunaExportacao> mCapas = {{"{T001}", 3}, {"{T004}", 2}, {"{T003}", 2}, {"{T019}", 1}, {"{T002}", 40}};
    const std::vector<ColunaExportacao> mLancamentos = {{"{L003}", 2},  {"{L002}", 2},  {"{L013}", 3},  {"{L014}", 7},
                                                        {"{L016}", 20}, {"{L019}", 50}, {"{L020}", 50}, {"{L022}", 20},
                                                        {"{L025}", 50}, {"{L026}", 50}, {"{L028}", 14}};
    RaizTemporaria pasta;
    auto grava = [&](int tipo, const std::vector<ColunaExportacao>& m, const std::vector<int>& opcoes) {
        ParametrosRelatorio p = base;
        p.Textos[1] = "0";
        p.Textos[2] = "0";
        for (int o : opcoes) p.OpcoesRelatorio[static_cast<size_t>(o)] = 1;
        ResultadoExportacao r = MontaLinhasExportacao(s, tipo, m, p);
        EXPECT_EQ(r.Fim, FimExportacao::Concluida) << tipo;
        const auto arquivo = pasta.Base() / ("exporta" + std::to_string(tipo) + ".txt");
        EXPECT_TRUE(GravaArquivoExportacao(arquivo, r.Linhas));
        return arquivo;
    };
    const auto fCentros = grava(9, mCentros, {});
    const auto fContas = grava(2, mContas, {25, 31, 33});
    const auto fCapas = grava(8, mCapas, {});
    const auto fLancamentos = grava(3, mLancamentos, {25, 32, 33});
    const Livro origem = LeLivro(s);
    ASSERT_FALSE(origem.lancamentos.empty());
    ASSERT_FALSE(origem.capas.empty());
    ASSERT_FALSE(s.Fonte.TabCentrosLancamento->Vazia());  // the demo splits some sides

    // an empty company: company 8, with the rows every new company gets
    demo.IncluiEmpresa(8, "Vazia");
    FechaFonte(s);
    s.FonteAtual = 8;
    ASSERT_TRUE(AbreFonte(s, false));
    LeEmpresa(s);
    ASSERT_TRUE(s.Fonte.TabLancamentos->Vazia());
    demo.mensagens.Limpa();

    auto importa = [&](const ModeloImportacao& m, const std::filesystem::path& arquivo, const std::vector<int>& opcoes) {
        ParametrosRelatorio p = base;
        p.Textos[1] = arquivo.string();
        for (int o : opcoes) p.OpcoesRelatorio[static_cast<size_t>(o)] = 1;
        ResultadoImportacao r = ImportaArquivo(s, m, p);
        EXPECT_EQ(r.Fim, FimImportacao::Importado) << arquivo;
        std::vector<int> v;
        for (const LinhaResultado& l : r.Linhas) v.push_back(l.Mensagem);
        return v;
    };
    // the centres every company has are already there ("Código já cadastrado.")
    for (int m : importa(Modelo(kImportaCentros, iCentros), fCentros, {})) EXPECT_EQ(m, 1115);
    EXPECT_EQ(importa(Modelo(kImportaPlano, {{"{P002}", 1, 5}, {"{P003}", 6, 20}, {"{P004}", 26, 40}, {"{P005}", 66, 1},
                                             {"{P006}", 67, 1}, {"{P011}", 68, 14}}),
                      fContas, {29}),
              std::vector<int>{});
    // the session month's cover of batch 0, which every new company gets, is already there
    EXPECT_EQ(importa(ModeloCapas(), fCapas, {}), std::vector<int>{1379});
    EXPECT_EQ(importa(Modelo(kImportaLancamentos, {{"{L003}", 1, 2}, {"{L002}", 3, 2}, {"{L013}", 5, 3}, {"{L014}", 8, 7},
                                                   {"{L016}", 15, 20}, {"{L019}", 35, 50}, {"{L020}", 85, 50},
                                                   {"{L022}", 135, 20}, {"{L025}", 155, 50}, {"{L026}", 205, 50},
                                                   {"{L028}", 255, 14}}),
                      fLancamentos, {29}),
              std::vector<int>{});

    Livro destino = LeLivro(s);
    const std::pair<long long, long long> propria{s.MesAtual, 0};
    ASSERT_EQ(destino.capas.count(propria), 1u);
    EXPECT_EQ(destino.capas[propria].at(1), "1");  // the new company's own cover keeps its day
    destino.capas[propria] = origem.capas.at(propria);
    EXPECT_EQ(destino.capas, origem.capas);
    EXPECT_EQ(destino.lancamentos, origem.lancamentos);
}

}  // namespace
}  // namespace ledra::teste
