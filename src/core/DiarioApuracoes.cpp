/*
 * Looks up closing and after-closing entries, account balances and closing groups in a company's
 * yearly journal and chart. Every look-up goes through LeTabelaAno, which finds the file, opens
 * the table, hands it to a callback and closes what it opened; the callbacks fill locals captured
 * by reference, so an absent file or table leaves the starting value (empty list, zero) as the
 * answer. Inside a callback an index is chosen first, then a seek, then a walk that stops at the
 * first row outside the wanted key. The months found by ApuracoesLote992 feed GruposDasApuracoes,
 * whose groups feed DestinosDasApuracoes.
 */
#include "core/DiarioApuracoes.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>

#include "core/Centavos.h"
#include "core/Textos.h"
#include "data/Abertura.h"
#include "data/CamposTabelas.h"
#include "data/CatalogoTabelas.h"
#include "data/Empresa.h"
#include "platform/Caminhos.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/text/Formato.h"

namespace ledra {

namespace fs = std::filesystem;

namespace {

constexpr int kLote992 = 992;

// The open database of the session at `caminho`, if any: a file already attached is read through
// it (attaching it twice is not possible, and closing it would take it from its owner).
std::shared_ptr<db::Banco> BancoAberto(Sessao& s, const fs::path& caminho) {
    // Without a connection there is nothing attached to find; LeTabelaAno raises its own error for
    // that case.
    if (!s.Conexao) return nullptr;
    for (const auto& b : s.Conexao->Bancos()) {
        if (!b || !b->Aberto()) continue;
        std::error_code ec;
        // Compares the files themselves, not the spelling of their paths, so another way of
        // writing the same path still matches. With the error code, a comparison that fails counts
        // as different instead of throwing.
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
    // The batch is tested again because the later ">" seek, once the months of 992 run out, can
    // land on a row of a higher batch.
    while (!t.NoMatch() && t.Campo("Lote").ComoLong() == kLote992) {
        const db::Valor m = t.Campo("Mês");
        const db::Valor d = t.Campo("Dia");
        const long long mes = m.Nulo() ? 0 : m.ComoLong();
        // An entry without a month cannot be placed: it counts as the earliest month.
        const int lido = mes < 1 ? 1 : static_cast<int>(std::min<long long>(mes, 12));
        // An entry without a month and one of January both read as month 1; the comparison with
        // the last month added keeps a single element, with the day of the one met first. A null
        // month followed by months 1 and 3 gives months 1 and 3.
        if (r.empty() || r.back().Mes != lido) r.push_back({lido, d.Nulo() ? 0 : static_cast<int>(d.ComoLong())});
        // Months of 12 or more are all listed as 12, so nothing further on could add an element.
        if (mes >= 12) break;
        // Seeks past the month as stored, not as clamped: after a null month the key is 0, so
        // January is still visited. Each seek moves beyond the month just read, which is what ends
        // the loop.
        t.Seek(">", {kLote992, static_cast<int>(std::max<long long>(mes, 0))});
    }
    return r;
}

}  // namespace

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
    // The absence of the file is settled before the connection is looked at: a session without a
    // connection gets an exception only when there is something to read.
    if (!fs::is_regular_file(arquivo, ec)) return;
    if (!s.Conexao) throw std::runtime_error("sessão sem conexão");

    std::shared_ptr<db::Banco> banco = BancoAberto(s, arquivo);
    // Remembers who opened the database. Both the normal and the failing path close it only when
    // it was opened here, so the session's own database stays open.
    const bool proprio = !banco;
    if (proprio) banco = s.Conexao->AbreBanco(arquivo, false);
    try {
        if (banco->ExisteTabela(tabela)) {
            std::shared_ptr<db::Tabela> t = banco->AbreTabela(catalogo, tabela);
            try {
                le(*t);
            } catch (...) {
                // The table is closed before its database, and the exception goes on to the outer
                // handler, which closes the database in turn.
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

// Gives callers outside this source a plain function over the template. `le` runs during the call,
// once at most, and must not keep the table, which is closed on return.
void LeTabelaDoAno(Sessao& s, int empresa, int ano, int moeda, const char* prefixo, int catalogo, const char* tabela,
                   const std::function<void(db::Tabela&)>& le) {
    LeTabelaAno(s, empresa, ano, moeda, prefixo, catalogo, tabela, le);
}

std::vector<ApuracaoLote992> ApuracoesLote992(Sessao& s, int empresa, int ano, int moeda) {
    std::vector<ApuracaoLote992> datas;
    LeTabelaAno(s, empresa, ano, moeda, "L_", db::CAT_LANCAMENTOS, "Lançamentos",
                [&](db::Tabela& t) { datas = DatasLote992(t); });
    return datas;
}

int PrimeiroMesLote992(Sessao& s, int empresa, int ano, int moeda) {
    const std::vector<ApuracaoLote992> datas = ApuracoesLote992(s, empresa, ano, moeda);
    // The list is in month order, so its first element is the earliest; its months are clamped to
    // 1 to 12, so 0 cannot be mistaken for one.
    return datas.empty() ? 0 : datas.front().Mes;
}

// ---------------------------------------------------------------- the entries of batch 995

std::vector<LancamentoAposApuracao> LancamentosAposApuracao(Sessao& s, int empresa, int ano, int moeda, bool textos) {
    namespace L = db::campos::Lancamentos;
    namespace CL = db::campos::CentrosLan;
    namespace P = db::campos::Plano;
    // An entry being assembled, with what the later passes need: the account codes to look up in
    // the chart and whether split rows have to be sought. Only `l` is returned.
    struct Lido {
        LancamentoAposApuracao l;
        long debite = 0, credite = 0;
        bool dividido = false;
    };
    std::vector<Lido> lidos;
    LeTabelaAno(s, empresa, ano, moeda, "L_", db::CAT_LANCAMENTOS, "Lançamentos", [&](db::Tabela& t) {
        t.Index("LoteMêsDia");
        // Seeks by the batch alone, the first field of the index, so the walk starts at the
        // batch's first month and day.
        t.Seek(">=", {kLoteAposApuracao});
        for (; !t.NoMatch() && !t.Eof() && t.Campo(L::Lote).ComoLong() == kLoteAposApuracao; t.MoveNext()) {
            Lido d;
            auto texto = [&](int campo) {
                const db::Valor v = t.Campo(campo);
                return v.Nulo() ? std::string() : TiraEspacos(v.ComoTexto());
            };
            auto numero = [&](int campo) {
                const db::Valor v = t.Campo(campo);
                return v.Nulo() ? 0L : static_cast<long>(v.ComoLong());
            };
            d.l.Registro = numero(L::Registro);
            d.l.Mes = static_cast<int>(numero(L::Mes));
            d.l.Dia = static_cast<int>(numero(L::Dia));
            d.l.Valor = t.Campo(L::Valor).Nulo() ? 0 : t.Campo(L::Valor).ComoDouble();
            d.debite = numero(L::Debite);
            d.credite = numero(L::Credite);
            d.l.CodigoDebito = d.debite;
            d.l.CodigoCredito = d.credite;
            d.l.Contabilizado = texto(L::Contabilizado) == "S";
            d.l.Deletado = texto(L::Deletado) == "S";
            // The light reading stops here: the texts keep their defaults and `dividido` stays
            // false.
            if (!textos) {
                lidos.push_back(std::move(d));
                continue;
            }
            d.l.Documento = texto(L::Documento);
            // Histories are read only for a side that has an account: places 1 and 2 belong to the
            // debit, 3 and 4 to the credit.
            if (d.debite) {
                d.l.Historico[1] = texto(L::HstDebi1);
                d.l.Historico[2] = texto(L::HstDebi2);
            }
            if (d.credite) {
                d.l.Historico[3] = texto(L::HstCred1);
                d.l.Historico[4] = texto(L::HstCred2);
            }
            d.l.Participante = numero(L::Participante);
            // One flag serves both sides; the split rows themselves tell which side they belong
            // to.
            d.dividido = texto(L::CentroDebi) == "S" || texto(L::CentroCred) == "S";
            lidos.push_back(std::move(d));
        }
    });
    // With no entries, the splits and the chart are not opened at all.
    if (lidos.empty()) return {};
    // The split rows, for the entries that have them.
    if (textos) LeTabelaAno(s, empresa, ano, moeda, "L_", db::CAT_CENTROSLAN, "Centros", [&](db::Tabela& c) {
        c.Index("PrimaryKey");
        for (Lido& d : lidos) {
            if (!d.dividido) continue;
            // The key is the entry's number alone, so the seek stops at its first split row and
            // the loop below takes the following ones until the number changes. A row whose side
            // is not "D" goes to the credit.
            c.Seek("=", {d.l.Registro});
            if (c.NoMatch()) continue;
            std::vector<std::string> debito, credito;
            for (; !c.Eof() && c.Campo(CL::Lancamento).ComoLong() == d.l.Registro; c.MoveNext())
                (c.Campo(CL::Lado).ComoTexto() == "D" ? debito : credito)
                    .push_back(TiraEspacos(c.Campo(CL::Centro).ComoTexto()) + " " +
                               Format(c.Campo(CL::Valor).ComoDouble(), "#,##0.00"));
            // Joins with "; " between parts and none at the ends: two parts X and Y give "X; Y",
            // and no parts give an empty text.
            auto junta = [](const std::vector<std::string>& partes) {
                std::string r;
                for (const std::string& p : partes) r += (r.empty() ? "" : "; ") + p;
                return r;
            };
            d.l.CentrosDebito = junta(debito);
            d.l.CentrosCredito = junta(credito);
        }
    });
    // The accounts, by their codes, from the chart of the same year.
    if (textos) LeTabelaAno(s, empresa, ano, moeda, "P_", db::CAT_PLANO, "Plano", [&](db::Tabela& p) {
        p.Index("PrimaryKey");
        // Code 0 means the side has no account and gives an empty text. A code absent from the
        // chart is still named, so code 57 reads "reduzido 57 (fora do plano)".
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
    // The index orders by month and day; the number is added here to settle entries of the same
    // day. A null month or day was read as 0 and so comes first.
    std::stable_sort(r.begin(), r.end(), [](const LancamentoAposApuracao& a, const LancamentoAposApuracao& b) {
        return std::tie(a.Mes, a.Dia, a.Registro) < std::tie(b.Mes, b.Dia, b.Registro);
    });
    return r;
}

bool ValoresDoDia::Quer(double valor) const {
    if (Todos) return true;
    // Any amount within a cent of one asked for: the caller compares to the cent as it rounds.
    const long long c = ledra::Centavos(valor);
    // With 10.00 asked for, the set holds 1000: an amount of 10.01 gives 1001 and is kept through
    // c - 1, while 10.02 gives 1002 and is refused.
    return Centavos.count(c) || Centavos.count(c - 1) || Centavos.count(c + 1);
}

// Equal amounts merge in the set, so joining one twice changes nothing.
void ValoresDoDia::Junta(double valor) { Centavos.insert(ledra::Centavos(valor)); }

std::vector<LancamentoAposApuracao> LancamentosComunsDosDias(Sessao& s, int empresa, int ano, int moeda,
                                                             const std::map<std::pair<int, int>, ValoresDoDia>& dias) {
    namespace L = db::campos::Lancamentos;
    std::vector<LancamentoAposApuracao> r;
    if (dias.empty()) return r;
    LeTabelaAno(s, empresa, ano, moeda, "L_", db::CAT_LANCAMENTOS, "Lançamentos", [&](db::Tabela& t) {
        if (t.Vazia()) return;
        t.Index("MêsDiaLote");
        // The map runs in month and day order, so the result comes out in that order without a
        // sort.
        for (const auto& [dia_, valores] : dias) {
            const auto& [mes, dia] = dia_;
            // A day that asks for no amount could keep no row, so its seek is spared.
            if (!valores.Todos && valores.Centavos.empty()) continue;
            // Only month and day are given, so the walk begins at the day's first batch; the test
            // inside the loop ends it when the day changes.
            t.Seek(">=", {db::Valor(mes), db::Valor(dia)});
            for (; !t.NoMatch() && !t.Eof(); t.MoveNext()) {
                if (t.Campo(L::Mes).ComoLong() != mes || t.Campo(L::Dia).ComoLong() != dia) break;
                const long lote = static_cast<long>(t.Campo(L::Lote).ComoLong());
                if (lote == kLoteAposApuracao || lote == kLote992) continue;
                const double valor = t.Campo(L::Valor).Nulo() ? 0 : t.Campo(L::Valor).ComoDouble();
                if (!valores.Quer(valor)) continue;
                auto numero = [&](int campo) {
                    const db::Valor v = t.Campo(campo);
                    return v.Nulo() ? 0L : static_cast<long>(v.ComoLong());
                };
                auto texto = [&](int campo) {
                    const db::Valor v = t.Campo(campo);
                    return v.Nulo() ? std::string() : TiraEspacos(v.ComoTexto());
                };
                // Fields not set below, such as the document and the histories, keep their
                // defaults.
                LancamentoAposApuracao l;
                l.Registro = numero(L::Registro);
                l.Mes = mes;
                l.Dia = dia;
                l.Valor = valor;
                l.CodigoDebito = numero(L::Debite);
                l.CodigoCredito = numero(L::Credite);
                l.Contabilizado = texto(L::Contabilizado) == "S";
                l.Deletado = texto(L::Deletado) == "S";
                r.push_back(std::move(l));
            }
        }
    });
    return r;
}

std::map<int, GrupoDaApuracao> GruposDasApuracoes(Sessao& s, int empresa, int ano, int moeda,
                                                  const std::vector<ApuracaoLote992>& apuracoes) {
    std::map<int, GrupoDaApuracao> r;
    if (apuracoes.empty()) return r;
    // Read once, before the tables are opened, and used for all the closings.
    const FaixaDigitada digitada = LeFaixaDigitada(s);
    LeTabelaAno(s, empresa, ano, moeda, "L_", db::CAT_LANCAMENTOS, "Lançamentos", [&](db::Tabela& t) {
        // The chart is opened inside the journal's callback because LeGrupoDaApuracao needs both
        // tables at once. If either is absent, the result stays empty.
        LeTabelaAno(s, empresa, ano, moeda, "P_", db::CAT_PLANO, "Plano", [&](db::Tabela& p) {
            for (const ApuracaoLote992& a : apuracoes) {
                // The month's closing day: that of its last entry of batch 992.
                int dia = a.Dia;
                // Chosen again for each closing, since the same table is handed to
                // LeGrupoDaApuracao at the end of the previous turn.
                t.Index("LoteMêsDia");
                t.Seek(">=", {db::Valor(kLote992), db::Valor(a.Mes)});
                for (; !t.NoMatch() && !t.Eof(); t.MoveNext()) {
                    if (t.Campo("Lote").ComoLong() != kLote992 || t.Campo("Mês").ComoLong() != a.Mes) break;
                    const db::Valor d = t.Campo("Dia");
                    // Starts from the first entry's day and only grows: entries on days 28 and 31
                    // give 31. When the closing's only entry has no month, no row matches and the
                    // day found by ApuracoesLote992 stands.
                    if (!d.Nulo()) dia = std::max(dia, static_cast<int>(d.ComoLong()));
                }
                r[a.Mes] = LeGrupoDaApuracao(t, p, a.Mes, dia, digitada);
            }
        });
    });
    return r;
}

double SaldoDaContaPor(Sessao& s, int empresa, int ano, int moeda, long conta,
                       const std::function<int(long mes, long dia, long lote, long registro)>& conta_) {
    namespace L = db::campos::Lancamentos;
    namespace P = db::campos::Plano;
    double saldo = 0;
    LeTabelaAno(s, empresa, ano, moeda, "P_", db::CAT_PLANO, "Plano", [&](db::Tabela& p) {
        p.Index("PrimaryKey");
        p.Seek("=", {db::Valor(conta)});
        // An account missing from the chart has an opening of zero, but its journal lines are
        // still summed below.
        if (p.NoMatch()) return;
        // The opening is kept on the account's own side.
        const double abertura = p.Campo(P::SaldoInicial).Nulo() ? 0 : p.Campo(P::SaldoInicial).ComoDouble();
        // Debits weigh negative in the result, so a debit account's opening changes sign: an
        // opening of 100 with debits of 50 and credits of 30 gives -100 - 50 + 30 = -120.
        saldo = TiraEspacos(p.Campo(P::Natureza).ComoTexto()) == "D" ? -abertura : abertura;
    });
    LeTabelaAno(s, empresa, ano, moeda, "L_", db::CAT_LANCAMENTOS, "Lançamentos", [&](db::Tabela& t) {
        if (t.Vazia()) return;
        // One walk for each side, each over the index that begins with that side's account. A line
        // with the same account on both sides is met twice and, if both count, cancels out.
        for (const bool debito : {true, false}) {
            t.Index(debito ? "DebiMêsDia" : "CredMêsDia");
            t.Seek(">=", {db::Valor(conta)});
            for (; !t.NoMatch() && !t.Eof(); t.MoveNext()) {
                if (t.Campo(debito ? L::Debite : L::Credite).ComoLong() != conta) break;
                const long m = static_cast<long>(t.Campo(L::Mes).ComoLong());
                const long d = t.Campo(L::Dia).Nulo() ? 0 : static_cast<long>(t.Campo(L::Dia).ComoLong());
                const int c = conta_(m, d, static_cast<long>(t.Campo(L::Lote).ComoLong()),
                                     static_cast<long>(t.Campo(L::Registro).ComoLong()));
                // Ends only the current side; the credit walk still starts from its first line.
                // The callback must therefore keep answering -1 for later dates, or lines after
                // the break would be lost.
                if (c < 0) break;
                // The callback is asked before the deletion mark is looked at, so it also receives
                // deleted lines.
                if (c == 0 || t.Campo(L::Deletado).ComoTexto() == "S") continue;
                const std::string lado = t.Campo(L::DebCred).ComoTexto();
                // "A" counts on both sides, while "D" or "C" counts only in the walk of its own
                // side: a line marked "C" is passed over in the debit walk even when its debit
                // account matches.
                if (lado != "A" && lado != (debito ? "D" : "C")) continue;
                const double v = t.Campo(L::Valor).Nulo() ? 0 : t.Campo(L::Valor).ComoDouble();
                saldo += debito ? -v : v;
            }
        }
    });
    return saldo;
}

double SaldoDaContaNoDia(Sessao& s, int empresa, int ano, int moeda, long conta, int mes, int dia) {
    return SaldoDaContaPor(s, empresa, ano, moeda, conta, [&](long m, long d, long lote, long) {
        // For 15 March, a line of 16 March or 1 April answers -1, one of batch 995 on the 15th
        // answers 0, and one of any other batch that day, 992 included, answers 1.
        if (m > mes || (m == mes && d > dia)) return -1;
        // The journal as typed, posted or not; those of batch 995 of the day are the caller's to
        // weigh, one by one.
        return m == mes && d == dia && lote == kLoteAposApuracao ? 0 : 1;
    });
}

std::map<int, std::set<long>> DestinosDasApuracoes(const std::map<int, GrupoDaApuracao>& grupos) {
    std::map<int, std::set<long>> r;
    // The set sorts the destinations and drops repeats. A month whose group has none still gets an
    // entry, with an empty set.
    for (const auto& [mes, g] : grupos) r[mes] = std::set<long>(g.Destinos.begin(), g.Destinos.end());
    return r;
}

}  // namespace ledra
