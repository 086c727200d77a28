#include "core/RegistroAntigo.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <tuple>
#include <utility>
#include <vector>

#include "core/Datas.h"
#include "core/Contabiliza.h"
#include "core/MedidaAposApuracao.h"
#include "core/RegistroCaminhos.h"
#include "core/Retencao.h"
#include "core/RetencaoNaGravacao.h"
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
    LancamentoAposApuracao Listado;
    bool Fica = false;           // its number still stands in batch 995 of its month (unposted or marked)
    bool NumeroOcupado = false;  // its number is another entry's now: it comes back with a new one
    bool ApuracaoFeita = false;  // its month's closing stands: it comes back as it was, not held
    // Listed with a measure, its month's closing standing: what that closing leaves it to move on
    // now (credits less debits of the measure's account), or none when the entry cannot be measured
    // (a side without account, or the measure's account on neither side).
    std::optional<double> Medido;
    // Listed with a measure, the standing closing bringing nothing into the measure's account (made
    // into another account): posted, it would move a result twice, so it comes back unposted.
    bool SemResultado = false;
};

long long Centavos(double v) { return std::llround(v * 100.0); }

std::string Valor2(double v) { return Format(Arredondado(std::fabs(v), 2), "#,##0.00"); }

// The measure's account as the record names it (one of the entry's sides).
std::string NomeDaContaMedida(const LancamentoAposApuracao& l) {
    const std::string& nome = l.ContaMedida == l.CodigoDebito ? l.Debito : l.Credito;
    return nome.substr(0, nome.find(' '));
}

// The measure's side: a credit balance moves on by a debit of the account, a debit one by a credit.
std::pair<long, long> LadosMedidos(const LancamentoAposApuracao& l, double v) {
    const long outra = l.CodigoDebito == l.ContaMedida ? l.CodigoCredito : l.CodigoDebito;
    return v > 0 ? std::make_pair(l.ContaMedida, outra) : std::make_pair(outra, l.ContaMedida);
}

// Weighs an entry listed with a measure whose month's closing stands, by the record's own measure,
// against that closing and every other entry of the month as it stands now.
void Mede(Sessao& s, int empresa, int ano, int moeda, Devolvido& d) {
    const LancamentoAposApuracao& l = d.Listado;
    if (!d.ApuracaoFeita || !l.Medida || !l.ContaMedida || !l.CodigoDebito || !l.CodigoCredito ||
        (l.CodigoDebito != l.ContaMedida && l.CodigoCredito != l.ContaMedida))
        return;
    // Its own number still standing (unposted or marked) is left out of what the others leave.
    const long sem = d.Fica ? l.Registro : 0;
    const double trazido = MedidaAposApuracao(s, empresa, ano, moeda, MedidaResultado, l.ContaMedida, l.Mes, sem);
    if (Centavos(trazido) == 0) {
        d.SemResultado = true;
        return;
    }
    d.Medido = l.Medida == MedidaResultado ? trazido
                                           : MedidaAposApuracao(s, empresa, ano, moeda, MedidaSaldo, l.ContaMedida, l.Mes, sem);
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
    if (d.SemResultado)
        t += ", volta sem contabilizar: a apuração do mês, feita de novo, não traz mais resultado para a conta " +
             NomeDaContaMedida(l) + ", que ele movimenta; contabilize-o, corrija-o ou elimine-o";
    else if (d.Medido && Centavos(*d.Medido) == 0)
        t += ", medido pela apuração do mês, feita de novo, em 0,00: volta marcado para exclusão";
    else if (d.Medido)
        t += std::string(l.Contabilizado ? ", volta contabilizado" : ", volta sem contabilizar") +
             ", medido pela apuração do mês, feita de novo: de " + Valor2(l.Valor) + " para " + Valor2(*d.Medido) +
             (LadosMedidos(l, *d.Medido).first != l.CodigoDebito ? " (lados trocados)" : "");
    else if (d.ApuracaoFeita)
        t += l.Contabilizado ? ", volta contabilizado (a apuração do mês está feita)"
                             : ", volta sem contabilizar (a apuração do mês está feita)";
    else
        t += l.Contabilizado ? ", volta contabilizado com a apuração" : ", volta sem contabilizar com a apuração";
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
    if (d.ApuracaoFeita && d.Medido) {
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
        // against it, where the record gave it a measure); one whose measure's account that closing
        // brings nothing into any more stays unposted, for the person to post, correct or eliminate.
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
        bool Igual(const Juizo& o) const {
            const auto a = [](const ApuracaoRetida& x) { return std::make_pair(x.Mes, x.Dia); };
            const auto d = [](const Devolvido& x) {
                return std::make_tuple(x.Listado.Registro, x.Fica, x.NumeroOcupado, x.ApuracaoFeita, x.SemResultado,
                                       x.Medido ? Centavos(*x.Medido) : -1LL, x.Medido.has_value());
            };
            return std::equal(apuracoes.begin(), apuracoes.end(), o.apuracoes.begin(), o.apuracoes.end(),
                              [&](const auto& x, const auto& y) { return a(x) == a(y); }) &&
                   std::equal(devolvidos.begin(), devolvidos.end(), o.devolvidos.begin(), o.devolvidos.end(),
                              [&](const auto& x, const auto& y) { return d(x) == d(y); });
        }
    };
    const auto julga = [&](Juizo& j) -> bool {
        ConferenciaRegistro c;
        try {
            c = ConfereRegistroNoDiario(s, empresa, ano, moeda, registro);
            for (const ApuracaoLote992& a : c.ARefazer) j.apuracoes.push_back(ApuracaoDoRegistro(s, a));
            for (long numero : c.Tirados) {
                const LancamentoAposApuracao* achado = nullptr;
                for (const BlocoRegistrado& b : c.Registro.Blocos)
                    for (const LancamentoAposApuracao& l : b.Lancamentos)
                        if (!achado && l.Registro == numero) achado = &l;
                if (!achado) continue;
                Devolvido d;
                d.Listado = *achado;
                if (LocalizaLancamento(s, 1, numero, 0, 0, -1, true)) {
                    const db::Tabela& t = *s.Fonte.TabLancamentos;
                    d.Fica = t.Campo(lan::Lote).ComoLong() == kLoteAposApuracao && t.Campo(lan::Mes).ComoLong() == d.Listado.Mes;
                    d.NumeroOcupado = !d.Fica;
                }
                d.ApuracaoFeita = !TemMes(c.ARefazer, d.Listado.Mes);
                Mede(s, empresa, ano, moeda, d);
                j.devolvidos.push_back(std::move(d));
            }
        } catch (const std::exception& e) {
            NaoAssumido(s, arquivo, std::string("o diário não pôde ser lido (") + e.what() + ")");
            return false;
        }
        return true;
    };
    Juizo juizo;
    if (!julga(juizo)) return;
    const std::vector<Devolvido>& devolvidos = juizo.devolvidos;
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

    std::string nomesApuracoes, linhas;
    for (const ApuracaoRetida& a : apuracoes)
        nomesApuracoes += (nomesApuracoes.empty() ? "" : ", ") + Format(a.Dia, "00") + "/" + TextoMesAno(a.Mes, ano);
    if (nomesApuracoes.empty()) nomesApuracoes = "nenhuma";
    for (const Devolvido& d : devolvidos) linhas += (linhas.empty() ? "" : "\r\n") + LinhaDoDevolvido(d, ano);
    if (linhas.empty()) linhas = "  nenhum";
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
    if (!julga(agora)) {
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
