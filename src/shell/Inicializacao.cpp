#include "shell/Inicializacao.h"

#include <exception>
#include <memory>
#include <stdexcept>
#include <string>

#include "data/Abertura.h"
#include "data/Conversoes.h"
#include "data/Empresa.h"
#include "data/Preferencias.h"
#include "data/SomatoriasAno.h"
#include "platform/Caminhos.h"
#include "platform/PassoLivre.h"
#include "platform/Progresso.h"
#include "platform/RegistroErros.h"
#include "platform/Sessao.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/text/Codificacao.h"
#include "platform/text/Formato.h"
#include "shell/BarraStatus.h"
#include "shell/EmUso.h"
#include "shell/Ferramentas.h"
#include "shell/JanelaPrincipal.h"
#include "shell/PeriodoSessao.h"
#include "chart/PlanoReferencial.h"
#include "shell/TabelasAuxiliares.h"
#include "platform/text/FalhaSistema.h"

namespace ledra {
namespace fs = std::filesystem;

namespace {

void Bombeia(Sessao& s) {
    try {
        if (s.Principal) s.Principal->ProcessaEventos();
        else ProcessaEventos(s);
    } catch (...) {
    }
}

void Mostra(Sessao& s, int numero) {
    try {
        if (s.Mensagens) s.Mensagens->MostraMensagem(numero);
    } catch (...) {
    }
}

// Message 26 and the end of a start that failed (exit code 1); the hand-off file goes only when
// it was accepted as the user's own. `mensagemExtra`, when given, follows 26.
[[noreturn]] void Falha26(Sessao& s, bool apagaEmUso, int mensagemExtra = 0) {
    Mostra(s, 26);
    if (mensagemExtra) Mostra(s, mensagemExtra);
    EncerraSistema(s, apagaEmUso, 1);
}

// A guarded step: any failure is message 26 and the end. An end already under way (the release
// check of the preferences) goes on as it is.
template <typename F>
void Guardado(Sessao& s, F&& passo) {
    try {
        passo();
    } catch (const SistemaEncerrado&) {
        throw;
    } catch (...) {
        Falha26(s, s.ApagaEmUso);
    }
}


}  // namespace

long LeCorFundo(const fs::path& pastaPrograma) {
    const auto leitura = texto::LeArquivoTexto(ResolveCaminho(pastaPrograma, "CorFundo.Txt"));
    if (!leitura.ok() || leitura.linhas.empty()) return 0;
    const std::string& linha = leitura.linhas.front();
    std::size_t i = linha.find_first_not_of(" \t");
    if (i == std::string::npos) return 0;
    long valor = 0;
    std::size_t digitos = 0;
    for (; i < linha.size() && linha[i] >= '0' && linha[i] <= '9'; ++i, ++digitos) {
        valor = valor * 10 + (linha[i] - '0');
        if (valor > 16777215) return 0;
    }
    if (digitos == 0) return 0;
    return valor;
}

void GravaCorFundo(const fs::path& pastaPrograma, long cor) {
    std::error_code erro;
    const fs::path arquivo = ResolveCaminho(pastaPrograma, "CorFundo.Txt");
    if (!texto::GravaArquivoTexto(arquivo, {std::to_string(cor)}, &erro))
        throw texto::ErroSistema("Não foi possível gravar o arquivo", arquivo.string(), erro);
}

void IniciaSistema(Sessao& s, const fs::path& pastaPrograma) {
    // 1. Product constants.
    s.TipoArquivoPlanilha = 5;
    s.CodigoProduto = "Ledra";
    s.VersaoSistema = "06.13";
    if (!s.FerramentasPrincipal) s.FerramentasPrincipal = std::make_shared<Ferramentas>();

    // 2. The program folder.
    Guardado(s, [&] {
        if (pastaPrograma.empty()) throw std::invalid_argument("pasta do programa");
        s.PastaPrograma = pastaPrograma / "";
    });

    // 3 and 4. The hand-off file: missing, or not the user's own, ends the start and is left
    // alone; the user's own file that cannot be used is deleted on the way out.
    DadosEmUso dados;
    ResultadoEmUso resultado = ResultadoEmUso::Estranho;
    Guardado(s, [&] { resultado = LeArquivoEmUso(ResolveCaminho(s.PastaPrograma, kArquivoEmUso), dados); });
    s.EmUsoDispositivo = dados.dispositivo;
    s.EmUsoInode = dados.inode;
    switch (resultado) {
        // Started by itself rather than through the launcher: say how to start it.
        case ResultadoEmUso::Ausente: Falha26(s, false, kMsgIniciePeloLancador);
        case ResultadoEmUso::Estranho: Falha26(s, false);
        case ResultadoEmUso::Invalido: Falha26(s, true);
        case ResultadoEmUso::Aceito: break;
    }
    s.ApagaEmUso = true;
    // 5. Data root, user and data folder. A root that is not one (missing, relative, the file
    // system's root, a file, a folder without the data tree) ends the start with one message
    // naming it, before anything looks for files under it.
    Guardado(s, [&] { AplicaEmUso(s, dados); });
    if (!EhRaizDeDados(s.PastaRaiz)) {
        try {
            if (s.Mensagens) s.Mensagens->MostraMensagem(5297, dados.pastaRaiz);
        } catch (...) {
        }
        EncerraSistema(s, true);
    }

    // 6. The about box as splash.
    Guardado(s, [&] {
        if (s.Principal) s.Principal->MostraSobre();
    });

    // 7. The background colour (never fatal).
    Livre([&] {
        s.IndiceSelecao = 0;
        s.IndiceSelecao = LeCorFundo(s.PastaPrograma);
        if (s.Principal) s.Principal->DefineCorFundo(s.IndiceSelecao);
    });
    Bombeia(s);

    // 8. Preferences, company release and currency.
    Guardado(s, [&] { LePreferencias(s); });
    // 9. Tools by rights.
    Guardado(s, [&] { HabilitaMenus(s); });
    // 10. Month names.
    Guardado(s, [&] {
        if (!s.Mensagens) throw std::logic_error("sem serviço de mensagens");
        for (int i = 1; i <= 12; ++i) s.NomesMeses[static_cast<std::size_t>(i)] = s.Mensagens->TextoMensagem(900 + i);
    });
    // 11. Company and period from the session key.
    Guardado(s, [&] {
        const std::string chave = s.ChaveSessao();
        DerivaPeriodo(s, chave);
        s.FonteAtual = FonteDaChave(chave);
    });

    // 12 and 13. The databases; the openers show their own messages 21 and 22.
    bool aberto = false;
    Guardado(s, [&] { aberto = AbreGeral(s, false); });
    if (!aberto) FechaTudoEEncerra(s);
    // A save of another station holding the company for a moment is waited for, as the reopening
    // waits for it. With no company to stay on yet, a company of the key that a process of another
    // station holds alone ends the start, saying so and when to start again.
    RecusaFonte recusa = RecusaFonte::Nenhuma;
    Guardado(s, [&] { aberto = AbreFonteNaEntrada(s, recusa); });
    if (!aberto && recusa == RecusaFonte::EmUso) {
        Livre([&] { LeEmpresa(s); });
        MostraEmUsoExclusivo(s, "A empresa " + Format(s.FonteAtual, "000") + " - " + s.NomeEmpresa, true);
    }
    if (!aberto) FechaTudoEEncerra(s);
    // A new data root gets the reference tables (municipalities, activities, legal natures) that
    // the pickers and the electronic files read; existing ones are left as they are.
    Guardado(s, [&] { InstalaTabelasReferencia(s); });
    Guardado(s, [&] { referencial::InstalaPlanosReferenciais(s); });

    // 14. The company record and parameters; the tools once more, so that the tools of option
    // 15 follow the company's own value from the start.
    Guardado(s, [&] { LeEmpresa(s); });
    Guardado(s, [&] { HabilitaMenus(s); });
    // 15. Status bar (saves the preferences).
    Guardado(s, [&] { AtualizaBarraStatus(s); });
    // 16. Month-closed flags.
    Guardado(s, [&] { LeFechamento(s, s.FonteAtual, s.AnoAtual); });
    // 17 and 18. The after-closing and participants tools.
    Guardado(s, [&] { AtualizaMenuAposApuracao(s); });
    Guardado(s, [&] { AtualizaMenuParticipantes(s); });

    // 20 to 23. The main window.
    Bombeia(s);
    s.LoteAtual = 0;
    Livre([&] {
        if (s.Principal) s.Principal->MostraJanela();
    });
    Bombeia(s);

    // 24 to 26. Conversion notes and diagnosis, or the pending sums, or the structure check.
    if (s.BancoConvertido) {
        // The opening that converted showed the notes through the session's hook; shown here
        // only when it had none.
        Livre([&] {
            if (s.Principal && !s.MostraNotasConversao) s.Principal->MostraNotasConversao();
        });
        Livre([&] {
            if (s.Principal) s.Principal->AbreDiagnostico();
        });
    } else if (s.SomatoriaPendente) {
        Livre([&] { MostraSomatoriaPendente(s); });
    } else {
        Livre([&] { VerificaEstruturaBanco(s); });
    }

    // 27 and 28.
    Livre([&] { s.ArquivoAjuda = (s.PastaPrograma / (s.CodigoProduto + ".Chm")).string(); });
    Livre([&] {
        if (s.Principal) s.Principal->FocaSobre();
    });
}

bool ConfirmaEncerramento(Sessao& s) {
    try {
        return s.Mensagens && s.Mensagens->MostraMensagem(1002) == RespostaSim;
    } catch (...) {
        return false;
    }
}

void EncerraPrincipal(Sessao& s) {
    // Every window is asked before anything is closed: one that stays keeps the program running.
    bool fechou = true;
    Livre([&] { fechou = !s.Principal || s.Principal->UnloadTudo(); });
    if (!fechou) return;
    try {
        GravaPreferencias(s);
    } catch (const std::exception& e) {
        Livre([&] {
            if (s.Erros) s.Erros->RegistraErro(75, std::string("Preferências do usuário: ") + e.what());
        });
    } catch (...) {
    }
    Livre([&] { FechaFonte(s); });
    Livre([&] { FechaGeral(s); });
    Livre([&] {
        if (s.Principal) s.Principal->FechaAjuda();
    });
    EncerraSistema(s);
}

}  // namespace ledra
