/*
 * Builds the company the import tests start from and runs imports against it. SetUp fills the
 * session's tables and the shared parameters. Importa turns text lines into bytes and passes them
 * to ImportaBytes, which writes a file and hands it to ImportaArquivo. Contagens and Somas read
 * the same session's tables, so a test can compare them before and after an import.
 */
#include "TransferenciaTeste.h"

#include <cstdio>

#include "platform/text/DatasSerial.h"
#include "support/RaizTemporaria.h"

namespace ledra::teste {

void TransferenciaTeste::SetUp() {
    // Must run first, since sessao is dereferenced on the next line.
    EmpresaAbertaTeste::SetUp();
    Sessao& s = *sessao;
    s.CodigoUsuario = "0042";
    IncluiConta(kCirculante, "11000", "1.1", "Circulante", "S");
    IncluiConta(kDisponivel, "11100", "1.1.1", "Disponível", "S");
    IncluiConta(kCaixa, "11110", "1.1.1.01", "Caixa", "A");
    IncluiConta(kBanco, "11120", "1.1.1.02", "Banco", "A");
    IncluiConta(kMarcada, "11130", "1.1.1.03", "Antiga", "A");
    IncluiConta(kPassivo, "20000", "2", "Passivo", "S");
    IncluiConta(kPassivoCirc, "21000", "2.1", "Passivo circulante", "S");
    IncluiConta(kObrigacoes, "21100", "2.1.1", "Obrigações", "S");
    IncluiConta(kFornecedores, "21110", "2.1.1.01", "Fornecedores", "A");
    db::Tabela& plano = Plano();
    // Both Seeks below look up internal codes through this one index.
    plano.Index("PrimaryKey");
    plano.Seek("=", {db::Valor(kMarcada)});
    plano.Edit();
    plano.Define(P::Deletado, db::Valor("S"));
    plano.Update();
    plano.Seek("=", {db::Valor(kBanco)});
    plano.Edit();
    plano.Define(P::FlagCentro, db::Valor("S"));
    plano.Update();
    for (const char* c : {"01", "01.001", "01.002", "01.003"}) IncluiCentro(c);
    // The bank gets zero balances for 00.000, 01.001 and 01.002 only; 01.003 exists as a centre
    // but has no balance row here.
    for (const char* c : {"00.000", "01.001", "01.002"})
        Insere(*s.Fonte.TabSaldosCentro,
               {{SC::Codigo, db::Valor(kBanco)}, {SC::Centro, db::Valor(c)}, {SC::SaldoInicial, db::Valor(0.0)}});
    parametros.DataInicial = "01/01/2024";
    parametros.DataFinal = "31/12/2024";
    // Derived from the texts above, so changing the period means changing only those.
    parametros.SerialInicial = DataSerial(parametros.DataInicial);
    parametros.SerialFinal = DataSerial(parametros.DataFinal);
    mensagens.respostaPadrao = RespostaSim;
    mensagens.Limpa();
}

ResultadoImportacao TransferenciaTeste::ImportaBytes(const ModeloImportacao& modelo, const std::string& bytes,
                                                     const std::vector<int>& opcoes, ControleImportacao* controle) {
    // The counter gives importa1.txt, importa2.txt and so on, so a second import in a test does
    // not overwrite the first file.
    const auto arquivo = raiz.Base() / ("importa" + std::to_string(++arquivos) + ".txt");
    RaizTemporaria::GravaBytes(arquivo, bytes);
    // A copy, so the path and options of one import do not carry over to the next.
    ParametrosRelatorio p = parametros;
    p.Textos[1] = arquivo.string();
    // The number is used directly as the index, so it must lie within OpcoesRelatorio.
    for (int o : opcoes) p.OpcoesRelatorio[static_cast<size_t>(o)] = 1;
    return ImportaArquivo(*sessao, modelo, p, controle);
}

ResultadoImportacao TransferenciaTeste::Importa(const ModeloImportacao& modelo, const std::vector<std::string>& linhas,
                                                const std::vector<int>& opcoes, ControleImportacao* controle) {
    std::string bytes;
    // The last line ends in CR LF too; use ImportaBytes for a file without it.
    for (const std::string& l : linhas) bytes += l + "\r\n";
    return ImportaBytes(modelo, bytes, opcoes, controle);
}

std::array<long long, 6> TransferenciaTeste::Contagens() {
    Sessao& s = *sessao;
    return {s.Fonte.TabCentros->RecordCount(),      s.Fonte.TabCapaLote->RecordCount(),
            s.Fonte.TabPlano->RecordCount(),        s.Fonte.TabSaldosCentro->RecordCount(),
            s.Fonte.TabLancamentos->RecordCount(),  s.Fonte.TabCentrosLancamento->RecordCount()};
}

std::tuple<double, double, double> TransferenciaTeste::Somas() {
    Sessao& s = *sessao;
    // Walks the session's own table, so its current record is lost; an empty one gives 0 without
    // moving.
    auto soma = [](db::Tabela& t, int campo) {
        double x = 0;
        if (t.Vazia()) return x;
        for (t.MoveFirst(); !t.Eof(); t.MoveNext()) x += t.Campo(campo).ComoDouble();
        return x;
    };
    return {soma(*s.Fonte.TabSaldosCentro, SC::SaldoInicial), soma(*s.Fonte.TabLancamentos, L::Valor),
            soma(*s.Fonte.TabCentrosLancamento, CL::Valor)};
}

}  // namespace ledra::teste
