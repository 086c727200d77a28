// What the files refuse to carry, over the small company: accounts and centres without a name
// (ECD, ECF, MANAD and IN 86), participants that 0150 would carry against its rules, a history
// written blank, a book over pending sums; and what block K's K355 declares for a period closed
// more than once, or only in one of its months.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "chart/Somatoria.h"
#include "core/CaminhoDeVolta.h"
#include "core/Datas.h"
#include "core/Textos.h"
#include "data/CamposTabelas.h"
#include "data/RelatorioErros.h"
#include "data/SomatoriasAno.h"
#include "periodic/Apuracao.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/text/Codificacao.h"
#include "platform/text/Formato.h"
#include "shell/SelecaoPeriodo.h"
#include "support/RaizTemporaria.h"
#include "support/RelatorioErrosTeste.h"
#include "support/SessaoDemoTeste.h"
#include "taxfiles/ApuracaoDemoTeste.h"
#include "taxfiles/ConfiguracaoEcf.h"
#include "taxfiles/Ecd.h"
#include "taxfiles/EcdTeste.h"
#include "taxfiles/Ecf.h"
#include "taxfiles/In86.h"
#include "taxfiles/Manad.h"
#include "taxfiles/ValidadorSped.h"

namespace ledra::teste {
namespace {

namespace fs = std::filesystem;
namespace cp = db::campos;

ConfiguracaoEcf BaseEcf() {
    ConfiguracaoEcf c;
    c.J930 = {"JOSE DA SILVA", "123.456.789-09", "DIRETOR", "205", "", "MARIA", "98765432100", "CONTADOR", "900",
              "SP123456", "jose@x.com", "(11) 5555-1234", "SP", "", "", "maria@x.com", "1155551235", "SP", "", ""};
    c.CodigoMunicipio = {"3550308", "2062", "4712100"};
    c.Cmb10[1] = 1;  // "A = Anual"
    return c;
}

class RecusasSped : public EcdTeste {
protected:
    // Every account with a MANAD nature, which the MANAD requires of each.
    void NaturezasManad() {
        db::Tabela& p = *sessao->Fonte.TabPlano;
        for (p.MoveFirst(); !p.Eof(); p.MoveNext()) {
            p.Edit();
            p.Define(cp::Plano::NaturezaSRP, db::Valor(1.0));
            p.Update();
        }
    }
    void DescricaoCentro(const std::string& centro, const std::string& descricao) {
        db::Tabela& t = *sessao->Fonte.TabCentros;
        t.Index("PrimaryKey");
        t.Seek("=", {db::Valor(centro)});
        ASSERT_FALSE(t.NoMatch());
        t.Edit();
        t.Define(cp::Centros::Descricao, db::Valor(descricao));
        t.Update();
    }
    void Participante(int campo, const std::string& valor) {
        db::Tabela& p = *sessao->Fonte.TabParticipa;
        p.Index("PrimaryKey");
        p.Seek("=", {db::Valor(12)});
        ASSERT_FALSE(p.NoMatch());
        p.Edit();
        p.Define(campo, db::Valor(valor));
        p.Update();
    }
};

// An account or a centre stored without a description ("" or blanks) is refused by each run
// that would carry it, naming it and where it is filled; nothing is written and the earlier file
// stays byte for byte.
TEST_F(RecusasSped, ContaOuCentroSemDescricaoRecusaCadaArquivo) {
    enum Arquivo { ECD, ECF, MANAD, IN86 };
    struct Caso {
        const char* nome;
        bool centro;
        const char* descricao;
    };
    for (const Caso& k : {Caso{"conta vazia", false, ""}, Caso{"conta em branco", false, "   "},
                          Caso{"conta só de barras e tabulação", false, "|\t|"}, Caso{"centro vazio", true, ""},
                          Caso{"centro em branco", true, "  "}}) {
        MontaEmpresa(2018);
        NaturezasManad();
        if (k.centro) DescricaoCentro("01.001", k.descricao);
        else DefinePlano(kCaixa, cp::Plano::Descricao, db::Valor(k.descricao));
        for (Arquivo arquivo : {ECD, ECF, MANAD, IN86}) {
            SCOPED_TRACE(std::string(k.nome) + " " + std::to_string(arquivo));
            const std::string linha = k.centro ? "01.001\t\t\t\t" + MontaTextoMensagem(kMensagemCentroSemDescricao)
                                               : "1.1.01.0001\t\t\t\t" + MontaTextoMensagem(kMensagemContaSemDescricao);
            fs::path destino;
            int mensagem = 0;
            switch (arquivo) {
                case ECD: destino = CaminhoArquivoEcd(*sessao, 'G', 12); break;
                case ECF: destino = CaminhoArquivoEcf(*sessao); break;
                case MANAD: destino = CaminhoArquivoManad(*sessao, 1, 12); break;
                case IN86: destino = CaminhoArquivoIn86(*sessao, k.centro ? kIn86Centros : kIn86Plano); break;
            }
            RaizTemporaria::GravaBytes(destino, "anterior");
            mensagens.Limpa();
            switch (arquivo) {
                case ECD: mensagem = GeraEcd(*sessao, Configuracao('G')).Mensagem; break;
                case ECF: mensagem = GeraEcf(*sessao, BaseEcf()).Mensagem; break;
                case MANAD: {
                    PedidoManad p;
                    p.MesFinal = 12;
                    mensagem = GeraManad(*sessao, p).Mensagem;
                    break;
                }
                case IN86: mensagem = GeraArquivosIn86(*sessao, OpcoesIn86{}).Mensagem; break;
            }
            EXPECT_EQ(LeArquivo(destino), "anterior");
            if (arquivo == IN86) {
                EXPECT_EQ(mensagem, kMensagemDescricoesIn86);
                ASSERT_FALSE(mensagens.chamadas.empty());
                EXPECT_EQ(mensagens.chamadas.back().textos.at(0), k.centro ? "Centro de custo 01.001" : "Conta 1.1.01.0001");
                for (int tipo = 1; tipo <= 4; ++tipo)
                    if (CaminhoArquivoIn86(*sessao, tipo) != destino) { EXPECT_FALSE(fs::exists(CaminhoArquivoIn86(*sessao, tipo))); }
                continue;
            }
            EXPECT_EQ(mensagem, arquivo == ECD ? 5191 : arquivo == ECF ? 5214 : 5223) << ::testing::PrintToString(mensagens.Numeros());
            const std::string rel = texto::DeWindows1252(Relatorio());
            EXPECT_NE(rel.find(linha), std::string::npos) << rel;
        }
    }
    // Named again, every file is written.
    MontaEmpresa(2018);
    NaturezasManad();
    EXPECT_TRUE(GeraEcd(*sessao, Configuracao('G')).Gerado);
    EXPECT_TRUE(GeraEcf(*sessao, BaseEcf()).Gerado);
    PedidoManad p;
    p.MesFinal = 12;
    EXPECT_TRUE(GeraManad(*sessao, p).Gerado);
    EXPECT_EQ(GeraArquivosIn86(*sessao, OpcoesIn86{}).Mensagem, 1309);
}

// The participants 0150 would carry are checked by its rules: each fault names the participant
// and the register's box, and nothing is written. Right values of every kind pass.
TEST_F(RecusasSped, ParticipantesPelasRegrasDo0150) {
    struct Caso {
        const char* nome;
        int campo;
        std::string valor;
        const char* caixa;  // "" when the file is written
        std::string problema;
    };
    const std::string foraDoLeiaute =
        "tem caracteres que o leiaute não aceita (como € e emojis, que o arquivo gravaria como \"?\")";
    const std::string cnpjOuCpf =
        "não é um CNPJ de 14 dígitos nem um CPF de 11 dígitos com os dígitos verificadores corretos";
    const std::vector<Caso> casos{
        {"sem nome", cp::Participa::RazaoSocial, " ", "Razão Social", "vazio, e o registro 0150 exige o nome"},
        {"sem país", cp::Participa::Pais, "", "Código do País", "vazio: informe o código de 5 dígitos (01058 para o Brasil)"},
        {"país por extenso", cp::Participa::Pais, "Brasil", "Código do País",
         "\"Brasil\" não é um código de 5 dígitos (01058 para o Brasil)"},
        {"CNPJ com dígito errado", cp::Participa::CNPJ, "12.345.678/0001-90", "CNPJ ou CPF",
         "\"12.345.678/0001-90\" " + cnpjOuCpf},
        {"CPF com dígito errado", cp::Participa::CNPJ, "529.982.247-24", "CNPJ ou CPF", "\"529.982.247-24\" " + cnpjOuCpf},
        {"documento de 9 algarismos", cp::Participa::CNPJ, "123456789", "CNPJ ou CPF", "\"123456789\" " + cnpjOuCpf},
        {"sem documento", cp::Participa::CNPJ, "", "CNPJ ou CPF",
         "vazio: um participante do Brasil tem CNPJ (14 dígitos) ou CPF (11 dígitos)"},
        {"município de 6 algarismos", cp::Participa::CodigoMunicipio, "355030", "Código da Cidade",
         "\"355030\" não é um código de município de 7 dígitos"},
        {"estado que não existe", cp::Participa::UF, "XX", "Estado", "\"XX\" não é a sigla de um dos 27 estados"},
        {"nome com €", cp::Participa::RazaoSocial, "CAFÉ € LTDA", "Razão Social", "\"CAFÉ € LTDA\" " + foraDoLeiaute},
        {"nome com emoji", cp::Participa::RazaoSocial, "LOJA \U0001F600", "Razão Social",
         "\"LOJA \U0001F600\" " + foraDoLeiaute},
        {"inscrição estadual com €", cp::Participa::InscricaoEstadual, "110€042", "Inscrição Estadual",
         "\"110€042\" " + foraDoLeiaute},
        {"inscrição estadual ST com emoji", cp::Participa::InscricaoEstadualST, "\U0001F600", "Inscrição Estadual ST",
         "\"\U0001F600\" " + foraDoLeiaute},
        {"inscrição municipal com €", cp::Participa::InscricaoMunicipal, "€1", "Inscrição Municipal",
         "\"€1\" " + foraDoLeiaute},
        {"nome acentuado", cp::Participa::RazaoSocial, "AÇÚCAR & CIA “NOVA”", "", ""},
        {"CPF certo", cp::Participa::CNPJ, "529.982.247-25", "", ""},
        {"município de 7 algarismos", cp::Participa::CodigoMunicipio, "3550308", "", ""},
        {"estrangeiro sem documento", cp::Participa::Pais, "00639", "", ""},
    };
    MontaEmpresa(2018);
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        // the participant as the company has it, then the value of the case
        Participante(cp::Participa::RazaoSocial, "CLIENTE 12");
        Participante(cp::Participa::Pais, "01058");
        Participante(cp::Participa::CNPJ, std::string(k.nome) == "estrangeiro sem documento" ? "" : "12.345.678/0001-95");
        Participante(cp::Participa::CodigoMunicipio, "");
        Participante(cp::Participa::UF, "SP");
        for (int campo : {cp::Participa::InscricaoEstadual, cp::Participa::InscricaoEstadualST, cp::Participa::InscricaoMunicipal})
            Participante(campo, "");
        Participante(k.campo, k.valor);
        const fs::path destino = CaminhoArquivoEcd(*sessao, 'G', 12);
        RaizTemporaria::GravaBytes(destino, "anterior");
        ResultadoEcd r;
        const std::string a = Gera(Configuracao('G'), &r);
        if (std::string(k.caixa).empty()) {
            ASSERT_TRUE(r.Gerado) << r.Mensagem << Relatorio();
            EXPECT_EQ(Registros(a, "0150").size(), 1u);
            continue;
        }
        EXPECT_FALSE(r.Gerado);
        EXPECT_EQ(r.Mensagem, 5191);
        EXPECT_EQ(LeArquivo(destino), "anterior");
        const std::string quem = k.campo == cp::Participa::RazaoSocial ? "12" : "CLIENTE 12";
        // as the report carries it (an emoji as "?")
        const std::string linha = texto::DeWindows1252(texto::ParaWindows1252(
            "12\t\t\t\t" + MontaTextoMensagem(kMensagemParticipanteEcd, quem, k.caixa, k.problema)));
        const std::string rel = texto::DeWindows1252(Relatorio());
        EXPECT_NE(rel.find(linha), std::string::npos) << rel;
    }
}

// A book of trial balances (form B) has no I250 to refer to participants: it lists none, and
// its counts (0990, 9900) count none; a participant it does not list is not checked.
TEST_F(RecusasSped, LivroBalanceteSemParticipantes) {
    MontaEmpresa(2018);
    Participante(cp::Participa::Pais, "Brasil");
    ResultadoEcd r;
    const std::string a = Gera(Configuracao('B'), &r);
    ASSERT_TRUE(r.Gerado) << r.Mensagem << Relatorio();
    EXPECT_TRUE(Registros(a, "0150").empty());
    EXPECT_TRUE(Registros(a, "0180").empty());
    EXPECT_EQ(a.find("|9900|0150|"), std::string::npos);
    EXPECT_EQ(a.find("|9900|0180|"), std::string::npos);
    size_t bloco0 = 0;
    for (const auto& l : Linhas(a))
        if (l.size() > 1 && l[1] == '0') ++bloco0;
    ASSERT_EQ(Registros(a, "0990").size(), 1u);
    EXPECT_EQ(Campos(Registros(a, "0990")[0]).at(1), std::to_string(bloco0));
    const auto e = ValidaEcd(a, RamoEcd::Desde2015);
    EXPECT_TRUE(e.empty()) << Juntos(e);
}

// A history of bars and tabs alone is written blank: it is the empty history it looks like, in
// each file that writes the history (the ECD's I250, the MANAD's I200, the ECF's cash book
// Q100, which takes the side's first line alone), judged as that file writes it; nothing is
// written and the earlier file stays.
TEST_F(RecusasSped, HistoricoQueOArquivoGravaEmBranco) {
    enum Arquivo { ECD, MANAD, ECF };
    struct Caso {
        const char* nome;
        Arquivo arquivo;
        int campo1, campo2;  // the side's two lines
        const char* linha2;
        const char* achado;  // the report's line
    };
    const int d1 = cp::Lancamentos::HstDebi1, d2 = cp::Lancamentos::HstDebi2;
    const int c1 = cp::Lancamentos::HstCred1, c2 = cp::Lancamentos::HstCred2;
    const std::string debito = MontaTextoMensagem(1132) + " (3.2.01.0001)";
    const std::string credito = MontaTextoMensagem(1134) + " (1.1.01.0001)";
    for (const Caso& k : {Caso{"ECD", ECD, d1, d2, "\t|", debito.c_str()},
                          Caso{"MANAD", MANAD, d1, d2, "\r\n|", debito.c_str()},
                          // the cash book writes the first line only: the second does not save it
                          Caso{"ECF, livro caixa", ECF, c1, c2, "NF 123", credito.c_str()}}) {
        SCOPED_TRACE(k.nome);
        MontaEmpresa(2018);
        NaturezasManad();
        // the rent paid from the cash
        DefineLancamento(lancamentos[1], k.campo1, db::Valor("|\t"));
        DefineLancamento(lancamentos[1], k.campo2, db::Valor(k.linha2));
        fs::path destino;
        int mensagem = 0;
        switch (k.arquivo) {
            case ECD: destino = CaminhoArquivoEcd(*sessao, 'G', 12); break;
            case MANAD: destino = CaminhoArquivoManad(*sessao, 1, 12); break;
            case ECF: destino = CaminhoArquivoEcf(*sessao); break;
        }
        RaizTemporaria::GravaBytes(destino, "anterior");
        switch (k.arquivo) {
            case ECD: mensagem = GeraEcd(*sessao, Configuracao('G')).Mensagem; break;
            case MANAD: {
                PedidoManad p;
                p.MesFinal = 12;
                mensagem = GeraManad(*sessao, p).Mensagem;
                break;
            }
            case ECF: {
                ConfiguracaoEcf c = BaseEcf();
                c.Cmb10[16] = 0;  // the cash book of the listed account
                const fs::path lista = sessao->PastaDados / "Caixas.Txt";
                RaizTemporaria::GravaBytes(lista, "[PLANO]\r\n00004\r\n");
                c.ListaCaixa = lista.string();
                mensagem = GeraEcf(*sessao, c).Mensagem;
                break;
            }
        }
        EXPECT_EQ(mensagem, k.arquivo == ECD ? 5191 : k.arquivo == MANAD ? 5223 : 5214);
        EXPECT_EQ(LeArquivo(destino), "anterior");
        const std::string rel = texto::DeWindows1252(Relatorio());
        EXPECT_NE(rel.find(k.achado), std::string::npos) << rel;
    }
}

// The cash book's document number with a character the layout lacks would be written "?": the
// ECF refuses it in its report, writing nothing.
TEST_F(RecusasSped, DocumentoDoLivroCaixaForaDoLeiaute) {
    MontaEmpresa(2018);
    DefineLancamento(lancamentos[1], cp::Lancamentos::Documento, db::Valor("NF \U0001F600 1"));
    ConfiguracaoEcf c = BaseEcf();
    c.Cmb10[16] = 0;
    const fs::path lista = sessao->PastaDados / "Caixas.Txt";
    RaizTemporaria::GravaBytes(lista, "[PLANO]\r\n00004\r\n");
    c.ListaCaixa = lista.string();
    RaizTemporaria::GravaBytes(CaminhoArquivoEcf(*sessao), "anterior");
    EXPECT_EQ(GeraEcf(*sessao, c).Mensagem, 5214);
    EXPECT_EQ(LeArquivo(CaminhoArquivoEcf(*sessao)), "anterior");
    const std::string rel = texto::DeWindows1252(Relatorio());
    EXPECT_NE(rel.find(MontaTextoMensagem(kMensagemCampoFormaSped, "Documento do lançamento (NF ? 1)")), std::string::npos)
        << rel;
}

// The synthetic accounts' stored figures out of step with the accounts below them, the year's
// sums pending: the ECD (whose J100 and J150 take those figures) and the IN 86 chart file are
// refused, writing nothing. After the summing the ECD is written and each J100 line is the sum
// of its accounts' I155.
TEST_F(RecusasSped, SomatoriaPendenteRecusaOsArquivosQueLevamAsSinteticas) {
    MontaEmpresa(2018);
    // the bank's April moved under the cash's parent in the chart, its parents not summed again
    const int debitoAbril = db::PosicaoMesPlano(4, db::ColunaMes::Debito);
    DefinePlano(kDisponivel, debitoAbril, db::Valor(5000.0));
    GravaMarcaSomatoria(*sessao, true);
    sessao->SomatoriaPendente = false;  // a session's copy is not what the run trusts
    const fs::path destino = CaminhoArquivoEcd(*sessao, 'G', 12);
    RaizTemporaria::GravaBytes(destino, "anterior");
    mensagens.Limpa();
    ResultadoEcd r;
    EXPECT_EQ(Gera(Configuracao('G'), &r), "");
    EXPECT_EQ(r.Mensagem, kMensagemSomatoriaPendenteSped);
    EXPECT_EQ(mensagens.Numeros().back(), kMensagemSomatoriaPendenteSped);
    EXPECT_NE(mensagens.chamadas.back().texto.find("(Edição > Plano de contas, ferramenta Soma sintética, com o "
                                                   "plano aberto em Editar)"),
              std::string::npos);
    EXPECT_EQ(LeArquivo(destino), "anterior");
    // the IN 86 chart file lists the synthetic accounts that moved
    EXPECT_EQ(GeraArquivosIn86(*sessao, OpcoesIn86{}).Mensagem, kMensagemSomatoriaPendenteSped);
    for (int tipo = 1; tipo <= 4; ++tipo) EXPECT_FALSE(fs::exists(CaminhoArquivoIn86(*sessao, tipo)));
    // a file without the statements takes nothing from them
    ConfiguracaoEcd semDemonstracoes = Configuracao('G');
    semDemonstracoes.Apuracao = false;
    EXPECT_TRUE(GeraEcd(*sessao, semDemonstracoes).Gerado);

    ASSERT_EQ(SomaSinteticas(*sessao), ResultadoSomatoria::Concluida);
    ASSERT_FALSE(SomatoriaPendenteAno(*sessao, sessao->FonteAtual, 2018, 0));
    const std::string a = Gera(Configuracao('G'), &r);
    ASSERT_TRUE(r.Gerado) << r.Mensagem << Relatorio();
    // December's I155 closings, signed (debit positive), by account
    std::map<std::string, double> saldos;
    bool dezembro = false;
    for (const auto& l : Linhas(a)) {
        const auto f = Campos(l);
        if (f[0] == "I150") dezembro = f.at(1) == "01122018";
        if (f[0] != "I155" || !dezembro) continue;
        std::string v = f.at(7);
        v[v.find(',')] = '.';
        saldos[f.at(1)] += (f.at(8) == "D" ? 1 : -1) * std::stod(v);
    }
    ASSERT_FALSE(Registros(a, "J100").empty());
    for (const auto& l : Registros(a, "J100")) {
        const auto f = Campos(l);
        SCOPED_TRACE(l);
        // the J100 code is the account number without its points ("TG." and the group for a group)
        double soma = 0;
        for (const auto& [conta, v] : saldos) {
            const std::string codigo = TrocaTexto(conta, ".", "");
            const std::string j = f.at(1).rfind("TG.", 0) == 0 ? f.at(1).substr(3) : f.at(1);
            if (codigo.rfind(j, 0) == 0 && conta.size() > j.size()) soma += v;
        }
        std::string v = f.at(9);
        v[v.find(',')] = '.';
        EXPECT_NEAR((f.at(10) == "D" ? 1 : -1) * std::stod(v), soma, 0.005);
    }
}

// ---- block K's K355 over periods closed more than once, or in one month only

// A company with revenue and rent in the months `movimento` that closes its result in the months
// `apuracoes`, each closing taking what the months since the previous one left.
class K355DoPeriodo : public EcdTeste {
protected:
    void Monta(const std::vector<int>& movimento, const std::vector<int>& apuracoes) {
        Abre(2018);
        ContasAteReceitas();
        Conta(kVendas, "3.1.0001", "VENDAS", "A", "C", 4);
        Conta(kDespesas, "3.2", "DESPESAS", "S", "D", 4);
        Conta(kAluguel, "3.2.0001", "ALUGUEL", "A", "D", 4);
        receita_.fill(0);
        aluguel_.fill(0);
        for (int m : movimento) {
            receita_[static_cast<size_t>(m)] = 1000.0 * m;
            aluguel_[static_cast<size_t>(m)] = 10.0 * m;
            Lancamento(m, 10, 1, "A", kCaixa, kVendas, receita_[static_cast<size_t>(m)]);
            Lancamento(m, 12, 1, "A", kAluguel, kCaixa, aluguel_[static_cast<size_t>(m)]);
        }
        int anterior = 0;
        std::map<int, std::pair<double, double>> apurado;
        for (int fim : apuracoes) {
            double r = 0, a = 0;
            for (int m = anterior + 1; m <= fim; ++m) {
                r += receita_[static_cast<size_t>(m)];
                a += aluguel_[static_cast<size_t>(m)];
            }
            anterior = fim;
            apurado[fim] = {r, a};
            CapaApuracao(fim, 28);
            if (r != 0) Lancamento(fim, 28, kLoteApuracaoEcd, "A", kVendas, kLucros, r);
            if (a != 0) Lancamento(fim, 28, kLoteApuracaoEcd, "A", kLucros, kAluguel, a);
        }
        Contabiliza();
        // what each closing stores: the amount it took out of each result row
        for (const auto& [fim, v] : apurado) {
            const int apur = db::PosicaoMesPlano(fim, db::ColunaMes::Apuracao);
            for (long c : {kVendas, kReceitas}) DefinePlano(c, apur, db::Valor(v.first));
            for (long c : {kAluguel, kDespesas}) DefinePlano(c, apur, db::Valor(v.second));
            DefinePlano(kResultado, apur, db::Valor(v.first - v.second));
        }
        apuracoes_ = apuracoes;
    }
    // What the closings of the months s to e took out of revenue and rent.
    std::pair<double, double> Apurado(int s, int e) const {
        std::pair<double, double> t{0, 0};
        int anterior = 0;
        for (int fim : apuracoes_) {
            for (int m = anterior + 1; m <= fim; ++m)
                if (fim >= s && fim <= e) {
                    t.first += receita_[static_cast<size_t>(m)];
                    t.second += aluguel_[static_cast<size_t>(m)];
                }
            anterior = fim;
        }
        return t;
    }
    std::array<double, 13> receita_{}, aluguel_{};
    std::vector<int> apuracoes_;
};

// Each period's K355 carries what every closing inside its months recorded, summed: closed every
// month, each quarter's is the sum of its three closings and the year's the sum of twelve; closed
// every quarter, the year's the sum of four; closed only on 31 March, the year's is March's.
TEST_F(K355DoPeriodo, SomaDasApuracoesDoPeriodo) {
    struct Caso {
        const char* nome;
        std::vector<int> movimento, apuracoes;
        bool trimestral;
    };
    const std::vector<int> ano{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    for (const Caso& k : {Caso{"mensal, trimestral", ano, ano, true}, Caso{"mensal, anual", ano, ano, false},
                          Caso{"trimestral, anual", ano, {3, 6, 9, 12}, false},
                          Caso{"só em 31/03, anual", {1, 2, 3}, {3}, false},
                          Caso{"só em 31/03, trimestral", {1, 2, 3}, {3}, true}}) {
        SCOPED_TRACE(k.nome);
        Monta(k.movimento, k.apuracoes);
        ConfiguracaoEcf c = BaseEcf();
        c.Cmb10[1] = k.trimestral ? 0 : 1;
        mensagens.Limpa();
        const ResultadoEcf r = GeraEcf(*sessao, c);
        ASSERT_TRUE(r.Gerado) << r.Mensagem << " " << ::testing::PrintToString(mensagens.Numeros());
        const std::string a = LeArquivo(r.Arquivo);
        const auto e = ValidaEcf(a);
        EXPECT_TRUE(e.empty()) << Juntos(e);
        std::string periodo;
        std::map<std::string, std::map<std::string, std::string>> k355;
        for (const auto& l : Linhas(a)) {
            const auto f = Campos(l);
            if (f[0] == "K030") periodo = f.at(3);
            if (f[0] == "K355") k355[periodo][f.at(1)] = f.at(3) + "|" + f.at(4);
        }
        std::vector<std::pair<std::string, std::pair<int, int>>> periodos;
        if (k.trimestral)
            for (int t = 1; t <= 4; ++t) periodos.push_back({"T0" + std::to_string(t), {3 * t - 2, 3 * t}});
        else
            periodos.push_back({"A00", {1, 12}});
        for (const auto& [codigo, meses] : periodos) {
            SCOPED_TRACE(codigo);
            const auto [receita, aluguel] = Apurado(meses.first, meses.second);
            if (receita == 0) {
                EXPECT_TRUE(k355[codigo].empty());
                continue;
            }
            EXPECT_EQ(k355[codigo]["3.1.0001"], Format(receita, "0.00") + "|C");
            EXPECT_EQ(k355[codigo]["3.2.0001"], Format(aluguel, "0.00") + "|D");
        }
    }
}

// The quarters without their closing name every closing of the year to undo first: the padlock
// opens no month at or after one with a closing in it.
TEST_F(K355DoPeriodo, TrimestresSemApuracaoNomeiamAsApuracoesADesfazer) {
    Monta({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {1, 12});
    ConfiguracaoEcf c = BaseEcf();
    c.Cmb10[1] = 0;
    const fs::path destino = CaminhoArquivoEcf(*sessao);
    RaizTemporaria::GravaBytes(destino, "anterior");
    mensagens.Limpa();
    const ResultadoEcf r = GeraEcf(*sessao, c);
    EXPECT_EQ(r.Mensagem, kMensagemTrimestresSemApuracao);
    ASSERT_EQ(mensagens.chamadas.back().numero, kMensagemTrimestresSemApuracao);
    EXPECT_EQ(mensagens.chamadas.back().textos.at(0), "T01, T02 e T03");
    EXPECT_EQ(mensagens.chamadas.back().textos.at(1), "28/01 e 28/12");
    EXPECT_NE(mensagens.chamadas.back().texto.find("desfaça todas as apurações do ano, da última para a primeira"),
              std::string::npos);
    EXPECT_EQ(LeArquivo(destino), "anterior");
    EXPECT_EQ(mensagens.chamadas.back().texto, MontaTextoMensagem(kMensagemTrimestresSemApuracao, "T01, T02 e T03",
                                                                  "28/01 e 28/12"));
}

// The demo company with its first quarter closed on 31/03 and the year on 31/12, its ECF
// quarterly: refused naming T02 and T03 and both closings. The way the message gives, followed
// through the routines of the windows it names: each closing undone, the last first; the months
// opened by the period's padlock (which a closing left in a closed month would refuse, 1459);
// the result closed at each quarter's end; the ECF is then written.
TEST(K355Demo, ApuracaoDeTrimestreAnteriorEntraNoCaminho) {
    SessaoDemo demo(12, 300);
    Sessao& s = demo.S();
    demo.mensagens.respostaPadrao = RespostaSim;
    ASSERT_TRUE(demo.ContabilizaMesAtual()) << LeArquivo(CaminhoRelatorioErros(s));
    ASSERT_TRUE(demo.ApuraMes(3)) << ::testing::PrintToString(demo.mensagens.Numeros());
    ASSERT_TRUE(demo.ApuraMes(12)) << ::testing::PrintToString(demo.mensagens.Numeros());
    const ConfiguracaoEcf c = LeConfiguracaoEcf(s);
    ASSERT_EQ(c.Cmb10[1], 0);  // "T = Trimestral"
    demo.mensagens.Limpa();
    ResultadoEcf r = GeraEcf(s, c);
    EXPECT_EQ(r.Mensagem, kMensagemTrimestresSemApuracao);
    ASSERT_EQ(demo.mensagens.chamadas.back().numero, kMensagemTrimestresSemApuracao);
    EXPECT_EQ(demo.mensagens.chamadas.back().textos.at(0), "T02 e T03");
    ASSERT_EQ(demo.mensagens.chamadas.back().textos.at(1), "31/03 e 31/12");

    for (int mes : {12, 3}) {
        SCOPED_TRACE(mes);
        ASSERT_NO_FATAL_FAILURE(DesapuraDemo(demo, mes));
    }
    {
        s.RetornoSelecao.clear();
        SelecaoPeriodo periodo(s);
        periodo.Carrega();
        periodo.PrimeiraAtivacao();
        periodo.Meses().SetSelection(1, 2, 12, 2);
        demo.mensagens.Limpa();
        ASSERT_EQ(periodo.AlternaCadeados(), SelecaoPeriodo::ResultadoCadeado::Alterado)
            << ::testing::PrintToString(demo.mensagens.Numeros());
    }
    ASSERT_NO_FATAL_FAILURE(ApuraTrimestresDemo(demo));
    demo.mensagens.Limpa();
    r = GeraEcf(s, c);
    ASSERT_TRUE(r.Gerado) << r.Mensagem << " " << ::testing::PrintToString(demo.mensagens.Numeros());
    const auto e = ValidaEcf(LeArquivo(r.Arquivo));
    EXPECT_TRUE(e.empty()) << Juntos(e);
}

// The ECD of the year whose only closing is on 31/03, the fiscal year ending on 31/12: the closing
// window would find nothing to close on 31/12, and the refusal says so and what to do instead.
TEST_F(K355DoPeriodo, EncerramentoDepoisDaUltimaApuracaoDizComoSair) {
    Monta({1, 2, 3}, {3});
    ResultadoEcd r;
    EXPECT_EQ(Gera(Configuracao('G'), &r), "");
    EXPECT_EQ(r.Mensagem, 5360);
    const std::string& texto = mensagens.chamadas.back().texto;
    EXPECT_NE(texto.find("se nada foi lançado nas contas de resultado depois da última apuração do período, elas estão "
                         "zeradas dessa apuração até 31/12/2018"),
              std::string::npos)
        << texto;
    EXPECT_NE(texto.find("desfaça então a última apuração"), std::string::npos) << texto;
}

}  // namespace
}  // namespace ledra::teste
