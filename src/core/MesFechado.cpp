#include "core/MesFechado.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Datas.h"
#include "core/CaminhoDeVolta.h"
#include "core/MesFechadoEscrita.h"
#include "core/TextosCaminho.h"
#include "data/ApoioRotinas.h"
#include "core/OfertaCaminho.h"
#include "platform/Sessao.h"
#include "platform/text/Formato.h"

namespace ledra {

namespace {


std::vector<int> FechadosDe(const Sessao& s, int de, int ate) {
    std::vector<int> meses;
    for (int m = std::max(de, 1); m <= std::min(ate, 12); ++m)
        if (s.MesesFechados[static_cast<size_t>(m)]) meses.push_back(m);
    return meses;
}

}  // namespace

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
    size_t caminhoEm = 0;  // the text that gives the way
    int mensagem = 0;
    std::vector<int> abrir;  // the closed months the way opens
    int mes = 0;             // the month to change
    // The way's text put into the text that gives it.
    void Lista(Sessao& s) {
        if (caminhoEm) textos[caminhoEm] = caminho.Texto;
    }
};

// `oferecido`: the refusal is followed by the offer of the way's run, which its text then names.
TextosRecusa MontaTextosMesFechado(Sessao& s, int mensagem, int mes, bool soEsteMes, bool oferecido = false) {
    if (mes < 1) mes = s.MesAtual;
    mes = std::clamp(mes, 1, 12);
    const std::string mesAno = TextoMesAno(mes, s.AnoAtual);
    if (mensagem == 1460) {
        // The later closed months: the change carries into them.
        const std::vector<int> fechados = FechadosDe(s, mes + 1, 12);
        const CaminhoDeVolta c = CaminhoDeVoltaSessao(s, fechados, fechados.size() == 1 ? "esse mês" : "esses meses",
                                                      ", feita a alteração,", nullptr, oferecido);
        return {{ListaMesesAno(fechados, s.AnoAtual), mesAno, c.Texto}, c, 2, mensagem, fechados, mes};
    }
    if (mensagem == 1461) {
        // The month itself, and for a change that carries on every closed month after it.
        std::vector<int> abrir = soEsteMes ? std::vector<int>{mes} : FechadosDe(s, mes, 12);
        if (abrir.empty()) abrir.push_back(mes);
        const std::string quais = abrir.size() == 1 ? "o mês" : "os meses " + ListaMesesAno(abrir, s.AnoAtual);
        const CaminhoDeVolta c = CaminhoDeVoltaSessao(s, abrir, quais, ", feita a alteração,", nullptr, oferecido);
        return {{mesAno, c.Texto, ""}, c, 1, mensagem, abrir, mes};
    }
    return {};
}

}  // namespace

std::array<std::string, 3> TextosMensagemMesFechado(Sessao& s, int mensagem, int mes, bool soEsteMes) {
    TextosRecusa t = MontaTextosMesFechado(s, mensagem, mes, soEsteMes);
    t.Lista(s);
    return t.textos;
}

void MostraMensagemMesFechado(Sessao& sessao, int mensagem, int mes) {
    MostraMensagemMesFechado(sessao, mensagem, mes, false);
}

void MostraMensagemMesFechado(Sessao& sessao, int mensagem, int mes, bool soEsteMes) {
    if (mensagem == 0) return;
    TextosRecusa t = MontaTextosMesFechado(sessao, mensagem, mes, soEsteMes, CaminhoSeraOferecido(sessao));
    t.Lista(sessao);
    apoio::Mostra(sessao, mensagem, t.textos[0], t.textos[1], t.textos[2]);
    // The way's first half, done by the program when the person says so now.
    OfereceCaminho(sessao, t.abrir, t.mes);
}

void MostraMensagemMesesFechadosAno(Sessao& s, int mes) {
    std::vector<int> fechados = mes >= 1 && mes <= 12 ? FechadosDe(s, mes, mes) : FechadosDe(s, 1, 12);
    if (fechados.empty() && mes >= 1 && mes <= 12) fechados.push_back(mes);
    CaminhoDeVolta c = CaminhoDeVoltaSessao(s, fechados, fechados.size() == 1 ? "esse mês" : "esses meses",
                                            ", executado o processo,", nullptr, CaminhoSeraOferecido(s));
    const std::string meses = fechados.empty() ? std::string() : ListaMesesAno(fechados, s.AnoAtual);
    apoio::Mostra(s, 1463, meses, c.Texto);
    OfereceCaminho(s, fechados);
}

}  // namespace ledra
