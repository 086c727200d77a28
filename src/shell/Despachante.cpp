/*
 * Runs the tool clicked in the main window. Its id becomes a number: up to 199 it is looked up in
 * the command table, and above that it brings back a window of the window list. A command that
 * opens a window first leaves its hand-over values in the session, then opens the window through
 * JanelaPrincipal. The print and edit flags last for that one call: TrataMenu clears them before
 * it and again after it, also when it throws.
 */
#include "shell/Despachante.h"

#include <filesystem>
#include <system_error>

#include "platform/RegistroErros.h"
#include "platform/Sessao.h"
#include "platform/messages/ServicoMensagens.h"
#include "shell/Comandos.h"
#include "shell/Inicializacao.h"
#include "shell/JanelaPrincipal.h"
#include "shell/TrocaSessao.h"

namespace ledra {
namespace fs = std::filesystem;

namespace {

void NaoDisponivel(Sessao& s) {
    if (s.Mensagens) s.Mensagens->MostraMensagem(kMensagemNaoDisponivel);
}

void Bombeia(Sessao& s) {
    if (s.Principal) s.Principal->ProcessaEventos();
}

// Command 199: the colour dialog; a new colour is applied and written to "CorFundo.Txt".
void CorFundo(Sessao& s, JanelaPrincipal& j) {
    const long atual = j.CorFundo();
    const auto escolhida = j.EscolheCor(atual);
    // With no colour chosen the current one is stored, so the comparison below ends the command
    // without touching the file.
    s.IndiceSelecao = escolhida ? *escolhida : atual;
    if (s.IndiceSelecao == atual) return;
    j.DefineCorFundo(s.IndiceSelecao);
    try {
        // The window already has the new colour at this point; a failed write is logged as error
        // 75 and does not undo it.
        GravaCorFundo(s.PastaPrograma, s.IndiceSelecao);
    } catch (const std::exception& e) {
        if (s.Erros) s.Erros->RegistraErro(75, e.what());
    }
}

void ExecutaComando(Sessao& s, const Comando& c) {
    // Changes of company, period and currency are handled before the test for a main window, so
    // they run without one as well.
    switch (c.acao) {
        case AcaoComando::TrocaEmpresa: SelecionaEmpresa(s, c.numero); return;
        case AcaoComando::TrocaPeriodo: SelecionaPeriodo(s, c.numero); return;
        case AcaoComando::TrocaMoeda: SelecionaMoeda(s, c.numero); return;
        default: break;
    }
    if (!s.Principal) {
        NaoDisponivel(s);
        return;
    }
    JanelaPrincipal& j = *s.Principal;
    switch (c.acao) {
        case AcaoComando::FimExecucao: j.FechaJanelaPrincipal(); return;
        case AcaoComando::Sobre:
            if (s.SobreAberto) j.FocaSobre();
            else j.MostraSobre();
            return;
        case AcaoComando::Ajuda: {
            std::error_code ec;
            if (!s.ArquivoAjuda.empty() && fs::is_regular_file(s.ArquivoAjuda, ec)) j.AbreAjuda(s.ArquivoAjuda);
            else if (s.Mensagens) s.Mensagens->MostraMensagem(kMensagemSemAjuda);  // a silent menu item reads as broken
            return;
        }
        case AcaoComando::Organiza:
            // Without an active window the command does nothing and shows no message.
            if (j.TemJanelaAtiva()) {
                j.Organiza(c.arranjo);
                Bombeia(s);
            }
            return;
        case AcaoComando::CorFundo: CorFundo(s, j); return;
        default: break;
    }
    // A window of the table, with its hand-over values.
    if (c.paraEdicao) s.AbertoParaEdicao = true;
    if (c.paraImpressao) s.AbertoParaImpressao = true;
    // These values must be in the session before the window opens. A negative indiceSelecao or
    // parametroForm means the table gives none: IndiceSelecao then keeps the 0 set by TrataMenu,
    // while ParametroForm keeps whatever an earlier command or dialog left.
    if (c.indiceSelecao >= 0) s.IndiceSelecao = c.indiceSelecao;
    if (c.parametroForm >= 0) s.ParametroForm = c.parametroForm;
    if (c.retornoSelecao) s.RetornoSelecao = c.retornoSelecao;
    bool aberta = false;
    switch (c.abertura) {
        case TipoAbertura::Modal: aberta = j.AbreModal(c); break;
        case TipoAbertura::NaoBloqueante: aberta = j.AbreNaoBloqueante(c); break;
        case TipoAbertura::Filha:
            // Cleared before the editor opens, so that command 37 does not start with a LoteAtual
            // left by an earlier window.
            if (c.numero == 37) s.LoteAtual = 0;
            switch (c.abridor) {
                case Abridor::Editor: aberta = j.AbreEditor(c.numero); break;
                case Abridor::Relatorio: aberta = j.AbreRelatorio(c.numero); break;
                case Abridor::VisualizadorTexto: aberta = j.AbreVisualizadorTexto(c.numero); break;
                case Abridor::Nenhum: break;
            }
            break;
        // Nothing is opened for a routine: the hand-over values above are its whole effect here,
        // and it counts as opened so that no message appears.
        case TipoAbertura::Rotina: aberta = true; break;
    }
    if (!aberta) NaoDisponivel(s);
}

bool ListaRelatorio(long n) {
    return (n >= 571 && n <= 632) || n == 640 || n == 641 || (n >= 652 && n <= 659);
}

// A tool of the window list: bring its window back.
void ExecutaLista(Sessao& s, long n) {
    if (!s.Principal) return;
    JanelaPrincipal& j = *s.Principal;
    bool aberta = true;
    // Ids below 900 are the window's number plus 500: 512 reopens editor 12 and 640 reopens report
    // 140. Above 900 the number is passed on unchanged. A number outside these ranges leaves
    // aberta true and so ends without a message.
    if (n >= 500 && n <= 570) aberta = j.AbreEditor(static_cast<int>(n - 500));
    else if (ListaRelatorio(n)) aberta = j.AbreRelatorio(static_cast<int>(n - 500));
    else if (n == 681) aberta = j.AbreVisualizadorTexto(181);
    else if (n > 900 && n <= 1899) aberta = j.AbreEditor(static_cast<int>(n));
    if (!aberta) NaoDisponivel(s);
}

}  // namespace

void TrataMenu(Sessao& s, std::string_view id) {
    if (s.SuspendeMenu) return;
    s.AbertoParaImpressao = false;
    s.AbertoParaEdicao = false;
    s.IndiceSelecao = 0;
    s.ModoFormulario = NumeroComando(id);
    const long n = s.ModoFormulario;
    if (n > 0) {
        try {
            if (n <= 199) {
                if (const Comando* c = ProcuraComando(static_cast<int>(n))) ExecutaComando(s, *c);
            } else {
                ExecutaLista(s, n);
            }
        } catch (...) {
            s.AbertoParaImpressao = false;
            s.AbertoParaEdicao = false;
            throw;
        }
    }
    s.AbertoParaImpressao = false;
    s.AbertoParaEdicao = false;
}

}  // namespace ledra
