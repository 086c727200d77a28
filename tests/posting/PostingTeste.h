/*
 * Rebuilds the same accounts before each test and gives derived fixtures the means to prepare a
 * run and to judge it. Preparation goes through the session's own table objects, by seeking the
 * primary key and editing, which leaves those tables on that index and record. Results are read
 * back with SQL, or from the report file, so reading them does not depend on where a table stands.
 * A picture taken before a run can be compared with one taken after it.
 */
#pragma once
// A small company for the runs of the processing window: a chart of two branches and a broken
// branch (an analytic account with an account below it), centre rows on one account, and helpers
// to write entries, read flags and take a picture of every balance row.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/Datas.h"
#include "data/CamposTabelas.h"
#include "data/CatalogoTabelas.h"
#include "data/RelatorioErros.h"
#include "platform/db/Db.h"
#include "posting/Processamento.h"
#include "support/EmpresaAbertaTeste.h"
#include "support/SaldosTeste.h"

namespace ledra::teste {

class PostingTeste : public EmpresaAbertaTeste {
protected:
    // Internal codes.
    static constexpr long kAtivo = 1, kCaixa = 2, kBanco = 3, kPassivo = 4, kFornecedor = 5, kQuebrada = 6,
                          kSobQuebrada = 7, kCentros = 8;

    // The base set-up has to come first, since the session dereferenced on the next line belongs
    // to it. The chart, centre balances and entries are then emptied, so that a test's sums hold
    // only what is added from here on.
    void SetUp() override {
        EmpresaAbertaTeste::SetUp();
        Sessao& s = *sessao;
        Esvazia(Plano());
        Esvazia(*s.Fonte.TabSaldosCentro);
        Esvazia(*s.Fonte.TabLancamentos);
        IncluiConta(kAtivo, "00001", "1", "Ativo", "S");
        IncluiConta(kCaixa, "00002", "1.1", "Caixa", "A");
        IncluiConta(kBanco, "00003", "1.2", "Banco", "A");
        IncluiConta(kPassivo, "00004", "2", "Passivo", "S");
        IncluiConta(kFornecedor, "00005", "2.1", "Fornecedor", "A");
        IncluiConta(kQuebrada, "00006", "3", "Quebrada", "A");
        IncluiConta(kSobQuebrada, "00007", "3.1", "Sob quebrada", "A");
        IncluiConta(kCentros, "00008", "1.3", "Com centros", "A");
        // The account with centres and its parent as the summing leaves them.
        IncluiCentro("01.001");  // "00.000" is a default record
        // Both the account and its parent get a row for each centre, four rows in all, and both
        // carry the centre flag in the chart. An account flagged without its rows, or the reverse,
        // would start the runs from an inconsistent company.
        for (long conta : {kCentros, kAtivo}) {
            DefinePlano(conta, db::campos::Plano::FlagCentro, db::Valor("S"));
            for (const char* c : {"00.000", "01.001"}) Insere(*s.Fonte.TabSaldosCentro, LinhaSaldoCentros(conta, c));
        }
        // Opening balances and budgets the runs must never touch.
        DefinePlano(kCaixa, db::campos::Plano::SaldoInicial, db::Valor(500.0));
        DefinePlano(kCaixa, db::PosicaoMesPlano(3, db::ColunaMes::Previsto), db::Valor(77.0));
        // Messages shown during preparation are dropped, so a test that looks at the recorded
        // calls sees only its own.
        mensagens.Limpa();
    }

    // A failed ASSERT returns from this helper alone: the test is marked as failed but its body
    // goes on, with the field unchanged. The same holds for DefineLancamento.
    void DefinePlano(long conta, int campo, const db::Valor& v) {
        db::Tabela& t = Plano();
        t.Index("PrimaryKey");
        t.Seek("=", {db::Valor(conta)});
        ASSERT_FALSE(t.NoMatch());
        t.Edit();
        t.Define(campo, v);
        t.Update();
    }

    // An entry with its side code.
    long Entrada(int mes, int dia, int lote, const std::string& debCred, long debite, long credite, double valor) {
        const long r = IncluiLancamento(mes, dia, lote, debite, credite, valor);
        DefineLancamento(r, db::campos::Lancamentos::DebCred, db::Valor(debCred));
        return r;
    }
    void DefineLancamento(long registro, int campo, const db::Valor& v) {
        db::Tabela& t = *sessao->Fonte.TabLancamentos;
        t.Index("PrimaryKey");
        t.Seek("=", {db::Valor(registro)});
        ASSERT_FALSE(t.NoMatch());
        t.Edit();
        t.Define(campo, v);
        t.Update();
    }
    // Adds one centre's share of one side and marks that side of the entry as split. Call it once
    // for each centre; a side other than "D" is taken as credit. The shares are not checked
    // against the entry's value, so the caller makes them add up: an entry of 30.25 may be split
    // into 25.25 and 5.00.
    void Divide(long registro, const std::string& lado, const std::string& centro, double valor) {
        Insere(*sessao->Fonte.TabCentrosLancamento, {{db::campos::CentrosLan::Lancamento, db::Valor(registro)},
                                                     {db::campos::CentrosLan::Lado, db::Valor(lado)},
                                                     {db::campos::CentrosLan::Centro, db::Valor(centro)},
                                                     {db::campos::CentrosLan::Valor, db::Valor(valor)}});
        DefineLancamento(registro,
                         lado == "D" ? db::campos::Lancamentos::CentroDebi : db::campos::Lancamentos::CentroCred,
                         db::Valor("S"));
    }

    // Gives "?" when the entry does not exist, which cannot be confused with a stored "S" or "N".
    std::string Flag(long registro) {
        auto l = sessao->Conexao->Executa("SELECT \"Contabilizado\" FROM " +
                                              sessao->Fonte.BancoLancamentos->NomeQualificado("Lançamentos") +
                                              " WHERE \"Registro\" = ?1",
                                          {db::Valor(registro)});
        return l.empty() ? "?" : l[0][0].ComoTexto();
    }

    // Every row of the chart and of the centre rows, every field.
    using Foto = std::map<std::pair<long, std::string>, std::vector<db::Valor>>;
    // Both tables share one map: a chart row is keyed by its account and an empty centre, a centre
    // row by account and centre, such as (8, "01.001"). The keys are read by position, so they
    // rely on the account being the first column of both tables and the centre the second of
    // "Centros".
    Foto Fotografa() {
        Foto f;
        auto& con = *sessao->Conexao;
        for (auto& l : con.Executa("SELECT * FROM " + sessao->Fonte.BancoPlano->NomeQualificado("Plano")))
            f[{l[0].ComoLong(), ""}] = l;
        for (auto& l : con.Executa("SELECT * FROM " + sessao->Fonte.BancoPlano->NomeQualificado("Centros")))
            f[{l[0].ComoLong(), l[1].ComoTexto()}] = l;
        return f;
    }
    // The differences between two pictures, readable ("" when equal).
    static std::string Diferencas(const Foto& a, const Foto& b) {
        // Walks the rows of the first picture only. A row found only in the second is still
        // noticed: either the sizes differ, or another row is missing and was already listed.
        std::string d;
        for (const auto& [k, l] : a) {
            auto it = b.find(k);
            if (it == b.end()) {
                d += "missing " + std::to_string(k.first) + "/" + k.second + "\n";
                continue;
            }
            // The type is written beside each value because two values may read the same as text
            // and still compare as different.
            for (size_t i = 0; i < l.size() && i < it->second.size(); ++i)
                if (!(l[i] == it->second[i]))
                    d += std::to_string(k.first) + "/" + k.second + " field " + std::to_string(i) + ": " +
                         l[i].ComoTexto() + " (" + std::to_string(static_cast<int>(l[i].Tipo())) + ") vs " +
                         it->second[i].ComoTexto() + " (" + std::to_string(static_cast<int>(it->second[i].Tipo())) +
                         ")\n";
        }
        if (a.size() != b.size()) d += "sizes differ\n";
        return d;
    }
    double Saldo(long conta, int mes, db::ColunaMes c) {
        auto l = sessao->Conexao->Executa("SELECT * FROM " + sessao->Fonte.BancoPlano->NomeQualificado("Plano") +
                                              " WHERE \"Código\" = ?1",
                                          {db::Valor(conta)});
        // The checked access throws when the account is not in the chart, so a wrong code ends the
        // test instead of reading past an empty result.
        return l.at(0).at(static_cast<size_t>(db::PosicaoMesPlano(mes, c))).ComoDouble();
    }

    // The error report's lines (without CR LF), as bytes of the file.
    std::vector<std::string> Relatorio() {
        // Binary mode keeps CR LF as stored on every platform; text mode on Windows would turn it
        // into a lone LF and the search below would find nothing. A file that cannot be opened
        // gives no lines.
        std::ifstream in(CaminhoRelatorioErros(*sessao), std::ios::binary);
        std::string tudo((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<std::string> linhas;
        size_t i = 0;
        while (i < tudo.size()) {
            const size_t j = tudo.find("\r\n", i);
            if (j == std::string::npos) {
                // A last line without its ending is kept and tagged, so "a", CR LF, "b" gives "a"
                // and "b<sem CRLF>", and a comparison with the expected line fails visibly.
                linhas.push_back(tudo.substr(i) + "<sem CRLF>");
                break;
            }
            linhas.push_back(tudo.substr(i, j - i));
            i = j + 2;
        }
        return linhas;
    }

    // Dates are written day first: "01/03/2024" is the first of March. Without batch arguments the
    // range is 0 to 999, which takes in batch 0.
    ParametrosProcesso Periodo(const std::string& de, const std::string& ate, int loteDe = 0, int loteAte = 999) {
        ParametrosProcesso p;
        p.OpcaoPeriodo = 2;
        p.DataInicial = DataSerial(de);
        p.DataFinal = DataSerial(ate);
        p.LoteInicial = loteDe;
        p.LoteFinal = loteAte;
        return p;
    }
};

}  // namespace ledra::teste
