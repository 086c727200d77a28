#include "maintenance/Agrupamento.h"

#include <cmath>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "core/CaminhoDeVolta.h"
#include "core/Direitos.h"
#include "core/Numeros.h"
#include "core/OrigemNoCaminho.h"
#include "core/RecusaNoCaminho.h"
#include "data/Abertura.h"
#include "data/ApoioRotinas.h"
#include "data/CamposTabelas.h"
#include "data/Empresa.h"
#include "data/Localiza.h"
#include "data/RelatorioErros.h"
#include "data/SomatoriasAno.h"
#include "data/TravaEscrita.h"
#include "platform/Progresso.h"
#include "platform/Sessao.h"
#include "platform/db/BancoSeguro.h"
#include "platform/db/Db.h"
#include "platform/db/Transacao.h"
#include "platform/text/Formato.h"

namespace ledra {

namespace fs = std::filesystem;
using db::Tabela;
using db::Valor;
namespace C = db::campos;

namespace {

constexpr int kMsgNaoTraduzido = 5252;
constexpr int kMsgDependenteExcluido = 5253;
constexpr int kMsgNaturezaInvertida = 5495;
constexpr int kMsgLeiauteAntigo = 5254;
constexpr int kMsgParadoAntes = 5255;
constexpr int kMsgNadaAlterado = 5256;
constexpr int kMsgEspacoDisco = 5257;
constexpr int kMsgSomatoriaPendente = 5535;
constexpr int kMsgMesFechado = 5533;
constexpr const char* kCentroGeral = "00.000";
// The work files of a run, in the destination company's folder.
constexpr const char* kTrabalhoPlano = "Agrupamento_P.Mdb";
constexpr const char* kTrabalhoDiario = "Agrupamento_L.Mdb";

// A stop with its own message, shown after everything was let go (nothing was changed).
struct Parada {
    int mensagem;
    std::string texto;
    std::string texto2 = {};
    std::string texto3 = {};
    std::vector<int> fechados = {};  // 5533: the destination's closed months
};

// 5533 for the destination's closed months, with the way into them (and the closings a way back
// keeps undone there, to make again).
void AvisaMesFechado(Sessao& s, int destino, const std::vector<int>& fechados) {
    const std::string empresa = Format(destino, "000"), ano = std::to_string(s.AnoAtual);
    const CaminhoDeVolta caminho =
        CaminhoDeVoltaDestino(s, destino, s.AnoAtual, s.MoedaAtual, fechados, ", feito o agrupamento,");
    MostraRecusaComCaminho(s, kMsgMesFechado, empresa, ano, TextoMesesFechados(fechados),
                           "com a empresa " + empresa + " e o ano " + ano + " selecionados, ", caminho);
}

std::string Texto(const Tabela& t, int pos) { return t.Campo(pos).ComoTexto(); }
long Numero(const Tabela& t, int pos) { return static_cast<long>(t.Campo(pos).ComoLong()); }
double Quantia(const Tabela& t, int pos) { return t.Campo(pos).ComoDouble(); }
bool TemLinhas(const TabelaPtr& t) { return t && t->Aberta() && !t->Vazia(); }

// The amounts of an account (opening balance and the 48 month columns) and the same amounts of
// its centre rows, in the same order.
std::vector<int> CamposValorPlano() {
    std::vector<int> r{C::Plano::SaldoInicial};
    for (int m = 1; m <= 12; ++m)
        for (db::ColunaMes c : {db::ColunaMes::Debito, db::ColunaMes::Credito, db::ColunaMes::Apuracao,
                                db::ColunaMes::Previsto})
            r.push_back(db::PosicaoMesPlano(m, c));
    return r;
}
std::vector<int> CamposValorCentro() {
    std::vector<int> r{C::SaldoCentros::SaldoInicial};
    for (int m = 1; m <= 12; ++m)
        for (db::ColunaMes c : {db::ColunaMes::Debito, db::ColunaMes::Credito, db::ColunaMes::Apuracao,
                                db::ColunaMes::Previsto})
            r.push_back(db::PosicaoMesSaldoCentros(m, c));
    return r;
}

// The factor of an amount brought from an account of the other nature: its opening balance and
// budgets are balances on the side of its nature, negated onto the other side.
double SinalNatureza(int posicao, bool inverte, bool plano) {
    if (!inverte) return 1.0;
    const int inicial = plano ? static_cast<int>(C::Plano::SaldoInicial) : static_cast<int>(C::SaldoCentros::SaldoInicial);
    if (posicao == inicial) return -1.0;
    for (int m = 1; m <= 12; ++m)
        if (posicao == (plano ? db::PosicaoMesPlano(m, db::ColunaMes::Previsto)
                              : db::PosicaoMesSaldoCentros(m, db::ColunaMes::Previsto)))
            return -1.0;
    return 1.0;
}

std::uintmax_t Tamanho(const fs::path& p) {
    std::error_code ec;
    const std::uintmax_t n = fs::file_size(p, ec);
    return ec ? 0 : n;
}

// One run of the engine.
class Execucao {
public:
    Execucao(Sessao& s, Agrupamento& a, const PedidoAgrupamento& p, const std::function<void()>& antesDeConfirmar,
             const BarraProgresso& barra)
        : s(s), a(a), p(p), antesDeConfirmar(antesDeConfirmar), barra(barra) {
        pasta = PastaEmpresa(s, p.Destino);
        plano = pasta / NomeBancoAno("P_", s.MoedaAtual, s.AnoAtual);
        diario = pasta / NomeBancoAno("L_", s.MoedaAtual, s.AnoAtual);
        gerencial = pasta / "LedraGer.Mdb";
        trabalhoPlano = pasta / kTrabalhoPlano;
        trabalhoDiario = pasta / kTrabalhoDiario;
        for (int f : p.Fontes)
            if (f > 0) fontes.push_back(f);
    }

    void Valida();
    void Constroi();
    void Instala();
    void Libera();

    Sessao& s;
    Agrupamento& a;
    const PedidoAgrupamento& p;
    const std::function<void()>& antesDeConfirmar;
    const BarraProgresso& barra;
    std::vector<int> fontes;
    fs::path pasta, plano, diario, gerencial, trabalhoPlano, trabalhoDiario;

private:
    void AbreFonte(int fonte);
    void AgrupaPlano(int fonte);
    void AgrupaLancamentos(int fonte);
    void AgrupaCapas();
    void Completa();
    void RegistraCentro(const std::string& centro);
    void CriaSeAusente(const fs::path& arquivo, std::initializer_list<std::pair<int, const char*>> tabelas);
    void Nota(const std::string& linha) {
        GravaLinhaErros(s, linha);
        ++a.Ocorrencias;
    }

    BancoPtr wPlano, wDiario, dPlano, dDiario, dGerencial;
    std::vector<fs::path> criados;  // destination files this run made (deleted again on failure)
    TabelaPtr wContas, wCentros, wLancamentos, wDivisoes, wCapas;
    long proximoCodigo = 0;
    bool planoAgrupado = false;
    // An account brought negated from a source of the other nature: the source's parents added its
    // budgets as they stood, so the group's parents no longer add up to their children.
    bool naturezaInvertida = false;
    std::uintmax_t tamanhoFontes = 0;
    std::unordered_map<std::string, long> codigoPorConta;  // the grouped chart: number -> code
    std::unordered_set<std::string> reduzidos;             // its reduced codes, as sought
    std::unordered_map<long, std::string> contaDaFonte;    // the source chart: code -> number
    std::map<std::string, std::vector<Valor>> cadastro;    // centres met, as their first source has them
    std::set<std::string> centrosUsados;                   // centres of the grouped balance rows
};

// Holds a source alone. A source's synthetic accounts are added as they stand: stale sums would
// give a group whose parents are not the sums of their children. So every time the run holds a
// source, for the check and again for the reading, it reads the source's stored mark: between the
// two the source was let go, and another station may have typed in it meanwhile.
void Execucao::AbreFonte(int fonte) {
    s.FonteAtual = fonte;
    switch (AbreFonteComoEsta(s, true)) {
        case AberturaFonte::Aberta: break;
        case AberturaFonte::EmUso: throw Parada{216, "Fonte" + Format(fonte, "000")};
        case AberturaFonte::LeiauteAntigo: throw Parada{kMsgLeiauteAntigo, Format(fonte, "000")};
        case AberturaFonte::Falhou: throw Parada{kMsgNadaAlterado, ""};
    }
    if (SomatoriaPendenteAno(s, fonte, s.AnoAtual, s.MoedaAtual))
        throw Parada{kMsgSomatoriaPendente, Format(fonte, "000"), std::to_string(s.AnoAtual)};
}

// Stage 1: every source can be read alone, and every entry's accounts can be translated.
void Execucao::Valida() {
    long naoTraduzidos = 0;
    for (int fonte : fontes) {
        AbreFonte(fonte);
        ConjuntoFonte& f = s.Fonte;
        for (const BancoPtr& b : {f.BancoPlano, f.BancoLancamentos})
            if (b) tamanhoFontes += Tamanho(b->Caminho());
        if (p.Lancamentos && TemLinhas(f.TabPlano) && TemLinhas(f.TabLancamentos)) {
            std::unordered_set<long> codigos;
            Tabela& c = *f.TabPlano;
            for (c.MoveFirst(); !c.Eof(); c.MoveNext()) codigos.insert(Numero(c, C::Plano::Codigo));
            Tabela& l = *f.TabLancamentos;
            l.Index("PrimaryKey");
            for (l.MoveFirst(); !l.Eof(); l.MoveNext())
                for (int lado : {int(C::Lancamentos::Debite), int(C::Lancamentos::Credite)}) {
                    const long conta = Numero(l, lado);
                    if (conta <= 0 || codigos.count(conta)) continue;
                    ++naoTraduzidos;
                    GravaMensagemErros(s, kMsgNaoTraduzido, Format(fonte, "000"),
                                       Format(static_cast<double>(Numero(l, C::Lancamentos::Registro)), "0000000"),
                                       std::to_string(conta));
                }
        }
        FechaFonte(s);
    }
    if (naoTraduzidos > 0) throw Parada{kMsgParadoAntes, Format(static_cast<double>(naoTraduzidos), "#,##0")};
    // Room for the work files and the destination's new contents beside its former pages.
    std::error_code ec;
    const fs::space_info espaco = fs::space(pasta, ec);
    const std::uintmax_t preciso = 2 * tamanhoFontes + Tamanho(plano) + Tamanho(diario);
    if (!ec && espaco.available < preciso)
        throw Parada{kMsgEspacoDisco, Format(static_cast<double>(preciso / (1024 * 1024) + 1), "#,##0"),
                     Format(static_cast<double>(espaco.available / (1024 * 1024)), "#,##0")};
}

void Execucao::RegistraCentro(const std::string& centro) {
    if (cadastro.count(centro) || !s.Fonte.TabCentros) return;
    Tabela& t = *s.Fonte.TabCentros;
    t.Index("PrimaryKey");
    t.Seek("=", {Valor(centro)});
    if (t.NoMatch()) return;
    std::vector<Valor> linha;
    for (const auto& campo : C::Centros::kTodos) linha.push_back(t.Campo(campo));
    cadastro[centro] = std::move(linha);
}

// Stage 2: the sources one at a time into the work files.
void Execucao::Constroi() {
    db::ApagaBanco(trabalhoPlano);
    db::ApagaBanco(trabalhoDiario);
    wPlano = s.Conexao->AbreBanco(trabalhoPlano, true);
    wDiario = s.Conexao->AbreBanco(trabalhoDiario, true);
    wContas = wPlano->AbreTabela(C::Plano::kCatalogo, "Plano");
    wCentros = wPlano->AbreTabela(C::SaldoCentros::kCatalogo, "Centros");
    wLancamentos = wDiario->AbreTabela(C::Lancamentos::kCatalogo, "Lançamentos");
    wDivisoes = wDiario->AbreTabela(C::CentrosLan::kCatalogo, "Centros");
    wCapas = wDiario->AbreTabela(C::CapaLote::kCatalogo, "CapaLote");
    wContas->Index("PrimaryKey");
    wCentros->Index("PrimaryKey");
    wLancamentos->Index("PrimaryKey");
    wDivisoes->Index("PrimaryKey");
    wCapas->Index("PrimaryKey");
    // The transactions lock the files of the destination's folder as they begin: the work files.
    s.Conexao->DefinePastaReservada(pasta);
    for (int fonte : fontes) {
        AbreFonte(fonte);
        {
            db::Transacao t(*s.Conexao);
            AgrupaPlano(fonte);
            if (p.Lancamentos && planoAgrupado) {
                AgrupaLancamentos(fonte);
                AgrupaCapas();
            }
            t.Confirma();
        }
        FechaFonte(s);
    }
    db::Transacao t(*s.Conexao);
    Completa();
    t.Confirma();
}

void Execucao::AgrupaPlano(int fonte) {
    planoAgrupado = false;
    contaDaFonte.clear();
    ConjuntoFonte& f = s.Fonte;
    if (!TemLinhas(f.TabPlano)) {
        Nota("A Fonte " + Format(fonte, "000") + " NÃO possui Plano de Contas.");
        return;
    }
    static const std::vector<int> valoresPlano = CamposValorPlano();
    static const std::vector<int> valoresCentro = CamposValorCentro();
    Tabela& c = *f.TabPlano;
    Tabela& dc = *wContas;
    Tabela& dsc = *wCentros;
    TabelaPtr sc = TemLinhas(f.TabSaldosCentro) ? f.TabSaldosCentro : nullptr;
    if (sc) sc->Index("PrimaryKey");
    RegistraCentro(kCentroGeral);
    c.Index("Conta");
    const long total = static_cast<long>(c.RecordCount());
    long k = 0;
    Cadencia cadencia;
    for (c.MoveFirst(); !c.Eof(); c.MoveNext()) {
        ++k;
        const std::string conta = Texto(c, C::Plano::Conta);
        const long codigoFonte = Numero(c, C::Plano::Codigo);
        if (cadencia.Vez()) {
            DesenhaBarra(barra, k, total, "Fonte " + Format(fonte, "000") + " --> Conta Número " + conta);
            ProcessaEventos(s);
        }
        contaDaFonte[codigoFonte] = conta;
        bool temCentros = false;
        if (sc) {
            sc->Seek(">=", {Valor(codigoFonte)});
            temCentros = !sc->NoMatch() && Numero(*sc, C::SaldoCentros::Codigo) == codigoFonte;
        }
        const auto achada = codigoPorConta.find(conta);
        long codigo;
        bool inverte = false;
        if (achada == codigoPorConta.end()) {
            std::string reduzido = Texto(c, C::Plano::Reduzido);
            if (reduzidos.count(ReduzidoCincoDigitos(Valor(reduzido)))) {
                reduzido = NovoReduzido(reduzido, [&](const std::string& r) { return reduzidos.count(r) > 0; });
                if (reduzido.empty()) throw Parada{1703, ""};
                Nota("Conta Número " + conta + " com novo Reduzido = " + reduzido);
            }
            codigo = ++proximoCodigo;
            dc.AddNew();
            dc.Define(C::Plano::Codigo, Valor(codigo));
            dc.Define(C::Plano::Reduzido, Valor(reduzido));
            for (int i = C::Plano::Conta; i < dc.Campos() && i < c.Campos(); ++i) dc.Define(i, c.Campo(i));
            if (temCentros) dc.Define(C::Plano::FlagCentro, Valor("S"));
            dc.Update();
            codigoPorConta.emplace(conta, codigo);
            reduzidos.insert(ReduzidoCincoDigitos(Valor(reduzido)));
        } else {
            // Description, kinds, marks and the classification fields stay those of the first
            // source that brought the account; the amounts add up. A balance is kept on the side
            // of its account's nature: a source whose account has the other nature brings its
            // opening balance and budgets negated (the same balances on the grouped account's
            // side), and is listed; debits and credits are sides already.
            codigo = achada->second;
            dc.Seek("=", {Valor(codigo)});
            const std::string natureza = Texto(c, C::Plano::Natureza), doGrupo = Texto(dc, C::Plano::Natureza);
            inverte = natureza != doGrupo && (natureza == "D" || natureza == "C") && (doGrupo == "D" || doGrupo == "C");
            if (inverte) {
                GravaMensagemErros(s, kMsgNaturezaInvertida, conta + " da Fonte " + Format(fonte, "000"), natureza,
                                   doGrupo);
                ++a.Ocorrencias;
                naturezaInvertida = true;
            }
            dc.Edit();
            for (int i : valoresPlano) dc.Define(i, Valor(Quantia(dc, i) + Quantia(c, i) * SinalNatureza(i, inverte, true)));
            if (temCentros) dc.Define(C::Plano::FlagCentro, Valor("S"));
            dc.Update();
        }
        for (; temCentros && !sc->Eof() && Numero(*sc, C::SaldoCentros::Codigo) == codigoFonte; sc->MoveNext()) {
            const std::string centro = Texto(*sc, C::SaldoCentros::Centro);
            dsc.Seek("=", {Valor(codigo), Valor(centro)});
            if (dsc.NoMatch()) {
                dsc.AddNew();
                dsc.Define(C::SaldoCentros::Codigo, Valor(codigo));
                for (int i = C::SaldoCentros::Centro; i < dsc.Campos() && i < sc->Campos(); ++i) dsc.Define(i, sc->Campo(i));
                for (int i : valoresCentro) dsc.Define(i, Valor(Quantia(*sc, i) * SinalNatureza(i, inverte, false) + 0.0));
            } else {
                dsc.Edit();
                for (int i : valoresCentro)
                    dsc.Define(i, Valor(Quantia(dsc, i) + Quantia(*sc, i) * SinalNatureza(i, inverte, false)));
            }
            dsc.Update();
            centrosUsados.insert(centro);
            RegistraCentro(centro);
        }
        ++a.ContasProcessadas;
    }
    planoAgrupado = true;
}

void Execucao::AgrupaLancamentos(int fonte) {
    ConjuntoFonte& f = s.Fonte;
    if (!TemLinhas(f.TabLancamentos)) return;
    Tabela& l = *f.TabLancamentos;
    Tabela& dl = *wLancamentos;
    Tabela& dd = *wDivisoes;
    TabelaPtr div = TemLinhas(f.TabCentrosLancamento) ? f.TabCentrosLancamento : nullptr;
    if (div) div->Index("PrimaryKey");
    // The entry's account in the grouped chart, by its number in the source's chart.
    auto traduz = [&](long codigoFonte) -> long {
        if (codigoFonte <= 0) return 0;
        const auto conta = contaDaFonte.find(codigoFonte);
        if (conta == contaDaFonte.end()) throw Parada{kMsgParadoAntes, "1"};
        return codigoPorConta.at(conta->second);
    };
    l.Index("MêsLoteDia");
    const long total = static_cast<long>(l.RecordCount());
    long k = 0;
    Cadencia cadencia;
    for (l.MoveFirst(); !l.Eof(); l.MoveNext()) {
        ++k;
        const long registro = Numero(l, C::Lancamentos::Registro);
        if (cadencia.Vez()) {
            DesenhaBarra(barra, k, total,
                         "Fonte " + Format(fonte, "000") + " -> Lançamento " + Format(static_cast<double>(registro), "0000000"));
            ProcessaEventos(s);
        }
        dl.AddNew();
        for (int i = C::Lancamentos::Mes; i <= C::Lancamentos::Deletado; ++i) dl.Define(i, l.Campo(i));
        dl.Define(C::Lancamentos::Debite, Valor(traduz(Numero(l, C::Lancamentos::Debite))));
        dl.Define(C::Lancamentos::Credite, Valor(traduz(Numero(l, C::Lancamentos::Credite))));
        // The participant belongs to the source's own register.
        dl.Define(C::Lancamentos::Participante, Valor(0));
        dl.Define(C::Lancamentos::Texto19, Valor(""));
        dl.Update();
        const long novo = static_cast<long>(dl.UltimoContador());
        if (div) {
            div->Seek(">=", {Valor(registro)});
            for (; !div->NoMatch() && !div->Eof() && Numero(*div, C::CentrosLan::Lancamento) == registro; div->MoveNext()) {
                dd.AddNew();
                dd.Define(C::CentrosLan::Lancamento, Valor(novo));
                for (int i = C::CentrosLan::Lado; i <= C::CentrosLan::Valor; ++i) dd.Define(i, div->Campo(i));
                dd.Update();
            }
        }
        ++a.LancamentosProcessados;
    }
}

void Execucao::AgrupaCapas() {
    ConjuntoFonte& f = s.Fonte;
    if (!TemLinhas(f.TabCapaLote)) return;
    Tabela& c = *f.TabCapaLote;
    Tabela& dc = *wCapas;
    c.Index("PrimaryKey");
    for (c.MoveFirst(); !c.Eof(); c.MoveNext()) {
        dc.Seek("=", {c.Campo(C::CapaLote::Mes), c.Campo(C::CapaLote::Lote)});
        if (dc.NoMatch()) {
            dc.AddNew();
            for (const auto& campo : C::CapaLote::kTodos) dc.Define(campo, c.Campo(campo));
        } else {
            dc.Edit();
            for (int i : {int(C::CapaLote::Valor), int(C::CapaLote::TotalDebito), int(C::CapaLote::TotalCredito)})
                dc.Define(i, Valor(Quantia(dc, i) + Quantia(c, i)));
        }
        dc.Update();
        ++a.CapasProcessadas;
    }
}

// After the last source: the centre rows of every account with centres add up to it (what a
// source brought without rows goes to "00.000"), and every entry side on such an account has a
// split ("00.000" with the side's whole value).
void Execucao::Completa() {
    static const std::vector<int> valoresPlano = CamposValorPlano();
    static const std::vector<int> valoresCentro = CamposValorCentro();
    Tabela& dc = *wContas;
    Tabela& dsc = *wCentros;
    std::unordered_set<long> comCentros;
    if (dc.Vazia()) return;
    for (dc.MoveFirst(); !dc.Eof(); dc.MoveNext()) {
        if (Texto(dc, C::Plano::FlagCentro) != "S") continue;
        const long codigo = Numero(dc, C::Plano::Codigo);
        comCentros.insert(codigo);
        std::vector<double> soma(valoresCentro.size(), 0.0);
        bool temLinha = false;
        dsc.Seek(">=", {Valor(codigo)});
        for (; !dsc.NoMatch() && !dsc.Eof() && Numero(dsc, C::SaldoCentros::Codigo) == codigo; dsc.MoveNext()) {
            temLinha = true;
            for (size_t i = 0; i < valoresCentro.size(); ++i) soma[i] += Quantia(dsc, valoresCentro[i]);
        }
        std::vector<double> falta(valoresCentro.size());
        bool algum = false;
        for (size_t i = 0; i < valoresCentro.size(); ++i) {
            falta[i] = Arredondado(Quantia(dc, valoresPlano[i]) - soma[i], 2);
            algum = algum || falta[i] != 0.0;
        }
        // Rows that add up stay; an account with centres and no row at all gets its "00.000".
        if (!algum && temLinha) continue;
        dsc.Seek("=", {Valor(codigo), Valor(kCentroGeral)});
        if (dsc.NoMatch()) {
            dsc.AddNew();
            dsc.Define(C::SaldoCentros::Codigo, Valor(codigo));
            dsc.Define(C::SaldoCentros::Centro, Valor(kCentroGeral));
            for (size_t i = 0; i < valoresCentro.size(); ++i) dsc.Define(valoresCentro[i], Valor(falta[i]));
        } else {
            dsc.Edit();
            for (size_t i = 0; i < valoresCentro.size(); ++i)
                dsc.Define(valoresCentro[i], Valor(Quantia(dsc, valoresCentro[i]) + falta[i]));
        }
        dsc.Update();
        centrosUsados.insert(kCentroGeral);
    }
    if (comCentros.empty() || wLancamentos->Vazia()) return;
    Tabela& l = *wLancamentos;
    Tabela& dd = *wDivisoes;
    struct Lado {
        const char* lado;
        int conta, flag;
    };
    const Lado lados[] = {{"D", C::Lancamentos::Debite, C::Lancamentos::CentroDebi},
                          {"C", C::Lancamentos::Credite, C::Lancamentos::CentroCred}};
    for (l.MoveFirst(); !l.Eof(); l.MoveNext()) {
        const long registro = Numero(l, C::Lancamentos::Registro);
        for (const Lado& x : lados) {
            if (!comCentros.count(Numero(l, x.conta))) continue;
            dd.Seek(">=", {Valor(registro), Valor(x.lado)});
            if (!dd.NoMatch() && !dd.Eof() && Numero(dd, C::CentrosLan::Lancamento) == registro &&
                Texto(dd, C::CentrosLan::Lado) == x.lado)
                continue;
            dd.AddNew();
            dd.Define(C::CentrosLan::Lancamento, Valor(registro));
            dd.Define(C::CentrosLan::Lado, Valor(x.lado));
            dd.Define(C::CentrosLan::Centro, Valor(kCentroGeral));
            dd.Define(C::CentrosLan::Valor, l.Campo(C::Lancamentos::Valor));
            dd.Update();
            l.Edit();
            l.Define(x.flag, Valor("S"));
            l.Update();
        }
    }
}

// A destination file that is missing (or of 0 bytes) is made whole, with the tables the install
// writes and nothing in them, before the install's transaction begins: a run killed inside that
// transaction (its commit included) has its journal played back to this empty file, which the
// opening takes. A file made here is deleted again when the run fails.
void Execucao::CriaSeAusente(const fs::path& arquivo, std::initializer_list<std::pair<int, const char*>> tabelas) {
    if (CriaBancoSeAusente(s, arquivo, tabelas)) criados.push_back(arquivo);
}

// Stage 3: one transaction over the destination's three files and the two work files.
void Execucao::Instala() {
    // The work files' recordsets go: the copy below reads the files by SQL.
    for (TabelaPtr* t : {&wContas, &wCentros, &wLancamentos, &wDivisoes, &wCapas}) {
        (*t)->Fecha();
        t->reset();
    }
    CriaSeAusente(plano, {{C::Plano::kCatalogo, "Plano"}, {C::SaldoCentros::kCatalogo, "Centros"}});
    CriaSeAusente(diario, {{C::Lancamentos::kCatalogo, "Lançamentos"},
                           {C::CentrosLan::kCatalogo, "Centros"},
                           {C::CapaLote::kCatalogo, "CapaLote"},
                           {C::Rascunho::kCatalogo, "Rascunho"},
                           {C::CentroRas::kCatalogo, "CentroRas"}});
    CriaSeAusente(gerencial, {{C::Centros::kCatalogo, "Centros"},
                              {C::LancaPad::kCatalogo, "LancaPad"},
                              {C::CentrosPad::kCatalogo, "CentrosPad"},
                              {C::CentrosCta::kCatalogo, "CentrosCta"}});
    dPlano = s.Conexao->AbreBanco(plano, true);
    dDiario = s.Conexao->AbreBanco(diario, true);
    dGerencial = s.Conexao->AbreBanco(gerencial, true);
    // The destination's former chart, by which the management database names its accounts.
    std::unordered_map<long, std::string> contaAntiga;
    if (dPlano->ExisteTabela("Plano"))
        for (const auto& l : s.Conexao->Executa("SELECT " + std::string(C::Plano::Codigo.nome) + ", " +
                                                std::string(C::Plano::Conta.nome) + " FROM " +
                                                dPlano->NomeQualificado("Plano")))
            contaAntiga[static_cast<long>(l[0].ComoLong())] = l[1].ComoTexto();
    {
        db::Transacao t(*s.Conexao);
        auto substitui = [&](const BancoPtr& destino, const BancoPtr& origem, int catalogo, const char* nome) {
            destino->ApagaTabela(nome);
            destino->AbreTabela(catalogo, nome)->Fecha();
            if (origem)
                s.Conexao->Executa("INSERT INTO " + destino->NomeQualificado(nome) + " SELECT * FROM " +
                                   origem->NomeQualificado(nome));
        };
        substitui(dPlano, wPlano, C::Plano::kCatalogo, "Plano");
        substitui(dPlano, wPlano, C::SaldoCentros::kCatalogo, "Centros");
        substitui(dDiario, wDiario, C::Lancamentos::kCatalogo, "Lançamentos");
        substitui(dDiario, wDiario, C::CentrosLan::kCatalogo, "Centros");
        substitui(dDiario, wDiario, C::CapaLote::kCatalogo, "CapaLote");
        substitui(dDiario, nullptr, C::Rascunho::kCatalogo, "Rascunho");
        substitui(dDiario, nullptr, C::CentroRas::kCatalogo, "CentroRas");

        // Rows that name an account by internal code follow it by its number.
        auto novoCodigo = [&](long antigo, std::string& conta) -> long {
            const auto c = contaAntiga.find(antigo);
            conta = c == contaAntiga.end() ? "" : c->second;
            if (conta.empty()) {
                conta = "(código " + std::to_string(antigo) + ")";
                return 0;
            }
            const auto n = codigoPorConta.find(conta);
            return n == codigoPorConta.end() ? 0 : n->second;
        };
        TabelaPtr padroes = dGerencial->AbreTabela(C::LancaPad::kCatalogo, "LancaPad");
        TabelaPtr divPadroes = dGerencial->AbreTabela(C::CentrosPad::kCatalogo, "CentrosPad");
        padroes->Index("PrimaryKey");
        divPadroes->Index("PrimaryKey");
        if (!padroes->Vazia())
            for (padroes->MoveFirst(); !padroes->Eof(); padroes->MoveNext()) {
                long codigos[2] = {};
                std::string perdida;
                const int lados[2] = {C::LancaPad::Debite, C::LancaPad::Credite};
                bool muda = false;
                for (int i = 0; i < 2; ++i) {
                    const long antigo = Numero(*padroes, lados[i]);
                    if (antigo <= 0) continue;
                    std::string conta;
                    codigos[i] = novoCodigo(antigo, conta);
                    if (codigos[i] == 0) perdida = conta;
                    muda = muda || codigos[i] != antigo;
                }
                const long registro = Numero(*padroes, C::LancaPad::Registro);
                if (!perdida.empty()) {
                    GravaMensagemErros(s, kMsgDependenteExcluido, "Lançamento padrão " + std::to_string(registro), perdida);
                    ++a.Ocorrencias;
                    divPadroes->Seek(">=", {Valor(registro)});
                    while (!divPadroes->NoMatch() && !divPadroes->Eof() &&
                           Numero(*divPadroes, C::CentrosPad::Padrao) == registro) {
                        divPadroes->Delete();
                        divPadroes->MoveNext();
                    }
                    padroes->Delete();
                    continue;
                }
                if (!muda) continue;
                padroes->Edit();
                for (int i = 0; i < 2; ++i)
                    if (codigos[i] > 0) padroes->Define(lados[i], Valor(codigos[i]));
                padroes->Update();
            }
        TabelaPtr relacoes = dGerencial->AbreTabela(C::CentrosCta::kCatalogo, "CentrosCta");
        relacoes->Index("Centro");
        if (!relacoes->Vazia())
            for (relacoes->MoveFirst(); !relacoes->Eof(); relacoes->MoveNext()) {
                const long antigo = Numero(*relacoes, C::CentrosCta::Codigo);
                if (antigo <= 0) continue;
                std::string conta;
                const long novo = novoCodigo(antigo, conta);
                if (novo == 0) {
                    GravaMensagemErros(s, kMsgDependenteExcluido,
                                       "Relação do centro " + Texto(*relacoes, C::CentrosCta::Centro), conta);
                    ++a.Ocorrencias;
                    relacoes->Delete();
                } else if (novo != antigo) {
                    relacoes->Edit();
                    relacoes->Define(C::CentrosCta::Codigo, Valor(novo));
                    relacoes->Update();
                }
            }
        // The register gets the centres of the grouped balances that it lacks.
        TabelaPtr centros = dGerencial->AbreTabela(C::Centros::kCatalogo, "Centros");
        centros->Index("PrimaryKey");
        for (const std::string& centro : centrosUsados) {
            const auto linha = cadastro.find(centro);
            if (linha == cadastro.end()) continue;
            centros->Seek("=", {Valor(centro)});
            if (!centros->NoMatch()) continue;
            centros->AddNew();
            for (size_t i = 0; i < linha->second.size(); ++i) centros->Define(C::Centros::kTodos[i], linha->second[i]);
            centros->Update();
        }
        // The summing then brings the parents to their children; marked with the change itself.
        if (naturezaInvertida) GravaMarcaSomatoriaAno(s, p.Destino, s.AnoAtual, s.MoedaAtual, true);
        // The destination's closed months once more, inside the transaction that replaces its
        // year: the run checked them before it waited for the destination's lock and held its
        // files, and a station that had the destination open (in any year) may have closed a
        // month meanwhile. Read here, they cannot change until the commit.
        if (const std::vector<int> fechados = MesesFechadosAno(s, p.Destino, s.AnoAtual, s.MoedaAtual); !fechados.empty())
            throw Parada{kMsgMesFechado, Format(p.Destino, "000"), std::to_string(s.AnoAtual), TextoMesesFechados(fechados),
                         fechados};
        if (antesDeConfirmar) antesDeConfirmar();
        t.Confirma();
    }
    criados.clear();
}

// Lets go of the work files (deleted) and of the source open; failures are passed over.
void Execucao::Libera() {
    // A file is let go only when no statement of the connection still reads any (the install's
    // last reading of the closed months included).
    try {
        s.Conexao->LiberaLeituras();
    } catch (...) {
    }
    try {
        FechaFonte(s);
    } catch (...) {
    }
    for (BancoPtr* b : {&wPlano, &wDiario, &dPlano, &dDiario, &dGerencial}) {
        try {
            if (*b) (*b)->Fecha();
        } catch (...) {
        }
        b->reset();
    }
    criados.push_back(trabalhoPlano);
    criados.push_back(trabalhoDiario);
    for (const fs::path& f : criados) {
        try {
            db::ApagaBanco(f);
        } catch (...) {
        }
    }
}

}  // namespace

std::string SaiDoDestinoAgrupamento(const std::string& texto, const std::string& anterior) {
    const double v = std::nearbyint(NumeroInicial(texto));
    if (v < 1 || v > 999) return anterior;
    return Format(v, "000");
}

int NumeroCelulaAgrupamento(const std::string& texto) {
    const double v = std::nearbyint(NumeroInicial(texto));
    return v < 0 || v > 999 ? 0 : static_cast<int>(v);
}

void ColocaFontes(GradeAgrupamento& grade, const std::vector<int>& escolhidas) {
    size_t proxima = 0;
    for (int c = 0; c < kColunasGradeAgrupamento; ++c)
        for (int r = 0; r < kLinhasGradeAgrupamento; ++r) {
            if (proxima >= escolhidas.size()) return;
            int& celula = grade[static_cast<size_t>(r * kColunasGradeAgrupamento + c)];
            if (celula == 0) celula = escolhidas[proxima++];
        }
}

std::string NovoReduzido(const std::string& reduzido, const std::function<bool(const std::string&)>& usado) {
    const std::string g = reduzido.substr(0, 1);
    auto livre = [&](const std::string& c) { return !usado(c); };
    auto letra = [](int i) { return std::string(1, static_cast<char>('A' + i)); };
    for (int n = 1; n <= 9999; ++n)
        if (const std::string c = g + Format(n, "0000"); livre(c)) return c;
    for (int a = 0; a < 26; ++a)
        for (int n = 1; n <= 999; ++n)
            if (const std::string c = g + letra(a) + Format(n, "000"); livre(c)) return c;
    for (int a = 0; a < 26; ++a)
        for (int b = 0; b < 26; ++b)
            for (int n = 1; n <= 99; ++n)
                if (const std::string c = g + letra(a) + letra(b) + Format(n, "00"); livre(c)) return c;
    for (int a = 0; a < 26; ++a)
        for (int b = 0; b < 26; ++b)
            for (int d = 0; d < 26; ++d)
                for (int n = 1; n <= 9; ++n)
                    if (const std::string c = g + letra(a) + letra(b) + letra(d) + std::to_string(n); livre(c))
                        return c;
    for (int a = 0; a < 26; ++a)
        for (int b = 0; b < 26; ++b)
            for (int d = 0; d < 26; ++d)
                for (int e = 0; e < 26; ++e)
                    if (const std::string c = g + letra(a) + letra(b) + letra(d) + letra(e); livre(c)) return c;
    return "";
}

Agrupamento::Agrupamento(Sessao& sessao) : s_(sessao) {}

bool Agrupamento::PodeExecutar() const { return AcessoOpcao(s_, kComandoAgrupamento) == AcessoTotal; }

bool Agrupamento::Valida(const PedidoAgrupamento& p) {
    try {
        const int d = p.Destino;
        if (d < 1 || d > 999) return apoio::Mostra(s_, 1206), false;
        if (d == s_.FonteAtual) return apoio::Mostra(s_, 1215), false;
        auto existe = [&](int empresa) { return LocalizaEmpresa(s_, 1, empresa, "", true); };
        auto liberada = [&] { return Texto(*s_.TabEmpresas, C::Empresas::Sistemas).substr(0, 1) == "1"; };
        if (!existe(d)) return apoio::Mostra(s_, 114, Format(d, "000")), false;
        if (!liberada()) return apoio::Mostra(s_, 263, Format(d, "000"), "Ledra"), false;
        const Valor deletado = s_.TabEmpresas->Campo(C::Empresas::Deletado);
        if (!deletado.Nulo() && deletado.ComoTexto() != "N") return apoio::Mostra(s_, 1408, "destino", "Ledra"), false;
        std::set<int> vistas;
        int celulas = 0;
        for (int f : p.Fontes) {
            if (f <= 0) continue;
            if (f == d) return apoio::Mostra(s_, 1245), false;
            if (!existe(f)) return apoio::Mostra(s_, 114, Format(f, "000"), "Ledra"), false;
            if (!liberada()) return apoio::Mostra(s_, 263, Format(f, "000"), "Ledra"), false;
            ++celulas;
            vistas.insert(f);
        }
        if (celulas < 2) return apoio::Mostra(s_, 1208), false;
        if (static_cast<int>(vistas.size()) < celulas) return apoio::Mostra(s_, 1207), false;
        return !MesFechadoRecusado(d) && !CaminhoPorTerminar(d, true);
    } catch (const std::exception& e) {
        apoio::Registra(s_, apoio::NumeroErro(e));
        return false;
    }
}

bool Agrupamento::MesFechadoRecusado(int destino) {
    std::vector<int> fechados;
    try {
        fechados = MesesFechadosAno(s_, destino, s_.AnoAtual, s_.MoedaAtual);
    } catch (const std::exception& e) {
        // Not knowing whether a month is closed, nothing is grouped.
        apoio::Registra(s_, apoio::NumeroErro(e));
        apoio::Mostra(s_, kMsgNadaAlterado);
        return true;
    }
    if (fechados.empty()) return false;
    AvisaMesFechado(s_, destino, fechados);
    return true;
}

// The destination's hold of a way back keeps entries of batch 995 by number: the grouping rebuilds
// that journal with new numbers, so that the hold would point at other entries. The way is
// finished first.
bool Agrupamento::CaminhoPorTerminar(int destino, bool assumeAntigo) {
    const std::string empresa = Format(destino, "000");
    return RecusaNoCaminho(s_, kMsgAgrupamentoNoCaminho, destino, s_.AnoAtual, s_.MoedaAtual,
                           "com a empresa " + empresa + " e o ano " + std::to_string(s_.AnoAtual) + " selecionados: ",
                           assumeAntigo);
}

ResultadoManutencao Agrupamento::Executa(const PedidoAgrupamento& pedido) {
    if (emExecucao_ || !PodeExecutar()) return ResultadoManutencao::Recusado;
    if (!Valida(pedido)) return ResultadoManutencao::Recusado;
    if (apoio::Mostra(s_, 1204) != RespostaSim) return ResultadoManutencao::Recusado;
    const ResultadoManutencao r =
        ExecutaComEmpresaExclusiva(s_, emExecucao_, FechaJanelas, [&] { return AgrupaEmpresas(pedido); });
    if (r == ResultadoManutencao::Concluido) {
        const int fim = Ocorrencias < 1 ? 1190 : 1406;
        const std::string contas = Format(static_cast<double>(ContasProcessadas), "#,##0");
        const std::string ocorrencias = Format(static_cast<double>(Ocorrencias), "#,##0");
        // A source mid-way on a way back was grouped as it stands: the end names what it holds and
        // the way, and says to group again once the way ends.
        std::vector<OrigemDaExecucao> origens;
        for (int f : pedido.Fontes)
            if (f > 0)
                origens.push_back({f, s_.AnoAtual, s_.MoedaAtual,
                                   "com a empresa " + Format(f, "000") + " e o ano " + std::to_string(s_.AnoAtual) +
                                       " selecionados: "});
        if (!MostraFimComOrigemNoCaminho(s_, TextoDaMensagem(s_, fim, contas, ocorrencias),
                                         kMsgAgrupamentoOrigemNoCaminho, origens))
            apoio::Mostra(s_, fim, contas, ocorrencias);
    }
    return r;
}

bool Agrupamento::AgrupaEmpresas(const PedidoAgrupamento& p) {
    ContasProcessadas = LancamentosProcessados = CapasProcessadas = Ocorrencias = 0;
    HouveRelatorio = false;
    if (MesFechadoRecusado(p.Destino)) return false;
    const int fonteOriginal = s_.FonteAtual;
    Execucao x(s_, *this, p, AntesDeConfirmar, DesenhaProgresso);
    {
        std::error_code ec;
        fs::create_directories(x.pasta, ec);
    }
    // The destination company's writer lock for the whole run, besides the active company's
    // that the frame holds (waiting, or refused, as its routine says).
    s_.FonteAtual = p.Destino;
    const TravaEscrita travaDestino = TomaTravaEscrita(s_);
    s_.FonteAtual = fonteOriginal;
    if (!travaDestino) return false;
    // Again with the destination's writer held: another station may have followed a way there meanwhile.
    if (CaminhoPorTerminar(p.Destino, false)) return false;
    bool ok = false;
    std::unique_ptr<Parada> parada;
    try {
        // The destination's files stay held from here to the end, attached only to be replaced.
        db::BancoSeguro seguroPlano(*s_.Conexao, x.plano);
        db::BancoSeguro seguroDiario(*s_.Conexao, x.diario);
        db::BancoSeguro seguroGerencial(*s_.Conexao, x.gerencial);
        DesenhaBarra(DesenhaProgresso, 0, 1, "Lendo informações...");
        AbreRelatorioErros(s_);
        HouveRelatorio = true;
        GravaLinhaErros(s_, std::string(100, '-'));
        GravaLinhaErros(s_, "          AGRUPAMENTO DE EMPRESAS");
        GravaLinhaErros(s_, std::string(100, '-'));
        x.Valida();
        x.Constroi();
        x.Instala();
        ok = true;
    } catch (const Parada& e) {
        parada = std::make_unique<Parada>(e);
    } catch (const db::ErroBanco& e) {
        if (e.numero == db::ERRO_EM_USO) parada = std::make_unique<Parada>(Parada{216, x.pasta.string()});
        else {
            apoio::Registra(s_, e.numero);
            parada = std::make_unique<Parada>(Parada{kMsgNadaAlterado, ""});
        }
    } catch (const std::exception& e) {
        apoio::Registra(s_, apoio::NumeroErro(e));
        parada = std::make_unique<Parada>(Parada{kMsgNadaAlterado, ""});
    }
    x.Libera();
    s_.FonteAtual = fonteOriginal;
    if (HouveRelatorio) {
        try {
            GravaLinhaErros(s_, std::string(100, '-'));
            GravaLinhaErros(s_, "Total de Contas processadas: " + Format(static_cast<double>(ContasProcessadas), "#,##0"));
            GravaLinhaErros(s_, "Total de Lançamentos processados: " +
                                    Format(static_cast<double>(LancamentosProcessados), "#,##0"));
            GravaLinhaErros(s_, "Total de Capas de Lote processadas: " +
                                    Format(static_cast<double>(CapasProcessadas), "#,##0"));
            GravaLinhaErros(s_, std::string(100, '-'));
        } catch (...) {
        }
        FechaRelatorioErros(s_);
    }
    if (parada) {
        try {
            if (parada->mensagem == kMsgMesFechado) AvisaMesFechado(s_, p.Destino, parada->fechados);
            else apoio::Mostra(s_, parada->mensagem, parada->texto, parada->texto2, parada->texto3);
        } catch (...) {
        }
    }
    return ok;
}

}  // namespace ledra
