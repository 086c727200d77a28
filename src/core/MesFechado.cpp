#include "core/MesFechado.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>
#include <tuple>

#include "core/Datas.h"
#include "core/MesFechadoEscrita.h"
#include "core/Textos.h"
#include "data/Abertura.h"
#include "data/ApoioRotinas.h"
#include "data/CamposTabelas.h"
#include "data/CatalogoTabelas.h"
#include "data/Empresa.h"
#include "data/RelatorioErros.h"
#include "platform/Caminhos.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/text/Formato.h"

namespace ledra {

namespace fs = std::filesystem;

namespace {

constexpr int kLote992 = 992;
constexpr int kLoteAposApuracao = 995;  // the entries made after a closing

std::string MesAno(int mes, int ano) { return Format(mes, "00") + "/" + std::to_string(ano); }

// The open database of the session at `caminho`, if any: a file already attached is read through
// it (attaching it twice is not possible, and closing it would take it from its owner).
std::shared_ptr<db::Banco> BancoAberto(Sessao& s, const fs::path& caminho) {
    if (!s.Conexao) return nullptr;
    for (const auto& b : s.Conexao->Bancos()) {
        if (!b || !b->Aberto()) continue;
        std::error_code ec;
        if (fs::equivalent(b->Caminho(), caminho, ec)) return b;
    }
    return nullptr;
}

// The months that hold an entry of batch 992, each with the day of its first entry, in month
// order: one seek a month over the batch's index.
std::vector<ApuracaoLote992> DatasLote992(db::Tabela& t) {
    std::vector<ApuracaoLote992> r;
    t.Index("LoteMêsDia");
    t.Seek("=", {kLote992});
    while (!t.NoMatch() && t.Campo("Lote").ComoLong() == kLote992) {
        const db::Valor m = t.Campo("Mês");
        const db::Valor d = t.Campo("Dia");
        const long long mes = m.Nulo() ? 0 : m.ComoLong();
        // An entry without a month cannot be placed: it counts as the earliest month.
        const int lido = mes < 1 ? 1 : static_cast<int>(std::min<long long>(mes, 12));
        if (r.empty() || r.back().Mes != lido) r.push_back({lido, d.Nulo() ? 0 : static_cast<int>(d.ComoLong())});
        if (mes >= 12) break;
        t.Seek(">", {kLote992, static_cast<int>(std::max<long long>(mes, 0))});
    }
    return r;
}

// The closings of the session's own year, for a message: one that cannot be read leaves the
// message without them (it still names the months and the padlock; the padlock then names the
// closings itself).
std::vector<ApuracaoLote992> ApuracoesDaSessao(Sessao& s) {
    try {
        return ApuracoesLote992(s, s.FonteAtual, s.AnoAtual, s.MoedaAtual);
    } catch (const std::exception&) {
        return {};
    }
}

std::vector<int> FechadosDe(const Sessao& s, int de, int ate) {
    std::vector<int> meses;
    for (int m = std::max(de, 1); m <= std::min(ate, 12); ++m)
        if (s.MesesFechados[static_cast<size_t>(m)]) meses.push_back(m);
    return meses;
}

}  // namespace

// ---------------------------------------------------------------- the closings of a year

namespace {

// Runs `le` over table `tabela` (catalogue `catalogo`) of file `prefixo` of the company, year and
// slot: the file is attached only for the look-up and detached afterwards (a database the session
// already has open is read through a recordset of its own, and that recordset alone is closed). A
// file or table that does not exist is not read, and nothing is created.
template <typename Le>
void LeTabelaAno(Sessao& s, int empresa, int ano, int moeda, const char* prefixo, int catalogo, const char* tabela,
                 Le&& le) {
    const fs::path pasta = PastaEmpresa(s, empresa);
    std::error_code ec;
    if (!fs::is_directory(pasta, ec)) return;
    const fs::path arquivo = ResolveCaminho(pasta, NomeBancoAno(prefixo, moeda, ano));
    if (!fs::is_regular_file(arquivo, ec)) return;
    if (!s.Conexao) throw std::runtime_error("sessão sem conexão");

    std::shared_ptr<db::Banco> banco = BancoAberto(s, arquivo);
    const bool proprio = !banco;
    if (proprio) banco = s.Conexao->AbreBanco(arquivo, false);
    try {
        if (banco->ExisteTabela(tabela)) {
            std::shared_ptr<db::Tabela> t = banco->AbreTabela(catalogo, tabela);
            try {
                le(*t);
            } catch (...) {
                t->Fecha();
                throw;
            }
            t->Fecha();
        }
    } catch (...) {
        if (proprio) banco->Fecha();
        throw;
    }
    if (proprio) banco->Fecha();
}

}  // namespace

std::vector<ApuracaoLote992> ApuracoesLote992(Sessao& s, int empresa, int ano, int moeda) {
    std::vector<ApuracaoLote992> datas;
    LeTabelaAno(s, empresa, ano, moeda, "L_", db::CAT_LANCAMENTOS, "Lançamentos",
                [&](db::Tabela& t) { datas = DatasLote992(t); });
    return datas;
}

int PrimeiroMesLote992(Sessao& s, int empresa, int ano, int moeda) {
    const std::vector<ApuracaoLote992> datas = ApuracoesLote992(s, empresa, ano, moeda);
    return datas.empty() ? 0 : datas.front().Mes;
}

std::string DatasApuracoesADesfazer(const std::vector<ApuracaoLote992>& apuracoes, int ano) {
    std::vector<std::string> datas;
    for (auto a = apuracoes.rbegin(); a != apuracoes.rend(); ++a) {
        const std::string mesAno = MesAno(a->Mes, ano);
        const int ultimo = UltimoDiaMes(mesAno);
        const int dia = a->Dia >= 1 && a->Dia <= ultimo ? a->Dia : ultimo;
        datas.push_back(Format(dia, "00") + "/" + mesAno);
    }
    return ListaComE(datas);
}

std::vector<ApuracaoLote992> ApuracoesQuePrendem(const std::vector<ApuracaoLote992>& apuracoes, int mes) {
    if (apuracoes.empty() || apuracoes.front().Mes > mes) return {};
    return apuracoes;
}

std::string ListaMesesAno(const std::vector<int>& meses, int ano) {
    std::vector<std::string> numeros;
    for (int m : meses) numeros.push_back(Format(m, "00"));
    return ListaComE(numeros) + "/" + std::to_string(ano);
}

// ---------------------------------------------------------------- the entries of batch 995

std::vector<LancamentoAposApuracao> LancamentosAposApuracao(Sessao& s, int empresa, int ano, int moeda) {
    namespace L = db::campos::Lancamentos;
    namespace CL = db::campos::CentrosLan;
    namespace P = db::campos::Plano;
    struct Lido {
        LancamentoAposApuracao l;
        long debite = 0, credite = 0;
        bool dividido = false;
    };
    std::vector<Lido> lidos;
    LeTabelaAno(s, empresa, ano, moeda, "L_", db::CAT_LANCAMENTOS, "Lançamentos", [&](db::Tabela& t) {
        t.Index("LoteMêsDia");
        t.Seek(">=", {kLoteAposApuracao});
        for (; !t.NoMatch() && !t.Eof() && t.Campo(L::Lote).ComoLong() == kLoteAposApuracao; t.MoveNext()) {
            Lido d;
            d.l.Registro = static_cast<long>(t.Campo(L::Registro).ComoLong());
            d.l.Mes = static_cast<int>(t.Campo(L::Mes).ComoLong());
            d.l.Dia = static_cast<int>(t.Campo(L::Dia).ComoLong());
            d.l.Valor = t.Campo(L::Valor).ComoDouble();
            d.debite = static_cast<long>(t.Campo(L::Debite).ComoLong());
            d.credite = static_cast<long>(t.Campo(L::Credite).ComoLong());
            auto historico = [&](int h1, int h2) {
                std::string h = TiraEspacos(t.Campo(h1).ComoTexto());
                const std::string c = TiraEspacos(t.Campo(h2).ComoTexto());
                if (!c.empty()) h += (h.empty() ? "" : " ") + c;
                return h;
            };
            const std::string hd = d.debite ? historico(L::HstDebi1, L::HstDebi2) : std::string();
            const std::string hc = d.credite ? historico(L::HstCred1, L::HstCred2) : std::string();
            d.l.Historico = hd.empty() ? hc : hc.empty() || hc == hd ? hd : hd + " / " + hc;
            d.dividido = t.Campo(L::CentroDebi).ComoTexto() == "S" || t.Campo(L::CentroCred).ComoTexto() == "S";
            lidos.push_back(std::move(d));
        }
    });
    if (lidos.empty()) return {};
    // The split rows, for the entries that have them.
    LeTabelaAno(s, empresa, ano, moeda, "L_", db::CAT_CENTROSLAN, "Centros", [&](db::Tabela& c) {
        c.Index("PrimaryKey");
        for (Lido& d : lidos) {
            if (!d.dividido) continue;
            c.Seek("=", {d.l.Registro});
            if (c.NoMatch()) continue;
            std::vector<std::string> debito, credito;
            for (; !c.Eof() && c.Campo(CL::Lancamento).ComoLong() == d.l.Registro; c.MoveNext())
                (c.Campo(CL::Lado).ComoTexto() == "D" ? debito : credito)
                    .push_back(c.Campo(CL::Centro).ComoTexto() + " " + Format(c.Campo(CL::Valor).ComoDouble(), "#,##0.00"));
            std::vector<std::string> partes;
            if (!debito.empty()) partes.push_back("débito: " + ListaComE(debito));
            if (!credito.empty()) partes.push_back("crédito: " + ListaComE(credito));
            d.l.Divisao = partes.empty() ? std::string() : partes.size() == 1 ? partes[0] : partes[0] + "; " + partes[1];
        }
    });
    // The accounts, by their codes, from the chart of the same year.
    LeTabelaAno(s, empresa, ano, moeda, "P_", db::CAT_PLANO, "Plano", [&](db::Tabela& p) {
        p.Index("PrimaryKey");
        auto conta = [&](long codigo) -> std::string {
            if (!codigo) return {};
            p.Seek("=", {codigo});
            if (p.NoMatch()) return "reduzido " + std::to_string(codigo) + " (fora do plano)";
            return TiraEspacos(p.Campo(P::Conta).ComoTexto()) + " " + TiraEspacos(p.Campo(P::Descricao).ComoTexto());
        };
        for (Lido& d : lidos) {
            d.l.Debito = conta(d.debite);
            d.l.Credito = conta(d.credite);
        }
    });
    std::vector<LancamentoAposApuracao> r;
    for (Lido& d : lidos) r.push_back(std::move(d.l));
    std::stable_sort(r.begin(), r.end(), [](const LancamentoAposApuracao& a, const LancamentoAposApuracao& b) {
        return std::tie(a.Mes, a.Dia, a.Registro) < std::tie(b.Mes, b.Dia, b.Registro);
    });
    return r;
}

std::string TextoTirarAposApuracao(long quantidade, const std::vector<int>& meses, int ano, bool listados) {
    const bool um = quantidade == 1;
    const std::string o = um ? "o" : "os";
    const std::string lista = ListaMesesAno(meses, ano);
    const std::string quais = um ? "o lançamento" : "os " + std::to_string(quantidade) + " lançamentos";
    const std::string mes = meses.size() == 1 ? "escolha " + lista + " em Seleção > Período de lançamento, "
                                              : "para cada um desses meses, escolha-o em Seleção > Período de "
                                                "lançamento, ";
    const std::string onde = listados ? std::string(", listado") + (um ? "" : "s") + " no relatório de erros" : "";
    return "tire antes " + quais + " do lote 995 (após apuração) de " + lista + onde + ": " + mes +
           "abra o lote 995 (Processo > Lançamentos após apuração, linha do lote 995, Abrir lote), descontabilize-" + o +
           " e marque-" + o + " para exclusão (ferramentas Contabilizar/Descontabilizar e Marca/Desmarca para "
           "Deleção) e elimine-" + o + " em Ferramentas > Eliminar registros (aba Lançamentos, Mês ativo)";
}

void GravaRelatorioAposApuracao(Sessao& s, int ano, const std::vector<LancamentoAposApuracao>& lancamentos) {
    // A run whose own report is open (a diagnosis that words the way back among its findings)
    // gets the entries among its lines: opening the report afresh would take its lines away.
    const bool daExecucao = s.ArquivoErros && s.ArquivoErros->Aberto();
    if (!daExecucao) AbreRelatorioErros(s);
    try {
        GravaMensagemErros(s, kMsgRelatorioAposApuracao);
        for (const LancamentoAposApuracao& l : lancamentos) {
            std::string contas;
            if (!l.Debito.empty()) contas = "débito " + l.Debito;
            if (!l.Credito.empty()) contas += (contas.empty() ? "crédito " : ", crédito ") + l.Credito;
            std::string resto = contas;
            if (!l.Historico.empty()) resto += "; histórico: " + l.Historico;
            if (!l.Divisao.empty()) resto += "; centros de custo do " + l.Divisao;
            const std::string data = Format(l.Dia, "00") + "/" + MesAno(l.Mes, ano);
            GravaMensagemErros(s, kMsgLinhaAposApuracao, data + ", lançamento " + Format(l.Registro, "000000"),
                               Format(l.Valor, "#,##0.00"), resto);
        }
    } catch (...) {
        if (!daExecucao) FechaRelatorioErros(s);
        throw;
    }
    if (!daExecucao) FechaRelatorioErros(s);
}

void MostraRelatorioAposApuracao(Sessao& s, const CaminhoDeVolta& caminho) {
    if (caminho.AposApuracao > 0 && caminho.Listados) MostraRelatorioErros(s);
}

namespace {

// The entries of batch 995 in the months of `apuracoes`, written to the error report (`listados`
// false when that failed: the failure is reported); none when they cannot be read (the undo's own
// refusal then names them).
std::vector<LancamentoAposApuracao> AposApuracaoDosMeses(Sessao& s, int empresa, int ano, int moeda,
                                                         const std::vector<ApuracaoLote992>& apuracoes, bool& listados) {
    listados = false;
    std::vector<LancamentoAposApuracao> todos, r;
    try {
        todos = LancamentosAposApuracao(s, empresa, ano, moeda);
    } catch (const std::exception&) {
        return {};
    }
    for (const LancamentoAposApuracao& l : todos)
        if (std::any_of(apuracoes.begin(), apuracoes.end(), [&](const ApuracaoLote992& a) { return a.Mes == l.Mes; }))
            r.push_back(l);
    if (r.empty()) return r;
    try {
        GravaRelatorioAposApuracao(s, ano, r);
        listados = true;
    } catch (const std::exception& e) {
        apoio::Registra(s, apoio::NumeroErro(e), e.what());
    }
    return r;
}

std::vector<int> MesesDe(const std::vector<LancamentoAposApuracao>& lancamentos) {
    std::vector<int> meses;
    for (const LancamentoAposApuracao& l : lancamentos)
        if (meses.empty() || meses.back() != l.Mes) meses.push_back(l.Mes);
    return meses;
}

}  // namespace

CaminhoDeVolta TirarAposApuracao(Sessao& s, int ano, const std::vector<ApuracaoLote992>& apuracoes) {
    return TirarAposApuracao(s, s.FonteAtual, ano, s.MoedaAtual, apuracoes);
}

CaminhoDeVolta TirarAposApuracao(Sessao& s, int empresa, int ano, int moeda, const std::vector<ApuracaoLote992>& apuracoes) {
    CaminhoDeVolta r;
    const std::vector<LancamentoAposApuracao> apos = AposApuracaoDosMeses(s, empresa, ano, moeda, apuracoes, r.Listados);
    if (apos.empty()) return r;
    r.AposApuracao = static_cast<long>(apos.size());
    r.Texto = TextoTirarAposApuracao(r.AposApuracao, MesesDe(apos), ano, r.Listados);
    return r;
}

CaminhoDeVolta DesfazerApuracoes(Sessao& s, int ano, const std::vector<ApuracaoLote992>& desfazer, const std::string& menu) {
    return DesfazerApuracoes(s, s.FonteAtual, ano, s.MoedaAtual, desfazer, menu);
}

CaminhoDeVolta DesfazerApuracoes(Sessao& s, int empresa, int ano, int moeda, const std::vector<ApuracaoLote992>& desfazer,
                                 const std::string& menu) {
    if (desfazer.empty()) return {};
    CaminhoDeVolta r = TirarAposApuracao(s, empresa, ano, moeda, desfazer);
    const std::string datas = DatasApuracoesADesfazer(desfazer, ano);
    const std::string lista = desfazer.size() == 1 ? " a apuração de " + datas : ", nesta ordem, as apurações de " + datas;
    r.Texto = (r.AposApuracao ? r.Texto + "; depois desfaça" : std::string("desfaça antes")) + lista + " (" + menu + ")";
    return r;
}

std::string FazerDeNovo(const std::vector<ApuracaoLote992>& refazer, int ano) {
    std::vector<ApuracaoLote992> invertidas(refazer.rbegin(), refazer.rend());
    const std::string datas = DatasApuracoesADesfazer(invertidas, ano);
    const std::string quais = refazer.size() == 1 ? "faça de novo a apuração de " : "faça de novo, nesta ordem, as apurações de ";
    return quais + datas + " (Processo > Apuração de resultado)";
}

std::string DigitarDeNovo(const CaminhoDeVolta& c) {
    if (c.AposApuracao <= 0) return {};
    const bool um = c.AposApuracao == 1;
    return std::string("; por fim, digite de novo no lote 995 ") + (um ? "o lançamento" : "os lançamentos") +
           (c.Listados ? (um ? " listado" : " listados") : (um ? " tirado" : " tirados"));
}

CaminhoDeVolta MontaCaminhoDeVolta(Sessao& s, int ano, const std::array<bool, 13>& fechados,
                                   const std::vector<ApuracaoLote992>& apuracoes, const std::vector<int>& abrir,
                                   const std::string& quais, const std::string& feito, const ApuracaoLote992* aFazer) {
    return MontaCaminhoDeVolta(s, s.FonteAtual, ano, s.MoedaAtual, fechados, apuracoes, abrir, quais, feito, aFazer);
}

CaminhoDeVolta MontaCaminhoDeVolta(Sessao& s, int empresa, int ano, int moeda, const std::array<bool, 13>& fechados,
                                   const std::vector<ApuracaoLote992>& apuracoes, const std::vector<int>& abrir,
                                   const std::string& quais, const std::string& feito, const ApuracaoLote992* aFazer) {
    CaminhoDeVolta r;
    const std::string cadeado = " pelo cadeado do período (Seleção > Período de lançamento)";
    if (abrir.empty()) {
        r.Texto = "abra " + quais + cadeado;
        return r;
    }
    const int ultimo = *std::max_element(abrir.begin(), abrir.end());
    const std::vector<ApuracaoLote992> prendem = ApuracoesQuePrendem(apuracoes, ultimo);
    if (prendem.empty()) {
        r.Texto = "abra " + quais + cadeado;
        return r;
    }
    r = DesfazerApuracoes(s, empresa, ano, moeda, prendem, "Processo > Apuração de resultado > Desapuração");
    // Made again, the earliest first: the closings undone, and the one asked for in its month.
    std::vector<ApuracaoLote992> refazer = prendem;
    if (aFazer) {
        auto mesmo = std::find_if(refazer.begin(), refazer.end(),
                                  [&](const ApuracaoLote992& a) { return a.Mes == aFazer->Mes; });
        if (mesmo != refazer.end()) *mesmo = *aFazer;
        else refazer.push_back(*aFazer);
        std::sort(refazer.begin(), refazer.end(),
                  [](const ApuracaoLote992& a, const ApuracaoLote992& b) { return a.Mes < b.Mes; });
    }
    // A closing needs its month and every later one open.
    std::vector<int> meses = abrir;
    for (int m = std::max(refazer.front().Mes, 1); m <= 12; ++m)
        if (fechados[static_cast<size_t>(m)] && std::find(meses.begin(), meses.end(), m) == meses.end()) meses.push_back(m);
    std::sort(meses.begin(), meses.end());
    std::vector<int> pedidos = abrir;
    std::sort(pedidos.begin(), pedidos.end());
    const std::string nomeados = meses == pedidos ? quais
                                 : meses.size() == 1 ? "o mês " + ListaMesesAno(meses, ano)
                                                     : "os meses " + ListaMesesAno(meses, ano);
    r.Texto += "; depois abra " + nomeados + cadeado + " e" + feito + " " + FazerDeNovo(refazer, ano) +
               DigitarDeNovo(r);
    return r;
}

CaminhoDeVolta CaminhoDeVoltaSessao(Sessao& s, const std::vector<int>& abrir, const std::string& quais,
                                    const std::string& feito, const ApuracaoLote992* aFazer) {
    return MontaCaminhoDeVolta(s, s.AnoAtual, s.MesesFechados, ApuracoesDaSessao(s), abrir, quais, feito, aFazer);
}

std::string CaminhoMesesFechados(Sessao& s, const std::vector<int>& abrir, const std::string& quais) {
    return CaminhoDeVoltaSessao(s, abrir, quais).Texto;
}

CaminhoDeVolta CaminhoDeVoltaDestino(Sessao& s, int empresa, int ano, int moeda, const std::vector<int>& fechados,
                                     const std::string& feito) {
    std::vector<ApuracaoLote992> apuracoes;
    try {
        apuracoes = ApuracoesLote992(s, empresa, ano, moeda);
    } catch (const std::exception&) {
        return {};
    }
    std::array<bool, 13> padlocks{};
    std::vector<int> abrir;
    for (int m : fechados)
        if (m >= 1 && m <= 12) {
            padlocks[static_cast<size_t>(m)] = true;
            abrir.push_back(m);
        }
    const std::string quais = abrir.size() == 1 ? "o mês " + ListaMesesAno(abrir, ano) : "os meses " + ListaMesesAno(abrir, ano);
    CaminhoDeVolta c = MontaCaminhoDeVolta(s, empresa, ano, moeda, padlocks, apuracoes, abrir, quais, feito);
    if (c.AposApuracao <= 0) return {};
    return c;
}

std::string TextoAposApuracaoBloqueia(const std::string& onde, const std::string& caminho) {
    return MontaTextoMensagem(kMsgAposApuracaoBloqueia, onde, caminho);
}

void MostraRecusaComCaminho(Sessao& s, int numero, const std::string& t1, const std::string& t2, const std::string& t3,
                            const std::string& onde, const CaminhoDeVolta& caminho) {
    if (caminho.AposApuracao <= 0) {
        apoio::Mostra(s, numero, t1, t2, t3);
        return;
    }
    apoio::Mostra(s, kMsgRecusaComAposApuracao, MontaTextoMensagem(numero, t1, t2, t3),
                  TextoAposApuracaoBloqueia(onde, caminho.Texto));
    MostraRelatorioAposApuracao(s, caminho);
}

// ---------------------------------------------------------------- the guard

int MensagemMesFechado(const Sessao& sessao, bool soEsteMes, int mes) {
    if (mes < 1) mes = sessao.MesAtual;
    if (mes > 12) throw std::out_of_range("VerificaMesFechado: mês " + std::to_string(mes));
    // The month itself closed is said as such: "a later month" would name a month that is open.
    if (sessao.MesesFechados[static_cast<size_t>(mes)]) return 1461;
    if (soEsteMes) return 0;
    for (int m = mes + 1; m <= 12; ++m)
        if (sessao.MesesFechados[static_cast<size_t>(m)]) return 1460;
    return 0;
}

bool VerificaMesFechado(Sessao& sessao, bool soEsteMes, int mes, bool semMensagem) {
    // Another station may have closed a month since this one loaded the period: the padlocks as
    // stored join the session's before every change is judged (a month reopened elsewhere stays
    // closed here until the period is loaded again, the safe side).
    const int mensagem = MesFechadoNaEscrita(sessao, soEsteMes, mes);
    if (mensagem == 0) return false;
    if (!semMensagem) MostraMensagemMesFechado(sessao, mensagem, mes, soEsteMes);
    return true;
}

namespace {

struct TextosRecusa {
    std::array<std::string, 3> textos;
    CaminhoDeVolta caminho;
};

TextosRecusa MontaTextosMesFechado(Sessao& s, int mensagem, int mes, bool soEsteMes) {
    if (mes < 1) mes = s.MesAtual;
    mes = std::clamp(mes, 1, 12);
    const std::string mesAno = MesAno(mes, s.AnoAtual);
    if (mensagem == 1460) {
        // The later closed months: the change carries into them.
        const std::vector<int> fechados = FechadosDe(s, mes + 1, 12);
        const CaminhoDeVolta c = CaminhoDeVoltaSessao(s, fechados, fechados.size() == 1 ? "esse mês" : "esses meses");
        return {{ListaMesesAno(fechados, s.AnoAtual), mesAno, c.Texto}, c};
    }
    if (mensagem == 1461) {
        // The month itself, and for a change that carries on every closed month after it.
        std::vector<int> abrir = soEsteMes ? std::vector<int>{mes} : FechadosDe(s, mes, 12);
        if (abrir.empty()) abrir.push_back(mes);
        const std::string quais = abrir.size() == 1 ? "o mês" : "os meses " + ListaMesesAno(abrir, s.AnoAtual);
        const CaminhoDeVolta c = CaminhoDeVoltaSessao(s, abrir, quais);
        return {{mesAno, c.Texto, ""}, c};
    }
    return {};
}

}  // namespace

std::array<std::string, 3> TextosMensagemMesFechado(Sessao& s, int mensagem, int mes, bool soEsteMes) {
    return MontaTextosMesFechado(s, mensagem, mes, soEsteMes).textos;
}

void MostraMensagemMesFechado(Sessao& sessao, int mensagem, int mes) {
    MostraMensagemMesFechado(sessao, mensagem, mes, false);
}

void MostraMensagemMesFechado(Sessao& sessao, int mensagem, int mes, bool soEsteMes) {
    if (mensagem == 0) return;
    const TextosRecusa t = MontaTextosMesFechado(sessao, mensagem, mes, soEsteMes);
    apoio::Mostra(sessao, mensagem, t.textos[0], t.textos[1], t.textos[2]);
    MostraRelatorioAposApuracao(sessao, t.caminho);
}

void MostraMensagemMesesFechadosAno(Sessao& s, int mes) {
    std::vector<int> fechados = mes >= 1 && mes <= 12 ? FechadosDe(s, mes, mes) : FechadosDe(s, 1, 12);
    if (fechados.empty() && mes >= 1 && mes <= 12) fechados.push_back(mes);
    const CaminhoDeVolta c = CaminhoDeVoltaSessao(s, fechados, fechados.size() == 1 ? "esse mês" : "esses meses",
                                                  ", executado o processo,");
    apoio::Mostra(s, 1463, fechados.empty() ? std::string() : ListaMesesAno(fechados, s.AnoAtual), c.Texto);
    MostraRelatorioAposApuracao(s, c);
}

}  // namespace ledra
