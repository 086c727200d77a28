// The way back into a month before the year's last closing, followed as a bookkeeper follows it:
// a year closed by quarters, an entry of February to correct, later one of May. Every step is
// what the person does next, the message it meets (the whole text read) and whether it works;
// every refusal names the next step the program accepts, by date and in that order (the entries made
// after a closing taken out first, the closings undone made again, the earliest first, each month's
// entries made after its closing typed again right after that closing), and following the texts
// word by word ends with the entry changed, the closings made again and every entry typed again
// from the list the texts name.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "core/CaminhoDoRegistro.h"
#include "core/Contabiliza.h"
#include "core/Datas.h"
#include "core/DiarioApuracoes.h"
#include "core/MesFechado.h"
#include "core/RegistroCaminhos.h"
#include "core/Textos.h"
#include "data/Localiza.h"
#include "data/RelatorioErros.h"
#include "entries/ComandosGrade.h"
#include "entries/ConfiguracaoUsuario.h"
#include "entries/Ficha.h"
#include "entries/GradeLancamentos.h"
#include "maintenance/Eliminacao.h"
#include "maintenance/Reorganizacao.h"
#include "periodic/Apuracao.h"
#include "periodic/Periodicos.h"
#include "posting/Processamento.h"
#include "platform/text/Formato.h"
#include "shell/SelecaoPeriodo.h"
#include "taxfiles/SaldosNaApuracao.h"
#include "periodic/CaminhoDeVoltaTeste.h"
#include "support/RelatorioErrosTeste.h"

namespace ledra::teste {
namespace {

using namespace ledra::grade;

// An entry of batch 995 as the list gives it, field by field as the card and the batch window
// take it: the date, the amount and the accounts as typed ("1.500,00", "2.1"), the document,
// the history lines (1 and 2 of the debit, 3 and 4 of the credit), the participant's code and
// each side's split ("01.001" and its amount typed).
struct Digitado {
    int mes = 0, dia = 0;
    std::string valor, debito, credito, documento;
    std::array<std::string, 5> historico{};
    long participante = 0;
    std::array<std::vector<std::pair<std::string, std::string>>, 3> centros{};
    bool contabilizado = true;  // as the list gives it
    std::string listadoSob;     // the block an entry taken out on an earlier way's word was first listed under
    bool loteComum = false;     // listed to go into an ordinary batch of its month, before its closing
    std::string ladoDestino;    // its side the list names as its closing's destination
    bool medida = false;        // listed to type with its closing's result (or balance) as made again
    long registro = 0;          // its number in the list
    long outroValorDe = 0;      // listed under that entry: its day and accounts, another amount
};

Digitado Dividendos();
Digitado AluguelRateado(int mes, int dia);

class CaminhoMesFechadoTeste : public CaminhoDeVoltaTeste {
protected:
    void SetUp() override {
        ApuracaoTeste::SetUp();
        Sessao& s = *sessao;
        s.DireitosUsuario = std::string(1199, ' ');
        s.DireitosUsuario[ID_SELECT_PERIODO - 1] = 'L';
        s.DireitosUsuario[kComandoEliminar - 1] = 'L';
        s.PeriodoAtual = "03/2024";
        s.DiasMesAtual = 31;
        visor.teste = this;
        s.VisorErros = &visor;
        // Each reading of the clock a second after the last: each box's list has a heading of its own.
        s.RelogioSistema = [this] {
            return static_cast<double>(SerialDeDia(2025, 3, 5)) + (14 * 3600 + 22 * 60 + segundos_++) / 86400.0;
        };
        // The card as a person sets it to type entries of batch 995 again: the document and the
        // centre boxes open, the texts kept as typed.
        OpcoesFicha& o = ConfiguracaoDoUsuario(s).Opcoes;
        o.DesativaDocumento = false;
        o.DesativaCentros = false;
        o.FormatoTexto = 0;
        for (const char* c : {"01.001", "01.002"}) IncluiCentro(c);
        Insere(*s.Fonte.TabParticipa, {{db::campos::Participa::Codigo, db::Valor(12)},
                                       {db::campos::Participa::Reduzido, db::Valor("ACIONISTA")}});
    }
    void TearDown() override {
        sessao->VisorErros = nullptr;
        sessao->RelogioSistema = nullptr;
        ApuracaoTeste::TearDown();
    }
    int segundos_ = 7;
    // The list file as the texts name it, with its folder.
    std::string Lista() const { return CaminhoListaAposApuracao(*sessao, sessao->FonteAtual).string(); }

    // The viewer: the file it showed, as it stood, and after how many boxes of the step.
    struct Visor : VisorRelatorioErros {
        CaminhoMesFechadoTeste* teste = nullptr;
        std::vector<std::string> arquivos;
        std::vector<std::vector<std::string>> vistos;
        std::vector<size_t> depoisDe;
        void MostraVerErros(Sessao& s) override {
            arquivos.push_back(s.RetornoSelecao);
            vistos.push_back(LinhasArquivo(s.RetornoSelecao));
            depoisDe.push_back(teste->mensagens.chamadas.size());
        }
    } visor;

    // The period chosen in Seleção > Período de lançamento.
    void Periodo(int mes) {
        Sessao& s = *sessao;
        s.MesAtual = mes;
        s.PeriodoAtual = MesAnoApuracao(s, mes);
        s.DiasMesAtual = UltimoDiaMes(s.PeriodoAtual);
    }
    // Types `d` into the insertion card of batch 995 of its month, saved and posted (or, with
    // `contabilizaNaFicha` off, saved unposted and posted with the batch window's tool), and relates
    // its participant through the batch window's tool. Answers the entry's number.
    // With `digitaComoListado`, an entry the list gives as unposted is saved unposted. With
    // `loteDigitacao`, into that batch of its month instead.
    bool contabilizaNaFicha = true;
    bool digitaComoListado = false;
    // Following a way with the closings made again into another account: an entry the list names
    // with a side that was its closing's destination is not typed again.
    bool outroDestino = false;
    int loteDigitacao = kLoteAposApuracao;
    // Every entry typed into batch 995 saved unposted, to post later.
    bool lote995SemContabilizar = false;
    long DigitaAposApuracao(const Digitado& d) {
        Sessao& s = *sessao;
        Periodo(d.mes);
        const bool semContabilizar =
            (digitaComoListado && !d.contabilizado) || (lote995SemContabilizar && loteDigitacao == kLoteAposApuracao);
        ConfiguracaoDoUsuario(s).Opcoes.ContabilizaInsercao = contabilizaNaFicha && !semContabilizar;
        Ficha f(s, loteDigitacao, true);
        f.PrimeiraAtivacao();
        f.NovoLancamentoFicha();
        f.SaiDia(std::to_string(d.dia), FormataDiaFicha(f.Dados.Dia));
        f.SaiDocumento(d.documento, f.Dados.Documento);
        f.SaiValor(d.valor, "");
        const std::array<std::string, 3> contas{"", d.debito, d.credito};
        for (int lado : {1, 2}) {
            if (contas[static_cast<size_t>(lado)].empty()) {
                f.MarcaLado(lado, false);
                continue;
            }
            EXPECT_TRUE(f.ValidaContaFicha(lado, 1, contas[static_cast<size_t>(lado)])) << contas[static_cast<size_t>(lado)];
        }
        for (int h = 1; h <= 4; ++h)
            f.SaiHistorico(h, d.historico[static_cast<size_t>(h)], f.Dados.Historico[static_cast<size_t>(h)], nullptr);
        for (int lado : {1, 2}) {
            const auto& centros = d.centros[static_cast<size_t>(lado)];
            if (centros.empty()) continue;
            // The split dialog: the centres picked, each amount typed on its row, OK.
            EXPECT_TRUE(f.VerificaCentro(lado));
            DistribuicaoLado& dist = f.Distribuicao(lado);
            dist.Ativa(s, f.Entrada());
            for (const auto& [centro, valor] : centros) {
                EXPECT_EQ(dist.Inserir(s, f.Dados.Codigo[static_cast<size_t>(lado)], {centro + "Centro " + centro}), 1)
                    << centro;
                EXPECT_TRUE(dist.EditaValor(dist.PrimeiraInserida, valor)) << valor;
            }
            EXPECT_TRUE(dist.Ok());
        }
        CampoFicha foco;
        EXPECT_EQ(f.ConfirmaFicha(foco), ResultadoConfirmacao::Gravado) << ::testing::PrintToString(mensagens.Numeros());
        const long registro = f.Dados.Registro;
        if (!contabilizaNaFicha && !semContabilizar) {
            EXPECT_TRUE(ContabilizaNaGrade(d.mes, registro, loteDigitacao));
        }
        if (d.participante) {
            mensagens.textosDigitados = {std::to_string(d.participante)};
            GradeLancamentos g(TipoGrade::Lote);
            EXPECT_TRUE(g.CarregaLote(s, loteDigitacao));
            const long linha = g.LinhaDoRegistro(1, registro);
            EXPECT_EQ(RelacionaParticipante(s, g, 1, {{linha, linha}}), 1);
        }
        return registro;
    }

    // The entries of the block of the list file whose heading begins with `sob`, read from its lines
    // as a person reads them to type them again.
    std::vector<Digitado> ListadosSob(const std::string& sob) {
        std::vector<Digitado> r;
        const auto blocos = BlocosLista(LinhasListaAposApuracao(*sessao));
        auto bloco = std::find_if(blocos.begin(), blocos.end(),
                                  [&](const std::vector<std::string>& b) { return b[0].rfind(sob + ", mensagem ", 0) == 0; });
        EXPECT_NE(bloco, blocos.end()) << "bloco " << sob;
        if (bloco == blocos.end()) return r;
        auto depois = [](const std::string& l, const std::string& marca) {
            const size_t i = l.find(marca);
            return i == std::string::npos ? std::string() : l.substr(i + marca.size());
        };
        auto ate = [](const std::string& t, const std::string& fim) { return t.substr(0, t.find(fim)); };
        for (size_t i = PrimeiraEntradaBloco(*bloco); i < bloco->size(); ++i) {
            const std::string& l = (*bloco)[i];
            // The entries already marked for deletion come apart, after those to type again.
            if (l.rfind("Lançamentos do lote 995 (após apuração) já marcados para exclusão", 0) == 0) break;
            if (l.rfind("    ", 0) != 0) {
                // "31/12/2024, lançamento 000123: valor 1.500,00; débito 2.1 Conta 2.1, crédito 1.1 Conta 1.1."
                Digitado d;
                d.dia = std::stoi(l.substr(0, 2));
                d.mes = std::stoi(l.substr(3, 2));
                d.registro = std::stol(ate(depois(l, ", lançamento "), ":"));
                d.valor = ate(depois(l, ": valor "), ";");
                d.debito = ate(depois(l, "; débito "), " ");
                d.credito = ate(depois(l, "crédito "), " ");
                r.push_back(d);
                continue;
            }
            Digitado& d = r.back();
            const std::string valor = depois(l, ": ");
            if (l.rfind("    Documento: ", 0) == 0) {
                d.documento = valor;
            } else if (l.rfind("    Histórico do ", 0) == 0) {
                const bool debito = l.rfind("    Histórico do débito", 0) == 0;
                const int linha = std::stoi(depois(l, ", linha ").substr(0, 1));
                d.historico[static_cast<size_t>((debito ? 0 : 2) + linha)] = valor;
            } else if (l == "    Não estava contabilizado quando listado.") {
                d.contabilizado = false;
            } else if (l.rfind("    Digite-o de novo num lote comum deste mês", 0) == 0) {
                d.loteComum = true;
            } else if (l.rfind("    A conta ", 0) == 0 && l.find(" recebeu o resultado da apuração de ") != std::string::npos) {
                d.ladoDestino = l.substr(12, l.find(" recebeu") - 12);
            } else if (l.rfind("    Ele leva adiante ", 0) == 0) {
                d.medida = true;
            } else if (l.rfind("    Tem o dia e as contas do lançamento ", 0) == 0) {
                d.outroValorDe = std::stol(depois(l, "do lançamento ").substr(0, 6));
            } else if (l.rfind("    Listado primeiro sob ", 0) == 0) {
                d.listadoSob = l.substr(25, 19);
            } else if (l.rfind("    Participante: ", 0) == 0) {
                d.participante = std::stol(valor);
            } else if (l.rfind("    Centros de custo do ", 0) == 0) {
                auto& centros = d.centros[l.rfind("    Centros de custo do débito", 0) == 0 ? 1 : 2];
                for (std::string resto = valor; !resto.empty();) {
                    const std::string parte = ate(resto, "; ");
                    centros.emplace_back(parte.substr(0, 6), parte.substr(7));
                    resto = parte.size() == resto.size() ? "" : resto.substr(parte.size() + 2);
                }
            } else {
                ADD_FAILURE() << "linha não lida: " << l;
            }
        }
        return r;
    }

    // An entry of batch 995 as stored, without its number, for comparing the entries typed again
    // with the ones taken out.
    using Guardado = std::tuple<int, int, std::string, std::string, long, long, double, std::string, std::string,
                                std::string, std::string, long, std::string, std::vector<std::string>>;
    std::vector<Guardado> LoteAposApuracao() {
        std::vector<Guardado> r;
        db::Tabela& t = *sessao->Fonte.TabLancamentos;
        t.Index("PrimaryKey");
        if (t.Vazia()) return r;
        std::vector<std::pair<long, Guardado>> lidos;
        for (t.MoveFirst(); !t.Eof(); t.MoveNext()) {
            if (t.Campo(L::Lote).ComoLong() != kLoteAposApuracao) continue;
            lidos.emplace_back(
                static_cast<long>(t.Campo(L::Registro).ComoLong()),
                Guardado{static_cast<int>(t.Campo(L::Mes).ComoLong()), static_cast<int>(t.Campo(L::Dia).ComoLong()),
                         t.Campo(L::Documento).ComoTexto(), t.Campo(L::DebCred).ComoTexto(),
                         static_cast<long>(t.Campo(L::Debite).ComoLong()),
                         static_cast<long>(t.Campo(L::Credite).ComoLong()), t.Campo(L::Valor).ComoDouble(),
                         t.Campo(L::HstDebi1).ComoTexto(), t.Campo(L::HstDebi2).ComoTexto(),
                         t.Campo(L::HstCred1).ComoTexto(), t.Campo(L::HstCred2).ComoTexto(),
                         static_cast<long>(t.Campo(L::Participante).ComoLong()), t.Campo(L::Contabilizado).ComoTexto(),
                         std::vector<std::string>{}});
        }
        for (auto& [registro, g] : lidos) {
            std::get<13>(g) = Divisoes(registro);
            r.push_back(g);
        }
        std::sort(r.begin(), r.end());
        return r;
    }

    // The chart's and the centres' figures: the opening and each month's debits, credits, closing
    // and budget of every row, by account (and centre).
    using Figuras = std::map<std::pair<long, std::string>, std::vector<double>>;
    Figuras FigurasDoAno() {
        Figuras r;
        db::Tabela& p = Plano();
        p.Index("PrimaryKey");
        for (p.MoveFirst(); !p.Eof(); p.MoveNext()) {
            std::vector<double>& f = r[{static_cast<long>(p.Campo(P::Codigo).ComoLong()), ""}];
            f.push_back(p.Campo(P::SaldoInicial).ComoDouble());
            for (int m = 1; m <= 12; ++m)
                for (db::ColunaMes c : {db::ColunaMes::Debito, db::ColunaMes::Credito, db::ColunaMes::Apuracao,
                                        db::ColunaMes::Previsto})
                    f.push_back(p.Campo(db::PosicaoMesPlano(m, c)).ComoDouble());
        }
        db::Tabela& c = *sessao->Fonte.TabSaldosCentro;
        c.Index("PrimaryKey");
        for (c.MoveFirst(); !c.Eof(); c.MoveNext()) {
            std::vector<double>& f =
                r[{static_cast<long>(c.Campo(SC::Codigo).ComoLong()), c.Campo(SC::Centro).ComoTexto()}];
            f.push_back(c.Campo(SC::SaldoInicial).ComoDouble());
            for (int m = 1; m <= 12; ++m)
                for (db::ColunaMes k : {db::ColunaMes::Debito, db::ColunaMes::Credito, db::ColunaMes::Apuracao,
                                        db::ColunaMes::Previsto})
                    f.push_back(c.Campo(db::PosicaoMesSaldoCentros(m, k)).ComoDouble());
        }
        return r;
    }
    // The position of a month's figure in a row of FigurasDoAno.
    static size_t Figura(int mes, db::ColunaMes coluna) { return 1 + 4 * static_cast<size_t>(mes - 1) + static_cast<size_t>(coluna); }
    // The figures of `depois` that differ from `antes`, one a line, as a person compares them.
    static std::string Diferencas(const Figuras& antes, const Figuras& depois) {
        static const char* const colunas[] = {"débitos", "créditos", "apuração", "previsto"};
        std::string r;
        for (const auto& [chave, figuras] : depois) {
            const auto a = antes.find(chave);
            for (size_t i = 0; i < figuras.size(); ++i) {
                const double era = a == antes.end() || i >= a->second.size() ? 0 : a->second[i];
                if (std::abs(era - figuras[i]) < 1e-9) continue;
                r += "conta " + std::to_string(chave.first) + (chave.second.empty() ? "" : " centro " + chave.second) +
                     (i == 0 ? std::string(", saldo inicial") : ", mês " + std::to_string((i - 1) / 4 + 1) + ", " + colunas[(i - 1) % 4]) +
                     ": " + Format(era, "0.00") + " -> " + Format(figuras[i], "0.00") + "\n";
            }
        }
        for (const auto& [chave, figuras] : antes)
            if (!depois.count(chave)) r += "conta " + std::to_string(chave.first) + " " + chave.second + " sumiu\n";
        return r;
    }
    // A split entry of January on the rent, as the year's first: the expense groups keep centre rows
    // from the first closing on, as a company that splits its expenses has them.
    void AluguelDeJaneiro() { Posta(1, kAluguel, kCaixa, 100, {{"01.001", 60}, {"01.002", 40}}); }

    // The batch window of month `mes` on entry `registro`: the posting tool on its row (unposts a
    // posted entry, posts an unposted one).
    bool ContabilizaNaGrade(int mes, long registro, int lote = 1) {
        sessao->MesAtual = mes;
        GradeLancamentos g(TipoGrade::Lote);
        if (!g.CarregaLote(*sessao, lote)) return false;
        const long linha = g.LinhaDoRegistro(1, registro);
        return ContabilizaLinhas(*sessao, g, 1, {{linha, linha}}, linha, lote, false) == 1;
    }
    // The marking tool on the entry's row of the batch window of month `mes`.
    bool MarcaNaGrade(int mes, long registro, int lote) {
        sessao->MesAtual = mes;
        GradeLancamentos g(TipoGrade::Lote);
        if (!g.CarregaLote(*sessao, lote)) return false;
        const long linha = g.LinhaDoRegistro(1, registro);
        return MarcaLinhasDelecao(*sessao, g, 1, {{linha, linha}}, linha, lote) == 1;
    }
    // Ferramentas > Eliminar registros, tab Lançamentos, "Mês ativo", "Executar".
    bool EliminaMesAtivo() {
        Eliminacao e(*sessao);
        EscopoEliminacao escopo;
        escopo.Opcao = OpcaoMesAtivo;
        return e.Executa(EliminarLancamentos, escopo) == ResultadoManutencao::Concluido && e.QuantidadeEliminada > 0;
    }
    bool Existe(long registro) { return LocalizaLancamento(*sessao, 1, registro, 0, 0, -1, true); }
    // The value typed into the entry's row of the batch window of month `mes`.
    bool EditaValor(int mes, long registro, const std::string& valor, int lote = 1) {
        sessao->MesAtual = mes;
        GradeLancamentos g(TipoGrade::Lote);
        if (!g.CarregaLote(*sessao, lote)) return false;
        return GravaEdicao(*sessao, g, g.LinhaDoRegistro(1, registro), 9, valor, lote);
    }
    double ValorDe(long registro) {
        db::Tabela& t = *sessao->Fonte.TabLancamentos;
        t.Index("PrimaryKey");
        t.Seek("=", {db::Valor(registro)});
        return t.Campo(L::Valor).ComoDouble();
    }
    std::string ContabilizadoDe(long registro) {
        db::Tabela& t = *sessao->Fonte.TabLancamentos;
        t.Index("PrimaryKey");
        t.Seek("=", {db::Valor(registro)});
        return t.Campo(L::Contabilizado).ComoTexto();
    }

    struct Passo {
        std::string nome;
        std::function<bool()> faz;
        int mensagem;       // the refusal met (0: none, and the step works)
        std::string texto;  // its whole text; "{sob}" stands for the moment of the list's block it names
    };
    std::string sob;    // the moment of the block of the list the last refusal named
    std::string texto;  // the last refusal's text
    // Runs the steps in order: a refusal shows its text once and the step does nothing; a step
    // without one works and meets no refusal on the way into a closed month. A refusal that names
    // a block of the list names the last one, headed by its moment (and by the number of the box
    // that wrote it: a box whose entries stand listed unchanged there names that block again).
    void Percorre(const std::vector<Passo>& passos) {
        static const std::vector<int> recusas{204, 1459, 1460, 1461, 1463, 1472, 5620, 5621, kMsgApuracaoAntesDoFimDoMes};
        for (const Passo& p : passos) {
            SCOPED_TRACE(p.nome);
            mensagens.Limpa();
            const bool funcionou = p.faz();
            std::vector<const ServicoMensagensRoteiro::Chamada*> vistas;
            for (const auto& c : mensagens.chamadas)
                if (std::find(recusas.begin(), recusas.end(), c.numero) != recusas.end()) vistas.push_back(&c);
            if (p.mensagem == 0) {
                EXPECT_TRUE(funcionou);
                EXPECT_TRUE(vistas.empty()) << vistas.front()->texto;
                continue;
            }
            EXPECT_FALSE(funcionou);
            ASSERT_EQ(vistas.size(), 1u) << ::testing::PrintToString(mensagens.Numeros());
            EXPECT_EQ(vistas[0]->numero, p.mensagem);
            std::string esperado = p.texto;
            if (esperado.find("{sob}") != std::string::npos) {
                const std::string& texto = vistas[0]->texto;
                const size_t i = texto.find(", sob ");
                ASSERT_NE(i, std::string::npos) << texto;
                sob = texto.substr(i + 6, 19);
                for (size_t k; (k = esperado.find("{sob}")) != std::string::npos;) esperado.replace(k, 5, sob);
                const auto blocos = BlocosLista(LinhasListaAposApuracao(*sessao));
                ASSERT_FALSE(blocos.empty());
                EXPECT_EQ(blocos.back()[0].rfind(sob + ", mensagem ", 0), 0u) << blocos.back()[0];
            }
            EXPECT_EQ(vistas[0]->texto, esperado);
            texto = vistas[0]->texto;
        }
    }

    // The end of a way back as `caminho` words it, followed word by word from its first "faça de
    // novo" (or the entries it has typed into an ordinary batch before that): each closing it names
    // made again in the order it names them, and each entry of batch 995 it names typed again from
    // the lines of the list's block `bloco`, where the text puts it (those of the month it names,
    // or all of them where it names none).
    // The entries a text names by number ("o lançamento 000123 de 31/12/2024 no valor de ...", "os
    // lançamentos 000123 de ... e 000130 de ..."), in its order.
    static std::vector<long> NumerosNomeados(const std::string& texto) {
        std::vector<long> r;
        const std::regex numero(R"((\d{6}) de \d\d/\d\d/\d{4} no valor de)");
        for (auto i = std::sregex_iterator(texto.begin(), texto.end(), numero); i != std::sregex_iterator(); ++i)
            r.push_back(std::stol((*i)[1]));
        return r;
    }
    // The posting tool on each entry `texto` names, in the batch of its month that holds it.
    void ContabilizaNomeados(const std::string& texto) {
        const std::vector<long> numeros = NumerosNomeados(texto);
        ASSERT_FALSE(numeros.empty()) << texto;
        for (long r : numeros) {
            const Estado e = EstadoDe(r);
            ASSERT_TRUE(e.existe) << r;
            ASSERT_FALSE(e.contabilizado) << r;
            Periodo(e.mes);
            ASSERT_TRUE(ContabilizaNaGrade(e.mes, r, LoteDe(r))) << r;
        }
    }
    long LoteDe(long registro) {
        db::Tabela& t = *sessao->Fonte.TabLancamentos;
        t.Index("PrimaryKey");
        t.Seek("=", {db::Valor(registro)});
        return t.NoMatch() ? 0 : static_cast<long>(t.Campo(L::Lote).ComoLong());
    }
    // How many times the closings met the question of entries typed again unposted (each answered
    // as the test's script says; unanswered, the script's "Sim" is no Ok, and the closing stops).
    int perguntasSemCopias = 0;
    // A closing of the way made again: one stopped by that question has the entries it names posted
    // first, as it says, and is made again.
    bool FazDeNovo(int mes) {
        const size_t antes = mensagens.chamadas.size();
        if (Executa(mes, ModoApurar)) return true;
        const auto& c = mensagens.chamadas;
        auto q = std::find_if(c.begin() + static_cast<long>(antes), c.end(),
                              [](const auto& x) { return x.numero == kMsgApuracaoSemCopias; });
        if (q == c.end()) return false;
        ++perguntasSemCopias;
        const std::string pergunta = q->texto;
        ContabilizaNomeados(pergunta);
        return Executa(mes, ModoApurar);
    }
    // When set, each entry of batch 995 the way types is first given what its lines say to type
    // then (false: nothing to type).
    std::function<bool(Digitado&)> comoALinhaDiz;
    void SegueFazerDeNovo(const std::string& caminho, const std::string& bloco) {
        // Those to type into an ordinary batch before the first closing come first, and the entries
        // typed again unposted to post before it.
        size_t inicio = std::min(caminho.find("faça de novo"), caminho.find("digite de novo num lote comum"));
        if (const size_t postar = caminho.find("de novo sem contabilizar: contabilize-"); postar < inicio) {
            const size_t antes = caminho.rfind("; ", postar);
            inicio = antes == std::string::npos ? 0 : antes + 2;
        }
        ASSERT_NE(inicio, std::string::npos) << caminho;
        // A way without entries to type again names no block of the list.
        const std::vector<Digitado> listados = caminho.find("digite de novo no lote 995") != std::string::npos ||
                                                       caminho.find("digite de novo num lote comum") != std::string::npos
                                                   ? ListadosSob(bloco)
                                                   : std::vector<Digitado>{};
        std::string resto = caminho.substr(inicio);
        while (!resto.empty()) {
            const size_t fim = resto.find("; ");
            const std::string clausula = resto.substr(0, fim);
            resto = fim == std::string::npos ? "" : resto.substr(fim + 2);
            SCOPED_TRACE(clausula);
            // Entries named by number: only those of the block are typed.
            const std::vector<long> nomeados = NumerosNomeados(clausula);
            auto nomeado = [&](const Digitado& d) {
                return nomeados.empty() || std::find(nomeados.begin(), nomeados.end(), d.registro) != nomeados.end();
            };
            if (clausula.find("de novo sem contabilizar: contabilize-") != std::string::npos) {
                ASSERT_NO_FATAL_FAILURE(ContabilizaNomeados(clausula));
            } else if (clausula.find("digite de novo num lote comum") != std::string::npos) {
                // Into an ordinary batch of its month, before that month's closing is made again.
                const std::regex mes(R"(num lote comum de (\d\d)/\d{4})");
                std::smatch m;
                ASSERT_TRUE(std::regex_search(clausula, m, mes));
                loteDigitacao = 1;
                for (const Digitado& d : listados)
                    if (d.loteComum && d.mes == std::stoi(m[1]) && nomeado(d)) DigitaAposApuracao(d);
                loteDigitacao = kLoteAposApuracao;
            } else if (clausula.find("digite de novo no lote 995") != std::string::npos) {
                const std::regex mes(R"(de (\d\d)/\d{4}\.?$)");
                std::smatch m;
                const int deQual = std::regex_search(clausula, m, mes) ? std::stoi(m[1]) : 0;
                for (Digitado d : listados)
                    if (!d.loteComum && (!deQual || d.mes == deQual) && nomeado(d) &&
                        !(outroDestino && !d.ladoDestino.empty())) {
                        if (comoALinhaDiz && !comoALinhaDiz(d)) continue;
                        DigitaAposApuracao(d);
                    }
            } else if (clausula.find("faça de novo") != std::string::npos) {
                const std::regex data(R"(\d\d/(\d\d)/\d{4})");
                for (auto i = std::sregex_iterator(clausula.begin(), clausula.end(), data); i != std::sregex_iterator(); ++i)
                    EXPECT_TRUE(FazDeNovo(std::stoi((*i)[1]))) << (*i)[0];
            }
        }
    }

    // ---- a way asked for again

    // The book of a way asked for again: a year closed by quarters, February's salary of
    // `fevereiro` (the correction makes it 350,00), January's rent split; after each closing and
    // before the next, its entries of batch 995 typed as a person types them: March's rent with its
    // document, split over two centres; June's dividends with a document, two history lines and
    // the shareholder; December's rent and a bonus of 777,77 (this one left out when not `bonus`).
    struct LivroTrimestral {
        long fevereiro = 0, marco = 0, junho = 0, dezembro = 0, gratificacao = 0;
        long agosto = 0;  // August's salary
    };
    static Digitado GratificacaoDeDezembro() {
        Digitado d;
        d.mes = 12;
        d.dia = 31;
        d.valor = "777,77";
        d.debito = "4.1";
        d.credito = "1.1";
        d.documento = "RPA 12";
        d.historico = {"", "Gratificação", "de dezembro", "Gratificação", ""};
        return d;
    }
    // With `dezembroAntes`, December's rent and bonus (which the ECD condemns in batch 995: the
    // year's last closing's month) go into an ordinary batch before December's closing, as the ways
    // have them typed again.
    LivroTrimestral MontaLivroTrimestral(double fevereiro, bool bonus = true, bool dezembroAntes = false) {
        LivroTrimestral l;
        AluguelDeJaneiro();
        for (int m = 1; m <= 12; ++m) {
            Posta(m, kCaixa, kVendas, 1000 + m);
            const long salario = Posta(m, kSalarios, kCaixa, 200 + m);
            if (m == 8) l.agosto = salario;
        }
        l.fevereiro = Posta(2, kSalarios, kCaixa, fevereiro);
        Digitado junho = Dividendos();
        junho.mes = 6;
        junho.dia = 30;
        EXPECT_TRUE(Executa(3, ModoApurar));
        l.marco = DigitaAposApuracao(AluguelRateado(3, 31));
        EXPECT_TRUE(Executa(6, ModoApurar));
        l.junho = DigitaAposApuracao(junho);
        EXPECT_TRUE(Executa(9, ModoApurar));
        if (dezembroAntes) loteDigitacao = 1;
        auto dezembro = [&] {
            l.dezembro = DigitaAposApuracao(AluguelRateado(12, 31));
            if (bonus) l.gratificacao = DigitaAposApuracao(GratificacaoDeDezembro());
        };
        if (dezembroAntes) dezembro();
        loteDigitacao = kLoteAposApuracao;
        EXPECT_TRUE(Executa(12, ModoApurar));
        if (!dezembroAntes) dezembro();
        EXPECT_EQ(Meses(), "SSSSSSSSSSSS");
        return l;
    }

    // The same year without entries of batch 995 (as most books are), closed on the last day of
    // each month of `apuracoes`. Answers February's salary.
    long MontaLivroSemLote995(double fevereiro, const std::vector<int>& apuracoes) {
        AluguelDeJaneiro();
        for (int m = 1; m <= 12; ++m) {
            Posta(m, kCaixa, kVendas, 1000 + m);
            Posta(m, kSalarios, kCaixa, 200 + m);
        }
        const long salario = Posta(2, kSalarios, kCaixa, fevereiro);
        for (int m : apuracoes) EXPECT_TRUE(Executa(m, ModoApurar)) << m;
        EXPECT_EQ(Meses(), "SSSSSSSSSSSS");
        return salario;
    }

    // What a book ends with: every figure of every account and centre, every entry of batch 995.
    struct Livro {
        Figuras figuras;
        std::vector<Guardado> lote995;
    };
    // The book as it ends: the same as `corrigido`, corrected before its closings, to the cent;
    // its closings (`periodos`, the closing window's flags) and padlocks as they were; February's
    // salary made 350,00.
    void TerminaComo(const Livro& corrigido, long fevereiro, const std::string& periodos = "001001001001") {
        EXPECT_EQ(Diferencas(corrigido.figuras, FigurasDoAno()), "");
        EXPECT_EQ(LoteAposApuracao(), corrigido.lote995);
        EXPECT_EQ(ValorDe(fevereiro), 350);
        EXPECT_EQ(ContabilizadoDe(fevereiro), "S");
        EXPECT_EQ(PeriodosApurados(*sessao), periodos);
        EXPECT_EQ(Meses(), "SSSSSSSSSSSS");
        EXPECT_TRUE(erros.registros.empty());
    }

    // The one box among the refusals `faz` met, whose text names a block of the list (its heading
    // in `sob`, empty when it names none).
    struct Recusa {
        int numero = 0;
        std::string texto, sob;
    };
    Recusa Recusada(const std::function<bool()>& faz) {
        static const std::vector<int> recusas{204, 1459, 1460, 1461, 1463, 1472, 5620, 5621};
        mensagens.Limpa();
        Recusa r;
        EXPECT_FALSE(faz());
        for (const auto& c : mensagens.chamadas) {
            if (std::find(recusas.begin(), recusas.end(), c.numero) == recusas.end()) continue;
            EXPECT_EQ(r.numero, 0) << "duas recusas";
            r.numero = c.numero;
            r.texto = c.texto;
        }
        const size_t i = r.texto.find(", sob ");
        if (i != std::string::npos) r.sob = r.texto.substr(i + 6, 19);
        return r;
    }
    // The change of February tried: the batch window's posting tool on its salary.
    Recusa TentaFevereiro(long fevereiro) {
        return Recusada([this, fevereiro] { return ContabilizaNaGrade(2, fevereiro); });
    }

    // The numbers of the entries the block `sob` lists (to type again, or apart as marked), in
    // its order.
    std::vector<long> NumerosSob(const std::string& sob) {
        std::vector<long> r;
        for (const auto& b : BlocosLista(LinhasListaAposApuracao(*sessao))) {
            if (b[0].rfind(sob + ", mensagem ", 0) != 0) continue;
            const std::regex numero(R"(^\d\d/\d\d/\d{4}, lançamento (\d{6}): )");
            std::smatch m;
            for (const std::string& l : b)
                if (std::regex_search(l, m, numero)) r.push_back(std::stol(m[1]));
        }
        return r;
    }
    // The lines of the block `sob` under the heading of the entries already marked for deletion.
    std::vector<std::string> MarcadosSob(const std::string& sob) {
        for (const auto& b : BlocosLista(LinhasListaAposApuracao(*sessao))) {
            if (b[0].rfind(sob + ", mensagem ", 0) != 0) continue;
            for (size_t i = 0; i < b.size(); ++i)
                if (b[i].rfind("Lançamentos do lote 995 (após apuração) já marcados para exclusão", 0) == 0)
                    return std::vector<std::string>(b.begin() + static_cast<long>(i) + 1, b.end());
        }
        return {};
    }
    struct Estado {
        bool existe = false;
        int mes = 0;
        bool contabilizado = false, marcado = false;
    };
    Estado EstadoDe(long registro) {
        Estado e;
        db::Tabela& t = *sessao->Fonte.TabLancamentos;
        t.Index("PrimaryKey");
        t.Seek("=", {db::Valor(registro)});
        if (t.NoMatch()) return e;
        e.existe = true;
        e.mes = static_cast<int>(t.Campo(L::Mes).ComoLong());
        e.contabilizado = t.Campo(L::Contabilizado).ComoTexto() == "S";
        e.marcado = t.Campo(L::Deletado).ComoTexto() == "S";
        return e;
    }
    // The entries of batch 995 of month `mes`, by number.
    std::vector<long> NumerosDoLote995(int mes) {
        std::vector<long> r;
        for (const auto& l : Lote(mes, kLoteAposApuracao)) r.push_back(l.registro);
        return r;
    }
    // The batch window's tools as the way names them, on each entry of `registros` the journal
    // holds: unposted (when posted) and marked for deletion (when not yet); with `eliminar`, each
    // month's then eliminated (Ferramentas > Eliminar registros, Mês ativo).
    void TiraDoLote995(const std::vector<long>& registros, bool eliminar = true) {
        std::map<int, std::vector<long>> porMes;
        for (long r : registros)
            if (const Estado e = EstadoDe(r); e.existe) porMes[e.mes].push_back(r);
        for (const auto& [mes, deste] : porMes) {
            Periodo(mes);
            for (long r : deste) {
                if (EstadoDe(r).contabilizado) {
                    ASSERT_TRUE(ContabilizaNaGrade(mes, r, kLoteAposApuracao)) << r;
                }
                if (!EstadoDe(r).marcado) {
                    ASSERT_TRUE(MarcaNaGrade(mes, r, kLoteAposApuracao)) << r;
                }
            }
            if (eliminar) {
                ASSERT_TRUE(EliminaMesAtivo()) << mes;
            }
        }
    }
    // The way `caminho` to change February, followed word by word from its block `sob`: the entries
    // it names taken out, the closings it names undone in its order, the months it names opened by
    // the padlock, February's salary made 350,00 (or the entry `fevereiro` of month `mes` made
    // `valor`), then the closings made again and the entries typed again from the block's lines
    // where it puts them.
    void SegueCaminho(const std::string& caminho, const std::string& sob, long fevereiro, int mes = 2,
                      const std::string& valor = "350,00") {
        SCOPED_TRACE(caminho);
        ASSERT_NO_FATAL_FAILURE(SegueAteAMudanca(caminho, sob, fevereiro, mes, valor));
        ASSERT_NO_FATAL_FAILURE(SegueFazerDeNovo(caminho, sob));
    }
    // The same way followed up to the change itself, and left there.
    void SegueAteAMudanca(const std::string& caminho, const std::string& sob, long fevereiro, int mes = 2,
                          const std::string& valor = "350,00") {
        if (caminho.find("tire antes") != std::string::npos) {
            ASSERT_NO_FATAL_FAILURE(TiraDoLote995(NumerosSob(sob)));
        }
        const std::regex data(R"(\d\d/(\d\d)/\d{4})");
        std::smatch m;
        if (std::regex_search(caminho, m, std::regex(R"(desfaça(?: antes)?(?:, nesta ordem,)? (?:a apuração|as apurações) de ([^(]*) \()"))) {
            const std::string datas = m[1];
            for (auto i = std::sregex_iterator(datas.begin(), datas.end(), data); i != std::sregex_iterator(); ++i)
                ASSERT_TRUE(Executa(std::stoi((*i)[1]), ModoDesapurar)) << (*i)[0];
        }
        ASSERT_TRUE(std::regex_search(caminho, m, std::regex(R"(abra (?:os meses|o mês) ([0-9, e]+)/\d{4} pelo cadeado)")));
        const std::string meses = m[1];
        ASSERT_TRUE(Cadeado(std::stoi(meses.substr(0, 2)), std::stoi(meses.substr(meses.size() - 2))));
        if (!fevereiro) return;  // a way that changes nothing itself
        ASSERT_TRUE(ContabilizaNaGrade(mes, fevereiro));
        ASSERT_TRUE(EditaValor(mes, fevereiro, valor));
        ASSERT_TRUE(ContabilizaNaGrade(mes, fevereiro));
    }
    void TodosEliminadosPeloPrimeiroTexto(bool desfeitas);

    // ---- a book whose quarters close into 2.2, moved on by hand in batch 995

    static constexpr long kTransitoria = 12;
    // 2.2 declared `natureza`, January's rent and, each month up to `ate`, a sale of 1.000,00 plus
    // the month and a salary of 200,00 plus the month (each salary's number in `salarios`, by
    // month); then February's salary of 300,00, to change: its number.
    long LivroDaTransitoria(double natureza, int ate, std::map<int, long>* salarios = nullptr) {
        Conta(kTransitoria, "2.2", "A", "C");
        DefinePlano(kTransitoria, P::NaturezaSped, db::Valor(natureza));
        AluguelDeJaneiro();
        for (int m = 1; m <= ate; ++m) {
            Posta(m, kCaixa, kVendas, 1000 + m);
            const long salario = Posta(m, kSalarios, kCaixa, 200 + m);
            if (salarios) (*salarios)[m] = salario;
        }
        return Posta(2, kSalarios, kCaixa, 300);
    }
    // A transfer of the result in batch 995 on its quarter's closing day.
    static Digitado Transferencia(int mes, double valor, const std::string& debito, const std::string& credito) {
        Digitado d;
        d.mes = mes;
        d.dia = mes == 6 || mes == 9 ? 30 : 31;
        d.valor = Format(valor, "#,##0.00");
        d.debito = debito;
        d.credito = credito;
        d.historico = {"", "Resultado do trimestre", "", "Resultado do trimestre", ""};
        return d;
    }
    // The closing of month `m` into 2.2, on its last day.
    bool ApuraNaTransitoria(int m) {
        ParametrosApuracao p = Parametros(m);
        p.ContaResultado = "2.2";
        p.Dia = std::to_string(UltimoDiaMes(MesAnoApuracao(*sessao, m)));
        return ExecutaApuracao(*sessao, p);
    }
    // A revenue typed in batch 995 after the closing of its month, followed on the road `pela204`.
    struct CasoDeReceita {
        const char* nome;
        int mes, dia;
        bool pela204;
        bool loteComum;
    };
    void ReceitaAposApuracao(const CasoDeReceita& k);
    // A year closed on 31/03, with June's rent split to a centre whose row's June debits have
    // drifted from the account's: June's closing is refused and tells to recover the balances.
    void JunhoComCentroDesencontrado() {
        Posta(3, kCaixa, kVendas, 1000);
        ASSERT_TRUE(Executa(3, ModoApurar));
        Periodo(6);
        Posta(6, kAluguel, kCaixa, 100, {{"01.001", 100}});
        ASSERT_NO_FATAL_FAILURE(AumentaDebitoDoCentro(kAluguel, "01.001", 6, 50));
    }
    // Every entry of batch 995 of the book `l` taken out and every closing undone: the change of
    // February tried names the four entries to type again (each listed first under `listadosSob`,
    // when given) and every closing to make again; followed, the book ends as `corrigido`.
    void SegueComTodosTirados(const Livro& corrigido, const LivroTrimestral& l, const std::string& listadosSob = "");
    // With 31/12 and 30/09 undone and December's entries taken out: the undo of 30/06 refused (204,
    // `junho`, which names the rest of the way: 31/03 undone too, the padlock, every closing made
    // again), the entries it lists taken out, 30/06 and 31/03 undone.
    void DesfazJunhoEMarcoPela204(Recusa& junho);
};

// The book corrected before its closings, built on a company of its own: what every way asked for
// again must end equal to.
class LivroCorrigidoAntes : public CaminhoMesFechadoTeste {
public:
    void TestBody() override {}
    Livro Monta(bool bonus) {
        return Corrigido([&] { MontaLivroTrimestral(350, bonus, true); });
    }
    // The same with February's salary left at `fevereiro`.
    Livro MontaCom(double fevereiro) {
        return Corrigido([&] { MontaLivroTrimestral(fevereiro, true, true); });
    }
    Livro MontaSemLote995(const std::vector<int>& apuracoes) {
        return Corrigido([&] { MontaLivroSemLote995(350, apuracoes); });
    }

private:
    Livro Corrigido(const std::function<void()>& monta) {
        SetUp();
        Livro l;
        if (!HasFatalFailure()) {
            monta();
            l = {FigurasDoAno(), LoteAposApuracao()};
        }
        TearDown();
        return l;
    }
};

const std::string kDesapuracao = " (Processo > Apuração de resultado, aba Desapuração)";
// " e, feita a alteração, faça de novo ..." of a quarterly year whose December holds one entry the
// ECD condemns in batch 995 (typed again in an ordinary batch before December's closing).
const std::string kRefazerComUmDeDezembro =
    " e, feita a alteração, faça de novo, nesta ordem, as apurações de 31/03/2024, 30/06/2024 e 30/09/2024 (Processo > "
    "Apuração de resultado); depois digite de novo num lote comum de 12/2024 o lançamento listado, com a data listada, "
    "antes de fazer de novo a apuração de 31/12/2024; depois faça de novo a apuração de 31/12/2024 (Processo > "
    "Apuração de resultado).";
// The line of an entry of December the list gives to type again in an ordinary batch.
const std::string kLinhaLoteComumDezembro =
    "    Digite-o de novo num lote comum deste mês, com a data listada, antes de fazer de novo a apuração de 31/12/2024, "
    "e não no lote 995: lá ele deixa a conta com saldo depois da apuração, e a ECD aponta o saldo.";
const std::string kCadeado = " pelo cadeado do período (Seleção > Período de lançamento)";
const std::string kQuatro = "31/12/2024, 30/09/2024, 30/06/2024 e 31/03/2024";
const std::string kRefazerQuatro =
    " e, feita a alteração, faça de novo, nesta ordem, as apurações de 31/03/2024, 30/06/2024, 30/09/2024 e "
    "31/12/2024 (Processo > Apuração de resultado)";
const std::string kDeMarco = "03, 04, 05, 06, 07, 08, 09, 10, 11 e 12/2024";
const std::string kPorMes = "Processo > Apuração de resultado, aba Desapuração, escolhendo o mês de cada uma";
// The way the program accepts to take entries of batch 995 out of a month, after "escolha 12/2024
// em Seleção > Período de lançamento, " or "para cada um desses meses, escolha-o ...".
std::string Tirar(const std::string& o) {
    return "abra o lote 995 (Processo > Lançamentos após apuração, linha do lote 995, Abrir lote), pressione Editar, "
           "descontabilize-" + o + " e marque-" + o + " para exclusão (ferramentas Contabilizar e Deleção) e elimine-" +
           o + " em Ferramentas > Manutenção de arquivos > Eliminar registros (aba Lançamentos, Mês ativo)";
}
// The undo of 30/06 while the closings of 30/09 and 31/12 stand.
const std::string kPosterioresAJunho =
    "Existe apuração do resultado em mês posterior a 06/2024: desfaça antes, nesta ordem, as apurações de "
    "31/12/2024 e 30/09/2024 (" + kPorMes + "); quando a apuração de 06/2024 estiver feita de novo, faça de novo, "
    "nesta ordem, as apurações de 30/09/2024 e 31/12/2024 (Processo > Apuração de resultado).";

// " e, feita a alteração, faça de novo ..." as a way that changes nothing itself words it: " e faça de novo ...".
std::string SemAlteracao(const std::string& refazer) {
    const std::string feita = " e, feita a alteração,";
    return refazer.rfind(feita, 0) == 0 ? " e" + refazer.substr(feita.size()) : refazer;
}

TEST_F(CaminhoMesFechadoTeste, CorrecaoDeFevereiroEDepoisDeMaio) {
    Sessao& s = *sessao;
    for (int m = 1; m <= 12; ++m) Posta(m, kCaixa, kVendas, 1000 + m);
    const long aluguelFevereiro = Posta(2, kSalarios, kCaixa, 300);
    const long aluguelMaio = Posta(5, kSalarios, kCaixa, 300);
    for (int m : {3, 6, 9, 12}) ASSERT_TRUE(Executa(m, ModoApurar)) << m;
    ASSERT_EQ(Meses(), "SSSSSSSSSSSS");

    auto desfaz = [&](int mes) { return [this, mes] { return Executa(mes, ModoDesapurar); }; };
    auto apura = [&](int mes) { return [this, mes] { return Executa(mes, ModoApurar); }; };
    auto cadeado = [&](int de, int ate) { return [this, de, ate] { return Cadeado(de, ate); }; };
    auto contabiliza = [&](int mes, long registro) { return [this, mes, registro] { return ContabilizaNaGrade(mes, registro); }; };

    Percorre({
        // The rent of February, posted: the batch window's posting tool takes it out first.
        {"descontabilizar fevereiro", contabiliza(2, aluguelFevereiro), 1461,
         "Mês fechado (02/2024): a alteração não é permitida.\n\nPara alterar 02/2024, desfaça antes, nesta ordem, as "
         "apurações de " + kQuatro + kDesapuracao + "; depois abra os meses 02, " + kDeMarco + kCadeado +
             kRefazerQuatro + "."},
        // The closing window proposes the session's month: February has no closing of its own.
        {"desfazer fevereiro", desfaz(2), kMsgSemApuracaoADesfazer,
         "Não há apuração do resultado em 02/2024 para desfazer.\n\nPara alterar 02/2024, desfaça antes, nesta ordem, "
         "as apurações de " + kQuatro + kDesapuracao + "; depois abra os meses 02, " + kDeMarco + kCadeado +
             kRefazerQuatro + "."},
        // The padlock opens February (no closing in it or before it)...
        {"cadeado de fevereiro", cadeado(2, 2), 0, ""},
        // ... but the entry's change carries into the later months, closed by the closings.
        {"descontabilizar fevereiro aberto", contabiliza(2, aluguelFevereiro), 1460,
         "Existe mês posterior fechado (" + kDeMarco + "): a alteração não é permitida.\n\nPara alterar 02/2024, "
         "desfaça antes, nesta ordem, as apurações de " + kQuatro + kDesapuracao + "; depois abra esses meses" +
             kCadeado + kRefazerQuatro + "."},
        {"cadeado de março", cadeado(3, 3), 1459,
         "Existe apuração do resultado (lote 992) em mês fechado: a alteração não é permitida.\n\nO cadeado não abre um "
         "mês fechado que tenha apuração do resultado nele ou antes dele. Para abrir 03/2024, desfaça antes, nesta "
         "ordem, as apurações de " + kQuatro + kDesapuracao + "; depois abra os meses " + kDeMarco + kCadeado +
             kRefazerQuatro + "."},
        {"desfazer 31/03", desfaz(3), 1472,
         "Existe apuração do resultado em mês posterior a 03/2024: desfaça antes, nesta ordem, as apurações de "
         "31/12/2024, 30/09/2024 e 30/06/2024 (" + kPorMes + "); quando a apuração de 03/2024 estiver feita de novo, "
         "faça de novo, nesta ordem, as apurações de 30/06/2024, 30/09/2024 e 31/12/2024 (Processo > Apuração de "
         "resultado)."},
        {"desfazer 30/09", desfaz(9), 1472,
         "Existe apuração do resultado em mês posterior a 09/2024: desfaça antes a apuração de 31/12/2024 (" + kPorMes +
             "); quando a apuração de 09/2024 estiver feita de novo, faça de novo a apuração de 31/12/2024 (Processo > "
             "Apuração de resultado)."},
        // The texts followed word by word.
        {"desfazer 31/12", desfaz(12), 0, ""},
        {"desfazer 30/09 depois", desfaz(9), 0, ""},
        {"desfazer 30/06", desfaz(6), 0, ""},
        {"desfazer 31/03 por último", desfaz(3), 0, ""},
        {"cadeado de março a dezembro", cadeado(3, 12), 0, ""},
        {"descontabilizar fevereiro liberado", contabiliza(2, aluguelFevereiro), 0, ""},
        {"corrigir o valor", [&] { return EditaValor(2, aluguelFevereiro, "350,00"); }, 0, ""},
        {"contabilizar de novo", contabiliza(2, aluguelFevereiro), 0, ""},
        {"apurar 31/03", apura(3), 0, ""},
        {"apurar 30/06", apura(6), 0, ""},
        {"apurar 30/09", apura(9), 0, ""},
        {"apurar 31/12", apura(12), 0, ""},
    });
    EXPECT_EQ(ValorDe(aluguelFevereiro), 350);
    EXPECT_EQ(ContabilizadoDe(aluguelFevereiro), "S");
    EXPECT_EQ(PeriodosApurados(s), "001001001001");
    EXPECT_EQ(Meses(), "SSSSSSSSSSSS");

    // May: closed by June's closing, and the padlock holds it for March's. Making March's closing
    // again needs March and April open too: the texts name them.
    Percorre({
        {"descontabilizar maio", contabiliza(5, aluguelMaio), 1461,
         "Mês fechado (05/2024): a alteração não é permitida.\n\nPara alterar 05/2024, desfaça antes, nesta ordem, as "
         "apurações de " + kQuatro + kDesapuracao + "; depois abra os meses " + kDeMarco + kCadeado + kRefazerQuatro +
             "."},
        {"cadeado de maio", cadeado(5, 5), 1459,
         "Existe apuração do resultado (lote 992) em mês fechado: a alteração não é permitida.\n\nO cadeado não abre um "
         "mês fechado que tenha apuração do resultado nele ou antes dele. Para abrir 05/2024, desfaça antes, nesta "
         "ordem, as apurações de " + kQuatro + kDesapuracao + "; depois abra os meses " + kDeMarco + kCadeado +
             kRefazerQuatro + "."},
        {"desfazer maio", desfaz(5), kMsgSemApuracaoADesfazer,
         "Não há apuração do resultado em 05/2024 para desfazer.\n\nPara alterar 05/2024, desfaça antes, nesta ordem, "
         "as apurações de " + kQuatro + kDesapuracao + "; depois abra os meses " + kDeMarco + kCadeado +
             kRefazerQuatro + "."},
        {"desfazer 30/06", desfaz(6), 1472, kPosterioresAJunho},
        {"desfazer 31/12", desfaz(12), 0, ""},
        {"desfazer 30/09", desfaz(9), 0, ""},
        {"desfazer 30/06 depois", desfaz(6), 0, ""},
        {"desfazer 31/03", desfaz(3), 0, ""},
        {"cadeado de março a dezembro", cadeado(3, 12), 0, ""},
        {"descontabilizar maio liberado", contabiliza(5, aluguelMaio), 0, ""},
        {"corrigir o valor de maio", [&] { return EditaValor(5, aluguelMaio, "410,00"); }, 0, ""},
        {"contabilizar maio de novo", contabiliza(5, aluguelMaio), 0, ""},
        {"apurar 31/03", apura(3), 0, ""},
        {"apurar 30/06", apura(6), 0, ""},
        {"apurar 30/09", apura(9), 0, ""},
        {"apurar 31/12", apura(12), 0, ""},
    });
    EXPECT_EQ(ValorDe(aluguelMaio), 410);
    EXPECT_EQ(ContabilizadoDe(aluguelMaio), "S");
    EXPECT_EQ(PeriodosApurados(s), "001001001001");
    EXPECT_EQ(Meses(), "SSSSSSSSSSSS");
    // Every closing took out its quarter: the result accounts stand at zero at each quarter's end.
    for (int m : {3, 6, 9, 12})
        for (long conta : {kVendas, kSalarios}) EXPECT_NEAR(Saldo(conta, m), 0, 1e-9) << conta << " " << m;
    EXPECT_TRUE(visor.vistos.empty());
    EXPECT_TRUE(erros.registros.empty());
}

// Two entries made after the closing of 31/12 (batch 995, posted): the dividends out of the
// year's result, with a document, both history lines of each side and the shareholder as
// participant, and an expense split between two centres.
Digitado Dividendos() {
    Digitado d;
    d.mes = 12;
    d.dia = 31;
    d.valor = "1.500,00";
    d.debito = "2.1";
    d.credito = "1.1";
    d.documento = "ATA 7";
    d.historico = {"", "Dividendos distribuídos", "ata da assembleia de 20/12", "Dividendos distribuídos",
                   "pagos em dinheiro"};
    d.participante = 12;
    return d;
}
Digitado AluguelRateado(int mes, int dia) {
    Digitado d;
    d.mes = mes;
    d.dia = dia;
    d.valor = "1.000,00";
    d.debito = "4.2";
    d.credito = "1.1";
    d.documento = "NF 881";
    d.historico = {"", "Aluguel do depósito", "rateio por área", "Aluguel do depósito", ""};
    d.centros[1] = {{"01.001", "600,00"}, {"01.002", "400,00"}};
    return d;
}

// A company that moved the year's result after the closing of 31/12 (batch 995, posted) and
// split an expense there corrects an entry of February. The undo of 31/12 refuses while December
// holds any entry of batch 995, posted or not: every text that names that closing to undo says
// first how to take the entries out (unpost, mark, eliminate), lists them in a block of the list
// file shown after the box, and ends with them typed again right after 31/12 is made again. The
// elimination the text names rewrites the error report, and the list is still whole: typed again
// from its lines, every entry is back with its document, histories, participant and split.
TEST_F(CaminhoMesFechadoTeste, CorrecaoDeFevereiroComLancamentoAposApuracaoEmDezembro) {
    Sessao& s = *sessao;
    for (int m = 1; m <= 12; ++m) Posta(m, kCaixa, kVendas, 1000 + m);
    const long aluguelFevereiro = Posta(2, kSalarios, kCaixa, 300);
    for (int m : {3, 6, 9, 12}) ASSERT_TRUE(Executa(m, ModoApurar)) << m;
    const long dividendos = DigitaAposApuracao(Dividendos());
    const long aluguel = DigitaAposApuracao(AluguelRateado(12, 31));
    const std::vector<Guardado> lote995 = LoteAposApuracao();
    ASSERT_EQ(lote995.size(), 2u);
    ASSERT_EQ(std::get<13>(lote995[1]), (std::vector<std::string>{"D 01.001 600.00", "D 01.002 400.00"}));
    ASSERT_EQ(Meses(), "SSSSSSSSSSSS");

    auto desfaz = [&](int mes) { return [this, mes] { return Executa(mes, ModoDesapurar); }; };
    auto cadeado = [&](int de, int ate) { return [this, de, ate] { return Cadeado(de, ate); }; };
    auto contabiliza = [&](int mes, long registro, int lote) {
        return [this, mes, registro, lote] { return ContabilizaNaGrade(mes, registro, lote); };
    };

    const std::string tirar = "tire antes os 2 lançamentos do lote 995 (após apuração) de 12/2024, listados em " + Lista() +
                              ", sob {sob}: escolha 12/2024 em Seleção > Período de lançamento, " + Tirar("os");
    // The rent, which the ECD condemns in batch 995 of the year's last closing's month, goes into an
    // ordinary batch before December's closing; the dividends back into batch 995 after it.
    const std::string redigitar =
        " e, feita a alteração, faça de novo, nesta ordem, as apurações de 31/03/2024, 30/06/2024 e 30/09/2024 "
        "(Processo > Apuração de resultado); depois digite de novo num lote comum de 12/2024 o lançamento listado, com "
        "a data listada, antes de fazer de novo a apuração de 31/12/2024; depois faça de novo a apuração de 31/12/2024 "
        "(Processo > Apuração de resultado); logo depois da apuração de 31/12/2024, digite de novo no lote 995 o "
        "lançamento listado de 12/2024.";
    // December stays closed while 30/09 stands: the undo's refusal gives the whole way, through the
    // padlock, as the first text does.
    const std::string ate204 = "Necessário remover lançamentos APÓS APURAÇÃO do mês de Dezembro: " + tirar +
                               "; depois desfaça, nesta ordem, as apurações de " + kQuatro + kDesapuracao +
                               "; depois abra os meses " + kDeMarco + kCadeado + SemAlteracao(redigitar);
    // The block the box names: its heading, the box's whole text, the list's heading, each entry
    // with what the card takes (and the block it was first listed under, when the person took it
    // out on that block's word).
    auto bloco = [&](int mensagem, const std::string& apuracoes, const std::string& caixa,
                     const std::string& listadoAntes = "") {
        std::vector<std::string> b{sob + ", mensagem " + std::to_string(mensagem) + ": " + apuracoes + "."};
        for (const std::string& l : LinhasDaCaixa(caixa)) b.push_back(l);
        const size_t inicio = b.size();
        for (const char* l :
             {"Lançamentos do lote 995 (após apuração) a tirar antes de desfazer as apurações do resultado; digite cada "
              "um de novo onde a sua linha diz: no lote 995 logo depois de feita de novo a apuração do seu mês, antes "
              "da seguinte, ou num lote comum do mês antes dela:",
              "", "    Documento: ATA 7", "    Histórico do débito, linha 1: Dividendos distribuídos",
              "    Histórico do débito, linha 2: ata da assembleia de 20/12",
              "    Histórico do crédito, linha 1: Dividendos distribuídos",
              "    Histórico do crédito, linha 2: pagos em dinheiro", "    Participante: 12", "",
              "    Documento: NF 881", "    Histórico do débito, linha 1: Aluguel do depósito",
              "    Histórico do débito, linha 2: rateio por área", "    Histórico do crédito, linha 1: Aluguel do depósito",
              "    Centros de custo do débito: 01.001 600,00; 01.002 400,00"})
            b.push_back(l);
        b[inicio + 1] = "31/12/2024, lançamento " + Format(dividendos, "000000") +
                        ": valor 1.500,00; débito 2.1 Conta 2.1, crédito 1.1 Conta 1.1.";
        b[inicio + 8] = "31/12/2024, lançamento " + Format(aluguel, "000000") +
                        ": valor 1.000,00; débito 4.2 Conta 4.2, crédito 1.1 Conta 1.1.";
        b.insert(b.begin() + static_cast<long>(inicio + 9), kLinhaLoteComumDezembro);
        if (!listadoAntes.empty())
            for (size_t linha : {inicio + 9, inicio + 2})
                b.insert(b.begin() + static_cast<long>(linha),
                         "    Listado primeiro sob " + listadoAntes +
                             " e tirado do lote 995 depois disso: digite-o de novo como listado aqui.");
        return b;
    };
    const std::string quatro = "apurações de " + kQuatro;
    size_t vistos = 0, blocos = 0;
    auto listaDepoisDaCaixa = [&](int mensagem, const std::string& apuracoes, const std::string& listadoAntes = "") {
        ASSERT_EQ(visor.vistos.size(), vistos + 1) << "a lista não foi mostrada";
        EXPECT_EQ(visor.arquivos[vistos], CaminhoListaAposApuracao(s, s.FonteAtual).string());
        // A box adds a block of its own, beginning with its text, the earlier ones staying as they were.
        const auto b = BlocosLista(visor.vistos[vistos]);
        ASSERT_EQ(b.size(), blocos + 1);
        EXPECT_EQ(b.back(), bloco(mensagem, apuracoes, mensagens.chamadas.back().texto, listadoAntes));
        EXPECT_EQ(visor.depoisDe[vistos], mensagens.chamadas.size()) << "mostrada antes da caixa";
        vistos = visor.vistos.size();
        blocos = b.size();
    };
    auto semLista = [&] { EXPECT_EQ(visor.vistos.size(), vistos); };

    // The first text the person meets names the whole way.
    Percorre({{"descontabilizar fevereiro", contabiliza(2, aluguelFevereiro, 1), 1461,
               "Mês fechado (02/2024): a alteração não é permitida.\n\nPara alterar 02/2024, " + tirar +
                   "; depois desfaça, nesta ordem, as apurações de " + kQuatro + kDesapuracao +
                   "; depois abra os meses 02, " + kDeMarco + kCadeado + redigitar}});
    listaDepoisDaCaixa(1461, quatro);
    const std::string sobDoCaminho = sob, caminho = texto;
    // The undo of 31/12 met first gives its own way, in a block of its own that begins with it.
    Percorre({{"desfazer 31/12", desfaz(12), 204, ate204}});
    EXPECT_NE(sob, sobDoCaminho);
    listaDepoisDaCaixa(204, quatro);
    const std::string sob204 = sob;
    // Unposting the entries is not enough: the next refusal lists them again, as the way that first
    // listed them listed them (posted), naming its block: the 204's, which named the whole way and
    // took the first text's place in the record.
    Percorre({
        {"escolher dezembro", [&] { Periodo(12); return true; }, 0, ""},
        {"descontabilizar os dividendos", contabiliza(12, dividendos, kLoteAposApuracao), 0, ""},
        {"descontabilizar o aluguel", contabiliza(12, aluguel, kLoteAposApuracao), 0, ""},
        {"desfazer 31/12 com os lançamentos descontabilizados", desfaz(12), 204, ate204},
    });
    EXPECT_NE(sob, sob204);
    listaDepoisDaCaixa(204, quatro, sob204);
    // The rest of the way, as the first text names it. The elimination opens the error report
    // afresh: the list, a file of its own, keeps every block.
    std::filesystem::remove(CaminhoRelatorioErros(s));
    Percorre({
        {"marcar os dividendos para exclusão", [&] { return MarcaNaGrade(12, dividendos, kLoteAposApuracao); }, 0, ""},
        {"marcar o aluguel para exclusão", [&] { return MarcaNaGrade(12, aluguel, kLoteAposApuracao); }, 0, ""},
        {"eliminar registros do mês ativo", [&] { return EliminaMesAtivo(); }, 0, ""},
    });
    EXPECT_TRUE(std::filesystem::exists(CaminhoRelatorioErros(s)));
    EXPECT_EQ(BlocosLista(LinhasListaAposApuracao(s)).size(), 3u);
    EXPECT_FALSE(Existe(dividendos));
    EXPECT_FALSE(Existe(aluguel));
    Percorre({
        {"desfazer 31/12", desfaz(12), 0, ""},
        {"desfazer 30/09", desfaz(9), 0, ""},
        {"desfazer 30/06", desfaz(6), 0, ""},
        {"desfazer 31/03", desfaz(3), 0, ""},
        {"cadeado de fevereiro a dezembro", cadeado(2, 12), 0, ""},
        {"descontabilizar fevereiro liberado", contabiliza(2, aluguelFevereiro, 1), 0, ""},
        {"corrigir o valor", [&] { return EditaValor(2, aluguelFevereiro, "350,00"); }, 0, ""},
        {"contabilizar de novo", contabiliza(2, aluguelFevereiro, 1), 0, ""},
    });
    // The closings made again and the entries typed again from the lines of the block the first
    // text named, as that text orders them.
    ASSERT_EQ(ListadosSob(sobDoCaminho).size(), 2u);
    mensagens.Limpa();
    ASSERT_NO_FATAL_FAILURE(SegueFazerDeNovo(caminho, sobDoCaminho));
    semLista();

    EXPECT_EQ(LoteAposApuracao(), std::vector<Guardado>{lote995[0]});  // the dividends
    size_t alugueis = 0;
    for (const ApuracaoTeste::Linha& l : Lote(12, 1)) alugueis += l.debite == kAluguel && l.valor == 1000;
    EXPECT_EQ(alugueis, 1u);
    EXPECT_EQ(ValorDe(aluguelFevereiro), 350);
    EXPECT_EQ(ContabilizadoDe(aluguelFevereiro), "S");
    EXPECT_EQ(PeriodosApurados(s), "001001001001");
    EXPECT_EQ(Meses(), "SSSSSSSSSSSS");
    const std::vector<ApuracaoLote992> datas = ApuracoesLote992(s, s.FonteAtual, s.AnoAtual, s.MoedaAtual);
    EXPECT_EQ(DatasApuracoesADesfazer(datas, s.AnoAtual), kQuatro);
    for (int m : {3, 6, 9, 12})
        for (long conta : {kVendas, kSalarios}) EXPECT_NEAR(Saldo(conta, m), 0, 1e-9) << conta << " " << m;
    EXPECT_TRUE(erros.registros.empty());
}

// One of December's two entries of batch 995 deleted by the person (unposted and marked for
// deletion) before a correction of February: the list gives it apart, as one the elimination takes
// and not to type again, and the text has only the other typed again; the other, unposted on the
// way, is listed by the next refusal as unposted. Followed, the way ends without the deleted entry
// and with the other back whole.
TEST_F(CaminhoMesFechadoTeste, LancamentoMarcadoParaExclusaoFicaForaDosADigitar) {
    for (int m = 1; m <= 12; ++m) Posta(m, kCaixa, kVendas, 1000 + m);
    const long aluguelFevereiro = Posta(2, kSalarios, kCaixa, 300);
    for (int m : {3, 6, 9, 12}) ASSERT_TRUE(Executa(m, ModoApurar)) << m;
    const long dividendos = DigitaAposApuracao(Dividendos());
    const long aluguel = DigitaAposApuracao(AluguelRateado(12, 31));
    std::vector<Guardado> soAluguel = LoteAposApuracao();
    soAluguel.erase(std::remove_if(soAluguel.begin(), soAluguel.end(), [](const Guardado& g) { return std::get<6>(g) != 1000; }),
                    soAluguel.end());
    ASSERT_EQ(soAluguel.size(), 1u);
    ASSERT_TRUE(ContabilizaNaGrade(12, dividendos, kLoteAposApuracao));
    ASSERT_TRUE(MarcaNaGrade(12, dividendos, kLoteAposApuracao));

    const std::string tirar = "tire antes os 2 lançamentos do lote 995 (após apuração) de 12/2024, listados em " + Lista() +
                              ", sob {sob}: escolha 12/2024 em Seleção > Período de lançamento, " + Tirar("os");
    const std::string marcados =
        "Lançamentos do lote 995 (após apuração) já marcados para exclusão quando listados: a eliminação os tira; não "
        "os desmarque nem os digite de novo:";
    const std::string linhaDividendos = "31/12/2024, lançamento " + Format(dividendos, "000000") +
                                        ": valor 1.500,00; débito 2.1 Conta 2.1, crédito 1.1 Conta 1.1.";
    const std::string linhaAluguel = "31/12/2024, lançamento " + Format(aluguel, "000000") +
                                     ": valor 1.000,00; débito 4.2 Conta 4.2, crédito 1.1 Conta 1.1.";
    Percorre({{"descontabilizar fevereiro", [&] { return ContabilizaNaGrade(2, aluguelFevereiro); }, 1461,
               "Mês fechado (02/2024): a alteração não é permitida.\n\nPara alterar 02/2024, " + tirar +
                   "; depois desfaça, nesta ordem, as apurações de " + kQuatro + kDesapuracao +
                   "; depois abra os meses 02, " + kDeMarco + kCadeado + kRefazerComUmDeDezembro}});
    const std::string sobDoCaminho = sob, caminho = texto;
    const std::vector<Digitado> listados = ListadosSob(sobDoCaminho);
    ASSERT_EQ(listados.size(), 1u);
    EXPECT_EQ(listados[0].valor, "1.000,00");
    EXPECT_EQ(listados[0].centros[1].size(), 2u);
    EXPECT_TRUE(listados[0].contabilizado);
    std::vector<std::string> bloco = BlocosLista(LinhasListaAposApuracao(*sessao)).back();
    ASSERT_LT(PrimeiraEntradaBloco(bloco), bloco.size());
    EXPECT_EQ(bloco[PrimeiraEntradaBloco(bloco)], linhaAluguel);
    EXPECT_EQ(std::vector<std::string>(bloco.end() - 2, bloco.end()), (std::vector<std::string>{marcados, linhaDividendos}));

    // The other unposted on the way: the undo's refusal lists it again as the way listed it (posted),
    // naming that way's block, with only it to type again; the one the person deleted before any
    // text stays apart.
    Percorre({{"descontabilizar o aluguel", [&] { return ContabilizaNaGrade(12, aluguel, kLoteAposApuracao); }, 0, ""},
              {"desfazer 31/12", [&] { return Executa(12, ModoDesapurar); }, 204,
               "Necessário remover lançamentos APÓS APURAÇÃO do mês de Dezembro: " + tirar +
                   "; depois desfaça, nesta ordem, as apurações de " + kQuatro + kDesapuracao + "; depois abra os meses " +
                   kDeMarco + kCadeado + SemAlteracao(kRefazerComUmDeDezembro)}});
    bloco = BlocosLista(LinhasListaAposApuracao(*sessao)).back();
    const size_t entrada = PrimeiraEntradaBloco(bloco);
    ASSERT_GE(bloco.size(), entrada + 4);
    EXPECT_EQ(std::vector<std::string>(bloco.begin() + static_cast<long>(entrada), bloco.begin() + static_cast<long>(entrada) + 4),
              (std::vector<std::string>{linhaAluguel,
                                        "    Listado primeiro sob " + sobDoCaminho +
                                            " e tirado do lote 995 depois disso: digite-o de novo como listado aqui.",
                                        kLinhaLoteComumDezembro, "    Documento: NF 881"}));
    EXPECT_EQ(std::vector<std::string>(bloco.end() - 2, bloco.end()), (std::vector<std::string>{marcados, linhaDividendos}));

    // The rest of the way, as the first text names it.
    ASSERT_TRUE(MarcaNaGrade(12, aluguel, kLoteAposApuracao));
    ASSERT_TRUE(EliminaMesAtivo());
    for (int m : {12, 9, 6, 3}) ASSERT_TRUE(Executa(m, ModoDesapurar)) << m;
    ASSERT_TRUE(Cadeado(2, 12));
    ASSERT_TRUE(ContabilizaNaGrade(2, aluguelFevereiro));
    ASSERT_TRUE(EditaValor(2, aluguelFevereiro, "350,00"));
    ASSERT_TRUE(ContabilizaNaGrade(2, aluguelFevereiro));
    ASSERT_NO_FATAL_FAILURE(SegueFazerDeNovo(caminho, sobDoCaminho));
    // The rent back in an ordinary batch of December, whole; batch 995 empty.
    EXPECT_TRUE(LoteAposApuracao().empty());
    std::vector<ApuracaoTeste::Linha> alugueis;
    for (const ApuracaoTeste::Linha& l : Lote(12, 1))
        if (l.debite == kAluguel && l.valor == 1000) alugueis.push_back(l);
    ASSERT_EQ(alugueis.size(), 1u);
    EXPECT_EQ(Divisoes(alugueis[0].registro), std::get<13>(soAluguel[0]));
    EXPECT_FALSE(Existe(dividendos));
    EXPECT_EQ(PeriodosApurados(*sessao), "001001001001");
    EXPECT_TRUE(erros.registros.empty());
}

// Every text that names the closing of 31/12 to undo, while December holds an entry of batch 995,
// names it first the same way, listed in the list file shown after its box, and has it typed again
// right after 31/12 is made again. Each box writes a block of its own that begins with the box's
// whole text, so the way can be read again once the box is closed; the same box met again names
// its block rather than a copy of it.
TEST_F(CaminhoMesFechadoTeste, CadaTextoQueDesfazADeDezembroNomeiaOLote995) {
    for (int m = 1; m <= 12; ++m) Posta(m, kCaixa, kVendas, 1000 + m);
    const long aluguelFevereiro = Posta(2, kSalarios, kCaixa, 300);
    for (int m : {3, 6, 9, 12}) ASSERT_TRUE(Executa(m, ModoApurar)) << m;
    DigitaAposApuracao(Dividendos());
    const std::string tirar = "tire antes o lançamento do lote 995 (após apuração) de 12/2024, listado em " + Lista() +
                              ", sob {sob}: escolha 12/2024 em Seleção > Período de lançamento, " + Tirar("o");
    const std::string quatro = tirar + "; depois desfaça, nesta ordem, as apurações de " + kQuatro + kDesapuracao;
    const std::string redigitar =
        "; logo depois da apuração de 31/12/2024, digite de novo no lote 995 o lançamento listado de 12/2024.";
    const std::vector<Passo> passos{
        {"cadeado de março", [&] { return Cadeado(3, 3); }, 1459,
         "Existe apuração do resultado (lote 992) em mês fechado: a alteração não é permitida.\n\nO cadeado não abre um "
         "mês fechado que tenha apuração do resultado nele ou antes dele. Para abrir 03/2024, " + quatro +
             "; depois abra os meses " + kDeMarco + kCadeado + kRefazerQuatro + redigitar},
        {"desfazer 30/09", [&] { return Executa(9, ModoDesapurar); }, 1472,
         "Existe apuração do resultado em mês posterior a 09/2024: " + tirar + "; depois desfaça a apuração de "
         "31/12/2024 (" + kPorMes + "); quando a apuração de 09/2024 estiver feita de novo, faça de novo a apuração de "
         "31/12/2024 (Processo > Apuração de resultado)" + redigitar},
        {"desfazer fevereiro", [&] { return Executa(2, ModoDesapurar); }, kMsgSemApuracaoADesfazer,
         "Não há apuração do resultado em 02/2024 para desfazer.\n\nPara alterar 02/2024, " + quatro +
             "; depois abra os meses 02, " + kDeMarco + kCadeado + kRefazerQuatro + redigitar},
        {"apurar 30/06", [&] { return Executa(6, ModoApurar); }, kMsgMesesFechadosApuracao,
         "A apuração do resultado de 06/2024 não pode ser feita: os meses 06, 07, 08, 09, 10, 11 e 12 estão "
         "fechados.\n\nA apuração pede aberto o seu mês e cada mês seguinte do ano. Para fazê-la, " + quatro +
             "; depois abra os meses " + kDeMarco + kCadeado +
             " e faça de novo, nesta ordem, as apurações de 31/03/2024, 30/06/2024, 30/09/2024 e 31/12/2024 (Processo "
             "> Apuração de resultado)" + redigitar},
        {"cadeado de fevereiro, depois o lançamento", [&] {
             EXPECT_TRUE(Cadeado(2, 2));
             mensagens.Limpa();
             return ContabilizaNaGrade(2, aluguelFevereiro);
         },
         1460,
         "Existe mês posterior fechado (" + kDeMarco + "): a alteração não é permitida.\n\nPara alterar 02/2024, " +
             quatro + "; depois abra esses meses" + kCadeado + kRefazerQuatro + redigitar},
    };
    std::vector<std::string> sobs;
    auto bloco = [&](const Passo& p, size_t quantos) {
        const size_t antes = visor.vistos.size();
        Percorre({p});
        SCOPED_TRACE(p.nome);
        ASSERT_EQ(visor.vistos.size(), antes + 1);
        EXPECT_EQ(visor.depoisDe.back(), mensagens.chamadas.size());
        const auto blocos = BlocosLista(visor.vistos.back());
        ASSERT_EQ(blocos.size(), quantos);
        // Its heading, the box's whole text as it was shown, then the list.
        std::vector<std::string> esperado{sob + ", mensagem " + std::to_string(p.mensagem) + ": "};
        for (const std::string& l : LinhasDaCaixa(texto)) esperado.push_back(l);
        const std::vector<std::string>& b = blocos.back();
        ASSERT_EQ(b.size(), esperado.size() + 8u);
        EXPECT_EQ(b[0].rfind(esperado[0], 0), 0u) << b[0];
        EXPECT_EQ(std::vector<std::string>(b.begin() + 1, b.begin() + static_cast<long>(esperado.size())),
                  std::vector<std::string>(esperado.begin() + 1, esperado.end()));
        EXPECT_EQ(b[esperado.size()].rfind("Lançamentos do lote 995 (após apuração) a tirar antes", 0), 0u);
        EXPECT_EQ(b[esperado.size() + 1].rfind("31/12/2024, lançamento ", 0), 0u) << b[esperado.size() + 1];
    };
    for (const Passo& p : passos) {
        ASSERT_NO_FATAL_FAILURE(bloco(p, sobs.size() + 1));
        if (!sobs.empty()) {
            EXPECT_NE(sob, sobs.back());
        }
        sobs.push_back(sob);
    }
    // The same box twice in a row: the second names the first's block, text and all.
    ASSERT_NO_FATAL_FAILURE(bloco(passos[3], sobs.size() + 1));
    sobs.push_back(sob);
    ASSERT_NO_FATAL_FAILURE(bloco(passos[3], sobs.size()));
    EXPECT_EQ(sob, sobs.back());
    EXPECT_EQ(PeriodosApurados(*sessao), "001001001001");
    EXPECT_TRUE(erros.registros.empty());
}

// The bookkeeper makes the closing of 30/06 again from the closing window. The later closings go
// first (1472), and its own; the closing then needs March's undone to open its months (5620), and
// every text names making again what it had undone, the earliest first, the closings the first text
// had undone among them (its way is recorded, though it names no entry of batch 995): followed word
// by word, the year ends with its four closings on their dates, each over its own quarter.
TEST_F(CaminhoMesFechadoTeste, ApuracaoDeJunhoFeitaDeNovo) {
    Sessao& s = *sessao;
    for (int m = 1; m <= 12; ++m) {
        Posta(m, kCaixa, kVendas, 1000 + m);
        Posta(m, kSalarios, kCaixa, 200 + m);
    }
    for (int m : {3, 6, 9, 12}) ASSERT_TRUE(Executa(m, ModoApurar)) << m;
    auto desfaz = [&](int mes) { return [this, mes] { return Executa(mes, ModoDesapurar); }; };
    auto apura = [&](int mes) { return [this, mes] { return Executa(mes, ModoApurar); }; };
    auto cadeado = [&](int de, int ate) { return [this, de, ate] { return Cadeado(de, ate); }; };
    Percorre({
        {"desfazer 30/06", desfaz(6), 1472, kPosterioresAJunho},
        {"desfazer 31/12", desfaz(12), 0, ""},
        {"desfazer 30/09", desfaz(9), 0, ""},
        {"desfazer 30/06 depois", desfaz(6), 0, ""},
        {"apurar 30/06", apura(6), kMsgMesesFechadosApuracao,
         "A apuração do resultado de 06/2024 não pode ser feita: os meses 06, 07, 08, 09, 10, 11 e 12 estão "
         "fechados.\n\nA apuração pede aberto o seu mês e cada mês seguinte do ano. Para fazê-la, desfaça antes a "
         "apuração de 31/03/2024" + kDesapuracao + "; depois abra os meses " + kDeMarco + kCadeado +
             " e faça de novo, nesta ordem, as apurações de 31/03/2024, 30/06/2024, 30/09/2024 e 31/12/2024 "
             "(Processo > Apuração de resultado)."},
        {"desfazer 31/03", desfaz(3), 0, ""},
        {"cadeado de março a dezembro", cadeado(3, 12), 0, ""},
        {"apurar 31/03", apura(3), 0, ""},
        {"apurar 30/06", apura(6), 0, ""},
        {"apurar 30/09", apura(9), 0, ""},
        {"apurar 31/12", apura(12), 0, ""},
    });
    EXPECT_EQ(PeriodosApurados(s), "001001001001");
    EXPECT_EQ(Meses(), "SSSSSSSSSSSS");
    const std::vector<ApuracaoLote992> datas = ApuracoesLote992(s, s.FonteAtual, s.AnoAtual, s.MoedaAtual);
    EXPECT_EQ(DatasApuracoesADesfazer(datas, s.AnoAtual), kQuatro);
    // Each closing took out its own quarter: the revenue of the quarter's three months.
    for (int m : {3, 6, 9, 12}) {
        double vendas = 0;
        for (int k = m - 2; k <= m; ++k) vendas += 1000 + k;
        double fechado = 0;
        for (const auto& l : Lote(m, kLoteApuracao))
            if (l.debite == kVendas) fechado += l.valor;
        EXPECT_DOUBLE_EQ(fechado, vendas) << m;
        for (long conta : {kVendas, kSalarios}) EXPECT_NEAR(Saldo(conta, m), 0, 1e-9) << conta << " " << m;
    }
    EXPECT_TRUE(erros.registros.empty());
}

// The same road on a year whose closings of 31/03, 30/06 and 31/12 have entries of batch 995 in
// their months, the one of June with a split. Each text on the way lists the entries of the closing
// it has undone in a block of its own (1472 December's, 204 June's, 5620 March's); none takes the
// place of another. Each later text also names what the earlier ones had the person take out and
// undo: the closings to make again in their place and the entries to type again right after their
// month's closing, listed again in its block. Followed from the last text alone, the year ends as
// it began: the same entries of batch 995 and every figure of every account and centre as it was.
TEST_F(CaminhoMesFechadoTeste, ApuracaoDeJunhoFeitaDeNovoComLote995) {
    Sessao& s = *sessao;
    for (int m = 1; m <= 12; ++m) {
        Posta(m, kCaixa, kVendas, 1000 + m);
        Posta(m, kSalarios, kCaixa, 200 + m);
    }
    AluguelDeJaneiro();
    // Each entry of batch 995 typed after its month's closing, before the next one.
    Digitado marco = Dividendos();
    marco.mes = 3;
    marco.valor = "500,00";
    ASSERT_TRUE(Executa(3, ModoApurar));
    const long emMarco = DigitaAposApuracao(marco);
    ASSERT_TRUE(Executa(6, ModoApurar));
    const long emJunho = DigitaAposApuracao(AluguelRateado(6, 30));
    ASSERT_TRUE(Executa(9, ModoApurar));
    ASSERT_TRUE(Executa(12, ModoApurar));
    const long emDezembro = DigitaAposApuracao(Dividendos());
    const std::vector<Guardado> lote995 = LoteAposApuracao();
    const Figuras antes = FigurasDoAno();

    auto desfaz = [&](int mes) { return [this, mes] { return Executa(mes, ModoDesapurar); }; };
    auto apura = [&](int mes) { return [this, mes] { return Executa(mes, ModoApurar); }; };
    auto tira = [&](int mes, long registro) {
        return std::vector<Passo>{
            {"escolher o mês", [this, mes] { Periodo(mes); return true; }, 0, ""},
            {"descontabilizar", [this, mes, registro] { return ContabilizaNaGrade(mes, registro, kLoteAposApuracao); }, 0, ""},
            {"marcar para exclusão", [this, mes, registro] { return MarcaNaGrade(mes, registro, kLoteAposApuracao); }, 0, ""},
            {"eliminar registros do mês ativo", [this] { return EliminaMesAtivo(); }, 0, ""},
        };
    };
    auto tirar = [&](const std::string& mes) {
        return "tire antes o lançamento do lote 995 (após apuração) de " + mes + ", listado em " + Lista() +
               ", sob {sob}: escolha " + mes + " em Seleção > Período de lançamento, " + Tirar("o");
    };

    Percorre({{"desfazer 30/06", desfaz(6), 1472,
               "Existe apuração do resultado em mês posterior a 06/2024: " + tirar("12/2024") +
                   "; depois desfaça, nesta ordem, as apurações de 31/12/2024 e 30/09/2024 (" + kPorMes +
                   "); quando a apuração de 06/2024 estiver feita de novo, faça de novo, nesta ordem, as apurações de "
                   "30/09/2024 e 31/12/2024 (Processo > Apuração de resultado); logo depois da apuração de 31/12/2024, "
                   "digite de novo no lote 995 o lançamento listado de 12/2024."}});
    const std::string sobDezembro = sob;
    Percorre(tira(12, emDezembro));
    Percorre({
        {"desfazer 31/12", desfaz(12), 0, ""},
        {"desfazer 30/09", desfaz(9), 0, ""},
        // June stays closed while 31/03 stands: the whole way, March's closing and entry with it.
        {"desfazer 30/06 depois", desfaz(6), 204,
         "Necessário remover lançamentos APÓS APURAÇÃO do mês de Junho: tire antes os 2 lançamentos do lote 995 (após "
         "apuração) de 03 e 06/2024, listados em " + Lista() + ", sob {sob}: para cada um desses meses, escolha-o em "
         "Seleção > Período de lançamento, " + Tirar("os") + "; depois desfaça, nesta ordem, as apurações de "
         "30/06/2024 e 31/03/2024" + kDesapuracao + "; depois abra os meses " + kDeMarco + kCadeado +
             " e faça de novo a apuração de 31/03/2024 (Processo > Apuração de resultado); logo depois da apuração de "
             "31/03/2024 e antes da seguinte, digite de novo no lote 995 o lançamento listado de 03/2024; depois faça "
             "de novo a apuração de 30/06/2024 (Processo > Apuração de resultado); logo depois da apuração de "
             "30/06/2024 e antes da seguinte, digite de novo no lote 995 o lançamento listado de 06/2024; depois faça "
             "de novo, nesta ordem, as apurações de 30/09/2024 e 31/12/2024 (Processo > Apuração de resultado); logo "
             "depois da apuração de 31/12/2024, digite de novo no lote 995 o lançamento listado de 12/2024."},
    });
    const std::string sobJunho = sob;
    {
        // December's, taken out on the first text's word, listed again as it listed it.
        const std::vector<Digitado> listados = ListadosSob(sobJunho);
        ASSERT_EQ(listados.size(), 3u);
        EXPECT_EQ(listados[2].mes, 12);
        EXPECT_EQ(listados[2].listadoSob, sobDezembro);
        EXPECT_EQ(listados[2].participante, 12);
    }
    Percorre(tira(6, emJunho));
    Percorre({
        {"desfazer 30/06 por fim", desfaz(6), 0, ""},
        {"apurar 30/06", apura(6), kMsgMesesFechadosApuracao,
         "A apuração do resultado de 06/2024 não pode ser feita: os meses 06, 07, 08, 09, 10, 11 e 12 estão "
         "fechados.\n\nA apuração pede aberto o seu mês e cada mês seguinte do ano. Para fazê-la, " + tirar("03/2024") +
             "; depois desfaça a apuração de 31/03/2024" + kDesapuracao + "; depois abra os meses " + kDeMarco + kCadeado +
             " e faça de novo a apuração de 31/03/2024 (Processo > Apuração de resultado); logo depois da apuração de "
             "31/03/2024 e antes da seguinte, digite de novo no lote 995 o lançamento listado de 03/2024; depois faça "
             "de novo a apuração de 30/06/2024 (Processo > Apuração de resultado); logo depois da apuração de "
             "30/06/2024 e antes da seguinte, digite de novo no lote 995 o lançamento listado de 06/2024; depois faça "
             "de novo, nesta ordem, as apurações de 30/09/2024 e 31/12/2024 (Processo > Apuração de resultado); logo "
             "depois da apuração de 31/12/2024, digite de novo no lote 995 o lançamento listado de 12/2024."},
    });
    const std::string sobMarco = sob, caminho = texto;
    EXPECT_EQ(ListadosSob(sobMarco).size(), 3u);
    Percorre(tira(3, emMarco));
    // Three blocks, one a box, none written over.
    EXPECT_EQ(BlocosLista(LinhasListaAposApuracao(s)).size(), 3u);
    Percorre({
        {"desfazer 31/03", desfaz(3), 0, ""},
        {"cadeado de março a dezembro", [this] { return Cadeado(3, 12); }, 0, ""},
    });
    ASSERT_NO_FATAL_FAILURE(SegueFazerDeNovo(caminho, sobMarco));
    EXPECT_EQ(PeriodosApurados(s), "001001001001");
    EXPECT_EQ(Meses(), "SSSSSSSSSSSS");
    EXPECT_EQ(LoteAposApuracao(), lote995);
    EXPECT_EQ(Diferencas(antes, FigurasDoAno()), "");
    EXPECT_TRUE(erros.registros.empty());
}

// A correction of February (a salary of 300,00 made 350,00) on a year with entries of batch 995
// before its last closing, followed as the first text names it: each month's entries go back
// right after that month's closing is made again, so every later closing takes them as it did.
// Every figure of every account and centre ends as it was, but for the correction's own: the
// salary's and the cash's February, and what the closing of 31/03 took of it.
class CorrecaoComLote995 : public CaminhoMesFechadoTeste, public ::testing::WithParamInterface<int> {};

TEST_P(CorrecaoComLote995, CadaApuracaoLevaOQueLevavaAntes) {
    Digitado despesa;
    despesa.dia = 31;
    despesa.valor = "1.000,00";
    despesa.debito = "4.1";
    despesa.credito = "1.1";
    despesa.historico = {"", "Gratificação", "", "Gratificação", ""};
    struct Caso {
        const char* nome;
        std::vector<int> apuracoes;
        std::vector<Digitado> apos;
        std::string texto;  // 1461's way, after "Para alterar 02/2024, "
    };
    Digitado marcoSalarios = despesa, junhoSalarios = despesa;
    marcoSalarios.mes = 3;
    junhoSalarios.mes = 6;
    junhoSalarios.dia = 30;
    const std::vector<Caso> casos{
        {"apurações de 31/03 e 31/12, despesa no lote 995 de março",
         {3, 12},
         {marcoSalarios},
         "tire antes o lançamento do lote 995 (após apuração) de 03/2024, listado em " + Lista() +
             ", sob {sob}: escolha 03/2024 em Seleção > Período de lançamento, " + Tirar("o") +
             "; depois desfaça, nesta ordem, as apurações de 31/12/2024 e 31/03/2024" + kDesapuracao +
             "; depois abra os meses 02, " + kDeMarco + kCadeado +
             " e, feita a alteração, faça de novo a apuração de 31/03/2024 (Processo > Apuração de resultado); logo "
             "depois da apuração de 31/03/2024 e antes da seguinte, digite de novo no lote 995 o lançamento listado de "
             "03/2024; depois faça de novo a apuração de 31/12/2024 (Processo > Apuração de resultado)."},
        {"trimestral, rateio no lote 995 de março e despesa no de junho",
         {3, 6, 9, 12},
         {AluguelRateado(3, 31), junhoSalarios},
         "tire antes os 2 lançamentos do lote 995 (após apuração) de 03 e 06/2024, listados em " + Lista() +
             ", sob {sob}: para cada um desses meses, escolha-o em Seleção > Período de lançamento, " + Tirar("os") +
             "; depois desfaça, nesta ordem, as apurações de " + kQuatro + kDesapuracao + "; depois abra os meses 02, " +
             kDeMarco + kCadeado +
             " e, feita a alteração, faça de novo a apuração de 31/03/2024 (Processo > Apuração de resultado); logo "
             "depois da apuração de 31/03/2024 e antes da seguinte, digite de novo no lote 995 o lançamento listado de "
             "03/2024; depois faça de novo a apuração de 30/06/2024 (Processo > Apuração de resultado); logo depois da "
             "apuração de 30/06/2024 e antes da seguinte, digite de novo no lote 995 o lançamento listado de 06/2024; "
             "depois faça de novo, nesta ordem, as apurações de 30/09/2024 e 31/12/2024 (Processo > Apuração de "
             "resultado)."},
    };
    {
        const Caso& caso = casos[static_cast<size_t>(GetParam())];
        SCOPED_TRACE(caso.nome);
        for (int m = 1; m <= 12; ++m) {
            Posta(m, kCaixa, kVendas, 1000 + m);
            Posta(m, kSalarios, kCaixa, 200 + m);
        }
        const long fevereiro = Posta(2, kSalarios, kCaixa, 300);
        AluguelDeJaneiro();
        std::map<int, std::vector<long>> apos;
        for (int m : caso.apuracoes) {
            ASSERT_TRUE(Executa(m, ModoApurar)) << m;
            for (const Digitado& d : caso.apos)
                if (d.mes == m) apos[m].push_back(DigitaAposApuracao(d));
        }
        const std::vector<Guardado> lote995 = LoteAposApuracao();
        Figuras esperadas = FigurasDoAno();
        // The correction's own figures, each 50,00 more: the salary's debit of February and the
        // cash's credit (and their groups', the expenses' catch-all centre row with them); the
        // closing of 31/03 crediting it out of the salaries and debiting it to the result.
        using C = db::ColunaMes;
        const std::tuple<long, const char*, int, C> correcao[] = {
            {kSalarios, "", 2, C::Debito},          {kDespesas, "", 2, C::Debito},
            {kDespesas, "00.000", 2, C::Debito},    {kCaixa, "", 2, C::Credito},
            {kAtivo, "", 2, C::Credito},            {kSalarios, "", 3, C::Credito},
            {kSalarios, "", 3, C::Apuracao},        {kDespesas, "", 3, C::Credito},
            {kDespesas, "", 3, C::Apuracao},        {kDespesas, "00.000", 3, C::Credito},
            {kDespesas, "00.000", 3, C::Apuracao},  {kResultado, "", 3, C::Debito},
            {kPassivo, "", 3, C::Debito},
        };
        for (const auto& [conta, centro, mes, coluna] : correcao) esperadas[{conta, centro}][Figura(mes, coluna)] += 50;

        Percorre({{"descontabilizar fevereiro", [&] { return ContabilizaNaGrade(2, fevereiro); }, 1461,
                   "Mês fechado (02/2024): a alteração não é permitida.\n\nPara alterar 02/2024, " + caso.texto}});
        const std::string bloco = sob, caminho = texto;
        const std::filesystem::path registro = CaminhoRegistroCaminhos(*sessao, sessao->FonteAtual, 2024, 0);
        EXPECT_TRUE(std::filesystem::exists(registro));
        // The way, as the text names it.
        for (const auto& [mes, registros] : apos) {
            Periodo(mes);
            for (long r : registros) ASSERT_TRUE(ContabilizaNaGrade(mes, r, kLoteAposApuracao)) << mes;
            for (long r : registros) ASSERT_TRUE(MarcaNaGrade(mes, r, kLoteAposApuracao)) << mes;
            ASSERT_TRUE(EliminaMesAtivo()) << mes;
        }
        for (auto m = caso.apuracoes.rbegin(); m != caso.apuracoes.rend(); ++m)
            ASSERT_TRUE(Executa(*m, ModoDesapurar)) << *m;
        ASSERT_TRUE(Cadeado(2, 12));
        ASSERT_TRUE(ContabilizaNaGrade(2, fevereiro));
        ASSERT_TRUE(EditaValor(2, fevereiro, "350,00"));
        ASSERT_TRUE(ContabilizaNaGrade(2, fevereiro));
        ASSERT_EQ(ListadosSob(bloco).size(), caso.apos.size());
        ASSERT_NO_FATAL_FAILURE(SegueFazerDeNovo(caminho, bloco));

        EXPECT_EQ(LoteAposApuracao(), lote995);
        EXPECT_EQ(Diferencas(esperadas, FigurasDoAno()), "");
        EXPECT_EQ(Meses(), "SSSSSSSSSSSS");
        // The last closing made again saw every entry typed again and every closing standing: the
        // record of the way is gone.
        EXPECT_FALSE(std::filesystem::exists(registro));
        EXPECT_TRUE(erros.registros.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(DuasApuracoesETrimestral, CorrecaoComLote995, ::testing::Values(0, 1));

// A closing refused because a centre row's June debits drifted from its account's tells to recover
// the year's balances, which wants the closed months open and the closing of 31/03 undone: with an
// entry of batch 995 in March, that undo stops at it, so the text names it with its way and the
// closings made again in order, and the report that lists it is shown after the box; without one,
// the text is as it always was.
TEST_F(CaminhoMesFechadoTeste, RecuperacaoDosSaldosNomeiaOLote995DaApuracaoADesfazer) {
    Sessao& s = *sessao;
    ASSERT_NO_FATAL_FAILURE(JunhoComCentroDesencontrado());
    long marco = 0;
    for (const bool comAposApuracao : {false, true}) {
        SCOPED_TRACE(comAposApuracao ? "com lote 995 em março" : "sem lote 995");
        if (comAposApuracao) {
            Digitado d = Dividendos();
            d.mes = 3;
            d.valor = "200,00";
            marco = DigitaAposApuracao(d);
        }
        Periodo(6);
        mensagens.Limpa();
        const size_t vistos = visor.vistos.size();
        EXPECT_FALSE(ApuraResultado(s, Parametros(6, "4.2", "4.2")));
        ASSERT_EQ(mensagens.Numeros(), (std::vector<int>{kMensagemCentrosNaoSomam}));
        const std::string figura = MontaTextoMensagem(kFiguraDebitosMes, "junho", "100,00", "150,00");
        const auto naLista = BlocosLista(LinhasListaAposApuracao(s));
        const std::string sobDoBloco = naLista.empty() ? "" : naLista.back()[0].substr(0, 19);
        if (!comAposApuracao) {
            EXPECT_EQ(mensagens.chamadas[0].texto, MontaTextoMensagem(kMensagemCentrosNaoSomam, "4.2", figura));
            EXPECT_EQ(visor.vistos.size(), vistos);
            continue;
        }
        EXPECT_EQ(mensagens.chamadas[0].texto,
                  MontaTextoMensagem(
                      kMensagemCentrosNaoSomam, "4.2",
                      figura +
                          "\n\nHá lançamentos do lote 995 (após apuração) no mês de apuração a desfazer, e a desapuração "
                          "não se faz enquanto o mês tiver lançamento desse lote, contabilizado ou não: tire antes o "
                          "lançamento do lote 995 (após apuração) de 03/2024, listado em " + Lista() + ", sob " +
                          sobDoBloco + ": escolha 03/2024 em Seleção > Período de lançamento, " + Tirar("o") +
                          "; depois desfaça a apuração de 31/03/2024" + kDesapuracao + "; depois abra os meses fechados" +
                          kCadeado +
                          " e, feitas a recuperação e a contabilização, faça de novo a apuração de 31/03/2024 (Processo "
                          "> Apuração de resultado); logo depois da apuração de 31/03/2024, digite de novo no lote 995 o "
                          "lançamento listado de 03/2024."));
        ASSERT_EQ(visor.vistos.size(), vistos + 1);
        EXPECT_EQ(visor.depoisDe.back(), mensagens.chamadas.size());
        const auto blocos = BlocosLista(visor.vistos.back());
        ASSERT_EQ(blocos.size(), 1u);
        EXPECT_EQ(blocos[0][0], sobDoBloco + ", mensagem " + std::to_string(kMensagemCentrosNaoSomam) +
                                    ": apuração de 31/03/2024.");
        // The box's whole text, then the entry.
        const std::vector<std::string> caixa = LinhasDaCaixa(mensagens.chamadas[0].texto);
        ASSERT_EQ(PrimeiraEntradaBloco(blocos[0]), caixa.size() + 2);
        EXPECT_EQ(std::vector<std::string>(blocos[0].begin() + 1, blocos[0].begin() + 1 + static_cast<long>(caixa.size())),
                  caixa);
        EXPECT_EQ(blocos[0][caixa.size() + 2].rfind("31/03/2024, lançamento ", 0), 0u) << blocos[0][caixa.size() + 2];
    }
    // Taken out on that text's word, the entry is no longer in the month: the recovery's text says
    // where it is listed to type again and still names the closing to undo and make again.
    const std::string sobDoPrimeiro = BlocosLista(LinhasListaAposApuracao(s)).back()[0].substr(0, 19);
    ASSERT_NO_FATAL_FAILURE(TiraDoLote995({marco}));
    Periodo(6);
    mensagens.Limpa();
    EXPECT_FALSE(ApuraResultado(s, Parametros(6, "4.2", "4.2")));
    ASSERT_EQ(mensagens.Numeros(), (std::vector<int>{kMensagemCentrosNaoSomam}));
    const std::string sobDoSegundo = BlocosLista(LinhasListaAposApuracao(s)).back()[0].substr(0, 19);
    EXPECT_NE(sobDoSegundo, sobDoPrimeiro);
    EXPECT_EQ(mensagens.chamadas[0].texto,
              MontaTextoMensagem(
                  kMensagemCentrosNaoSomam, "4.2",
                  MontaTextoMensagem(kFiguraDebitosMes, "junho", "100,00", "150,00") +
                      "\n\nHá lançamentos do lote 995 (após apuração) tirados seguindo um texto anterior e ainda não "
                      "digitados de novo: o lançamento do lote 995 (após apuração) de 03/2024 já tirado está listado em " +
                      Lista() + ", sob " + sobDoSegundo + ", para digitar de novo; desfaça antes a apuração de 31/03/2024" +
                      kDesapuracao + "; depois abra os meses fechados" + kCadeado +
                      " e, feitas a recuperação e a contabilização, faça de novo a apuração de 31/03/2024 (Processo > "
                      "Apuração de resultado); logo depois da apuração de 31/03/2024, digite de novo no lote 995 o "
                      "lançamento listado de 03/2024."));
    const std::vector<Digitado> listados = ListadosSob(sobDoSegundo);
    ASSERT_EQ(listados.size(), 1u);
    EXPECT_EQ(listados[0].listadoSob, sobDoPrimeiro);
    EXPECT_EQ(listados[0].valor, "200,00");
}

// The same refusal on a year without entries of batch 995: its own text says to recover, and
// stands alone, the way it stands for recorded all the same. The closing of 31/03 undone on that
// word (the months still closed), the refusal met again gives the way too: the closing of 31/03 to
// make again, which its own text cannot name.
TEST_F(CaminhoMesFechadoTeste, RecuperacaoDosSaldosNomeiaAApuracaoDesfeitaAFazerDeNovo) {
    Sessao& s = *sessao;
    ASSERT_NO_FATAL_FAILURE(JunhoComCentroDesencontrado());
    const std::string figura = MontaTextoMensagem(kFiguraDebitosMes, "junho", "100,00", "150,00");
    mensagens.Limpa();
    EXPECT_FALSE(ApuraResultado(s, Parametros(6, "4.2", "4.2")));
    ASSERT_EQ(mensagens.Numeros(), (std::vector<int>{kMensagemCentrosNaoSomam}));
    EXPECT_EQ(mensagens.chamadas[0].texto, MontaTextoMensagem(kMensagemCentrosNaoSomam, "4.2", figura));
    EXPECT_TRUE(std::filesystem::exists(CaminhoRegistroCaminhos(s, s.FonteAtual, 2024, 0)));

    ASSERT_TRUE(Executa(3, ModoDesapurar));
    Periodo(6);
    mensagens.Limpa();
    EXPECT_FALSE(ApuraResultado(s, Parametros(6, "4.2", "4.2")));
    ASSERT_EQ(mensagens.Numeros(), (std::vector<int>{kMensagemCentrosNaoSomam}));
    EXPECT_EQ(mensagens.chamadas[0].texto,
              MontaTextoMensagem(kMensagemCentrosNaoSomam, "4.2",
                                 figura +
                                     "\n\nHá apurações do resultado desfeitas seguindo um texto anterior e ainda não "
                                     "feitas de novo: abra os meses fechados" + kCadeado +
                                     " e, feitas a recuperação e a contabilização, faça de novo a apuração de 31/03/2024 "
                                     "(Processo > Apuração de resultado)."));
    EXPECT_TRUE(visor.vistos.empty());
    EXPECT_TRUE(erros.registros.empty());
}

// ---- a way asked for again
//
// The book closed by quarters, with entries of batch 995 in March, June and December; February's
// salary to correct. The first text (1461) names the whole way; the person does some of its steps,
// stops, and tries the change again: the second text names what the first had them take out as
// still to type again (listed again as first listed, naming that block) and every closing it had
// them undo as still to make again. Followed word by word from the second text and its block, the
// book ends equal to one corrected before its closings.

// "e, feita a alteração, faça de novo ..." as a way with every closing of the year to make again
// and every entry to type again ends.
const std::string kRefazerTudo =
    " e, feita a alteração, faça de novo a apuração de 31/03/2024 (Processo > Apuração de resultado); logo depois da "
    "apuração de 31/03/2024 e antes da seguinte, digite de novo no lote 995 o lançamento listado de 03/2024; depois "
    "faça de novo a apuração de 30/06/2024 (Processo > Apuração de resultado); logo depois da apuração de 30/06/2024 e "
    "antes da seguinte, digite de novo no lote 995 o lançamento listado de 06/2024; depois faça de novo a apuração de "
    "30/09/2024 (Processo > Apuração de resultado); depois digite de novo num lote comum de 12/2024 os 2 lançamentos "
    "listados, com as datas listadas, antes de fazer de novo a apuração de 31/12/2024; depois faça de novo a apuração "
    "de 31/12/2024 (Processo > Apuração de resultado).";
const std::string kMesFechadoFevereiro = "Mês fechado (02/2024): a alteração não é permitida.\n\nPara alterar 02/2024, ";

std::string ComSob(std::string texto, const std::string& sob) {
    for (size_t k; (k = texto.find("{sob}")) != std::string::npos;) texto.replace(k, 5, sob);
    return texto;
}

// What the undo of 30/06 has made again after it once 31/12 and 30/09 are undone and December's
// entries taken out.
const std::string kDepoisDeJunho =
    "depois faça de novo a apuração de 30/09/2024 (Processo > Apuração de resultado); depois digite de novo num lote "
    "comum de 12/2024 os 2 lançamentos listados, com as datas listadas, antes de fazer de novo a apuração de "
    "31/12/2024; depois faça de novo a apuração de 31/12/2024 (Processo > Apuração de resultado).";

void CaminhoMesFechadoTeste::DesfazJunhoEMarcoPela204(Recusa& junho) {
    // June stays closed while 31/03 stands: June's refusal names March's closing and entry with its own.
    junho = Recusada([this] { return Executa(6, ModoDesapurar); });
    ASSERT_EQ(junho.numero, 204);
    EXPECT_NE(junho.texto.find("; depois desfaça, nesta ordem, as apurações de 30/06/2024 e 31/03/2024" + kDesapuracao +
                               "; depois abra os meses " + kDeMarco + kCadeado + " e faça de novo a apuração de "
                               "31/03/2024 (Processo > Apuração de resultado); logo depois da apuração de 31/03/2024 e "
                               "antes da seguinte, digite de novo no lote 995 o lançamento listado de 03/2024; "),
              std::string::npos)
        << junho.texto;
    ASSERT_NO_FATAL_FAILURE(TiraDoLote995(NumerosSob(junho.sob)));
    for (int m : {6, 3}) ASSERT_TRUE(Executa(m, ModoDesapurar)) << m;
}

void CaminhoMesFechadoTeste::SegueComTodosTirados(const Livro& corrigido, const LivroTrimestral& l,
                                                  const std::string& listadosSob) {
    const Recusa texto = TentaFevereiro(l.fevereiro);
    ASSERT_EQ(texto.numero, 1461);
    EXPECT_EQ(texto.texto,
              ComSob(kMesFechadoFevereiro + "os 4 lançamentos do lote 995 (após apuração) de 03, 06 e 12/2024 já tirados "
                         "estão listados em " + Lista() + ", sob {sob}, para digitar de novo; abra os meses 02, " +
                         kDeMarco + kCadeado + kRefazerTudo,
                     texto.sob));
    if (!listadosSob.empty()) {
        for (const Digitado& d : ListadosSob(texto.sob)) EXPECT_EQ(d.listadoSob, listadosSob);
    }
    ASSERT_NO_FATAL_FAILURE(SegueCaminho(texto.texto, texto.sob, l.fevereiro));
    TerminaComo(corrigido, l.fevereiro);
}

// (a) March's rent unposted and marked on the first text's word: the second text still has it
// taken out (it is still in the journal) and typed again, posted, with its document and split.
TEST_F(CaminhoMesFechadoTeste, MarcadoPeloPrimeiroTextoVoltaPeloSegundo) {
    const Livro corrigido = LivroCorrigidoAntes().Monta(true);
    const LivroTrimestral l = MontaLivroTrimestral(300);
    const Recusa primeira = TentaFevereiro(l.fevereiro);
    ASSERT_EQ(primeira.numero, 1461);
    // The record of the way stands beside the list.
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(Lista()).parent_path() /
                                        "Lote 995 a digitar de novo - registro 2024.Txt"));
    ASSERT_NO_FATAL_FAILURE(TiraDoLote995({l.marco}, false));

    const Recusa segunda = TentaFevereiro(l.fevereiro);
    ASSERT_EQ(segunda.numero, 1461);
    EXPECT_NE(segunda.sob, primeira.sob);
    EXPECT_EQ(segunda.texto,
              ComSob(kMesFechadoFevereiro + "tire antes os 4 lançamentos do lote 995 (após apuração) de 03, 06 e 12/2024, "
                         "listados em " + Lista() + ", sob {sob}: para cada um desses meses, escolha-o em Seleção > "
                         "Período de lançamento, " + Tirar("os") + "; depois desfaça, nesta ordem, as apurações de " +
                         kQuatro + kDesapuracao + "; depois abra os meses 02, " + kDeMarco + kCadeado + kRefazerTudo,
                     segunda.sob));
    const std::vector<Digitado> listados = ListadosSob(segunda.sob);
    ASSERT_EQ(listados.size(), 4u);
    EXPECT_EQ(listados[0].listadoSob, primeira.sob);
    EXPECT_TRUE(listados[0].contabilizado);
    EXPECT_EQ(listados[0].documento, "NF 881");
    EXPECT_EQ(listados[0].centros[1].size(), 2u);
    EXPECT_TRUE(MarcadosSob(segunda.sob).empty());
    ASSERT_NO_FATAL_FAILURE(SegueCaminho(segunda.texto, segunda.sob, l.fevereiro));
    TerminaComo(corrigido, l.fevereiro);
}

// (b) June's dividends only unposted on the first text's word: typed back posted, not as found.
TEST_F(CaminhoMesFechadoTeste, SoDescontabilizadoPeloPrimeiroTextoVoltaContabilizado) {
    const Livro corrigido = LivroCorrigidoAntes().Monta(true);
    const LivroTrimestral l = MontaLivroTrimestral(300);
    const Recusa primeira = TentaFevereiro(l.fevereiro);
    ASSERT_EQ(primeira.numero, 1461);
    Periodo(6);
    ASSERT_TRUE(ContabilizaNaGrade(6, l.junho, kLoteAposApuracao));

    const Recusa segunda = TentaFevereiro(l.fevereiro);
    ASSERT_EQ(segunda.numero, 1461);
    const std::vector<Digitado> listados = ListadosSob(segunda.sob);
    ASSERT_EQ(listados.size(), 4u);
    EXPECT_EQ(listados[1].mes, 6);
    EXPECT_TRUE(listados[1].contabilizado);
    EXPECT_EQ(listados[1].listadoSob, primeira.sob);
    EXPECT_EQ(listados[1].participante, 12);
    ASSERT_NO_FATAL_FAILURE(SegueCaminho(segunda.texto, segunda.sob, l.fevereiro));
    TerminaComo(corrigido, l.fevereiro);
}

// (c) Every entry eliminated on the first text's word, the months then holding no batch 995: the
// second text names all four, from the record, to type again; (d) the same with the closings of
// 31/12 and 30/09 undone too: the second text names them to make again in their place.
void CaminhoMesFechadoTeste::TodosEliminadosPeloPrimeiroTexto(bool desfeitas) {
    const Livro corrigido = LivroCorrigidoAntes().Monta(true);
    const LivroTrimestral l = MontaLivroTrimestral(300);
    const Recusa primeira = TentaFevereiro(l.fevereiro);
    ASSERT_EQ(primeira.numero, 1461);
    ASSERT_NO_FATAL_FAILURE(TiraDoLote995(NumerosSob(primeira.sob)));
    for (long r : {l.marco, l.junho, l.dezembro, l.gratificacao}) ASSERT_FALSE(Existe(r));
    if (desfeitas) {
        for (int m : {12, 9}) ASSERT_TRUE(Executa(m, ModoDesapurar)) << m;
    }

    const Recusa segunda = TentaFevereiro(l.fevereiro);
    ASSERT_EQ(segunda.numero, 1461);
    EXPECT_EQ(segunda.texto,
              ComSob(kMesFechadoFevereiro + "os 4 lançamentos do lote 995 (após apuração) de 03, 06 e 12/2024 já "
                         "tirados estão listados em " + Lista() + ", sob {sob}, para digitar de novo; desfaça antes, "
                         "nesta ordem, as apurações de " +
                         (desfeitas ? std::string("30/06/2024 e 31/03/2024") : kQuatro) + kDesapuracao +
                         "; depois abra os meses 02, " + kDeMarco + kCadeado + kRefazerTudo,
                     segunda.sob));
    const std::vector<Digitado> listados = ListadosSob(segunda.sob);
    ASSERT_EQ(listados.size(), 4u);
    for (const Digitado& d : listados) EXPECT_EQ(d.listadoSob, primeira.sob);
    ASSERT_NO_FATAL_FAILURE(SegueCaminho(segunda.texto, segunda.sob, l.fevereiro));
    TerminaComo(corrigido, l.fevereiro);
}

TEST_F(CaminhoMesFechadoTeste, TodosEliminadosPeloPrimeiroTextoVoltamPeloSegundo) {
    TodosEliminadosPeloPrimeiroTexto(false);
}

TEST_F(CaminhoMesFechadoTeste, ApuracoesDesfeitasPeloPrimeiroTextoSaoFeitasDeNovoPeloSegundo) {
    TodosEliminadosPeloPrimeiroTexto(true);
}

// (e) December's bonus deleted by the person (unposted and marked) before any text: apart in the
// first text's block, eliminated with the others on its word, and named by no later text; the
// other three come back.
TEST_F(CaminhoMesFechadoTeste, MarcadoPelaPessoaAntesDeQualquerTextoFicaFora) {
    const Livro corrigido = LivroCorrigidoAntes().Monta(false);
    const LivroTrimestral l = MontaLivroTrimestral(300);
    ASSERT_NO_FATAL_FAILURE(TiraDoLote995({l.gratificacao}, false));
    const Recusa primeira = TentaFevereiro(l.fevereiro);
    ASSERT_EQ(primeira.numero, 1461);
    ASSERT_EQ(MarcadosSob(primeira.sob).size(), 1u);
    ASSERT_NO_FATAL_FAILURE(TiraDoLote995(NumerosSob(primeira.sob)));
    ASSERT_FALSE(Existe(l.gratificacao));

    const Recusa segunda = TentaFevereiro(l.fevereiro);
    ASSERT_EQ(segunda.numero, 1461);
    EXPECT_NE(segunda.texto.find("os 3 lançamentos do lote 995 (após apuração) de 03, 06 e 12/2024 já tirados"),
              std::string::npos)
        << segunda.texto;
    EXPECT_NE(segunda.texto.find("digite de novo num lote comum de 12/2024 o lançamento listado, com a data listada, "
                                 "antes de fazer de novo a apuração de 31/12/2024"),
              std::string::npos)
        << segunda.texto;
    const std::vector<long> numeros = NumerosSob(segunda.sob);
    EXPECT_EQ(numeros, (std::vector<long>{l.marco, l.junho, l.dezembro}));
    ASSERT_NO_FATAL_FAILURE(SegueCaminho(segunda.texto, segunda.sob, l.fevereiro));
    TerminaComo(corrigido, l.fevereiro);
}

// (f) Every entry unposted and marked on the first text's word, none eliminated, and the undo of
// 31/12 tried: 204 lists December's two among those to type again (not as marked by the person),
// with the count and month, and each later text on the road keeps the whole way: followed text by
// text, the book ends corrected.
TEST_F(CaminhoMesFechadoTeste, CaminhoDaDesapuracaoDepoisDeMarcarSemEliminar) {
    const Livro corrigido = LivroCorrigidoAntes().Monta(true);
    const LivroTrimestral l = MontaLivroTrimestral(300);
    const Recusa primeira = TentaFevereiro(l.fevereiro);
    ASSERT_EQ(primeira.numero, 1461);
    ASSERT_NO_FATAL_FAILURE(TiraDoLote995(NumerosSob(primeira.sob), false));

    const Recusa dezembro = Recusada([this] { return Executa(12, ModoDesapurar); });
    ASSERT_EQ(dezembro.numero, 204);
    // December stays closed while 30/09 stands: the refusal gives the whole way through the padlock,
    // the four entries marked on the first text's word listed to take out (none apart as marked
    // before any text).
    EXPECT_EQ(dezembro.texto,
              ComSob("Necessário remover lançamentos APÓS APURAÇÃO do mês de Dezembro: tire antes os 4 lançamentos do "
                     "lote 995 (após apuração) de 03, 06 e 12/2024, listados em " + Lista() + ", sob {sob}: para cada "
                     "um desses meses, escolha-o em Seleção > Período de lançamento, " + Tirar("os") +
                         "; depois desfaça, nesta ordem, as apurações de " + kQuatro + kDesapuracao +
                         "; depois abra os meses " + kDeMarco + kCadeado + SemAlteracao(kRefazerTudo),
                     dezembro.sob));
    EXPECT_TRUE(MarcadosSob(dezembro.sob).empty());
    ASSERT_EQ(ListadosSob(dezembro.sob).size(), 4u);
    ASSERT_NO_FATAL_FAILURE(TiraDoLote995(NumerosSob(dezembro.sob)));
    for (int m : {12, 9, 6, 3}) ASSERT_TRUE(Executa(m, ModoDesapurar)) << m;
    // Every closing undone, the change meets the padlock: its text names every closing to make
    // again and every entry to type again; a change of February alone, the months those closings
    // need open with it.
    mensagens.Limpa();
    MostraMensagemMesFechado(*sessao, 1461, 2, true);
    ASSERT_EQ(mensagens.Numeros(), (std::vector<int>{1461}));
    EXPECT_NE(mensagens.chamadas[0].texto.find("para digitar de novo; abra os meses 02, " + kDeMarco + kCadeado +
                                               kRefazerTudo),
              std::string::npos)
        << mensagens.chamadas[0].texto;
    ASSERT_NO_FATAL_FAILURE(SegueComTodosTirados(corrigido, l));
}

// (g) A way followed to its end: each entry typed again leaves the record as it stands posted (the
// card saved posted, or saved and then posted with the batch window's tool), and December's, typed
// again in an ordinary batch before the last closing, leave it with the way's end: the record is
// gone. The person then deletes March's rent on their own (unposted, marked, eliminated): a later
// change, of August, does not list it to type again, and followed, the book keeps it out.
class FimDoCaminho : public CaminhoMesFechadoTeste, public ::testing::WithParamInterface<bool> {};

TEST_P(FimDoCaminho, OApagadoPelaPessoaDepoisFicaFora) {
    const LivroTrimestral l = MontaLivroTrimestral(300);
    const std::filesystem::path registro = CaminhoRegistroCaminhos(*sessao, sessao->FonteAtual, 2024, 0);
    const Recusa primeira = TentaFevereiro(l.fevereiro);
    ASSERT_EQ(primeira.numero, 1461);
    contabilizaNaFicha = GetParam();
    ASSERT_NO_FATAL_FAILURE(SegueCaminho(primeira.texto, primeira.sob, l.fevereiro));
    contabilizaNaFicha = true;
    EXPECT_FALSE(std::filesystem::exists(registro));
    // December's rent and bonus went into an ordinary batch before December's closing (the ECD
    // condemns them in batch 995); the person deletes March's rent, typed again in batch 995.
    long marco = 0;
    for (const auto& d : Lote(3, kLoteAposApuracao))
        if (std::abs(d.valor - 1000) < 1e-9) marco = d.registro;
    ASSERT_NE(marco, 0);
    ASSERT_NO_FATAL_FAILURE(TiraDoLote995({marco}));
    ASSERT_FALSE(Existe(marco));

    const Recusa agosto = Recusada([this, &l] { return ContabilizaNaGrade(8, l.agosto); });
    ASSERT_EQ(agosto.numero, 1461);
    EXPECT_NE(agosto.texto.find("tire antes o lançamento do lote 995 (após apuração) de 06/2024"), std::string::npos)
        << agosto.texto;
    const std::vector<Digitado> listados = ListadosSob(agosto.sob);
    ASSERT_EQ(listados.size(), 1u);
    for (const Digitado& d : listados) {
        EXPECT_NE(d.valor, "1.000,00");
        EXPECT_EQ(d.listadoSob, "");
    }
    ASSERT_NO_FATAL_FAILURE(SegueCaminho(agosto.texto, agosto.sob, l.agosto, 8, "250,00"));
    EXPECT_EQ(ValorDe(l.agosto), 250);
    std::vector<double> valores;
    for (int m = 1; m <= 12; ++m)
        for (const auto& d : Lote(m, kLoteAposApuracao)) valores.push_back(d.valor);
    EXPECT_EQ(valores, (std::vector<double>{1500}));
    EXPECT_EQ(PeriodosApurados(*sessao), "001001001001");
    EXPECT_FALSE(std::filesystem::exists(registro));
    EXPECT_TRUE(erros.registros.empty());
}

INSTANTIATE_TEST_SUITE_P(FichaOuGrade, FimDoCaminho, ::testing::Bool());

// (h) The record deleted between the two texts: the second text is built from the journal alone,
// as before there was a record (March's rent, marked, apart as the person's own), and nothing is
// refused or reported. A record that cannot be read is reported, set aside and named by the text,
// which then gives the journal's way.
TEST_F(CaminhoMesFechadoTeste, SemORegistroOSegundoTextoVemDoDiario) {
    const LivroTrimestral l = MontaLivroTrimestral(300);
    const Recusa primeira = TentaFevereiro(l.fevereiro);
    ASSERT_EQ(primeira.numero, 1461);
    ASSERT_NO_FATAL_FAILURE(TiraDoLote995({l.marco}, false));
    const std::filesystem::path registro = CaminhoRegistroCaminhos(*sessao, sessao->FonteAtual, 2024, 0);
    ASSERT_TRUE(std::filesystem::remove(registro));

    const Recusa segunda = TentaFevereiro(l.fevereiro);
    ASSERT_EQ(segunda.numero, 1461);
    EXPECT_NE(segunda.texto.find("tire antes os 4 lançamentos"), std::string::npos) << segunda.texto;
    EXPECT_EQ(segunda.texto.find("lançamento listado de 03/2024"), std::string::npos) << segunda.texto;
    const std::vector<std::string> marcados = MarcadosSob(segunda.sob);
    ASSERT_EQ(marcados.size(), 1u);
    EXPECT_EQ(marcados[0].rfind("31/03/2024, lançamento " + Format(l.marco, "000000"), 0), 0u) << marcados[0];
    EXPECT_EQ(ListadosSob(segunda.sob).size(), 3u);
    EXPECT_TRUE(erros.registros.empty());

    // Damaged, cut short or edited: refused whole, and left as it is by a look at it (a closing run's,
    // a posting's), which cannot read it. The next text reports it, sets it aside under another
    // name in the same folder, never deleting it, and says so first, sending the person to the list
    // for what earlier ways listed; then the journal's way follows, and the record is written anew.
    const std::string resto = segunda.texto.substr(kMesFechadoFevereiro.size());
    int postos = 0;
    for (const std::string& danificado :
         {std::string(), std::string("lixo"), std::string("{\"registro\": \"Ledra: caminhos de volta do lote 995\""),
          std::string("{\"registro\": \"Ledra: caminhos de volta do lote 995\", \"versao\": 1, \"ano\": 2023, "
                      "\"moeda\": 0, \"blocos\": []}"),
          std::string("{\"registro\": \"Ledra: caminhos de volta do lote 995\", \"versao\": 1, \"ano\": 2024, "
                      "\"moeda\": 0, \"blocos\": [{\"sob\": \"05/03/2025 14:22:07\", \"mensagem\": 1461, "
                      "\"apuracoes\": [], \"lancamentos\": [{\"registro\": \"um\"}]}]}")}) {
        SCOPED_TRACE(danificado);
        RaizTemporaria::GravaBytes(registro, danificado);
        erros.registros.clear();
        ConfereRegistroCaminhos(*sessao);
        EXPECT_TRUE(erros.registros.empty());
        EXPECT_EQ(RaizTemporaria::LeBytes(registro), danificado);

        const Recusa outra = TentaFevereiro(l.fevereiro);
        ++postos;
        const std::filesystem::path posto =
            registro.parent_path() / ("Lote 995 a digitar de novo - registro 2024 - posto de lado" +
                                      (postos > 1 ? " " + std::to_string(postos) : std::string()) + ".Txt");
        std::string caminho = resto;
        caminho.replace(caminho.find(segunda.sob), segunda.sob.size(), outra.sob);
        EXPECT_EQ(outra.texto,
                  kMesFechadoFevereiro + "veja antes em " + Lista() +
                      " o que os caminhos de volta dados antes listaram: o registro desses caminhos (" + registro.string() +
                      ") não pôde ser lido e foi guardado à parte, na mesma pasta, como " + posto.filename().string() +
                      ", e o que se tirou ou desfez seguindo-os não é nomeado aqui (digite de novo os lançamentos "
                      "tirados e faça de novo as apurações desfeitas); " + caminho);
        ASSERT_EQ(erros.registros.size(), 1u);
        EXPECT_NE(erros.registros[0].descricao.find("registro dos caminhos de volta ilegível (" + registro.string()),
                  std::string::npos)
            << erros.registros[0].descricao;
        ASSERT_TRUE(std::filesystem::exists(posto));
        EXPECT_EQ(RaizTemporaria::LeBytes(posto), danificado);
        EXPECT_TRUE(LeRegistroCaminhos(registro, 2024, 0));
        EXPECT_EQ(ListadosSob(outra.sob).size(), 3u);
    }
}

// ---- every way recorded, and none dropping what another named

// The dates of the closings of 2024 in `meses` (month order), the latest first or the earliest first,
// as a text lists them: "31/12/2024, 30/09/2024 e 31/03/2024".
std::string Datas(const std::vector<int>& meses, bool ultimaPrimeiro) {
    std::vector<std::string> datas;
    for (int m : meses) {
        const std::string mesAno = Format(m, "00") + "/2024";
        datas.push_back(Format(UltimoDiaMes(mesAno), "00") + "/" + mesAno);
    }
    if (ultimaPrimeiro) std::reverse(datas.begin(), datas.end());
    return ListaComE(datas);
}

// A book without entries of batch 995 (as most books are), closed by quarters or month by month.
// The change of February refused names every closing to undo, the latest first; the person undoes
// the latest two on its word, stops, and tries the change again: the second text names the others
// to undo and every closing to make again, those already undone in their place. Followed word by
// word, the book ends as one corrected before its closings, every closing on its date, and the
// record of the ways, every closing of it made again, is gone.
class SemLote995 : public CaminhoMesFechadoTeste, public ::testing::WithParamInterface<int> {};

TEST_P(SemLote995, OSegundoTextoFazDeNovoAsApuracoesQueOPrimeiroDesfez) {
    struct Caso {
        const char* nome;
        std::vector<int> apuracoes;
        std::string periodos;
    };
    const std::vector<Caso> casos{{"trimestral", {3, 6, 9, 12}, "001001001001"},
                                  {"mensal", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, "111111111111"}};
    const Caso& caso = casos[static_cast<size_t>(GetParam())];
    SCOPED_TRACE(caso.nome);
    const Livro corrigido = LivroCorrigidoAntes().MontaSemLote995(caso.apuracoes);
    const long fevereiro = MontaLivroSemLote995(300, caso.apuracoes);
    // The months to open: February, and every month from the earliest closing to make again.
    std::vector<int> abrir;
    for (int m = std::min(2, caso.apuracoes.front()); m <= 12; ++m) abrir.push_back(m);
    const std::string abra = "; depois abra os meses " + ListaMesesAno(abrir, 2024) + kCadeado +
                             " e, feita a alteração, faça de novo, nesta ordem, as apurações de " +
                             Datas(caso.apuracoes, false) + " (Processo > Apuração de resultado).";

    const Recusa primeira = TentaFevereiro(fevereiro);
    ASSERT_EQ(primeira.numero, 1461);
    EXPECT_EQ(primeira.texto, kMesFechadoFevereiro + "desfaça antes, nesta ordem, as apurações de " +
                                  Datas(caso.apuracoes, true) + kDesapuracao + abra);
    // The latest two undone on its word (31/12 and 30/09, or 31/12 and 30/11); then the change again.
    for (auto m = caso.apuracoes.rbegin(); m != caso.apuracoes.rbegin() + 2; ++m)
        ASSERT_TRUE(Executa(*m, ModoDesapurar)) << *m;
    const std::vector<int> restam(caso.apuracoes.begin(), caso.apuracoes.end() - 2);
    const Recusa segunda = TentaFevereiro(fevereiro);
    ASSERT_EQ(segunda.numero, 1461);
    EXPECT_EQ(segunda.texto,
              kMesFechadoFevereiro + "desfaça antes, nesta ordem, as apurações de " + Datas(restam, true) + kDesapuracao + abra);
    EXPECT_TRUE(visor.vistos.empty()) << "nada a digitar de novo: nenhuma lista";

    ASSERT_NO_FATAL_FAILURE(SegueCaminho(segunda.texto, segunda.sob, fevereiro));
    TerminaComo(corrigido, fevereiro, caso.periodos);
    EXPECT_FALSE(std::filesystem::exists(CaminhoRegistroCaminhos(*sessao, sessao->FonteAtual, 2024, 0)));
}

INSTANTIATE_TEST_SUITE_P(TrimestralEMensal, SemLote995, ::testing::Values(0, 1));

// The road of the closing window's refusals, with no text of the change first: the undo of 31/12
// refused (204) while December holds entries of batch 995; only December's taken out, and 31/12
// undone; 30/09 undone without a refusal (September has none); the undo of 30/06 refused (204),
// naming the rest of the way with 30/09 and 31/12 to make again in their place; followed, the
// change of February, from its text, ends with the book corrected.
TEST_F(CaminhoMesFechadoTeste, ApuracaoDesfeitaSemTextoNoCaminhoDa204EFeitaDeNovo) {
    const Livro corrigido = LivroCorrigidoAntes().Monta(true);
    const LivroTrimestral l = MontaLivroTrimestral(300);
    const Recusa dezembro = Recusada([this] { return Executa(12, ModoDesapurar); });
    ASSERT_EQ(dezembro.numero, 204);
    // Only December's entries taken out, as the person begins.
    std::vector<long> deDezembro;
    for (long r : NumerosSob(dezembro.sob))
        if (EstadoDe(r).mes == 12) deDezembro.push_back(r);
    ASSERT_EQ(deDezembro.size(), 2u);
    ASSERT_NO_FATAL_FAILURE(TiraDoLote995(deDezembro));
    ASSERT_TRUE(Executa(12, ModoDesapurar));
    mensagens.Limpa();
    ASSERT_TRUE(Executa(9, ModoDesapurar));
    EXPECT_FALSE(mensagens.Mostrou(204));
    Recusa marco;
    ASSERT_NO_FATAL_FAILURE(DesfazJunhoEMarcoPela204(marco));
    EXPECT_NE(marco.texto.find("; depois faça de novo a apuração de 30/06/2024 (Processo > Apuração de resultado); logo "
                               "depois da apuração de 30/06/2024 e antes da seguinte, digite de novo no lote 995 o "
                               "lançamento listado de 06/2024; " + kDepoisDeJunho),
              std::string::npos)
        << marco.texto;

    ASSERT_NO_FATAL_FAILURE(SegueComTodosTirados(corrigido, l));
}

// The first text (1461) names the whole way; before anything is taken out, the undo of 31/12 is
// tried and refused (204), which names the whole way too (December stays closed while 30/09
// stands) and takes the first one's place in the record. The person then follows the first text:
// every entry it lists taken out, every closing undone. The change tried again names the four
// entries taken out, from March, June and December, as the 204 listed them, and followed, the book
// ends corrected.
TEST_F(CaminhoMesFechadoTeste, Uma204NaoTiraDoRegistroOQueOPrimeiroTextoNomeou) {
    const Livro corrigido = LivroCorrigidoAntes().Monta(true);
    const LivroTrimestral l = MontaLivroTrimestral(300);
    const Recusa primeira = TentaFevereiro(l.fevereiro);
    ASSERT_EQ(primeira.numero, 1461);
    const Recusa dezembro = Recusada([this] { return Executa(12, ModoDesapurar); });
    ASSERT_EQ(dezembro.numero, 204);
    ASSERT_NO_FATAL_FAILURE(TiraDoLote995(NumerosSob(primeira.sob)));
    for (int m : {12, 9, 6, 3}) ASSERT_TRUE(Executa(m, ModoDesapurar)) << m;

    ASSERT_NO_FATAL_FAILURE(SegueComTodosTirados(corrigido, l, dezembro.sob));
}

// The take-out step of a way run with its first tools skipped: nothing marked in December, the
// elimination asks its question and then says that nothing was eliminated, so the person sees the
// step did not happen.
TEST_F(CaminhoMesFechadoTeste, EliminacaoSemNadaMarcadoDizQueNadaFoiEliminado) {
    for (int m = 1; m <= 12; ++m) Posta(m, kCaixa, kVendas, 1000 + m);
    ASSERT_TRUE(Executa(12, ModoApurar));
    const long dividendos = DigitaAposApuracao(Dividendos());
    Periodo(12);
    mensagens.Limpa();
    Eliminacao e(*sessao);
    EscopoEliminacao escopo;
    escopo.Opcao = OpcaoMesAtivo;
    EXPECT_EQ(e.Executa(EliminarLancamentos, escopo), ResultadoManutencao::Concluido);
    ASSERT_EQ(mensagens.Numeros(), (std::vector<int>{188, 5801}));
    EXPECT_EQ(mensagens.chamadas[1].texto, "Nenhum lançamento marcado para exclusão em 12/2024: nada foi eliminado.");
    EXPECT_TRUE(Existe(dividendos));
}

// An entry of batch 995 marked for deletion while still posted (as another program or an old
// version left it, set here through the table): listed apart, as marked, with the line that says
// the elimination takes it only once unposted; nothing of it to type again.
TEST_F(CaminhoMesFechadoTeste, MarcadoAindaContabilizadoTemASuaLinha) {
    for (int m = 1; m <= 12; ++m) Posta(m, kCaixa, kVendas, 1000 + m);
    ASSERT_TRUE(Executa(12, ModoApurar));
    const long dividendos = DigitaAposApuracao(Dividendos());
    {
        db::Tabela& t = *sessao->Fonte.TabLancamentos;
        t.Index("PrimaryKey");
        t.Seek("=", {db::Valor(dividendos)});
        ASSERT_FALSE(t.NoMatch());
        t.Edit();
        t.Define(L::Deletado, db::Valor("S"));
        t.Update();
    }
    ASSERT_EQ(ContabilizadoDe(dividendos), "S");
    const Recusa r = Recusada([this] { return Executa(12, ModoDesapurar); });
    ASSERT_EQ(r.numero, 204);
    EXPECT_EQ(r.texto,
              ComSob("Necessário remover lançamentos APÓS APURAÇÃO do mês de Dezembro: tire antes o lançamento do lote 995 "
                     "(após apuração) de 12/2024, listado em " + Lista() + ", sob {sob}: escolha 12/2024 em Seleção > "
                     "Período de lançamento, " + Tirar("o") + "; depois desfaça a apuração de 31/12/2024" + kDesapuracao +
                         ".",
                     r.sob));
    const auto blocos = BlocosLista(LinhasListaAposApuracao(*sessao));
    ASSERT_EQ(blocos.size(), 1u);
    std::vector<std::string> esperado{r.sob + ", mensagem 204: apuração de 31/12/2024.", r.texto,
                                      "Lançamentos do lote 995 (após apuração) já marcados para exclusão quando listados: a "
                                      "eliminação os tira; não os desmarque nem os digite de novo:",
                                      "31/12/2024, lançamento " + Format(dividendos, "000000") +
                                          ": valor 1.500,00; débito 2.1 Conta 2.1, crédito 1.1 Conta 1.1.",
                                      "    Ainda contabilizado: a eliminação só o tira depois de descontabilizado."};
    EXPECT_EQ(blocos[0], esperado);
}

// A process that needs the year open (the elimination of accounts) refused with 1463 while a closing
// has an entry of batch 995 in its month: the list is written before the box, its block beginning
// with the box's text, and shown after it.
TEST_F(CaminhoMesFechadoTeste, ListaDaRecusaDoProcessoDoAno) {
    for (int m = 1; m <= 12; ++m) Posta(m, kCaixa, kVendas, 1000 + m);
    for (int m : {3, 6, 9, 12}) ASSERT_TRUE(Executa(m, ModoApurar)) << m;
    const long dividendos = DigitaAposApuracao(Dividendos());
    mensagens.Limpa();
    Eliminacao e(*sessao);
    EscopoEliminacao escopo;
    escopo.Opcao = OpcaoTodasContas;
    EXPECT_EQ(e.Executa(EliminarContas, escopo), ResultadoManutencao::Recusado);
    ASSERT_EQ(mensagens.Numeros(), (std::vector<int>{1463}));
    const std::string& texto = mensagens.chamadas[0].texto;
    const size_t i = texto.find(", sob ");
    ASSERT_NE(i, std::string::npos) << texto;
    const std::string sob = texto.substr(i + 6, 19);
    EXPECT_EQ(texto,
              "Existe mês fechado no ano (01, 02, " + kDeMarco + "): o processo não pode ser executado.\n\nPara executá-lo, "
              "tire antes o lançamento do lote 995 (após apuração) de 12/2024, listado em " + Lista() + ", sob " + sob +
                  ": escolha 12/2024 em Seleção > Período de lançamento, " + Tirar("o") +
                  "; depois desfaça, nesta ordem, as apurações de " + kQuatro + kDesapuracao + "; depois abra esses meses" +
                  kCadeado +
                  " e, executado o processo, faça de novo, nesta ordem, as apurações de 31/03/2024, 30/06/2024, "
                  "30/09/2024 e 31/12/2024 (Processo > Apuração de resultado); logo depois da apuração de 31/12/2024, "
                  "digite de novo no lote 995 o lançamento listado de 12/2024.");
    ASSERT_EQ(visor.vistos.size(), 1u);
    EXPECT_EQ(visor.depoisDe[0], mensagens.chamadas.size());
    const auto blocos = BlocosLista(visor.vistos[0]);
    ASSERT_EQ(blocos.size(), 1u);
    const std::vector<std::string>& b = blocos[0];
    ASSERT_EQ(b.size(), 11u);
    EXPECT_EQ(b[0], sob + ", mensagem 1463: apurações de " + kQuatro + ".");
    EXPECT_EQ(std::vector<std::string>(b.begin() + 1, b.begin() + 3), LinhasDaCaixa(texto));
    EXPECT_EQ(b[4], "31/12/2024, lançamento " + Format(dividendos, "000000") +
                        ": valor 1.500,00; débito 2.1 Conta 2.1, crédito 1.1 Conta 1.1.");
}

// ---- entries typed again as the list gives them, and the entries the digital bookkeeping condemns

// December's stock bought after its closing and left unposted, listed so by a correction's way:
// taken out and typed back unposted as its line says, it leaves the record as the card saves it
// (no closing runs after December's), and a second correction lists it once, as it stands.
TEST_F(CaminhoMesFechadoTeste, SemContabilizarDigitadoDeNovoAssimSaiDoRegistro) {
    Sessao& s = *sessao;
    const long fevereiro = MontaLivroSemLote995(300, {3, 6, 9, 12});
    Digitado estoque;
    estoque.mes = 12;
    estoque.dia = 31;
    estoque.valor = "777,77";
    estoque.debito = "1.2";
    estoque.credito = "1.1";
    estoque.historico = {"", "Compra de estoque", "", "Compra de estoque", ""};
    estoque.contabilizado = false;
    digitaComoListado = true;
    const long dezembro = DigitaAposApuracao(estoque);
    ASSERT_EQ(ContabilizadoDe(dezembro), "N");
    const std::filesystem::path registro = CaminhoRegistroCaminhos(s, s.FonteAtual, 2024, 0);

    const Recusa primeira = TentaFevereiro(fevereiro);
    ASSERT_EQ(primeira.numero, 1461);
    const std::vector<Digitado> listados = ListadosSob(primeira.sob);
    ASSERT_EQ(listados.size(), 1u);
    EXPECT_FALSE(listados[0].contabilizado);
    EXPECT_FALSE(listados[0].loteComum);
    ASSERT_NO_FATAL_FAILURE(SegueCaminho(primeira.texto, primeira.sob, fevereiro));
    const std::vector<long> deVolta = NumerosDoLote995(12);
    ASSERT_EQ(deVolta.size(), 1u);
    EXPECT_NE(deVolta[0], dezembro);
    EXPECT_EQ(ContabilizadoDe(deVolta[0]), "N");
    EXPECT_FALSE(std::filesystem::exists(registro)) << "o registro ainda nomeia o lançamento digitado de novo";

    // The next correction: the entry listed once, as the journal now holds it.
    const Recusa segunda = TentaFevereiro(fevereiro);
    ASSERT_EQ(segunda.numero, 1461);
    EXPECT_EQ(NumerosSob(segunda.sob), deVolta);
    const std::vector<Digitado> outraVez = ListadosSob(segunda.sob);
    ASSERT_EQ(outraVez.size(), 1u);
    EXPECT_EQ(outraVez[0].listadoSob, "");
    EXPECT_FALSE(outraVez[0].contabilizado);
    ASSERT_NO_FATAL_FAILURE(SegueCaminho(segunda.texto, segunda.sob, fevereiro, 2, "400,00"));
    EXPECT_EQ(NumerosDoLote995(12).size(), 1u);
    EXPECT_EQ(ValorDe(fevereiro), 400);
    EXPECT_FALSE(std::filesystem::exists(registro));
}

// A revenue of 1.000,00 typed in batch 995 after its month's closing on a quarterly book. Where the
// digital bookkeeping condemns it (in the month of the year's last closing, or dated before its
// month's closing day: its revenue stands after the closing), every way names it to type again in
// an ordinary batch of its month before that closing is made again, as the ECD's own text says;
// elsewhere (March's, on the closing's day) it goes back into batch 995 right after the closing.
// Either road, the closing's undo refused (204) or a change of February refused (1461), followed
// to its end leaves the revenue once, closed where the rule says, nothing for the ECD to tell, and
// a later change that does not ask for it again.
void CaminhoMesFechadoTeste::ReceitaAposApuracao(const CasoDeReceita& k) {
    Sessao& s = *sessao;
    AluguelDeJaneiro();
    for (int m = 1; m <= 12; ++m) {
        Posta(m, kCaixa, kVendas, 1000 + m);
        Posta(m, kSalarios, kCaixa, 200 + m);
    }
    const long fevereiro = Posta(2, kSalarios, kCaixa, 300);
    Digitado receita;
    receita.mes = k.mes;
    receita.dia = k.dia;
    receita.valor = "1.000,00";
    receita.debito = "1.1";
    receita.credito = "3.1";
    receita.historico = {"", "Venda à vista", "", "Venda à vista", ""};
    long registro = 0;
    for (int m : {3, 6, 9, 12}) {
        ASSERT_TRUE(Executa(m, ModoApurar)) << m;
        if (m == k.mes) registro = DigitaAposApuracao(receita);
    }
    // The ECD's cause beside the year's balance sheet names December's revenue.
    if (k.mes == 12) {
        EXPECT_EQ(SaldosDoLote995(s, 12, {kVendas, kSalarios, kAluguel}).size(), 1u);
    }

    std::string caminho, sob;
    if (k.pela204) {
        const Recusa r = Recusada([&] { return Executa(12, ModoDesapurar); });
        ASSERT_EQ(r.numero, 204);
        EXPECT_EQ(r.texto,
                  "Necessário remover lançamentos APÓS APURAÇÃO do mês de Dezembro: tire antes o lançamento do lote "
                  "995 (após apuração) de 12/2024, listado em " + Lista() + ", sob " + r.sob +
                      ": escolha 12/2024 em Seleção > Período de lançamento, " + Tirar("o") +
                      "; depois desfaça, nesta ordem, as apurações de " + kQuatro + kDesapuracao +
                      "; depois abra os meses " + kDeMarco + kCadeado + SemAlteracao(kRefazerComUmDeDezembro));
        const std::vector<Digitado> listados = ListadosSob(r.sob);
        ASSERT_EQ(listados.size(), 1u);
        EXPECT_TRUE(listados[0].loteComum);
        // Taken out and the closing undone on its word; the way into December (its padlock) is
        // the change's, which names the revenue from the record, still for an ordinary batch.
        ASSERT_NO_FATAL_FAILURE(TiraDoLote995({registro}));
        ASSERT_TRUE(Executa(12, ModoDesapurar));
        const Recusa mudanca = TentaFevereiro(fevereiro);
        ASSERT_EQ(mudanca.numero, 1461);
        EXPECT_NE(mudanca.texto.find("digite de novo num lote comum de 12/2024 o lançamento listado, com a data "
                                     "listada, antes de fazer de novo a apuração de 31/12/2024"),
                  std::string::npos)
            << mudanca.texto;
        EXPECT_EQ(mudanca.texto.find("digite de novo no lote 995"), std::string::npos) << mudanca.texto;
        ASSERT_NO_FATAL_FAILURE(SegueCaminho(mudanca.texto, mudanca.sob, fevereiro));
    } else {
        const Recusa r = TentaFevereiro(fevereiro);
        ASSERT_EQ(r.numero, 1461);
        const std::string mesAno = Format(k.mes, "00") + "/2024";
        const std::string data = Format(k.mes == 6 ? 30 : 31, "00") + "/" + mesAno;
        if (k.loteComum) {
            EXPECT_NE(r.texto.find("digite de novo num lote comum de " + mesAno +
                                   " o lançamento listado, com a data listada, antes de fazer de novo a apuração de " +
                                   data),
                      std::string::npos)
                << r.texto;
            EXPECT_EQ(r.texto.find("digite de novo no lote 995"), std::string::npos) << r.texto;
        } else {
            EXPECT_NE(r.texto.find("logo depois da apuração de " + data +
                                   " e antes da seguinte, digite de novo no lote 995 o lançamento listado de " + mesAno),
                      std::string::npos)
                << r.texto;
            EXPECT_EQ(r.texto.find("lote comum"), std::string::npos) << r.texto;
        }
        ASSERT_NO_FATAL_FAILURE(SegueCaminho(r.texto, r.sob, fevereiro));
    }

    // The revenue stands once: in an ordinary batch of its month, or back in batch 995.
    std::vector<ApuracaoTeste::Linha> comuns;
    for (const ApuracaoTeste::Linha& l : Lote(k.mes, 1))
        if (l.dia == k.dia && l.valor == 1000 && l.credite == kVendas) comuns.push_back(l);
    EXPECT_EQ(comuns.size(), k.loteComum ? 1u : 0u);
    EXPECT_EQ(Lote(k.mes, kLoteAposApuracao).size(), k.loteComum ? 0u : 1u);
    EXPECT_TRUE(SaldosDoLote995(s, 12, {kVendas, kSalarios, kAluguel}).empty());
    if (k.loteComum) {
        EXPECT_NEAR(Saldo(kVendas, k.mes), 0, 1e-9);
    }
    EXPECT_FALSE(std::filesystem::exists(CaminhoRegistroCaminhos(s, s.FonteAtual, 2024, 0)));
    // A later change of a closed month names it again only where batch 995 still holds it.
    const Recusa depois = TentaFevereiro(fevereiro);
    ASSERT_EQ(depois.numero, 1461);
    EXPECT_EQ(depois.texto.find("lote 995") == std::string::npos, k.loteComum) << depois.texto;
    EXPECT_EQ(depois.texto.find("Listado primeiro"), std::string::npos);
}

class ReceitaNumLivroProprio : public CaminhoMesFechadoTeste {
public:
    void TestBody() override {}
    using CaminhoMesFechadoTeste::ReceitaAposApuracao;
    using CaminhoMesFechadoTeste::SetUp;
    using CaminhoMesFechadoTeste::TearDown;
};

TEST_F(CaminhoMesFechadoTeste, ReceitaAposApuracaoVoltaOndeAEcdPede) {
    const CasoDeReceita casos[] = {
        {"dezembro, pela desapuração", 12, 31, true, true},
        {"dezembro, pela alteração de fevereiro", 12, 31, false, true},
        {"junho antes do dia da apuração, pela alteração de fevereiro", 6, 15, false, true},
        {"março no dia da apuração, pela alteração de fevereiro", 3, 31, false, false},
    };
    for (const CasoDeReceita& k : casos) {
        SCOPED_TRACE(k.nome);
        // Each case on a company of its own.
        ReceitaNumLivroProprio caso;
        caso.SetUp();
        if (!::testing::Test::HasFatalFailure()) caso.ReceitaAposApuracao(k);
        caso.TearDown();
    }
}

// December's rent and bonus typed in batch 995 after the year's last closing, where the ECD
// condemns them, on books closed by quarters (with March's rent and June's dividends in batch 995
// as well), every month and once. A change of February followed up to the change itself and left
// there, then, as a second state, left once the two stand in an ordinary batch of December as the
// list says (December's closing not made again yet): the renumbering's refusal and a tax file's
// last text read what is left as the list and the way do, the two still to type in an ordinary
// batch in the first state, no longer named in the second. Followed literally to its end, each
// text leaves every listed entry once, in the batch the list gave it, and nothing for the ECD.
struct CasoLeitura {
    const char* nome;
    std::vector<int> apuracoes;
    bool digitadosNoComum;     // the second state
    bool pelaReorganizacao;    // the renumbering's text (5885); else the tax file's (5887)
    bool soOAluguel = false;   // in the second state, only December's rent typed: the month partly typed back
};
void PrintTo(const CasoLeitura& k, std::ostream* os) { *os << k.nome; }

class LeituraDoRegistro : public CaminhoMesFechadoTeste, public ::testing::WithParamInterface<CasoLeitura> {};

TEST_P(LeituraDoRegistro, TextoSeguidoDeixaCadaLancamentoUmaVezOndeAListaDiz) {
    const CasoLeitura& k = GetParam();
    Sessao& s = *sessao;
    s.DireitosUsuario[kComandoOrganizar - 1] = 'L';
    const bool trimestral = k.apuracoes.size() == 4;
    long fevereiro = 0;
    if (trimestral) {
        fevereiro = MontaLivroTrimestral(300).fevereiro;
    } else {
        fevereiro = MontaLivroSemLote995(300, k.apuracoes);
        DigitaAposApuracao(AluguelRateado(12, 31));
        DigitaAposApuracao(GratificacaoDeDezembro());
    }
    const Recusa r = TentaFevereiro(fevereiro);
    ASSERT_EQ(r.numero, 1461);
    std::vector<Digitado> dezembro;
    for (const Digitado& d : ListadosSob(r.sob))
        if (d.mes == 12) dezembro.push_back(d);
    ASSERT_EQ(dezembro.size(), 2u);
    for (const Digitado& d : dezembro) EXPECT_TRUE(d.loteComum) << d.valor;
    ASSERT_NO_FATAL_FAILURE(SegueAteAMudanca(r.texto, r.sob, fevereiro));
    if (k.digitadosNoComum) {
        loteDigitacao = 1;
        for (const Digitado& d : dezembro)
            if (!k.soOAluguel || d.valor == "1.000,00") DigitaAposApuracao(d);
        loteDigitacao = kLoteAposApuracao;
    }

    mensagens.Limpa();
    std::string texto, via;
    auto entre = [](const std::string& t, const std::string& de, const std::string& ate) {
        const size_t i = t.find(de);
        const size_t f = t.rfind(ate);
        return i == std::string::npos || f == std::string::npos || f < i ? std::string()
                                                                         : t.substr(i + de.size(), f - i - de.size());
    };
    if (k.pelaReorganizacao) {
        Reorganizacao org(s);
        EXPECT_EQ(org.Executa(OrganizarLancamentos, 10), ResultadoManutencao::Recusado);
        ASSERT_EQ(mensagens.Numeros(), std::vector<int>{kMsgRenumeracaoNoCaminho});
        texto = mensagens.chamadas.back().texto;
        via = entre(texto, "Termine antes o caminho: ", ". Se desistiu");
    } else {
        EXPECT_TRUE(MostraArquivoNoCaminho(s, "Arquivo magnético do LEDRA gerado."));
        ASSERT_EQ(mensagens.Numeros(), std::vector<int>{kMsgArquivoGeradoNoCaminho});
        texto = mensagens.chamadas.back().texto;
        via = entre(texto, "gere o arquivo de novo (", "). Se desistiu");
    }
    ASSERT_FALSE(via.empty()) << texto;
    // Each entry left named by its number, day and amount: the block that listed them lists both.
    auto nomeado = [&](const Digitado& d) { return Format(d.registro, "000000") + " de 31/12/2024 no valor de " + d.valor; };
    const std::string condenados = "os lançamentos " + nomeado(dezembro[0]) + " e " + nomeado(dezembro[1]) +
                                   ", com as datas listadas, antes de fazer de novo a apuração de 31/12/2024";
    if (k.soOAluguel) {
        const Digitado& gratificacao = dezembro[0].valor == "777,77" ? dezembro[0] : dezembro[1];
        const Digitado& aluguel = dezembro[0].valor == "777,77" ? dezembro[1] : dezembro[0];
        EXPECT_NE(texto.find(nomeado(gratificacao) + ", do lote 995 (após apuração), tirado"),
                  std::string::npos)
            << texto;
        EXPECT_NE(via.find("digite de novo num lote comum de 12/2024 o lançamento " + nomeado(gratificacao) +
                           ", com a data listada, antes de fazer de novo a apuração de 31/12/2024"),
                  std::string::npos)
            << via;
        EXPECT_EQ(texto.find(Format(aluguel.registro, "000000")), std::string::npos) << texto;
    } else if (k.digitadosNoComum) {
        EXPECT_EQ(texto.find("12/2024 tirado"), std::string::npos) << texto;
        EXPECT_EQ(via.find("de 12/2024"), std::string::npos) << via;
    } else {
        EXPECT_NE(via.find("digite de novo num lote comum de 12/2024 " + condenados), std::string::npos) << via;
        EXPECT_EQ(via.find("no lote 995 os 2 lançamentos listados de 12/2024"), std::string::npos) << via;
    }
    ASSERT_NO_FATAL_FAILURE(SegueFazerDeNovo(via, r.sob));

    EXPECT_FALSE(std::filesystem::exists(CaminhoRegistroCaminhos(s, s.FonteAtual, 2024, 0)));
    EXPECT_TRUE(Lote(12, kLoteAposApuracao).empty());
    auto vezes = [&](int mes, int lote, double valor, long debite) {
        int n = 0;
        for (const auto& l : Lote(mes, lote)) n += std::abs(l.valor - valor) < 1e-9 && l.debite == debite;
        return n;
    };
    EXPECT_EQ(vezes(12, 1, 1000, kAluguel), 1);
    EXPECT_EQ(vezes(12, 1, 777.77, kSalarios), 1);
    if (trimestral) {
        EXPECT_EQ(vezes(3, kLoteAposApuracao, 1000, kAluguel), 1);
        EXPECT_EQ(vezes(6, kLoteAposApuracao, 1500, kResultado), 1);
    }
    EXPECT_TRUE(SaldosDoLote995(s, 12, {kVendas, kSalarios, kAluguel}).empty());
    EXPECT_EQ(ValorDe(fevereiro), 350);
    EXPECT_TRUE(erros.registros.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Livros, LeituraDoRegistro,
    ::testing::Values(CasoLeitura{"trimestral, depois da mudança, reorganização", {3, 6, 9, 12}, false, true},
                      CasoLeitura{"trimestral, dezembro no lote comum, arquivo", {3, 6, 9, 12}, true, false},
                      CasoLeitura{"mensal, depois da mudança, arquivo", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, false, false},
                      CasoLeitura{"mensal, dezembro no lote comum, reorganização", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, true, true},
                      CasoLeitura{"uma vez, depois da mudança, arquivo", {12}, false, false},
                      CasoLeitura{"uma vez, dezembro no lote comum, reorganização", {12}, true, true},
                      CasoLeitura{"trimestral, só o aluguel de dezembro no lote comum, arquivo", {3, 6, 9, 12}, true, false, true},
                      CasoLeitura{"mensal, só o aluguel de dezembro no lote comum, reorganização",
                                  {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, true, true, true}));

// Entries listed posted and typed back into batch 995 unposted (saved to post later) are typed
// back all the same (no text lists them again), but a later closing of the way made again while
// one stands unposted would leave it out. March's rent typed back so right after March's closing:
// a tax file's last text names it by number, day and amount, to post before 30/06 is made again,
// and the closing of 30/06 asks first (Cancelar does nothing; Ok makes it without the rent, and the
// texts then name 30/09). Followed as the texts say (June's dividends typed back unposted as well,
// posted when the question names them), the book ends equal to the one corrected before its
// closings, the record gone, nothing for a tax file to tell; the next correction lists each once.
class DigitadosSemContabilizar : public CaminhoMesFechadoTeste, public ::testing::WithParamInterface<bool> {};

TEST_P(DigitadosSemContabilizar, ContabilizadosAntesDaApuracaoSeguinte) {
    const bool ok = GetParam();
    Sessao& s = *sessao;
    const Livro corrigido = LivroCorrigidoAntes().Monta(true);
    const LivroTrimestral l = MontaLivroTrimestral(300);
    const std::filesystem::path registro = CaminhoRegistroCaminhos(s, s.FonteAtual, 2024, 0);
    const Recusa r = TentaFevereiro(l.fevereiro);
    ASSERT_EQ(r.numero, 1461);
    ASSERT_NO_FATAL_FAILURE(SegueAteAMudanca(r.texto, r.sob, l.fevereiro));
    ASSERT_TRUE(Executa(3, ModoApurar));
    const std::vector<Digitado> listados = ListadosSob(r.sob);
    ASSERT_EQ(listados.size(), 4u);
    ASSERT_EQ(listados[0].mes, 3);
    ASSERT_TRUE(listados[0].contabilizado);
    lote995SemContabilizar = true;
    const long copia = DigitaAposApuracao(listados[0]);
    ASSERT_EQ(ContabilizadoDe(copia), "N");
    const std::string nomeada = "o lançamento " + Format(copia, "000000") + " de 31/03/2024 no valor de 1.000,00";
    auto postar = [&](const std::string& data) {
        return nomeada + ", digitado de novo sem contabilizar: contabilize-o antes de fazer de novo a apuração de " + data;
    };

    // A tax file's last text: what is left names it, and the way posts it before 30/06.
    auto textoDoArquivo = [&] {
        mensagens.Limpa();
        EXPECT_TRUE(MostraArquivoNoCaminho(s, "Arquivo magnético do LEDRA gerado."));
        return mensagens.chamadas.empty() ? std::string() : mensagens.chamadas.back().texto;
    };
    const std::string arquivo = textoDoArquivo();
    EXPECT_NE(arquivo.find(nomeada + " digitado de novo sem contabilizar e as apurações de 30/06/2024, 30/09/2024 e "
                                     "31/12/2024 desfeitas e ainda não feitas de novo"),
              std::string::npos)
        << arquivo;
    const size_t inicio = arquivo.find("para digitar de novo; ") + 22, fim = arquivo.rfind("). Se desistiu");
    ASSERT_LT(inicio, fim) << arquivo;
    const std::string via = arquivo.substr(inicio, fim - inicio);
    EXPECT_EQ(via.rfind(postar("30/06/2024") + "; depois faça de novo a apuração de 30/06/2024 (Processo > Apuração "
                                               "de resultado); logo depois da apuração de 30/06/2024",
                        0),
              0u)
        << via;

    // The closing of 30/06 made again without it: asked once, before anything.
    const Figuras antes = FigurasDoAno();
    mensagens.Limpa();
    mensagens.respostas = {ok ? RespostaOk : RespostaCancelar, RespostaSim};
    EXPECT_EQ(Executa(6, ModoApurar), ok);
    mensagens.respostas.clear();
    std::vector<std::string> perguntas;
    for (const auto& c : mensagens.chamadas)
        if (c.numero == kMsgApuracaoSemCopias) perguntas.push_back(c.texto);
    ASSERT_EQ(perguntas.size(), 1u);
    EXPECT_EQ(perguntas[0], "O" + postar("30/06/2024").substr(1) +
                                ".\n\nFeita agora, a apuração de 30/06/2024 fica sem ele; se ele move uma conta de "
                                "resultado, o resultado dela fica sem o valor. Ok faz a apuração assim mesmo; Cancelar "
                                "não faz nada.");
    EXPECT_EQ(mensagens.Mostrou(1177), ok);
    if (ok) {
        EXPECT_EQ(PeriodosApurados(s), "001001000000");
        // Made short of it, the closing leaves it named while 30/09 and 31/12 are to make again; the
        // way back into June lists it to take out and type again posted, as it was listed.
        const std::string depois = textoDoArquivo();
        EXPECT_NE(depois.find(nomeada + " digitado de novo sem contabilizar e as apurações de 30/09/2024 e "
                                        "31/12/2024 desfeitas"),
                  std::string::npos)
            << depois;
        const size_t i = depois.find(", sob ");
        ASSERT_NE(i, std::string::npos) << depois;
        const std::vector<Digitado> naLista = ListadosSob(depois.substr(i + 6, 19));
        auto marco = std::find_if(naLista.begin(), naLista.end(), [&](const Digitado& d) { return d.registro == copia; });
        ASSERT_NE(marco, naLista.end());
        EXPECT_TRUE(marco->contabilizado);
        return;
    }
    EXPECT_EQ(Diferencas(antes, FigurasDoAno()), "");
    EXPECT_EQ(PeriodosApurados(s), "001000000000");
    EXPECT_EQ(ContabilizadoDe(copia), "N");

    ASSERT_NO_FATAL_FAILURE(SegueFazerDeNovo(via, r.sob));
    lote995SemContabilizar = false;
    // June's dividends, typed back unposted after 30/06, named by the question of 30/09.
    EXPECT_EQ(perguntasSemCopias, 1);
    TerminaComo(corrigido, l.fevereiro);
    EXPECT_FALSE(std::filesystem::exists(registro)) << "o registro ainda nomeia os digitados de novo";
    mensagens.Limpa();
    EXPECT_FALSE(MostraArquivoNoCaminho(s, "Arquivo magnético do LEDRA gerado."));
    EXPECT_TRUE(mensagens.chamadas.empty());
    EXPECT_TRUE(SaldosDoLote995(s, 12, {kVendas, kSalarios, kAluguel}).empty());

    const Recusa segunda = TentaFevereiro(l.fevereiro);
    ASSERT_EQ(segunda.numero, 1461);
    // March's and June's, back in batch 995; December's stand in an ordinary batch.
    const std::vector<Digitado> outraVez = ListadosSob(segunda.sob);
    ASSERT_EQ(outraVez.size(), 2u);
    for (const Digitado& d : outraVez) {
        EXPECT_EQ(d.listadoSob, "") << d.valor;
        EXPECT_TRUE(d.contabilizado) << d.valor;
    }
}

INSTANTIATE_TEST_SUITE_P(Resposta, DigitadosSemContabilizar, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Ok" : "Cancelar"; });

// A year closed by quarters with December's rent and bonus in batch 995 after December's closing,
// which the digital bookkeeping condemns there: the undo of 31/12 is refused (204), and typing them
// into an ordinary batch of December before making it again needs December open, which the padlock
// refuses while 30/09 stands. The refusal gives the whole way, as a closed month's refusal does;
// followed word by word, the year ends with its four closings and December's two in an ordinary
// batch before its closing, as the book that had them there from the start.
TEST_F(CaminhoMesFechadoTeste, DesapuracaoDeDezembroDaOCaminhoInteiro) {
    const Livro corrigido = LivroCorrigidoAntes().MontaCom(300);
    MontaLivroTrimestral(300);
    const Recusa r = Recusada([this] { return Executa(12, ModoDesapurar); });
    ASSERT_EQ(r.numero, 204);
    const std::string refazer = kRefazerTudo.substr(std::string(" e, feita a alteração,").size());
    EXPECT_EQ(r.texto,
              ComSob("Necessário remover lançamentos APÓS APURAÇÃO do mês de Dezembro: tire antes os 4 lançamentos do "
                     "lote 995 (após apuração) de 03, 06 e 12/2024, listados em " + Lista() + ", sob {sob}: para cada "
                     "um desses meses, escolha-o em Seleção > Período de lançamento, " + Tirar("os") +
                         "; depois desfaça, nesta ordem, as apurações de " + kQuatro + kDesapuracao +
                         "; depois abra os meses " + kDeMarco + kCadeado + " e" + refazer,
                     r.sob));
    ASSERT_NO_FATAL_FAILURE(SegueAteAMudanca(r.texto, r.sob, 0));
    ASSERT_NO_FATAL_FAILURE(SegueFazerDeNovo(r.texto, r.sob));
    EXPECT_EQ(Diferencas(corrigido.figuras, FigurasDoAno()), "");
    EXPECT_EQ(LoteAposApuracao(), corrigido.lote995);
    EXPECT_EQ(PeriodosApurados(*sessao), "001001001001");
    EXPECT_EQ(Meses(), "SSSSSSSSSSSS");
    EXPECT_FALSE(std::filesystem::exists(CaminhoRegistroCaminhos(*sessao, sessao->FonteAtual, 2024, 0)));
    EXPECT_TRUE(SaldosDoLote995(*sessao, 12, {kVendas, kSalarios, kAluguel}).empty());
    EXPECT_TRUE(erros.registros.empty());
}

// An ordinary rent of 31/12 with the amount and accounts of December's rent in batch 995 (which
// the ECD condemns there) stood before any way: it is not that rent typed again. The way stopped
// after its first undo and asked again still names the rent from the record, and followed, it is
// typed back once, beside its look-alike.
TEST_F(CaminhoMesFechadoTeste, GemeoQueJaEstavaNaoEOLancamentoDigitadoDeNovo) {
    Sessao& s = *sessao;
    const LivroTrimestral l = MontaLivroTrimestral(300, false, true);  // the ordinary rent of 31/12
    const long dezembro = DigitaAposApuracao(AluguelRateado(12, 31));
    const Recusa r = TentaFevereiro(l.fevereiro);
    ASSERT_EQ(r.numero, 1461);
    const std::vector<long> listados = NumerosSob(r.sob);
    ASSERT_NE(std::find(listados.begin(), listados.end(), dezembro), listados.end());
    ASSERT_NO_FATAL_FAILURE(TiraDoLote995(listados));
    ASSERT_TRUE(Executa(12, ModoDesapurar));

    const Recusa outra = TentaFevereiro(l.fevereiro);
    ASSERT_EQ(outra.numero, 1461);
    int aluguel = 0;
    for (const Digitado& d : ListadosSob(outra.sob))
        if (d.mes == 12 && d.valor == "1.000,00") {
            ++aluguel;
            EXPECT_EQ(d.listadoSob, r.sob);
            EXPECT_TRUE(d.loteComum);
        }
    EXPECT_EQ(aluguel, 1) << outra.texto;
    ASSERT_NO_FATAL_FAILURE(SegueCaminho(outra.texto, outra.sob, l.fevereiro));
    int rendas = 0;
    for (const auto& x : Lote(12, 1)) rendas += std::abs(x.valor - 1000) < 1e-9 && x.debite == kAluguel;
    EXPECT_EQ(rendas, 2);
    EXPECT_TRUE(Lote(12, kLoteAposApuracao).empty());
    EXPECT_FALSE(std::filesystem::exists(CaminhoRegistroCaminhos(s, s.FonteAtual, 2024, 0)));
}

// A way under way: every entry of batch 995 taken out on its word (December's rent and bonus
// listed to go into an ordinary batch), ordinary entries on their days and on a day of a new entry
// of batch 995, of their amounts and of others. The record's look (run after each save in batch
// 995) reads of the other batches only the entries where a copy of one listed to go into an
// ordinary batch may stand: its day and amount, and batch 995 without its texts; a way's builder,
// besides, the look-alikes of each entry of batch 995 of its closings' months (its day and
// amount), and batch 995 whole for its list. Both find the record alike, and a balance weighed again is not read again.
TEST_F(CaminhoMesFechadoTeste, OlharDoRegistroLeSoOndePodeEstarUmDigitadoDeNovo) {
    Sessao& s = *sessao;
    const LivroTrimestral l = MontaLivroTrimestral(300);
    const Recusa r = TentaFevereiro(l.fevereiro);
    ASSERT_EQ(r.numero, 1461);
    const std::vector<long> listados = NumerosSob(r.sob);
    ASSERT_NO_FATAL_FAILURE(TiraDoLote995(listados));
    IncluiLancamento(12, 31, 1, kCaixa, kVendas, 1000);    // the rent's day and amount, other accounts
    IncluiLancamento(12, 31, 1, kAluguel, kCaixa, 123.45);
    IncluiLancamento(3, 31, 1, kAluguel, kCaixa, 1000);    // March's rent goes back into batch 995
    IncluiLancamento(7, 15, kLoteAposApuracao, kSalarios, kCaixa, 88.88);
    IncluiLancamento(7, 15, 1, kSalarios, kCaixa, 88.88);
    IncluiLancamento(7, 15, 1, kSalarios, kCaixa, 66.66);
    struct Caso {
        const char* nome;
        LeituraDoDiario leitura;
        std::set<std::string> comuns;  // "mês/dia valor"
        bool textos;                   // batch 995 with its accounts' names
        std::vector<ApuracaoLote992> meses;  // the way's closings
    };
    const Caso casos[] = {
        {"o olhar do registro", LeituraDoDiario::DaConferencia, {"12/31 1000,00"}, false, {}},
        {"o caminho por julho", LeituraDoDiario::DoCaminho, {"12/31 1000,00", "7/15 88,88"}, true, {{7, 31}}},
        {"o caminho por setembro", LeituraDoDiario::DoCaminho, {"12/31 1000,00"}, true, {{9, 30}}},
    };
    const std::filesystem::path arquivo = CaminhoRegistroCaminhos(s, s.FonteAtual, 2024, 0);
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        DiarioDoRegistro lido;
        const ConferenciaRegistro c =
            ConfereRegistroNoDiario(s, s.FonteAtual, 2024, 0, LeRegistroCaminhos(arquivo, 2024, 0), &lido, k.leitura, k.meses);
        std::set<std::string> comuns;
        for (const LancamentoAposApuracao& x : lido.Comuns)
            comuns.insert(std::to_string(x.Mes) + "/" + std::to_string(x.Dia) + " " + Format(x.Valor, "0.00"));
        EXPECT_EQ(comuns, k.comuns);
        ASSERT_EQ(lido.Lote995.size(), 1u);
        EXPECT_EQ(lido.Lote995[0].Valor, 88.88);
        EXPECT_EQ(lido.Lote995[0].Debito.empty(), !k.textos) << lido.Lote995[0].Debito;
        const double saldo = lido.Saldo(kCaixa, 12, 31);
        const unsigned antes = s.Conexao->PaginasLidas();
        EXPECT_EQ(lido.Saldo(kCaixa, 12, 31), saldo);
        EXPECT_EQ(s.Conexao->PaginasLidas() - antes, 0u) << "o saldo lido de novo";
        std::vector<long> tirados = c.Tirados;
        std::vector<long> esperados = listados;
        std::sort(tirados.begin(), tirados.end());
        std::sort(esperados.begin(), esperados.end());
        EXPECT_EQ(tirados, esperados);
    }
}

// Each quarter's result closed into 2.2 (declared a result account, 04) and moved on to equity (2.1)
// in batch 995 on the closing's day: March's whole result, and in June a dividend of 100,00 out of
// 2.2 and the rest of its balance. The list marks the transfers (the closing's result, the
// account's balance), not the dividend. A change of February makes March's result 50,00 smaller:
// followed with March's transfer typed for the result the closing made again brought, the record
// is gone and the next way lists each entry once; typed with another amount (2.190,00), and the
// dividend with other than its listed amount, both are still named, and June's rest with them.
class TransferenciaDoResultado : public CaminhoMesFechadoTeste, public ::testing::WithParamInterface<bool> {};

TEST_P(TransferenciaDoResultado, DigitadaComONovoResultado) {
    const bool errado = GetParam();
    Sessao& s = *sessao;
    const long fevereiro = LivroDaTransitoria(4, 12);
    const auto transferencia = Transferencia;
    for (int m : {3, 6, 9, 12}) {
        ParametrosApuracao p = Parametros(m);
        p.ContaResultado = "2.2";
        p.Modo = ModoApurar;
        p.Dia = std::to_string(UltimoDiaMes(MesAnoApuracao(s, m)));
        ASSERT_TRUE(ExecutaApuracao(s, p)) << m;
        if (m == 6) DigitaAposApuracao(transferencia(6, 100, "2.2", "1.1"));
        DigitaAposApuracao(transferencia(m, Saldo(kTransitoria, m), "2.2", "2.1"));
        ASSERT_NEAR(Saldo(kTransitoria, m), 0, 1e-9) << m;
    }

    const Recusa r = TentaFevereiro(fevereiro);
    ASSERT_EQ(r.numero, 1461);
    std::vector<Digitado> listados = ListadosSob(r.sob);
    ASSERT_EQ(listados.size(), 5u);
    for (const Digitado& d : listados) EXPECT_EQ(d.medida, d.credito == "2.1") << d.mes << " " << d.valor;
    const auto blocos = BlocosLista(LinhasListaAposApuracao(s));
    ASSERT_FALSE(blocos.empty());
    EXPECT_NE(std::find(blocos.back().begin(), blocos.back().end(),
                        "    Ele leva adiante o resultado que a apuração de 31/03/2024 trouxe à conta 2.2 Conta 2.2: "
                        "feita de novo essa apuração, digite-o com o resultado que ela trouxer então a essa conta, e "
                        "não com o valor listado se ele mudou; se o resultado mudou de lado, troque as contas de "
                        "débito e de crédito; se ficou em 0,00, não o digite (nada há a levar)."),
              blocos.back().end());
    EXPECT_NE(std::find(blocos.back().begin(), blocos.back().end(),
                        "    Ele leva adiante todo o saldo da conta 2.2 Conta 2.2 no dia da apuração de 30/06/2024: "
                        "feita de novo essa apuração, digite-o com o saldo que a conta tiver então nesse dia, sem "
                        "ele, e não com o valor listado se ele mudou; se o saldo mudou de lado, troque as contas de "
                        "débito e de crédito; se ficou em 0,00, não o digite (nada há a levar)."),
              blocos.back().end());

    // Followed as a bookkeeper would: each transfer typed for what its closing, made again, left.
    ASSERT_NO_FATAL_FAILURE(SegueAteAMudanca(r.texto, r.sob, fevereiro, 2, "350,00"));
    for (int m : {3, 6, 9, 12}) {
        ParametrosApuracao p = Parametros(m);
        p.ContaResultado = "2.2";
        p.Modo = ModoApurar;
        p.Dia = std::to_string(UltimoDiaMes(MesAnoApuracao(s, m)));
        ASSERT_TRUE(ExecutaApuracao(s, p)) << m << ::testing::PrintToString(mensagens.Numeros());
        for (Digitado d : listados) {
            if (d.mes != m) continue;
            if (d.credito == "1.1") {
                if (errado) d.valor = "99,00";
            } else if (m == 3 && errado) {
                d.valor = "2.190,00";
            } else {
                d.valor = Format(Saldo(kTransitoria, m), "#,##0.00");
            }
            DigitaAposApuracao(d);
        }
    }
    const RestoRegistro resto = RestoDoRegistro(s, s.FonteAtual, 2024, 0);
    if (errado) {
        // June's rest counts on the dividend listed before it: with the dividend not back, the
        // rest typed beside 99,00 is not the balance it found either.
        ASSERT_EQ(resto.ADigitar.size(), 3u);
        EXPECT_EQ(resto.ADigitar[0].Mes, 3);
        EXPECT_EQ(resto.ADigitar[1].Valor, 100);
        EXPECT_EQ(resto.ADigitar[2].Mes, 6);
        EXPECT_EQ(resto.ADigitar[2].Medida, MedidaSaldo);
        return;
    }
    EXPECT_FALSE(resto.Algum());
    EXPECT_FALSE(std::filesystem::exists(CaminhoRegistroCaminhos(s, s.FonteAtual, 2024, 0)));
    EXPECT_NEAR(Saldo(kTransitoria, 12), 0, 1e-9);
    const Recusa depois = TentaFevereiro(fevereiro);
    ASSERT_EQ(depois.numero, 1461);
    const std::vector<Digitado> outraVez = ListadosSob(depois.sob);
    EXPECT_EQ(outraVez.size(), 5u);
    for (const Digitado& d : outraVez) EXPECT_EQ(d.listadoSob, "") << d.mes << " " << d.valor;
}

INSTANTIATE_TEST_SUITE_P(CertoOuErrado, TransferenciaDoResultado, ::testing::Bool());

// An entry to type again beside a standing one of its day and accounts with another amount, which
// the way leaves standing: the text names the pair by number, day and amount, and says what to do
// either way (the copy corrected where it stands, to the listed amount, the result its closing
// brings or the balance; or the listed entry typed as listed).
TEST(TextoComOutroValor, NomeiaOParEOQueFazer) {
    auto lancamento = [](long registro, double valor, int medida) {
        LancamentoAposApuracao l;
        l.Registro = registro;
        l.Mes = 3;
        l.Dia = 31;
        l.Valor = valor;
        l.Debito = "2.2 Conta 2.2";
        l.Credito = "2.1 Conta 2.1";
        l.CodigoDebito = 12;
        l.CodigoCredito = 4;
        l.Medida = medida;
        l.ContaMedida = medida ? 12 : 0;
        return l;
    };
    std::vector<DigitadoDeNovo> pares;
    for (const int medida : {0, MedidaResultado, MedidaSaldo})
        pares.push_back({lancamento(449 + medida, 1000, medida), "", lancamento(648 + medida, 1000.01, 0)});
    EXPECT_EQ(TextoComOutroValor(pares, 2024),
              "o lançamento 000648 de 31/03/2024 no valor de 1.000,01 tem o dia e as contas do lançamento 000449 de "
              "31/03/2024 no valor de 1.000,00, tirado, e outro valor: se é ele digitado de novo, corrija o valor do "
              "000648 onde está para 1.000,00 (e não digite o 000449), e se é outro lançamento, digite o 000449 como "
              "listado; o lançamento 000649 de 31/03/2024 no valor de 1.000,01 tem o dia e as contas do lançamento "
              "000450 de 31/03/2024 no valor de 1.000,00, tirado, e outro valor: se é ele digitado de novo, corrija o "
              "valor do 000649 onde está para o resultado que a apuração desse mês trouxer à conta 2.2 Conta 2.2 (e não "
              "digite o 000450), e se é outro lançamento, digite o 000450 como listado; o lançamento 000650 de "
              "31/03/2024 no valor de 1.000,01 tem o dia e as contas do lançamento 000451 de 31/03/2024 no valor de "
              "1.000,00, tirado, e outro valor: se é ele digitado de novo, corrija o valor do 000650 onde está para o "
              "saldo que a conta 2.2 Conta 2.2 tiver no dia da apuração desse mês, sem ele (e não digite o 000451), e "
              "se é outro lançamento, digite o 000451 como listado");
    EXPECT_EQ(TextoComOutroValor({}, 2024), "");
}

// A dividend typed back with a typo (100,01 for 100,00) into March's batch 995 while the way's
// closings are still undone, and a tax file asked: its way names the pair by number, day and
// amount, what to do if it is the dividend typed again and what if it is another entry. Followed
// (the copy corrected where it stands), the dividend is back, the rest of the way goes as the next
// text says, the record is gone and the books are as before.
TEST_F(CaminhoMesFechadoTeste, DigitadoComOutroValorNomeadoPeloTextoDoArquivo) {
    Sessao& s = *sessao;
    const long fevereiro = LivroDaTransitoria(3, 12);
    for (int m : {3, 6, 9, 12}) {
        ASSERT_TRUE(ApuraNaTransitoria(m)) << m;
        if (m == 3) DigitaAposApuracao(Transferencia(3, 100, "2.2", "1.1"));
        DigitaAposApuracao(Transferencia(m, Saldo(kTransitoria, m), "2.2", "2.1"));
    }
    const double patrimonio = Saldo(kResultado, 12);
    const Recusa r = TentaFevereiro(fevereiro);
    ASSERT_EQ(r.numero, 1461);
    const std::vector<Digitado> listados = ListadosSob(r.sob);
    ASSERT_EQ(listados.size(), 5u);
    ASSERT_EQ(listados[0].credito, "1.1");
    const long dividendo = listados[0].registro;
    // The way followed up to the change (the salary kept: every listed amount stands), and the
    // dividend typed with a typo before March's closing is made again.
    ASSERT_NO_FATAL_FAILURE(SegueAteAMudanca(r.texto, r.sob, fevereiro, 2, "300,00"));
    Digitado comErro = listados[0];
    comErro.valor = "100,01";
    const long copia = DigitaAposApuracao(comErro);

    auto textoDoArquivo = [&] {
        mensagens.Limpa();
        EXPECT_TRUE(MostraArquivoNoCaminho(s, "Arquivo magnético do LEDRA gerado."));
        return mensagens.chamadas.empty() ? std::string() : mensagens.chamadas.back().texto;
    };
    const std::string texto = textoDoArquivo();
    const std::string d = Format(dividendo, "000000"), c = Format(copia, "000000");
    EXPECT_NE(texto.find("para digitar de novo; o lançamento " + c + " de 31/03/2024 no valor de 100,01 tem o dia e as "
                         "contas do lançamento " + d + " de 31/03/2024 no valor de 100,00, tirado, e outro valor: se é "
                         "ele digitado de novo, corrija o valor do " + c + " onde está para 100,00 (e não digite o " + d +
                         "), e se é outro lançamento, digite o " + d + " como listado; faça de novo"),
              std::string::npos)
        << texto;
    // It is the dividend: corrected where it stands, through the batch window.
    ASSERT_TRUE(ContabilizaNaGrade(3, copia, kLoteAposApuracao));
    ASSERT_TRUE(EditaValor(3, copia, "100,00", kLoteAposApuracao));
    ASSERT_TRUE(ContabilizaNaGrade(3, copia, kLoteAposApuracao));
    const RestoRegistro resto = RestoDoRegistro(s, s.FonteAtual, 2024, 0);
    EXPECT_TRUE(resto.ComOutroValor.empty());
    for (const LancamentoAposApuracao& l : resto.ADigitar) EXPECT_NE(l.Registro, dividendo);
    // The rest of the way as the next text gives it.
    const std::string depois = textoDoArquivo();
    EXPECT_EQ(depois.find(" tem o dia e as contas do lançamento "), std::string::npos) << depois;
    const size_t inicio = depois.find("para digitar de novo; ") + 22, fim = depois.rfind(") e gere o arquivo");
    ASSERT_LT(inicio, fim) << depois;
    contaResultado = "2.2";  // the closing window keeps the result account typed
    ASSERT_NO_FATAL_FAILURE(SegueFazerDeNovo(depois.substr(inicio, fim - inicio), r.sob));
    EXPECT_FALSE(RestoDoRegistro(s, s.FonteAtual, 2024, 0).Algum());
    EXPECT_FALSE(std::filesystem::exists(CaminhoRegistroCaminhos(s, s.FonteAtual, 2024, 0)));
    EXPECT_EQ(Lote(3, kLoteAposApuracao).size(), 2u);
    for (int m : {3, 6, 9, 12}) EXPECT_NEAR(Saldo(kTransitoria, m), 0, 1e-6) << m;
    EXPECT_NEAR(Saldo(kResultado, 12), patrimonio, 1e-6);
    mensagens.Limpa();
    EXPECT_FALSE(MostraArquivoNoCaminho(s, "Arquivo magnético do LEDRA gerado."));
}

// The balance a balance line found reads the journal as typed, posted or not. March moves a
// dividend of 100,00 out of 2.2 (its closing's destination) and leaves the rest there; June moves
// a dividend of 100,00 and the rest of 2.2's balance on to 2.1. A change of February followed with
// every entry typed back unposted (the closing of 30/06 made again beside March's copy unposted,
// Ok): June's rest typed with the balance 2.2 then has (March's dividend counted as typed) is back,
// the record is gone, and posted, the books are the corrected book's.
TEST_F(CaminhoMesFechadoTeste, SaldoDaLinhaContaACopiaSemContabilizarDeOutroTrimestre) {
    Sessao& s = *sessao;
    const long fevereiro = LivroDaTransitoria(3, 6);
    for (int m : {3, 6}) {
        ASSERT_TRUE(ApuraNaTransitoria(m)) << m;
        DigitaAposApuracao(Transferencia(m, 100, "2.2", "1.1"));
        if (m == 6) DigitaAposApuracao(Transferencia(6, Saldo(kTransitoria, 6), "2.2", "2.1"));
    }
    ASSERT_NEAR(Saldo(kTransitoria, 6), 0, 1e-9);
    const double patrimonio = Saldo(kResultado, 6);

    const Recusa r = TentaFevereiro(fevereiro);
    ASSERT_EQ(r.numero, 1461);
    const std::vector<Digitado> listados = ListadosSob(r.sob);
    ASSERT_EQ(listados.size(), 3u);
    ASSERT_NO_FATAL_FAILURE(SegueAteAMudanca(r.texto, r.sob, fevereiro, 2, "350,00"));
    lote995SemContabilizar = true;
    for (int m : {3, 6}) {
        if (m == 6) mensagens.respostas = {RespostaOk};  // March's copy stands unposted: made all the same
        ASSERT_TRUE(ApuraNaTransitoria(m)) << m << ::testing::PrintToString(mensagens.Numeros());
        mensagens.respostas.clear();
        for (Digitado d : listados) {
            if (d.mes != m) continue;
            // The rest: the balance 2.2 has on 30/06 as typed (the posted figures less March's
            // dividend, typed unposted) less June's dividend.
            if (d.credito == "2.1") d.valor = Format(Saldo(kTransitoria, 6) - 200, "#,##0.00");
            DigitaAposApuracao(d);
        }
    }
    lote995SemContabilizar = false;
    EXPECT_FALSE(RestoDoRegistro(s, s.FonteAtual, 2024, 0).Algum());
    EXPECT_FALSE(std::filesystem::exists(CaminhoRegistroCaminhos(s, s.FonteAtual, 2024, 0)));
    for (int m : {3, 6})
        for (const auto& l : Lote(m, kLoteAposApuracao)) ASSERT_TRUE(ContabilizaNaGrade(m, l.registro, kLoteAposApuracao));
    EXPECT_NEAR(Saldo(kTransitoria, 6), 0, 1e-6);
    EXPECT_NEAR(Saldo(kResultado, 6), patrimonio - 50, 1e-6);
    mensagens.Limpa();
    EXPECT_FALSE(MostraArquivoNoCaminho(s, "Arquivo magnético do LEDRA gerado."));
}

// The ECD's second way of 5845: December's result closed into 2.2, declared a result account (04),
// and moved on to equity (2.1) by hand in batch 995. The ways list that transfer saying not to
// type it again if the closing is made again into another account; followed so (December's
// closing made again into 2.1), the record lets it go, and a later change does not ask for it:
// the year's result stands once, in 2.1.
TEST_F(CaminhoMesFechadoTeste, TransferenciaDoDestinoDeResultadoNaoVoltaComOutroDestino) {
    Sessao& s = *sessao;
    const long fevereiro = LivroDaTransitoria(4, 12);
    for (int m : {3, 6, 9}) ASSERT_TRUE(Executa(m, ModoApurar)) << m;
    ParametrosApuracao p = Parametros(12);
    p.ContaResultado = "2.2";
    p.Modo = ModoApurar;
    p.Dia = "31";
    ASSERT_TRUE(ExecutaApuracao(s, p));
    const double resultado = Saldo(kTransitoria, 12);
    ASSERT_GT(resultado, 0);
    Digitado transferencia;
    transferencia.mes = 12;
    transferencia.dia = 31;
    transferencia.valor = Format(resultado, "#,##0.00");
    transferencia.debito = "2.2";
    transferencia.credito = "2.1";
    transferencia.historico = {"", "Resultado do exercício", "", "Resultado do exercício", ""};
    const long registro = DigitaAposApuracao(transferencia);
    const double patrimonio = Saldo(kResultado, 12);

    const Recusa r = TentaFevereiro(fevereiro);
    ASSERT_EQ(r.numero, 1461);
    const std::vector<Digitado> listados = ListadosSob(r.sob);
    ASSERT_EQ(listados.size(), 1u);
    EXPECT_EQ(NumerosSob(r.sob), std::vector<long>{registro});
    EXPECT_EQ(listados[0].ladoDestino, "2.2 Conta 2.2");
    EXPECT_FALSE(listados[0].loteComum);
    const auto blocos = BlocosLista(LinhasListaAposApuracao(s));
    ASSERT_FALSE(blocos.empty());
    EXPECT_NE(std::find(blocos.back().begin(), blocos.back().end(),
                        "    A conta 2.2 Conta 2.2 recebeu o resultado da apuração de 31/12/2024: se fizer de novo essa "
                        "apuração com outra conta de destino, não o digite de novo (a nova apuração leva o resultado a "
                        "ela)."),
              blocos.back().end());
    // Followed with December's closing made again into 2.1 (as 5845 says), the transfer left out.
    outroDestino = true;
    ASSERT_NO_FATAL_FAILURE(SegueCaminho(r.texto, r.sob, fevereiro));
    EXPECT_TRUE(Lote(12, kLoteAposApuracao).empty());
    EXPECT_FALSE(std::filesystem::exists(CaminhoRegistroCaminhos(s, s.FonteAtual, 2024, 0)));
    EXPECT_NEAR(Saldo(kTransitoria, 12), 0, 1e-9);
    EXPECT_NEAR(Saldo(kResultado, 12), patrimonio - 50, 1e-6);  // February's salary made 350,00

    const Recusa depois = TentaFevereiro(fevereiro);
    ASSERT_EQ(depois.numero, 1461);
    EXPECT_EQ(depois.texto.find("lote 995"), std::string::npos) << depois.texto;
}

// The posting process takes batch 995 of a closed month as the batch window's tool does: over the
// year closed by quarters, run on batch 995 alone, it unposts every entry of that batch (the other
// batches untouched, the padlocks as they were) and gives no way back (no list, no record); run
// again it posts them and the figures are as before.
TEST_F(CaminhoMesFechadoTeste, ProcessoDescontabilizaOLote995DeMesFechadoSemCaminho) {
    Sessao& s = *sessao;
    const LivroTrimestral l = MontaLivroTrimestral(300);
    const Figuras antes = FigurasDoAno();
    ParametrosProcesso p;
    p.OpcaoPeriodo = 1;
    p.DataInicial = SerialDeDia(2024, 1, 1);
    p.DataFinal = SerialDeDia(2024, 12, 31);
    p.OpcaoLotes = 1;
    p.LoteInicial = p.LoteFinal = kLoteAposApuracao;
    for (const bool contabilizar : {false, true}) {
        SCOPED_TRACE(contabilizar ? "contabilização" : "descontabilização");
        mensagens.Limpa();
        const ResultadoProcesso r = ContabilizaLancamentos(s, p, contabilizar);
        EXPECT_EQ(r.Mensagem, 1309);  // the run's own end, no refusal of a closed month
        EXPECT_EQ(mensagens.Numeros(), std::vector<int>{1309});
        EXPECT_EQ(r.Processados, 4);
        for (long registro : {l.marco, l.junho, l.dezembro, l.gratificacao})
            EXPECT_EQ(ContabilizadoDe(registro), contabilizar ? "S" : "N") << registro;
        EXPECT_EQ(ContabilizadoDe(l.fevereiro), "S");
        EXPECT_EQ(Meses(), "SSSSSSSSSSSS");
        EXPECT_FALSE(std::filesystem::exists(Lista()));
        EXPECT_FALSE(std::filesystem::exists(CaminhoRegistroCaminhos(s, s.FonteAtual, 2024, 0)));
    }
    EXPECT_EQ(Diferencas(antes, FigurasDoAno()), "");
}

// What counts as an entry typed back, over the roads a bookkeeper takes. Each quarter's result is
// closed into 2.2 (declared 03, 00 or 04: the closing's own entries show it is the destination)
// and moved on to equity (2.1) in batch 995 on the closing's day: March's as a dividend of 100,00
// to cash and the rest of the balance, June's, September's and December's whole result. The
// list marks the transfers, whatever 2.2 is declared, and nothing of a closing into two
// destinations. February's salary changed as the refusal's way says, each closing made again and
// each entry of its month typed back as a bookkeeper moving the whole result would (the transfer
// with the new result or balance, on swapped sides when it changed side; nothing when it is
// 0,00): the record lets every entry go, the tax files have nothing to tell, the equity is the
// book's corrected before its closings and the next way lists each entry once. Typed with a wrong
// amount the transfer is still named; typed with a typo, a tax file asked (its way lists the copy
// in a block of its own) and the typo mended where it stands, the copy counts. Typed back unposted
// (in either order), a change of August asked before posting lists March's two once and, followed
// and posted, March moves its result out once.
struct CasoDigitado {
    const char* nome;
    double natureza;        // 2.2's declared nature
    std::string fevereiro;  // February's salary as changed (300,00 before)
    bool marcoErrado = false;     // March's rest typed 2.190,00
    bool marcoComErro = false;    // March's rest typed a cent over, a tax file asked, the typo mended
    bool semContabilizar = false; // typed back unposted; a change of August asked before posting
    bool restoAntes = false;      // March's rest typed before the dividend
    bool duasDestinacoes = false; // March's closing also brings 1,00 of the sales into 2.3
    // March's rest typed as its line says, with the balance the account has then (the dividend not
    // yet back when typed first: the rest's copy is then mended where it stands).
    bool saldoDeEntao = false;
    // March made again and its dividend typed back, the person stops and asks for a tax file, and
    // follows its way in its list's order, each balance typed as its line says.
    bool arquivoNoMeio = false;
    // Typed back unposted and posted one by one before the next closing: March's dividend first (1)
    // or its rest first (2); with `mudancaNoMeio`, after the first posting February's change is
    // asked again and its way followed to its end.
    int contabilizaPrimeiro = 0;
    bool mudancaNoMeio = false;
    // A tax file asked before the last entry to type is typed right, its way followed as written:
    // that quarter's transfer typed a cent over (`erroNoMes`); March's rent of 1.000,00 of batch 995
    // (`aluguel`) typed as `aluguelDigitado`, or, empty, not typed and a second rent of its day and
    // accounts of 250,00 typed instead (another entry: the way's list has it typed too).
    int erroNoMes = 0;
    bool aluguel = false;
    std::string aluguelDigitado = "1.000,00";
};
void PrintTo(const CasoDigitado& c, std::ostream* os) { *os << c.nome; }
class DigitadoDeNovo : public CaminhoMesFechadoTeste, public ::testing::WithParamInterface<CasoDigitado> {};

TEST_P(DigitadoDeNovo, ContaUmaVez) {
    const CasoDigitado& k = GetParam();
    Sessao& s = *sessao;
    constexpr long kOutroDestino = 13;
    Conta(kOutroDestino, "2.3", "A", "C");
    std::map<int, long> salarios;
    const long fevereiro = LivroDaTransitoria(k.natureza, 12, &salarios);
    const long agosto = salarios[8];
    const auto transferencia = Transferencia;
    auto apura = [&](int m) { return ApuraNaTransitoria(m); };
    auto aluguel = [](const std::string& valor) {
        Digitado d;
        d.mes = 3;
        d.dia = 31;
        d.valor = valor;
        d.debito = "4.1";
        d.credito = "1.1";
        d.historico = {"", "Aluguel", "", "Aluguel", ""};
        return d;
    };
    for (int m : {3, 6, 9, 12}) {
        ASSERT_TRUE(apura(m)) << m;
        if (m == 3 && k.duasDestinacoes) {
            // One more closing entry of the day: 1,00 of the sales into 2.3.
            const long r = IncluiLancamento(3, 31, 992, kVendas, kOutroDestino, 1.0);
            db::Tabela& t = *s.Fonte.TabLancamentos;
            t.Index("PrimaryKey");
            t.Seek("=", {db::Valor(r)});
            t.Edit();
            t.Define(L::DebCred, db::Valor("A"));
            t.Update();
            t.Seek("=", {db::Valor(r)});
            ASSERT_TRUE(ContabilizaLancamento(s, true, ModoSaldos::Silencioso));
        }
        if (m == 3) DigitaAposApuracao(transferencia(3, 100, "2.2", "1.1"));
        DigitaAposApuracao(transferencia(m, Saldo(kTransitoria, m), "2.2", "2.1"));
        if (m == 3 && k.aluguel) DigitaAposApuracao(aluguel("1.000,00"));
    }
    const double patrimonio = Saldo(kResultado, 12);
    const double mudanca = std::stod(std::regex_replace(std::regex_replace(k.fevereiro, std::regex("\\."), ""),
                                                        std::regex(","), ".")) - 300;

    const Recusa r = TentaFevereiro(fevereiro);
    ASSERT_EQ(r.numero, 1461);
    const std::vector<Digitado> listados = ListadosSob(r.sob);
    ASSERT_EQ(listados.size(), k.aluguel ? 6u : 5u);
    for (const Digitado& d : listados)
        EXPECT_EQ(d.medida, d.credito == "2.1" && !(k.duasDestinacoes && d.mes == 3)) << d.mes << " " << d.valor;
    if (k.duasDestinacoes) return;
    const double outroAluguel = k.aluguel && k.aluguelDigitado.empty() ? 250 : 0;

    ASSERT_NO_FATAL_FAILURE(SegueAteAMudanca(r.texto, r.sob, fevereiro, 2, k.fevereiro));
    // A balance moved on, typed as its line says: with the balance the account has then on its day.
    auto saldoDeEntao = [&](Digitado& d) {
        if (d.credito != "2.1") return true;
        const double saldo = Saldo(kTransitoria, d.mes);
        if (std::abs(saldo) < 0.005) return false;  // nothing to carry
        if (saldo < 0) std::swap(d.debito, d.credito);
        d.valor = Format(std::abs(saldo), "#,##0.00");
        return true;
    };
    // March's entries a list gives, by their credit side: the dividend's "1.1", the rest's "2.1".
    auto marcoNaLista = [&](const std::string& sob) {
        std::vector<std::string> r;
        for (const Digitado& d : ListadosSob(sob))
            if (d.mes == 3) r.push_back(d.credito);
        return r;
    };
    const std::vector<std::string> dividendoEResto{"1.1", "2.1"};
    long copiaMarco = 0;
    lote995SemContabilizar = k.semContabilizar || k.contabilizaPrimeiro;
    if (k.arquivoNoMeio) {
        // March made again and its dividend typed back; the person stops and asks for a tax file.
        ASSERT_TRUE(apura(3));
        for (const Digitado& d : listados)
            if (d.mes == 3 && d.credito == "1.1") DigitaAposApuracao(d);
        mensagens.Limpa();
        EXPECT_TRUE(MostraArquivoNoCaminho(s, "Arquivo magnético do LEDRA gerado."));
        ASSERT_EQ(mensagens.Numeros(), std::vector<int>{kMsgArquivoGeradoNoCaminho});
        const std::string texto = mensagens.chamadas.back().texto;
        const std::string de = "gere o arquivo de novo (";
        const size_t i = texto.find(de), f = texto.rfind("). Se desistiu");
        ASSERT_TRUE(i != std::string::npos && f != std::string::npos && i < f) << texto;
        const std::string via = texto.substr(i + de.size(), f - i - de.size());
        const std::string sob = BlocosLista(LinhasListaAposApuracao(s)).back()[0].substr(0, 19);
        // Its list gives March's as first listed: the dividend's copy, then the rest.
        EXPECT_EQ(marcoNaLista(sob), dividendoEResto);
        comoALinhaDiz = saldoDeEntao;
        contaResultado = "2.2";  // the closing window keeps the result account typed
        ASSERT_NO_FATAL_FAILURE(SegueAteAMudanca(via, sob, 0));
        ASSERT_NO_FATAL_FAILURE(SegueFazerDeNovo(via, sob));
        comoALinhaDiz = nullptr;
    }
    for (int m : {3, 6, 9, 12}) {
        if (k.arquivoNoMeio) break;
        if (k.contabilizaPrimeiro && m > 3) {
            // The quarter before's copies posted one by one before the closing, March's in the
            // row's order; no copy posted is named again.
            std::vector<long> copias = NumerosDoLote995(m - 3);
            if (m == 6 && k.contabilizaPrimeiro == 2) std::reverse(copias.begin(), copias.end());
            for (size_t i = 0; i < copias.size() && !(m == 6 && k.mudancaNoMeio && i == 1); ++i) {
                ASSERT_TRUE(ContabilizaNaGrade(m - 3, copias[i], kLoteAposApuracao)) << copias[i];
                for (const LancamentoAposApuracao& l : RestoDoRegistro(s, s.FonteAtual, 2024, 0).ADigitar)
                    EXPECT_NE(l.Mes, m - 3) << Format(l.Registro, "000000");
            }
            if (m == 6 && k.mudancaNoMeio) {
                // February's change asked again: its way lists March's two once, the dividend's
                // copy first, to type back posted.
                lote995SemContabilizar = false;
                const Recusa a = TentaFevereiro(fevereiro);
                ASSERT_EQ(a.numero, 1461);
                EXPECT_EQ(marcoNaLista(a.sob), dividendoEResto);
                digitaComoListado = true;
                contaResultado = "2.2";
                comoALinhaDiz = saldoDeEntao;
                ASSERT_NO_FATAL_FAILURE(SegueCaminho(a.texto, a.sob, fevereiro, 2, k.fevereiro));
                comoALinhaDiz = nullptr;
                digitaComoListado = false;
                break;
            }
        }
        // What the closing made again brought (the copies typed unposted are not in the figures).
        const double antes = Saldo(kTransitoria, m);
        // Made again while the copies of an earlier quarter stand unposted, the closing names them
        // first; the person goes on (Ok).
        const bool pergunta = k.semContabilizar && m > 3;
        if (pergunta) mensagens.respostas = {RespostaOk};
        const size_t vistas = mensagens.chamadas.size();
        ASSERT_TRUE(apura(m)) << m << ::testing::PrintToString(mensagens.Numeros());
        EXPECT_EQ(std::count_if(mensagens.chamadas.begin() + static_cast<std::ptrdiff_t>(vistas), mensagens.chamadas.end(),
                                [](const auto& c) { return c.numero == kMsgApuracaoSemCopias; }),
                  pergunta ? 1 : 0)
            << m;
        const double resultado = Saldo(kTransitoria, m) - antes;
        std::vector<Digitado> doMes;
        for (const Digitado& d : listados)
            if (d.mes == m) doMes.push_back(d);
        if (k.restoAntes) std::reverse(doMes.begin(), doMes.end());
        for (Digitado d : doMes) {
            if (d.credito == "2.1" && k.saldoDeEntao) {
                if (!saldoDeEntao(d)) continue;
            } else if (d.credito == "2.1") {
                double valor = m == 3 ? resultado - 100 : resultado;
                if (m == 3 && k.marcoErrado) valor = 2190;
                if (m == 3 && k.marcoComErro) valor += 0.01;
                if (m == k.erroNoMes) valor += 0.01;
                if (std::abs(valor) < 0.005) continue;  // nothing to carry, as its line says
                if (valor < 0) std::swap(d.debito, d.credito);
                d.valor = Format(std::abs(valor), "#,##0.00");
            }
            if (d.debito == "4.1") {
                // The rent typed with a typo, or left for later and another of its day typed.
                d.valor = k.aluguelDigitado.empty() ? "250,00" : k.aluguelDigitado;
            }
            const long registro = DigitaAposApuracao(d);
            if (m == 3 && d.credito != "1.1" && d.debito != "1.1") copiaMarco = registro;
            if (m == 3 && k.restoAntes && !k.semContabilizar && registro == copiaMarco) {
                // Typed before the dividend, the rest does not count, nor is it paired as a copy
                // with another amount: the texts name the dividend, then the rest.
                std::vector<double> nomeados;
                const RestoRegistro resto = RestoDoRegistro(s, s.FonteAtual, 2024, 0);
                for (const LancamentoAposApuracao& l : resto.ADigitar)
                    if (l.Mes == 3) nomeados.push_back(l.CodigoDebito == kTransitoria && l.Valor != 100 ? 0 : l.Valor);
                EXPECT_EQ(nomeados, (std::vector<double>{100, 0}));
                EXPECT_TRUE(resto.ComOutroValor.empty());
            }
        }
        if (m == 3 && k.saldoDeEntao && k.restoAntes) {
            // The dividend back, the rest typed with the balance it found is still named; mended
            // where it stands to the balance the dividend leaves, it counts.
            auto deMarco = [&] {
                std::vector<LancamentoAposApuracao> r;
                for (const LancamentoAposApuracao& l : RestoDoRegistro(s, s.FonteAtual, 2024, 0).ADigitar)
                    if (l.Mes == 3) r.push_back(l);
                return r;
            };
            const std::vector<LancamentoAposApuracao> nomeado = deMarco();
            ASSERT_EQ(nomeado.size(), 1u);
            EXPECT_EQ(nomeado[0].CodigoDebito, kTransitoria);
            const double certo = ValorDe(copiaMarco) + Saldo(kTransitoria, 3);
            ASSERT_TRUE(ContabilizaNaGrade(3, copiaMarco, kLoteAposApuracao));
            ASSERT_TRUE(EditaValor(3, copiaMarco, Format(certo, "#,##0.00"), kLoteAposApuracao));
            ASSERT_TRUE(ContabilizaNaGrade(3, copiaMarco, kLoteAposApuracao));
            EXPECT_TRUE(deMarco().empty());
        }
    }
    if (k.contabilizaPrimeiro && !k.mudancaNoMeio) {
        for (long l : NumerosDoLote995(12)) {
            ASSERT_TRUE(ContabilizaNaGrade(12, l, kLoteAposApuracao)) << l;
        }
    }
    lote995SemContabilizar = false;
    const std::filesystem::path arquivo = CaminhoRegistroCaminhos(s, s.FonteAtual, 2024, 0);
    if (k.erroNoMes || (k.aluguel && k.aluguelDigitado != "1.000,00")) {
        // The entry stays to type, beside the one with its day and accounts and another amount.
        const RestoRegistro resto = RestoDoRegistro(s, s.FonteAtual, 2024, 0);
        ASSERT_EQ(resto.ADigitar.size(), 1u);
        ASSERT_EQ(resto.ComOutroValor.size(), 1u);
        const long listado = resto.ADigitar[0].Registro, copia = resto.ComOutroValor[0].Copia.Registro;
        EXPECT_EQ(resto.ComOutroValor[0].Listado.Registro, listado);
        // A tax file asked: its way takes the copy out and lists it under the entry, tied to it.
        mensagens.Limpa();
        EXPECT_TRUE(MostraArquivoNoCaminho(s, "Arquivo magnético do LEDRA gerado."));
        ASSERT_FALSE(mensagens.chamadas.empty());
        const std::string texto = mensagens.chamadas.back().texto;
        const auto blocos = BlocosLista(LinhasListaAposApuracao(s));
        ASSERT_FALSE(blocos.empty());
        const std::string sob = blocos.back()[0].substr(0, 19);
        EXPECT_NE(std::find(blocos.back().begin(), blocos.back().end(),
                            "    Tem o dia e as contas do lançamento " + Format(listado, "000000") +
                                " listado acima, com outro valor: se é ele digitado de novo, não o digite; se é outro "
                                "lançamento, digite-o como listado."),
                  blocos.back().end());
        const std::vector<Digitado> doArquivo = ListadosSob(sob);
        auto l = std::find_if(doArquivo.begin(), doArquivo.end(), [&](const Digitado& d) { return d.registro == listado; });
        ASSERT_NE(l, doArquivo.end());
        ASSERT_NE(l + 1, doArquivo.end());
        EXPECT_EQ((l + 1)->registro, copia);
        EXPECT_EQ((l + 1)->outroValorDe, listado);
        EXPECT_EQ(std::count_if(doArquivo.begin(), doArquivo.end(), [](const Digitado& d) { return d.outroValorDe != 0; }),
                  1);
        // Followed as written: the copy typed only when it is another entry.
        ASSERT_NO_FATAL_FAILURE(SegueAteAMudanca(texto, sob, 0));
        for (int m : {3, 6, 9, 12}) {
            const double antes = Saldo(kTransitoria, m);
            ASSERT_TRUE(apura(m)) << m << ::testing::PrintToString(mensagens.Numeros());
            const double resultado = Saldo(kTransitoria, m) - antes;
            for (Digitado d : doArquivo) {
                if (d.mes != m || (d.outroValorDe && !outroAluguel)) continue;
                if (d.medida) {
                    const double valor = m == 3 ? resultado - 100 : resultado;
                    if (valor < 0) std::swap(d.debito, d.credito);
                    d.valor = Format(std::abs(valor), "#,##0.00");
                }
                DigitaAposApuracao(d);
            }
        }
    }
    if (k.marcoErrado || k.marcoComErro) {
        const RestoRegistro resto = RestoDoRegistro(s, s.FonteAtual, 2024, 0);
        ASSERT_EQ(resto.ADigitar.size(), 1u) << DescreveRestoRegistro(resto, 2024);
        EXPECT_EQ(resto.ADigitar[0].Mes, 3);
        if (k.marcoErrado) return;
        // A tax file asked: its way lists the copy from the journal, in a block of its own.
        mensagens.Limpa();
        EXPECT_TRUE(MostraArquivoNoCaminho(s, "Arquivo magnético do LEDRA gerado."));
        const auto blocos = BlocosLista(LinhasListaAposApuracao(s));
        ASSERT_FALSE(blocos.empty());
        const std::vector<long> noNovo = NumerosSob(blocos.back()[0].substr(0, 19));
        ASSERT_NE(std::find(noNovo.begin(), noNovo.end(), copiaMarco), noNovo.end());
        // The typo mended where it stands, through the batch window.
        ASSERT_TRUE(ContabilizaNaGrade(3, copiaMarco, kLoteAposApuracao));
        ASSERT_TRUE(EditaValor(3, copiaMarco, Format(ValorDe(copiaMarco) - 0.01, "#,##0.00"), kLoteAposApuracao));
        ASSERT_TRUE(ContabilizaNaGrade(3, copiaMarco, kLoteAposApuracao));
    }
    EXPECT_FALSE(RestoDoRegistro(s, s.FonteAtual, 2024, 0).Algum());
    if (!k.marcoComErro) {
        EXPECT_FALSE(std::filesystem::exists(arquivo));
    }
    mensagens.Limpa();
    EXPECT_FALSE(MostraArquivoNoCaminho(s, "Arquivo magnético do LEDRA gerado."));
    EXPECT_TRUE(mensagens.chamadas.empty()) << ::testing::PrintToString(mensagens.Numeros());

    if (k.semContabilizar) {
        // A change of August asked before posting: March's two listed once, from the journal.
        const Recusa a = Recusada([&] { return ContabilizaNaGrade(8, agosto); });
        ASSERT_EQ(a.numero, 1461);
        int marco = 0;
        for (const Digitado& d : ListadosSob(a.sob)) {
            EXPECT_EQ(d.listadoSob, "") << d.mes << " " << d.valor;
            marco += d.mes == 3;
        }
        EXPECT_EQ(marco, 2);
        digitaComoListado = true;
        contaResultado = "2.2";  // the closing window keeps the result account typed
        ASSERT_NO_FATAL_FAILURE(SegueCaminho(a.texto, a.sob, agosto, 8, "208,00"));
        digitaComoListado = false;
        EXPECT_FALSE(RestoDoRegistro(s, s.FonteAtual, 2024, 0).Algum());
        for (int m : {3, 6, 9, 12})
            for (const auto& l : Lote(m, kLoteAposApuracao)) {
                EXPECT_EQ(l.contabilizado, "N") << m << " " << l.valor;
                ASSERT_TRUE(ContabilizaNaGrade(m, l.registro, kLoteAposApuracao)) << m << " " << l.valor;
            }
    }
    const size_t alugueis = (k.aluguel ? 1u : 0u) + (outroAluguel ? 1u : 0u);
    EXPECT_EQ(Lote(3, kLoteAposApuracao).size(), (std::abs(mudanca - 1900) < 0.005 ? 1u : 2u) + alugueis);
    for (int m : {3, 6, 9, 12}) EXPECT_NEAR(Saldo(kTransitoria, m), 0, 1e-6) << m;
    EXPECT_NEAR(Saldo(kResultado, 12), patrimonio - mudanca - outroAluguel, 1e-6);

    const Recusa depois = TentaFevereiro(fevereiro);
    ASSERT_EQ(depois.numero, 1461);
    const std::vector<Digitado> outraVez = ListadosSob(depois.sob);
    EXPECT_EQ(outraVez.size(), (std::abs(mudanca - 1900) < 0.005 ? 4u : 5u) + alugueis);
    for (const Digitado& d : outraVez) EXPECT_EQ(d.listadoSob, "") << d.mes << " " << d.valor;
}

INSTANTIATE_TEST_SUITE_P(
    Casos, DigitadoDeNovo,
    ::testing::Values(CasoDigitado{"patrimonio03", 3, "350,00"}, CasoDigitado{"semNatureza00", 0, "350,00"},
                      CasoDigitado{"resultado04", 4, "350,00"},
                      CasoDigitado{"mudouDeLado", 3, "3.000,00"},
                      CasoDigitado{"restoZero", 3, "2.200,00"},
                      CasoDigitado{"valorErrado", 3, "350,00", true},
                      CasoDigitado{"erroCorrigido", 3, "350,00", false, true},
                      CasoDigitado{"semContabilizar", 3, "350,00", false, false, true},
                      CasoDigitado{"semContabilizarRestoAntes", 3, "350,00", false, false, true, true},
                      CasoDigitado{"duasDestinacoes", 3, "350,00", false, false, false, false, true},
                      CasoDigitado{.nome = "restoAntes", .natureza = 3, .fevereiro = "350,00", .restoAntes = true},
                      CasoDigitado{.nome = "restoAntesComOSaldoDeEntao", .natureza = 3, .fevereiro = "350,00",
                                   .restoAntes = true, .saldoDeEntao = true},
                      CasoDigitado{.nome = "arquivoNoMeio", .natureza = 3, .fevereiro = "350,00", .arquivoNoMeio = true},
                      CasoDigitado{.nome = "contabilizaDividendoPrimeiro", .natureza = 3, .fevereiro = "350,00",
                                   .contabilizaPrimeiro = 1},
                      CasoDigitado{.nome = "contabilizaRestoPrimeiro", .natureza = 3, .fevereiro = "350,00",
                                   .contabilizaPrimeiro = 2},
                      CasoDigitado{.nome = "contabilizaDividendoPrimeiroMudanca", .natureza = 3, .fevereiro = "350,00",
                                   .contabilizaPrimeiro = 1, .mudancaNoMeio = true},
                      CasoDigitado{.nome = "contabilizaRestoPrimeiroMudanca", .natureza = 3, .fevereiro = "350,00",
                                   .contabilizaPrimeiro = 2, .mudancaNoMeio = true},
                      CasoDigitado{.nome = "transferenciaComErro", .natureza = 3, .fevereiro = "350,00", .erroNoMes = 9},
                      CasoDigitado{.nome = "aluguelComErro", .natureza = 3, .fevereiro = "350,00", .aluguel = true,
                                   .aluguelDigitado = "1.000,01"},
                      CasoDigitado{.nome = "outroAluguelDoDia", .natureza = 3, .fevereiro = "350,00", .aluguel = true,
                                   .aluguelDigitado = ""}),
    [](const ::testing::TestParamInfo<CasoDigitado>& i) { return std::string(i.param.nome); });

// A record that cannot be read on a book whose ways never listed an entry (no list file): the way
// names the set-aside record alone and the closings of the year that stand, so that those undone
// on an earlier way's word can be told.
TEST_F(CaminhoMesFechadoTeste, RegistroIlegivelSemListaNomeiaAsApuracoesFeitas) {
    Sessao& s = *sessao;
    const long fevereiro = MontaLivroSemLote995(300, {3, 6, 9, 12});
    for (int m : {12, 9}) ASSERT_TRUE(Executa(m, ModoDesapurar)) << m;
    const std::filesystem::path registro = CaminhoRegistroCaminhos(s, s.FonteAtual, 2024, 0);
    {
        std::ofstream f(registro, std::ios::binary);
        f << "{\"registro\": \"cortado";
    }
    ASSERT_FALSE(std::filesystem::exists(Lista()));
    const Recusa r = TentaFevereiro(fevereiro);
    ASSERT_EQ(r.numero, 1461);
    const std::filesystem::path deLado = registro.parent_path() / "Lote 995 a digitar de novo - registro 2024 - posto de lado.Txt";
    EXPECT_EQ(r.texto.rfind(kMesFechadoFevereiro + "veja antes em " + deLado.string() +
                                " as apurações que os caminhos de volta dados antes mandaram desfazer, e faça de novo "
                                "as que faltam: o registro desses caminhos (" + registro.string() +
                                ") não pôde ser lido e foi guardado à parte, na mesma pasta, com esse nome, e o que se "
                                "desfez seguindo-os não é nomeado aqui (as apurações do ano feitas hoje são as de "
                                "31/03/2024 e 30/06/2024); ",
                            0),
              0u)
        << r.texto;
    EXPECT_EQ(r.texto.find("Lote 995 a digitar de novo.Txt"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(deLado));
}

}  // namespace
}  // namespace ledra::teste
