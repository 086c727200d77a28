#include "core/RegistroAntigo.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <tuple>
#include <vector>

#include "core/Datas.h"
#include "core/Contabiliza.h"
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
};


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
    if (d.ApuracaoFeita)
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
    if (d.ApuracaoFeita) {
        // Its closing stands: it is after that closing as it was before it was taken out.
        if (l.Contabilizado) {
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
                return std::make_tuple(x.Listado.Registro, x.Fica, x.NumeroOcupado, x.ApuracaoFeita);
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
