#include "shell/TrocaSessao.h"

#include <cstdio>
#include <exception>
#include <string>

#include "core/Direitos.h"
#include "data/Abertura.h"
#include "data/Empresa.h"
#include "data/Moedas.h"
#include "data/SomatoriasAno.h"
#include "platform/PassoLivre.h"
#include "platform/Progresso.h"
#include "platform/RegistroErros.h"
#include "platform/Sessao.h"
#include "platform/messages/ServicoMensagens.h"
#include "shell/BarraStatus.h"
#include "shell/Ferramentas.h"
#include "shell/JanelaPrincipal.h"
#include "shell/PeriodoSessao.h"

namespace ledra {
namespace {

void Bombeia(Sessao& s) {
    if (s.Principal) s.Principal->ProcessaEventos();
    else ProcessaEventos(s);
}

void Seleciona(Sessao& s, Seletor qual) {
    if (s.Principal) s.Principal->MostraSeletor(qual);
}

// False when a window stayed open: the session must not change under it.
bool UnloadTudo(Sessao& s) { return !s.Principal || s.Principal->UnloadTudo(); }

void Mostra(Sessao& s, int numero) {
    if (s.Mensagens) s.Mensagens->MostraMensagem(numero);
}


// The databases of the session's key opened again, waiting (with the waiting window) while another
// station's save keeps them out, as after a process (ReabreFonte), which ends the program when that
// wait is given up or the opening fails otherwise.
void Reabre(Sessao& s) {
    Livre([&] { ReabreFonte(s); });
}

// The databases of the session's new year or currency slot opened while those of the old ones stay
// open, which go once the new are open. False when they did not open (told; `oQue` names the year or
// slot when another station's process holds it alone): the old ones stay open, for the caller to
// put its year or slot back.
bool Troca(Sessao& s, const std::string& oQue) {
    bool aberto = false;
    RecusaFonte recusa = RecusaFonte::Nenhuma;
    Livre([&] { aberto = TrocaFonte(s, recusa); });
    if (!aberto && recusa == RecusaFonte::EmUso) MostraEmUsoExclusivo(s, oQue, false);
    return aberto;
}

std::string Tres(int n) {
    char b[16];
    std::snprintf(b, sizeof b, "%03d", n);
    return b;
}

// The company number at the start of the picker's answer; 0 when there is none.
int EmpresaEscolhida(const std::string& retorno) {
    if (retorno.size() < 3) return 0;
    int n = 0;
    for (int i = 0; i < 3; ++i) {
        const char c = retorno[static_cast<std::size_t>(i)];
        if (c < '0' || c > '9') return 0;
        n = n * 10 + (c - '0');
    }
    return n;
}

}  // namespace

void SelecionaEmpresa(Sessao& s, int comando) {
    s.RetornoSelecao.clear();
    Seleciona(s, Seletor::Empresa);
    Bombeia(s);
    if (s.RetornoSelecao.empty()) return;
    if (AcessoOpcao(s, comando) != AcessoTotal) {
        Mostra(s, 153);
        return;
    }
    const int n = EmpresaEscolhida(s.RetornoSelecao);
    if (n < 1) return;  // no company in the answer: nothing picked
    // The plain release test: the session key is never rewritten here.
    if (BitEmpresaUsuario(s, n) != "1") {
        if (s.Mensagens)
            s.Mensagens->MostraTextoFixo("Esta empresa não está liberada para você!!!\n\n"
                                         "Para liberá-la, solicite acesso ao Usuário Mestre.",
                                         TipoMensagem::Informacao);
        return;
    }
    std::string& chave = s.PreferenciasUsuario[1];
    if (chave.size() >= 11 && chave.substr(8, 3) == Tres(n)) return;

    bool fechou = true;
    Livre([&] { fechou = UnloadTudo(s); });
    if (!fechou) return;
    Livre([&] { FechaFonte(s); });
    if (chave.size() < 11) chave.resize(11, ' ');
    const std::string chaveAntes = chave;
    const int antes = s.FonteAtual;
    chave.replace(8, 3, Tres(n));
    s.FonteAtual = n;
    Livre([&] { LeEmpresa(s); });
    bool aberto = false;
    RecusaFonte recusa = RecusaFonte::Nenhuma;
    Livre([&] { aberto = AbreFonte(s, false, recusa); });
    if (!aberto) {
        // The other company's files held by another station (its save, told; its process that
        // needs them alone), or missing or damaged (told): the program stays on the company it
        // had, whose files open again, for the person to pick the other again once it can be had.
        if (recusa == RecusaFonte::EmUso) MostraEmUsoExclusivo(s, "A empresa " + Tres(n) + " - " + s.NomeEmpresa, false);
        chave = chaveAntes;
        s.FonteAtual = antes;
        Livre([&] { LeEmpresa(s); });
        Reabre(s);
    }
    // PossuiParticipante came with the company's parameters (LeEmpresa).
    Livre([&] { AtualizaMenuParticipantes(s); });
    Livre([&] { AtualizaBarraStatus(s); });
    Livre([&] { HabilitaMenus(s); });
    Livre([&] { AtualizaMenuAposApuracao(s); });
    if (s.SomatoriaPendente) Livre([&] { MostraSomatoriaPendente(s); });
}

void SelecionaPeriodo(Sessao& s, int comando) {
    const int anoAntes = s.AnoAtual;
    const bool fechadoAntes = s.MesesFechados[static_cast<std::size_t>(s.MesAtual)];
    std::string k = s.ChaveSessao();

    s.RetornoSelecao.clear();
    Seleciona(s, Seletor::Periodo);
    // The picker answers a whole key; only its month and year are taken, the company stays.
    std::string nova;
    if (s.RetornoSelecao.size() >= 7 && k.size() == 11) nova = s.RetornoSelecao.substr(0, 7) + k.substr(7);

    if (s.RetornoSelecao.empty() || nova == k || !ChaveSessaoValida(nova)) {
        // Nothing new: windows go only when the picker's padlocks changed the active month, as
        // stored for the session's year (the picker may have left the flags of another year).
        LeFechamento(s, s.FonteAtual, s.AnoAtual);
        if (s.MesesFechados[static_cast<std::size_t>(s.MesAtual)] != fechadoAntes) UnloadTudo(s);
    } else if (AcessoOpcao(s, comando) != AcessoTotal) {
        Mostra(s, 153);
    } else if (UnloadTudo(s)) {
        // The windows closed under the period they showed; a window that stayed keeps the period.
        DerivaPeriodo(s, nova);
        s.PreferenciasUsuario[1] = nova;
        if (s.AnoAtual == anoAntes || Troca(s, "O ano " + std::to_string(s.AnoAtual))) {
            // Saved only now that the databases of the new key are open.
            AtualizaBarraStatus(s);
        } else {
            // Another year's files held by another station (its save, or its process that needs
            // them alone), or damaged (told): the program stays on the period it had, for the
            // person to pick the other year again once it can be had.
            s.PreferenciasUsuario[1] = k;
        }
    }
    // Every path: the period from the key and the flags of the session's year (its sums-pending
    // mark among them).
    DerivaPeriodo(s, s.ChaveSessao());
    LeFechamento(s, s.FonteAtual, s.AnoAtual);
    AtualizaMenuAposApuracao(s);
    // Each year keeps its own mark: a year left with its sums pending warns as it opens.
    if (s.AnoAtual != anoAntes && s.SomatoriaPendente) Livre([&] { MostraSomatoriaPendente(s); });
}

void SelecionaMoeda(Sessao& s, int comando) {
    s.RetornoSelecao.clear();
    Seleciona(s, Seletor::Moeda);
    if (s.RetornoSelecao.empty() || s.IndiceSelecao == s.MoedaAtual) return;
    if (s.IndiceSelecao < 0 || s.IndiceSelecao > 9) return;
    // The picker refuses a consultation right already; the same rule holds here.
    if (AcessoOpcao(s, comando) != AcessoTotal) {
        Mostra(s, 153);
        return;
    }
    const std::string retorno = s.RetornoSelecao;
    const long indice = s.IndiceSelecao;
    if (!UnloadTudo(s)) return;
    Bombeia(s);
    s.RetornoSelecao = retorno;
    s.IndiceSelecao = indice;

    const int moedaAntes = s.MoedaAtual;
    const auto textosAntes = s.TextosMoeda;
    s.MoedaAtual = static_cast<int>(indice);
    try {
        LeMoedas(s);
    } catch (const SistemaEncerrado&) {
        throw;
    } catch (const std::exception& e) {
        // The open databases are still the old slot's: the session stays on it.
        s.MoedaAtual = moedaAntes;
        if (s.Erros) s.Erros->RegistraErro(75, std::string("Moedas: ") + e.what());
        return;
    }
    if (!Troca(s, "A moeda " + (s.TextosMoeda[0].empty() ? std::to_string(indice) : s.TextosMoeda[0]) +
                      " do ano " + std::to_string(s.AnoAtual))) {
        // The other slot's files held by another station (its save, or its process that needs
        // them alone), or damaged (told): the session stays on the slot it had, its databases
        // open, for the person to pick the other again once it can be had.
        s.MoedaAtual = moedaAntes;
        s.TextosMoeda = textosAntes;
        return;
    }
    LeFechamento(s, s.FonteAtual, s.AnoAtual);
    AtualizaBarraStatus(s);
    AtualizaMenuAposApuracao(s);
    // Each slot of a year has its own chart, and its own mark.
    if (s.SomatoriaPendente) Livre([&] { MostraSomatoriaPendente(s); });
}

}  // namespace ledra
