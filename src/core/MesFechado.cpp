#include "core/MesFechado.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>

#include "core/Datas.h"
#include "core/MesFechadoEscrita.h"
#include "core/Textos.h"
#include "data/Abertura.h"
#include "data/ApoioRotinas.h"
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

std::vector<ApuracaoLote992> ApuracoesLote992(Sessao& s, int empresa, int ano, int moeda) {
    const fs::path pasta = PastaEmpresa(s, empresa);
    std::error_code ec;
    if (!fs::is_directory(pasta, ec)) return {};
    const fs::path arquivo = ResolveCaminho(pasta, NomeBancoAno("L_", moeda, ano));
    if (!fs::is_regular_file(arquivo, ec)) return {};
    if (!s.Conexao) throw std::runtime_error("sessão sem conexão");

    std::shared_ptr<db::Banco> banco = BancoAberto(s, arquivo);
    const bool proprio = !banco;
    if (proprio) banco = s.Conexao->AbreBanco(arquivo, false);
    std::vector<ApuracaoLote992> datas;
    try {
        if (banco->ExisteTabela("Lançamentos")) {
            std::shared_ptr<db::Tabela> t = banco->AbreTabela(db::CAT_LANCAMENTOS, "Lançamentos");
            try {
                datas = DatasLote992(*t);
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

std::string ApuracoesADesfazer(const std::vector<ApuracaoLote992>& apuracoes, int ano) {
    if (apuracoes.empty()) return {};
    if (apuracoes.size() == 1) return "antes a apuração de " + DatasApuracoesADesfazer(apuracoes, ano);
    return "antes, nesta ordem, as apurações de " + DatasApuracoesADesfazer(apuracoes, ano);
}

std::string CaminhoMesesFechados(Sessao& s, const std::vector<int>& abrir, const std::string& quais) {
    const std::string cadeado = "abra " + quais + " pelo cadeado do período (Seleção > Período de lançamento)";
    if (abrir.empty()) return cadeado;
    const int ultimo = *std::max_element(abrir.begin(), abrir.end());
    const std::vector<ApuracaoLote992> prendem = ApuracoesQuePrendem(ApuracoesDaSessao(s), ultimo);
    if (prendem.empty()) return cadeado;
    return "desfaça " + ApuracoesADesfazer(prendem, s.AnoAtual) +
           " (Processo > Apuração de resultado > Desapuração); depois " + cadeado;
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

std::array<std::string, 3> TextosMensagemMesFechado(Sessao& s, int mensagem, int mes, bool soEsteMes) {
    if (mes < 1) mes = s.MesAtual;
    mes = std::clamp(mes, 1, 12);
    const std::string mesAno = MesAno(mes, s.AnoAtual);
    if (mensagem == 1460) {
        // The later closed months: the change carries into them.
        const std::vector<int> fechados = FechadosDe(s, mes + 1, 12);
        return {ListaMesesAno(fechados, s.AnoAtual), mesAno,
                CaminhoMesesFechados(s, fechados, fechados.size() == 1 ? "esse mês" : "esses meses")};
    }
    if (mensagem == 1461) {
        // The month itself, and for a change that carries on every closed month after it.
        std::vector<int> abrir = soEsteMes ? std::vector<int>{mes} : FechadosDe(s, mes, 12);
        if (abrir.empty()) abrir.push_back(mes);
        const std::string quais = abrir.size() == 1 ? "o mês" : "os meses " + ListaMesesAno(abrir, s.AnoAtual);
        return {mesAno, CaminhoMesesFechados(s, abrir, quais), ""};
    }
    return {};
}

void MostraMensagemMesFechado(Sessao& sessao, int mensagem, int mes) {
    MostraMensagemMesFechado(sessao, mensagem, mes, false);
}

void MostraMensagemMesFechado(Sessao& sessao, int mensagem, int mes, bool soEsteMes) {
    if (mensagem == 0) return;
    const std::array<std::string, 3> t = TextosMensagemMesFechado(sessao, mensagem, mes, soEsteMes);
    apoio::Mostra(sessao, mensagem, t[0], t[1], t[2]);
}

void MostraMensagemMesesFechadosAno(Sessao& s, int mes) {
    std::vector<int> fechados = mes >= 1 && mes <= 12 ? FechadosDe(s, mes, mes) : FechadosDe(s, 1, 12);
    if (fechados.empty() && mes >= 1 && mes <= 12) fechados.push_back(mes);
    apoio::Mostra(s, 1463, fechados.empty() ? std::string() : ListaMesesAno(fechados, s.AnoAtual),
                  CaminhoMesesFechados(s, fechados, fechados.size() == 1 ? "esse mês" : "esses meses"));
}

}  // namespace ledra
