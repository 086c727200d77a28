// The demo company through the system's own export and back through the import into an empty
// company: its cost centres, chart (with the opening balances by centre), batch covers and
// entries (with their cost-centre splits) come back as the same rows, whether the entries are
// exported with the decimal point or without it, with the dots of the account numbers or
// without them.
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

// The chart by account number: the fields an account import carries (the description without the
// blanks that indent it) and the opening balances by centre. Covers by (month, batch): the fields
// a cover import carries. Entries: date, batch, document, accounts by number, histories, value and
// the sorted splits.
struct Livro {
    std::map<std::string, std::vector<std::string>> contas;
    std::map<std::pair<long long, long long>, std::vector<std::string>> capas;
    std::multiset<std::vector<std::string>> lancamentos;
};

Livro LeLivro(Sessao& s) {
    Livro f;
    std::map<long long, std::string> numeros;
    db::Tabela& p = *s.Fonte.TabPlano;
    for (p.MoveFirst(); !p.Eof(); p.MoveNext()) {
        const std::string conta = p.Campo(P::Conta).ComoTexto();
        numeros[p.Campo(P::Codigo).ComoLong()] = conta;
        f.contas[conta] = {p.Campo(P::Reduzido).ComoTexto(), TiraEspacos(p.Campo(P::Descricao).ComoTexto()),
                           p.Campo(P::Tipo).ComoTexto(), p.Campo(P::Natureza).ComoTexto(),
                           p.Campo(P::SaldoInicial).ComoTexto()};
    }
    db::Tabela& sc = *s.Fonte.TabSaldosCentro;
    for (sc.MoveFirst(); !sc.Eof(); sc.MoveNext())
        f.contas[numeros[sc.Campo(SC::Codigo).ComoLong()]].push_back(sc.Campo(SC::Centro).ComoTexto() + "=" +
                                                                    sc.Campo(SC::SaldoInicial).ComoTexto());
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

    // the export models, laid out as the import models below read them; descriptions and
    // histories take the 50 characters of the transfer files
    std::vector<ColunaExportacao> mCentros = {{"{C001}", 6}, {"{C002}", 40}};
    std::vector<CampoModelo> iCentros = {{"{C001}", 1, 6}, {"{C002}", 7, 40}};
    for (int i = 3; i <= 13; ++i) {
        char codigo[16];  // room for any int
        std::snprintf(codigo, sizeof codigo, "{C%03d}", i);
        mCentros.push_back({codigo, 40});
        iCentros.push_back({codigo, 47 + (i - 3) * 40, 40});
    }
    const std::vector<ColunaExportacao> mContas = {{"{P002}", 5}, {"{P003}", 20}, {"{P004}", 50},
                                                   {"{P005}", 1}, {"{P006}", 1},  {"{P011}", 14}};
    const std::vector<CampoModelo> iContas = {{"{P002}", 1, 5},  {"{P003}", 6, 20}, {"{P004}", 26, 50},
                                              {"{P005}", 76, 1}, {"{P006}", 77, 1}, {"{P011}", 78, 14}};
    const std::vector<ColunaExportacao> mCapas = {{"{T001}", 3}, {"{T004}", 2}, {"{T003}", 2}, {"{T019}", 1}, {"{T002}", 40}};
    const std::vector<ColunaExportacao> mLancamentos = {{"{L003}", 2},  {"{L002}", 2},  {"{L013}", 3},  {"{L014}", 7},
                                                        {"{L016}", 20}, {"{L019}", 50}, {"{L020}", 50}, {"{L022}", 20},
                                                        {"{L025}", 50}, {"{L026}", 50}, {"{L028}", 14}};
    const std::vector<CampoModelo> iLancamentos = {{"{L003}", 1, 2},    {"{L002}", 3, 2},    {"{L013}", 5, 3},
                                                   {"{L014}", 8, 7},    {"{L016}", 15, 20},  {"{L019}", 35, 50},
                                                   {"{L020}", 85, 50},  {"{L022}", 135, 20}, {"{L025}", 155, 50},
                                                   {"{L026}", 205, 50}, {"{L028}", 255, 14}};
    RaizTemporaria pasta;
    auto grava = [&](int tipo, const std::vector<ColunaExportacao>& m, const std::vector<int>& opcoes, const std::string& nome) {
        ParametrosRelatorio p = base;
        p.Textos[1] = "0";
        p.Textos[2] = "0";
        for (int o : opcoes) p.OpcoesRelatorio[static_cast<size_t>(o)] = 1;
        ArquivoExportacao linhas;
        ResultadoExportacao r = MontaLinhasExportacao(s, tipo, m, p, {}, &linhas);
        EXPECT_EQ(r.Fim, FimExportacao::Concluida) << tipo;
        const auto arquivo = pasta.Base() / (nome + ".txt");
        EXPECT_TRUE(linhas.Grava(arquivo));
        return arquivo;
    };
    const auto fCentros = grava(9, mCentros, {}, "centros");
    const auto fContas = grava(2, mContas, {25, 31, 33}, "contas");
    const auto fCapas = grava(8, mCapas, {}, "capas");
    // the entries with their splits, with and without the decimal point and the accounts' dots
    struct Variante {
        bool ponto, pontosConta;
    };
    const std::vector<Variante> variantes = {{false, false}, {false, true}, {true, false}, {true, true}};
    std::vector<std::filesystem::path> fLancamentos;
    for (const Variante& v : variantes) {
        std::vector<int> opcoes = {25};
        if (v.ponto) opcoes.push_back(32);
        if (v.pontosConta) opcoes.push_back(33);
        fLancamentos.push_back(grava(3, mLancamentos, opcoes, "lancamentos" + std::to_string(fLancamentos.size())));
    }
    const Livro origem = LeLivro(s);
    ASSERT_FALSE(origem.lancamentos.empty());
    ASSERT_FALSE(origem.capas.empty());
    ASSERT_FALSE(s.Fonte.TabCentrosLancamento->Vazia());  // the demo splits some sides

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
    for (size_t k = 0; k < variantes.size(); ++k) {
        SCOPED_TRACE("opção 32 " + std::to_string(variantes[k].ponto) + ", opção 33 " + std::to_string(variantes[k].pontosConta));
        // an empty company, with the rows every new company gets
        const int empresa = 8 + static_cast<int>(k);
        demo.IncluiEmpresa(empresa, "Vazia " + std::to_string(k));
        FechaFonte(s);
        s.FonteAtual = empresa;
        ASSERT_TRUE(AbreFonte(s, false));
        LeEmpresa(s);
        ASSERT_TRUE(s.Fonte.TabLancamentos->Vazia());
        demo.mensagens.Limpa();

        // the centres every company has are already there ("Código já cadastrado.")
        for (int m : importa(Modelo(kImportaCentros, iCentros), fCentros, {})) EXPECT_EQ(m, 1115);
        EXPECT_EQ(importa(Modelo(kImportaPlano, iContas), fContas, {29}), std::vector<int>{});
        // the session month's cover of batch 0, which every new company gets, is already there
        EXPECT_EQ(importa(ModeloCapas(), fCapas, {}), std::vector<int>{1379});
        // account numbers without their dots are laid out by the mask again (option 33 of the import)
        std::vector<int> opcoes = {29};
        if (!variantes[k].pontosConta) opcoes.push_back(33);
        EXPECT_EQ(importa(Modelo(kImportaLancamentos, iLancamentos), fLancamentos[k], opcoes), std::vector<int>{});

        Livro destino = LeLivro(s);
        EXPECT_EQ(destino.contas, origem.contas);
        const std::pair<long long, long long> propria{s.MesAtual, 0};
        ASSERT_EQ(destino.capas.count(propria), 1u);
        EXPECT_EQ(destino.capas[propria].at(1), "1");  // the new company's own cover keeps its day
        destino.capas[propria] = origem.capas.at(propria);
        EXPECT_EQ(destino.capas, origem.capas);
        EXPECT_EQ(destino.lancamentos.size(), origem.lancamentos.size());
        EXPECT_EQ(destino.lancamentos, origem.lancamentos);
    }
}

}  // namespace
}  // namespace ledra::teste
