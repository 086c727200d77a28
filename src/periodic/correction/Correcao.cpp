#include "periodic/correction/Correcao.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/Centavos.h"
#include "core/MesFechado.h"
#include "core/Numeros.h"
#include "core/Saldos.h"
#include "core/Textos.h"
#include "data/Abertura.h"
#include "data/ApoioRotinas.h"
#include "data/CamposTabelas.h"
#include "data/Localiza.h"
#include "data/TravaEscrita.h"
#include "entries/CapasLote.h"
#include "periodic/Apuracao.h"
#include "periodic/LancamentoGerado.h"
#include "periodic/Periodicos.h"
#include "periodic/RemocaoLote.h"
#include "platform/Progresso.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/db/Transacao.h"
#include "platform/text/Codificacao.h"
#include "platform/text/Formato.h"

namespace ledra {

namespace {

namespace P = db::campos::Plano;
namespace SC = db::campos::SaldoCentros;
namespace L = db::campos::Lancamentos;
namespace CP = db::campos::CapaLote;
using db::Valor;

constexpr int kOpcaoMesAno = 9;
constexpr const char* kCentroGeral = "00.000";
constexpr const char* kArquivoCorrecao = "Patrimonio";
constexpr const char* kArquivoDivisor = "MoedaFator";

double R2(double v) { return Arredondado(v, 2); }
double Em(const std::array<double, 13>& a, int m) { return a[static_cast<size_t>(m)]; }

// One account's entry of a run, computed before anything is written.
struct ContaGerada {
    long codigo = 0;
    std::string conta;
    std::string lado;  // the account's side
    std::string documento;
    bool centros = false;
    double valor = 0;
    std::vector<DivisaoGerada> divisao;
};

// The entry of an account with cost centres, and a second one where some centres move against
// it. `partes` are the centres' shares, signed in the direction of the entry `g` (of value V on
// `g.lado`); "00.000" takes the rounding rest, V less their sum, on top of its own share (a row of
// its own when the account has no "00.000" share, and the whole V when it has no centre row at
// all). The shares in the entry's direction are its split; those against it, without sign, are
// the split of a second entry of the account on the other side; a share of 0,00 is no row, and an
// entry without rows is not written. Each entry's value is the sum of its rows, so that together
// they move the account by V and every centre by its share, and no split row is 0,00 or below: an
// account at 0 (V = 0) whose centres offset each other gets both entries, of equal value.
void AcrescentaComCentros(ContaGerada g, std::vector<std::pair<std::string, double>> partes,
                          std::vector<ContaGerada>& contas) {
    long long soma = 0;
    for (const auto& [centro, v] : partes) soma += Centavos(v);
    const double resto = R2(g.valor - static_cast<double>(soma) / 100.0);
    if (resto != 0) {
        auto geral = std::find_if(partes.begin(), partes.end(), [](const auto& p) { return p.first == kCentroGeral; });
        if (geral != partes.end()) geral->second = R2(geral->second + resto);
        else partes.insert(partes.begin(), {kCentroGeral, resto});
    }
    ContaGerada contra = g;
    contra.lado = g.lado == "D" ? "C" : "D";
    g.divisao.clear();
    contra.divisao.clear();
    long long aFavor = 0, contrario = 0;
    for (const auto& [centro, v] : partes) {
        const double r = R2(v);
        if (r > 0) {
            g.divisao.push_back({g.lado, centro, r});
            aFavor += Centavos(r);
        } else if (r < 0) {
            contra.divisao.push_back({contra.lado, centro, -r});
            contrario += Centavos(-r);
        }
    }
    g.valor = static_cast<double>(aFavor) / 100.0;
    contra.valor = static_cast<double>(contrario) / 100.0;
    if (aFavor > 0) contas.push_back(std::move(g));
    if (contrario > 0) contas.push_back(std::move(contra));
}

// Writes the entries against `contra` and adds their total to the month's cover of the batch, in
// one transaction; message 1216 after the commit, the unit's message after a rollback. Answers the
// number of entries written, -1 after a failure.
long GravaLote(Sessao& s, int lote, int dia, long contra, const std::string& historico, const std::string& descricao,
               const std::vector<ContaGerada>& contas) {
    long escritos = 0;
    FalhaSaldos recusa;
    bool ok = false;
    try {
        db::Transacao tr(*s.Conexao);
        ExecucaoSaldos run(s, s.BlocoContabilizacao);
        double total = 0;
        for (const ContaGerada& c : contas) {
            const bool debita = c.lado == "D";
            LancamentoGerado e;
            e.mes = s.MesAtual;
            e.dia = dia;
            e.lote = lote;
            e.debite = debita ? c.codigo : contra;
            e.credite = debita ? contra : c.codigo;
            e.historicoDebito = e.historicoCredito = historico;
            (debita ? e.centroDebito : e.centroCredito) = c.centros ? "S" : "N";
            e.valor = c.valor;
            e.documento = c.documento;
            e.divisao = c.divisao;
            EscreveLancamentoGerado(s, run, e);
            ++escritos;
            total += c.valor;
            AtualizaProgresso(s, static_cast<double>(escritos) * 100.0 / static_cast<double>(contas.size()),
                              "Conta: " + c.conta);
        }
        if (escritos > 0) {
            const auto existente = LeCapa(s, s.MesAtual, lote);
            db::Tabela& capa = *s.Fonte.TabCapaLote;
            capa.Index("PrimaryKey");
            capa.Seek("=", {Valor(s.MesAtual), Valor(lote)});
            if (capa.NoMatch()) {
                capa.AddNew();
                capa.Define(CP::Mes, Valor(s.MesAtual));
                capa.Define(CP::Lote, Valor(lote));
            } else {
                capa.Edit();
            }
            const double antes = existente ? existente->Valor : 0;
            const double debitos = existente ? existente->TotalDebito : 0;
            const double creditos = existente ? existente->TotalCredito : 0;
            capa.Define(CP::Descricao, Valor(texto::Esquerda(descricao, kTamanhoDescricaoCapa)));
            capa.Define(CP::Dia, Valor(dia));
            capa.Define(CP::Valor, Valor(antes + total));
            capa.Define(CP::TotalDebito, Valor(debitos + total));
            capa.Define(CP::TotalCredito, Valor(creditos + total));
            capa.Define(CP::Situacao, Valor("F"));
            capa.Define(CP::Deletado, Valor("N"));
            capa.Define(CP::Partida, Valor("S"));
            capa.Update();
        }
        run.Conclui();
        tr.Confirma();
        ok = true;
    } catch (const FalhaSaldos& f) {
        recusa = f;
    } catch (const std::exception& e) {
        recusa.numero = apoio::NumeroErro(e);
        recusa.texto = e.what();
    }
    if (ok) AtualizaProgresso(s, 100, "Fim do processo....");
    FechaProgresso(s);
    if (!ok) {
        MostraFalhaExecucao(s, recusa);
        return -1;
    }
    apoio::Mostra(s, 1216, escritos > 0 ? std::to_string(escritos) : std::string("Zero"));
    return escritos;
}

// The accounts the month's corrections have corrected. Their counter-account is not one of them:
// a correction entry names its corrected account by the reduced code in its document, and a side
// with a split is the corrected one (a counter-account never has centres). An entry without either
// sign (written before the document carried it) counts both sides, as nothing tells them apart.
std::set<long> ContasCorrigidas(Sessao& s) {
    struct Entrada {
        long debite = 0, credite = 0;
        std::string documento, centroDebi, centroCred;
    };
    std::vector<Entrada> entradas;
    {
        db::Tabela& t = *s.Fonte.TabLancamentos;
        t.Index("LoteMêsDia");
        t.Seek("=", {Valor(kLotePatrimonio), Valor(s.MesAtual)});
        if (!t.NoMatch())
            for (; !t.Eof(); t.MoveNext()) {
                if (t.Campo(L::Lote).ComoLong() != kLotePatrimonio || t.Campo(L::Mes).ComoLong() != s.MesAtual) break;
                entradas.push_back({static_cast<long>(t.Campo(L::Debite).ComoLong()),
                                    static_cast<long>(t.Campo(L::Credite).ComoLong()),
                                    TiraEspacos(t.Campo(L::Documento).ComoTexto()), t.Campo(L::CentroDebi).ComoTexto(),
                                    t.Campo(L::CentroCred).ComoTexto()});
            }
    }
    apoio::CursorProprio plano(s.Fonte.BancoPlano, P::kCatalogo, "Plano");
    plano->Index("PrimaryKey");
    auto reduzido = [&](long codigo) -> std::string {
        plano->Seek("=", {Valor(codigo)});
        return plano->NoMatch() ? std::string() : plano->Campo(P::Reduzido).ComoTexto();
    };
    std::set<long> r;
    for (const Entrada& e : entradas) {
        if (e.centroDebi == "S") {
            r.insert(e.debite);
        } else if (e.centroCred == "S") {
            r.insert(e.credite);
        } else if (!e.documento.empty() && e.documento == reduzido(e.debite)) {
            r.insert(e.debite);
        } else if (!e.documento.empty() && e.documento == reduzido(e.credite)) {
            r.insert(e.credite);
        } else {
            r.insert(e.debite);
            r.insert(e.credite);
        }
    }
    return r;
}

int DiaDe(const std::string& texto) { return static_cast<int>(std::lround(NumeroInicial(TiraEspacos(texto)))); }

std::string Campo(const std::vector<std::string>& l, size_t i, bool delimitado, const std::string& padrao) {
    if (i >= l.size()) return padrao;
    return delimitado ? CampoConfiguracao(l[i]) : l[i];
}

// The removal tab's checks: an entry or the cover of the batch in the month (1147, 1118).
bool LoteDoMesExiste(Sessao& s, int lote) {
    if (LocalizaLancamento(s, 3, 0, s.MesAtual, 0, lote, false)) return true;
    return LocalizaCapaLote(s, 1, s.MesAtual, lote, false);
}

bool Recusa(Sessao& s, int mensagem, const std::string& t1 = "") {
    apoio::Mostra(s, mensagem, t1);
    return false;
}

// The month's balances were converted by a divisor already: its batch 998 holds the entries of
// that run, and a second run (on another result account: the first one's moves now) would divide
// the converted balances again (1.000,00 by 1.000 twice leaves 0,00). Its removal comes first.
// Refused with the message, true.
bool DivisorJaConvertido(Sessao& s) {
    if (!LocalizaLancamento(s, 3, 0, s.MesAtual, 0, kLoteMoedaFator, true)) return false;
    apoio::Mostra(s, kMensagemDivisorJaConvertido, MesAnoApuracao(s, s.MesAtual));
    return true;
}

}  // namespace

// ---------------------------------------------------------------- shared texts

std::string HistoricoProcesso(const Sessao& s, const std::string& historico) {
    std::string h = historico;
    if (s.Opcionais[kOpcaoMesAno]) h += " " + MesAnoApuracao(s, s.MesAtual);
    return TiraEspacos(h);
}

std::string DescricaoCapaProcesso(const Sessao& s, const std::string& historico) {
    if (s.Opcionais[kOpcaoMesAno]) return texto::Esquerda(historico, 32) + " " + MesAnoApuracao(s, s.MesAtual);
    return texto::Esquerda(historico, 40);
}

// ---------------------------------------------------------------- the correction's fields

namespace {
// The day a run proposes: the active month's last day. The settings keep the day of the last run,
// which is a day of that run's month: proposed in another month it would date this month's
// entries before its end (the 28th of February in March) or be refused (the 31st in April).
std::string DiaProposto(const Sessao& s) { return std::to_string(s.DiasMesAtual); }
}  // namespace

ParametrosCorrecao LeConfiguracaoCorrecao(const Sessao& s) {
    const std::vector<std::string> l = LeConfiguracaoProcesso(s, kArquivoCorrecao);
    ParametrosCorrecao p;
    p.ContaInicial = Campo(l, 0, true, "");
    p.ContaFinal = Campo(l, 1, true, "");
    p.ContraPartida = Campo(l, 2, true, "");
    p.TaxaInicial = Campo(l, 3, false, p.TaxaInicial);
    p.TaxaFinal = Campo(l, 4, false, p.TaxaFinal);
    p.Fator = Campo(l, 5, false, p.Fator);
    p.Historico = Campo(l, 7, false, "");
    p.Dia = DiaProposto(s);
    if (p.Historico.empty()) p.Historico = "Correção do patrimônio";
    return p;
}

bool GravaConfiguracaoCorrecao(Sessao& s, const ParametrosCorrecao& p) {
    return GravaConfiguracaoProcesso(s, kArquivoCorrecao,
                                     {p.ContaInicial, p.ContaFinal, p.ContraPartida, p.TaxaInicial, p.TaxaFinal,
                                      p.Fator, p.Dia, p.Historico});
}

std::string TaxaCorrecaoDigitada(std::string_view texto, int elemento) {
    double v = ValorDigitado(texto, 4);
    if (elemento != 3) v = std::fabs(v);
    return Format(Arredondado(v, 4), "#,##0.00000");
}

std::string FatorCorrecao(std::string_view taxaInicial, std::string_view taxaFinal) {
    const double i = std::fabs(ValorDigitado(taxaInicial, 4)), f = std::fabs(ValorDigitado(taxaFinal, 4));
    const double fator = i == 0 ? 100 : Arredondado((f / i - 1) * 100, 4);
    return Format(fator, "#,##0.0000");
}

// ---------------------------------------------------------------- the correction

bool ValidaCorrecao(Sessao& s, ParametrosCorrecao& p, int aba) {
    try {
        if (VerificaMesFechado(s, false, 0, false)) return false;
        if (aba == AbaGeracao) {
            db::Tabela& t = *s.Fonte.TabPlano;
            t.Index("Conta");
            if (t.Vazia()) return Recusa(s, 202);
            if (!LocalizaConta(s, Valor(p.ContraPartida), 1, false)) return false;
            if (t.Campo(P::FlagCentro).ComoTexto() == "S") return Recusa(s, 1181);
            if (t.Campo(P::Tipo).ComoTexto() != "A") return Recusa(s, 118);
            if (t.Campo(P::Deletado).ComoTexto() != "N") return Recusa(s, 158);
            if (p.Modo == 1) {
                if (t.Campo(P::Selecionado).ComoTexto() == "S") return Recusa(s, 1183);
            } else {
                const std::string& a = std::min(p.ContaInicial, p.ContaFinal);
                const std::string& b = std::max(p.ContaInicial, p.ContaFinal);
                if (a <= p.ContraPartida && p.ContraPartida <= b) return Recusa(s, 1183);
            }
            if (p.ContaInicial > p.ContaFinal) std::swap(p.ContaInicial, p.ContaFinal);
            if (p.Modo != 1) {
                for (const std::string* c : {&p.ContaInicial, &p.ContaFinal}) {
                    if (!LocalizaConta(s, Valor(*c), 1, false)) return false;
                    if (t.Campo(P::Tipo).ComoTexto() != "A") return Recusa(s, 118);
                    if (t.Campo(P::Deletado).ComoTexto() != "N") return Recusa(s, 158);
                }
            }
            const int d = DiaDe(p.Dia);
            if (d < 1 || d > s.DiasMesAtual) return Recusa(s, 84);
            if (TiraEspacos(p.Historico).empty()) return Recusa(s, 1132);
            if (ValorDigitado(p.Fator, 4) == 0) return Recusa(s, 1179);
        } else if (!LoteDoMesExiste(s, kLotePatrimonio)) {
            return false;
        }
        return apoio::Mostra(s, 1183 + aba) == 6;
    } catch (const std::exception& e) {
        apoio::Registra(s, apoio::NumeroErro(e), "");
        return false;
    }
}

bool GeraCorrecao(Sessao& s, const ParametrosCorrecao& p) {
    const int m = s.MesAtual;
    const double f = Arredondado(ValorDigitado(p.Fator, 4) / 100, 4);
    std::vector<ContaGerada> contas;
    long contra = 0;
    try {
        AbreProgresso(s, 0, "Analisando informações...");
        if (!LocalizaConta(s, Valor(p.ContraPartida), 1, false)) {
            FechaProgresso(s);
            return false;
        }
        contra = static_cast<long>(s.Fonte.TabPlano->Campo(P::Codigo).ComoLong());
        db::Tabela& t = *s.Fonte.TabPlano;
        t.Index("Conta");
        if (p.Modo == 1) {
            t.MoveFirst();
        } else if (!LocalizaConta(s, Valor(p.ContaInicial), 1, false)) {
            FechaProgresso(s);
            return false;
        }
        db::Tabela& saldos = *s.Fonte.TabSaldosCentro;
        for (; !t.Eof(); t.MoveNext()) {
            if (t.Campo(P::Tipo).ComoTexto() != "A" || t.Campo(P::Deletado).ComoTexto() != "N") continue;
            const std::string conta = t.Campo(P::Conta).ComoTexto();
            if (p.Modo == 1) {
                if (t.Campo(P::Selecionado).ComoTexto() != "S") continue;
            } else if (conta > p.ContaFinal) {
                break;
            }
            AtualizaProgresso(s, 0, "Corrigindo Patrimônio - Conta: " + conta);
            const bool valores = CarregaMesesConta(s, m);
            const double saldo = R2(Em(s.SaldoAcumuladoMes, m));
            // An account with cost centres is judged by its centres, not by its own total: centres
            // that offset each other leave it at 0 while each of them has a balance to correct.
            const bool centros = t.Campo(P::FlagCentro).ComoTexto() == "S";
            if (saldo == 0 && !valores && !centros) continue;
            const std::string natureza = t.Campo(P::Natureza).ComoTexto();
            const std::string ladoNatureza = natureza == "C" ? "C" : "D", outro = natureza == "C" ? "D" : "C";
            auto movimento = [&] {
                const double d = Em(s.DebitoMes, m), c = Em(s.CreditoMes, m);
                return R2(natureza == "C" ? d - c : c - d);
            };
            const double anterior = R2(Em(s.SaldoAcumuladoMes, m - 1));
            ContaGerada g;
            g.codigo = static_cast<long>(t.Campo(P::Codigo).ComoLong());
            g.conta = conta;
            g.lado = (f > 0 && saldo < 0) || (f < 0 && saldo >= 0) ? outro : ladoNatureza;
            g.documento = t.Campo(P::Reduzido).ComoTexto();
            g.valor = R2(std::fabs((1 + f) * saldo - anterior + movimento()));
            g.centros = centros;
            if (g.valor == 0 && !g.centros) continue;
            if (!g.centros) {
                contas.push_back(std::move(g));
                continue;
            }
            // Each centre is corrected by its own balance; its share is signed in the entry's
            // direction (against the nature the entry moves a centre the other way), so a centre
            // whose balance lies against the account's goes into the entry on the other side.
            const double sentido = g.lado == ladoNatureza ? 1 : -1;
            std::vector<std::pair<std::string, double>> partes;
            saldos.Index("PrimaryKey");
            saldos.Seek("=", {Valor(g.codigo)});
            if (!saldos.NoMatch()) {
                for (; !saldos.Eof() && saldos.Campo(SC::Codigo).ComoLong() == g.codigo; saldos.MoveNext()) {
                    const std::string centro = saldos.Campo(SC::Centro).ComoTexto();
                    ValoresCentro(s, m);
                    const double c = R2(Em(s.SaldoAcumuladoMes, m));
                    const double v = R2((1 + f) * c - R2(Em(s.SaldoAcumuladoMes, m - 1)) + movimento());
                    partes.emplace_back(centro, sentido * v + 0.0);
                }
            }
            AcrescentaComCentros(std::move(g), std::move(partes), contas);
        }
        // An account is corrected once in a month.
        const std::set<long> corrigidas = ContasCorrigidas(s);
        for (const ContaGerada& g : contas)
            if (corrigidas.count(g.codigo)) {
                FechaProgresso(s);
                apoio::Mostra(s, kMensagemContaJaCorrigida, g.conta);
                return false;
            }
    } catch (const std::exception& e) {
        FechaProgresso(s);
        apoio::Registra(s, apoio::NumeroErro(e), "");
        return false;
    }
    const long n = GravaLote(s, kLotePatrimonio, DiaDe(p.Dia), contra, HistoricoProcesso(s, p.Historico),
                             DescricaoCapaProcesso(s, p.Historico), contas);
    return n > 0;
}

bool ExecutaCorrecao(Sessao& s, ParametrosCorrecao& p, int aba) {
    if (!ValidaCorrecao(s, p, aba)) return false;
    const TravaEscrita trava = TomaTravaEscrita(s);
    if (!trava) return false;
    if (!AbreFonteExclusiva(s)) return false;
    // A month closed by another station since the check (the hold added the stored padlocks).
    if (VerificaMesFechado(s, false, 0, false)) {
        ReabreFonte(s);
        return false;
    }
    bool ok = false;
    if (aba == AbaGeracao) {
        ok = GeraCorrecao(s, p);
        if (ok) GravaConfiguracaoCorrecao(s, p);
    } else {
        ok = ExecutaRemocaoLoteGerado(s, kLotePatrimonio);
    }
    ReabreFonte(s);
    ProcessaEventos(s);
    return ok;
}

// ---------------------------------------------------------------- the conversion by a divisor

ParametrosDivisor LeConfiguracaoDivisor(const Sessao& s) {
    const std::vector<std::string> l = LeConfiguracaoProcesso(s, kArquivoDivisor);
    ParametrosDivisor p;
    p.ContaResultado = Campo(l, 0, false, "");
    p.Divisor = Campo(l, 1, false, p.Divisor);
    p.Historico = Campo(l, 3, false, "");
    p.Dia = DiaProposto(s);
    if (p.Historico.empty()) p.Historico = "Conversão monetária";
    return p;
}

bool GravaConfiguracaoDivisor(Sessao& s, const ParametrosDivisor& p) {
    return GravaConfiguracaoProcesso(s, kArquivoDivisor, {p.ContaResultado, p.Divisor, p.Dia, p.Historico});
}

namespace {
bool DivisorInvalido(double v) { return std::fabs(v) == 0 || std::fabs(v) == 1; }
}  // namespace

std::string DivisorDigitado(Sessao& s, std::string_view texto, const std::string& anterior) {
    const double v = std::fabs(ValorDigitado(texto, 6));
    if (DivisorInvalido(v)) {
        apoio::Mostra(s, 1195);
        return anterior;
    }
    return FormataValor(Format(v, "0.000000"), 6);
}

bool ValidaDivisor(Sessao& s, ParametrosDivisor& p, int aba) {
    try {
        if (VerificaMesFechado(s, false, 0, false)) return false;
        if (aba == AbaGeracao) {
            db::Tabela& t = *s.Fonte.TabPlano;
            if (!LocalizaConta(s, Valor(p.ContaResultado), 1, false)) return false;
            if (t.Campo(P::FlagCentro).ComoTexto() == "S") return Recusa(s, 1181);
            if (t.Campo(P::Tipo).ComoTexto() != "A") return Recusa(s, 118);
            if (t.Campo(P::Deletado).ComoTexto() != "N") return Recusa(s, 158);
            if (CarregaMesesConta(s, 0)) return Recusa(s, 1196);
            const int d = DiaDe(p.Dia);
            if (d < 1 || d > s.DiasMesAtual) return Recusa(s, 84);
            if (TiraEspacos(p.Historico).empty()) return Recusa(s, 1132);
            // Whether typed, read from the settings or left at its first text, a divisor of 0 or
            // 1 converts nothing sound.
            if (DivisorInvalido(ValorDigitado(p.Divisor, 6))) return Recusa(s, 1195);
            if (DivisorJaConvertido(s)) return false;
        } else if (!LoteDoMesExiste(s, kLoteMoedaFator)) {
            return false;
        }
        return apoio::Mostra(s, 1196 + aba) == 6;
    } catch (const std::exception& e) {
        apoio::Registra(s, apoio::NumeroErro(e), "");
        return false;
    }
}

bool ConverteSaldos(Sessao& s, const ParametrosDivisor& p) {
    const int m = s.MesAtual;
    const double divisor = ValorDigitado(p.Divisor, 6);
    if (DivisorInvalido(divisor)) return Recusa(s, 1195);
    std::vector<ContaGerada> contas;
    long resultado = 0;
    try {
        AbreProgresso(s, 0, "Analisando informações...");
        if (!LocalizaConta(s, Valor(p.ContaResultado), 1, true)) {
            FechaProgresso(s);
            return false;
        }
        resultado = static_cast<long>(s.Fonte.TabPlano->Campo(P::Codigo).ComoLong());
        db::Tabela& t = *s.Fonte.TabPlano;
        db::Tabela& saldos = *s.Fonte.TabSaldosCentro;
        t.Index("Conta");
        for (t.MoveFirst(); !t.Eof(); t.MoveNext()) {
            const long codigo = static_cast<long>(t.Campo(P::Codigo).ComoLong());
            if (codigo == resultado || t.Campo(P::Tipo).ComoTexto() != "A" || t.Campo(P::Deletado).ComoTexto() != "N")
                continue;
            const std::string conta = t.Campo(P::Conta).ComoTexto();
            AtualizaProgresso(s, 0, "Mês " + std::to_string(m) + " - Conta: " + conta);
            CarregaMesesConta(s, m);
            const std::string natureza = t.Campo(P::Natureza).ComoTexto();
            auto movimento = [&] {
                const double d = Em(s.DebitoMes, m), c = Em(s.CreditoMes, m);
                return R2(natureza == "C" ? c - d : d - c);
            };
            const double c = R2((R2(Em(s.SaldoAcumuladoMes, m - 1)) + movimento()) / divisor);
            // An account with cost centres is converted by its centres even at 0: centres that
            // offset each other leave it there while each of them has a balance to convert.
            const bool centros = t.Campo(P::FlagCentro).ComoTexto() == "S";
            if (c == 0 && !centros) continue;
            const bool reduz = divisor > 1;
            const bool positivo = c > 0;
            ContaGerada g;
            g.codigo = codigo;
            g.conta = conta;
            if (natureza == "D") g.lado = positivo == reduz ? "C" : "D";
            else g.lado = positivo == reduz ? "D" : "C";
            g.valor = std::fabs(c);
            g.centros = centros;
            if (!g.centros) {
                contas.push_back(std::move(g));
                continue;
            }
            // Each centre is converted as the account is, by its own balance: its share is that
            // balance divided by the divisor, signed in the entry's direction (the account's
            // converted balance has the entry's sign), so a centre whose balance lies against the
            // account's goes into the entry on the other side.
            const double sentido = c > 0 ? 1 : -1;
            std::vector<std::pair<std::string, double>> partes;
            saldos.Index("PrimaryKey");
            saldos.Seek("=", {Valor(codigo)});
            if (!saldos.NoMatch()) {
                for (; !saldos.Eof() && saldos.Campo(SC::Codigo).ComoLong() == codigo; saldos.MoveNext()) {
                    const std::string centro = saldos.Campo(SC::Centro).ComoTexto();
                    ValoresCentro(s, m);
                    const double v = R2(R2(Em(s.SaldoAcumuladoMes, m)) / divisor);
                    partes.emplace_back(centro, sentido * v + 0.0);
                }
            }
            AcrescentaComCentros(std::move(g), std::move(partes), contas);
        }
    } catch (const std::exception& e) {
        FechaProgresso(s);
        apoio::Registra(s, apoio::NumeroErro(e), "");
        return false;
    }
    const long n = GravaLote(s, kLoteMoedaFator, DiaDe(p.Dia), resultado, HistoricoProcesso(s, p.Historico),
                             DescricaoCapaProcesso(s, p.Historico), contas);
    return n > 0;
}

bool ExecutaDivisor(Sessao& s, ParametrosDivisor& p, int aba) {
    if (!ValidaDivisor(s, p, aba)) return false;
    const TravaEscrita trava = TomaTravaEscrita(s);
    if (!trava) return false;
    if (!AbreFonteExclusiva(s)) return false;
    // A month closed by another station since the check (the hold added the stored padlocks).
    if (VerificaMesFechado(s, false, 0, false)) {
        ReabreFonte(s);
        return false;
    }
    bool ok = false;
    if (aba == AbaGeracao) {
        ok = ConverteSaldos(s, p);
        if (ok) GravaConfiguracaoDivisor(s, p);
    } else {
        ok = ExecutaRemocaoLoteGerado(s, kLoteMoedaFator);
    }
    ReabreFonte(s);
    ProcessaEventos(s);
    return ok;
}

}  // namespace ledra
