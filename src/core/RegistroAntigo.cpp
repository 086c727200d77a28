#include "core/RegistroAntigo.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <tuple>
#include <utility>
#include <vector>

#include "core/Centavos.h"
#include "core/Datas.h"
#include "core/Contabiliza.h"
#include "core/MedidaAposApuracao.h"
#include "core/PerguntasMedida.h"
#include "core/RegistroCaminhos.h"
#include "core/Retencao.h"
#include "core/RetencaoNaGravacao.h"
#include "core/Textos.h"
#include "core/UsuarioLancamento.h"
#include "data/Abertura.h"
#include "data/ApoioRotinas.h"
#include "data/CamposTabelas.h"
#include "data/ConfiguracaoProcesso.h"
#include "data/Localiza.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/db/Transacao.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/text/Arredondamento.h"
#include "platform/text/FalhaSistema.h"
#include "platform/text/Formato.h"

namespace ledra {

namespace {

namespace fs = std::filesystem;
namespace lan = db::campos::Lancamentos;
using db::Valor;

constexpr int kMsgAssume = 6008;
constexpr int kMsgNaoAssumido = 6009;
constexpr int kOpcaoCentros = 12;

// An entry the old record has taken out and not typed back, and where it goes back.
struct Devolvido {
    // As listed; for one whose number still stands in batch 995 (`Fica`), its accounts and amount
    // as the journal holds them, which is what comes back. Its `Medida` and `ContaMedida` are the
    // record's until the rule and the person say what it carries (Mede), then theirs.
    LancamentoAposApuracao Listado;
    bool Fica = false;           // its number still stands in batch 995 of its month (unposted or marked)
    bool Marcado = false;        // standing so, marked for deletion: not counted in a balance until back
    bool NumeroOcupado = false;  // its number is another entry's now: it comes back with a new one
    bool ApuracaoFeita = false;  // its month's closing stands: it comes back as it was, not held
    bool Centros = false;        // standing in batch 995, either side is split by centre
    // It moves a destination whose entries the rule weighs, and the put-back would not measure it
    // (MotivoSemMedida): why, and it comes back at its own amount.
    std::string SemMedida;
    // Carrying a measure, its month's closing standing: what that closing leaves it to move on once
    // every listed entry of the month is back (credits less debits of the measure's account).
    std::optional<double> Medido;
    // It moves an account the record shows its month's closing brought a result into, and the
    // closing that stands brings nothing into it any more (made into another account): posted, it
    // would move a result twice, so it comes back unposted, whatever it carries. The account.
    long SemResultado = 0;
};

// An account a month's listed entries moved that month's result on from, as the record shows it,
// and what the rule proposes its entries carry.
struct DestinoListado {
    int Mes = 0;
    long Conta = 0;
    bool ApuracaoFeita = false;
    double Agora = 0;  // what the month's standing closing brings into it (0 when held)
    bool SemResultado = false;
    // The standing closing brings its result into more than one account: nothing there is measured.
    bool VariosDestinos = false;
    PropostaDoDestino Proposta;
};

std::string Valor2(double v) { return Format(Arredondado(std::fabs(v), 2), "#,##0.00"); }

// Account `conta` as the record names it (one of the entry's sides), its number alone.
std::string NomeDaConta(const LancamentoAposApuracao& l, long conta) {
    const std::string& nome = conta == l.CodigoDebito ? l.Debito : l.Credito;
    return nome.substr(0, nome.find(' '));
}

// "o lançamento 000012 de 31/03/2024 (débito 2.2, crédito 2.3, 1.500,00)", as the way's texts name
// an entry.
std::string NomeDoListado(const LancamentoAposApuracao& l, int ano) {
    std::string contas;
    if (l.CodigoDebito) contas += "débito " + NomeDaConta(l, l.CodigoDebito);
    if (l.CodigoCredito) contas += std::string(contas.empty() ? "" : ", ") + "crédito " + NomeDaConta(l, l.CodigoCredito);
    return "o lançamento " + Format(l.Registro, "000000") + " de " + Format(l.Dia, "00") + "/" + Format(l.Mes, "00") +
           "/" + std::to_string(ano) + " (" + contas + ", " + Valor2(l.Valor) + ")";
}

// What `l` moves on account `conta`: credits less debits.
double Efeito(const LancamentoAposApuracao& l, long conta) {
    double v = 0;
    if (conta && l.CodigoCredito == conta) v += l.Valor;
    if (conta && l.CodigoDebito == conta) v -= l.Valor;
    return v;
}

// The sides `l` takes once measured at `v`, by the rule's side (LadosDaMedida): the rest and one
// that moved the result on move a credit balance on by a debit of the account; a reversal keeps
// the closing's side.
std::pair<long, long> LadosMedidos(const LancamentoAposApuracao& l, double v) {
    const long outra = l.CodigoDebito == l.ContaMedida ? l.CodigoCredito : l.CodigoDebito;
    return LadosDaMedida(l.Medida, l.ContaMedida, outra, v);
}

// Why the put-back would not measure `d` (core/MedidaAposApuracao.h): one side only, a centre
// split standing with it; empty when it may be measured.
std::string MotivoSemMedidaDe(const Devolvido& d) {
    return MotivoSemMedida(d.Listado.CodigoDebito, d.Listado.CodigoCredito, d.Centros, false);
}

// What `d` will move on account `conta` once back: measured, what its measure moves on; else its
// own amount.
double EfeitoFinal(const Devolvido& d, long conta) {
    if (!d.Medido) return Efeito(d.Listado, conta);
    const auto [debito, credito] = LadosMedidos(d.Listado, *d.Medido);
    const double v = Centavos(*d.Medido) == 0 ? 0.0 : Arredondado(std::fabs(*d.Medido), 2);
    return (credito == conta ? v : 0.0) - (debito == conta ? v : 0.0);
}

// The balance of `conta` at the end of month `mes` as the month will stand once every listed entry
// is back (each as it will stand: measured or at its own amount), counted as the rule counts it
// (SaldoNoFimDoMes), without entry `sem` (none: every one).
double SaldoComoFicara(Sessao& s, int empresa, int ano, int moeda, const std::vector<Devolvido>& devolvidos, long conta,
                       int mes, const Devolvido* sem) {
    const bool contado = sem && sem->Fica && !sem->Marcado;
    double saldo = SaldoNoFimDoMes(s, empresa, ano, moeda, conta, mes, contado ? sem->Listado.Registro : 0);
    for (const Devolvido& d : devolvidos) {
        if (&d == sem || d.Listado.Mes > mes) continue;
        saldo += EfeitoFinal(d, conta);
        // One standing unposted and unmarked is in the journal's balance already, at its amount.
        if (d.Fica && !d.Marcado) saldo -= Efeito(d.Listado, conta);
    }
    return saldo;
}

// What the listed entries of each month carry, by the one rule (core/MedidaAposApuracao.h), over
// the month as it stood when the old way took them out: the record shows which account they moved
// the result on from (an entry it lists with a measure) and, by an entry it lists as carrying the
// result, what that result was; with none so listed, the entry it lists as carrying the rest had
// left the account at 0,00, so that result was what leaves it there. Which entry carries what is
// the rule's. A month whose standing closing brings nothing into that account any more (made into
// another one) has every listed entry moving it back unposted, and nothing measured there.
std::vector<DestinoListado> JulgaDestinos(Sessao& s, int empresa, int ano, int moeda, std::vector<Devolvido>& devolvidos,
                                          const RegistroCaminhos& registro, const std::map<int, GrupoDaApuracao>& grupos) {
    std::map<std::pair<int, long>, std::optional<double>> contas;  // (month, account) -> the result, when listed
    for (const Devolvido& d : devolvidos) {
        const LancamentoAposApuracao& l = d.Listado;
        if (!l.Medida || !l.ContaMedida || (l.CodigoDebito != l.ContaMedida && l.CodigoCredito != l.ContaMedida)) continue;
        contas[{l.Mes, l.ContaMedida}] = ResultadoDosListados(registro, l.Mes, l.ContaMedida);
    }
    // The account a closing the record names brought the result into: judged only for whether the
    // standing closing still does.
    for (const BlocoRegistrado& b : registro.Blocos)
        for (const ApuracaoRegistrada& a : b.Apuracoes)
            if (a.Destino) contas.try_emplace({a.Mes, a.Destino});
    std::vector<DestinoListado> r;
    for (const auto& [chave, resultado] : contas) {
        const auto [mes, conta] = chave;
        bool algum = false, feita = false;
        for (const Devolvido& d : devolvidos)
            if (d.Listado.Mes == mes) {
                algum = true;
                feita = d.ApuracaoFeita;
            }
        if (!algum) continue;
        DestinoListado x;
        x.Mes = mes;
        x.Conta = conta;
        x.ApuracaoFeita = feita;
        x.Agora = feita ? MedidaAposApuracao(s, empresa, ano, moeda, MedidaResultado, conta, mes, 0) : 0.0;
        x.SemResultado = feita && Centavos(x.Agora) == 0;
        if (feita) {
            const auto g = grupos.find(mes);
            x.VariosDestinos = g != grupos.end() && g->second.Destinos.size() > 1;
        }
        if (x.SemResultado) {
            for (Devolvido& d : devolvidos)
                if (d.Listado.Mes == mes && !d.SemResultado && (d.Listado.CodigoDebito == conta || d.Listado.CodigoCredito == conta))
                    d.SemResultado = conta;
            r.push_back(x);
            continue;
        }
        bool listado = false;
        for (const Devolvido& d : devolvidos)
            listado = listado || (d.Listado.Mes == mes && d.Listado.Medida && d.Listado.ContaMedida == conta);
        if (!listado) continue;
        if (x.VariosDestinos) {
            // The put-back measures nothing of a closing with more than one destination.
            for (Devolvido& d : devolvidos)
                if (d.Listado.Mes == mes && (d.Listado.CodigoDebito == conta || d.Listado.CodigoCredito == conta))
                    d.SemMedida = MotivoSemMedida(d.Listado.CodigoDebito, d.Listado.CodigoCredito, d.Centros, true);
            r.push_back(x);
            continue;
        }
        const double todos = SaldoComoFicara(s, empresa, ano, moeda, devolvidos, conta, mes, nullptr);
        const double trazido = resultado ? *resultado : x.Agora - todos;
        const double saldo = resultado ? todos - x.Agora + *resultado : 0.0;
        std::vector<EntradaNoDestino> entradas;
        for (Devolvido& d : devolvidos) {
            const LancamentoAposApuracao& l = d.Listado;
            if (l.Mes != mes || d.SemResultado) continue;
            // One the put-back would not measure (one side only: its counterpart is on other lines,
            // which no measure changes; a centre split) is weighed as fixed and offered nothing,
            // and on its account nothing is taken for the rest.
            if (l.CodigoDebito == conta || l.CodigoCredito == conta) {
                d.SemMedida = MotivoSemMedidaDe(d);
                entradas.push_back({l.Registro, l.CodigoDebito, l.CodigoCredito, l.Valor, d.SemMedida.empty()});
            }
        }
        x.Proposta = PropoeMedidas(conta, trazido, saldo, entradas);
        r.push_back(x);
    }
    return r;
}

// What the person said of the rule's proposal: the entries answered Não to 5991 (fixed), and the
// one of each choice answered Sim to 6040 (the rest).
struct Respostas {
    std::set<long> semMedida, comResto;
};

// The destination's number as the record names it.
std::string NumeroDoDestino(const std::vector<Devolvido>& devolvidos, const DestinoListado& x) {
    for (const Devolvido& d : devolvidos)
        if (d.Listado.CodigoDebito == x.Conta || d.Listado.CodigoCredito == x.Conta) return NomeDaConta(d.Listado, x.Conta);
    return std::to_string(x.Conta);
}

Devolvido* Achado(std::vector<Devolvido>& devolvidos, long registro) {
    for (Devolvido& d : devolvidos)
        if (d.Listado.Registro == registro) return &d;
    return nullptr;
}

// Asks, as the way's run asks, what the proposal leaves to the person: 5991 of each entry proposed
// to carry the result or the rest, then 6040 where two or more could carry the rest.
Respostas Pergunta(Sessao& s, std::vector<Devolvido>& devolvidos, const std::vector<DestinoListado>& destinos) {
    Respostas r;
    const auto nome = [&](long registro) {
        const Devolvido* d = Achado(devolvidos, registro);
        return EntradaPerguntada{registro, d ? NomeDoListado(d->Listado, s.AnoAtual) : std::string()};
    };
    const auto numero = [&](const DestinoListado& x) { return NumeroDoDestino(devolvidos, x); };
    for (const DestinoListado& x : destinos) {
        if (x.SemResultado) continue;
        for (long registro : x.Proposta.Resultado)
            if (!PerguntaMedirDeNovo(s, nome(registro), MedidaResultado, numero(x), x.Mes)) r.semMedida.insert(registro);
        for (long registro : x.Proposta.Estorno)
            if (!PerguntaMedirDeNovo(s, nome(registro), MedidaEstorno, numero(x), x.Mes)) r.semMedida.insert(registro);
        if (x.Proposta.Resto.size() == 1 &&
            !PerguntaMedirDeNovo(s, nome(x.Proposta.Resto.front()), MedidaSaldo, numero(x), x.Mes))
            r.semMedida.insert(x.Proposta.Resto.front());
    }
    for (const DestinoListado& x : destinos) {
        if (x.SemResultado || x.Proposta.Resto.size() < 2) continue;
        std::vector<EntradaPerguntada> candidatos;
        for (long registro : x.Proposta.Resto) candidatos.push_back(nome(registro));
        if (const long escolhido = PerguntaQualLevaOResto(s, candidatos, numero(x), x.Mes)) r.comResto.insert(escolhido);
    }
    return r;
}

// Gives each listed entry what it carries, as the rule proposed and the person answered, and
// measures those of a month whose closing stands over the month as it will stand: every listed
// entry of the month back, the result's carriers measured first, then the rest.
void Mede(Sessao& s, int empresa, int ano, int moeda, std::vector<Devolvido>& devolvidos,
          const std::vector<DestinoListado>& destinos, const Respostas& respostas) {
    for (Devolvido& d : devolvidos) {
        d.Listado.Medida = 0;
        d.Listado.ContaMedida = 0;
        d.Medido.reset();
    }
    for (const DestinoListado& x : destinos) {
        if (x.SemResultado) continue;
        const auto carrega = [&](long registro, int medida) {
            if (Devolvido* d = Achado(devolvidos, registro)) {
                d->Listado.Medida = medida;
                d->Listado.ContaMedida = x.Conta;
            }
        };
        for (long registro : x.Proposta.Resultado)
            if (!respostas.semMedida.count(registro)) carrega(registro, MedidaResultado);
        for (long registro : x.Proposta.Estorno)
            if (!respostas.semMedida.count(registro)) carrega(registro, MedidaEstorno);
        if (x.Proposta.Resto.size() == 1 && !respostas.semMedida.count(x.Proposta.Resto.front()))
            carrega(x.Proposta.Resto.front(), MedidaSaldo);
        for (long registro : x.Proposta.Resto)
            if (x.Proposta.Resto.size() > 1 && respostas.comResto.count(registro)) carrega(registro, MedidaSaldo);
    }
    std::vector<const DestinoListado*> ordem;
    for (const DestinoListado& x : destinos)
        if (x.ApuracaoFeita && !x.SemResultado) ordem.push_back(&x);
    std::stable_sort(ordem.begin(), ordem.end(), [](const auto* a, const auto* b) { return a->Mes < b->Mes; });
    for (const DestinoListado* x : ordem) {
        for (int medida : {MedidaResultado, MedidaEstorno, MedidaSaldo})
            for (Devolvido& d : devolvidos) {
                if (d.Listado.Mes != x->Mes || d.Listado.ContaMedida != x->Conta || d.Listado.Medida != medida) continue;
                d.Medido = medida != MedidaSaldo
                               ? x->Agora
                               : SaldoComoFicara(s, empresa, ano, moeda, devolvidos, x->Conta, x->Mes, &d);
            }
    }
}

// The closing undone, held with the settings the closing window last stored: the record keeps
// only its month and day.
ApuracaoRetida ApuracaoDoRegistro(Sessao& s, const ApuracaoLote992& a) {
    const std::vector<std::string> l = LeConfiguracaoProcesso(s, "Apuracao");
    ApuracaoRetida r;
    r.Mes = a.Mes;
    r.Dia = a.Dia;
    if (l.size() > 0) r.ContaResultado = CampoConfiguracao(l[0]);
    if (l.size() > 1) r.ContaInicial = CampoConfiguracao(l[1]);
    if (l.size() > 2) r.ContaFinal = CampoConfiguracao(l[2]);
    if (l.size() > 3) r.Historico = l[3];
    r.Centros = s.Opcionais[kOpcaoCentros];
    return r;
}

std::string LinhaDoDevolvido(const Devolvido& d, int ano) {
    const LancamentoAposApuracao& l = d.Listado;
    std::string t = "  " + NomeDoRetido(l.Registro, l.Dia, l.Mes, ano, l.Valor);
    if (d.SemResultado) {
        // Posted as it stands it would move a result twice, if it carried one; what it carries the
        // record cannot tell for certain (its measure may name a dividend), so the person is given
        // both ways, each with what shows it, as the way back gives an entry of unknown kind.
        const std::string conta = NomeDaConta(l, d.SemResultado);
        t += ", volta sem contabilizar: a apuração do mês, feita de novo, não traz mais resultado para a conta " + conta +
             ", que ele movimenta. Se ele leva adiante o resultado, elimine-o (contabilizado como está, ele levaria o "
             "resultado duas vezes); se tem valor fixo (um dividendo, por exemplo), troque nele a conta " + conta +
             " pela conta para a qual a apuração do mês traz agora o resultado e contabilize-o. Faça isso antes de "
             "fazer de novo a apuração de um mês seguinte";
    } else if (d.Medido && Centavos(*d.Medido) == 0) {
        t += ", medido pela apuração do mês, feita de novo, em 0,00: volta marcado para exclusão";
    } else if (d.Medido) {
        const bool trocados = LadosMedidos(l, *d.Medido).first != l.CodigoDebito;
        t += std::string(l.Contabilizado ? ", volta contabilizado" : ", volta sem contabilizar") +
             ", medido pela apuração do mês, feita de novo";
        // The old and the new amount only where they differ.
        if (Centavos(std::fabs(*d.Medido)) != Centavos(std::fabs(l.Valor)) || trocados)
            t += ": de " + Valor2(l.Valor) + " para " + Valor2(*d.Medido) + (trocados ? " (lados trocados)" : "");
        else
            t += ", com o mesmo valor";
    } else if (d.ApuracaoFeita) {
        t += l.Contabilizado ? ", volta contabilizado (a apuração do mês está feita)"
                             : ", volta sem contabilizar (a apuração do mês está feita)";
    } else {
        t += l.Contabilizado ? ", volta contabilizado com a apuração" : ", volta sem contabilizar com a apuração";
        if (l.Medida)
            t += ", com o valor que ela der: " + TextoCarregaMedida(l.Medida, NomeDaConta(l, l.ContaMedida), l.Mes, ano);
    }
    if (!d.SemResultado && !d.Medido && !d.SemMedida.empty())
        t += "; com o próprio valor, sem medida nova, porque " + d.SemMedida;
    if (d.NumeroOcupado) t += "; com um número novo, pois o " + Format(l.Registro, "000000") + " é hoje de outro lançamento";
    if (!l.CentrosDebito.empty() || !l.CentrosCredito.empty()) {
        t += "; sem a divisão por centros de custo, que o registro guardava só como texto (";
        if (!l.CentrosDebito.empty()) t += "débito: " + l.CentrosDebito;
        if (!l.CentrosDebito.empty() && !l.CentrosCredito.empty()) t += "; ";
        if (!l.CentrosCredito.empty()) t += "crédito: " + l.CentrosCredito;
        t += "): refaça-a na ficha";
    }
    return t;
}

// The sentence that opens the take-over's list: which entries come back posted now (their month's
// closing stands), which held until their closing is made again, which unposted, which marked.
std::string QuaisVoltamComo(const std::vector<Devolvido>& devolvidos) {
    if (devolvidos.empty()) return "Nenhum lançamento tirado do lote 995 falta digitar de novo.";
    std::vector<std::string> contabilizados, retidos, semContabilizar, marcados;
    for (const Devolvido& d : devolvidos) {
        const std::string n = "o " + Format(d.Listado.Registro, "000000");
        if (!d.ApuracaoFeita) retidos.push_back(n);
        else if (!d.SemResultado && d.Medido && Centavos(*d.Medido) == 0) marcados.push_back(n);
        else if (d.Listado.Contabilizado && !d.SemResultado) contabilizados.push_back(n);
        else semContabilizar.push_back(n);
    }
    const auto plural = [](const std::vector<std::string>& v, const char* um, const char* varios) {
        return std::string(v.size() == 1 ? um : varios);
    };
    std::vector<std::string> partes;
    if (!contabilizados.empty())
        partes.push_back(plural(contabilizados, "contabilizado", "contabilizados") +
                         ", por estar feita a apuração do mês, " + ListaComE(contabilizados));
    if (!retidos.empty())
        partes.push_back(plural(retidos, "retido, sem contabilizar, até a apuração do mês ser feita de novo, que o traz de volta, ",
                                "retidos, sem contabilizar, até a apuração do mês ser feita de novo, que os traz de volta, ") +
                         ListaComE(retidos));
    if (!semContabilizar.empty()) partes.push_back("sem contabilizar, " + ListaComE(semContabilizar));
    if (!marcados.empty())
        partes.push_back(plural(marcados, "marcado para exclusão, ", "marcados para exclusão, ") + ListaComE(marcados));
    std::string r = "Os lançamentos tirados do lote 995 e ainda não digitados de novo voltam ao lote 995 do seu mês: ";
    for (size_t i = 0; i < partes.size(); ++i) r += (i ? "; " : "") + partes[i];
    return r + ".";
}

// Puts `d` back into batch 995 of its month, unposted (or as it was, when its month's closing
// stands), inside the caller's transaction; answers its number.
long PoeDeVolta(Sessao& s, const Devolvido& d) {
    const LancamentoAposApuracao& l = d.Listado;
    db::Tabela& t = *s.Fonte.TabLancamentos;
    long registro = l.Registro;
    if (d.Fica) {
        if (!LocalizaLancamento(s, 1, registro, 0, 0, -1, true)) throw db::ErroBanco(db::ERRO_GERAL, "lançamento não encontrado");
        if (t.Campo(lan::Contabilizado).ComoTexto() == "S") {
            FalhaSaldos falha;
            if (!ContabilizaLancamento(s, false, ModoSaldos::Silencioso, &falha))
                throw db::ErroBanco(falha.numero ? falha.numero : db::ERRO_GERAL, falha.texto);
            LocalizaLancamento(s, 1, registro, 0, 0, -1, true);
        }
        t.Edit();
        t.Define(lan::Deletado, Valor("N"));
        t.Update();
    } else {
        const bool debito = l.CodigoDebito > 0, credito = l.CodigoCredito > 0;
        t.AddNew();
        if (!d.NumeroOcupado) t.Define(lan::Registro, Valor(registro));
        t.Define(lan::Mes, Valor(l.Mes));
        t.Define(lan::Dia, Valor(l.Dia));
        t.Define(lan::Lote, Valor(kLoteAposApuracao));
        t.Define(lan::Documento, Valor(l.Documento));
        t.Define(lan::DebCred, Valor(debito && credito ? "A" : debito ? "D" : "C"));
        t.Define(lan::Debite, Valor(l.CodigoDebito));
        t.Define(lan::HstDebi1, Valor(l.Historico[1]));
        t.Define(lan::HstDebi2, Valor(l.Historico[2]));
        t.Define(lan::CentroDebi, Valor("N"));
        t.Define(lan::Credite, Valor(l.CodigoCredito));
        t.Define(lan::HstCred1, Valor(l.Historico[3]));
        t.Define(lan::HstCred2, Valor(l.Historico[4]));
        t.Define(lan::CentroCred, Valor("N"));
        t.Define(lan::Valor, Valor(l.Valor));
        t.Define(lan::Usuario, Valor(static_cast<double>(NumeroUsuario(s.CodigoUsuario))));
        t.Define(lan::Contabilizado, Valor("N"));
        t.Define(lan::Deletado, Valor("N"));
        t.Define(lan::Participante, Valor(l.Participante));
        t.Define(lan::Texto19, Valor(""));
        t.Update();
        registro = static_cast<long>(t.UltimoContador());
    }
    if (d.ApuracaoFeita && d.Medido && !d.SemResultado) {
        // Measured against the standing closing: it moves on what that closing leaves now.
        if (!LocalizaLancamento(s, 1, registro, 0, 0, -1, true)) throw db::ErroBanco(db::ERRO_GERAL, "lançamento não encontrado");
        const auto [debito, credito] = LadosMedidos(l, *d.Medido);
        const long antes = static_cast<long>(t.Campo(lan::Debite).ComoLong());
        t.Edit();
        if (Centavos(*d.Medido) == 0) {
            t.Define(lan::Deletado, Valor("S"));
            t.Update();
            return registro;
        }
        t.Define(lan::Valor, Valor(Arredondado(std::fabs(*d.Medido), 2)));
        t.Define(lan::Debite, Valor(debito));
        t.Define(lan::Credite, Valor(credito));
        if (debito != antes) {
            const std::string cd = t.Campo(lan::CentroDebi).ComoTexto(), cc = t.Campo(lan::CentroCred).ComoTexto();
            t.Define(lan::CentroDebi, Valor(cc));
            t.Define(lan::CentroCred, Valor(cd));
        }
        t.Update();
    }
    if (d.ApuracaoFeita) {
        // Its closing stands: it is after that closing as it was before it was taken out (measured
        // against it where it carries a measure); one moving an account that closing brings nothing
        // into any more stays unposted, for the person to post, correct or eliminate.
        if (l.Contabilizado && !d.SemResultado) {
            if (!LocalizaLancamento(s, 1, registro, 0, 0, -1, true)) throw db::ErroBanco(db::ERRO_GERAL, "lançamento não encontrado");
            FalhaSaldos falha;
            if (!ContabilizaLancamento(s, true, ModoSaldos::Silencioso, &falha))
                throw db::ErroBanco(falha.numero ? falha.numero : db::ERRO_GERAL, falha.texto);
        }
        return registro;
    }
    LancamentoRetido r;
    r.Registro = registro;
    r.Mes = l.Mes;
    r.Dia = l.Dia;
    r.Debito = l.CodigoDebito;
    r.Credito = l.CodigoCredito;
    r.Valor = l.Valor;
    r.Contabilizado = l.Contabilizado;
    r.Medida = l.Medida;
    r.ContaMedida = l.ContaMedida;
    GravaLancamentoRetido(s, r);
    return registro;
}

void NaoAssumido(Sessao& s, const fs::path& arquivo, const std::string& porque) {
    if (s.Mensagens) s.Mensagens->MostraMensagem(kMsgNaoAssumido, arquivo.string(), porque);
}

}  // namespace

void AssumeRegistroAntigo(Sessao& s, int empresa, int ano, int moeda) {
    // The hold is written into the session's open journal: a record of another company, year or
    // slot is taken over when a way or a reader meets it with that set open.
    if (empresa != s.FonteAtual || ano != s.AnoAtual || moeda != s.MoedaAtual || !s.Fonte.BancoLancamentos) return;
    const fs::path arquivo = CaminhoRegistroCaminhos(s, empresa, ano, moeda);
    std::error_code ec;
    if (arquivo.empty() || !fs::exists(arquivo, ec)) return;

    std::optional<RegistroCaminhos> registro;
    try {
        registro = LeRegistroCaminhos(arquivo, ano, moeda);
    } catch (const RegistroIlegivel& e) {
        // Nothing of it can be trusted, yet it is set aside, never deleted: the person may still
        // need what it lists.
        if (s.Erros) s.Erros->RegistraErro(db::ERRO_GERAL, arquivo.string() + ": " + e.what());
        fs::rename(arquivo, CaminhoRegistroPostoDeLado(arquivo), ec);
        return;
    }
    if (!registro) return;

    // What the record has left, as its own look judges it: the closings undone and not made again,
    // and the entries taken out and not typed back. Judged before the question and again once the
    // company is held alone (an entry typed back meanwhile must not be put back held).
    struct Juizo {
        std::vector<Devolvido> devolvidos;
        std::vector<ApuracaoRetida> apuracoes;
        std::vector<DestinoListado> destinos;
        bool Igual(const Juizo& o) const {
            const auto a = [](const ApuracaoRetida& x) { return std::make_pair(x.Mes, x.Dia); };
            const auto d = [](const Devolvido& x) {
                return std::make_tuple(x.Listado.Registro, x.Fica, x.Marcado, x.Centros, x.NumeroOcupado, x.ApuracaoFeita,
                                       x.SemResultado, Centavos(x.Listado.Valor), x.Listado.CodigoDebito,
                                       x.Listado.CodigoCredito, x.Listado.Medida, x.Listado.ContaMedida,
                                       x.Medido ? Centavos(*x.Medido) : -1LL, x.Medido.has_value());
            };
            const auto p = [](const DestinoListado& x) {
                return std::make_tuple(x.Mes, x.Conta, x.SemResultado, x.VariosDestinos, Centavos(x.Agora),
                                       x.Proposta.Zerada, x.Proposta.Resultado, x.Proposta.Estorno,
                                       x.Proposta.ComLinhaSemMedida, x.Proposta.Resto);
            };
            return std::equal(apuracoes.begin(), apuracoes.end(), o.apuracoes.begin(), o.apuracoes.end(),
                              [&](const auto& x, const auto& y) { return a(x) == a(y); }) &&
                   std::equal(devolvidos.begin(), devolvidos.end(), o.devolvidos.begin(), o.devolvidos.end(),
                              [&](const auto& x, const auto& y) { return d(x) == d(y); }) &&
                   std::equal(destinos.begin(), destinos.end(), o.destinos.begin(), o.destinos.end(),
                              [&](const auto& x, const auto& y) { return p(x) == p(y); });
        }
    };
    // Every listed entry first, as it will come back; then what each carries, by the rule over the
    // month as it will then stand (JulgaDestinos; measured once the person answered, Mede).
    const auto julga = [&](Juizo& j) -> bool {
        ConferenciaRegistro c;
        DiarioDoRegistro diario;
        try {
            c = ConfereRegistroNoDiario(s, empresa, ano, moeda, registro, &diario);
            for (const ApuracaoLote992& a : c.ARefazer) j.apuracoes.push_back(ApuracaoDoRegistro(s, a));
            // Taken out and not typed back: those the old look names to type, and those it let go
            // by the record's own measure (now 0,00) or by the destination the record declared
            // (the closing made into another account), which the rule judges like the others.
            std::vector<long> numeros;
            const std::set<long> tirados(c.Tirados.begin(), c.Tirados.end());
            for (const BlocoRegistrado& b : registro->Blocos)
                for (const LancamentoAposApuracao& l : b.Lancamentos) {
                    const auto x = c.Situacoes.find(l.Registro);
                    const bool deixado = x != c.Situacoes.end() && (x->second == SituacaoListado::NadaALevar ||
                                                                    x->second == SituacaoListado::DestinoMudou);
                    if ((tirados.count(l.Registro) || deixado) &&
                        std::find(numeros.begin(), numeros.end(), l.Registro) == numeros.end())
                        numeros.push_back(l.Registro);
                }
            for (long numero : numeros) {
                const LancamentoAposApuracao* achado = nullptr;
                for (const BlocoRegistrado& b : registro->Blocos)
                    for (const LancamentoAposApuracao& l : b.Lancamentos)
                        if (!achado && l.Registro == numero) achado = &l;
                if (!achado) continue;
                Devolvido d;
                d.Listado = *achado;
                if (LocalizaLancamento(s, 1, numero, 0, 0, -1, true)) {
                    const db::Tabela& t = *s.Fonte.TabLancamentos;
                    d.Fica = t.Campo(lan::Lote).ComoLong() == kLoteAposApuracao && t.Campo(lan::Mes).ComoLong() == d.Listado.Mes;
                    d.NumeroOcupado = !d.Fica;
                    if (d.Fica) {
                        // It comes back as the journal holds it.
                        d.Marcado = t.Campo(lan::Deletado).ComoTexto() == "S";
                        d.Centros = t.Campo(lan::CentroDebi).ComoTexto() == "S" || t.Campo(lan::CentroCred).ComoTexto() == "S";
                        d.Listado.CodigoDebito = static_cast<long>(t.Campo(lan::Debite).ComoLong());
                        d.Listado.CodigoCredito = static_cast<long>(t.Campo(lan::Credite).ComoLong());
                        d.Listado.Valor = t.Campo(lan::Valor).Nulo() ? 0.0 : t.Campo(lan::Valor).ComoDouble();
                    }
                }
                d.ApuracaoFeita = !TemMes(c.ARefazer, d.Listado.Mes);
                j.devolvidos.push_back(std::move(d));
            }
            j.destinos = JulgaDestinos(s, empresa, ano, moeda, j.devolvidos, *registro, diario.Grupos);
        } catch (const std::exception& e) {
            NaoAssumido(s, arquivo, std::string("o diário não pôde ser lido (") + e.what() + ")");
            return false;
        }
        return true;
    };
    const auto mede = [&](Juizo& j, const Respostas& r) -> bool {
        try {
            Mede(s, empresa, ano, moeda, j.devolvidos, j.destinos, r);
        } catch (const std::exception& e) {
            NaoAssumido(s, arquivo, std::string("o diário não pôde ser lido (") + e.what() + ")");
            return false;
        }
        return true;
    };
    Juizo juizo;
    if (!julga(juizo)) return;
    std::vector<Devolvido>& devolvidos = juizo.devolvidos;
    const std::vector<ApuracaoRetida>& apuracoes = juizo.apuracoes;
    const fs::path postoDeLado = CaminhoRegistroPostoDeLado(arquivo);
    if (apuracoes.empty() && devolvidos.empty()) {
        // Everything it named is back: nothing to hold.
        fs::rename(arquivo, postoDeLado, ec);
        return;
    }
    // A take-over committed whose file could not be renamed afterwards: the hold already holds what
    // the record has left (closings are never held again by a new way once undone), so the file is
    // only set aside.
    try {
        const Retencao retida = LeRetencao(s);
        bool assumido = true, algum = false;
        for (const ApuracaoRetida& a : apuracoes) {
            assumido = assumido && retida.Apuracao(a.Mes);
            algum = true;
        }
        for (const Devolvido& d : devolvidos) {
            if (d.ApuracaoFeita || d.NumeroOcupado) continue;
            assumido = assumido && d.Fica && retida.Lancamento(d.Listado.Registro);
            algum = true;
        }
        if (assumido && algum) {
            fs::rename(arquivo, postoDeLado, ec);
            return;
        }
    } catch (const std::exception& e) {
        NaoAssumido(s, arquivo, std::string("o diário não pôde ser lido (") + e.what() + ")");
        return;
    }

    // What the rule leaves to the person is asked before the take-over's question, which names
    // what each entry then comes back with.
    const Respostas respostas = Pergunta(s, devolvidos, juizo.destinos);
    if (!mede(juizo, respostas)) return;

    std::string nomesApuracoes, linhas;
    for (const ApuracaoRetida& a : apuracoes)
        nomesApuracoes += (nomesApuracoes.empty() ? "" : ", ") + Format(a.Dia, "00") + "/" + TextoMesAno(a.Mes, ano);
    if (nomesApuracoes.empty()) nomesApuracoes = "nenhuma";
    for (const Devolvido& d : devolvidos) linhas += "\r\n" + LinhaDoDevolvido(d, ano);
    // Where such an entry moves a destination the others left at 0,00, what remains may be on it:
    // nothing there is taken for the rest (nor asked).
    for (const DestinoListado& x : juizo.destinos)
        if (!x.SemResultado && x.Proposta.Zerada && x.Proposta.ComLinhaSemMedida)
            linhas += "\r\n  Nada é medido como o que resta na conta " + NumeroDoDestino(devolvidos, x) + " no fim de " +
                      TextoMesAno(x.Mes, ano) +
                      ", que um lançamento sem medida movimenta: os lançamentos do mês nela voltam com o próprio valor" +
                      (x.ApuracaoFeita ? "." : ", e a apuração feita de novo diz o saldo que ficar nela.");
    linhas = QuaisVoltamComo(devolvidos) + linhas;
    if (!s.Mensagens || s.Mensagens->MostraMensagem(kMsgAssume, arquivo.string(), nomesApuracoes, linhas) != RespostaSim)
        return;

    // Held alone, as a way's run holds it (a caller already holding it keeps it).
    const bool sozinha = s.Fonte.BancoLancamentos->Exclusivo();
    if (!sozinha && !AbreFonteExclusiva(s)) {
        NaoAssumido(s, arquivo, "outra estação está usando a empresa");
        return;
    }
    const auto reabre = [&] {
        if (!sozinha) ReabreFonte(s);
    };
    // Taken over by another station meanwhile: its file is set aside already.
    if (!fs::exists(arquivo, ec)) {
        reabre();
        return;
    }
    // Judged again: another station may have typed an entry back, or made a closing again, since
    // the question; the person answered for what it named then.
    Juizo agora;
    if (!julga(agora) || !mede(agora, respostas)) {
        reabre();
        return;
    }
    if (!agora.Igual(juizo)) {
        reabre();
        NaoAssumido(s, arquivo, "o diário mudou desde a pergunta");
        return;
    }
    try {
        db::Transacao t(*s.Conexao);
        for (const ApuracaoRetida& a : apuracoes) GravaApuracaoRetida(s, a);
        for (const Devolvido& d : devolvidos) PoeDeVolta(s, d);
        t.Confirma();
    } catch (const std::exception& e) {
        if (s.Fonte.TabLancamentos && s.Fonte.TabLancamentos->EditMode()) s.Fonte.TabLancamentos->CancelUpdate();
        reabre();
        NaoAssumido(s, arquivo, std::string("a gravação falhou (") + e.what() + ")");
        return;
    }
    reabre();
    // Set aside once the take-over is committed (a program ended in between leaves the file where
    // it is, and the next look finds its take-over in the hold and only sets it aside). Kept, not
    // deleted: the person may still want what it lists.
    fs::rename(arquivo, postoDeLado, ec);
    if (ec && s.Erros)
        s.Erros->RegistraErro(db::ERRO_GERAL, texto::FalhaSistema("Não foi possível pôr de lado o arquivo", arquivo.string(), ec) +
                                                  "; ele é posto de lado da próxima vez que for encontrado");
}

}  // namespace ledra
