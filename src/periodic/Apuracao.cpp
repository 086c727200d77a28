#include "periodic/Apuracao.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <unordered_set>
#include <utility>
#include <vector>

#include "chart/SomatoriaPendente.h"
#include "core/CaminhoDeVolta.h"
#include "core/Centavos.h"
#include "core/RegistroAntigo.h"
#include "core/Retencao.h"
#include "core/Contabiliza.h"
#include "core/Datas.h"
#include "core/DiarioApuracoes.h"
#include "core/MesFechadoEscrita.h"
#include "core/Numeros.h"
#include "core/Saldos.h"
#include "core/Textos.h"
#include "data/Abertura.h"
#include "data/ApoioRotinas.h"
#include "data/CamposTabelas.h"
#include "data/Empresa.h"
#include "data/Localiza.h"
#include "data/SomatoriasAno.h"
#include "data/TravaEscrita.h"
#include "entries/CapasLote.h"
#include "entries/TotaisLote.h"
#include "periodic/CaminhoRetido.h"
#include "periodic/Periodicos.h"
#include "periodic/RemocaoLote.h"
#include "platform/Progresso.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/db/Transacao.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/text/Codificacao.h"
#include "platform/text/Formato.h"
#include "shell/Ferramentas.h"

namespace ledra {

namespace {

namespace P = db::campos::Plano;
namespace SC = db::campos::SaldoCentros;
namespace L = db::campos::Lancamentos;
namespace CL = db::campos::CentrosLan;
namespace CP = db::campos::CapaLote;
namespace F = db::campos::Fechamento;
using db::Valor;

constexpr int kOpcaoMesAno = 9;
constexpr int kOpcaoCentros = 12;
constexpr const char* kCentroGeral = "00.000";
constexpr const char* kArquivoApuracao = "Apuracao";

// A refusal met inside a run: shown once after the rollback.
struct FalhaApuracao {
    int mensagem = 0;
    std::string t1{}, t2{}, t3{};
    bool recuperar = false;  // the text tells to recover the year's balances (its closings undone)
    std::function<void()> mostra{};  // a refusal that shows itself (its box and its list), in place of the message
};

double R2(double v) { return Arredondado(v, 2); }

// ---- the range of the chart

struct CentroConta {
    std::string centro;
    double saldo = 0;          // balance at the end of the month, as loaded
    double debitos = 0;        // debits of the span (with the opening balance's side), rounded
    double creditos = 0;       // credits of the span, rounded
};

// An account's figures up to the month of the closing: the opening balance (index 0) and each
// month's debits and credits, as the account holds them or as its centre rows add up.
struct Figuras {
    std::array<double, 13> debitos{}, creditos{};
    double abertura = 0;
};

struct ContaFaixa {
    long codigo = 0;
    std::string conta, tipo, natureza, flag, deletado;
    long long marcador = 0;
    double saldo = 0;  // balance at the end of the month, rounded (analytic accounts)
    bool temCentros = false;  // it has centre rows
    std::vector<CentroConta> centros;
    Figuras daConta, dosCentros;
    bool Analitica() const { return tipo == "A"; }
    bool ComCentros() const { return flag == "S"; }
};

// The accounts from `inicial` to `final` (account numbers compared as text) in account order.
std::vector<ContaFaixa> ContasDaFaixa(Sessao& s, const std::string& inicial, const std::string& final) {
    std::vector<ContaFaixa> contas;
    db::Tabela& t = *s.Fonte.TabPlano;
    t.Index("Conta");
    t.Seek(">=", {Valor(inicial)});
    if (t.NoMatch()) return contas;
    for (; !t.Eof(); t.MoveNext()) {
        ContaFaixa c;
        c.conta = t.Campo(P::Conta).ComoTexto();
        if (c.conta > final) break;
        c.codigo = static_cast<long>(t.Campo(P::Codigo).ComoLong());
        c.tipo = t.Campo(P::Tipo).ComoTexto();
        c.natureza = t.Campo(P::Natureza).ComoTexto();
        c.flag = t.Campo(P::FlagCentro).ComoTexto();
        c.deletado = t.Campo(P::Deletado).ComoTexto();
        c.marcador = t.Bookmark();
        contas.push_back(std::move(c));
    }
    return contas;
}

// The centres of an account's balance rows.
std::set<std::string> CentrosDaConta(Sessao& s, long codigo) {
    std::set<std::string> centros;
    db::Tabela& t = *s.Fonte.TabSaldosCentro;
    t.Index("PrimaryKey");
    t.Seek("=", {Valor(codigo)});
    if (t.NoMatch()) return centros;
    for (; !t.Eof() && t.Campo(SC::Codigo).ComoLong() == codigo; t.MoveNext())
        centros.insert(t.Campo(SC::Centro).ComoTexto());
    return centros;
}

// ---- batch 992 of the month

struct LancamentoLote {
    long registro = 0;
    long debite = 0, credite = 0;
    long long marcador = 0;
    int dia = 0;
};

std::vector<LancamentoLote> LancamentosDoLote(Sessao& s, int mes, int lote) {
    std::vector<LancamentoLote> lista;
    db::Tabela& t = *s.Fonte.TabLancamentos;
    t.Index("LoteMêsDia");
    t.Seek("=", {Valor(lote), Valor(mes)});
    if (t.NoMatch()) return lista;
    for (; !t.Eof(); t.MoveNext()) {
        if (t.Campo(L::Lote).ComoLong() != lote || t.Campo(L::Mes).ComoLong() != mes) break;
        lista.push_back({static_cast<long>(t.Campo(L::Registro).ComoLong()), static_cast<long>(t.Campo(L::Debite).ComoLong()),
                         static_cast<long>(t.Campo(L::Credite).ComoLong()), t.Bookmark(),
                         static_cast<int>(t.Campo(L::Dia).ComoLong())});
    }
    return lista;
}

void FalhaDaUnidade(Sessao& s, const FalhaSaldos& f) {
    if (f.mensagem) throw FalhaApuracao{f.mensagem, f.texto1, f.texto2};
    throw db::ErroBanco(f.numero ? f.numero : db::ERRO_GERAL, f.texto);
    (void)s;
}

// Takes out of the balances and deletes the entries of batch 992 of the month that have an
// analytic account of `codigos` on either side. Answers the number deleted.
long RemoveLancamentosApuracao(Sessao& s, ExecucaoSaldos& run, int mes, const std::unordered_set<long>& codigos) {
    long removidos = 0;
    const std::vector<LancamentoLote> lista = LancamentosDoLote(s, mes, kLoteApuracao);
    db::Tabela& lan = *s.Fonte.TabLancamentos;
    for (const LancamentoLote& e : lista) {
        if (!codigos.count(e.debite) && !codigos.count(e.credite)) continue;
        lan.IrPara(e.marcador);
        FalhaSaldos falha;
        if (!run.Contabiliza(false, ModoSaldos::Silencioso, &falha)) FalhaDaUnidade(s, falha);
        lan.IrPara(e.marcador);
        ApagaLancamentoComCentros(s, e.registro);
        ++removidos;
        ProcessaEventos(s);
    }
    return removidos;
}

// The undo takes out of batch 992 of its month only the entries of the analytic accounts of the
// range in its window (`codigos`): a closing made over another range would be left in part, and
// the padlock and every later step read a month's closing as whole. Refused (before anything is
// changed) while an entry of the month's batch 992 closed an account outside that range; the
// refusal names the closing and the range its entries cover, from the first account they closed
// to the last, for the person to type. Each entry moves an account its closing closed and the
// closing's result account, which takes an entry of every account its closing closed: the side
// met in more of the month's entries is the result account; where both sides are met as often (a
// closing of one account), the account closed is the one whose closing column of the month holds
// what the closing found; should that not tell them apart, both sides count as closed.
FalhaApuracao RecusaFaixaDaDesapuracao(Sessao& s, int mes, const std::unordered_set<long>& codigos) {
    const std::vector<LancamentoLote> lista = LancamentosDoLote(s, mes, kLoteApuracao);
    if (lista.empty()) return {};
    std::map<long, long> vezes;
    for (const LancamentoLote& e : lista) {
        if (e.debite > 0) ++vezes[e.debite];
        if (e.credite > 0 && e.credite != e.debite) ++vezes[e.credite];
    }
    struct Conta {
        std::string numero;
        double apuracao = 0;
    };
    std::map<long, Conta> contas;
    {
        apoio::CursorProprio p(s.Fonte.BancoPlano, P::kCatalogo, "Plano");
        p->Index("PrimaryKey");
        for (const auto& [codigo, n] : vezes) {
            p->Seek("=", {Valor(codigo)});
            if (p->NoMatch()) continue;
            contas[codigo] = {p->Campo(P::Conta).ComoTexto(),
                              p->Campo(db::PosicaoMesPlano(mes, db::ColunaMes::Apuracao)).ComoDouble()};
        }
    }
    auto numero = [&](long codigo) {
        const auto c = contas.find(codigo);
        return c == contas.end() ? std::string() : c->second.numero;
    };
    auto apurada = [&](long codigo) {
        const auto c = contas.find(codigo);
        return c != contas.end() && R2(c->second.apuracao) != 0;
    };
    bool fora = false;
    std::string primeira, ultima;
    for (const LancamentoLote& e : lista) {
        std::vector<long> fechadas;
        if (e.debite <= 0 || e.credite <= 0 || e.debite == e.credite) {
            fechadas.push_back(e.debite > 0 ? e.debite : e.credite);
        } else if (vezes[e.debite] != vezes[e.credite]) {
            fechadas.push_back(vezes[e.debite] < vezes[e.credite] ? e.debite : e.credite);
        } else if (apurada(e.debite) != apurada(e.credite)) {
            fechadas.push_back(apurada(e.debite) ? e.debite : e.credite);
        } else {
            fechadas = {e.debite, e.credite};
        }
        for (long codigo : fechadas) {
            if (codigo <= 0) continue;
            if (!codigos.count(codigo)) fora = true;
            const std::string n = numero(codigo);
            if (n.empty()) continue;
            if (primeira.empty() || n < primeira) primeira = n;
            if (ultima.empty() || n > ultima) ultima = n;
        }
    }
    if (!fora) return {};
    const std::string data = Format(lista.front().dia, "00") + "/" + MesAnoApuracao(s, mes);
    return FalhaApuracao{kMsgDesapuracaoForaDaFaixa, data, primeira, ultima};
}

// ---- writing

struct Lado {
    std::string lado;  // "D" debit, "C" credit
    std::string centro;
    double valor = 0;
};

struct Escrita {
    Sessao& s;
    ExecucaoSaldos& run;
    int mes = 0, dia = 0;
    std::string historico;
    long resultado = 0;
    std::string flagResultado{};
    long escritos = 0;

    // Writes an entry (posted at once through the unit) with its split rows.
    void Lancamento(long debite, long credite, const std::string& centroDebi, const std::string& centroCred,
                    double valor, const std::vector<Lado>& divisao) {
        db::Tabela& lan = *s.Fonte.TabLancamentos;
        lan.AddNew();
        lan.Define(L::Mes, Valor(mes));
        lan.Define(L::Dia, Valor(dia));
        lan.Define(L::Lote, Valor(kLoteApuracao));
        lan.Define(L::Documento, Valor(""));
        lan.Define(L::DebCred, Valor("A"));
        lan.Define(L::Debite, Valor(debite));
        lan.Define(L::HstDebi1, Valor(historico));
        lan.Define(L::HstDebi2, Valor(""));
        lan.Define(L::CentroDebi, Valor(centroDebi));
        lan.Define(L::Credite, Valor(credite));
        lan.Define(L::HstCred1, Valor(historico));
        lan.Define(L::HstCred2, Valor(""));
        lan.Define(L::CentroCred, Valor(centroCred));
        lan.Define(L::Valor, Valor(R2(valor)));
        lan.Define(L::Contabilizado, Valor("N"));
        DefineCamposNovoLancamento(s, lan);
        lan.Update();
        const long registro = static_cast<long>(lan.UltimoContador());
        const long long marcador = lan.UltimoIncluido();
        db::Tabela& c = *s.Fonte.TabCentrosLancamento;
        for (const Lado& l : divisao) {
            c.AddNew();
            c.Define(CL::Lancamento, Valor(registro));
            c.Define(CL::Lado, Valor(l.lado));
            c.Define(CL::Centro, Valor(l.centro));
            c.Define(CL::Valor, Valor(R2(l.valor)));
            c.Update();
        }
        lan.IrPara(marcador);
        FalhaSaldos falha;
        if (!run.Contabiliza(true, ModoSaldos::Silencioso, &falha)) FalhaDaUnidade(s, falha);
        ++escritos;
        ProcessaEventos(s);
    }

    // The side rule: the account is debited unless its balance, signed by its nature, is on the
    // nature's side (debit nature above 0, credit nature below 0).
    static bool ContaDebitada(const std::string& natureza, double b) {
        return (natureza != "D" || b <= 0) && (natureza != "C" || b >= 0);
    }
};

// ---- the shared frame of a run

template <typename Corpo>
bool Executa(Sessao& s, Corpo&& corpo) {
    bool ok = false;
    FalhaApuracao falha;
    AbreProgresso(s, 0, "Analisando informações");
    try {
        db::Transacao tr(*s.Conexao);
        corpo(tr);
        ok = true;
    } catch (const FalhaApuracao& f) {
        falha = f;
    } catch (const std::exception& e) {
        // A failure of the disk is told with its cause, what to do, and that nothing was stored.
        // Any other is told with its own text (a held entry the posting refuses names itself).
        if (!apoio::MostraParadaPorFalha(s, e, false)) apoio::Registra(s, apoio::NumeroErro(e), e.what());
    }
    // Everything below runs after the rollback (or the commit).
    FechaProgresso(s);
    if (falha.mostra) {
        falha.mostra();
    } else if (falha.mensagem) {
        // The recovery it tells wants the year's closed months open, its closings undone: the
        // closings a way back keeps undone are named to make again, with the way.
        CaminhoDeVolta caminho;
        if (falha.recuperar) {
            std::vector<int> fechados;
            for (int m = 1; m <= 12; ++m)
                if (s.MesesFechados[static_cast<size_t>(m)]) fechados.push_back(m);
            if (!fechados.empty()) {
                caminho =
                    CaminhoDeVoltaSessao(s, fechados, "os meses fechados", ", feitas a recuperação e a contabilização,");
                if (CaminhoAlemDaRecusa(caminho)) falha.t2 += "\n\n" + TextoAposApuracaoBloqueia("", caminho);
            }
        }
        apoio::Mostra(s, falha.mensagem, falha.t1, falha.t2, falha.t3);
        if (falha.mensagem == kMensagemCentrosNaoSomam) {
            try {
                MarcaSomatoriaPendente(s);
            } catch (const std::exception& e) {
                apoio::Registra(s, apoio::NumeroErro(e), e.what());
            }
        }
    }
    try {
        AtualizaMenuAposApuracao(s);
    } catch (const std::exception&) {
    }
    return ok;
}

void MostraConcluido(Sessao& s, long quantidade) {
    apoio::Mostra(s, 1216, quantidade > 0 ? std::to_string(quantidade) : std::string("Zero"));
}

void Progresso(Sessao& s, long feitos, long total, const std::string& texto) {
    AtualizaProgresso(s, total > 0 ? static_cast<double>(feitos) * 100.0 / static_cast<double>(total) : 0, texto);
}

// First pass: the balance at the end of the month of every account of the range (and of its
// centre rows) into ApuracaoMM of the month, kept for the second pass. `fechamentos` are the
// months before this one that hold a closing, in increasing order: the closing without centres
// adds up an account's centre movements from the month after the latest of them that left the
// account and each of its centres at zero.
void RegistraApuracaoMes(Sessao& s, std::vector<ContaFaixa>& contas, int mes, const std::vector<int>& fechamentos) {
    db::Tabela& plano = *s.Fonte.TabPlano;
    db::Tabela& saldos = *s.Fonte.TabSaldosCentro;
    const int colPlano = db::PosicaoMesPlano(mes, db::ColunaMes::Apuracao);
    const int colCentro = db::PosicaoMesSaldoCentros(mes, db::ColunaMes::Apuracao);
    using Meses = std::array<double, 13>;
    struct Movimento {
        Meses saldo{}, debito{}, credito{};
    };
    long feitos = 0;
    for (ContaFaixa& c : contas) {
        Progresso(s, ++feitos, static_cast<long>(contas.size()), "Analisando informações - " + c.conta);
        plano.IrPara(c.marcador);
        CarregaMesesConta(s, mes);
        c.saldo = R2(s.SaldoAcumuladoMes[static_cast<size_t>(mes)]);
        Meses saldoConta{};
        for (int k = 0; k <= mes; ++k) saldoConta[static_cast<size_t>(k)] = s.SaldoAcumuladoMes[static_cast<size_t>(k)];
        c.daConta.abertura = s.SaldoAcumuladoMes[0];
        for (int k = 1; k <= mes; ++k) {
            c.daConta.debitos[static_cast<size_t>(k)] = s.DebitoMes[static_cast<size_t>(k)];
            c.daConta.creditos[static_cast<size_t>(k)] = s.CreditoMes[static_cast<size_t>(k)];
        }
        plano.Edit();
        plano.Define(colPlano, Valor(c.saldo));
        plano.Update();
        if (!c.ComCentros()) continue;
        saldos.Index("PrimaryKey");
        saldos.Seek("=", {Valor(c.codigo)});
        if (saldos.NoMatch()) continue;
        c.temCentros = true;
        std::vector<Movimento> movimentos;
        for (; !saldos.Eof() && saldos.Campo(SC::Codigo).ComoLong() == c.codigo; saldos.MoveNext()) {
            ValoresCentro(s, mes);
            CentroConta cc;
            cc.centro = saldos.Campo(SC::Centro).ComoTexto();
            cc.saldo = s.SaldoAcumuladoMes[static_cast<size_t>(mes)];
            Movimento mv;
            for (int k = 0; k <= mes; ++k) {
                const size_t i = static_cast<size_t>(k);
                mv.saldo[i] = s.SaldoAcumuladoMes[i];
                mv.debito[i] = s.DebitoMes[i];
                mv.credito[i] = s.CreditoMes[i];
                c.dosCentros.debitos[i] += R2(s.DebitoMes[i]);
                c.dosCentros.creditos[i] += R2(s.CreditoMes[i]);
            }
            c.dosCentros.abertura += R2(s.SaldoAcumuladoMes[0]);
            movimentos.push_back(mv);
            c.centros.push_back(std::move(cc));
            saldos.Edit();
            saldos.Define(colCentro, Valor(R2(s.SaldoAcumuladoMes[static_cast<size_t>(mes)])));
            saldos.Update();
        }
        if (!c.Analitica()) continue;
        // An earlier closing cut the account's movement only when it left the account and every
        // centre at zero: a closing over another part of the chart, or one that found the
        // account's centres offsetting each other, left its balance running from before.
        int primeiroMes = 1;
        for (auto f = fechamentos.rbegin(); f != fechamentos.rend(); ++f) {
            const size_t i = static_cast<size_t>(*f);
            bool zerada = R2(saldoConta[i]) == 0;
            for (const Movimento& mv : movimentos) zerada = zerada && R2(mv.saldo[i]) == 0;
            if (zerada) {
                primeiroMes = *f + 1;
                break;
            }
        }
        for (size_t j = 0; j < c.centros.size(); ++j) {
            const Movimento& mv = movimentos[j];
            double d = 0, cr = 0;
            for (int k = primeiroMes; k <= mes; ++k) {
                const double dk = mv.debito[static_cast<size_t>(k)], ck = mv.credito[static_cast<size_t>(k)];
                // A negative amount on one side counts on the other.
                if (dk < 0) cr += -dk; else d += dk;
                if (ck < 0) d += -ck; else cr += ck;
            }
            // The opening balance counts only when the span starts the year: an earlier
            // closing has already moved it.
            if (primeiroMes == 1) {
                const double o = mv.saldo[0];
                if ((o >= 0 && c.natureza == "D") || (o < 0 && c.natureza != "D")) d += std::fabs(o);
                else cr += std::fabs(o);
            }
            c.centros[j].debitos = R2(d);
            c.centros[j].creditos = R2(cr);
        }
    }
}

// The closing amount of month `mes` of every synthetic account above an account of the range (and
// of each synthetic account of the range), and of their centre rows, made the signed sum, by the
// account's nature, of what its analytic accounts hold in that column: the synthetic sums leave
// the column alone, and a closing writes it only for the accounts of its range. So a closing typed
// from an analytic account gives its groups their amounts too, two closings of one month over two
// ranges add up, and an undo takes off only its own. A centre row takes the same centre's rows of
// the analytic accounts with centres and, on "00.000", the analytic accounts without centres, as
// the synthetic sums add them up.
void SomaApuracaoSinteticas(Sessao& s, int mes, const std::vector<ContaFaixa>& contas) {
    db::Tabela& plano = *s.Fonte.TabPlano;
    db::Tabela& saldos = *s.Fonte.TabSaldosCentro;
    const int colPlano = db::PosicaoMesPlano(mes, db::ColunaMes::Apuracao);
    const int colCentro = db::PosicaoMesSaldoCentros(mes, db::ColunaMes::Apuracao);

    std::set<std::string> numeros;
    for (const ContaFaixa& c : contas) {
        if (!c.Analitica()) numeros.insert(c.conta);
        std::string pai = c.conta;
        for (size_t ponto; (ponto = pai.rfind('.')) != std::string::npos;) {
            pai.erase(ponto);
            numeros.insert(pai);
        }
    }
    struct LinhaCentro {
        long long marcador = 0;
        double lido = 0;
        long long soma = 0;
    };
    struct Sintetica {
        std::string natureza;
        long long marcador = 0;
        double lido = 0;
        long long soma = 0;
        std::map<std::string, LinhaCentro> centros;
    };
    std::map<std::string, Sintetica> sinteticas;
    plano.Index("Conta");
    for (const std::string& n : numeros) {
        plano.Seek("=", {Valor(n)});
        if (plano.NoMatch() || plano.Campo(P::Tipo).ComoTexto() == "A") continue;
        Sintetica& a = sinteticas[n];
        a.natureza = plano.Campo(P::Natureza).ComoTexto();
        a.marcador = plano.Bookmark();
        a.lido = plano.Campo(colPlano).ComoDouble();
        const long codigo = static_cast<long>(plano.Campo(P::Codigo).ComoLong());
        saldos.Index("PrimaryKey");
        saldos.Seek("=", {Valor(codigo)});
        if (saldos.NoMatch()) continue;
        for (; !saldos.Eof() && saldos.Campo(SC::Codigo).ComoLong() == codigo; saldos.MoveNext())
            a.centros[saldos.Campo(SC::Centro).ComoTexto()] = {saldos.Bookmark(), saldos.Campo(colCentro).ComoDouble(), 0};
    }
    if (sinteticas.empty()) return;

    // The accounts below each outermost one, walked once: every analytic account adds its amount to
    // each of its parents that is summed here.
    std::vector<Sintetica*> pais;
    for (const auto& [raiz, r] : sinteticas) {
        bool externa = true;
        for (std::string pai = raiz; externa;) {
            const size_t ponto = pai.rfind('.');
            if (ponto == std::string::npos) break;
            pai.erase(ponto);
            externa = !sinteticas.count(pai);
        }
        if (!externa) continue;
        const std::string prefixo = raiz + ".";
        plano.Index("Conta");
        plano.Seek(">=", {Valor(prefixo)});
        if (plano.NoMatch()) continue;
        for (; !plano.Eof(); plano.MoveNext()) {
            const std::string numero = plano.Campo(P::Conta).ComoTexto();
            if (numero.compare(0, prefixo.size(), prefixo) != 0) break;
            if (plano.Campo(P::Tipo).ComoTexto() != "A") continue;
            pais.clear();
            bool comCentros = false;
            for (std::string pai = numero;;) {
                const size_t ponto = pai.rfind('.');
                if (ponto == std::string::npos) break;
                pai.erase(ponto);
                auto it = sinteticas.find(pai);
                if (it == sinteticas.end()) continue;
                pais.push_back(&it->second);
                comCentros = comCentros || !it->second.centros.empty();
            }
            const std::string natureza = plano.Campo(P::Natureza).ComoTexto();
            const long long valor = Centavos(plano.Campo(colPlano).ComoDouble());
            for (Sintetica* a : pais) a->soma += a->natureza == natureza ? valor : -valor;
            if (!comCentros) continue;
            if (plano.Campo(P::FlagCentro).ComoTexto() != "S") {
                for (Sintetica* a : pais) {
                    auto geral = a->centros.find(kCentroGeral);
                    if (geral != a->centros.end()) geral->second.soma += a->natureza == natureza ? valor : -valor;
                }
                continue;
            }
            const long codigo = static_cast<long>(plano.Campo(P::Codigo).ComoLong());
            saldos.Index("PrimaryKey");
            saldos.Seek("=", {Valor(codigo)});
            if (saldos.NoMatch()) continue;
            for (; !saldos.Eof() && saldos.Campo(SC::Codigo).ComoLong() == codigo; saldos.MoveNext()) {
                const std::string centro = saldos.Campo(SC::Centro).ComoTexto();
                const long long v = Centavos(saldos.Campo(colCentro).ComoDouble());
                for (Sintetica* a : pais) {
                    auto linha = a->centros.find(centro);
                    if (linha != a->centros.end()) linha->second.soma += a->natureza == natureza ? v : -v;
                }
            }
        }
        ProcessaEventos(s);
    }

    for (const auto& [numero, a] : sinteticas) {
        const double total = static_cast<double>(a.soma) / 100.0;
        if (a.lido != total) {
            plano.IrPara(a.marcador);
            plano.Edit();
            plano.Define(colPlano, Valor(total));
            plano.Update();
        }
        for (const auto& [centro, l] : a.centros) {
            const double v = static_cast<double>(l.soma) / 100.0;
            if (l.lido == v) continue;
            saldos.IrPara(l.marcador);
            saldos.Edit();
            saldos.Define(colCentro, Valor(v));
            saldos.Update();
        }
    }
}

std::unordered_set<long> CodigosAnaliticos(const std::vector<ContaFaixa>& contas) {
    std::unordered_set<long> codigos;
    for (const ContaFaixa& c : contas)
        if (c.Analitica()) codigos.insert(c.codigo);
    return codigos;
}

// Cover 992 after a run: created (or its description and day updated) when entries were written,
// then its totals taken from the batch, its control value the debit total; its status is kept.
void AtualizaCapaApuracao(Sessao& s, int mes, bool escreveu, const std::string& descricao, int dia) {
    db::Tabela& capa = *s.Fonte.TabCapaLote;
    capa.Index("PrimaryKey");
    capa.Seek("=", {Valor(mes), Valor(kLoteApuracao)});
    const bool existe = !capa.NoMatch();
    if (!existe && !escreveu) return;
    const TotaisLote totais = SomaLote(s, mes, kLoteApuracao);
    capa.Index("PrimaryKey");
    capa.Seek("=", {Valor(mes), Valor(kLoteApuracao)});
    if (capa.NoMatch()) {
        capa.AddNew();
        capa.Define(CP::Mes, Valor(mes));
        capa.Define(CP::Lote, Valor(kLoteApuracao));
        capa.Define(CP::Situacao, Valor("F"));
        capa.Define(CP::Deletado, Valor("N"));
        capa.Define(CP::Partida, Valor("S"));
    } else {
        capa.Edit();
    }
    if (escreveu) {
        capa.Define(CP::Descricao, Valor(texto::Esquerda(descricao, kTamanhoDescricaoCapa)));
        capa.Define(CP::Dia, Valor(dia));
    }
    capa.Define(CP::Valor, Valor(totais.Debito));
    capa.Define(CP::TotalDebito, Valor(totais.Debito));
    capa.Define(CP::TotalCredito, Valor(totais.Credito));
    capa.Update();
}

// Fechamento.Meses of the active company, year and slot with months 1 to m closed (the later
// months as stored; a missing row is taken as twelve "N" and added), written in the run's
// transaction. Answers the string written.
std::string GravaMesesApurados(Sessao& s, int mes) {
    if (!s.TabFechamento) throw db::ErroBanco(db::ERRO_FECHADO, "Fechamento não está aberta");
    db::Tabela& t = *s.TabFechamento;
    t.Index("PrimaryKey");
    t.Seek("=", {Valor(s.FonteAtual), Valor(s.AnoAtual), Valor(s.MoedaAtual)});
    std::string meses = t.NoMatch() ? std::string() : t.Campo(F::Meses).ComoTexto();
    meses.resize(12, 'N');
    for (int i = 0; i < mes; ++i) meses[static_cast<size_t>(i)] = 'S';
    if (t.NoMatch()) {
        t.AddNew();
        t.Define(F::Empresa, Valor(s.FonteAtual));
        t.Define(F::Ano, Valor(s.AnoAtual));
        t.Define(F::Moeda, Valor(s.MoedaAtual));
    } else {
        t.Edit();
    }
    t.Define(F::Meses, Valor(meses));
    t.Update();
    return meses;
}

long CodigoResultado(Sessao& s, const std::string& conta, std::string& flag) {
    // Refused as the check refuses an account the chart does not have.
    if (!LocalizaConta(s, Valor(conta), 1, true)) throw FalhaApuracao{1704, conta};
    flag = s.Fonte.TabPlano->Campo(P::FlagCentro).ComoTexto();
    return static_cast<long>(s.Fonte.TabPlano->Campo(P::Codigo).ComoLong());
}

int DiaDe(const ParametrosApuracao& p) { return static_cast<int>(std::lround(NumeroInicial(p.Dia))); }

// A closing dated before its month's last day takes out the balance the accounts have at the end
// of the month: while posted entries dated after that day in the month move an account of the
// range (the closing's own batch 992 apart), the closing would declare on its day a balance the
// accounts did not have then. The refusal counts them and names the first by date; no refusal
// (mensagem 0) for a closing on the last day or without such entries.
FalhaApuracao RecusaDiaAntesDoFimDoMes(Sessao& s, const ParametrosApuracao& p, const std::vector<ContaFaixa>& contas) {
    const int mes = p.Mes, dia = DiaDe(p);
    if (dia < 1 || dia >= UltimoDiaMes(MesAnoApuracao(s, mes))) return {};
    // The held entries this closing moves into an ordinary batch of the month count as posted
    // entries of their day: they will be, before the result is worked out.
    std::unordered_set<long> condenados;
    for (const LancamentoRetido& l :
         PreveDevolucao(s, mes, dia, p.ContaInicial, p.ContaFinal, p.ContaResultado).Condenados)
        condenados.insert(l.Registro);
    const std::unordered_set<long> codigos = CodigosAnaliticos(contas);
    db::Tabela& t = *s.Fonte.TabLancamentos;
    if (t.Vazia()) return {};
    t.Index("MêsDiaLote");
    t.Seek(">", {Valor(mes), Valor(dia)});
    long quantidade = 0;
    int primeiroLote = 0, primeiroDia = 0;
    for (; !t.NoMatch() && !t.Eof(); t.MoveNext()) {
        if (t.Campo(L::Mes).ComoLong() != mes) break;
        const int lote = static_cast<int>(t.Campo(L::Lote).ComoLong());
        const bool condenado = lote == kLoteAposApuracao && condenados.count(static_cast<long>(t.Campo(L::Registro).ComoLong()));
        if (lote == kLoteApuracao || (!condenado && t.Campo(L::Contabilizado).ComoTexto() != "S")) continue;
        if (!codigos.count(static_cast<long>(t.Campo(L::Debite).ComoLong())) &&
            !codigos.count(static_cast<long>(t.Campo(L::Credite).ComoLong())))
            continue;
        if (quantidade++ == 0) {
            primeiroLote = lote;
            primeiroDia = static_cast<int>(t.Campo(L::Dia).ComoLong());
        }
    }
    if (quantidade == 0) return {};
    const std::string data = Format(dia, "00") + "/" + MesAnoApuracao(s, mes);
    const std::string lote = Format(primeiroLote, "000") + ", de " + Format(primeiroDia, "00") + "/" + MesAnoApuracao(s, mes);
    return FalhaApuracao{kMsgApuracaoAntesDoFimDoMes, data,
                         quantidade == 1
                             ? std::string("1 lançamento contabilizado depois desse dia, no mesmo mês, move uma conta da faixa")
                             : std::to_string(quantidade) +
                                   " lançamentos contabilizados depois desse dia, no mesmo mês, movem contas da faixa",
                         (quantidade == 1 ? "no lote " : "o primeiro no lote ") + lote};
}

// The result account as its check found it.
struct ContaResultadoApuracao {
    long codigo = 0;
    std::string flag;
};

// The closing's checks of what the chart and the centre rows hold, each answering its refusal
// (mensagem 0: none) for the caller to show: the checks before question 1177 show it, and the run
// judges them again once the company is held alone, before it writes anything (between the two,
// another station may have changed them with short writes, which take no writer lock).

// The range's first and last accounts: in the chart, not marked for deletion.
FalhaApuracao RecusaLimitesDaFaixa(Sessao& s, const ParametrosApuracao& p) {
    for (const std::string* conta : {&p.ContaInicial, &p.ContaFinal}) {
        if (!LocalizaConta(s, Valor(*conta), 1, true)) return FalhaApuracao{1704, *conta};
        if (s.Fonte.TabPlano->Campo(P::Deletado).ComoTexto() != "N") return FalhaApuracao{158, *conta};
    }
    return {};
}

// The result account: in the chart, outside the range's groups, without centres unless option 12
// is on, analytic, not marked for deletion; then the day and the history.
FalhaApuracao RecusaContaResultado(Sessao& s, const ParametrosApuracao& p, ContaResultadoApuracao& resultado) {
    const std::string& r = p.ContaResultado;
    if (!LocalizaConta(s, Valor(r), 1, true)) return FalhaApuracao{1704, r};
    db::Tabela& t = *s.Fonte.TabPlano;
    resultado.codigo = static_cast<long>(t.Campo(P::Codigo).ComoLong());
    resultado.flag = t.Campo(P::FlagCentro).ComoTexto();
    auto grupo = [](const std::string& c) { return c.empty() ? 0.0 : NumeroInicial(c.substr(0, 1)); };
    const double j = grupo(r), a = grupo(p.ContaInicial), b = grupo(p.ContaFinal);
    if (a <= j && j <= b) return FalhaApuracao{1176, r};
    if (resultado.flag == "S" && !s.Opcionais[kOpcaoCentros]) return FalhaApuracao{1181, r};
    if (t.Campo(P::Tipo).ComoTexto() != "A") return FalhaApuracao{118, r};
    if (t.Campo(P::Deletado).ComoTexto() != "N") return FalhaApuracao{158, r};
    const int d = static_cast<int>(std::lround(NumeroInicial(p.Dia)));
    if (d < 1 || d > UltimoDiaMes(MesAnoApuracao(s, p.Mes))) return FalhaApuracao{84, r};
    if (TiraEspacos(p.Historico).empty()) return FalhaApuracao{1132, ""};
    return {};
}

// The range: accounts marked for deletion that still hold a balance (their closing entry would be
// refused when the entries are posted again), and with option 12 the centres the result account
// must have and the "00.000" row of each synthetic parent of a result account with centres.
FalhaApuracao RecusaContasDaFaixa(Sessao& s, const ParametrosApuracao& p, const ContaResultadoApuracao& resultado) {
    const int m = p.Mes;
    const bool centros = s.Opcionais[kOpcaoCentros];
    const std::set<std::string> doResultado = centros ? CentrosDaConta(s, resultado.codigo) : std::set<std::string>{};
    for (const ContaFaixa& c : ContasDaFaixa(s, p.ContaInicial, p.ContaFinal)) {
        if (!c.Analitica()) continue;
        if (c.deletado != "N") {
            s.Fonte.TabPlano->IrPara(c.marcador);
            CarregaMesesConta(s, m);
            if (R2(s.SaldoAcumuladoMes[static_cast<size_t>(m)]) != 0) return FalhaApuracao{158, c.conta};
        }
        if (!centros) continue;
        if (c.ComCentros()) {
            ProcessaEventos(s);
            std::string falta;
            for (const std::string& centro : CentrosDaConta(s, c.codigo))
                if (!doResultado.count(centro)) falta = centro;
            if (!falta.empty()) return FalhaApuracao{1471, falta};
        } else if (resultado.flag == "S" && !doResultado.count(kCentroGeral)) {
            return FalhaApuracao{1471, kCentroGeral};
        }
    }
    // A synthetic parent of a result account with centres needs its "00.000" row before the
    // closing: one the posting added mid-run would hold only the closing's amounts, not what the
    // parent had moved so far. The summing gives every such parent its rows.
    if (centros && resultado.flag == "S") {
        std::string pai = p.ContaResultado;
        for (size_t ponto; (ponto = pai.rfind('.')) != std::string::npos;) {
            pai.erase(ponto);
            if (!LocalizaConta(s, Valor(pai), 1, true)) continue;
            const long codigo = static_cast<long>(s.Fonte.TabPlano->Campo(P::Codigo).ComoLong());
            if (!CentrosDaConta(s, codigo).count(kCentroGeral)) return FalhaApuracao{kMensagemPaiSemCentros, pai};
        }
    }
    return {};
}

// The closing's checks of the chart and the centre rows, in the order the checks make them.
FalhaApuracao RecusaPlanoDaApuracao(Sessao& s, const ParametrosApuracao& p) {
    if (FalhaApuracao f = RecusaLimitesDaFaixa(s, p); f.mensagem) return f;
    ContaResultadoApuracao resultado;
    if (FalhaApuracao f = RecusaContaResultado(s, p, resultado); f.mensagem) return f;
    return RecusaContasDaFaixa(s, p, resultado);
}

// The run of a closing, with the entries of one account written by `entradas`.
template <typename Entradas>
bool Apura(Sessao& s, const ParametrosApuracao& p, const std::vector<int>& fechamentos, const std::string& descricaoCapa,
           Entradas&& entradas) {
    long escritos = 0;
    std::string devolvidos;
    std::vector<std::string> log;
    const bool ok = Executa(s, [&](db::Transacao& tr) {
        ExecucaoSaldos run(s);
        std::vector<ContaFaixa> contas = ContasDaFaixa(s, p.ContaInicial, p.ContaFinal);
        // Judged again at the write: another station may have posted such entries since the
        // checks.
        if (const FalhaApuracao f = RecusaDiaAntesDoFimDoMes(s, p, contas); f.mensagem) throw f;
        // The month's hold, read again with the company held alone: the entries the digital
        // bookkeeping condemns in batch 995 go into an ordinary batch of the month, posted before
        // the result is worked out; the others come back after it.
        const DevolucaoPrevista prevista =
            PreveDevolucao(s, p.Mes, DiaDe(p), p.ContaInicial, p.ContaFinal, p.ContaResultado);
        // Earlier closing entries of the month for the range go first, so that ApuracaoMM
        // records what this closing moves.
        RemoveLancamentosApuracao(s, run, p.Mes, CodigosAnaliticos(contas));
        run.Descarrega();
        const int loteComum = MoveCondenados(s, run, prevista, p.Mes, DiaDe(p));
        run.Descarrega();
        RegistraApuracaoMes(s, contas, p.Mes, fechamentos);
        SomaApuracaoSinteticas(s, p.Mes, contas);
        Escrita e{s, run, p.Mes, DiaDe(p), HistoricoApuracao(s, p)};
        e.resultado = CodigoResultado(s, p.ContaResultado, e.flagResultado);
        long analiticas = 0, feitas = 0;
        for (const ContaFaixa& c : contas) analiticas += c.Analitica() ? 1 : 0;
        for (const ContaFaixa& c : contas) {
            if (!c.Analitica()) continue;
            Progresso(s, ++feitas, analiticas, "Mês " + std::to_string(p.Mes) + " - Conta: " + c.conta);
            entradas(e, c);
        }
        AtualizaCapaApuracao(s, p.Mes, e.escritos > 0, descricaoCapa, e.dia);
        run.Descarrega();
        devolvidos = DevolveRetidos(s, run, prevista, p.Mes, DiaDe(p), loteComum, log);
        run.Conclui();
        GravaMesesApurados(s, p.Mes);
        tr.Confirma();
        escritos = e.escritos;
    });
    if (ok) {
        for (int i = 1; i <= p.Mes; ++i) s.MesesFechados[static_cast<size_t>(i)] = true;
        MostraConcluido(s, escritos);
        if (!devolvidos.empty()) {
            GravaLogRetencao(s, log);
            apoio::Mostra(s, kMsgRetidosDevolvidos, Format(DiaDe(p), "00") + "/" + MesAnoApuracao(s, p.Mes), devolvidos);
        }
    }
    return ok;
}

// An account whose centres do not add up to it (or that has none): the closing is not made, and
// the message names the account and the first of its figures that its centre rows do not add up
// to, with both sums and the way to mend it. The opening balance is the summing's to put right (it
// takes the account's opening from its rows); a month's debits and credits are the posting's,
// which the summing does not touch: only recovering the balances and posting the year again makes
// the rows and the account agree. Should every figure agree to the cent while the balances do not,
// the figure that differs most is named.
FalhaApuracao FalhaCentros(const Sessao& s, const ContaFaixa& c, int mes) {
    struct Figura {
        int mes = 0;  // 0: the opening balance
        bool debito = false;
        double conta = 0, centros = 0;
    };
    std::vector<Figura> figuras{{0, false, c.daConta.abertura, c.dosCentros.abertura}};
    for (int k = 1; k <= mes; ++k) {
        const size_t i = static_cast<size_t>(k);
        figuras.push_back({k, true, c.daConta.debitos[i], c.dosCentros.debitos[i]});
        figuras.push_back({k, false, c.daConta.creditos[i], c.dosCentros.creditos[i]});
    }
    const Figura* escolhida = nullptr;
    for (const Figura& f : figuras)
        if (R2(f.conta) != R2(f.centros)) {
            escolhida = &f;
            break;
        }
    if (!escolhida) {
        escolhida = &figuras.front();
        for (const Figura& f : figuras)
            if (std::fabs(f.conta - f.centros) > std::fabs(escolhida->conta - escolhida->centros)) escolhida = &f;
    }
    const Figura& f = *escolhida;
    const std::string conta = Format(R2(f.conta), "#,##0.00"), centros = Format(R2(f.centros), "#,##0.00");
    std::string figura;
    if (f.mes == 0) {
        figura = MontaTextoMensagem(kFiguraSaldoInicial, conta, centros);
    } else {
        const std::string nome = texto::Minusculas(s.NomesMeses[static_cast<size_t>(f.mes)]);
        figura = MontaTextoMensagem(f.debito ? kFiguraDebitosMes : kFiguraCreditosMes, nome, conta, centros);
    }
    return FalhaApuracao{kMensagemCentrosNaoSomam, c.conta, figura, "", f.mes != 0};
}

}  // namespace

// ---------------------------------------------------------------- values of the window

std::string MesAnoApuracao(const Sessao& s, int mes) { return Format(mes, "00") + "/" + std::to_string(s.AnoAtual); }

namespace {

// The closing needs its month and every later one open: a refusal names the closed months it
// met, the stored padlocks joined to the session's first (a person who undid several closings has
// many closed months, and one at a time would not say which), and the way to open them, which ends
// in this closing made again after any earlier one it had the person undo.
bool RecusaMesesFechados(Sessao& s, const ParametrosApuracao& p) {
    const int mes = p.Mes;
    if (MesFechadoNaEscrita(s, false, mes) == 0) return false;
    std::vector<int> fechados;
    for (int k = mes; k <= 12; ++k)
        if (s.MesesFechados[static_cast<size_t>(k)]) fechados.push_back(k);
    const std::string meses = TextoMesesFechados(fechados);
    const ApuracaoLote992 esta{mes, DiaDe(p)};
    CaminhoDeVolta c = CaminhoDeVoltaSessao(s, fechados, fechados.size() == 1 ? "esse mês" : "esses meses", "", &esta,
                                            CaminhoSeraOferecido(s));
    const std::string estao = fechados.size() == 1 ? "o " + meses + " está fechado" : "os " + meses + " estão fechados";
    apoio::Mostra(s, kMsgMesesFechadosApuracao, MesAnoApuracao(s, mes), estao, c.Texto);
    OfereceCaminhoRetido(s, fechados, mes);
    return true;
}

// The closings of the active year: every month with the cover of batch 992 (`periodos`, as the
// window read them) or with entries of the batch in the journal, each on the day of its first
// entry (the cover's day when it has none).
std::vector<ApuracaoLote992> ApuracoesDoAno(Sessao& s, const std::string& periodos) {
    const std::vector<ApuracaoLote992> doDiario = ApuracoesLote992(s, s.FonteAtual, s.AnoAtual, s.MoedaAtual);
    std::vector<ApuracaoLote992> r;
    for (int k = 1; k <= 12; ++k) {
        auto lido = std::find_if(doDiario.begin(), doDiario.end(), [k](const ApuracaoLote992& a) { return a.Mes == k; });
        if (lido != doDiario.end()) {
            r.push_back(*lido);
        } else if (static_cast<size_t>(k) <= periodos.size() && periodos[static_cast<size_t>(k - 1)] == '1') {
            const std::optional<RegistroCapa> capa = LeCapa(s, k, kLoteApuracao);
            r.push_back({k, capa ? capa->Dia : 0});
        }
    }
    return r;
}

// A month before the latest month with a closing can be neither closed nor undone: the closing
// window undoes the latest first. The refusal names those later closings by date, in that order,
// and their making again, the earliest first, once this month's closing is made (again); the
// program offers to do the undoing itself, holding their entries of batch 995.
bool RecusaApuracaoPosterior(Sessao& s, const ParametrosApuracao& p) {
    const size_t ultimo = p.PeriodosApurados.find_last_of('1');
    if (ultimo == std::string::npos || static_cast<int>(ultimo) + 1 <= p.Mes) return false;
    std::vector<ApuracaoLote992> posteriores;
    for (const ApuracaoLote992& a : ApuracoesDoAno(s, p.PeriodosApurados))
        if (a.Mes > p.Mes) posteriores.push_back(a);
    if (posteriores.empty()) {
        apoio::Mostra(s, 1472, MesAnoApuracao(s, p.Mes), "desfaça antes as apurações dos meses seguintes");
        return true;
    }
    std::vector<int> abrir;
    for (int k = p.Mes; k <= 12; ++k)
        if (s.MesesFechados[static_cast<size_t>(k)]) abrir.push_back(k);
    if (!abrir.empty() && CaminhoSeraOferecido(s)) {
        // The run is offered next: the text names what it undoes and opens, then the closings to
        // make again, this one in its place, never an undo by hand.
        const ApuracaoLote992 esta{p.Mes, p.Modo == ModoApurar ? DiaDe(p) : 0};
        const std::string quais = abrir.size() == 1 ? "o mês " + ListaMesesAno(abrir, s.AnoAtual)
                                                    : "os meses " + ListaMesesAno(abrir, s.AnoAtual);
        const CaminhoDeVolta c = MontaCaminhoDeVolta(s, s.AnoAtual, s.MesesFechados, ApuracoesDoAno(s, p.PeriodosApurados),
                                                     abrir, quais, "", p.Modo == ModoApurar ? &esta : nullptr, true);
        apoio::Mostra(s, 1472, MesAnoApuracao(s, p.Mes), c.Texto);
        OfereceCaminhoRetido(s, abrir, p.Mes);
        return true;
    }
    CaminhoDeVolta c =
        DesfazerApuracoes(s, s.AnoAtual, posteriores, std::string(kMenuDesapuracao) + ", escolhendo o mês de cada uma");
    const std::string esta = "a apuração de " + MesAnoApuracao(s, p.Mes);
    const std::string depois = p.Modo == ModoApurar ? "; feita " + esta + ", " : "; quando " + esta + " estiver feita de novo, ";
    auto texto = [&](const std::string& caminho) { return caminho + depois + FazerDeNovo(posteriores, s.AnoAtual, c); };
    apoio::Mostra(s, 1472, MesAnoApuracao(s, p.Mes), texto(c.Texto));
    return true;
}

// Made again, the closing needs its month open, and the padlock opens no month while an earlier
// closing of the year stands: while the month is closed with an earlier closing (`doAno`), the way
// goes through every closing of the year, as a closed month's refusal gives it (the closings
// undone, the latest first, the padlock, the closings made again in order: each brings its month's
// held entries of batch 995 back), `base` before it. False, and nothing shown, otherwise.
bool RecusaAposApuracaoPeloCadeado(Sessao& s, const ParametrosApuracao& p, const std::string& base,
                                   const std::vector<ApuracaoLote992>& doAno, bool oferece) {
    if (!s.MesesFechados[static_cast<size_t>(p.Mes)]) return false;
    if (std::none_of(doAno.begin(), doAno.end(), [&](const ApuracaoLote992& a) { return a.Mes < p.Mes; })) return false;
    std::vector<int> fechados;
    for (int k = p.Mes; k <= 12; ++k)
        if (s.MesesFechados[static_cast<size_t>(k)]) fechados.push_back(k);
    const std::string quais = fechados.size() == 1 ? "o mês " + ListaMesesAno(fechados, s.AnoAtual)
                                                   : "os meses " + ListaMesesAno(fechados, s.AnoAtual);
    CaminhoDeVolta c = MontaCaminhoDeVolta(s, s.AnoAtual, s.MesesFechados, doAno, fechados, quais, "", nullptr,
                                           oferece && CaminhoSeraOferecido(s));
    auto texto = [&](const std::string& caminho) { return base + ": " + caminho + "."; };
    apoio::Mostra(s, 204, texto(c.Texto));
    if (oferece) OfereceCaminhoRetido(s, fechados, p.Mes);
    return true;
}

// The undo of a closing whose month holds entries of batch 995 the way's run did not hold: the
// refusal says they go first; the program offers to hold the month's entries and undo it.
void RecusaAposApuracao(Sessao& s, const ParametrosApuracao& p, bool oferece = true) {
    std::vector<int> abrir;
    for (int k = p.Mes; k <= 12; ++k)
        if (s.MesesFechados[static_cast<size_t>(k)]) abrir.push_back(k);
    if (abrir.empty()) abrir.push_back(p.Mes);
    // While a hold of the year stands, the run that joins this closing to it is what the person
    // is asked first: the refusal is shown only when nothing was asked (and a yes leaves nothing
    // to refuse).
    if (oferece && CaminhoSeraOferecido(s) && RetencaoDoAnoEmPe(s)) {
        bool perguntou = false;
        if (OfereceCaminhoRetido(s, abrir, p.Mes, &perguntou) || perguntou) return;
        oferece = false;  // refused before the question (5993): not offered twice
    }
    const std::string base = "Necessário remover lançamentos APÓS APURAÇÃO do mês de " + s.NomesMeses[static_cast<size_t>(p.Mes)];
    const std::vector<ApuracaoLote992> doAno = ApuracoesDoAno(s, p.PeriodosApurados);
    if (RecusaAposApuracaoPeloCadeado(s, p, base, doAno, oferece)) return;
    apoio::Mostra(s, 204, base);
    // The program holds the month's entries of batch 995 and undoes the closing when asked now.
    // Not from inside the undo's run, which holds the company alone already.
    if (oferece) OfereceCaminhoRetido(s, abrir, p.Mes);
}

}  // namespace

std::string HistoricoApuracao(const Sessao& s, const ParametrosApuracao& p) {
    std::string h = p.Historico;
    if (s.Opcionais[kOpcaoMesAno]) h += " " + MesAnoApuracao(s, p.Mes);
    return TiraEspacos(h);
}

std::string PeriodosApurados(Sessao& s) {
    std::string r;
    for (int i = 1; i <= 12; ++i) r += LeCapa(s, i, kLoteApuracao) ? '1' : '0';
    return r;
}

std::string DiaApuracaoDigitado(Sessao& s, std::string_view texto, int mes, const std::string& anterior) {
    const double d = NumeroInicial(TiraEspacos(texto));
    if (d < 1 || d > UltimoDiaMes(MesAnoApuracao(s, mes))) {
        apoio::Mostra(s, 84);
        return anterior;
    }
    return Format(static_cast<int>(d), "00");
}

std::string DiaAoMudarMes(const Sessao& s, std::string_view diaDigitado, int mes) {
    const int ultimo = UltimoDiaMes(MesAnoApuracao(s, mes));
    const std::string digitado = TiraEspacos(diaDigitado);
    if (digitado.empty() || NumeroInicial(digitado) > ultimo) return Format(ultimo, "00");
    return digitado;
}

std::string ContaApuracaoDigitada(Sessao& s, std::string_view texto, const std::string& anterior) {
    const std::string t = TiraEspacos(texto);
    const int tipo = t.find('.') != std::string::npos || texto::Comprimento(t) == 1 ? 1 : 2;
    try {
        if (!LocalizaConta(s, Valor(t), tipo, false)) return anterior;
        return s.Fonte.TabPlano->Campo(P::Conta).ComoTexto();
    } catch (const std::exception& e) {
        apoio::Registra(s, apoio::NumeroErro(e), "");
        return anterior;
    }
}

std::string HistoricoApuracaoDigitado(Sessao& s, std::string_view texto, const std::string& anterior) {
    std::string t = TiraEspacos(texto);
    if (!t.empty()) return t;
    apoio::Mostra(s, 1241);
    return anterior;
}

ConfiguracaoApuracao LeConfiguracaoApuracao(const Sessao& s) {
    const std::vector<std::string> l = LeConfiguracaoProcesso(s, kArquivoApuracao);
    ConfiguracaoApuracao c;
    if (l.size() > 0) c.ContaResultado = CampoConfiguracao(l[0]);
    if (l.size() > 1) c.ContaInicial = CampoConfiguracao(l[1]);
    if (l.size() > 2) c.ContaFinal = CampoConfiguracao(l[2]);
    if (l.size() > 3) c.Historico = l[3];
    return c;
}

// ---------------------------------------------------------------- checks

bool ValidaApuracao(Sessao& s, ParametrosApuracao& p) {
    try {
        const int m = p.Mes;
        if (m < 1 || m > 12) return false;
        // The closing needs its month and every later one open: the months it met are named
        // (a person who undid several closings has many closed months, and one at a time would
        // not say which).
        if (p.Modo == ModoApurar && RecusaMesesFechados(s, p)) return false;
        // A closing before the year's latest one; the undo judges it once it knows that its month
        // has a closing of its own (below).
        if (p.Modo == ModoApurar && RecusaApuracaoPosterior(s, p)) return false;
        // The closings a way back undid are made again one month at a time, from the earliest.
        if (p.Modo == ModoApurar && RecusaApuracaoRetidaAntes(s, m)) return false;
        // An empty box of the range would be sought as an account and answered "not found" with
        // nothing after it: the person is told which box to fill.
        p.CaixaRecusada = 0;
        for (const auto& [conta, caixa, numero] : {std::tuple{&p.ContaInicial, "Inicial", 4}, std::tuple{&p.ContaFinal, "Final", 5}})
            if (TiraEspacos(*conta).empty()) {
                p.CaixaRecusada = numero;
                apoio::Mostra(s, kMsgFaixaContaVazia, caixa);
                return false;
            }
        if (p.ContaInicial > p.ContaFinal) std::swap(p.ContaInicial, p.ContaFinal);
        auto mostra = [&](const FalhaApuracao& f) {
            apoio::Mostra(s, f.mensagem, f.t1, f.t2, f.t3);
            return false;
        };
        if (const FalhaApuracao f = RecusaLimitesDaFaixa(s, p); f.mensagem) return mostra(f);
        ContaResultadoApuracao resultado;
        if (p.Modo == ModoApurar) {
            if (const FalhaApuracao f = RecusaContaResultado(s, p, resultado); f.mensagem) return mostra(f);
        } else {
            if (p.PeriodosApurados.find('1') == std::string::npos) {
                apoio::Mostra(s, 1188, p.PeriodosApurados);
                return false;
            }
            if (!LocalizaLancamento(s, 4, 0, m, 0, kLoteApuracao, true) && !LeCapa(s, m, kLoteApuracao)) {
                // One box that says so, with the way into the month: the closings to undo (by
                // date, the latest first) and the padlock, or the year's closings when nothing
                // from the month on is closed.
                std::vector<int> fechados;
                for (int k = m; k <= 12; ++k)
                    if (s.MesesFechados[static_cast<size_t>(k)]) fechados.push_back(k);
                std::string caminho;
                if (!fechados.empty()) {
                    const std::string quais = fechados.size() > 1 ? "os meses " + ListaMesesAno(fechados, s.AnoAtual)
                                              : fechados.front() == m ? std::string("o mês")
                                                                      : "o mês " + MesAnoApuracao(s, fechados.front());
                    caminho = "\n\nPara alterar " + MesAnoApuracao(s, m) + ", " +
                              CaminhoDeVoltaSessao(s, fechados, quais).Texto + ".";
                } else if (const std::vector<ApuracaoLote992> apuradas = ApuracoesDoAno(s, p.PeriodosApurados);
                           !apuradas.empty()) {
                    // The closings an earlier way had undone are named to make again, in their
                    // place: their held entries come back with them.
                    caminho = "\n\nApurações do ano, da última para a primeira: " +
                              DatasApuracoesADesfazer(apuradas, s.AnoAtual) +
                              (apuradas.size() == 1
                                   ? std::string(": escolha o seu mês para desfazê-la, retendo os lançamentos do lote "
                                                 "995 (após apuração) do mês quando o programa oferecer")
                                   : std::string(": desfaça-as nesta ordem, escolhendo o mês de cada uma, retendo os "
                                                 "lançamentos do lote 995 (após apuração) dos seus meses quando o "
                                                 "programa oferecer")) +
                              RefazerRetidas(ApuracoesRetidas(s, s.AnoAtual), s.AnoAtual) + ".";
                }
                apoio::Mostra(s, kMsgSemApuracaoADesfazer, MesAnoApuracao(s, m), caminho);
                std::vector<int> abrir;
                for (int k = m; k <= 12; ++k)
                    if (s.MesesFechados[static_cast<size_t>(k)]) abrir.push_back(k);
                OfereceCaminhoRetido(s, abrir, m);
                return false;
            }
            // The later closings first: the entries of batch 995 of this month can wait for them
            // (the refusal of the later closings names those of their own months).
            if (RecusaApuracaoPosterior(s, p)) return false;
            if (Lote995ForaDaRetencao(s, m)) {
                RecusaAposApuracao(s, p);
                return false;
            }
            // Before the question, so that a yes is not asked for an undo that cannot run; the
            // run judges it again once it holds the company alone.
            const std::unordered_set<long> faixa = CodigosAnaliticos(ContasDaFaixa(s, p.ContaInicial, p.ContaFinal));
            if (const FalhaApuracao f = RecusaFaixaDaDesapuracao(s, m, faixa); f.mensagem) {
                p.CaixaRecusada = 4;
                apoio::Mostra(s, f.mensagem, f.t1, f.t2, f.t3);
                return false;
            }
        }
        if (p.Modo == ModoApurar) {
            if (const FalhaApuracao f = RecusaContasDaFaixa(s, p, resultado); f.mensagem) return mostra(f);
            const bool centros = s.Opcionais[kOpcaoCentros];
            // With centres the closing takes the result account's parents' centre rows as the
            // sums left them: while the sums are pending those rows may lack what the accounts
            // below them moved (a posting adds a missing row empty), and the trial balance by
            // centre would then disagree with the accounts until the next summing.
            // The stored mark: another station may have made the sums stale since this one
            // opened the year.
            if (centros && SomatoriaPendenteGravada(s)) {
                apoio::Mostra(s, 5376, "");
                return false;
            }
            if (const FalhaApuracao f = RecusaDiaAntesDoFimDoMes(s, p, ContasDaFaixa(s, p.ContaInicial, p.ContaFinal));
                f.mensagem) {
                apoio::Mostra(s, f.mensagem, f.t1, f.t2, f.t3);
                return false;
            }
            // A held closing made again into another result account than held: the held entries
            // that move the held one come back unposted; the person is told which first.
            if (!ConfirmaOutraContaResultado(s, p.Mes, DiaDe(p), p.ContaInicial, p.ContaFinal, p.ContaResultado))
                return false;
        }
        const int resposta = s.Mensagens ? s.Mensagens->MostraMensagem(1176 + p.Modo) : 0;
        return resposta == 6;
    } catch (const std::exception& e) {
        apoio::Registra(s, apoio::NumeroErro(e), "");
        return false;
    }
}

// ---------------------------------------------------------------- the closings

bool ApuraResultado(Sessao& s, const ParametrosApuracao& p) {
    // The earlier closings, where the centres' movement may start again.
    const std::string& per = p.PeriodosApurados;
    std::vector<int> fechamentos;
    for (int i = 1; i <= static_cast<int>(per.size()) && i < p.Mes; ++i)
        if (per[static_cast<size_t>(i - 1)] == '1') fechamentos.push_back(i);
    const std::string historico = HistoricoApuracao(s, p);
    return Apura(s, p, fechamentos, historico, [&](Escrita& e, const ContaFaixa& c) {
        const double b = c.saldo;
        // An account with centres is judged by its centres, not only by its total: centres that
        // offset each other leave a total of 0, and each of them is closed like any other
        // balance, so that after the closing every centre of the range stands at zero.
        const bool centrosComSaldo =
            c.ComCentros() && std::any_of(c.centros.begin(), c.centros.end(), [](const CentroConta& cc) { return R2(cc.saldo) != 0; });
        if (b == 0 && !centrosComSaldo) return;
        bool debitada = Escrita::ContaDebitada(c.natureza, b);
        auto contas = [&](bool deb) {
            return deb ? std::pair{c.codigo, e.resultado} : std::pair{e.resultado, c.codigo};
        };
        auto flags = [&](bool deb) {
            return deb ? std::pair{c.flag, std::string("N")} : std::pair{std::string("N"), c.flag};
        };
        if (!c.ComCentros()) {
            const auto [d, cr] = contas(debitada);
            const auto [fd, fc] = flags(debitada);
            e.Lancamento(d, cr, fd, fc, std::fabs(b), {});
            return;
        }
        if (!c.temCentros) throw FalhaCentros(e.s, c, e.mes);
        double totD = 0, totC = 0;
        for (const CentroConta& cc : c.centros)
            if (std::fabs(cc.saldo) > 0) totD += cc.debitos, totC += cc.creditos;
        totD = R2(totD);
        totC = R2(totC);
        // The centres' balance, signed by the account's nature as the account's is: centres that
        // add up to the opposite of the account are as wrong as any other sum.
        const double somaCentros = R2(c.natureza == "D" ? totD - totC : totC - totD);
        if (somaCentros != b) throw FalhaCentros(e.s, c, e.mes);
        if (totD == 0 && totC == 0) return;
        // The account's side takes, per centre, the centre's amounts of the other column: its
        // credits when the account is debited, its debits when it is credited.
        auto divisao = [&](bool deb) {
            std::vector<Lado> rows;
            for (const CentroConta& cc : c.centros) {
                if (!(std::fabs(cc.saldo) > 0)) continue;
                const double v = deb ? cc.creditos : cc.debitos;
                if (v > 0) rows.push_back({deb ? "D" : "C", cc.centro, v});
            }
            return rows;
        };
        auto escreve = [&](bool deb, double valor) {
            const auto [d, cr] = contas(deb);
            const auto [fd, fc] = flags(deb);
            e.Lancamento(d, cr, fd, fc, valor, divisao(deb));
        };
        if (totD != 0 && totC != 0) {
            escreve(debitada, debitada ? totC : totD);
            debitada = !debitada;
            escreve(debitada, debitada ? totC : totD);
        } else {
            escreve(debitada, std::fabs(b));
        }
    });
}

bool ApuraResultadoCentros(Sessao& s, const ParametrosApuracao& p) {
    std::string descricao = TiraEspacos(p.Historico);
    if (s.Opcionais[kOpcaoMesAno]) descricao = texto::Esquerda(p.Historico, 32) + " " + MesAnoApuracao(s, p.Mes);
    return Apura(s, p, {}, descricao, [&](Escrita& e, const ContaFaixa& c) {
        const double b = c.saldo;
        const std::string flagRes = e.flagResultado == "S" ? "S" : "N";
        auto escreve = [&](double saldo, double valor, const std::vector<std::pair<std::string, double>>& centros) {
            const bool deb = Escrita::ContaDebitada(c.natureza, saldo);
            const long d = deb ? c.codigo : e.resultado, cr = deb ? e.resultado : c.codigo;
            const std::string fd = deb ? c.flag : flagRes, fc = deb ? flagRes : c.flag;
            std::vector<Lado> rows;
            for (const auto& [centro, v] : centros) {
                rows.push_back({"D", centro, v});
                rows.push_back({"C", centro, v});
            }
            e.Lancamento(d, cr, fd, fc, valor, rows);
        };
        if (!c.ComCentros()) {
            if (b == 0) return;
            std::vector<std::pair<std::string, double>> geral;
            if (flagRes == "S") {
                // Only the result account's side: one "00.000" row with the whole value.
                const bool deb = Escrita::ContaDebitada(c.natureza, b);
                const long d = deb ? c.codigo : e.resultado, cr = deb ? e.resultado : c.codigo;
                e.Lancamento(d, cr, deb ? c.flag : "S", deb ? "S" : c.flag, std::fabs(b),
                             {{deb ? "C" : "D", kCentroGeral, std::fabs(b)}});
                return;
            }
            escreve(b, std::fabs(b), geral);
            return;
        }
        if (!c.temCentros) throw FalhaCentros(e.s, c, e.mes);
        double n = 0, pos = 0;
        std::vector<std::pair<std::string, double>> negativos, positivos;
        for (const CentroConta& cc : c.centros) {
            const double cb = R2(cc.saldo);
            if (cb < 0) n += cb, negativos.emplace_back(cc.centro, -cb);
            if (cb > 0) pos += cb, positivos.emplace_back(cc.centro, cb);
        }
        n = R2(n);
        pos = R2(pos);
        if (b == 0 && negativos.empty() && positivos.empty()) return;
        if (!negativos.empty() && !positivos.empty()) {
            if (R2(n + pos) != b) throw FalhaCentros(e.s, c, e.mes);
            escreve(n, std::fabs(n), negativos);
            escreve(pos, std::fabs(pos), positivos);
            return;
        }
        // Signed, both sides by the account's nature: centres at the opposite of the account do
        // not add up to it.
        if (R2(n + pos) != b) throw FalhaCentros(e.s, c, e.mes);
        escreve(b, std::fabs(b), negativos.empty() ? positivos : negativos);
    });
}

// ---------------------------------------------------------------- the undo

namespace {

// The undo's writes inside the caller's transaction: the closing column of the range (and of its
// centre rows) set to zero, the synthetic sums again, the month's entries of batch 992 of the
// range unposted and deleted, cover 992 removed or summed again. Answers how many were deleted.
long DesfazNaTransacao(Sessao& s, ExecucaoSaldos& run, int m, const std::vector<ContaFaixa>& contas) {
    db::Tabela& plano = *s.Fonte.TabPlano;
    db::Tabela& saldos = *s.Fonte.TabSaldosCentro;
    const int colPlano = db::PosicaoMesPlano(m, db::ColunaMes::Apuracao);
    const int colCentro = db::PosicaoMesSaldoCentros(m, db::ColunaMes::Apuracao);
    for (const ContaFaixa& c : contas) {
        plano.IrPara(c.marcador);
        plano.Edit();
        plano.Define(colPlano, Valor(0.0));
        plano.Update();
        if (!c.ComCentros()) continue;
        saldos.Index("PrimaryKey");
        saldos.Seek("=", {Valor(c.codigo)});
        if (saldos.NoMatch()) continue;
        for (; !saldos.Eof() && saldos.Campo(SC::Codigo).ComoLong() == c.codigo; saldos.MoveNext()) {
            saldos.Edit();
            saldos.Define(colCentro, Valor(0.0));
            saldos.Update();
        }
    }
    SomaApuracaoSinteticas(s, m, contas);
    AtualizaProgresso(s, 50, "Mês " + std::to_string(m));
    const long removidos = RemoveLancamentosApuracao(s, run, m, CodigosAnaliticos(contas));
    run.Descarrega();
    if (!LocalizaLancamento(s, 4, 0, m, 0, kLoteApuracao, true)) {
        db::Tabela& capa = *s.Fonte.TabCapaLote;
        capa.Index("PrimaryKey");
        capa.Seek("=", {Valor(m), Valor(kLoteApuracao)});
        if (!capa.NoMatch()) capa.Delete();
    } else {
        AtualizaCapaApuracao(s, m, false, "", 0);
    }
    return removidos;
}

}  // namespace

long DesfazApuracaoDoMes(Sessao& s, ExecucaoSaldos& run, int mes, const std::string& inicial, const std::string& final) {
    const std::vector<ContaFaixa> contas = ContasDaFaixa(s, inicial, final);
    try {
        if (const FalhaApuracao f = RecusaFaixaDaDesapuracao(s, mes, CodigosAnaliticos(contas)); f.mensagem) throw f;
        return DesfazNaTransacao(s, run, mes, contas);
    } catch (const FalhaApuracao& f) {
        throw std::runtime_error(MontaTextoMensagem(f.mensagem, f.t1, f.t2, f.t3));
    }
}

bool DesfazApuracao(Sessao& s, const ParametrosApuracao& p) {
    long removidos = 0;
    const bool ok = Executa(s, [&](db::Transacao& tr) {
        ExecucaoSaldos run(s);
        const int m = p.Mes;
        std::vector<ContaFaixa> contas = ContasDaFaixa(s, p.ContaInicial, p.ContaFinal);
        // Judged again here, where the company is held alone, before anything is changed: between
        // the checks and the hold another station may have typed an entry after the closing into
        // the month (a short write, which takes no writer lock) and left the company. Entries held
        // by a way back wait for the closing made again and do not stop it.
        if (Lote995ForaDaRetencao(s, m))
            throw FalhaApuracao{204, "", "", "", false, [&s, &p] { RecusaAposApuracao(s, p, false); }};
        if (const FalhaApuracao f = RecusaFaixaDaDesapuracao(s, m, CodigosAnaliticos(contas)); f.mensagem) throw f;
        // While a way back's hold stands, the closing undone here joins it: left out, it would be
        // named by no later way nor text, and the year would be made again without it.
        RetemApuracaoDesfeita(s, m);
        removidos = DesfazNaTransacao(s, run, m, contas);
        run.Conclui();
        tr.Confirma();
    });
    if (ok) MostraConcluido(s, removidos);
    return ok;
}

// ---------------------------------------------------------------- the window's step

bool ExecutaApuracao(Sessao& s, ParametrosApuracao& p) {
    // A record of the ways left by an earlier version becomes a hold first: the closing made
    // again brings its entries back.
    if (p.Modo == ModoApurar) {
        try {
            AssumeRegistroAntigo(s, s.FonteAtual, s.AnoAtual, s.MoedaAtual);
        } catch (const std::exception& e) {
            apoio::Registra(s, apoio::NumeroErro(e), e.what());
        }
    }
    // The company's writer lock for the whole run (refused at once: the window has no stop for a
    // wait), taken before the checks end in their question, so that a yes is never answered for a
    // run that cannot go on; then the company held alone.
    const TravaEscrita trava = TomaTravaEscrita(s, nullptr, false);
    if (!trava) return false;
    if (!ValidaApuracao(s, p)) return false;
    if (!AbreFonteExclusiva(s)) return false;
    // The month may have been closed by another station between the checks and the company held
    // alone (the hold added the stored padlocks to the session's).
    if (p.Modo == ModoApurar && RecusaMesesFechados(s, p)) {
        ReabreFonte(s);
        return false;
    }
    // The sums may have been made stale between the checks and the company held alone.
    if (p.Modo == ModoApurar && s.Opcionais[kOpcaoCentros] && SomatoriaPendenteGravada(s)) {
        ReabreFonte(s);
        apoio::Mostra(s, 5376, "");
        return false;
    }
    // So may the chart and the centre rows the checks read (an account of the range or the result
    // account marked, deleted or changed, a centre row added or taken away): short writes of
    // another station take no writer lock. Judged again now that nothing else can write them,
    // before anything is written, and refused as the checks refuse.
    if (p.Modo == ModoApurar) {
        FalhaApuracao f;
        try {
            f = RecusaPlanoDaApuracao(s, p);
        } catch (const std::exception& e) {
            ReabreFonte(s);
            apoio::Registra(s, apoio::NumeroErro(e), "");
            return false;
        }
        if (f.mensagem) {
            ReabreFonte(s);
            apoio::Mostra(s, f.mensagem, f.t1, f.t2, f.t3);
            return false;
        }
    }
    bool ok = false;
    if (p.Modo == ModoApurar) {
        ok = s.Opcionais[kOpcaoCentros] ? ApuraResultadoCentros(s, p) : ApuraResultado(s, p);
        if (ok) GravaConfiguracaoProcesso(s, kArquivoApuracao, {p.ContaResultado, p.ContaInicial, p.ContaFinal, p.Historico});
    } else {
        ok = DesfazApuracao(s, p);
    }
    ReabreFonte(s);
    ProcessaEventos(s);
    return ok;
}

}  // namespace ledra
