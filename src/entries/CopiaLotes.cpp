/*
 * Copies entry batches of the current month, covers alone or with entries and their cost centre
 * splits, into another month. LinhasCopia turns the selection into lines, VerificaCopia refuses
 * bad ones, and ExecutaCopia runs that check, asks, and judges the stored data again inside the
 * transaction. There it reads everything into memory before writing anything, so the batches go in
 * together or not at all. Refusals inside the transaction travel as exceptions, so that messages
 * appear after the rollback. Each line's Status tells the caller what was found for it.
 */
#include "entries/CopiaLotes.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <map>
#include <optional>

#include "core/Datas.h"
#include "core/MesFechado.h"
#include "core/MesFechadoEscrita.h"
#include "core/Numeros.h"
#include "core/Textos.h"
#include "data/CamposTabelas.h"
#include "data/InicioEscrita.h"
#include "data/Localiza.h"
#include "entries/CapasLote.h"
#include "platform/RegistroErros.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/text/Formato.h"

namespace ledra {

namespace {

namespace lan = db::campos::Lancamentos;
namespace clan = db::campos::CentrosLan;
namespace capa = db::campos::CapaLote;

// Shown when reading or writing fails; the next one when no chosen batch has a cover to copy.
constexpr int kMensagemFalhaCopia = 5060;
constexpr int kMensagemNadaCopiado = 5061;

// Without a message service the answer is RespostaOk, so the question in ExecutaCopia counts as
// accepted and the copy goes on.
int Mostra(Sessao& s, int numero, const std::string& t1 = "", const std::string& t2 = "",
           const std::string& t3 = "") {
    return s.Mensagens ? s.Mensagens->MostraMensagem(numero, t1, t2, t3) : RespostaOk;
}
// The check's messages carry the marker and "0", "0".
void MostraVerificacao(Sessao& s, int numero, const std::string& marca = "") { Mostra(s, numero, marca, "0", "0"); }

std::string Tres(int n) { return Format(static_cast<double>(n), "000"); }

// Held as raw db::Valor, so the fields go back into the table without any conversion.
struct DivisaoCopia {
    db::Valor lado, centro, valor;
};
struct LancamentoCopia {
    int dia = 0;
    // Position 0 is lan::Documento; the write loop finds a field again by subtracting that
    // constant.
    std::vector<db::Valor> campos;  // Documento ... Usuario
    std::vector<DivisaoCopia> divisao;
};
// One destination batch as it will be written; destino repeats capa.Lote and serves as the sort
// key.
struct CapaCopia {
    int destino = 0;
    RegistroCapa capa;
    std::vector<LancamentoCopia> lancamentos;
};

// The entries of batch `lote` in month `mes`: the first one's row is current when there is one.
bool PrimeiroLancamento(db::Tabela& t, int lote, int mes) {
    // The index must be set before the Seek. Only batch and month are given, so the match is on
    // the leading keys and MoveNext then walks the batch's entries.
    t.Index("LoteMêsDia");
    t.Seek("=", {db::Valor(lote), db::Valor(mes)});
    return !t.NoMatch();
}
bool MesmoLote(db::Tabela& t, int lote, int mes) {
    // End of table is tested first, as there is no current row to read once MoveNext has passed
    // the last entry.
    return !t.Eof() && t.Campo(lan::Lote).ComoLong() == lote && t.Campo(lan::Mes).ComoLong() == mes;
}

}  // namespace

// Each line starts with its destination equal to its origin, since the same number in another
// month is the usual wish. Batches marked "S" or numbered outside 0 to kMaiorLoteUsuario are left
// out.
std::vector<LinhaCopia> LinhasCopia(const std::vector<std::pair<int, std::string>>& selecionados) {
    std::vector<LinhaCopia> linhas;
    for (const auto& [lote, marca] : selecionados)
        if (lote >= 0 && lote <= kMaiorLoteUsuario && marca != "S") linhas.push_back({lote, lote, ""});
    return linhas;
}

int DestinoDigitado(std::string_view texto, int origem) {
    const double v = NumeroInicial(PontoDecimal(TiraEspacos(texto)));
    const long n = static_cast<long>(Arredondado(v, 0));
    // Zero, negative and too large numbers all fall back to the origin number, so the typed text
    // never yields an invalid new destination.
    if (n < 1 || n > kMaiorLoteUsuario) return origem;
    return static_cast<int>(n);
}

std::vector<int> MesesDestino(int mesAtual) {
    std::vector<int> meses;
    for (int m = 1; m <= 12; ++m)
        if (m != mesAtual) meses.push_back(m);
    return meses;
}

// November proposes 12, December wraps to 1; the year does not change, as ExecutaCopia works with
// the session's AnoAtual.
int MesDestinoInicial(int mesAtual) { return mesAtual >= 12 ? 1 : mesAtual + 1; }

namespace {

// The check's refusal: its message, the marker it carries, and whether the lookup's 1147 comes
// first (an origin batch without entries).
struct RecusaCopia {
    // The message number is kept rather than shown, because one caller is inside a transaction
    // where an open box would hold up other stations.
    int numero = 0;
    std::string marca;
    bool semLancamentos = false;
};

void MostraRecusa(Sessao& s, const RecusaCopia& r) {
    if (r.semLancamentos) Mostra(s, 1147);
    MostraVerificacao(s, r.numero, r.marca);
}

// The part of the check that reads what is stored (the destination covers, the origin batches'
// entries), quiet: the refusal, or nothing. Status markers are written into `linhas`.
std::optional<RecusaCopia> JulgaArmazenado(Sessao& sessao, int mesDestino, bool somenteCapas,
                                           std::vector<LinhaCopia>& linhas) {
    // Stops at the first destination whose cover already exists in the target month; a copy never
    // merges into an existing batch.
    for (LinhaCopia& l : linhas) {
        if (LocalizaCapaLote(sessao, 1, mesDestino, l.Destino, true)) {
            l.Status = "Igual";
            return RecusaCopia{1379, "", false};
        }
    }
    // With covers alone the entries are not copied, so their state does not matter.
    if (somenteCapas) return std::nullopt;
    db::Tabela& t = *sessao.Fonte.TabLancamentos;
    const int mes = sessao.MesAtual;
    for (LinhaCopia& l : linhas) {
        if (!PrimeiroLancamento(t, l.Origem, mes)) {
            l.Status = "Vazio";
            return RecusaCopia{1380, "", true};
        }
        // The whole batch is walked: a single entry marked "S" refuses the copy, not only that
        // entry.
        for (; MesmoLote(t, l.Origem, mes); t.MoveNext()) {
            if (t.Campo(lan::Deletado).ComoTexto() == "S") {
                l.Status = "DEL";
                return RecusaCopia{1380, "", false};
            }
        }
    }
    return std::nullopt;
}

}  // namespace

bool VerificaCopia(Sessao& sessao, int mesDestino, bool somenteCapas, std::vector<LinhaCopia>& linhas) {
    if (mesDestino < 1 || mesDestino > 12) return false;
    // Runs before the markers are cleared, so a refusal for the month leaves the earlier Status
    // texts standing.
    if (VerificaMesFechado(sessao, false, mesDestino, false)) return false;
    for (LinhaCopia& l : linhas) l.Status.clear();

    for (LinhaCopia& l : linhas) {
        // Destinations of 0 or less are passed over here, and ExecutaCopia skips those lines too,
        // so several of them are not duplicates.
        if (l.Destino <= 0) continue;
        // With destinations 5, 7 and 5 the first line counts two matches, gets "Duplo" and ends
        // the check; the third line is not marked.
        const auto n = std::count_if(linhas.begin(), linhas.end(), [&](const LinhaCopia& o) { return o.Destino == l.Destino; });
        if (n > 1) {
            l.Status = "Duplo";
            MostraVerificacao(sessao, 1378, "<DESTINO>");
            return false;
        }
    }
    for (LinhaCopia& l : linhas) {
        const auto n = std::count_if(linhas.begin(), linhas.end(), [&](const LinhaCopia& o) { return o.Origem == l.Origem; });
        if (n < 2) {
            // "Ok" only means that the line's numbers are unique; the stored data is judged next
            // and may replace the marker.
            l.Status = "Ok";
        } else {
            l.Status = "Duplo";
            MostraVerificacao(sessao, 1378, "<ORIGEM>");
            return false;
        }
    }
    if (const auto recusa = JulgaArmazenado(sessao, mesDestino, somenteCapas, linhas)) {
        MostraRecusa(sessao, *recusa);
        return false;
    }
    return true;
}

ResultadoCopia ExecutaCopia(Sessao& sessao, int mesDestino, bool somenteCapas, std::vector<LinhaCopia>& linhas,
                            const ProgressoCopia& progresso) {
    ResultadoCopia r;
    try {
        if (!VerificaCopia(sessao, mesDestino, somenteCapas, linhas)) return r;
    } catch (const std::exception& e) {
        // A failure during the check is logged without a message, and nothing has been written
        // yet.
        if (sessao.Erros) sessao.Erros->RegistraErro(0, e.what());
        return r;
    }
    // Asked before the transaction starts, so a user who takes time to answer blocks nobody.
    if (Mostra(sessao, 1381) == RespostaNao) return r;

    char periodo[16];
    std::snprintf(periodo, sizeof periodo, "%02d/%04d", mesDestino, sessao.AnoAtual);
    // Days are cut to this limit: an entry of day 31 copied to month 4 lands on day 30.
    const int ultimoDia = UltimoDiaMes(periodo);
    const int mes = sessao.MesAtual;
    auto avisa = [&](int percentual, const std::string& texto) {
        if (progresso) progresso(percentual, texto);
    };

    db::Conexao& con = *sessao.Conexao;
    // What stops the copy inside its transaction, shown once the transaction is undone.
    struct MesFechadoNaCopia {};
    struct RecusadaNaCopia {
        RecusaCopia recusa;
    };
    struct NadaACopiar {};
    // A failure while the batches are read: reported once the transaction is undone, as a box up
    // meanwhile would keep every other station's write waiting.
    struct FalhaNaLeitura {
        std::string texto;
    };
    // Outlives the throw: MesFechadoNaCopia carries nothing, and its handler needs the message
    // number found inside the transaction.
    int recusa = 0;
    long contagem = 0;
    try {
        db::Tabela& cap = *sessao.Fonte.TabCapaLote;
        // This variable shares its name with the namespace alias. Names such as lan::Dia still
        // work, because lookup before "::" ignores variables.
        db::Tabela& lan = *sessao.Fonte.TabLancamentos;
        db::Tabela& div = *sessao.Fonte.TabCentrosLancamento;
        r.Lotes = r.Lancamentos = 0;
        // The write starts as every window's write does: another station holding the company's
        // write past the wait is told so (5295), nothing written.
        if (ComecaEscrita(sessao, con, MsgEmpresaOcupada, kMensagemFalhaCopia) != 0) return r;
        try {
            // The destination judged again once the transaction holds the company: another
            // station may have closed it (or a later month) while the question was open, or while
            // the transaction waited for its write.
            if ((recusa = MesFechadoNaEscrita(sessao, false, mesDestino)) != 0) throw MesFechadoNaCopia{};
            // So are the covers and the batches, and the batches are read now: another station
            // may have made a destination cover, or marked or changed an origin entry, meanwhile.
            if (auto r2 = JulgaArmazenado(sessao, mesDestino, somenteCapas, linhas)) throw RecusadaNaCopia{*r2};

            // Reading: everything into memory first; then the writing.
            std::vector<CapaCopia> capas;
            try {
                div.Index("PrimaryKey");
                const int n = static_cast<int>(linhas.size());
                for (int i = 0; i < n; ++i) {
                    LinhaCopia& l = linhas[static_cast<size_t>(i)];
                    avisa((i + 1) * 100 / std::max(n, 1), "Lendo Lote Número " + Tres(l.Origem));
                    if (l.Destino <= 0) continue;
                    // A line without a cover is dropped together with its entries, and the other
                    // lines go on; if no cover is found at all, NadaACopiar undoes the
                    // transaction.
                    std::optional<RegistroCapa> origem = LeCapa(sessao, mes, l.Origem);
                    if (!origem) {
                        l.Status = "Sem Cpl";
                        continue;
                    }
                    CapaCopia c;
                    c.destino = l.Destino;
                    c.capa = *origem;
                    c.capa.Mes = mesDestino;
                    c.capa.Lote = l.Destino;
                    c.capa.Dia = std::min(c.capa.Dia, ultimoDia);
                    // The copy's state is always "A", whatever the origin's; description, totals
                    // and the other cover fields come over unchanged.
                    c.capa.Situacao = "A";
                    ++contagem;
                    if (!somenteCapas) {
                        if (!PrimeiroLancamento(lan, l.Origem, mes)) {
                            l.Status = "Sem Lan";
                        } else {
                            for (; MesmoLote(lan, l.Origem, mes); lan.MoveNext()) {
                                LancamentoCopia e;
                                e.dia = std::min(static_cast<int>(lan.Campo(lan::Dia).ComoLong()), ultimoDia);
                                for (int f = lan::Documento; f <= lan::Usuario; ++f) e.campos.push_back(lan.Campo(f));
                                const long registro = static_cast<long>(lan.Campo(lan::Registro).ComoLong());
                                ++contagem;
                                // Seeks by the entry's record number alone, then reads on while
                                // that number lasts, which gathers all split rows of the entry.
                                div.Seek("=", {db::Valor(registro)});
                                if (!div.NoMatch()) {
                                    for (; !div.Eof() && div.Campo(clan::Lancamento).ComoLong() == registro; div.MoveNext()) {
                                        e.divisao.push_back({div.Campo(clan::Lado), div.Campo(clan::Centro), div.Campo(clan::Valor)});
                                        ++contagem;
                                    }
                                }
                                c.lancamentos.push_back(std::move(e));
                            }
                        }
                    }
                    capas.push_back(std::move(c));
                }
            } catch (const std::exception& e) {
                // Rethrown as a type of its own, which does not derive from std::exception, so the
                // last handler below does not take it.
                throw FalhaNaLeitura{e.what()};
            }
            if (capas.empty()) throw NadaACopiar{};

            // Writing: destination batches in ascending number, entries by day.
            std::stable_sort(capas.begin(), capas.end(),
                             [](const CapaCopia& a, const CapaCopia& b) { return a.destino < b.destino; });
            for (CapaCopia& c : capas)
                std::stable_sort(c.lancamentos.begin(), c.lancamentos.end(),
                                 [](const LancamentoCopia& a, const LancamentoCopia& b) { return a.dia < b.dia; });
            // Counts covers, entries and split rows still to write. One cover with two entries of
            // two split rows each gives 7, so the percentage falls from 85 after the cover to 0.
            // It cannot divide by zero, as at least one cover was counted.
            long restantes = contagem;
            for (const CapaCopia& c : capas) {
                const std::string texto = "Gravando Lote número " + Tres(c.destino);
                const RegistroCapa& k = c.capa;
                cap.AddNew();
                cap.Define(capa::Mes, db::Valor(k.Mes));
                cap.Define(capa::Lote, db::Valor(k.Lote));
                cap.Define(capa::Descricao, db::Valor(k.Descricao));
                cap.Define(capa::Dia, db::Valor(k.Dia));
                cap.Define(capa::Valor, db::Valor(k.Valor));
                cap.Define(capa::TotalDebito, db::Valor(k.TotalDebito));
                cap.Define(capa::TotalCredito, db::Valor(k.TotalCredito));
                cap.Define(capa::Situacao, db::Valor(k.Situacao));
                cap.Define(capa::Deletado, db::Valor(k.Deletado));
                cap.Define(capa::Partida, db::Valor(k.Partida));
                cap.Update();
                ++r.Lotes;
                --restantes;
                avisa(static_cast<int>(restantes * 100 / contagem), texto);
                for (const LancamentoCopia& e : c.lancamentos) {
                    lan.AddNew();
                    lan.Define(lan::Mes, db::Valor(mesDestino));
                    lan.Define(lan::Dia, db::Valor(e.dia));
                    lan.Define(lan::Lote, db::Valor(c.destino));
                    // Must run over the same bounds as the reading loop, or the index would leave
                    // e.campos.
                    for (int f = lan::Documento; f <= lan::Usuario; ++f)
                        lan.Define(f, e.campos[static_cast<size_t>(f - lan::Documento)]);
                    // The copy starts with both flags at "N" rather than taking them from the
                    // origin.
                    lan.Define(lan::Contabilizado, db::Valor("N"));
                    lan.Define(lan::Deletado, db::Valor("N"));
                    lan.Update();
                    ++r.Lancamentos;
                    // Read after Update and before the next AddNew: this is the new entry's
                    // number, and it ties the split rows to the copy instead of to the origin.
                    const long long novo = lan.UltimoContador();
                    for (const DivisaoCopia& d : e.divisao) {
                        div.AddNew();
                        div.Define(clan::Lancamento, db::Valor(novo));
                        div.Define(clan::Lado, d.lado);
                        div.Define(clan::Centro, d.centro);
                        div.Define(clan::Valor, d.valor);
                        div.Update();
                    }
                    restantes -= 1 + static_cast<long>(e.divisao.size());
                    // Progress is reported only when the remaining count falls on a multiple of
                    // 100, not at each entry.
                    if (restantes % 100 == 0) avisa(static_cast<int>(restantes * 100 / contagem), texto);
                }
            }
            con.CommitTrans();
        } catch (...) {
            // A row left half-edited by the failure is dropped first, so no table stays in edit
            // mode after the rollback.
            for (db::Tabela* t : {&cap, &lan, &div})
                if (t->EditMode()) t->CancelUpdate();
            con.Rollback();
            // The counters were raised during the writing, so they are zeroed to match the undone
            // rows; the rethrow then lets the outer handlers show the message.
            r.Lotes = r.Lancamentos = 0;
            throw;
        }
    } catch (const MesFechadoNaCopia&) {
        MostraMensagemMesFechado(sessao, recusa, mesDestino);
        return r;
    } catch (const RecusadaNaCopia& rc) {
        MostraRecusa(sessao, rc.recusa);
        return r;
    } catch (const NadaACopiar&) {
        Mostra(sessao, kMensagemNadaCopiado);
        return r;
    } catch (const FalhaNaLeitura& f) {
        if (sessao.Erros) sessao.Erros->RegistraErro(0, f.texto);
        Mostra(sessao, kMensagemFalhaCopia);
        return r;
    } catch (const std::exception& e) {
        int numero = 0;
        // Only a database error has a number to log; other exceptions are logged with 0.
        if (const auto* eb = dynamic_cast<const db::ErroBanco*>(&e)) numero = eb->numero;
        if (sessao.Erros) sessao.Erros->RegistraErro(numero, e.what());
        Mostra(sessao, kMensagemFalhaCopia);
        return r;
    }
    // Reached only after the commit. Registros includes the split rows, unlike the two figures
    // shown to the user.
    r.Copiou = true;
    r.Registros = contagem;
    // the batches and the entries written, each counted on its own (the split rows are not)
    Mostra(sessao, 1382, Format(static_cast<double>(r.Lotes), "#,##0"), Format(static_cast<double>(r.Lancamentos), "#,##0"));
    return r;
}

}  // namespace ledra
